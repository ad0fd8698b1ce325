// The web build is the same game as the desktop's, step for step: one seed and one touch script
// give the same event stream, byte for byte, and every object's transform, bit for bit.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { binDir, openGame, sharedServerAndBrowser, tempDir } from './support.mjs';

const shared = sharedServerAndBrowser();

// Touches on either half by turns with holds (dashes), and every object's transform every 150
// frames, from the captions to late in the stage.
function script(frames) {
  let s = '';
  for (let f = 200, side = 0; f < frames - 60; f += 97, side ^= 1) {
    const x = side ? 0.8 : 0.2;
    s += `[[touch]]\nframe = ${f}\nphase = "began"\nx = ${x}\ny = 0.6\n`;
    s += `[[touch]]\nframe = ${f + (f % 3 === 0 ? 50 : 6)}\nphase = "ended"\nx = ${x}\ny = 0.6\n`;
  }
  s += `[[transforms]]\nframe = 150\nuntil = ${frames}\nevery = 150\n`;
  return s;
}

const eventLines = (lines) => lines.filter((l) => l.startsWith('{"frame"'));

async function runBoth(name, args, frames) {
  const dir = tempDir(name);
  try {
    const scriptFile = path.join(dir, 'script.toml');
    fs.writeFileSync(scriptFile, script(frames));
    // The same paths on both sides (the page's are in its own file system), so log lines match.
    const all = ['--headless', '--events', '--frames', String(frames), '--save-dir', path.join(dir, 'save'),
      '--script', scriptFile, ...args];
    const native = spawnSync(path.join(binDir, 'ringwash'), all, {
      env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' },
      maxBuffer: 512 * 1024 * 1024, encoding: 'utf8',
    });
    assert.equal(native.status, 0, native.stderr);

    const context = await shared.browser.createBrowserContext();
    const page = await openGame(context, shared.server.url, {
      args: all, files: { [scriptFile]: fs.readFileSync(scriptFile, 'utf8') },
      init: () => { window.ringwashOutput = []; },
    });
    await page.waitForFunction(() => window.ringwashExitCode !== undefined, { timeout: 240000, polling: 500 });
    assert.equal(await page.evaluate(() => window.ringwashExitCode), 0);
    const web = await page.evaluate(() => window.ringwashOutput);
    await context.close();
    return { native: eventLines(native.stdout.split('\n')), web: eventLines(web) };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The first difference, named: the frame and event, and for transforms the first object apart.
function firstDifference(native, web) {
  for (let i = 0; i < Math.max(native.length, web.length); ++i) {
    if (native[i] === web[i]) continue;
    const a = native[i] ? JSON.parse(native[i]) : null;
    const b = web[i] ? JSON.parse(web[i]) : null;
    if (a?.event === 'transforms' && b?.event === 'transforms') {
      const k = a.objects.findIndex((o, j) => JSON.stringify(o) !== JSON.stringify(b.objects[j]));
      return `line ${i}, frame ${a.frame}: object ${JSON.stringify(a.objects[k])} vs ${JSON.stringify(b.objects[k])}`;
    }
    return `line ${i}: native ${native[i]?.slice(0, 300)}\n  web ${web[i]?.slice(0, 300)}`;
  }
  return null;
}

for (const [name, args, frames] of [
  ['stage', ['--scene', 'TestLevel', '--mode', 'stage', '--stage', '4', '--seed', '7'], 4000],
  ['challenge', ['--scene', 'TestLevel', '--mode', 'challenge', '--seed', '11'], 6000],
]) {
  test(`a ${name} run gives the native run's events and transforms`, async () => {
    const { native, web } = await runBoth(name, args, frames);
    assert.ok(native.some((l) => l.includes('"event":"transforms"')), 'transforms were compared');
    assert.ok(native.length > 50, `a real run (${native.length} events)`);
    assert.equal(firstDifference(native, web), null);
    assert.equal(web.length, native.length);
  });
}
