#!/usr/bin/python3
"""Writes src/names/NameCharacters.cpp: the characters a player name may hold.

A name may hold what a phone keyboard commonly types (the name ranges and JIS X 0208 rows that
scripts/web-fonts.py keeps for names) and that the game's faces, found as src/render/Font.cpp finds
them, can draw; anything else would draw as a box on the boards. The table is checked in, so the
game and the server agree whatever fonts the building machine has; run this again after changing
the name ranges or the fonts, and tests/names/NameCharactersTest.py checks that both the desktop's
faces and the web build's subsets draw every character in it.

Usage: /usr/bin/python3 scripts/name-characters.py
Needs Debian's fonttools (python3-fonttools) and python3-brotli; fc-match from fontconfig.
"""

import argparse
import pathlib
import runpy
import sys
import types
import unicodedata

from fontTools.ttLib import TTFont

ROOT = pathlib.Path(__file__).resolve().parent.parent
TABLE = ROOT / "src" / "names" / "NameCharacters.cpp"
web_fonts = types.SimpleNamespace(**runpy.run_path(str(ROOT / "scripts" / "web-fonts.py"), run_name="web_fonts"))


def candidates():
    """What a name may hold before the faces are asked: the name ranges and the JIS rows."""
    chars = web_fonts.jis_x0208(web_fonts.JIS_ROWS)
    for first, last in web_fonts.NAME_RANGES:
        chars.update(range(first, last + 1))
    return {c for c in chars if unicodedata.category(chr(c)) != "Cn"}


def drawn_by_faces():
    """Every character some installed face of the game's families has a glyph for."""
    drawn = set()
    for family in web_fonts.FAMILIES:
        face = web_fonts.find_face(family)
        if face is not None:
            drawn |= set(TTFont(face[0], fontNumber=face[1], lazy=True).getBestCmap())
    return drawn


def ranges(chars):
    out = []
    for c in sorted(chars):
        if out and out[-1][1] == c - 1:
            out[-1][1] = c
        else:
            out.append([c, c])
    return out


def table_source(chars):
    rows = []
    line = "   "
    for first, last in ranges(chars):
        entry = f" {{0x{first:X}, 0x{last:X}}},"
        if len(line) + len(entry) > 110:
            rows.append(line)
            line = "   "
        line += entry
    rows.append(line)
    body = "\n".join(rows)
    return f"""// NameCharacters: the characters a player name may hold, as ranges of code points in order: what a
// phone keyboard commonly types and the game's faces draw. Written by scripts/name-characters.py;
// tests/names/NameCharactersTest.py checks the desktop's and the web build's faces against it.
#include <algorithm>
#include <iterator>

#include "names/NameRules.h"

namespace rw {{
namespace {{

struct CharacterRange {{
  char32_t first;
  char32_t last;
}};

constexpr CharacterRange kNameCharacters[] = {{
{body}
}};

}}  // namespace

bool NameRules::IsNameCharacter(char32_t c) {{
  const auto* after = std::upper_bound(std::begin(kNameCharacters), std::end(kNameCharacters), c,
                                       [](char32_t value, const CharacterRange& r) {{ return value < r.first; }});
  return after != std::begin(kNameCharacters) && c <= std::prev(after)->last;
}}

}}  // namespace rw
"""


def main():
    argparse.ArgumentParser(description=__doc__.split("\n")[0]).parse_args()
    drawn = drawn_by_faces()
    if not drawn:
        sys.exit("name-characters: none of the game's font families is installed")
    wanted = candidates()
    TABLE.write_text(table_source(wanted & drawn), encoding="utf-8")
    print(f"name-characters: {len(wanted & drawn)} characters in {len(ranges(wanted & drawn))} ranges; "
          f"{len(wanted - drawn)} left out, no face draws them")


if __name__ == "__main__":
    main()
