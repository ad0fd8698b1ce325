#!/usr/bin/env bash
# Prints the ranking server's figures on loopback: 1,000,000 scores over 90 days (stored in the
# order they would arrive, oldest day first), then wrk at 16 connections on the weekly and today's
# top-100 queries and on durable score creation, beside the database's own time for the same
# reads, and the same again under hostile load (HOSTILE_IDLE idle keep-alive connections and
# HOSTILE_SLOW clients sending a body a byte a second, held by bench/server/hostile.py) side by side.
# SQLite and PostgreSQL (a private cluster, removed afterwards).
# Usage: bench/server/run.sh [sqlite|postgres|both]
# ACCESS_LOG=FILE writes the access log there (off by default), to see what the log costs.
# Needs build/bin/ringwash-server, and wrk, curl, sqlite3, psql and python3 (scripts/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."

STORES=${1:-both}
SCORES=${SCORES:-1000000}
DAYS=90
DURATION=${DURATION:-8s}
CONNECTIONS=16
HOSTILE_IDLE=${HOSTILE_IDLE:-10000}
HOSTILE_SLOW=${HOSTILE_SLOW:-500}
# Every held connection is a descriptor here and in the server.
ulimit -n "$(ulimit -Hn)"
BIN=build/bin/ringwash-server
PGBIN=/usr/lib/postgresql/15/bin
[ -x "$BIN" ] || { echo "build the server first: cmake --build --preset release --target ringwash-server" >&2; exit 1; }
command -v wrk >/dev/null || { echo "wrk is missing (scripts/install-deps.sh)" >&2; exit 1; }

