// Runs a generated sw.js in a small stand-in for a browser's worker scope (caches, fetch, clients)
// and checks what it does: install, activate, and which requests it answers from where.
// Usage: node ServiceWorkerCheck.js SW_JS   (the worker's folder must hold index.html and ringwash.wasm)
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const vm = require("node:vm");

const WORKER_URL = "https://game.example/app/sw.js";
const APP = "https://game.example/app/";

// The server: what each URL answers, and whether the network is there at all.
const network = {
  files: new Map([[APP + "index.html", "page v2"], [APP + "ringwash.wasm", "wasm v2"]]),
  mode: "online",  // "online", "offline" (fetch rejects), "down" (503), "hanging" (never answers)
  requests: [],
};

async function fakeFetch(input) {
  const url = typeof input === "string" ? input : input.url;
  network.requests.push({ url, cache: input.cache });
  if (network.mode === "offline") throw new TypeError("Failed to fetch");
  if (network.mode === "hanging") return new Promise(() => {});
  if (network.mode === "down") return new Response("bad gateway", { status: 503 });
  const path = url.split("?")[0];
  const body = network.files.get(path.endsWith("/") ? path + "index.html" : path);  // a folder serves its page
  return body === undefined ? new Response("missing", { status: 404 }) : new Response(body);
}

class FakeCache {
  constructor() { this.entries = new Map(); }
  async match(request, options = {}) {
    let url = typeof request === "string" ? request : request.url;
    if (options.ignoreSearch) url = url.split("?")[0];
    const body = this.entries.get(url);
    return body === undefined ? undefined : new Response(body);
  }
  async addAll(requests) {
    // Like the browser's: every response must be ok, or nothing is stored.
    const bodies = [];
    for (const request of requests) {
      const response = await fakeFetch(request);
      if (!response.ok) throw new TypeError("addAll: " + request.url + " answered " + response.status);
      bodies.push([request.url, await response.text()]);
    }
    for (const [url, body] of bodies) this.entries.set(url, body);
  }
}

class FakeCacheStorage {
  constructor() { this.caches = new Map(); }
  async open(name) {
    if (!this.caches.has(name)) this.caches.set(name, new FakeCache());
    return this.caches.get(name);
  }
  async keys() { return [...this.caches.keys()]; }
  async delete(name) { return this.caches.delete(name); }
  async match(request, options = {}) {
    const cache = this.caches.get(options.cacheName);
    return cache ? cache.match(request, options) : undefined;
  }
}

function loadWorker(path) {
  const listeners = {};
  const calls = { skipWaiting: 0, claim: 0 };
  const scope = {
    location: new URL(WORKER_URL),
    caches: new FakeCacheStorage(),
    fetch: fakeFetch,
    Request, Response, URL, Promise, Set, Map, console,
    // The navigation timeout, shortened so a hanging network costs the check no real seconds.
    setTimeout: (fn, ms, ...args) => setTimeout(fn, Math.min(ms, 30), ...args),
    addEventListener: (type, fn) => { listeners[type] = fn; },
    skipWaiting: async () => { calls.skipWaiting++; },
    clients: { claim: async () => { calls.claim++; } },
  };
  scope.self = scope;
  vm.runInNewContext(fs.readFileSync(path, "utf8"), scope, { filename: path });
  return { listeners, calls, caches: scope.caches };
}

async function lifecycle(worker, type) {
  let done = Promise.resolve();
  worker.listeners[type]({ waitUntil: (p) => { done = p; } });
  return done;
}

// The body the worker answers with, or null when it leaves the request to the browser.
async function fetchThrough(worker, url, { method = "GET", mode = "cors" } = {}) {
  let answer = null;
  worker.listeners.fetch({ request: { url, method, mode }, respondWith: (p) => { answer = p; } });
  return answer === null ? null : (await answer).text();
}

async function main() {
  const swPath = process.argv[2];
  assert.ok(swPath, "usage: node ServiceWorkerCheck.js SW_JS");

  // A file the server cannot give: the install fails, so the browser keeps the last version.
  const failing = loadWorker(swPath);
  network.files.delete(APP + "ringwash.wasm");
  await assert.rejects(lifecycle(failing, "install"));
  assert.equal(failing.calls.skipWaiting, 0);
  network.files.set(APP + "ringwash.wasm", "wasm v2");

  const worker = loadWorker(swPath);
  await worker.caches.open("ringwash-0000000000000000");  // a last version's
  await worker.caches.open("other-app");                  // not ours
  network.requests = [];
  await lifecycle(worker, "install");
  assert.equal(worker.calls.skipWaiting, 1);
  const names = await worker.caches.keys();
  const current = names.find((n) => n.startsWith("ringwash-") && n !== "ringwash-0000000000000000");
  assert.ok(current, "install opened no cache of this version: " + names);
  const cache = await worker.caches.open(current);
  assert.deepEqual([...cache.entries.keys()].sort(), [APP + "index.html", APP + "ringwash.wasm"]);
  assert.ok(network.requests.every((r) => r.cache === "no-cache"), "precache went through the HTTP cache");

  await lifecycle(worker, "activate");
  assert.deepEqual((await worker.caches.keys()).sort(), [current, "other-app"].sort());
  assert.equal(worker.calls.claim, 1);

  // The server moves on; the installed version keeps answering from its cache.
  network.files.set(APP + "ringwash.wasm", "wasm v3");
  network.files.set(APP + "index.html", "page v3");
  const cases = [
    { what: "precached file", url: APP + "ringwash.wasm", expect: "wasm v2", network: false },
    { what: "precached file with a query", url: APP + "ringwash.wasm?x=1", expect: "wasm v2", network: false },
    { what: "ranking API", url: "https://game.example/parse/classes/Score", expect: null },
    { what: "ranking API root", url: "https://game.example/parse", expect: null },
    { what: "API navigation", url: "https://game.example/parse/health", mode: "navigate", expect: null },
    { what: "POST", url: APP + "ringwash.wasm", method: "POST", expect: null },
    { what: "other origin", url: "https://cdn.example/app/ringwash.wasm", expect: null },
    { what: "file not precached", url: APP + "screenshot.png", expect: null },
    { what: "start online", url: APP, mode: "navigate", expect: "page v3", network: true },
    { what: "start offline", url: APP, mode: "navigate", net: "offline", expect: "page v2" },
    { what: "start, server failing", url: APP, mode: "navigate", net: "down", expect: "page v2" },
    { what: "start, network hanging", url: APP, mode: "navigate", net: "hanging", expect: "page v2" },
  ];
  for (const c of cases) {
    network.mode = c.net || "online";
    network.requests = [];
    const body = await fetchThrough(worker, c.url, { method: c.method, mode: c.mode });
    assert.equal(body, c.expect, c.what);
    if (c.network !== undefined) assert.equal(network.requests.length > 0, c.network, c.what + ": network use");
  }
  console.log("service worker: " + cases.length + " requests and the lifecycle behave");
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
