// What the web tests and the web benchmark share: a ringwash-server serving the page on 127.0.0.1,
// headless Chromium emulating a phone with touch, and helpers that drive the game with real
// touches through the page (finding controls and reading state through the game's page hooks).
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import puppeteer from 'puppeteer-core';

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const webDir = process.env.RINGWASH_WEB_DIR || path.join(repo, 'build/web');
export const binDir = process.env.RINGWASH_BIN || path.join(repo, 'build/bin');

// A phone: 390 x 844 CSS pixels at 3x, touch only.
export const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

export function tempDir(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `ringwash-web-${name}-`));
}

// The real server binary on a free loopback port, with its own database, rate limits off. With
// verifyRuns it gives run tickets and re-plays every challenge run (its own --verify) before a score
// reaches a board; without, scores are taken as sent (the tests that play at --speed above 1).
export async function startServer({ verifyRuns = false } = {}) {
  const dir = tempDir('server');
  fs.writeFileSync(path.join(dir, 'server.toml'),
    'access_log = "off"\npassword_hash = "minimal"\n[rate_limits]\nsignup_per_ip = 0\nlogin_per_ip = 0\n' +
    'login_per_user = 0\nscore_per_ip = 0\nscore_per_user = 0\n' +
    // A busy machine: the verifier's wall-clock deadline is twice its CPU budget.
    `[verification]\nenabled = ${verifyRuns}\n${verifyRuns ? 'cpu_seconds = 30\n' : ''}`);
  const child = spawn(path.join(binDir, 'ringwash-server'),
    ['--web', webDir, '--listen', '127.0.0.1:0', '--db', `sqlite:${path.join(dir, 'ranking.db')}`,
     '--config', path.join(dir, 'server.toml')], { stdio: ['ignore', 'pipe', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (d) => { stderr += d; });
  const url = await new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error(`server did not start: ${stderr}`)), 15000);
    child.stdout.on('data', (d) => {
      out += d;
      const m = /listening on ([\d.]+):(\d+)/.exec(out);
      if (m) { clearTimeout(timer); resolve(`http://${m[1]}:${m[2]}`); }
    });
    child.on('exit', (code) => { clearTimeout(timer); reject(new Error(`server exited ${code}: ${stderr}`)); });
  });
  return {
    url,
    async stop() {
      child.kill('SIGTERM');
      await new Promise((r) => { if (child.exitCode !== null) r(); else child.on('exit', r); });
      fs.rmSync(dir, { recursive: true, force: true });
    },
  };
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (scripts/install-deps.sh --web installs it; or set CHROMIUM)');
}

// Under the browser's own rules, as on a phone: audio starts only inside a user activation.
export async function launchBrowser(extraArgs = []) {
  const profile = tempDir('profile');
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--use-gl=angle', '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader', ...extraArgs];
  // Chromium's sandbox cannot start as root; users' runs keep it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args,
    userDataDir: profile, protocolTimeout: 300000 });
  const close = browser.close.bind(browser);
  browser.close = async () => { await close(); fs.rmSync(profile, { recursive: true, force: true }); };
  return browser;
}

// Opens the game in a fresh page of `context` with the game's command line `args` and files
// written into its file system before it starts (and `init` run in the page before its scripts).
// The page's output lines collect in page.lines.
export async function openGame(context, baseUrl, { args = [], files = {}, viewport = phone, init = null } = {}) {
  const page = await context.newPage();
  await page.setViewport(viewport);
  page.lines = [];
  page.errors = [];
  page.on('console', (m) => page.lines.push(m.text()));
  page.on('pageerror', (e) => page.errors.push(String(e)));
  await page.evaluateOnNewDocument((a, f) => {
    window.ringwashArgs = a;
    window.ringwashFiles = f;
  }, args, files);
  if (init) await page.evaluateOnNewDocument(init);
  await page.goto(`${baseUrl}/`, { waitUntil: 'load' });
  return page;
}

// Runs fn(...args) in the page the way the game's own code runs: puppeteer's evaluate counts as a
// user gesture, which would let audio start (and more) without any touch a player made.
export async function evaluateQuietly(page, fn, ...args) {
  page.quietSession ??= page.createCDPSession();
  const { result, exceptionDetails } = await (await page.quietSession).send('Runtime.evaluate', {
    expression: `(${fn})(...${JSON.stringify(args)})`, returnByValue: true, awaitPromise: true, userGesture: false,
  });
  if (exceptionDetails) throw new Error(exceptionDetails.exception?.description ?? exceptionDetails.text);
  return result.value;
}

export async function probe(page) {
  return evaluateQuietly(page, () => {
    if (!window.Module || !Module.calledRun) return null;
    return JSON.parse(Module.ccall('rw_web_probe', 'string', [], []));
  });
}

export async function waitFor(page, what, test, timeoutMs = 60000) {
  const end = Date.now() + timeoutMs;
  let last = null;
  while (Date.now() < end) {
    last = await probe(page);
    if (last && test(last)) return last;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`timed out waiting for ${what}; last probe ${JSON.stringify(last)}; errors ${page.errors}`);
}

