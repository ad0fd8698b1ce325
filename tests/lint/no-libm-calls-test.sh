#!/usr/bin/env bash
# no-libm-calls.sh must report exactly the lines of its sample that are marked "flag".
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
sample="$here/libm-calls.sample"
expected=$(grep -n '// flag$' "$sample" | cut -d: -f1 | tr '\n' ' ')
if out=$(bash "$here/no-libm-calls.sh" "$sample"); then
  echo "the sample passed the check: $out"
  exit 1
fi
reported=$(printf '%s\n' "$out" | grep "^$sample:" | cut -d: -f2 | tr '\n' ' ')
if [ "$reported" != "$expected" ]; then
  echo "reported lines: $reported; marked lines: $expected"
  exit 1
fi
echo "the check reports the marked lines $expected"
