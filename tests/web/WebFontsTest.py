"""scripts/web-fonts.py: the characters it keeps, and subset faces that draw like the installed ones."""

import csv
import pathlib
import runpy
import shutil
import subprocess
import tempfile
import types
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
SCRIPT = ROOT / "scripts" / "web-fonts.py"

try:
    web_fonts = types.SimpleNamespace(**runpy.run_path(str(SCRIPT), run_name="web_fonts"))
    from fontTools.pens.recordingPen import RecordingPen
    from fontTools.ttLib import TTFont
except ImportError:  # fonttools or brotli: installed for web builds only
    web_fonts = None

# Glyphs every subset keeps besides the ones asked for (fontTools' recommended glyphs).
RECOMMENDED = {0x0000, 0x000D, 0x0020}


def outlines(font, characters):
    cmap, glyphs = font.getBestCmap(), font.getGlyphSet()
    out = {}
    for c in characters:
        pen = RecordingPen()
        glyphs[cmap[c]].draw(pen)
        out[c] = (pen.value, font["hmtx"][cmap[c]][0])
    return out


@unittest.skipIf(web_fonts is None, "python3-fonttools or python3-brotli is not installed")
class WebFontsTest(unittest.TestCase):
    def test_literals_are_read_from_cpp_source(self):
        cases = [
            ('f("もどる");', "もどる"),
            (r'f("say \"hi\"\n");', 'say "hi"\n'),
            ('f(u8"ワールド", U"★");', "ワールド★"),
            ('R"x(raw "quoted" (text))x"', 'raw "quoted" (text)'),
            ("c == U'ー' || c == '\\''", "ー'"),
            ('// "in a comment"\n/* "and" */ g("shown");', "shown"),
            (r'"\u2605 \x41"', "★ A"),
            (r'"\xEF\xBB\xBF"', ""),  # UTF-8 bytes spelled out, not characters
        ]
        for source, shown in cases:
            with self.subTest(source):
                self.assertEqual(web_fonts.source_literals(source), shown)

    def test_wanted_characters_cover_texts_names_and_kanji(self):
        wanted = web_fonts.wanted_characters(ROOT)
        with open(ROOT / "data/tables/LocalizedText.csv", encoding="utf-8", newline="") as table:
            for row in csv.reader(table):
                for text in row[1:]:
                    self.assertLessEqual({ord(c) for c in text if c != "\n"}, wanted, text)
        level1 = web_fonts.jis_x0208(range(16, 48))
        self.assertEqual(len(level1), 2965)
        self.assertLessEqual(level1, wanted)
        for c in "Aｚ～！ぁゔヶｱﾟ、「」…漢亜腕":
            self.assertIn(ord(c), wanted, c)
        self.assertNotIn(0x3097, wanted)  # unassigned: nothing to draw

    def installed(self, family):
        face = web_fonts.find_face(family)
        if face is None:
            self.skipTest(f'"{family}" is not installed')
        return face

    def test_subset_draws_the_kept_characters_like_the_installed_face(self):
        characters = {ord(c) for c in "Ringwash ランキング今月のトップ100…"}
        for family, shaped in (("M PLUS 1", True), ("VL Gothic", False)):
            with self.subTest(family):
                path, index = self.installed(family)
                original = TTFont(path, fontNumber=index)
                kept = characters & set(original.getBestCmap())
                font, data = web_fonts.subset_face(path, index, kept, shaped)
                cmap = set(font.getBestCmap())
                self.assertLessEqual(kept, cmap)
                self.assertLessEqual(cmap, kept | RECOMMENDED)
                self.assertEqual(outlines(font, kept), outlines(original, kept))
                self.assertEqual(web_fonts.output_name(font)[-4:], ".otf" if "CFF " in original else ".ttf")
                if shaped:  # HarfBuzz still finds its kerning
                    features = {r.FeatureTag for r in font["GPOS"].table.FeatureList.FeatureRecord}
                    self.assertIn("kern", features)
                else:
                    self.assertNotIn("GSUB", font)
                self.assertLess(len(data), 200_000)

    def test_fallback_face_holds_only_what_the_first_lacks(self):
        self.installed("M PLUS 1")
        self.installed("VL Gothic")
        out = pathlib.Path(tempfile.mkdtemp(prefix="rw-web-fonts-"))
        self.addCleanup(shutil.rmtree, out)
        result = subprocess.run(["/usr/bin/python3", str(SCRIPT), str(out)], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        listing = [line.split("\t") for line in (out / "fonts.txt").read_text(encoding="utf-8").splitlines()]
        self.assertEqual([row[1] for row in listing[:2]], ["M PLUS 1", "VL Gothic"])
        main, fallback = (set(TTFont(out / row[0]).getBestCmap()) - RECOMMENDED for row in listing[:2])
        self.assertFalse(main & fallback)
        game_text = {c for c in web_fonts.game_text(ROOT) if c > 0x20}
        self.assertLessEqual(game_text, main | fallback)
        self.assertIn(ord("α"), fallback)  # JIS symbols M PLUS 1 has no glyph for

    def test_later_part_of_the_first_face_holds_only_what_names_need(self):
        self.installed("M PLUS 1")
        out = pathlib.Path(tempfile.mkdtemp(prefix="rw-web-fonts-"))
        self.addCleanup(shutil.rmtree, out)
        whole, now, later = out / "whole", out / "now", out / "later"
        for args in ([str(whole)], [str(now), "--later", str(later)]):
            result = subprocess.run(["/usr/bin/python3", str(SCRIPT), *args], capture_output=True, text=True)
            self.assertEqual(result.returncode, 0, result.stderr)

        def faces(folder):
            rows = [line.split("\t") for line in (folder / "fonts.txt").read_text(encoding="utf-8").splitlines()]
            return [(row[1], set(TTFont(folder / row[0]).getBestCmap()) - RECOMMENDED) for row in rows]
        whole_faces, now_faces, later_faces = faces(whole), faces(now), faces(later)
        self.assertEqual([family for family, _ in later_faces], ["M PLUS 1"])
        first, rest = now_faces[0][1], later_faces[0][1]
        # The two parts are the whole first face, with nothing twice; the other faces are as before.
        self.assertFalse(first & rest)
        self.assertEqual(first | rest, whole_faces[0][1])
        self.assertEqual(now_faces[1:], whole_faces[1:])
        # The first frame's part draws every text of the game, ASCII and Latin-1; names' kana and
        # kanji come later.
        self.assertLessEqual({c for c in web_fonts.first_frame_characters(ROOT) if c > 0x20} & whole_faces[0][1], first)
        for c in "ゑヴ鰯腕ｱ":
            self.assertIn(ord(c), rest | (whole_faces[1][1] if len(whole_faces) > 1 else set()), c)
            self.assertNotIn(ord(c), first, c)


if __name__ == "__main__":
    unittest.main()
