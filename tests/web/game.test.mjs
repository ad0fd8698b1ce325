// The web build end to end in headless Chromium emulating a phone, against a ringwash-server that
// serves both the page and the ranking: touches reach the game through the browser's own touch
// events, names through the keyboard bridge, saves through IndexedDB.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  canvasPoint, chooseEnglish, evaluateQuietly, findControl, openGame, playUntil, probe, screenshot, setPageHidden, sharedServerAndBrowser,
  playChallengeToBoard, tapControl, tapUntil, touchAt, waitFor, waitForScene, waitFrames, waitSettled,
} from './support.mjs';

const shared = sharedServerAndBrowser();

test('stage 1-1 from the title is played by touches to its clear, and a reload keeps the progress', async () => {
  const context = await shared.browser.createBrowserContext();
  const page = await openGame(context, shared.server.url, { args: ['--speed', '8'] });
  await waitForScene(page, 'Title02', 30000);
  await waitSettled(page, 60);
  await screenshot(page, 'title');
  await chooseEnglish(page);
  await screenshot(page, 'top_menu');
  await tapUntil(page, 'TopMenuButton0', 'the mode notice', (p) => !!p.notice);  // stage mode
  await tapUntil(page, 'OK', 'stage select', (p) => p.scene === 'StageSelect', { waitMs: 5000 });
  await waitSettled(page, 60);
  await screenshot(page, 'stage_select');
  await tapUntil(page, 'WorldButton', 'the first stage', (p) => p.scene !== 'StageSelect', { waitMs: 5000 });
  await waitForScene(page, 'TestLevel');
  // The tutorial's pages, then a finger held on the right half dashes the runner round the ring
  // (the first stage has no bullets to stop it) to the clear score. A struck cell dies a little
  // sooner than a dash loop comes round, so now and then (about one start in twenty) a cell struck
  // just behind the runner is lost: the stage is then continued and the finger held again.
  await playUntil(page, (p) => p.started && p.timeScale > 0 && !p.tutorialPage, 60000);
  const [x, y] = await canvasPoint(page, 0.75, 0.45);
  let cleared;
  for (let tries = 1; ; ++tries) {
    await page.touchscreen.touchStart(x, y);
    // At --speed 8 the caption between the stages is up for a fraction of a second: the clear is
    // seen by the stage it opens.
    const end = await playUntil(page, (p) => p.openedStageIdx >= 1 || p.continueShown === true, 240000, 'play_stage');
    await page.touchscreen.touchEnd();
    if (end.openedStageIdx >= 1) {
      cleared = end;
      break;
    }
    assert.ok(end.currentContinue > 0 && tries < 3, `lost ${tries} times`);
    await tapUntil(page, 'Continue', 'the continue spent', (p) => p.currentContinue === end.currentContinue - 1);
    await playUntil(page, (p) => p.started && p.timeScale > 0 && !p.tutorialPage && !p.continueShown, 120000);
  }
  assert.ok(['TestLevel', 'NextLevel'].includes(cleared.scene), `cleared into ${cleared.scene}`);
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
  await waitFrames(page, 40);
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
  await waitSettled(page, 60);  // the dialog has come in
  // What has the focus while the finger's touchend is dispatched (this listener bubbles, after
  // the page's capturing one): the input already, not only from the game's next frame.
  await evaluateQuietly(page, () => {
    window.focusInTouchEnd = [];
    document.addEventListener('touchend', () => window.focusInTouchEnd.push(document.activeElement?.id || ''));
  });
  await touchAt(page, field[0], field[1]);
  const focusedInTouch = await evaluateQuietly(page, () => window.focusInTouchEnd);
  assert.deepEqual(focusedInTouch, ['ringwash-keyboard']);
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
  await waitFrames(page, 20);
  await screenshot(page, 'name_typed');
  await tapControl(page, 'RegisterButton');
  const registered = await waitFor(page, 'registration', (p) => p.userName === 'ミカ77' && !!p.notice, 20000);
  assert.equal(registered.notice, "You're registered!\nGood luck on the ranking!");
  await tapUntil(page, 'OK', 'the notice closed', (p) => !p.notice);
  const over = await playChallengeToBoard(page, 180000);
  assert.equal(over.challengeScoreProcessState, 'Result_RankIn');
  const board = await waitFor(page, 'the board', (p) => p.rankingState === 3 && (p.rankingRows || []).length > 0, 20000);
  assert.equal(board.rankingRows[0].name, 'ミカ77');
  assert.ok(board.rankingRows[0].score > 0);
  await waitSettled(page, 50);
  await screenshot(page, 'challenge_board');
  // On to the ranking scene from the challenge menu; its tabs and period switch the lists.
  const kShow = 3, kWeekly = 1, kPrevWeekly = 4;
  await tapUntil(page, 'RankingNext', 'the continue offer', (p) => p.continueShown === true);
  await tapUntil(page, 'GiveUp', 'the challenge menu', (p) => p.scene === 'TopMenu' && p.topMenuLayout === 1, { waitMs: 8000 });
  await tapUntil(page, 'TopMenuButton1', 'the ranking scene', (p) => p.scene === 'RankingScene' && p.rankingState === kShow,
    { waitMs: 8000 });
  await tapUntil(page, 'TabWeekly', 'the weekly list', (p) => p.ranking === kWeekly && p.rankingState === kShow);
  assert.equal((await probe(page)).rankingRows[0]?.name, 'ミカ77');
  await tapUntil(page, 'ChangeDurationButton', 'last week', (p) => p.ranking === kPrevWeekly && p.rankingState === kShow);
  await tapUntil(page, 'TabWeekly', 'this week again', (p) => p.ranking === kWeekly && p.rankingState === kShow);
  await waitSettled(page, 50);
  await screenshot(page, 'ranking');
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

test('a windowed run with --frames ends on that frame, whatever its speed', async () => {
  const context = await shared.browser.createBrowserContext();
  // Four frames a step: the step that reaches frame 31 stops there rather than running on to 32.
  const probes = Array.from({ length: 8 }, (_, i) => `[[probe]]\nframe = ${28 + i}\n`).join('');
  const page = await openGame(context, shared.server.url, {
    args: ['--frames', '31', '--speed', '4', '--events', '--script', '/frames.toml'], files: { '/frames.toml': probes },
    init: () => { window.ringwashOutput = []; },
  });
  await page.waitForFunction(() => window.ringwashExitCode !== undefined, { timeout: 120000, polling: 200 });
  assert.equal(await page.evaluate(() => window.ringwashExitCode), 0);
  const seen = (await page.evaluate(() => window.ringwashOutput)).filter((l) => l.includes('"event":"probe"'))
    .map((l) => JSON.parse(l).frame);
  assert.deepEqual(seen, [28, 29, 30, 31]);
  await context.close();
});
