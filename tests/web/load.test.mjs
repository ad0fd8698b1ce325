// How the page arrives on a phone: a first visit on an emulated phone network (the title first,
// the names' fonts and the service worker's copies after it), a release made while the tab stays
// open (taken at the next start, never in the middle of one), and HTTPS on a network name (the
// service worker and offline starts need a secure context).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { emulateForWorkers, emulateNetwork, markTitleFrame, titleFrame } from './network.mjs';
import {
  evaluateQuietly, launchBrowser, openGame, phone, repo, sharedServerAndBrowser, startServer, tempDir, waitForScene,
  waitUntil, webDir,
} from './support.mjs';

const shared = sharedServerAndBrowser();


const fontCovers = (page, text) => evaluateQuietly(page,
  (t) => !!window.Module?.calledRun && Module.ccall('rw_web_font_covers', 'number', ['string'], [t]) === 1, text);
const cacheNames = (page) => evaluateQuietly(page, () => caches.keys());
const workerReady = (page) => evaluateQuietly(page,
  () => navigator.serviceWorker.getRegistration().then((r) => !!r?.active && !!navigator.serviceWorker.controller));

test('a first visit on a phone network draws the title before the names\' fonts and the worker\'s copies come', async () => {
  const { browser, server } = shared;
  const context = await browser.createBrowserContext();
  const network = { mbps: 9, latency: 40 };
  const requests = [];
  const stopWorkers = await emulateForWorkers(browser, context, network, requests);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.setViewport({ ...phone, deviceScaleFactor: 1 });
  await page.evaluateOnNewDocument(markTitleFrame);
  await emulateNetwork(await page.createCDPSession(), network, requests);
  await page.goto(`${server.url}/`, { waitUntil: 'load' });
  await titleFrame(page, evaluateQuietly);
  const beforeTitle = requests.map((r) => ({ ...r, name: new URL(r.url).pathname }));
  // Only what the title needs, each once: the page, the game's three files, the tab's icon.
  const names = beforeTitle.map((r) => r.name.replace(/\.[0-9a-f]{12}\./, '.')).sort();
  assert.deepEqual(names.filter((n) => !n.startsWith('/icons/favicon')),
    ['/', '/ringwash.data', '/ringwash.js', '/ringwash.wasm'], JSON.stringify(beforeTitle));
  // The wasm is compiled while it downloads: the browser streams it only as application/wasm.
  const wasm = beforeTitle.find((r) => r.name.endsWith('.wasm'));
  assert.deepEqual([wasm.mimeType, wasm.encoding], ['application/wasm', 'br']);
  // Every text of the game, in both languages, draws from that frame on: none waits for a font.
  const texts = fs.readFileSync(path.join(repo, 'data/tables/LocalizedText.csv'), 'utf8').replace(/[\r\n]/g, '');
  assert.equal(await fontCovers(page, texts), true);
  // Then the faces of the names' kana and kanji arrive and the worker keeps every file.
  await waitUntil('the names\' fonts', () => fontCovers(page, 'ミカ漢字ゑ'), (v) => v === true, 30000);
  await waitUntil('the service worker', () => workerReady(page), (v) => v === true, 30000);
  stopWorkers();
  const cached = await evaluateQuietly(page, async () => {
    const cache = await caches.open((await caches.keys())[0]);
    return (await cache.keys()).map((r) => new URL(r.url).pathname);
  });
  assert.ok(cached.some((p) => /^\/fonts\/MPLUS1-Bold-names\.[0-9a-f]{12}\.otf$/.test(p)), cached.join(' '));
  assert.deepEqual(errors, []);
  await context.close();
});

// A copy of the page folder a test may change: its own release.
function copyOfThePage() {
  const dir = tempDir('release');
  fs.cpSync(webDir, dir, { recursive: true });
  return dir;
}

// A new release in `dir`: index.html changed (marked), the worker's list and version made again.
function release(dir, mark) {
  const index = path.join(dir, 'index.html');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<title>', `<meta name="release" content="${mark}"><title>`));
  for (const twin of ['index.html.br', 'index.html.gz', 'sw.js.br', 'sw.js.gz']) fs.rmSync(path.join(dir, twin), { force: true });
  execFileSync('/usr/bin/python3', [path.join(repo, 'scripts/web-sw.py'), dir]);
}

const releaseMark = (page) => evaluateQuietly(page, () => document.querySelector('meta[name=release]')?.content ?? null);

