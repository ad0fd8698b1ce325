#!/usr/bin/env python3
"""Every row of the text table is shown somewhere: its key appears as a quoted literal in the game's
code, scene data or page. A row nobody asks for is text a translator keeps up for nothing.
A key that is also a common name (a table column, an object's name) passes unseen: a first net only.
Usage: text-keys-used.py SOURCE_DIR"""
import csv
import pathlib
import sys

root = pathlib.Path(sys.argv[1])
table = root / "data" / "tables" / "LocalizedText.csv"
with table.open(encoding="utf-8-sig", newline="") as f:
    rows = list(csv.reader(f))
keys = [row[0] for row in rows[1:] if row]

sources = []
for folder, patterns in (("src", ("*.cpp", "*.h")), ("data/scenes", ("*.toml",)), ("web", ("*.js", "*.html"))):
    for pattern in patterns:
        sources += (root / folder).rglob(pattern)
text = "\n".join(path.read_text(encoding="utf-8", errors="replace") for path in sources)

unused = [key for key in keys if f'"{key}"' not in text and f"'{key}'" not in text]
for key in unused:
    print(f"{table.relative_to(root)}: text key {key!r} is used by no code, scene or page")
sys.exit(1 if unused else 0)
