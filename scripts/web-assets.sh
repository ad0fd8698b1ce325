#!/usr/bin/env bash
# Makes the web app's own assets in OUTDIR: the subset fonts (fonts/, listed in fonts/fonts.txt),
# the icons drawn by the native game binary (icons/), and the manifest. The web build runs this,
# puts its own files beside them, and runs scripts/web-sw.py OUTDIR last.
# Usage: scripts/web-assets.sh [--no-fonts] OUTDIR [RINGWASH]
#   --no-fonts: leave the fonts out (the web build packs them into its .data instead).
#   RINGWASH: the native build's game binary (default: $RINGWASH, else build/bin/ringwash).
# Needs Debian's fonttools and python3-brotli, fontconfig's fc-match, and pngquant.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
FONTS=1
if [ "${1:-}" = --no-fonts ]; then
  FONTS=0
  shift
fi
if [ $# -lt 1 ] || [ $# -gt 2 ] || [ -z "$1" ]; then
  echo "usage: scripts/web-assets.sh [--no-fonts] OUTDIR [RINGWASH]" >&2
  exit 2
fi
OUT=$1
BIN=${2:-${RINGWASH:-$ROOT/build/bin/ringwash}}
if [ ! -x "$BIN" ]; then
  echo "web-assets: no native game binary at $BIN (make build, or pass its path)" >&2
  exit 1
fi

# Made afresh, so no file of an earlier run (a font since uninstalled) is served and precached.
rm -rf "$OUT/fonts" "$OUT/icons"
mkdir -p "$OUT/icons"
if [ $FONTS = 1 ]; then
  mkdir -p "$OUT/fonts"
  /usr/bin/python3 "$ROOT/scripts/web-fonts.py" "$OUT/fonts"
fi

# icon SIZE FILE [--maskable]: no window or sound device is opened for it. pngquant cuts the
# icons to a third of their size (the service worker fetches them all at the first visit) with no
# visible change; without it they stay as drawn.
QUANTIZE=1
if ! command -v pngquant >/dev/null; then
  echo "web-assets: pngquant not installed: icons left as drawn, about 3 times bigger" >&2
  QUANTIZE=0
fi
icon() {
  local file=$OUT/icons/$2
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$BIN" --render-icon "$1" --out "$file" "${@:3}"
  if [ $QUANTIZE = 1 ]; then
    pngquant --force --quality 80-100 --speed 1 --strip --output "$file" "$file" ||
      echo "web-assets: icons/$2 kept as drawn (pngquant status $?)" >&2
  fi
  echo "web-assets: icons/$2 $(stat -c %s "$file") bytes"
}
icon 512 icon-512.png
icon 192 icon-192.png
icon 512 icon-maskable-512.png --maskable
# iOS draws the home-screen icon opaque and rounds it itself: the full square with a safe margin.
icon 180 apple-touch-icon.png --maskable
icon 32 favicon-32.png

cp "$ROOT/web/manifest.webmanifest" "$OUT/manifest.webmanifest"
echo "web-assets: done in $OUT"
