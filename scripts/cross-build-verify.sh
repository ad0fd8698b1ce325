#!/usr/bin/env bash
# A clang build verifies the gcc build's run records and the reverse. The balance bots play
# challenge runs (bench_balance --job BOT -1 SEED --script-out); each build's game plays every
# bot's touches headless and records the run (ringwash --record); the other build's server
# re-plays the record (ringwash-server --verify) and must say verified with the same score, frames
# and build id. Builds the release preset's tree (gcc) and the clang preset's (build-clang).
#
#   scripts/cross-build-verify.sh [-j N] [--seeds N] [--bots a,b]     (no display: SDL_VIDEODRIVER=offscreen)
# Exit 0 when every record verifies across the builds, 1 otherwise; one line per record on stdout.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
jobs=6
seeds=2
bots=player,random,reverser,holder
while (($#)); do
  case $1 in
    -j) jobs=$2; shift 2 ;;
    --seeds) seeds=$2; shift 2 ;;
    --bots) bots=$2; shift 2 ;;
    *) echo "usage: $0 [-j N] [--seeds N] [--bots a,b]" >&2; exit 2 ;;
  esac
done
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=dummy

cd "$root"
[[ -f build/CMakeCache.txt ]] || cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target ringwash ringwash-server bench_balance
[[ -f build-clang/CMakeCache.txt ]] || cmake --preset clang >/dev/null
cmake --build --preset clang -j "$jobs" --target ringwash ringwash-server
declare -A bin=([gcc]="$root/build/bin" [clang]="$root/build-clang/bin")

work=$(mktemp -d "${TMPDIR:-/tmp}/ringwash-cross-verify-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The bot's touches, then a tap every two seconds: a wall death's game over waits for one.
bot_script() {  # bot seed out.toml -> prints the last frame to play
  "${bin[gcc]}/bench_balance" --job "$1" -1 "$2" --max-seconds 600 --script-out "$3" >/dev/null 2>&1
  local last
  last=$(grep -E '^frame = ' "$3" | tail -1 | cut -d' ' -f3)
  last=${last:-0}
  for ((f = last + 120; f < last + 7200; f += 120)); do
    printf '[[touch]]\nframe = %d\nphase = "began"\nx = 0.5\ny = 0.3\n[[touch]]\nframe = %d\nphase = "ended"\nx = 0.5\ny = 0.3\n' \
      "$f" $((f + 2)) >>"$3"
  done
  echo $((last + 7200))
}

failed=0 checked=0
IFS=, read -ra bot_list <<<"$bots"
for bot in "${bot_list[@]}"; do
  for ((seed = 1; seed <= seeds; ++seed)); do
    script="$work/$bot-$seed.toml"
    frames=$(bot_script "$bot" "$seed" "$script")
    for recorder in gcc clang; do
      verifier=$([[ $recorder == gcc ]] && echo clang || echo gcc)
      record="$work/$bot-$seed-$recorder.rwr"
      if ! "${bin[$recorder]}/ringwash" --headless --scene TestLevel --mode challenge --seed "$seed" --frames "$frames" \
        --script "$script" --save-dir "$work/save-$recorder" --server http://127.0.0.1:9 --record "$record" >/dev/null 2>&1 ||
        [[ ! -s $record ]]; then
        echo "$bot seed $seed: the $recorder build recorded no run"
        failed=1
        continue
      fi
      verdict=$("${bin[$verifier]}/ringwash-server" --verify "$record" 2>/dev/null) || true
      checked=$((checked + 1))
      if [[ $verdict == '{"verified":true,'* ]]; then
        echo "$bot seed $seed: recorded by $recorder, verified by $verifier: $verdict"
      else
        echo "$bot seed $seed: recorded by $recorder, REFUSED by $verifier: $verdict"
        failed=1
      fi
    done
  done
done
echo "$checked records checked across gcc and clang; $([[ $failed == 0 ]] && echo all verified || echo SOME FAILED)"
exit "$failed"
