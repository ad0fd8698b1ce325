#!/usr/bin/env bash
# Remakes docs/screenshots/web_*.png: the web tests' photographs of the page on an emulated phone.
set -euo pipefail
cd "$(dirname "$0")/.."
make --no-print-directory web
RINGWASH_SHOTS_DIR="$PWD/docs/screenshots" bash tests/web/run.sh
