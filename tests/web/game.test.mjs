// The web build end to end in headless Chromium emulating a phone, against a ringwash-server that
// serves both the page and the ranking: touches reach the game through the browser's own touch
// events, names through the keyboard bridge, saves through IndexedDB.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  findControl, openGame, probe, screenshot, setPageHidden, sharedServerAndBrowser, tapControl, tapUntil, touchAt, waitFor,
  waitForScene,
} from './support.mjs';

const shared = sharedServerAndBrowser();

// Title, English, its confirmation.
async function chooseEnglish(page) {
  await waitForScene(page, 'Title02', 30000);
  await new Promise((r) => setTimeout(r, 1500));  // the fade uncovers the title
  await touchAt(page, 0.5, 0.5);  // the title opens the language panel
  await tapUntil(page, 'EnglishButton', 'English', (p) => p.language === 1);
  await tapUntil(page, 'DecisionButton', 'the top menu', (p) => p.scene === 'TopMenu', { waitMs: 5000 });
  await new Promise((r) => setTimeout(r, 1500));
}

// Polls the run until done(probe), turning tutorial pages and photographing the first busy moment.
async function playUntil(page, done, timeoutMs, shotName) {
  const end = Date.now() + timeoutMs;
  let shot = false;
  while (Date.now() < end) {
    const p = await probe(page);
    if (p && done(p)) return p;
    if (p?.tutorialPage) await tapControl(page, 'TutorialNext').catch(() => {});
    if (!shot && p?.started && p.score > 0) {
      await screenshot(page, shotName);
      shot = true;
    }
    await new Promise((r) => setTimeout(r, 250));
  }
  throw new Error(`the run did not get there; last ${JSON.stringify(await probe(page))}`);
}

// Short touches on either half by turns: the cleaner shuttles on one stretch while a far cell dies.
async function shuttleUntil(page, done, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (let side = 0; Date.now() < end; side ^= 1) {
    const p = await probe(page);
    if (p && done(p)) return p;
    await touchAt(page, side ? 0.75 : 0.25, 0.5, 60);
    await new Promise((r) => setTimeout(r, 150));
  }
  throw new Error('the run did not end');
}

