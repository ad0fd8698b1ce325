// What the first-load tests and benchmark share: a phone's network emulated by Chromium, the
// requests it carried, and the moment the game first drew its title.

// Installed in the page before its scripts: marks the first animation frame after which the game
// shows its title (window.ringwashTitleFrame, ms after navigation).
export function markTitleFrame() {
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => raf((t) => {
    cb(t);
    if (window.ringwashTitleFrame === undefined && window.Module && Module.calledRun) {
      const probe = JSON.parse(Module.ccall('rw_web_probe', 'string', [], []));
      if (probe.scene === 'Title02') window.ringwashTitleFrame = performance.now();
    }
  });
}

// Puts a CDP session (a page's or a worker's) on the network { mbps, latency } and records the
// requests it finishes into `requests`: { url, bytes (as sent, compressed), mimeType, encoding }.
export async function emulateNetwork(session, network, requests) {
  const responses = new Map();
  session.on('Network.responseReceived', (e) => responses.set(e.requestId, e.response));
  session.on('Network.loadingFinished', (e) => {
    const response = responses.get(e.requestId);
    if (!response || requests.stopped) return;
    const encoding = Object.entries(response.headers).find(([k]) => k.toLowerCase() === 'content-encoding')?.[1] ?? '';
    requests.push({ url: response.url, bytes: e.encodedDataLength, mimeType: response.mimeType, encoding });
  });
  await session.send('Network.enable');
  await session.send('Network.emulateNetworkConditions', {
    offline: false, latency: network.latency,
    downloadThroughput: network.mbps * 1e6 / 8, uploadThroughput: network.mbps * 1e6 / 8,
  });
}

// Also puts the service workers of `context` that start from now on that network, into the same
// list; returns the function that stops doing so.
export async function emulateForWorkers(browser, context, network, requests) {
  const onTarget = async (target) => {
    if (target.browserContext() !== context || target.type() !== 'service_worker') return;
    try { await emulateNetwork(await target.createCDPSession(), network, requests); } catch { /* gone already */ }
  };
  browser.on('targetcreated', onTarget);
  for (const target of browser.targets()) await onTarget(target);
  return () => browser.off('targetcreated', onTarget);
}

// The title frame's time once the game has drawn it (polled: the page's own clock says when).
export async function titleFrame(page, evaluateQuietly, timeoutMs = 120000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const at = await evaluateQuietly(page, () => window.ringwashTitleFrame);
    if (at !== undefined) return at;
    if (Date.now() > end) throw new Error('the title never showed');
    await new Promise((r) => setTimeout(r, 50));
  }
}
