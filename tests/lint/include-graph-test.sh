#!/usr/bin/env bash
# include-graph.py must pass a tree whose folders include downward only, and name every upward or
# sideways include, a folder with no layer, and a cycle in a tree that has them.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check="$here/../../scripts/include-graph.py"
tree=$(mktemp -d "${TMPDIR:-/tmp}/rw-include-graph-XXXXXX")
trap 'rm -rf "$tree"' EXIT
put() { mkdir -p "$(dirname "$tree/src/game/$1")"; printf '%s\n' "$2" > "$tree/src/game/$1"; }

put controller/Save.h '#include "engine/Log.h"'
put world/Wall.cpp '#include "game/controller/Save.h"'
put level/Level.cpp '#include "game/world/Wall.h"'
put GameSetup.cpp '#include "game/level/Level.h"'
if ! out=$(python3 "$check" --src "$tree/src" 2>&1); then
  echo "a downward tree failed the check: $out"
  exit 1
fi

put world/Wall.h '#include "game/level/Level.h"'
put world/Cell.cpp '#include "game/effects/Splash.h"'
put level/Level.h '#include "game/world/Wall.h"'
put lounge/Chair.h '#include "game/controller/Save.h"'
if out=$(python3 "$check" --src "$tree/src" 2>&1); then
  echo "a tree with upward includes passed the check: $out"
  exit 1
fi
for expected in \
  "src/game/world/Wall.h: upward include of game/level/Level.h (world -> level)" \
  "src/game/world/Cell.cpp: sideways include of game/effects/Splash.h (world -> effects)" \
  "src/game/lounge: a folder with no layer" \
  "cycle between folders: level <-> world"; do
  if ! grep -qF -- "$expected" <<<"$out"; then
    echo "missing from the report: $expected"
    echo "$out"
    exit 1
  fi
done
echo "the check passes a downward tree and reports each kind of problem"
