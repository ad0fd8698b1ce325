// The game's own ranking calls (sign-up, log-in, LoginNums, Date, score, the six boards) made
// through the official Parse JavaScript SDK, which sends every call as a text/plain POST envelope;
// and what such clients also use: batches, CORS preflights and the envelope itself.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const Parse = require('parse/node');

const kPassword = 'abcdefghijkl';
const kBin = process.env.RINGWASH_BIN;

// A ringwash-server on a free loopback port with its own folder; stop() ends it and removes the folder
// unless keepDir (another run on the same database follows).
async function startServer({ dir, fakeTime, settings = '', verification = 'enabled = false\n' }) {
  const config = path.join(dir, 'server.toml');
  fs.writeFileSync(config, `password_hash = "minimal"\naccess_log = "off"\n` +
    (fakeTime ? `fake_time = "${fakeTime}"\n` : '') + settings +
    '\n[rate_limits]\nsignup_per_ip = 0\nlogin_per_ip = 0\nlogin_per_user = 0\nscore_per_ip = 0\nscore_per_user = 0\n' +
    '[verification]\n' + verification);
  const child = spawn(path.join(kBin, 'ringwash-server'),
    ['--config', config, '--db', `sqlite:${path.join(dir, 'ranking.db')}`, '--listen', '127.0.0.1:0'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const port = await new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const found = /listening on [^\s]+:(\d+)/.exec(out);
      if (found) resolve(Number(found[1]));
    });
    child.on('exit', (code) => reject(new Error(`ringwash-server exited with ${code}`)));
  });
  const stop = () => new Promise((resolve) => {
    child.removeAllListeners('exit');
    child.on('exit', resolve);
    child.kill('SIGTERM');
  });
  return { port, url: `http://127.0.0.1:${port}/parse`, stop };
}

function useServer(server) {
  Parse.initialize('ringwash', 'any-javascript-key');
  Parse.serverURL = server.url;
  Parse.User.enableUnsafeCurrentUser();
}

function tempDir() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'ringwash-sdk-'));
}

// As the game builds them: the day text "yy/MM/dd ddd" and the period bounds "yy/MM/dd".
const kDays = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'];
function short(d) {
  const two = (n) => String(n).padStart(2, '0');
  return `${two(d.getUTCFullYear() % 100)}/${two(d.getUTCMonth() + 1)}/${two(d.getUTCDate())}`;
}
function dayText(d) { return `${short(d)} ${kDays[d.getUTCDay()]}`; }
function addDays(d, n) { return new Date(d.getTime() + n * 86400000); }

function periodQuery(today, period) {
  const query = new Parse.Query('Score').descending('score').limit(100);
  const weekStart = addDays(today, -today.getUTCDay());
  const monthStart = new Date(Date.UTC(today.getUTCFullYear(), today.getUTCMonth(), 1));
  const range = (from, to) => query.greaterThanOrEqualTo('date', short(from)).lessThan('date', short(to));
  switch (period) {
    case 'today': return query.equalTo('date', dayText(today));
    case 'yesterday': return query.equalTo('date', dayText(addDays(today, -1)));
    case 'week': return range(weekStart, addDays(weekStart, 7));
    case 'lastWeek': return range(addDays(weekStart, -7), weekStart);
    case 'month': return range(monthStart, new Date(Date.UTC(today.getUTCFullYear(), today.getUTCMonth() + 1, 1)));
    case 'lastMonth': return range(new Date(Date.UTC(today.getUTCFullYear(), today.getUTCMonth() - 1, 1)), monthStart);
  }
  throw new Error(period);
}

// The top menu's log-in before a challenge: log in, count it in LoginNums, save the user.
async function logInAndCount(name) {
  const user = await Parse.User.logIn(name, kPassword);
  const before = user.get('LoginNums');
  user.set('LoginNums', String(before === undefined ? 1 : Number(before) + 1));
  await user.save();
  return user;
}

async function serverToday() {
  const dates = await new Parse.Query('Date').descending('today').limit(1).find();
  assert.equal(dates.length, 1);
  return dates[0].get('today');
}

