#!/usr/bin/env bash
# The web build's end-to-end tests: installs the test tools (package-lock.json), then runs every
# *.test.mjs here in headless Chromium against build/web served by build/bin/ringwash-server.
set -euo pipefail
cd "$(dirname "$0")"
if [ ! -d node_modules/puppeteer-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
exec node --test --test-concurrency=1 "$@" ./*.test.mjs
