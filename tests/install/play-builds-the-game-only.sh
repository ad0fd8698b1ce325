#!/usr/bin/env bash
# `make play` builds what the game needs and nothing else: the targets its build step names reach
# the game and its share/ folder, but no test or benchmark. `make test` still builds everything.
# Usage: tests/install/play-builds-the-game-only.sh SOURCE_DIR BUILD_DIR
set -euo pipefail

SOURCE=$1
BUILD=$2
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# make -n prints the recipes without running them (nothing is installed or built here).
build_line() { make -C "$SOURCE" --no-print-directory -n "$1" PRESET=release | grep -E '^cmake --build' || true; }

play=$(build_line play)
[ -n "$play" ] || fail "make play has no cmake --build step"
targets=$(sed -n 's/.*--target \(.*\)$/\1/p' <<<"$play")
[ -n "$targets" ] || fail "make play builds every target: $play"

if [ -n "$targets" ]; then
  # shellcheck disable=SC2086 # the targets are separate words
  inputs=$(ninja -C "$BUILD" -t inputs $targets)
  grep -qw ringwash <<<"$targets" || fail "make play does not build the game ($targets)"
  grep -qx 'rw_share' <<<"$inputs" || fail "make play does not link the share/ folder the game loads"
  extra=$(grep -E '(^|/)(tests|bench)/|_tests$|(^|/)bench_' <<<"$inputs" || true)
  [ -z "$extra" ] || fail "make play builds tests or benchmarks: $(head -3 <<<"$extra" | tr '\n' ' ')"
fi

test=$(build_line test)
[ -n "$test" ] || fail "make test has no cmake --build step"
case $test in *--target*) fail "make test builds only some targets: $test" ;; esac

[ "$failures" -eq 0 ] || exit 1
echo "make play builds: $targets"