test('the game\'s calls through the SDK: sign-up, log-in, LoginNums, Date, scores and the six boards', async () => {
  const dir = tempDir();
  try {
    // Scores on five days, each posted on its own day by a server whose clock stands there.
    const days = { '2026-06-30': [50], '2026-07-10': [70, 71], '2026-07-14': [140], '2026-07-15': [150, 151, 152] };
    let first = true;
    for (const [day, scores] of Object.entries(days)) {
      const server = await startServer({ dir, fakeTime: `${day}T12:00:00Z` });
      try {
        useServer(server);
        if (first) {
          const user = new Parse.User();
          user.set('username', 'Mika');
          user.set('password', kPassword);
          await user.signUp();
          assert.match(user.getSessionToken(), /^r:[0-9a-f]{32}$/);
          await Parse.User.logOut();
          first = false;
        }
        const user = await logInAndCount('Mika');
        const today = await serverToday();
        assert.equal(today, dayText(new Date(`${day}T00:00:00Z`)));
        for (const score of scores) {
          const row = new Parse.Object('Score');
          row.set({ score, name: user.getUsername(), date: today });
          await row.save();
          assert.match(row.id, /^[A-Za-z0-9]{14}$/);
        }
      } finally {
        await server.stop();
      }
    }

    const server = await startServer({ dir, fakeTime: '2026-07-15T13:00:00Z' });
    try {
      useServer(server);
      const user = await logInAndCount('Mika');
      assert.equal(user.get('LoginNums'), '5');
      const today = new Date('2026-07-15T00:00:00Z');
      const expected = {
        today: [152, 151, 150],
        yesterday: [140],
        week: [152, 151, 150, 140],
        lastWeek: [71, 70],
        month: [152, 151, 150, 140, 71, 70],
        lastMonth: [50],
      };
      for (const [period, scores] of Object.entries(expected)) {
        const rows = await periodQuery(today, period).find();
        assert.deepEqual(rows.map((r) => r.get('score')), scores, period);
        for (const row of rows) assert.equal(row.get('name'), 'Mika');
      }
      // Refusals come back as Parse errors with their codes.
      await assert.rejects(Parse.User.logIn('Mika', 'wrong'), (e) => e.code === Parse.Error.OBJECT_NOT_FOUND);
      const taken = new Parse.User();
      taken.set({ username: 'MIKA', password: kPassword });
      await assert.rejects(taken.signUp(), (e) => e.code === Parse.Error.USERNAME_TAKEN);
      const blank = new Parse.User();
      blank.set({ username: 'Mi\nka', password: kPassword });
      await assert.rejects(blank.signUp(), (e) => e.code === Parse.Error.VALIDATION_ERROR);
    } finally {
      await server.stop();
    }
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('saveAll goes as one batch, answered in order', async () => {
  const dir = tempDir();
  const server = await startServer({ dir, fakeTime: '2026-07-15T12:00:00Z' });
  try {
    useServer(server);
    const user = new Parse.User();
    user.set({ username: 'Batcher', password: kPassword });
    await user.signUp();
    const today = await serverToday();
    const rows = [3, 1, 2].map((score) => new Parse.Object('Score').set({ score, name: 'Batcher', date: today }));
    await Parse.Object.saveAll(rows);
    for (const row of rows) assert.match(row.id, /^[A-Za-z0-9]{14}$/);
    const found = await new Parse.Query('Score').ascending('createdAt').find();
    assert.deepEqual(found.map((r) => r.get('score')), [3, 1, 2]);

    // One request refused inside a batch leaves the others standing.
    const bad = [new Parse.Object('Score').set({ score: 4, name: 'Batcher', date: today }),
      new Parse.Object('Score').set({ score: 5, name: 'Somebody', date: today })];
    await assert.rejects(Parse.Object.saveAll(bad));
    assert.ok(bad[0].id);
    assert.equal(bad[1].id, undefined);
  } finally {
    await server.stop();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('batches over HTTP: results in order, errors in place, limits checked first', async () => {
  const dir = tempDir();
  const server = await startServer({ dir });
  const post = async (body, headers = { 'X-Parse-Application-Id': 'ringwash' }) => {
    const res = await fetch(`${server.url}/batch`, { method: 'POST', headers, body: JSON.stringify(body) });
    return { status: res.status, body: await res.json() };
  };
  try {
    const answer = await post({ requests: [
      { method: 'POST', path: '/parse/users', body: { username: 'Bo', password: kPassword } },
      { method: 'POST', path: '/users', body: { username: 'bo', password: kPassword } },
      { method: 'GET', path: '/parse/classes/Date', body: { order: '-today', limit: 1 } },
      { method: 'GET', path: '/classes/Score', body: { where: { score: { $gt: 'x' } } } },
      { method: 'GET', path: '/parse/nowhere' },
    ] });
    assert.equal(answer.status, 200);
    assert.equal(answer.body.length, 5);
    assert.ok(answer.body[0].success.sessionToken);
    assert.equal(answer.body[1].error.code, 202);
    assert.equal(answer.body[2].success.results.length, 1);
    assert.equal(answer.body[3].error.code, 102);
    assert.equal(answer.body[4].error.code, 103);

    const many = Array.from({ length: 51 }, () => ({ method: 'GET', path: '/parse/health' }));
    const cases = [
      [{ requests: many }, 107],
      [{ requests: 'x' }, 107],
      [{ requests: [{ method: 'GET' }] }, 107],
      [{ requests: [{ method: 'POST', path: '/parse/batch', body: { requests: [] } }] }, 107],
    ];
    for (const [body, code] of cases) {
      const refused = await post(body);
      assert.equal(refused.status, 400, JSON.stringify(body).slice(0, 80));
      assert.equal(refused.body.code, code);
    }
    assert.equal((await post({ requests: many.slice(0, 50) })).body.length, 50);
    assert.equal((await post({ requests: [] }, {})).status, 403);  // no application id
  } finally {
    await server.stop();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('the envelope stands for method, application id and session, and leaves the body clean', async () => {
  const dir = tempDir();
  const server = await startServer({ dir, fakeTime: '2026-07-15T12:00:00Z' });
  const send = async (route, envelope) => {
    const res = await fetch(`${server.url}/${route}`, { method: 'POST', headers: { 'Content-Type': 'text/plain' },
      body: JSON.stringify(envelope) });
    return { status: res.status, body: await res.json() };
  };
  const common = { _ApplicationId: 'ringwash', _JavaScriptKey: 'k', _ClientVersion: 'js6.1.1', _InstallationId: 'i-1' };
  try {
    const signUp = await send('users', { ...common, username: 'Env', password: kPassword, _RevocableSession: '1' });
    assert.equal(signUp.status, 201, JSON.stringify(signUp.body));
    const token = signUp.body.sessionToken;
    const me = await send('users/me', { ...common, _method: 'GET', _SessionToken: token });
    assert.equal(me.body.username, 'Env');
    const id = me.body.objectId;
    // Envelope fields are not stored as the user's fields.
    const put = await send(`users/${id}`, { ...common, _method: 'PUT', _SessionToken: token, LoginNums: '7' });
    assert.equal(put.status, 200, JSON.stringify(put.body));
    assert.equal((await send('users/me', { ...common, _method: 'GET', _SessionToken: token })).body.LoginNums, '7');
    const today = (await send('classes/Date', { ...common, _method: 'GET', order: '-today', limit: 1 })).body.results[0].today;
    const score = await send('classes/Score', { ...common, _SessionToken: token, score: 9, name: 'Env', date: today });
    assert.equal(score.status, 201, JSON.stringify(score.body));
    const found = await send('classes/Score', { ...common, _method: 'GET', where: { score: { $gte: 9 } }, count: 1, limit: 0 });
    assert.deepEqual(found.body, { results: [], count: 1 });

    const cases = [
      [{ ...common, _ApplicationId: 'other', _method: 'GET' }, 403],
      [{ ...common, _method: 'GET', _SessionToken: 'r:0' }, 400],
      [{ ...common, _method: 'PATCH' }, 400],
    ];
    for (const [envelope, status] of cases) assert.equal((await send('users/me', envelope)).status, status);
  } finally {
    await server.stop();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('CORS: preflights answered and every answer marked, as Parse Server does', async () => {
  const dir = tempDir();
  const open = await startServer({ dir });
  const listedDir = tempDir();
  const listed = await startServer({ dir: listedDir, settings: 'allow_origin = ["https://game.example", "https://b.example"]\n' });
  const preflight = (server, origin) => fetch(`${server.url}/classes/Score`, { method: 'OPTIONS', headers: {
    Origin: origin, 'Access-Control-Request-Method': 'POST',
    'Access-Control-Request-Headers': 'x-parse-application-id, x-parse-session-token, content-type' } });
  try {
    const res = await preflight(open, 'https://anywhere.example');
    assert.equal(res.status, 200);
    assert.equal(res.headers.get('access-control-allow-origin'), '*');
    assert.equal(res.headers.get('access-control-allow-methods'), 'GET,PUT,POST,DELETE,OPTIONS');
    const allowed = res.headers.get('access-control-allow-headers').toLowerCase();
    for (const h of ['x-parse-application-id', 'x-parse-session-token', 'content-type', 'x-parse-client-version']) {
      assert.ok(allowed.includes(h), h);
    }
    const answer = await fetch(`${open.url}/health`, { headers: { Origin: 'https://anywhere.example' } });
    assert.equal(answer.headers.get('access-control-allow-origin'), '*');
    const refused = await fetch(`${open.url}/classes/Score`, { headers: { Origin: 'https://anywhere.example' } });
    assert.equal(refused.status, 403);
    assert.equal(refused.headers.get('access-control-allow-origin'), '*');  // the page can read why

    const cases = [['https://b.example', 'https://b.example'], ['https://evil.example', 'https://game.example']];
    for (const [origin, allow] of cases) {
      const reply = await preflight(listed, origin);
      assert.equal(reply.headers.get('access-control-allow-origin'), allow, origin);
      assert.match(reply.headers.get('vary'), /Origin/);
    }
  } finally {
    await open.stop();
    await listed.stop();
    fs.rmSync(dir, { recursive: true, force: true });
    fs.rmSync(listedDir, { recursive: true, force: true });
  }
});

// A run through the SDK: a ticket by Parse.Cloud.run, the record as a Parse.File (the SDK sends it
// as base64 in an envelope), the Score pointing at both, and the record downloaded from the board's
// row. The verifier is a fake that prints the record as its verdict; without verification the same
// calls store the score unverified, as a Parse Server without the function would.
test('runs through the SDK: ticket, file, verified Score, download; and unverified without the function', async () => {
  const dir = tempDir();
  const verifier = path.join(dir, 'verifier.sh');
  fs.writeFileSync(verifier, 'line=$(cat)\nprintf "%s\\n" "$line"\n');
  for (const verified of [true, false]) {
    const own = path.join(dir, verified ? 'verified' : 'plain');  // a database each
    fs.mkdirSync(own);
    const server = await startServer({
      dir: own, settings: 'build_id = "b0"\n',
      verification: `enabled = ${verified}\ncommand = ["/bin/sh", "${verifier}"]\n`,
    });
    try {
      useServer(server);
      const user = new Parse.User();
      user.set({ username: verified ? 'Verified' : 'Plain', password: kPassword });
      await user.signUp();
      const today = await serverToday();
      let ticket = { ticket: 'local', seed: 1 };
      if (verified) {
        ticket = await Parse.Cloud.run('runTicket', { build: 'b0' });
        assert.match(ticket.ticket, /^[0-9a-f]{32}$/);
        await assert.rejects(Parse.Cloud.run('runTicket', { build: 'b1' }), (e) => e.code === Parse.Error.VALIDATION_ERROR);
      } else {
        await assert.rejects(Parse.Cloud.run('runTicket', { build: 'b0' }), (e) => e.code === Parse.Error.SCRIPT_FAILED);
      }
      const record = JSON.stringify({ verified: true, score: 321, frames: 1, seed: ticket.seed, build: 'b0' });
      const file = new Parse.File('run.rwr', { base64: Buffer.from(record).toString('base64') });
      await file.save();
      assert.match(file.name(), /^[0-9a-f]{32}_run\.rwr$/);
      await new Promise((resolve) => setTimeout(resolve, 40));  // the ticket must be older than the run
      const row = new Parse.Object('Score');
      row.set({ score: 321, name: user.getUsername(), date: today, run: file, ticket: ticket.ticket });
      await row.save();
      const [found] = await new Parse.Query('Score').equalTo('date', today).descending('score').limit(100).find();
      assert.equal(found.get('score'), 321);
      const run = found.get('run');
      assert.ok(run instanceof Parse.File);
      const download = await fetch(new URL(run.url(), server.url).href);
      assert.equal(download.headers.get('cache-control'), 'public, max-age=31536000, immutable');
      assert.equal(await download.text(), record);
      if (verified) {
        const again = new Parse.Object('Score');
        again.set({ score: 321, name: user.getUsername(), date: today, run: file, ticket: ticket.ticket });
        await assert.rejects(again.save(), (e) => e.code === Parse.Error.VALIDATION_ERROR && /ticket-used/.test(e.message));
      }
      await Parse.User.logOut();
    } finally {
      await server.stop();
    }
  }
  fs.rmSync(dir, { recursive: true, force: true });
});
