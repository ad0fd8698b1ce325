#!/usr/bin/env python3
"""The text table and the code agree, in one of two directions:
  used:  every row of the table is shown somewhere: its key appears as a quoted literal in the
         game's code, scene data or page. A row nobody asks for is text a translator keeps up for
         nothing. A key that is also a common name (a table column, an object's name) passes
         unseen: a first net only.
  known: every key the code asks for by a literal is a row of the table: a missing row shows
         "NOT FOUND." on screen, in every language, and nothing else tells of it. Looks at the ways
         the code names a key: LocalizedText components, Localize::GetText, and the front-end
         kit's keyed texts and headers.
Usage: text-keys.py used|known SOURCE_DIR"""
import csv
import pathlib
import re
import sys

mode, root = sys.argv[1], pathlib.Path(sys.argv[2])
table = root / "data" / "tables" / "LocalizedText.csv"
with table.open(encoding="utf-8-sig", newline="") as f:
    keys = [row[0] for row in list(csv.reader(f))[1:] if row]

problems = []
if mode == "used":
    sources = []
    for folder, patterns in (("src", ("*.cpp", "*.h")), ("data/scenes", ("*.toml",)), ("web", ("*.js", "*.html"))):
        for pattern in patterns:
            sources += (root / folder).rglob(pattern)
    text = "\n".join(path.read_text(encoding="utf-8", errors="replace") for path in sources)
    problems = [f"{table.relative_to(root)}: text key {key!r} is used by no code, scene or page"
                for key in keys if f'"{key}"' not in text and f"'{key}'" not in text]
elif mode == "known":
    known = set(keys)
    asks = [re.compile(p) for p in (r'LocalizedText>\(\s*"([^"]+)"', r'GetText\(\s*"([^"]+)"',
                                    r'KeyedText\([^,()]+,\s*"[^"]*",\s*"([^"]+)"', r'Header\([^,()]+,\s*"([^"]+)"')]
    for path in sorted((root / "src").rglob("*.cpp")):
        text = path.read_text(encoding="utf-8", errors="replace")
        for ask in asks:
            for m in ask.finditer(text):
                if m.group(1) not in known:
                    line = text.count("\n", 0, m.start()) + 1
                    problems.append(f"{path.relative_to(root)}:{line}: text key {m.group(1)!r} is not in "
                                    f"{table.relative_to(root)}")
else:
    sys.exit(__doc__)
print("\n".join(problems))
sys.exit(1 if problems else 0)
