"""scripts/web-assets.sh with the native game binary: the files the manifest names are there, at
their sizes, and its colours are the game's."""

import json
import os
import pathlib
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
GAME = pathlib.Path(os.environ.get("RINGWASH", ROOT / "build" / "bin" / "ringwash"))

try:
    import brotli  # what the font script needs
    import fontTools
    HAVE_FONTTOOLS = bool(brotli and fontTools)
except ImportError:
    HAVE_FONTTOOLS = False


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG")
    return struct.unpack(">II", head[16:24])


def palette_colours():
    text = (ROOT / "src/game/art/Palette.h").read_text(encoding="utf-8")
    return {"#" + hex_value.lower() for hex_value in re.findall(r"Hex\(0x([0-9a-fA-F]{6})", text)}


@unittest.skipUnless(HAVE_FONTTOOLS, "python3-fonttools or python3-brotli is not installed")
@unittest.skipUnless(GAME.is_file(), f"no native game binary at {GAME}")
class WebAssetsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = pathlib.Path(tempfile.mkdtemp(prefix="rw-web-assets-"))
        cls.site = cls.tmp / "site"
        result = subprocess.run(["bash", str(ROOT / "scripts/web-assets.sh"), str(cls.site), str(GAME)],
                                capture_output=True, text=True)
        if result.returncode != 0:
            shutil.rmtree(cls.tmp)
            raise AssertionError(result.stdout + result.stderr)
        cls.manifest = json.loads((cls.site / "manifest.webmanifest").read_text(encoding="utf-8"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def test_manifest_makes_a_fullscreen_portrait_app(self):
        m = self.manifest
        expected = {"name": "Ringwash", "start_url": ".", "scope": ".", "display": "fullscreen",
                    "display_override": ["fullscreen", "standalone"], "orientation": "portrait"}
        for key, value in expected.items():
            self.assertEqual(m[key], value, key)
        for key in ("short_name", "id", "lang"):
            self.assertTrue(m[key], key)
        for key in ("theme_color", "background_color"):
            self.assertIn(m[key], palette_colours(), key)

    def test_every_icon_is_there_at_its_size(self):
        purposes = set()
        for icon in self.manifest["icons"]:
            width, height = png_size(self.site / icon["src"])
            self.assertEqual(f"{width}x{height}", icon["sizes"], icon["src"])
            purposes.add(icon["purpose"])
        self.assertEqual(purposes, {"any", "maskable"})
        # Named by index.html rather than the manifest.
        self.assertEqual(png_size(self.site / "icons/apple-touch-icon.png"), (180, 180))
        self.assertEqual(png_size(self.site / "icons/favicon-32.png"), (32, 32))

    def test_fonts_listed_are_written_and_precached(self):
        listing = (self.site / "fonts/fonts.txt").read_text(encoding="utf-8").splitlines()
        self.assertEqual(listing[0].split("\t")[1], "M PLUS 1")
        site = self.tmp / "with-worker"
        shutil.copytree(self.site, site)
        (site / "index.html").write_text("<!doctype html>")
        result = subprocess.run([sys.executable, str(ROOT / "scripts/web-sw.py"), str(site)], capture_output=True,
                                text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        worker = (site / "sw.js").read_text(encoding="utf-8")
        for line in listing:
            self.assertIn(f'"fonts/{line.split(chr(9))[0]}"', worker)
        self.assertIn('"manifest.webmanifest"', worker)


if __name__ == "__main__":
    unittest.main()
