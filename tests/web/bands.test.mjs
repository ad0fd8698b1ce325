// The safe-area bands of a phone with a notch and a home bar carry the screen's backdrop on: the
// page's background follows each screen's (here the play field's), so the bands look like the game.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openGame, phone, playUntil, screenshot, sharedServerAndBrowser } from './support.mjs';

const shared = sharedServerAndBrowser();

// The page's colours at CSS points, read from a photograph of the page (the canvas's own buffer is
// gone once the frame is shown).
async function coloursAt(page, points) {
  const png = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (data, at, scale) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const g = canvas.getContext('2d');
    g.drawImage(image, 0, 0);
    return at.map(([x, y]) => Array.from(g.getImageData(Math.round(x * scale), Math.round(y * scale), 1, 1).data.slice(0, 3)));
  }, png, points, phone.deviceScaleFactor);
}

const near = (a, b, tolerance) => a.every((v, i) => Math.abs(v - b[i]) <= tolerance);

test('the bands beside the canvas take the play field\'s backdrop', async () => {
  const context = await shared.browser.createBrowserContext();
  const page = await openGame(context, shared.server.url, { args: ['--scene', 'TestLevel', '--mode', 'stage', '--stage', '6'] });
  const insets = { top: 47, left: 0, bottom: 34, right: 0 };
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
  await playUntil(page, (p) => p.started && p.timeScale > 0 && !p.tutorialPage, 60000);
  const middle = phone.width / 2;
  const [topBand, fieldTop, bottomBand, fieldBottom] = await coloursAt(page, [
    [middle, insets.top / 2], [middle, insets.top + 4],
    [middle, phone.height - insets.bottom / 2], [middle, phone.height - insets.bottom - 4],
  ]);
  await screenshot(page, 'bands_play');
  // The field's backdrop is a faint tile: its colour within a few steps.
  assert.ok(near(topBand, fieldTop, 12), `top band ${topBand} against the field's edge ${fieldTop}`);
  assert.ok(near(bottomBand, fieldBottom, 12), `bottom band ${bottomBand} against the field's edge ${fieldBottom}`);
  assert.ok(!near(topBand, [0xe3, 0xf6, 0xfb], 4), 'no longer the loading page\'s colour');
  assert.deepEqual(page.errors, []);
  await context.close();
});
