#!/usr/bin/env bash
# Prints what verified submissions cost the boards, on loopback with SQLite: SCORES scores with
# runs over 30 days, then wrk at 16 connections on the weekly top 100, alone and while FLOOD
# clients keep submitting runs (ticket, upload, score) to a server whose verifier is a stand-in
# that spends SPIN_MS of CPU per run, so that every verification worker is busy and the queue
# overflows; and the submissions' own figures (stored, answered 503).
# Usage: bench/server/verify-load.sh   (DURATION=5s SCORES=200000 FLOOD=24 SPIN_MS=200 WORKERS=4 THREADS=16)
# Needs build/bin/ringwash-server, wrk, sqlite3 and python3.
set -euo pipefail
cd "$(dirname "$0")/../.."

SCORES=${SCORES:-200000}
DAYS=30
DURATION=${DURATION:-5s}
FLOOD=${FLOOD:-24}
SPIN_MS=${SPIN_MS:-200}
WORKERS=${WORKERS:-4}
BIN=build/bin/ringwash-server
[ -x "$BIN" ] || { echo "build the server first: cmake --build --preset release --target ringwash-server" >&2; exit 1; }
command -v wrk >/dev/null || { echo "wrk is missing (scripts/install-deps.sh)" >&2; exit 1; }

WORK=$(mktemp -d /tmp/rw-verify-bench-XXXXXX)
SERVER_PID=""
FLOOD_PID=""
cleanup() {
  [ -n "$FLOOD_PID" ] && kill "$FLOOD_PID" 2>/dev/null && wait "$FLOOD_PID" 2>/dev/null || true
  [ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2>/dev/null && wait "$SERVER_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

TODAY_TEXT=$(LC_ALL=C date -u +'%y/%m/%d %a')
WEEK_START=$(LC_ALL=C date -u -d "-$(date -u +%w) days" +'%y/%m/%d')
WEEK_END=$(LC_ALL=C date -u -d "$((7 - $(date -u +%w))) days" +'%y/%m/%d')
WEEK_WHERE=$(python3 -c 'import json, sys, urllib.parse; print(urllib.parse.quote(json.dumps({"date": {"$gte": sys.argv[1], "$lt": sys.argv[2]}})))' "$WEEK_START" "$WEEK_END")
WEEK_PATH="/parse/classes/Score?order=-score&limit=100&where=$WEEK_WHERE"

# The stand-in verifier: a busy loop of SPIN_MS of CPU, then the record itself as its verdict line.
cat >"$WORK/verifier.py" <<PY
import sys, time
line = sys.stdin.read()
end = time.process_time() + $SPIN_MS / 1000
while time.process_time() < end:
    pass
print(line)
PY
cat >"$WORK/server.toml" <<TOML
access_log = "off"
threads = ${THREADS:-16}
build_id = "bench"
rate_limits = { signup_per_ip = 0, login_per_ip = 0, login_per_user = 0, score_per_ip = 0, score_per_user = 0 }
verification = { command = ["python3", "$WORK/verifier.py"], workers = $WORKERS, queue_size = 4 }
TOML

start_server() {  # sets SERVER_PID and PORT once the server says where it listens
  "$BIN" --config "$WORK/server.toml" --db "sqlite:$WORK/ranking.db" --listen 127.0.0.1:0 >"$WORK/server.out" 2>"$WORK/server.err" &
  SERVER_PID=$!
  PORT=""
  for _ in $(seq 100); do
    PORT=$(sed -nE 's/.*listening on .*:([0-9]+)$/\1/p' "$WORK/server.out")
    [ -n "$PORT" ] && return
    sleep 0.1
  done
  cat "$WORK/server.err" >&2
  exit 1
}
stop_server() { kill "$SERVER_PID"; wait "$SERVER_PID" || true; SERVER_PID=""; }

start_server; stop_server
echo "seeding $SCORES scores with runs ..." >&2
sqlite3 "$WORK/ranking.db" <<SQL
PRAGMA synchronous=OFF;
BEGIN;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < $SCORES - 1),
  d AS (SELECT i, julianday('now', '-' || ($DAYS - 1 - i * $DAYS / $SCORES) || ' days') AS jd FROM n)
INSERT INTO scores (object_id, score, name, date, run_name, ticket, created_at, updated_at)
SELECT printf('b%09d', i), abs(random() % 1000000) + 1, 'P' || (i % 5000),
       substr(strftime('%Y', jd), 3) || strftime('/%m/%d ', jd) || substr('SunMonTueWedThuFriSat', 1 + 3 * strftime('%w', jd), 3),
       printf('%032x_run.rwr', i), printf('t%d', i), 0, 0 FROM d;
INSERT OR IGNORE INTO score_days (date) SELECT DISTINCT date FROM scores;
COMMIT;
SQL
start_server

wrk_week() {  # -> "req/s p50 p99"
  printf 'wrk.headers["X-Parse-Application-Id"] = "ringwash"\nwrk.path = "%s"\n' "$WEEK_PATH" >"$WORK/get.lua"
  wrk -t4 -c16 -d"$DURATION" --latency -s "$WORK/get.lua" "http://127.0.0.1:$PORT" >"$WORK/wrk.txt"
  awk '/Requests\/sec/ {r=$2} $1=="50%" {p50=$2} $1=="99%" {p99=$2} END {print r, p50, p99}' "$WORK/wrk.txt"
}

# Each flood client signs up once, then submits runs until stopped; it counts what came back.
cat >"$WORK/flood.py" <<'PY'
import http.client, json, sys, threading, time
port, clients, today = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
counts = {"stored": 0, "busy": 0, "other": 0}
lock = threading.Lock()
def call(conn, method, path, body, token=None, kind="application/json"):
    headers = {"X-Parse-Application-Id": "ringwash", "Content-Type": kind}
    if token: headers["X-Parse-Session-Token"] = token
    conn.request(method, path, body, headers)
    reply = conn.getresponse()
    return reply.status, json.loads(reply.read() or b"{}")
def client(n):
    conn = http.client.HTTPConnection("127.0.0.1", port)
    name = "F%d" % n
    _, user = call(conn, "POST", "/parse/users", json.dumps({"username": name, "password": "flooding"}))
    token = user["sessionToken"]
    score = 1
    while True:
        _, ticket = call(conn, "POST", "/parse/functions/runTicket", json.dumps({"build": "bench"}), token)
        ticket = ticket["result"]
        line = json.dumps({"verified": True, "score": score, "frames": 0, "seed": ticket["seed"], "build": "bench"})
        _, upload = call(conn, "POST", "/parse/files/run.rwr", line, token, "application/octet-stream")
        status, _ = call(conn, "POST", "/parse/classes/Score", json.dumps(
            {"score": score, "name": name, "date": today, "run": {"__type": "File", "name": upload["name"]},
             "ticket": ticket["ticket"]}), token)
        with lock:
            counts["stored" if status == 201 else "busy" if status == 503 else "other"] += 1
        score += 1
for n in range(clients):
    threading.Thread(target=client, args=(n,), daemon=True).start()
print("flooding", flush=True)
start = time.time()
try:
    while True:
        time.sleep(1)
        with lock:
            print(json.dumps(dict(counts, seconds=round(time.time() - start, 1))), flush=True)
except KeyboardInterrupt:
    pass
PY

alone=($(wrk_week))
python3 "$WORK/flood.py" "$PORT" "$FLOOD" "$TODAY_TEXT" >"$WORK/flood.out" 2>&1 &
FLOOD_PID=$!
for _ in $(seq 100); do grep -q '"seconds"' "$WORK/flood.out" 2>/dev/null && break; sleep 0.1; done
before=$(tail -1 "$WORK/flood.out")
flooded=($(wrk_week))
after=$(tail -1 "$WORK/flood.out")
kill "$FLOOD_PID"; wait "$FLOOD_PID" 2>/dev/null || true; FLOOD_PID=""
cpus=$(nproc)

printf '\nweekly top 100 (%s scores with runs over %s days, 16 connections, %s a run, %s cores)\n' "$SCORES" "$DAYS" "$DURATION" "$cpus"
printf '  %-34s %12s %10s %10s\n' "" "requests/s" "p50" "p99"
printf '  %-34s %12s %10s %10s\n' "alone" "${alone[@]}"
printf '  %-34s %12s %10s %10s\n' "while $WORKERS workers verify" "${flooded[@]}"
python3 - "$before" "$after" "$FLOOD" "$SPIN_MS" <<'PY'
import json, sys
a, b = json.loads(sys.argv[1]), json.loads(sys.argv[2])
seconds = b["seconds"] - a["seconds"]
stored, busy, other = (b[k] - a[k] for k in ("stored", "busy", "other"))
print("  submissions meanwhile (%s clients, %s ms of CPU per re-play): %.1f stored/s, %.1f answered 503/s, %d other"
      % (sys.argv[3], sys.argv[4], stored / seconds, busy / seconds, other))
PY
echo "  (target: weekly top-100 p99 <= 10 ms while every worker verifies)"
