"""scripts/web-sw.py: the precache list and version it writes, its errors, and (under node) what
the written worker does."""

import json
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
SCRIPT = ROOT / "scripts" / "web-sw.py"
CHECK = pathlib.Path(__file__).resolve().parent / "ServiceWorkerCheck.js"


def run(*args):
    return subprocess.run([sys.executable, str(SCRIPT), *map(str, args)], capture_output=True, text=True)


def written(webdir):
    """(version, precache list) read back from webdir/sw.js."""
    text = (webdir / "sw.js").read_text(encoding="utf-8")
    version = re.search(r'const VERSION = "([^"]*)";', text).group(1)
    precache = json.loads(re.search(r"const PRECACHE = (\[.*?\]);", text, re.S).group(1))
    return version, precache, text


class WebSwTest(unittest.TestCase):
    def setUp(self):
        self.tmp = pathlib.Path(tempfile.mkdtemp(prefix="rw-web-sw-"))
        self.addCleanup(shutil.rmtree, self.tmp)
        self.site = self.tmp / "site"
        files = {
            "index.html": "<!doctype html>",
            "ringwash.js": "js",
            "ringwash.wasm": "wasm",
            "ringwash.wasm.br": "br twin",
            "ringwash.wasm.gz": "gz twin",
            "fonts/a b#1.ttf": "font",
            "saves.tar.gz": "an archive with no twin",
            ".hidden": "x",
            "icons/.git/config": "x",
            "sw.js": "an old worker",
            "sw.js.br": "its twin",
        }
        for name, text in files.items():
            (self.site / name).parent.mkdir(parents=True, exist_ok=True)
            (self.site / name).write_text(text, encoding="utf-8")

    def generate(self, site=None):
        result = run(site or self.site)
        self.assertEqual(result.returncode, 0, result.stderr)
        return written(site or self.site)

    def test_precache_lists_every_file_but_the_worker_hidden_files_and_compressed_twins(self):
        version, precache, text = self.generate()
        self.assertEqual(precache, ["fonts/a%20b%231.ttf", "index.html", "ringwash.js", "ringwash.wasm", "saves.tar.gz"])
        self.assertRegex(version, r"^[0-9a-f]{16}$")
        self.assertNotIn("@VERSION@", text)
        self.assertNotIn("@PRECACHE@", text)

    def test_version_follows_the_precached_files_only(self):
        base, _, _ = self.generate()
        changes = [
            ("same bytes rewritten", lambda s: (s / "ringwash.js").write_text("js"), False),
            ("a byte changed", lambda s: (s / "ringwash.wasm").write_text("wasm!"), True),
            ("a file renamed", lambda s: (s / "ringwash.js").rename(s / "game.js"), True),
            ("a file added", lambda s: (s / "extra.txt").write_text("x"), True),
            ("a twin changed", lambda s: (s / "ringwash.wasm.br").write_text("other"), False),
            ("the worker rewritten", lambda s: (s / "sw.js").write_text("anything"), False),
        ]
        for what, change, differs in changes:
            with self.subTest(what):
                site = self.tmp / what.replace(" ", "-")
                shutil.copytree(self.site, site)
                change(site)
                version, _, _ = self.generate(site)
                self.assertEqual(version != base, differs)

    def test_bad_input_stops_with_the_reason(self):
        bad_template = self.tmp / "sw.js.in"
        bad_template.write_text('const VERSION = "@VERSION@";\n', encoding="utf-8")
        cases = [
            ((self.tmp / "missing",), "is not a folder"),
            ((self.site, "--template", bad_template), "@PRECACHE@"),
            ((self.site, "--template", self.tmp / "none.in"), "none.in"),
        ]
        for args, reason in cases:
            with self.subTest(reason):
                result = run(*args)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(reason, result.stderr)
        self.assertEqual((self.site / "sw.js").read_text(), "an old worker")  # left as it was

    @unittest.skipUnless(shutil.which("node"), "node is not installed")
    def test_written_worker_caches_and_answers_as_intended(self):
        site = self.tmp / "app"
        site.mkdir()
        (site / "index.html").write_text("page v2")
        (site / "ringwash.wasm").write_text("wasm v2")
        self.generate(site)
        result = subprocess.run(["node", str(CHECK), str(site / "sw.js")], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)


if __name__ == "__main__":
    unittest.main()
