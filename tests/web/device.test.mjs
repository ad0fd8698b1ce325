// A phone's own moments, with real touches and keys: the keyboard's Done key in the name field,
// a rotation whose window resize and safe-area insets come in either order, and a browser killed
// right after the options panel closed.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { test } from 'node:test';
import puppeteer from 'puppeteer-core';
import {
  chooseEnglish, evaluateQuietly, focusNameField, launchBrowser, openGame, openNameDialog, phone, probe,
  sharedServerAndBrowser, tapControl, tapUntil, waitFor, waitForScene, waitUntil,
} from './support.mjs';

const shared = sharedServerAndBrowser();


test('the keyboard\'s Done key in the name field registers the name as the Register button does', async () => {
  const context = await shared.browser.createBrowserContext();
  const page = await openGame(context, shared.server.url);
  await openNameDialog(page);
  await focusNameField(page);
  await page.keyboard.type('Rin');
  await page.keyboard.press('Enter');
  const registered = await waitFor(page, 'registration', (p) => p.userName === 'Rin' && !!p.notice, 20000);
  assert.equal(registered.notice, "You're registered!\nGood luck on the ranking!");
  assert.deepEqual(page.errors, []);
  await context.close();
});

// The canvas's box and its drawable; `fits` when the drawable has the box's shape.
function canvasShape(page) {
  return evaluateQuietly(page, () => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height, drawable: [c.width, c.height],
      fits: Math.abs(c.width / c.height - r.width / r.height) < 0.01 };
  });
}

test('after a rotation the drawable has the canvas\'s shape, whether the resize or the insets come first', async () => {
  const landscape = { ...phone, width: phone.height, height: phone.width };
  const landscapeInsets = { top: 0, left: 47, bottom: 21, right: 47 };
  const portraitInsets = { top: 47, left: 0, bottom: 34, right: 0 };
  for (const order of [['resize', 'insets'], ['insets', 'resize']]) {
    const context = await shared.browser.createBrowserContext();
    const page = await openGame(context, shared.server.url);
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: portraitInsets });
    await waitForScene(page, 'Title02', 30000);
    await waitUntil('the portrait canvas', () => canvasShape(page), (s) => s.top === portraitInsets.top && s.fits);
    // Each step is taken once the page has shown the one before, as a phone's rotation does.
    for (const step of order) {
      if (step === 'resize') await page.setViewport(landscape);
      else await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: landscapeInsets });
      const box = step === 'resize' ? (s) => s.width > s.height : (s) => s.left === landscapeInsets.left;
      await waitUntil(`the canvas after the ${step}`, () => canvasShape(page), (s) => box(s) && s.fits);
    }
    const shape = await canvasShape(page);
    assert.deepEqual([shape.left, shape.top, shape.width, shape.height],
      [landscapeInsets.left, 0, landscape.width - 2 * landscapeInsets.left, landscape.height - landscapeInsets.bottom], order.join());
    assert.ok((await probe(page)).scene, 'the game goes on');
    assert.deepEqual(page.errors, []);
    await context.close();
  }
});

// Kills the browser's process outright (no pagehide, no unload: the phone's system ending it) and
// starts it again on the same profile. Returns the new browser and the profile's folder.
async function killAndRestart(browser) {
  const child = browser.process();
  const [executablePath, ...args] = child.spawnargs;
  const profile = args.find((a) => a.startsWith('--user-data-dir=')).slice('--user-data-dir='.length);
  const exited = new Promise((r) => child.once('exit', r));
  child.kill('SIGKILL');
  await exited;
  const again = await puppeteer.launch({ executablePath, ignoreDefaultArgs: true, args, protocolTimeout: 300000 });
  return { browser: again, profile };
}

test('options changed and left with Back survive the browser being killed at once', async () => {
  let browser = await launchBrowser();
  let profile = null;
  try {
    let page = await openGame(browser.defaultBrowserContext(), shared.server.url);
    await chooseEnglish(page);
    await tapUntil(page, 'TopMenuButton2', 'the options', (p) => p.topMenuLayout === 2);
    const before = await probe(page);
    assert.deepEqual([before.leftHanded, before.screenShake], [false, true]);
    await tapUntil(page, 'SESlider', 'the effects volume moved', (p) => p.seVolume !== before.seVolume);
    await tapControl(page, 'LeftHandedToggle');
    await tapControl(page, 'ScreenShakeToggle');
    // Back: the top menu shows and the switches are saved; the browser dies right then.
    const saved = await tapUntil(page, 'BackButton', 'the top menu with the options saved',
      (p) => p.topMenuLayout === 0 && p.leftHanded && !p.screenShake);
    ({ browser, profile } = await killAndRestart(browser));
    page = await openGame(browser.defaultBrowserContext(), shared.server.url);
    const restarted = await waitFor(page, 'the game', (p) => p.language !== undefined, 30000);
    assert.deepEqual([restarted.leftHanded, restarted.screenShake, restarted.seVolume, restarted.language],
      [true, false, saved.seVolume, 1]);
    assert.deepEqual(page.errors, []);
  } finally {
    await browser.close();
    if (profile) fs.rmSync(profile, { recursive: true, force: true });
  }
});
