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

// The real server binary on a free loopback port, with its own database, rate limits off; over
// HTTPS with `tls` ({ cert, key }: PEM files), from another page folder with `web`. With
// verifyRuns it gives run tickets and re-plays every challenge run (its own --verify) before a score
// reaches a board; without, scores are taken as sent (the tests that play at --speed above 1).
export async function startServer({ tls = null, web = webDir, verifyRuns = false } = {}) {
  const dir = tempDir('server');
  const tlsConfig = tls ? `tls_cert = ${JSON.stringify(tls.cert)}\ntls_key = ${JSON.stringify(tls.key)}\n` : '';
  fs.writeFileSync(path.join(dir, 'server.toml'),
    'access_log = "off"\npassword_hash = "minimal"\n' + tlsConfig + '[rate_limits]\nsignup_per_ip = 0\nlogin_per_ip = 0\n' +
    'login_per_user = 0\nscore_per_ip = 0\nscore_per_user = 0\n' +
    // A busy machine: the verifier's wall-clock deadline is twice its CPU budget.
    `[verification]\nenabled = ${verifyRuns}\n${verifyRuns ? 'cpu_seconds = 30\n' : ''}`);
  const child = spawn(path.join(binDir, 'ringwash-server'),
    ['--web', web, '--listen', '127.0.0.1:0', '--db', `sqlite:${path.join(dir, 'ranking.db')}`,
     '--config', path.join(dir, 'server.toml')], { stdio: ['ignore', 'pipe', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (d) => { stderr += d; });
  const url = await new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error(`server did not start: ${stderr}`)), 15000);
    child.stdout.on('data', (d) => {
      out += d;
      const m = /listening on ([\d.]+):(\d+)/.exec(out);
      if (m) { clearTimeout(timer); resolve(`${tls ? 'https' : 'http'}://${m[1]}:${m[2]}`); }
    });
    child.on('exit', (code) => { clearTimeout(timer); reject(new Error(`server exited ${code}: ${stderr}`)); });
  });
  return {
    url,
    async stop() {
      child.kill('SIGTERM');
      await new Promise((r) => { if (child.exitCode !== null || child.signalCode !== null) r(); else child.on('exit', r); });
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
  // Chromium's sandbox cannot start as root; users' runs keep it unless told (docs/web.md).
  if (process.getuid?.() === 0 || process.env.RINGWASH_CHROMIUM_NO_SANDBOX === '1') args.push('--no-sandbox');
  let browser;
  try {
    browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args,
      userDataDir: profile, protocolTimeout: 300000 });
  } catch (e) {
    fs.rmSync(profile, { recursive: true, force: true });
    if (/No usable sandbox/.test(String(e))) {
      throw new Error('Chromium cannot start its sandbox: this machine refuses unprivileged user namespaces ' +
        '(as many containers do). Allow them, or run the tests with RINGWASH_CHROMIUM_NO_SANDBOX=1; ' +
        "see docs/web.md, \"Chromium's sandbox\".");
    }
    throw e;
  }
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

// Polls read() until done(its value): for page state the game's probe does not hold.
export async function waitUntil(what, read, done, timeoutMs = 15000) {
  const end = Date.now() + timeoutMs;
  let last;
  while (Date.now() < end) {
    last = await read();
    if (done(last)) return last;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`timed out waiting for ${what}; last ${JSON.stringify(last)}`);
}

export const waitForScene = (page, name, timeoutMs) => waitFor(page, `scene ${name}`, (p) => p.scene === name, timeoutMs);

// The game's own frames, not the machine's time: resolves once the game has run `frames` more
// frames (a fade, a menu sliding in and a dialog's pop take the same frames at any load).
export async function waitFrames(page, frames, timeoutMs = 120000) {
  const from = (await waitFor(page, 'the game running', () => true, timeoutMs)).frame;
  return waitFor(page, `${frames} frames after frame ${from}`, (p) => p.frame >= from + frames, timeoutMs);
}

// Resolves once no scene fade runs and `frames` more frames have passed (what comes in with a
// screen has come in).
export async function waitSettled(page, frames = 30, timeoutMs = 120000) {
  await waitFor(page, 'the fade to end', (p) => !p.fading, timeoutMs);
  return waitFrames(page, frames, timeoutMs);
}

// The page point (CSS pixels) at (fx, fy) of the canvas's size.
export async function canvasPoint(page, fx, fy) {
  const [left, top, width, height] = await evaluateQuietly(page, () => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return [r.left, r.top, r.width, r.height];
  });
  return [left + fx * width, top + fy * height];
}

