#!/usr/bin/env bash
# The Parse JavaScript SDK tests: installs the pinned SDK (package-lock.json) into CACHE (a folder
# of the build tree, reused while the lock file is unchanged), then runs every *.test.cjs here with
# node; each test starts its own ringwash-server from RINGWASH_BIN.
# Usage: run.sh CACHE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${1:?usage: run.sh CACHE}
mkdir -p "$cache"
if ! cmp -s "$here/package-lock.json" "$cache/package-lock.json" || [ ! -d "$cache/node_modules/parse" ]; then
  cp "$here/package.json" "$here/package-lock.json" "$cache/"
  # npm keeps its download cache and logs beside the install, not in HOME.
  (cd "$cache" && npm_config_cache="$cache/npm-cache" npm ci --no-audit --no-fund --loglevel=error --update-notifier=false)
fi
NODE_PATH="$cache/node_modules" exec node --test "$here"/*.test.cjs
