"""Every character a player name may hold (src/names/NameCharacters.cpp) draws with no box: in the
faces the desktop finds through fontconfig, and in the web build's subsets (scripts/web-fonts.py)."""

import pathlib
import re
import runpy
import subprocess
import sys
import tempfile
import types
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
TABLE = ROOT / "src" / "names" / "NameCharacters.cpp"

try:
    web_fonts = types.SimpleNamespace(**runpy.run_path(str(ROOT / "scripts" / "web-fonts.py"), run_name="web_fonts"))
    from fontTools.ttLib import TTFont
except ImportError:  # fonttools or brotli: installed for web builds only
    web_fonts = None


def name_characters():
    found = set()
    for first, last in re.findall(r"\{0x([0-9A-F]+), 0x([0-9A-F]+)\}", TABLE.read_text(encoding="utf-8")):
        found.update(range(int(first, 16), int(last, 16) + 1))
    return found


def cmap_union(faces):
    covered = set()
    for path, index in faces:
        covered |= set(TTFont(path, fontNumber=index, lazy=True).getBestCmap())
    return covered


def described(characters):
    return ", ".join(f"U+{c:04X} {chr(c)}" for c in sorted(characters)[:20])


@unittest.skipIf(web_fonts is None, "python3-fonttools or python3-brotli is not installed")
class NameCharactersTest(unittest.TestCase):
    def setUp(self):
        self.names = name_characters()
        if web_fonts.find_face(web_fonts.FAMILIES[0]) is None:
            self.skipTest(f'"{web_fonts.FAMILIES[0]}" is not installed')

    def test_table_holds_keyboard_text_and_kanji_but_no_emoji(self):
        self.assertGreater(len(self.names), 3000)
        for c in "Aｚ～！ぁゔヶｱﾟ、「」…漢亜腕 　":
            self.assertIn(ord(c), self.names, c)
        for c in (0x1F363, 0x1F600, 0xAC00, 0x9AD9, 0x0000, 0x007F, 0x200B, 0xFFFD):
            self.assertNotIn(c, self.names, hex(c))

    def test_desktop_faces_draw_every_name_character(self):
        faces = [face for face in map(web_fonts.find_face, web_fonts.FAMILIES) if face is not None]
        missing = self.names - cmap_union(faces)
        self.assertFalse(missing, "no desktop face draws " + described(missing))

    def test_web_subsets_draw_every_name_character(self):
        with tempfile.TemporaryDirectory() as out:
            subprocess.run([sys.executable, str(ROOT / "scripts" / "web-fonts.py"), out], check=True,
                           capture_output=True)
            files = [p for p in pathlib.Path(out).rglob("*") if p.suffix in (".otf", ".ttf")]
            self.assertTrue(files)
            missing = self.names - cmap_union((str(p), 0) for p in files)
        self.assertFalse(missing, "no web subset draws " + described(missing))


if __name__ == "__main__":
    unittest.main()
