#!/usr/bin/env bash
# Lists direct calls of libm's trigonometry and hypot (sinf, std::sin, cosf, atan2, hypot, ...) and
# of Box2D's angle helpers that call them, outside src/engine/FloatMath.cpp. glibc and the web
# build's musl round these differently; FloatMath gives every build the same bits.
# Usage: no-libm-calls.sh PATH...  (folders are searched for C++ sources). Exit 1 when any is found.
set -euo pipefail
if [ $# -eq 0 ]; then
  echo "usage: $0 PATH..." >&2
  exit 2
fi

names='sin|cos|tan|asin|acos|atan|atan2|sinh|cosh|tanh|asinh|acosh|atanh|hypot|sincos'
# A bare, ::- or std::-qualified call; members (x.sin(), a->cos()) and other scopes are not libm.
libm="(^|[^A-Za-z0-9_.>:])((std)?::)?(${names})[fl]?[[:space:]]*\\("
# b2Rot(angle), b2Atan2 and SetAsBox's angle form call sinf, cosf and atan2f inside Box2D's headers.
box2d='b2Rot([[:space:]]+[A-Za-z_][A-Za-z0-9_]*)?[[:space:]]*[({][[:space:]]*[^)}[:space:]]|b2Atan2[[:space:]]*\(|SetAsBox[[:space:]]*\([^,)]*,[^,)]*,[^,)]*,'

found=0
while IFS= read -r -d '' file; do
  case "$file" in */src/engine/FloatMath.cpp | src/engine/FloatMath.cpp) continue ;; esac
  # Line comments are not calls.
  hits=$(sed -e 's://.*$::' "$file" | grep -nE "${libm}|${box2d}" || true)
  if [ -n "$hits" ]; then
    while IFS= read -r hit; do
      echo "$file:$hit"
      found=$((found + 1))
    done <<<"$hits"
  fi
done < <(find "$@" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.inl' -o -name '*.sample' \) -print0 | sort -z)

if [ "$found" -gt 0 ]; then
  echo "$found direct libm calls: use engine/FloatMath.h instead"
  exit 1
fi
echo "no direct libm calls"
