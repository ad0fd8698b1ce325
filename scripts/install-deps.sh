#!/usr/bin/env bash
# Installs every Debian package the build, the game, the tests and CI need; with --web also
# what the web build (scripts/build-web-deps.sh) and the browser work around it need.
# Idempotent: does nothing when everything is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libepoxy-dev libegl1 libgles2 libgl1-mesa-dri
  libfreetype-dev libfontconfig-dev libharfbuzz-dev libcairo2-dev
  fonts-mplus fonts-vlgothic
  libsqlite3-dev libpq-dev postgresql libsodium-dev libssl-dev
  libbox2d-dev nlohmann-json3-dev libtomlplusplus-dev libcpp-httplib-dev libboost-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  wrk curl sqlite3 imagemagick openssl
  fonttools python3-brotli pngquant fontconfig  # the web app's asset scripts (fc-match finds their
                                                # fonts), checked by the suite
  nodejs npm  # the Parse JavaScript SDK test of the server, and the web app's tests
)

# emscripten, and the Debian source packages it builds from: dpkg-dev unpacks them, tcl makes
# SQLite's amalgamation, autotools-dev has a config.sub that knows emscripten. Browser tests and
# asset work use the rest.
WEB_PACKAGES=(
  emscripten dpkg-dev tcl autotools-dev
  chromium brotli
)

case "${1:-}" in
  "") ;;
  --web) PACKAGES+=("${WEB_PACKAGES[@]}") ;;
  *) echo "usage: $0 [--web]" >&2; exit 2 ;;
esac

# Installed packages and what they provide (nodesource's nodejs provides npm, and conflicts
# with Debian's, so asking apt for npm would swap node).
present=" $(dpkg-query -W -f='${db:Status-Abbrev} ${Package} ${Provides}\n' 2>/dev/null |
  awk '/^ii/ { $1 = ""; gsub(/\([^)]*\)/, ""); gsub(/,/, " "); print }' | tr -s ' \n' '  ') "
missing=()
for p in "${PACKAGES[@]}"; do
  [[ $present == *" $p "* ]] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