test('stage 1-1 from the title is played by touches to its clear, and a reload keeps the progress', async () => {
  const context = await shared.browser.createBrowserContext();
  const page = await openGame(context, shared.server.url, { args: ['--speed', '8'] });
  await waitForScene(page, 'Title02', 30000);
  await new Promise((r) => setTimeout(r, 2500));
  await screenshot(page, 'title');
  await chooseEnglish(page);
  await screenshot(page, 'top_menu');
  await tapUntil(page, 'TopMenuButton0', 'the mode notice', (p) => !!p.notice);  // stage mode
  await tapUntil(page, 'OK', 'stage select', (p) => p.scene === 'StageSelect', { waitMs: 5000 });
  await new Promise((r) => setTimeout(r, 1200));
  await screenshot(page, 'stage_select');
  await tapUntil(page, 'WorldButton', 'the first stage', (p) => p.scene !== 'StageSelect', { waitMs: 5000 });
  await waitForScene(page, 'TestLevel');
  // The tutorial's pages, then the run plays on its own to the clear score.
  const cleared = await playUntil(page, (p) => p.scene === 'NextLevel', 240000, 'play_stage');
  assert.equal(cleared.scene, 'NextLevel');
  assert.ok(cleared.openedStageIdx >= 1, 'the clear opened stage 1-2');
  await page.reload({ waitUntil: 'load' });
  const reloaded = await waitForScene(page, 'Title02', 30000);
  assert.ok(reloaded.openedStageIdx >= 1, 'the opened stage survived the reload');
  assert.equal(reloaded.language, 1, 'so did the language');
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('hiding the page during play opens the pause menu', async () => {
  const context = await shared.browser.createBrowserContext();
  const page = await openGame(context, shared.server.url, { args: ['--scene', 'TestLevel', '--mode', 'stage', '--stage', '1'] });
  await playUntil(page, (p) => p.started && p.timeScale > 0 && !p.tutorialPage, 60000, 'play_1_2');
  assert.equal((await probe(page)).pauseMenu, false);
  // A 3x phone draws at most the design height: fill rate, not pixels nobody sees.
  const [width, height] = await page.$eval('#canvas', (c) => [c.width, c.height]);
  assert.ok(height <= 1920 && height > 844 && Math.abs(width / height - 390 / 844) < 0.01, `${width}x${height}`);
  await setPageHidden(page, true);
  await setPageHidden(page, false);
  const paused = await waitFor(page, 'the pause menu', (p) => p.pauseMenu === true, 10000);
  assert.equal(paused.timeScale, 0, 'play stands still under the menu');
  await new Promise((r) => setTimeout(r, 700));
  await screenshot(page, 'pause');
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a challenge: the name typed through the phone keyboard, a run, and its score on the board', async () => {
  const context = await shared.browser.createBrowserContext();
  const page = await openGame(context, shared.server.url, { args: ['--speed', '4'] });
  await chooseEnglish(page);
  await tapUntil(page, 'TopMenuButton1', 'the first-time notice', (p) => !!p.notice);  // challenge: no name yet
  await tapControl(page, 'OK');
  // A finger lifted over the field focuses the hidden input inside the touch's own handler, as
  // Safari on iOS needs to open its keyboard (a focus from a later frame opens none there).
  const field = await (async () => {
    for (let i = 0; i < 50; ++i) {
      const at = await findControl(page, 'NameField');
      if (at) return at;
      await new Promise((r) => setTimeout(r, 100));
    }
    return null;
  })();
  assert.ok(field, 'the name dialog shows its field');
  await new Promise((r) => setTimeout(r, 1000));  // the dialog has come in
  const focusedInTouch = await page.evaluate(([fx, fy]) => {
    const c = Module.canvas;
    const r = c.getBoundingClientRect();
    const touch = new Touch({ identifier: 77, target: c, clientX: r.left + fx * r.width, clientY: r.top + fy * r.height });
    c.dispatchEvent(new TouchEvent('touchend', { changedTouches: [touch], bubbles: true, cancelable: true }));
    return document.activeElement?.id;
  }, field);
  assert.equal(focusedInTouch, 'ringwash-keyboard');
  // The field, once the dialog has come in, focuses the hidden input: the phone's keyboard opens.
  let focused = false;
  for (let i = 0; i < 5 && !focused; ++i) {
    await tapControl(page, 'NameField');
    await page.waitForFunction(() => document.activeElement?.id === 'ringwash-keyboard', { timeout: 2000 })
      .then(() => { focused = true; }, () => {});
  }
  assert.ok(focused, 'the name field focused the hidden input');
  // A Japanese IME: composing, then committing; then plain typing.
  const cdp = await page.createCDPSession();
  await cdp.send('Input.imeSetComposition', { text: 'みか', selectionStart: 2, selectionEnd: 2 });
  await cdp.send('Input.insertText', { text: 'ミカ' });
  await page.keyboard.type('77');
  await new Promise((r) => setTimeout(r, 300));
  await screenshot(page, 'name_typed');
  await tapControl(page, 'RegisterButton');
  const registered = await waitFor(page, 'registration', (p) => p.userName === 'ミカ77' && !!p.notice, 20000);
  assert.equal(registered.notice, "You're registered!\nGood luck on the ranking!");
  await tapUntil(page, 'OK', 'the notice closed', (p) => !p.notice);
  // Start: log-in, then the play scene. Tapped again only when a long wait shows the tap was
  // not taken: a second start during the log-in leaves the menu stuck (to be fixed in the menu).
  await tapUntil(page, 'TopMenuButton0', 'the play scene', (p) => p.scene === 'TestLevel', { waitMs: 15000 });
  // Left alone the runner catches something; then the shuttling lets a far cell die.
  await waitFor(page, 'a first catch', (p) => p.score > 0, 120000);
  const over = await shuttleUntil(page, (p) => p.rankingShown === true, 180000);
  assert.equal(over.challengeScoreProcessState, 'Result_RankIn');
  const board = await waitFor(page, 'the board', (p) => p.rankingState === 3 && (p.rankingRows || []).length > 0, 20000);
  assert.equal(board.rankingRows[0].name, 'ミカ77');
  assert.ok(board.rankingRows[0].score > 0);
  await new Promise((r) => setTimeout(r, 800));
  await screenshot(page, 'challenge_board');
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a save survives a reload that cuts its IndexedDB write short', async () => {
  const context = await shared.browser.createBrowserContext();
  const page = await openGame(context, shared.server.url);
  await waitForScene(page, 'Title02', 30000);
  // From here on no copy to IndexedDB finishes, as when the page closes while one is running.
  await page.evaluate(() => {
    const syncfs = FS.syncfs;
    FS.syncfs = (populate, callback) => (populate ? syncfs(populate, callback) : undefined);
  });
  await chooseEnglish(page);
  await page.reload({ waitUntil: 'load' });
  const reloaded = await waitForScene(page, 'Title02', 30000);
  assert.equal(reloaded.language, 1, 'the language chosen before the reload is kept');
  await context.close();
});

test('once loaded the game starts offline, and the ranking shows its network error', async () => {
  const context = await shared.browser.createBrowserContext();
  const page = await openGame(context, shared.server.url, { args: ['--scene', 'RankingScene'] });
  await waitFor(page, 'the board online', (p) => p.rankingState === 3, 30000);
  // The service worker has everything once it is active.
  await page.evaluate(() => Promise.race([navigator.serviceWorker.ready.then(() => true),
    new Promise((resolve, reject) => { setTimeout(() => reject(new Error('no service worker')), 20000); })]));
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: 'load' });
  const offline = await waitFor(page, 'the board offline', (p) => p.scene === 'RankingScene' && p.rankingState === 2, 30000);
  assert.equal(offline.scene, 'RankingScene');
  await page.setOfflineMode(false);
  await context.close();
});
