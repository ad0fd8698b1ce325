#!/usr/bin/python3
"""Subsets the faces the game draws with into OUTDIR for the web build.

The faces are found the way src/render/Font.cpp finds them (fontconfig, family and bold weight, the
family asked for or nothing); each keeps only the characters the game can show: its texts, what a
player's name may hold, and the marks the text renderer itself uses. A fallback face keeps only
what the faces before it lack, since the renderer asks it for nothing else. OUTDIR/fonts.txt lists
the written files in drawing order: the first draws, the others fill in.

With --later DIR the first face keeps only the game's own texts (and ASCII and Latin-1); what only
players' names need (kana, kanji, full-width forms: most of its size) goes to a fallback face in
DIR, listed in DIR/fonts.txt, which the page fetches after its first frame.

Usage: /usr/bin/python3 scripts/web-fonts.py OUTDIR [--later DIR]
Needs Debian's fonttools (python3-fonttools) and python3-brotli; fc-match from fontconfig.
"""

import argparse
import gzip
import io
import pathlib
import re
import subprocess
import sys
import unicodedata

import brotli
from fontTools import subset
from fontTools.ttLib import TTFont

ROOT = pathlib.Path(__file__).resolve().parent.parent

# Font::kDefaultFamilies, in order; GameAssets loads them bold.
FAMILIES = ["M PLUS 1", "VL Gothic", "Noto Sans CJK JP"]

# HarfBuzz's default features for horizontal text: the only ones hb_shape applies without a list.
SHAPING_FEATURES = ["ccmp", "locl", "mark", "mkmk", "rlig", "rvrn", "calt", "clig", "curs", "dist",
                    "kern", "liga", "rclt", "frac", "numr", "dnom"]
# Vertical-writing and baseline tables (the renderer lays out horizontal lines only), and a
# font editor's timestamps.
UNUSED_TABLES = ["vhea", "vmtx", "VORG", "BASE", "FFTM"]

# What a phone keyboard commonly types into a name; scripts/name-characters.py keeps those the faces
# draw as the name rule's table (src/names/NameCharacters.cpp), so every accepted name draws.
NAME_RANGES = [
    (0x0020, 0x007E),  # printable ASCII
    (0x00A0, 0x00FF),  # Latin-1 letters and signs
    (0x3000, 0x303F),  # CJK punctuation
    (0x3040, 0x309F),  # hiragana
    (0x30A0, 0x30FF),  # katakana
    (0x31F0, 0x31FF),  # small katakana
    (0xFF01, 0xFF5E),  # full-width ASCII
    (0xFF61, 0xFF9F),  # half-width katakana and punctuation
    (0xFFE0, 0xFFE6),  # full-width signs
]
# Marks the text code writes or breaks lines around itself (Font.cpp, UiText.cpp), and the
# replacement character for bad UTF-8.
RENDERER_CHARACTERS = "…‥、。，．・：；？！ー「」『』（）［］｛｝〔〕〈〉《》【】〜々ゝゞ\ufffd"


def jis_x0208(rows):
    """Characters of the given JIS X 0208 rows (kuten), through the EUC-JP codec."""
    found = set()
    for row in rows:
        for cell in range(1, 95):
            try:
                text = bytes([0xA0 + row, 0xA0 + cell]).decode("euc_jp")
            except UnicodeDecodeError:
                continue  # an unassigned cell
            if len(text) == 1:
                found.add(ord(text))
    return found


# Rows 1-8 are symbols, Greek, Cyrillic and box drawing; 16-47 the level-1 kanji.
JIS_ROWS = list(range(1, 9)) + list(range(16, 48))

_ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "0": "\0", "\\": "\\", "'": "'", '"': '"', "?": "?",
            "a": "\a", "b": "\b", "f": "\f", "v": "\v"}
_TOKEN = re.compile(
    r"""//[^\n]*|/\*.*?\*/"""                                 # comments
    r"""|(?:u8|[uUL])?R"(?P<delim>[^(\s]*)\((?P<raw>.*?)\)(?P=delim)\""""  # raw strings
    r"""|(?:u8|[uUL])?(?P<quote>["'])(?P<body>(?:\\.|(?!(?P=quote)).)*?)(?P=quote)""",
    re.S)
_ESCAPE = re.compile(r"\\(x[0-9A-Fa-f]+|u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|[0-7]{1,3}|.)", re.S)


def _unescape(body):
    def one(m):
        e = m.group(1)
        if e[0] in "xuU":
            value = int(e[1:], 16)
            return chr(value) if e[0] != "x" or value < 0x80 else ""  # \x bytes: UTF-8 pieces
        if e[0] in "01234567":
            return chr(int(e, 8)) if int(e, 8) < 0x80 else ""
        return _ESCAPES.get(e, e)
    return _ESCAPE.sub(one, body)


def source_literals(text):
    """Every character inside a C++ string or character literal of text (comments skipped)."""
    out = []
    for m in _TOKEN.finditer(text):
        if m.group("raw") is not None:
            out.append(m.group("raw"))
        elif m.group("body") is not None:
            out.append(_unescape(m.group("body")))
    return "".join(out)


def game_text(root):
    """Characters of every text the game can show."""
    chars = set()
    for pattern in ("data/tables/*.csv", "data/scenes/*.toml"):
        for path in sorted(root.glob(pattern)):
            chars.update(path.read_text(encoding="utf-8"))
    for folder in ("src/game", "src/ui"):
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in (".cpp", ".h"):
                chars.update(source_literals(path.read_text(encoding="utf-8")))
    return {ord(c) for c in chars if c.isprintable() or c == " "}


