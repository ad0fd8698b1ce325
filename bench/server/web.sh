#!/usr/bin/env bash
# Prints the figures of the web build served by ringwash-server (--web) on loopback: wrk on the
# page, its revalidation (304), a 4.8 MB hashed wasm (plain and as its .br copy), and the ranking's
# health check while 8 other connections download the wasm; then the server's resident memory.
# Usage: bench/server/web.sh   (DURATION=5s by default; needs build/bin/ringwash-server and wrk)
set -euo pipefail
cd "$(dirname "$0")/../.."

DURATION=${DURATION:-5s}
BIN=build/bin/ringwash-server
[ -x "$BIN" ] || { echo "build the server first: cmake --build --preset release --target ringwash-server" >&2; exit 1; }
command -v wrk >/dev/null || { echo "wrk is missing (scripts/install-deps.sh)" >&2; exit 1; }

WORK=$(mktemp -d /tmp/rw-bench-web-XXXXXX)
SERVER_PID=""
cleanup() {
  [ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2>/dev/null && wait "$SERVER_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

mkdir "$WORK/web"
head -c 2048 /dev/urandom | base64 >"$WORK/web/index.html"
head -c 4800000 /dev/urandom >"$WORK/web/ringwash.3fa9c01b.wasm"
cp "$WORK/web/ringwash.3fa9c01b.wasm" "$WORK/web/ringwash.3fa9c01b.wasm.br"  # the size is what counts

RINGWASH_ACCESS_LOG=off "$BIN" --web "$WORK/web" --db "sqlite:$WORK/ranking.db" --listen 127.0.0.1:0 \
  >"$WORK/server.out" 2>/dev/null &
SERVER_PID=$!
for _ in $(seq 100); do grep -q listening "$WORK/server.out" 2>/dev/null && break; sleep 0.1; done
URL="http://$(sed -nE 's/.*listening on (.*)/\1/p' "$WORK/server.out")"
ETAG=$(curl -sI "$URL/index.html" | tr -d '\r' | sed -nE 's/^ETag: (.*)/\1/ip')

measure() {  # label connections path [header]
  local args=(-t4 -c"$2" -d"$DURATION" --latency)
  [ -n "${4:-}" ] && args+=(-H "$4")
  wrk "${args[@]}" "$URL$3" >"$WORK/wrk.txt"
  awk -v label="$1" '/Requests\/sec/ {rps = $2} /Transfer\/sec/ {tps = $2} $1 == "50%" {p50 = $2} $1 == "99%" {p99 = $2}
    END {printf "  %-34s %10s %10s %10s %12s\n", label, rps, p50, p99, tps}' "$WORK/wrk.txt"
}

printf '\nweb build on loopback (%s per run)\n' "$DURATION"
printf '  %-34s %10s %10s %10s %12s\n' "" "requests/s" "p50" "p99" "transfer/s"
measure "index.html, 16 connections" 16 /index.html
measure "index.html revalidated (304)" 16 /index.html "If-None-Match: $ETAG"
measure "4.8 MB wasm, 16 connections" 16 /ringwash.3fa9c01b.wasm
measure "4.8 MB wasm as .br, 16 connections" 16 /ringwash.3fa9c01b.wasm "Accept-Encoding: br"
wrk -t2 -c8 -d"$(( ${DURATION%s} + 2 ))s" "$URL/ringwash.3fa9c01b.wasm" >/dev/null &
DOWNLOADS=$!
sleep 1
measure "/parse/health beside 8 downloads" 4 /parse/health
wait "$DOWNLOADS"
printf '  server resident memory afterwards: %s KiB\n' "$(ps -o rss= -p "$SERVER_PID" | tr -d ' ')"
