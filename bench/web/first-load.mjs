// Prints the web build's first load on a phone's network, emulated by Chromium (CDP
// Network.emulateNetworkConditions): the bytes fetched before the title's first frame and the
// time from navigation to it, cold (an empty cache, no service worker) and warm (the next start,
// from the service worker's cache). The service worker's own fetches share the same emulated link.
// Figures, not a test. The phone is emulated at 1x: SwiftShader's fill rate at 3x would be
// measured instead of the network.
// Usage: node bench/web/first-load.mjs [runs]   (after make web; tests/web/run.sh installs puppeteer)
import { launchBrowser, openGame, phone, startServer, evaluateQuietly } from '../../tests/web/support.mjs';

const runs = Number(process.argv[2] || 3);
const networks = [
  { name: '1.6 Mbps / 150 ms', mbps: 1.6, latency: 150 },
  { name: '9 Mbps / 40 ms', mbps: 9, latency: 40 },
];

// Marks the first animation frame after which the game shows its title.
function markTitleFrame() {
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => raf((t) => {
    cb(t);
    if (window.ringwashTitleFrame === undefined && window.Module && Module.calledRun) {
      const probe = JSON.parse(Module.ccall('rw_web_probe', 'string', [], []));
      if (probe.scene === 'Title02') window.ringwashTitleFrame = performance.now();
    }
  });
}

// Applies the network to a CDP session and counts the bytes its requests received.
async function throttle(session, network, counter) {
  await session.send('Network.enable');
  await session.send('Network.emulateNetworkConditions', {
    offline: false, latency: network.latency,
    downloadThroughput: network.mbps * 1e6 / 8, uploadThroughput: network.mbps * 1e6 / 8,
  });
  session.on('Network.loadingFinished', (e) => { if (!counter.stopped) counter.bytes += e.encodedDataLength; });
}

async function load(browser, context, baseUrl, network, page) {
  const counter = { bytes: 0, stopped: false };
  // The service worker's fetches (its install precaches every file) are on the same link.
  const onTarget = async (target) => {
    if (target.browserContext() !== context || target.type() !== 'service_worker') return;
    try { await throttle(await target.createCDPSession(), network, counter); } catch { /* gone */ }
  };
  browser.on('targetcreated', onTarget);
  for (const target of browser.targets()) await onTarget(target);
  let session;
  if (page) {
    session = await page.createCDPSession();
    await throttle(session, network, counter);
    await page.reload({ waitUntil: 'load' });
  } else {
    page = await context.newPage();
    await page.setViewport({ ...phone, deviceScaleFactor: 1 });
    session = await page.createCDPSession();
    await throttle(session, network, counter);
    await page.evaluateOnNewDocument(markTitleFrame);
    await page.goto(`${baseUrl}/`, { waitUntil: 'load' });
  }
  const end = Date.now() + 120000;
  let at;
  while ((at = await evaluateQuietly(page, () => window.ringwashTitleFrame)) === undefined) {
    if (Date.now() > end) throw new Error('the title never showed');
    await new Promise((r) => setTimeout(r, 50));
  }
  counter.stopped = true;
  browser.off('targetcreated', onTarget);
  await session.detach();
  return { page, ms: at, bytes: counter.bytes };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const server = await startServer();
const browser = await launchBrowser();
try {
  for (const network of networks) {
    const cold = [], warm = [];
    for (let i = 0; i < runs; ++i) {
      const context = await browser.createBrowserContext();
      const first = await load(browser, context, server.url, network, null);
      cold.push(first);
      // The next start comes from the service worker's cache once it has installed.
      await evaluateQuietly(first.page, () => navigator.serviceWorker.ready.then(() => true));
      warm.push(await load(browser, context, server.url, network, first.page));
      await context.close();
    }
    const show = (label, list) => console.log(`${network.name}, ${label}: title frame ${median(list.map((r) => r.ms)).toFixed(0)} ms ` +
      `(runs ${list.map((r) => r.ms.toFixed(0)).join(', ')}), ${(median(list.map((r) => r.bytes)) / 1e6).toFixed(2)} MB before it`);
    show('cold', cold);
    show('warm', warm);
  }
} finally {
  await browser.close();
  await server.stop();
}
