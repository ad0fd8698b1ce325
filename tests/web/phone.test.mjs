// What a phone's browser does that a desktop window does not, checked in headless Chromium under
// its real rules: audio that may start only inside a touch, several fingers at once, a screen
// with notches and a home bar. The harness itself lends the page no user gesture (evaluateQuietly).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  canvasPoint, evaluateQuietly, openGame, phone, playUntil, probe, sharedServerAndBrowser, tapUntil, touchAt, waitFor,
  waitForScene, waitUntil,
} from './support.mjs';

const shared = sharedServerAndBrowser();

// Taps every node the game connects to the speakers, so the test hears what the phone would play.
function listenToSpeakers() {
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode && !window.ringwashHeard) {
      const analyser = this.context.createAnalyser();
      analyser.fftSize = 2048;
      connect.call(this, analyser);
      window.ringwashHeard = analyser;
    }
    return connect.call(this, target, ...rest);
  };
}

// The audio context's state and the loudest sample of the last 2048 the speakers got.
function speakers(page) {
  return evaluateQuietly(page, () => {
    const context = window.Module?.SDL2?.audioContext;
    const analyser = window.ringwashHeard;
    let peak = 0;
    if (analyser) {
      const samples = new Float32Array(analyser.fftSize);
      analyser.getFloatTimeDomainData(samples);
      for (const v of samples) peak = Math.max(peak, Math.abs(v));
    }
    return { state: context?.state ?? 'none', peak, activated: navigator.userActivation.hasBeenActive };
  });
}


const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

test('the music starts with the first touch, not before it', async () => {
  const context = await shared.browser.createBrowserContext();
  const page = await openGame(context, shared.server.url, { init: listenToSpeakers });
  await waitForScene(page, 'Title02', 30000);
  await sleep(1500);  // the title's music has been asked for
  const before = await speakers(page);
  assert.deepEqual(before, { state: 'suspended', peak: 0, activated: false }, 'no sound before any touch');
  // The finger going down is no user activation yet; lifting it is.
  const [x, y] = await canvasPoint(page, 0.5, 0.5);
  await page.touchscreen.touchStart(x, y);
  await sleep(300);
  assert.equal((await speakers(page)).state, 'suspended');
  await page.touchscreen.touchEnd();
  const heard = await waitUntil('the music', () => speakers(page), (s) => s.state === 'running' && s.peak > 0.001);
  assert.ok(heard.peak < 1, `the mix does not clip (peak ${heard.peak})`);
  assert.deepEqual(page.errors, []);
  await context.close();
});

// One CDP touch event with every finger that is on the screen after it.
async function fingers(page, cdp, type, points) {
  const touchPoints = [];
  for (const { id, fx, fy } of points) {
    const [x, y] = await canvasPoint(page, fx, fy);
    touchPoints.push({ x, y, id, radiusX: 8, radiusY: 8, force: 1 });
  }
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
}

test('a second finger in play is followed as on the desktop: it neither turns nor ends the dash', async () => {
  const context = await shared.browser.createBrowserContext();
  const page = await openGame(context, shared.server.url, { args: ['--scene', 'TestLevel', '--mode', 'stage', '--stage', '1'] });
  await playUntil(page, (p) => p.started && p.timeScale > 0 && !p.tutorialPage && p.state === 0, 60000);
  const cdp = await page.createCDPSession();
  const right = { id: 1, fx: 0.75, fy: 0.6 };
  const left = { id: 2, fx: 0.25, fy: 0.6 };
  // The first finger on the right half runs forward and, held, dashes.
  await fingers(page, cdp, 'touchStart', [right]);
  const dashing = await waitFor(page, 'the dash', (p) => p.isSpeedUp, 5000);
  assert.equal(dashing.isReverse, false);
  // A second finger on the left half: the first touch is still the one followed.
  await fingers(page, cdp, 'touchStart', [right, left]);
  await sleep(400);
  let p = await probe(page);
  assert.deepEqual([p.isReverse, p.isSpeedUp], [false, true], 'the second finger neither turned nor stopped the dash');
  // The first finger lifts while the second stays: the touch goes on with the second one.
  await fingers(page, cdp, 'touchEnd', [left]);
  await sleep(400);
  p = await probe(page);
  assert.deepEqual([p.isReverse, p.isSpeedUp], [false, true], 'one finger of two lifted ends nothing');
  // The last finger lifts: the hold ends.
  await fingers(page, cdp, 'touchEnd', []);
  p = await waitFor(page, 'the dash to end', (q) => !q.isSpeedUp, 5000);
  assert.equal(p.isReverse, false);
  // And a single touch on the left half turns, as always.
  await fingers(page, cdp, 'touchStart', [left]);
  await fingers(page, cdp, 'touchEnd', []);
  await waitFor(page, 'the turn', (q) => q.isReverse, 5000);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('the canvas keeps inside the safe areas and draws at their size', async () => {
  const context = await shared.browser.createBrowserContext();
  const page = await openGame(context, shared.server.url);
  // A phone with a notch and a home bar: what env(safe-area-inset-*) then says.
  const insets = { top: 47, left: 0, bottom: 34, right: 0 };
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
  await waitForScene(page, 'Title02', 30000);
  const box = await waitUntil('the canvas inside the insets', () => evaluateQuietly(page, () => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: c.width, height: c.height };
  }), (b) => b.top === insets.top);
  assert.deepEqual([box.left, box.top, box.right, box.bottom],
    [insets.left, insets.top, phone.width - insets.right, phone.height - insets.bottom]);
  // The drawable follows the smaller box: same shape, at most the design height.
  const cssWidth = box.right - box.left, cssHeight = box.bottom - box.top;
  assert.ok(Math.abs(box.width / box.height - cssWidth / cssHeight) < 0.01, `${box.width}x${box.height}`);
  assert.ok(box.height <= 1920 && box.height >= cssHeight, `${box.height}`);
  // Touches map into the inset canvas: the title's tap opens the language panel, whose button
  // takes a tap at its own place.
  await sleep(1500);
  await touchAt(page, 0.5, 0.5);
  await tapUntil(page, 'EnglishButton', 'English', (p) => p.language === 1);
  assert.deepEqual(page.errors, []);
  await context.close();
});