def wanted_characters(root):
    chars = game_text(root) | jis_x0208(JIS_ROWS) | {ord(c) for c in RENDERER_CHARACTERS}
    for first, last in NAME_RANGES:
        chars.update(range(first, last + 1))
    return {c for c in chars if unicodedata.category(chr(c)) != "Cn"}  # unassigned ones draw nothing


def first_frame_characters(root):
    """What the first face must hold from the start: the game's texts, ASCII and Latin-1."""
    chars = game_text(root) | {ord(c) for c in RENDERER_CHARACTERS}
    for first, last in NAME_RANGES[:2]:
        chars.update(range(first, last + 1))
    return chars


def find_face(family):
    """(file, index) fontconfig matches for family in bold, or None when the family is missing."""
    escaped = re.sub(r"([\\:,-])", r"\\\1", family)
    try:
        result = subprocess.run(["fc-match", "--format", "%{file}\n%{index}\n%{family}\n", escaped + ":weight=bold"],
                                capture_output=True, text=True, check=True)
    except (OSError, subprocess.CalledProcessError) as e:
        sys.exit(f"web-fonts: fc-match failed: {e}")
    lines = result.stdout.split("\n")
    if len(lines) < 3 or not lines[0]:
        return None
    names = [n.strip().casefold() for n in lines[2].split(",")]
    return (lines[0], int(lines[1] or 0)) if family.casefold() in names else None


def sizes(data):
    return len(data), len(gzip.compress(data, 9, mtime=0)), len(brotli.compress(data, quality=11))


def subset_face(path, index, characters, shaped):
    """The face at path cut down to characters; bytes of an OpenType file."""
    options = subset.Options()
    options.notdef_outline = True  # characters no face has draw as the usual box
    options.recommended_glyphs = True
    options.hinting = True  # FreeType's default load hints
    options.desubroutinize = True  # plain charstrings compress better than subroutines
    options.name_IDs = ["*"]  # keep the licence and copyright records
    options.name_languages = ["*"]
    options.drop_tables += UNUSED_TABLES
    if shaped:
        options.layout_features = SHAPING_FEATURES
    else:
        # Fallback faces are asked for glyphs and advances only, never shaped.
        options.layout_features = []
        options.drop_tables += ["GSUB", "GPOS", "GDEF", "kern"]
    font = TTFont(path, fontNumber=index, lazy=False, recalcTimestamp=False)  # same input, same bytes
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(characters))
    subsetter.subset(font)
    out = io.BytesIO()
    font.save(out)
    return font, out.getvalue()


def output_name(font):
    """<PostScript name>.otf or .ttf after the outline format, e.g. MPLUS1-Bold.otf."""
    name = font["name"].getDebugName(6) or "font"
    name = re.sub(r"[^A-Za-z0-9_-]", "", name) or "font"
    return name + (".otf" if "CFF " in font else ".ttf")


def write_face(outdir, face, characters, shaped, suffix=""):
    """Writes the subset face into outdir; its fonts.txt line and (raw, gzip, brotli) sizes."""
    font, data = subset_face(face[0], face[1], characters, shaped)
    name = output_name(font)
    if suffix:
        name = name.replace(".", suffix + ".", 1)
    (outdir / name).write_bytes(data)
    style = font["name"].getDebugName(17) or font["name"].getDebugName(2) or ""
    return name, style, sizes(data)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("outdir", type=pathlib.Path)
    parser.add_argument("--later", type=pathlib.Path, help="where the names-only part of the first face goes")
    args = parser.parse_args()

    wanted = wanted_characters(ROOT)
    faces = [(family, find_face(family)) for family in FAMILIES]
    if faces[0][1] is None:
        sys.exit(f'web-fonts: the font family "{FAMILIES[0]}" is not installed (install fonts-mplus)')
    args.outdir.mkdir(parents=True, exist_ok=True)

    covered = set()
    listing, later = [], []
    total = [0, 0, 0]
    print(f"web-fonts: {len(wanted)} characters wanted")

    def add(outdir, lines, face, family, characters, shaped, suffix=""):
        nonlocal total
        name, style, (raw, gz, br) = write_face(outdir, face, characters, shaped, suffix)
        lines.append(f"{name}\t{family}\t{style}")
        total = [t + s for t, s in zip(total, (raw, gz, br))]
        print(f"  {name:28} {family} {style}: {len(characters)} characters, "
              f"raw {raw / 1024:.0f} KiB, gzip {gz / 1024:.0f} KiB, brotli {br / 1024:.0f} KiB")

    for position, (family, face) in enumerate(faces):
        if face is None:
            print(f'web-fonts: "{family}" not installed, left out')
            continue
        cmap = set(TTFont(face[0], fontNumber=face[1], lazy=True).getBestCmap())
        mine = (wanted & cmap) - covered
        if position > 0 and not mine:
            print(f'web-fonts: "{family}" adds no character the faces before it lack, left out')
            continue
        covered |= mine
        if position == 0 and args.later:
            first = mine & first_frame_characters(ROOT)
            args.later.mkdir(parents=True, exist_ok=True)
            add(args.later, later, face, family, mine - first, shaped=False, suffix="-names")
            mine = first
        add(args.outdir, listing, face, family, mine, shaped=position == 0)
    (args.outdir / "fonts.txt").write_text("\n".join(listing) + "\n", encoding="utf-8")
    if args.later:
        (args.later / "fonts.txt").write_text("\n".join(later) + "\n", encoding="utf-8")
    missing = wanted - covered
    print(f"  total raw {total[0] / 1024:.0f} KiB, gzip {total[1] / 1024:.0f} KiB, brotli {total[2] / 1024:.0f} KiB; "
          f"{len(missing)} wanted characters in no face")


if __name__ == "__main__":
    main()
