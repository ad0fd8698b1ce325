// The screens a player reaches besides the main runs, each driven by touches on the emulated phone
// as on the desktop: the options panel, the pause menu from its button, and the continue offer
// after a lost stage. Each one is photographed (docs/screenshots/web_*.png).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  chooseEnglish, openGame, playUntil, screenshot, sharedServerAndBrowser, shuttleUntil, tapUntil, waitFor, waitSettled,
} from './support.mjs';

const shared = sharedServerAndBrowser();

test('the options panel: credits open and close, and back leads to the top menu', async () => {
  const context = await shared.browser.createBrowserContext();
  const page = await openGame(context, shared.server.url);
  await chooseEnglish(page);
  await tapUntil(page, 'TopMenuButton2', 'the options', (p) => p.topMenuLayout === 2);
  await waitSettled(page, 50);
  await screenshot(page, 'options');
  await tapUntil(page, 'CreditButton', 'the credits', (p) => p.credits === true);
  await tapUntil(page, 'CloseCreditButton', 'the credits closed', (p) => p.credits === false);
  await tapUntil(page, 'BackButton', 'the top menu', (p) => p.topMenuLayout === 0);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('in play: the pause button and resume, then the continue offer after a lost stage', async () => {
  const context = await shared.browser.createBrowserContext();
  const page = await openGame(context, shared.server.url, { args: ['--speed', '4'] });
  await chooseEnglish(page);
  // Through stage select, which hands the run its continues.
  await tapUntil(page, 'TopMenuButton0', 'the mode notice', (p) => !!p.notice);
  await tapUntil(page, 'OK', 'stage select', (p) => p.scene === 'StageSelect', { waitMs: 5000 });
  await tapUntil(page, 'WorldButton', 'the first stage', (p) => p.scene === 'TestLevel', { waitMs: 5000 });
  const playing = await playUntil(page, (p) => p.started && p.timeScale > 0 && !p.tutorialPage, 120000);
  assert.ok(playing.currentContinue > 0, `continues to spend: ${playing.currentContinue}`);
  await tapUntil(page, 'SettingButtonUI', 'the pause menu', (p) => p.pauseMenu === true && p.timeScale === 0);
  await tapUntil(page, 'ResumeButton', 'play again', (p) => p.pauseMenu === false && p.timeScale > 0);
  // Shuttling on one stretch lets a far cell die: the stage is lost and a continue is offered.
  await shuttleUntil(page, (p) => p.continueShown === true, 240000);
  await waitSettled(page, 90);
  await screenshot(page, 'continue');
  await tapUntil(page, 'Continue', 'the continue spent', (p) => p.currentContinue === playing.currentContinue - 1);
  // The stage starts again, its tutorial first.
  const after = await playUntil(page, (p) => p.started && p.timeScale > 0 && !p.tutorialPage && !p.continueShown, 120000);
  assert.equal(after.scene, 'TestLevel');
  assert.deepEqual(page.errors, []);
  await context.close();
});
