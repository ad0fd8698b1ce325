// Names on the web: a typed NUL is refused with the control-character notice (not cut short); a name
// the game's fonts cannot draw (an emoji) is refused in the dialog with its own notice, nothing
// registered; a name of kanji and half-width kana, at the edges of what
// the fonts cover, registers and comes back as typed.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  chooseEnglish, openGame, screenshot, sharedServerAndBrowser, tapControl, tapUntil, waitFor, waitFrames, waitSettled,
} from './support.mjs';

const shared = sharedServerAndBrowser();

// The dialog's field focused: the hidden input takes the keyboard's text.
async function focusNameField(page) {
  for (let i = 0; i < 10; ++i) {
    await tapControl(page, 'NameField');
    const focused = await page.waitForFunction(() => document.activeElement?.id === 'ringwash-keyboard',
      { timeout: 2000 }).then(() => true, () => false);
    // The page's input has the focus from the touch's own handler; the game's field from its next frames.
    if (focused) return waitFrames(page, 10);
  }
  assert.fail('the name field never focused the hidden input');
}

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
  await chooseEnglish(page);
  await tapUntil(page, 'TopMenuButton1', 'the first-time notice', (p) => !!p.notice);  // challenge: no name yet
  await tapUntil(page, 'OK', 'the name dialog', (p) => !p.notice, { waitMs: 3000 });
  await waitSettled(page, 60);  // the dialog has come in: its field takes text only from then
  const cdp = await page.createCDPSession();

  await typeName(page, cdp, 'Mi\u0000ka');
  await new Promise((r) => setTimeout(r, 300));
  await tapControl(page, 'RegisterButton');
  const cut = await waitFor(page, 'the refusal of the NUL', (p) => !!p.notice, 20000);
  assert.equal(cut.notice, "That name holds characters that can't be used,\nor only spaces.");
  assert.equal(cut.userName, 'NO NAME');
  await tapUntil(page, 'OK', 'the notice closed', (p) => !p.notice);

  await typeName(page, cdp, '🍣😀ab');
  await new Promise((r) => setTimeout(r, 300));
  await tapControl(page, 'RegisterButton');
  const refused = await waitFor(page, 'the refusal', (p) => !!p.notice, 20000);
  assert.equal(refused.notice, "Emoji and other characters\nthe ranking can't show\ncan't be used in names.");
  assert.equal(refused.userName, 'NO NAME');
  await screenshot(page, 'name_undrawable');
  await tapUntil(page, 'OK', 'the notice closed', (p) => !p.notice);

  await typeName(page, cdp, '漢字ｶﾅ');
  await new Promise((r) => setTimeout(r, 300));
  await tapControl(page, 'RegisterButton');
  const registered = await waitFor(page, 'registration', (p) => p.userName === '漢字ｶﾅ' && !!p.notice, 20000);
  assert.equal(registered.notice, "You're registered!\nGood luck on the ranking!");
  assert.deepEqual(page.errors, []);
  await context.close();
});