// A finger on the canvas at (fx, fy) of its size, held for holdMs and for at least a few of the
// game's frames: on a busy machine a frame may take longer than the hold, and a touch that begins
// and ends within one frame is never seen as a press.
export async function touchAt(page, fx, fy, holdMs = 120) {
  const [x, y] = await canvasPoint(page, fx, fy);
  const down = (await probe(page))?.frame;
  await page.touchscreen.touchStart(x, y);
  await new Promise((r) => setTimeout(r, holdMs));
  if (down !== undefined) await waitFor(page, 'the touch to be seen', (p) => p.frame >= down + 3);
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

// Where the control is once it stands still (the same place over a few frames: a menu sliding
// in or a dialog growing has arrived); null when it does not show within timeoutMs.
async function steadyControl(page, label, timeoutMs) {
  const end = Date.now() + timeoutMs;
  let seen = null;
  while (Date.now() < end) {
    const at = await findControl(page, label);
    const frame = (await probe(page))?.frame ?? 0;
    if (at && seen && at[0] === seen.at[0] && at[1] === seen.at[1]) {
      if (frame >= seen.frame + 3) return at;
    } else {
      seen = at ? { at, frame } : null;
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  return null;
}

// Taps the control once it stands still; returns where it was tapped.
export async function tapControl(page, label, timeoutMs = 60000) {
  const at = await steadyControl(page, label, timeoutMs);
  if (at) {
    await touchAt(page, at[0], at[1]);
    return at;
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

// One touch by touchOnce(), then the game's frames until done(probe) holds. Another touch only when
// the first one was plainly ignored (a tap that lands while the screen is still animating, a notice
// closing or a menu sliding in, is rightly ignored by the game): waitMs of game time (at 60 frames
// a second) went by, nothing came, and ignored(probe) says the screen is as it was. A tap that was
// taken but whose effect is slow to show is never repeated, so it cannot hit the next dialog.
async function touchUntil(page, touchOnce, ignored, what, done, { attempts = 5, waitMs = 3000, timeoutMs = 180000 } = {}) {
  const frames = Math.ceil(waitMs * 60 / 1000);
  const end = Date.now() + timeoutMs;
  for (let i = 0; i < attempts; ++i) {
    await touchOnce();
    const from = (await probe(page))?.frame ?? 0;
    while (Date.now() < end) {
      const p = await probe(page);
      if (p && await done(p)) return p;
      if (p && p.frame >= from + frames && !p.fading && await ignored(p)) break;
      await new Promise((r) => setTimeout(r, 100));
    }
    if (Date.now() >= end) break;
  }
  throw new Error(`touching for ${what} never led there; last probe ${JSON.stringify(await probe(page))}`);
}

// Taps a control until done(probe) holds, as touchUntil: again only while the control still shows
// where it was tapped.
export async function tapUntil(page, label, what, done, options = {}) {
  let tapped = null;
  return touchUntil(page, async () => { tapped = await tapControl(page, label); }, async () => {
    const at = await findControl(page, label);
    return !!at && at[0] === tapped[0] && at[1] === tapped[1];
  }, `${what} (tapping ${label})`, done, options);
}

// Title, English, its confirmation; returns once the top menu has come in.
export async function chooseEnglish(page) {
  await waitForScene(page, 'Title02', 30000);
  // The title opens the language panel on a touch anywhere.
  const panelShown = async () => (await findControl(page, 'EnglishButton')) !== null;
  await touchUntil(page, () => touchAt(page, 0.5, 0.5), async () => !(await panelShown()), 'the language panel',
    panelShown);
  await tapUntil(page, 'EnglishButton', 'English', (p) => p.language === 1);
  await tapUntil(page, 'DecisionButton', 'the top menu', (p) => p.scene === 'TopMenu', { waitMs: 5000 });
  await waitSettled(page);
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

// A fresh save's way to the name dialog, in English: the challenge's first-time notice, then the
// dialog, once it has come in (its field takes text only from then).
export async function openNameDialog(page) {
  await chooseEnglish(page);
  await tapUntil(page, 'TopMenuButton1', 'the first-time notice', (p) => !!p.notice);  // challenge: no name yet
  await tapUntil(page, 'OK', 'the name dialog', (p) => !p.notice, { waitMs: 3000 });
  await waitSettled(page, 60);
}

// The dialog's field focused: the hidden input takes the keyboard's text. The page's input has the
// focus from the touch's own handler, the game's field from its next frames.
export async function focusNameField(page) {
  for (let i = 0; i < 10; ++i) {
    await tapControl(page, 'NameField');
    const focused = await page.waitForFunction(() => document.activeElement?.id === 'ringwash-keyboard',
      { timeout: 2000 }).then(() => true, () => false);
    if (focused) return waitFrames(page, 10);
  }
  throw new Error('the name field never focused the hidden input');
}

// A challenge from the top menu to its board: the log-in, at times an advert (closed as a player
// would), then a finger held on the right half dashes the runner round until it catches something
// (left alone it may lose a cell first); then the shuttling lets a far cell die. Answers the probe
// once the board shows.
export async function playChallengeToBoard(page, timeoutMs) {
  const started = await tapUntil(page, 'TopMenuButton0', 'the play scene or an advert',
    (p) => p.scene === 'TestLevel' || !!p.advert, { waitMs: 10000 });
  if (started.advert) await tapUntil(page, 'HouseAdvertClose', 'the play scene', (p) => p.scene === 'TestLevel');
  await waitFor(page, 'play', (p) => p.started && p.timeScale > 0, 30000);
  const [x, y] = await canvasPoint(page, 0.75, 0.45);
  await page.touchscreen.touchStart(x, y);
  await waitFor(page, 'a first catch', (p) => p.score > 0, 120000);
  await page.touchscreen.touchEnd();
  return shuttleUntil(page, (p) => p.rankingShown === true, timeoutMs);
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