WORK=$(mktemp -d /tmp/rw-bench-XXXXXX)
SERVER_PID=""
HOSTILE_PID=""
PG_DATA=""
AS_PG=""
[ "$(id -u)" -eq 0 ] && AS_PG="runuser -u postgres --"
cleanup() {
  [ -n "$HOSTILE_PID" ] && kill "$HOSTILE_PID" 2>/dev/null && wait "$HOSTILE_PID" 2>/dev/null || true
  [ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2>/dev/null && wait "$SERVER_PID" 2>/dev/null || true
  [ -n "$PG_DATA" ] && $AS_PG $PGBIN/pg_ctl -D "$PG_DATA" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$WORK"
}
trap cleanup EXIT


# Day texts as the server writes them, for the last 90 days up to today (UTC).
TODAY_TEXT=$(LC_ALL=C date -u +'%y/%m/%d %a')
WEEK_START_ISO=$(date -u -d "-$(date -u +%w) days" +%F)
WEEK_START=$(LC_ALL=C date -u -d "$WEEK_START_ISO" +'%y/%m/%d')
WEEK_END=$(LC_ALL=C date -u -d "$((7 - $(date -u +%w))) days" +'%y/%m/%d')
WEEK_DAYS=()
for i in $(seq 0 6); do WEEK_DAYS+=("$(LC_ALL=C date -u -d "$WEEK_START_ISO +$i days" +'%y/%m/%d %a')"); done

urlencode() {
  local text=$1 out="" c i
  for ((i = 0; i < ${#text}; i++)); do
    c=${text:i:1}
    case "$c" in [a-zA-Z0-9._~-]) out+=$c ;; *) out+=$(printf '%%%02X' "'$c") ;; esac
  done
  echo "$out"
}
WEEK_PATH="/parse/classes/Score?order=-score&limit=100&where=$(urlencode "{\"date\":{\"\$gte\":\"$WEEK_START\",\"\$lt\":\"$WEEK_END\"}}")"
TODAY_PATH="/parse/classes/Score?order=-score&limit=100&where=$(urlencode "{\"date\":\"$TODAY_TEXT\"}")"

start_server() {  # db
  cat >"$WORK/server.toml" <<TOML
access_log = "${ACCESS_LOG:-off}"
threads = 16
[rate_limits]
signup_per_ip = 0
login_per_ip = 0
login_per_user = 0
score_per_ip = 0
score_per_user = 0
[verification]
enabled = false
TOML
  "$BIN" --config "$WORK/server.toml" --db "$1" --listen 127.0.0.1:0 >"$WORK/server.out" 2>"$WORK/server.err" &
  SERVER_PID=$!
  for _ in $(seq 100); do grep -q listening "$WORK/server.out" 2>/dev/null && break; sleep 0.1; done
  grep -q listening "$WORK/server.out" || { cat "$WORK/server.err" >&2; exit 1; }
  URL="http://$(sed -nE 's/.*listening on (.*)/\1/p' "$WORK/server.out")"
}
stop_server() { kill "$SERVER_PID"; wait "$SERVER_PID" || true; SERVER_PID=""; }

wrk_get() {  # path -> "req/s p50 p99"
  cat >"$WORK/get.lua" <<LUA
wrk.headers["X-Parse-Application-Id"] = "ringwash"
wrk.path = "$1"
LUA
  wrk -t4 -c$CONNECTIONS -d"$DURATION" --latency -s "$WORK/get.lua" "$URL" >"$WORK/wrk.txt"
  summarize
}
summarize() {
  local rps p50 p99
  rps=$(awk '/Requests\/sec/ {print $2}' "$WORK/wrk.txt")
  p50=$(awk '$1=="50%" {print $2}' "$WORK/wrk.txt")
  p99=$(awk '$1=="99%" {print $2}' "$WORK/wrk.txt")
  if grep -q "Non-2xx" "$WORK/wrk.txt"; then echo "(errors: $(grep Non-2xx "$WORK/wrk.txt"))" >&2; fi
  echo "$rps $p50 $p99"
}

sign_up() {
  curl -s -H 'X-Parse-Application-Id: ringwash' -X POST -d '{"username":"Bench","password":"benchmarking"}' \
    "$URL/parse/users" >"$WORK/user.json"
  grep -q sessionToken "$WORK/user.json" || { echo "sign-up failed: $(cat "$WORK/user.json")" >&2; exit 1; }
}
wrk_post_scores() {  # connections [duration]
  local token
  token=$(sed -E 's/.*"sessionToken":"([^"]+)".*/\1/' "$WORK/user.json")
  cat >"$WORK/post.lua" <<LUA
wrk.method = "POST"
wrk.headers["X-Parse-Application-Id"] = "ringwash"
wrk.headers["X-Parse-Session-Token"] = "$token"
wrk.headers["Content-Type"] = "application/json"
wrk.body = '{"score":12345,"name":"Bench","date":"$TODAY_TEXT"}'
wrk.path = "/parse/classes/Score"
LUA
  wrk -t2 -c"$1" -d"${2:-$DURATION}" --latency -s "$WORK/post.lua" "$URL" >"$WORK/wrk-post.txt"
  cp "$WORK/wrk-post.txt" "$WORK/wrk.txt"
  summarize
}

# The server's own plan for a week: the stored days, then one index-ordered read of each.
day_queries() {  # day texts...
  for d in "$@"; do
    echo "SELECT seq, object_id, created_at, updated_at, score, name, date FROM scores WHERE date = '$d' ORDER BY score DESC, seq LIMIT 100;"
  done
}

to_ms() { awk -v t="$1" 'BEGIN { v = t + 0; if (t ~ /us$/) v /= 1000; else if (t ~ /[0-9]s$/ && t !~ /ms$/) v *= 1000; printf "%.3f", v }'; }
ratio() { awk -v a="$(to_ms "$1")" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

# Starts the hostile clients and waits until they are all held.
start_hostile() {
  python3 bench/server/hostile.py "${URL##*:}" --idle "$HOSTILE_IDLE" --slow "$HOSTILE_SLOW" --seconds 600 \
    --server-pid "$SERVER_PID" >"$WORK/hostile.out" 2>&1 &
  HOSTILE_PID=$!
  for _ in $(seq 600); do grep -q '^held' "$WORK/hostile.out" && return; sleep 0.1; done
  echo "the hostile clients were not all held: $(tail -2 "$WORK/hostile.out")" >&2
}
stop_hostile() {
  HELD_RSS=$(awk '/VmRSS/ {printf "%d MB", $2 / 1024}' "/proc/$SERVER_PID/status")
  kill "$HOSTILE_PID"; wait "$HOSTILE_PID" 2>/dev/null || true; HOSTILE_PID=""
  HELD=$(grep '^held during' "$WORK/hostile.out" | tail -1)
}
share() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.0f%%", 100 * a / b; else print "-" }'; }

report() {  # store label, db ms week, db ms today
  local week today post mixed hweek htoday hpost
  sign_up
  week=($(wrk_get "$WEEK_PATH"))
  today=($(wrk_get "$TODAY_PATH"))
  post=($(wrk_post_scores $CONNECTIONS))
  # Reads while scores keep arriving: every commit invalidates the cached answers.
  wrk_post_scores 2 "$(( ${DURATION%s} + 2 ))s" >/dev/null &
  local writer=$!
  sleep 1
  mixed=($(wrk_get "$WEEK_PATH"))
  wait $writer
  start_hostile
  hweek=($(wrk_get "$WEEK_PATH"))
  htoday=($(wrk_get "$TODAY_PATH"))
  hpost=($(wrk_post_scores $CONNECTIONS))
  stop_hostile
  printf '\n%s (%s scores over %s days, %s connections, %s per run)\n' "$1" "$SCORES" "$DAYS" "$CONNECTIONS" "$DURATION"
  printf '  %-22s %12s %10s %10s %12s %9s | %12s %10s %10s %7s\n' "" "requests/s" "p50" "p99" "database" "p50/db" \
    "hostile r/s" "p50" "p99" "share"
  row() {  # label, unloaded triple..., db ms, hostile triple...
    printf '  %-22s %12s %10s %10s %10.3fms %9s | %12s %10s %10s %7s\n' "$1" "$2" "$3" "$4" "$5" "$(ratio "$3" "$5")" \
      "$6" "$7" "$8" "$(share "$6" "$2")"
  }
  row "weekly top 100" "${week[@]}" "$2" "${hweek[@]}"
  row "today's top 100" "${today[@]}" "$3" "${htoday[@]}"
  printf '  %-22s %12s %10s %10s %12s %9s | %12s %10s %10s %7s\n' "score creation" "${post[@]}" "" "" "${hpost[@]}" \
    "$(share "${hpost[0]}" "${post[0]}")"
  printf '  %-22s %12s %10s %10s %10.3fms %9s\n' "weekly, while writing" "${mixed[0]}" "${mixed[1]}" "${mixed[2]}" "$2" "$(ratio "${mixed[1]}" "$2")"
  echo "  hostile: $HOSTILE_IDLE idle keep-alive connections and $HOSTILE_SLOW slow-body clients asked for, from"
  echo "   many loopback addresses (${HELD:-held: ?}; server RSS at the end ${HELD_RSS:-?})"
  echo "   share = hostile requests/s as a part of the unloaded ones"
  echo "  (targets: weekly >= 20000 requests/s with p99 <= 5ms unloaded, p99 <= 10ms and share >= 50% hostile;"
  echo "   score creation >= 2000/s; database = the store's own execution time of the same reads without HTTP,"
  echo "   and p50/db the server's latency as a multiple of it (below 1 where answers come from the server's"
  echo "   cache); 'while writing' reads with 2 connections posting scores, so most answers miss the cache)"
}

bench_sqlite() {
  local db="$WORK/ranking.db"
  start_server "sqlite:$db"; stop_server
  echo "seeding SQLite ..." >&2
  sqlite3 "$db" <<SQL
PRAGMA synchronous=OFF;
BEGIN;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < $SCORES - 1),
  d AS (SELECT i, julianday('now', '-' || ($DAYS - 1 - i * $DAYS / $SCORES) || ' days') AS jd FROM n)
INSERT INTO scores (object_id, score, name, date, created_at, updated_at)
SELECT printf('b%09d', i), abs(random() % 1000000) + 1, 'P' || (i % 5000),
       substr(strftime('%Y', jd), 3) || strftime('/%m/%d ', jd) || substr('SunMonTueWedThuFriSat', 1 + 3 * strftime('%w', jd), 3),
       0, 0 FROM d;
INSERT OR IGNORE INTO score_days (date) SELECT DISTINCT date FROM scores;
COMMIT;
ANALYZE;
SQL
  # The database's time for the same reads: 200 rounds in one sqlite3 process.
  local rounds=200 t0 t1 week_ms today_ms
  { for _ in $(seq $rounds); do
      echo "SELECT date FROM score_days WHERE date >= '$WEEK_START' AND date < '$WEEK_END' ORDER BY date LIMIT 401;"
      day_queries "${WEEK_DAYS[@]}"
    done; } >"$WORK/week.sql"
  for _ in $(seq $rounds); do day_queries "$TODAY_TEXT"; done >"$WORK/today.sql"
  t0=$(date +%s%N); sqlite3 "$db" <"$WORK/week.sql" >/dev/null; t1=$(date +%s%N)
  week_ms=$(awk -v a="$t0" -v b="$t1" -v n="$rounds" 'BEGIN { print (b - a) / n / 1000000 }')
  t0=$(date +%s%N); sqlite3 "$db" <"$WORK/today.sql" >/dev/null; t1=$(date +%s%N)
  today_ms=$(awk -v a="$t0" -v b="$t1" -v n="$rounds" 'BEGIN { print (b - a) / n / 1000000 }')
  start_server "sqlite:$db"
  report "SQLite" "$week_ms" "$today_ms"
  stop_server
}

bench_postgres() {
  local port=$((20000 + RANDOM % 20000))
  mkdir -p "$WORK/pg"
  [ -n "$AS_PG" ] && chown postgres "$WORK" "$WORK/pg"
  PG_DATA="$WORK/pg/data"
  $AS_PG $PGBIN/initdb -D "$PG_DATA" -A trust -U rw -E UTF8 >/dev/null
  $AS_PG $PGBIN/pg_ctl -D "$PG_DATA" -l "$WORK/pg/log" -w \
    -o "-p $port -k $WORK/pg -c listen_addresses=127.0.0.1 -c shared_buffers=512MB -c max_connections=200" start >/dev/null
  local url="postgresql://rw@127.0.0.1:$port/postgres"
  start_server "$url"; stop_server
  echo "seeding PostgreSQL ..." >&2
  psql -q "$url" <<SQL
INSERT INTO scores (object_id, score, name, date, created_at, updated_at)
SELECT 'b' || lpad(i::text, 9, '0'), (random() * 999999)::int + 1, 'P' || (i % 5000),
       to_char(current_date - ($DAYS - 1 - i * $DAYS / $SCORES), 'YY/MM/DD Dy'), 0, 0
FROM generate_series(0, $SCORES - 1) AS i;
INSERT INTO score_days (date) SELECT DISTINCT date FROM scores ON CONFLICT DO NOTHING;
VACUUM ANALYZE;
SQL
  local week_ms today_ms union=""
  for d in "${WEEK_DAYS[@]}"; do
    [ -n "$union" ] && union+=" UNION ALL "
    union+="(SELECT seq, object_id, created_at, updated_at, score, name, date FROM scores WHERE date = '$d' ORDER BY score DESC, seq LIMIT 100)"
  done
  exec_ms() { psql -qAt "$url" -c "EXPLAIN (ANALYZE, TIMING OFF, FORMAT JSON) $1" | sed -nE 's/.*"Execution Time": ([0-9.]+).*/\1/p'; }
  exec_ms "$union" >/dev/null  # warm the cache
  exec_ms "$union" >/dev/null
  week_ms=$(exec_ms "$union")
  today_ms=$(exec_ms "SELECT seq, object_id, created_at, updated_at, score, name, date FROM scores WHERE date = '$TODAY_TEXT' ORDER BY score DESC, seq LIMIT 100")
  start_server "$url"
  report "PostgreSQL" "$week_ms" "$today_ms"
  stop_server
}

case "$STORES" in
  sqlite) bench_sqlite ;;
  postgres) bench_postgres ;;
  both) bench_sqlite; bench_postgres ;;
  *) echo "usage: $0 [sqlite|postgres|both]" >&2; exit 2 ;;
esac
