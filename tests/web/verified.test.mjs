// A challenge played in Chromium by touches through the real web loop, against a ringwash-server
// that verifies runs: the run is seeded by the server's ticket, recorded, uploaded with its score,
// re-played by the server and shown on its board. Played at real speed: the server takes no run
// longer than its ticket is old.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  focusNameField, openGame, openNameDialog, playChallengeToBoard, probe, sharedServerAndBrowser, tapControl,
  tapUntil, waitFor,
} from './support.mjs';

const shared = sharedServerAndBrowser({ verifyRuns: true });

async function serverBoard(url) {
  const answer = await fetch(`${url}/parse/classes/Score?order=-score&limit=10`,
    { headers: { 'X-Parse-Application-Id': 'ringwash' } });
  assert.equal(answer.status, 200);
  return (await answer.json()).results;
}

test('a challenge played by touches is verified by the server and shown on its board', async () => {
  const context = await shared.browser.createBrowserContext();
  const page = await openGame(context, shared.server.url);
  await openNameDialog(page);
  await focusNameField(page);
  await page.keyboard.type('Rin');
  await tapControl(page, 'RegisterButton');
  await waitFor(page, 'registration', (p) => p.userName === 'Rin' && !!p.notice, 20000);
  await tapUntil(page, 'OK', 'the notice closed', (p) => !p.notice);
  const over = await playChallengeToBoard(page, 240000);
  assert.equal(over.challengeScoreProcessState, 'Result_RankIn', `notice: ${over.notice}`);
  assert.equal(over.submitted, 1);
  const rows = await serverBoard(shared.server.url);
  assert.equal(rows.length, 1);
  assert.equal(rows[0].name, 'Rin');
  assert.equal(rows[0].score, over.score);
  assert.equal(rows[0].run?.__type, 'File');
  const record = await fetch(new URL(rows[0].run.url, shared.server.url));  // the server may name it by path
  assert.equal(record.status, 200);
  assert.equal(Buffer.from(await record.arrayBuffer()).subarray(0, 4).toString(), 'RWRR');
  assert.deepEqual((await probe(page)).scene, 'TestLevel');
  assert.deepEqual(page.errors, []);
  await context.close();
});