test('a release made while the tab stays open is found when the page comes back, and taken at the next start', async () => {
  const dir = copyOfThePage();
  const server = await startServer({ web: dir });
  const context = await shared.browser.createBrowserContext();
  try {
    const page = await openGame(context, server.url);
    await waitForScene(page, 'Title02', 30000);
    await waitUntil('the service worker', () => workerReady(page), (v) => v === true, 30000);
    const [first] = await cacheNames(page);
    await evaluateQuietly(page, () => { window.sameDocument = true; });
    release(dir, 'two');
    // The phone's other app, then back to the game: the page asks for the release.
    for (const state of ['hidden', 'visible']) {
      await page.evaluate((s) => {
        Object.defineProperty(document, 'visibilityState', { value: s, configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      }, state);
    }
    const names = await waitUntil('the new release\'s cache alone', () => cacheNames(page),
      (n) => n.length === 1 && n[0] !== first, 30000);
    // The running game went on with what it had loaded: the same document, still playing.
    assert.equal(await evaluateQuietly(page, () => window.sameDocument), true);
    assert.equal(await releaseMark(page), null);
    assert.equal((await waitForScene(page, 'Title02', 5000)).scene, 'Title02');
    // The next start is the new release, from the new cache.
    await page.reload({ waitUntil: 'load' });
    await waitForScene(page, 'Title02', 30000);
    assert.equal(await releaseMark(page), 'two');
    assert.deepEqual(await cacheNames(page), names);
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
    await server.stop();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

// A local CA and a certificate it signed for `host`, in `dir` (the recipe of docs/web.md); the
// certificate's public-key hash, which Chromium is told to trust as a phone trusts the CA.
function localCertificate(dir, host) {
  const run = (...args) => execFileSync('openssl', args, { cwd: dir, stdio: ['ignore', 'pipe', 'pipe'] });
  run('req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '30', '-subj', '/CN=Ringwash test CA',
    '-addext', 'basicConstraints=critical,CA:TRUE', '-addext', 'keyUsage=critical,keyCertSign',
    '-keyout', 'ca.key', '-out', 'ca.pem');
  run('req', '-newkey', 'rsa:2048', '-nodes', '-subj', `/CN=${host}`, '-keyout', 'key.pem', '-out', 'server.csr');
  fs.writeFileSync(path.join(dir, 'ext.cnf'),
    `subjectAltName=DNS:${host}\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n`);
  run('x509', '-req', '-in', 'server.csr', '-CA', 'ca.pem', '-CAkey', 'ca.key', '-CAcreateserial', '-days', '30',
    '-extfile', 'ext.cnf', '-out', 'cert.pem');
  const publicKey = run('x509', '-in', 'cert.pem', '-pubkey', '-noout');
  const der = execFileSync('openssl', ['pkey', '-pubin', '-outform', 'der'], { input: publicKey });
  const hash = execFileSync('openssl', ['dgst', '-sha256', '-binary'], { input: der }).toString('base64');
  return { cert: path.join(dir, 'cert.pem'), key: path.join(dir, 'key.pem'), hash };
}

test('on a network name the service worker and an offline start need HTTPS, and get them with it', async () => {
  const host = 'ringwash.test';  // a phone reaches the computer by a name or address, not localhost
  const dir = tempDir('tls');
  const tls = localCertificate(dir, host);
  const secure = await startServer({ tls });
  let secureRunning = true;
  const browser = await launchBrowser([`--host-resolver-rules=MAP ${host} 127.0.0.1`,
    `--ignore-certificate-errors-spki-list=${tls.hash}`]);
  try {
    const cases = [
      { url: shared.server.url, secure: false },
      { url: secure.url, secure: true },
    ];
    for (const c of cases) {
      const url = c.url.replace('127.0.0.1', host);
      const context = await browser.createBrowserContext();
      const page = await openGame(context, url);
      await waitForScene(page, 'Title02', 30000);
      const isSecure = await evaluateQuietly(page, () => window.isSecureContext && 'serviceWorker' in navigator);
      assert.equal(isSecure, c.secure, url);
      if (c.secure) {
        await waitUntil('the service worker', () => workerReady(page), (v) => v === true, 30000);
        // With the server gone, the next start comes from the worker's cache.
        await secure.stop();
        secureRunning = false;
        await page.reload({ waitUntil: 'load' });
        await waitForScene(page, 'Title02', 30000);
      }
      assert.deepEqual(page.errors, [], url);
      await context.close();
    }
  } finally {
    await browser.close();
    if (secureRunning) await secure.stop();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
