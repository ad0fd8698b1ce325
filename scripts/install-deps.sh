#!/usr/bin/env bash
# Installs every Debian package the build, the game, the tests and CI need.
# Idempotent: does nothing when everything is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libepoxy-dev libegl1 libgles2 libgl1-mesa-dri
  libfreetype-dev libfontconfig-dev libharfbuzz-dev libcairo2-dev
  fonts-mplus fonts-vlgothic
  libsqlite3-dev libpq-dev postgresql libsodium-dev libssl-dev
  libbox2d-dev nlohmann-json3-dev libtomlplusplus-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  wrk curl sqlite3 imagemagick
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
