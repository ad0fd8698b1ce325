// Prints the web build's main-thread figures in headless Chromium on an emulated phone: the time
// from navigation to the game's first frame, and the time of each animation-frame callback during
// busy challenge play (the game's whole frame: input, update, drawing calls). Figures, not a test.
// An untouched runner dies within seconds, so the run is a --debug one whose developer panel makes
// the cleaner invincible: the challenge climbs its cycles and the measured stretch is a crowded one.
// The phone is emulated at 1x: headless Chromium draws with SwiftShader on the CPU, whose fill rate
// at 3x would hold the animation frames far below 60 per second and leave the game's code idle.
// Usage: node bench/web/frame-time.mjs [seconds] [warm-up seconds]
//   (after make web; tests/web/run.sh installs puppeteer)
import { launchBrowser, openGame, phone, startServer, waitFor } from '../../tests/web/support.mjs';

const seconds = Number(process.argv[2] || 20);
const warmUp = Number(process.argv[3] || 120);
// F1 opens the options panel, the tap turns invincibility on, two more F1s close the panels.
const invincible = '/ringwash-invincible.toml';
const script = '[[key]]\nframe = 60\nkey = "F1"\n[[tap]]\nframe = 90\ntarget = "_isPlayerInvinsible"\n' +
  '[[key]]\nframe = 120\nkey = "F1"\n[[key]]\nframe = 150\nkey = "F1"\n';
const server = await startServer();
// Sound on as after a player's first touch: its mixing shares the main thread with the frames.
const browser = await launchBrowser(['--autoplay-policy=no-user-gesture-required']);
try {
  const context = await browser.createBrowserContext();
  // Every animation-frame callback is timed; the first one after main() is the first frame.
  const p = await openGame(context, server.url, {
    args: ['--scene', 'TestLevel', '--mode', 'challenge', '--seed', '3', '--debug', '--script', invincible],
    files: { [invincible]: script },
    viewport: { ...phone, deviceScaleFactor: 1 },
    init: () => {
      const raf = window.requestAnimationFrame.bind(window);
      window.ringwashFrames = [];
      window.requestAnimationFrame = (cb) => raf((t) => {
        const start = performance.now();
        cb(t);
        const end = performance.now();
        if (window.Module && Module.calledRun) {
          if (window.ringwashFirstFrame === undefined) window.ringwashFirstFrame = end;
          window.ringwashFrames.push(end - start);
        }
      });
    },
  });
  await waitFor(p, 'the first frame', () => true, 30000);
  const firstFrame = await p.evaluate(() => window.ringwashFirstFrame);
  // Challenge play gets busy as the cycles climb; measure the later stretch.
  await waitFor(p, 'play', (s) => s.started && s.timeScale > 0, 30000);
  await new Promise((r) => setTimeout(r, warmUp * 1000));
  await p.evaluate(() => { window.ringwashFrames = []; });
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const frames = (await p.evaluate(() => window.ringwashFrames)).sort((a, b) => a - b);
  const at = (q) => frames[Math.min(frames.length - 1, Math.floor(q * frames.length))];
  const state = await waitFor(p, 'a probe', () => true);
  console.log(`first frame: ${firstFrame.toFixed(0)} ms after navigation (loopback)`);
  console.log(`busy play, ${frames.length} frames over ${seconds} s (${(frames.length / seconds).toFixed(1)}/s), ` +
    `cycle ${state.challengeCycle}, score ${state.score}, active viruses ${JSON.stringify(state.active)}:`);
  console.log(`  main-thread frame time median ${at(0.5).toFixed(2)} ms, p90 ${at(0.9).toFixed(2)} ms, ` +
    `p99 ${at(0.99).toFixed(2)} ms, max ${frames[frames.length - 1].toFixed(2)} ms`);
} finally {
  await browser.close();
  await server.stop();
}
