#!/usr/bin/env bash
# Checks the libraries of scripts/build-web-deps.sh the way the game will use them: link-check.cpp
# compiled with em++ through pkg-config, then again through `emcmake cmake` with the same
# pkg_check_modules / find_package calls as cmake/Dependencies.cmake, each run under node.
# Usage: scripts/web-deps-check.sh [FONT]   (default: the game's M PLUS 1, via fontconfig)
set -euo pipefail

SCRIPTS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=SCRIPTDIR/web-env.sh
source "$SCRIPTS/web-env.sh"

font=${1:-$(fc-match -f '%{file}' 'M PLUS 1' 2>/dev/null || true)}
[ -f "$font" ] || { echo "web-deps-check: no font file '$font' (pass one)" >&2; exit 1; }
[ -f "$EM_CONFIG" ] || { echo "web-deps-check: no $EM_CONFIG; run scripts/build-web-deps.sh" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The flags the game compiles and links with (besides -std=c++20).
FLAGS=(-O2 -ffp-contract=off -fwasm-exceptions -mtail-call)
# The font goes into the virtual file system under a fixed name: its own may hold any character.
cp "$font" "$work/font"
EMBED=(--embed-file "$work/font@/font")
# Readable JS and function names, so a trap says where it happened.
DEBUG=(-g2)
PACKAGES=(sdl2 freetype2 harfbuzz cairo sqlite3 box2d nlohmann_json tomlplusplus)

run() {
  # shellcheck disable=SC2086 # the flags are words
  node $RINGWASH_WEB_NODE_FLAGS "$1" /font
}

echo "== em++ with pkg-config: ${PACKAGES[*]}"
read -ra pkg_flags <<<"$(pkg-config --cflags --libs "${PACKAGES[@]}")"
em++ -std=c++20 "${FLAGS[@]}" -Wall -Wextra -Werror "$SCRIPTS/web-deps/link-check.cpp" "${pkg_flags[@]}" \
  "${EMBED[@]}" "${DEBUG[@]}" -o "$work/pkg-config.js"
run "$work/pkg-config.js"

echo "== emcmake cmake with find_package and pkg_check_modules"
cat >"$work/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(link_check CXX)
set(CMAKE_CXX_STANDARD 20)
find_package(PkgConfig REQUIRED)
foreach(module sdl2 freetype2 harfbuzz cairo sqlite3 tomlplusplus)
  pkg_check_modules(\${module} REQUIRED IMPORTED_TARGET \${module})
  list(APPEND modules PkgConfig::\${module})
endforeach()
find_package(box2d REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
add_executable(link_check "$SCRIPTS/web-deps/link-check.cpp")
target_compile_options(link_check PRIVATE ${FLAGS[*]} -Wall -Wextra -Werror)
target_link_options(link_check PRIVATE -fwasm-exceptions -mtail-call ${EMBED[*]} ${DEBUG[*]})
target_link_libraries(link_check PRIVATE \${modules} box2d::box2d nlohmann_json::nlohmann_json)
EOF
emcmake cmake -S "$work" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log" >&2; exit 1; }
cmake --build "$work/build" >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; exit 1; }
run "$work/build/link_check.js"