export const waitForScene = (page, name, timeoutMs) => waitFor(page, `scene ${name}`, (p) => p.scene === name, timeoutMs);

// The page point (CSS pixels) at (fx, fy) of the canvas's size.
export async function canvasPoint(page, fx, fy) {
  const [left, top, width, height] = await evaluateQuietly(page, () => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return [r.left, r.top, r.width, r.height];
  });
  return [left + fx * width, top + fy * height];
}

// A finger on the canvas at (fx, fy) of its size, held long enough to be seen by several frames.
export async function touchAt(page, fx, fy, holdMs = 120) {
  const [x, y] = await canvasPoint(page, fx, fy);
  await page.touchscreen.touchStart(x, y);
  await new Promise((r) => setTimeout(r, holdMs));
  await page.touchscreen.touchEnd();
}

// Where the control with that name or label is, as fractions of the canvas; null when not shown.
export async function findControl(page, label) {
  return evaluateQuietly(page, (l) => {
    const c = Module.canvas;
    const at = Module.ccall('rw_web_tap_target', 'string', ['string', 'number'], [l, c.height]);
    if (!at) return null;
    const [x, y] = at.split(',').map(Number);
    return [x / c.width, y / c.height];
  }, label);
}

export async function tapControl(page, label, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    const at = await findControl(page, label);
    if (at) return touchAt(page, at[0], at[1]);
    await new Promise((r) => setTimeout(r, 100));
  }
  await screenshot(page, `failed_${label}`);
  throw new Error(`control ${label} never showed; last probe ${JSON.stringify(await probe(page))}`);
}

// Into build/web-screenshots, or RINGWASH_SHOTS_DIR (scripts/web-screenshots.sh: docs/screenshots).
export async function screenshot(page, name) {
  const dir = process.env.RINGWASH_SHOTS_DIR || path.join(repo, 'build/web-screenshots');
  fs.mkdirSync(dir, { recursive: true });
  await page.screenshot({ path: path.join(dir, `web_${name}.png`) });
}

// Polls the run until done(probe), turning tutorial pages and photographing the first busy moment
// (as web_<shotName>.png, when named).
export async function playUntil(page, done, timeoutMs, shotName) {
  const end = Date.now() + timeoutMs;
  let shot = false;
  while (Date.now() < end) {
    const p = await probe(page);
    if (p && done(p)) return p;
    if (p?.tutorialPage) await tapControl(page, 'TutorialNext').catch(() => {});
    if (shotName && !shot && p?.started && p.score > 0) {
      await screenshot(page, shotName);
      shot = true;
    }
    await new Promise((r) => setTimeout(r, 250));
  }
  throw new Error(`the run did not get there; last ${JSON.stringify(await probe(page))}`);
}

// Taps a control again until done(probe) holds: a tap that lands while the screen is still
// animating (a notice closing, a menu sliding in) is rightly ignored by the game.
export async function tapUntil(page, label, what, done, { attempts = 5, waitMs = 3000 } = {}) {
  for (let i = 0; i < attempts; ++i) {
    // A busy machine may take longer than waitMs to get there: no second tap once it has.
    const before = i > 0 ? await probe(page) : null;
    if (before && done(before)) return before;
    await tapControl(page, label);
    const end = Date.now() + waitMs;
    while (Date.now() < end) {
      const p = await probe(page);
      if (p && done(p)) return p;
      await new Promise((r) => setTimeout(r, 100));
    }
  }
  throw new Error(`tapping ${label} never led to ${what}; last probe ${JSON.stringify(await probe(page))}`);
}

// Title, English, its confirmation.
export async function chooseEnglish(page) {
  await waitForScene(page, 'Title02', 30000);
  await new Promise((r) => setTimeout(r, 1500));  // the fade uncovers the title
  await touchAt(page, 0.5, 0.5);  // the title opens the language panel
  await tapUntil(page, 'EnglishButton', 'English', (p) => p.language === 1);
  await tapUntil(page, 'DecisionButton', 'the top menu', (p) => p.scene === 'TopMenu', { waitMs: 5000 });
  await new Promise((r) => setTimeout(r, 1500));
}

// Short touches on either half by turns: the cleaner shuttles on one stretch while a far cell dies.
export async function shuttleUntil(page, done, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (let side = 0; Date.now() < end; side ^= 1) {
    const p = await probe(page);
    if (p && done(p)) return p;
    await touchAt(page, side ? 0.75 : 0.25, 0.5, 60);
    await new Promise((r) => setTimeout(r, 150));
  }
  throw new Error('the run did not end');
}

// One server and one browser for a test file, started before its first test and stopped after
// its last; `page`s come from fresh browser contexts (their own storage) per test.
export function sharedServerAndBrowser(serverOptions = {}) {
  const shared = {};
  before(async () => {
    shared.server = await startServer(serverOptions);
    shared.browser = await launchBrowser();
  });
  after(async () => {
    await shared.browser?.close();
    await shared.server?.stop();
  });
  return shared;
}

// What the browser does when the player switches app or locks the phone, and comes back.
export async function setPageHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}
