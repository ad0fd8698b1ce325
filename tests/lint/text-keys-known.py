#!/usr/bin/env python3
"""Every text key the game's code asks for by a literal is a row of the text table: a missing row
shows "NOT FOUND." on screen, in every language, and nothing else tells of it.
Looks at the ways the code names a key: LocalizedText components, Localize::GetText, and the
front-end kit's keyed texts and headers.
Usage: text-keys-known.py SOURCE_DIR"""
import csv
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
table = root / "data" / "tables" / "LocalizedText.csv"
with table.open(encoding="utf-8-sig", newline="") as f:
    keys = {row[0] for row in list(csv.reader(f))[1:] if row}

asks = [re.compile(p) for p in (r'LocalizedText>\(\s*"([^"]+)"', r'GetText\(\s*"([^"]+)"',
                                r'KeyedText\([^,()]+,\s*"[^"]*",\s*"([^"]+)"', r'Header\([^,()]+,\s*"([^"]+)"')]
missing = []
for path in sorted((root / "src").rglob("*.cpp")):
    text = path.read_text(encoding="utf-8", errors="replace")
    for ask in asks:
        for m in ask.finditer(text):
            if m.group(1) not in keys:
                line = text.count("\n", 0, m.start()) + 1
                missing.append(f"{path.relative_to(root)}:{line}: text key {m.group(1)!r} is not in {table.relative_to(root)}")
print("\n".join(missing))
sys.exit(1 if missing else 0)
