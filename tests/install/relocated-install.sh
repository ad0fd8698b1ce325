#!/usr/bin/env bash
# The install tree runs from wherever it is moved: `cmake --install` into a temporary prefix, the tree
# moved, 30 headless frames played from another working folder. Without its share/ringwash, or with
# a --data-dir that is not a tree, the game exits 1 naming the folder it tried.
# Usage: tests/install/relocated-install.sh BUILD_DIR
set -euo pipefail

BUILD=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
unset RINGWASH_DATA_DIR
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

cmake --install "$BUILD" --prefix "$WORK/first" >"$WORK/install.log" || {
  cat "$WORK/install.log" >&2
  echo "FAIL: cmake --install" >&2
  exit 1
}
mv "$WORK/first" "$WORK/moved"
TREE=$WORK/moved
for file in bin/ringwash bin/ringwash-server share/ringwash/data/tables/StageData.csv \
  share/ringwash/data/scenes/TestLevel.toml share/ringwash/data/audio/music.toml \
  share/ringwash/assets/shaders/sprite.vert; do
  [ -f "$TREE/$file" ] || fail "the install tree lacks $file"
done
links=$(find "$TREE" -type l)
[ -z "$links" ] || fail "the install tree holds links into elsewhere: $links"
"$TREE/bin/ringwash-server" --help >/dev/null || fail "ringwash-server --help did not run"

# play NAME STATUS [VAR=VALUE...] -- [OPTIONS...]: the moved game, started from /, with a save folder
# of its own; its exit status must be STATUS. Output in $WORK/NAME.out and .err.
play() {
  local name=$1 expected=$2 status=0
  shift 2
  local env=()
  while [ "$1" != -- ]; do
    env+=("$1")
    shift
  done
  shift
  mkdir "$WORK/save-$name"
  (cd / && env "${env[@]}" "$TREE/bin/ringwash" --headless --frames 30 --events --save-dir "$WORK/save-$name" "$@") \
    >"$WORK/$name.out" 2>"$WORK/$name.err" || status=$?
  if [ "$status" != "$expected" ]; then
    fail "$name: exit $status, not $expected"
    cat "$WORK/$name.err" >&2
    return 1
  fi
}
# played NAME: the run reached its first scene and logged no error.
played() {
  grep -q '"event":"scene","name":"Title02"' "$WORK/$1.out" || fail "$1: no scene was loaded"
  if grep -q '"level":"error"' "$WORK/$1.out"; then fail "$1: $(grep '"level":"error"' "$WORK/$1.out")"; fi
}
# said NAME TEXT: the run's last line on stderr holds TEXT.
said() {
  tail -n 1 "$WORK/$1.err" | grep -qF -- "$2" || fail "$1: stderr does not say '$2': $(cat "$WORK/$1.err")"
}

play beside 0 -- && played beside

mv "$TREE/share/ringwash" "$WORK/elsewhere"
play missing 1 -- &&
  said missing "No game data in \"$TREE/share/ringwash\" (from the executable's folder): data/tables is missing"
play option 0 -- --data-dir "$WORK/elsewhere" && played option
play environment 0 RINGWASH_DATA_DIR="$WORK/elsewhere" -- && played environment
play bad-option 1 RINGWASH_DATA_DIR="$WORK/elsewhere" -- --data-dir "$WORK/nowhere" &&
  said bad-option "No game data in \"$WORK/nowhere\" (from --data-dir): data/tables is missing"

if [ "$failures" -gt 0 ]; then
  echo "relocated install: $failures failed" >&2
  exit 1
fi
echo "relocated install: the moved tree plays, and a missing data folder is refused"
