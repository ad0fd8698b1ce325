#!/usr/bin/python3
"""Writes WEBDIR/sw.js from web/sw.js.in: the precache list is every file in WEBDIR, the version a
hash of their paths and contents. Run it last, once every file of the web app is in place.

Left out of the list: sw.js itself, hidden files, and .br/.gz files beside the file they compress
(the server picks those by the request's Accept-Encoding; the worker caches what it is given).

Usage: scripts/web-sw.py WEBDIR [--template FILE]
"""

import argparse
import hashlib
import json
import pathlib
import sys
import urllib.parse

ROOT = pathlib.Path(__file__).resolve().parent.parent
WORKER = "sw.js"
COMPRESSED_TWINS = (".br", ".gz")
PLACEHOLDERS = ("@VERSION@", "@PRECACHE@")


def precached_files(webdir):
    """Paths relative to webdir, '/'-separated, sorted."""
    files = []
    for path in webdir.rglob("*"):
        relative = path.relative_to(webdir)
        if not path.is_file() or any(part.startswith(".") for part in relative.parts):
            continue
        if relative.as_posix() == WORKER:
            continue
        if path.suffix in COMPRESSED_TWINS and path.with_suffix("").is_file():
            continue
        files.append(relative.as_posix())
    return sorted(files)


def version_of(webdir, files):
    digest = hashlib.sha256()
    for name in files:
        data = (webdir / name).read_bytes()
        # Length-prefixed, so no two different file sets hash the same bytes.
        for part in (name.encode("utf-8"), data):
            digest.update(len(part).to_bytes(8, "big"))
            digest.update(part)
    return digest.hexdigest()[:16]


def render(template, version, files):
    for placeholder in PLACEHOLDERS:
        if template.count(placeholder) != 1:
            raise ValueError(f"the worker template needs {placeholder} exactly once")
    # URL-quoted, so a file name with '#', '?' or spaces is fetched as itself.
    urls = [urllib.parse.quote(name) for name in files]
    return template.replace("@VERSION@", version).replace("@PRECACHE@", json.dumps(urls, indent=2))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("webdir", type=pathlib.Path)
    parser.add_argument("--template", type=pathlib.Path, default=ROOT / "web" / "sw.js.in")
    args = parser.parse_args()
    if not args.webdir.is_dir():
        sys.exit(f"web-sw: {args.webdir} is not a folder")
    try:
        template = args.template.read_text(encoding="utf-8")
        files = precached_files(args.webdir)
        if "index.html" not in files:
            print(f"web-sw: warning: no index.html in {args.webdir}: offline starts will fail", file=sys.stderr)
        version = version_of(args.webdir, files)
        (args.webdir / WORKER).write_text(render(template, version, files), encoding="utf-8")
    except (OSError, ValueError) as e:
        sys.exit(f"web-sw: {e}")
    print(f"web-sw: {WORKER} version {version}, {len(files)} files precached")


if __name__ == "__main__":
    main()
