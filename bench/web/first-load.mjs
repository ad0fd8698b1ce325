// Prints the web build's first load on a phone's network, emulated by Chromium (CDP
// Network.emulateNetworkConditions): the bytes fetched before the title's first frame and the
// time from navigation to it, cold (an empty cache, no service worker) and warm (the next start,
// from the service worker's cache). The service worker's own fetches share the same emulated link.
// Figures, not a test. The phone is emulated at 1x: SwiftShader's fill rate at 3x would be
// measured instead of the network.
// Usage: node bench/web/first-load.mjs [runs]   (after make web; tests/web/run.sh installs puppeteer)
import { emulateForWorkers, emulateNetwork, markTitleFrame, titleFrame } from '../../tests/web/network.mjs';
import { evaluateQuietly, launchBrowser, phone, startServer } from '../../tests/web/support.mjs';

const runs = Number(process.argv[2] || 3);
const networks = [
  { name: '1.6 Mbps / 150 ms', mbps: 1.6, latency: 150 },
  { name: '9 Mbps / 40 ms', mbps: 9, latency: 40 },
];

// A start of the game in `page` (a new one when null): the title frame's time and the bytes before it.
async function load(browser, context, baseUrl, network, page) {
  const requests = [];
  const stopWorkers = await emulateForWorkers(browser, context, network, requests);
  const fresh = !page;
  if (fresh) {
    page = await context.newPage();
    await page.setViewport({ ...phone, deviceScaleFactor: 1 });
    await page.evaluateOnNewDocument(markTitleFrame);
  }
  const session = await page.createCDPSession();
  await emulateNetwork(session, network, requests);
  if (fresh) await page.goto(`${baseUrl}/`, { waitUntil: 'load' });
  else await page.reload({ waitUntil: 'load' });
  const ms = await titleFrame(page, evaluateQuietly);
  requests.stopped = true;
  stopWorkers();
  await session.detach();
  return { page, ms, bytes: requests.reduce((sum, r) => sum + r.bytes, 0) };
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
