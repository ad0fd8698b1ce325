// Names on the web: a typed NUL is refused with the control-character notice (not cut short); a name
// the game's fonts cannot draw (an emoji) is refused in the dialog with its own notice, nothing
// registered; a name of kanji and half-width kana, at the edges of what
// the fonts cover, registers and comes back as typed.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  focusNameField, openGame, openNameDialog, screenshot, sharedServerAndBrowser, tapControl, tapUntil,
  waitFor, waitFrames,
} from './support.mjs';

const shared = sharedServerAndBrowser();

// Typed as the phone's keyboard commits text, after backspaces that empty a field of up to ten
// characters (a refused name stays in the field for editing).
async function typeName(page, cdp, name) {
  await focusNameField(page);
  for (let i = 0; i < 10; ++i) await page.keyboard.press('Backspace');
  await cdp.send('Input.insertText', { text: name });
}

test('a NUL or an emoji is refused with its notice; kanji and half-width kana register', async () => {
  const context = await shared.browser.createBrowserContext();
  const page = await openGame(context, shared.server.url, { args: ['--speed', '4'] });
  await openNameDialog(page);
  const cdp = await page.createCDPSession();

  await typeName(page, cdp, 'Mi\u0000ka');
  await waitFrames(page, 10);  // the typed text has reached the game
  await tapControl(page, 'RegisterButton');
  const cut = await waitFor(page, 'the refusal of the NUL', (p) => !!p.notice, 20000);
  assert.equal(cut.notice, "That name holds characters that can't be used,\nor only spaces.");
  assert.equal(cut.userName, 'NO NAME');
  await tapUntil(page, 'OK', 'the notice closed', (p) => !p.notice);

  await typeName(page, cdp, '🍣😀ab');
  await waitFrames(page, 10);  // the typed text has reached the game
  await tapControl(page, 'RegisterButton');
  const refused = await waitFor(page, 'the refusal', (p) => !!p.notice, 20000);
  assert.equal(refused.notice, "Emoji and other characters\nthe ranking can't show\ncan't be used in names.");
  assert.equal(refused.userName, 'NO NAME');
  await screenshot(page, 'name_undrawable');
  await tapUntil(page, 'OK', 'the notice closed', (p) => !p.notice);

  await typeName(page, cdp, '漢字ｶﾅ');
  await waitFrames(page, 10);  // the typed text has reached the game
  await tapControl(page, 'RegisterButton');
  const registered = await waitFor(page, 'registration', (p) => p.userName === '漢字ｶﾅ' && !!p.notice, 20000);
  assert.equal(registered.notice, "You're registered!\nGood luck on the ranking!");
  assert.deepEqual(page.errors, []);
  await context.close();
});
