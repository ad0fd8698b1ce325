#!/usr/bin/env python3
"""Assembles the page in one folder: the game's .js/.wasm/.data under content-hashed names (so
servers may cache them for ever), index.html pointing at them, icons and the manifest, the fonts
the page fetches after its first frame, the service worker's precache list, and .br/.gz twins of
everything worth compressing. Prints the transfer sizes: of every file, and of those the first
frame waits for."""
import argparse
import gzip
import hashlib
import json
import pathlib
import shutil
import subprocess
import sys

GAME_FILES = ("ringwash.js", "ringwash.wasm", "ringwash.data")
COMPRESSIBLE = {".html", ".js", ".wasm", ".data", ".json", ".webmanifest", ".svg", ".css", ".ttf", ".otf", ".txt"}


def hashed_name(path: pathlib.Path) -> str:
    digest = hashlib.sha256(path.read_bytes()).hexdigest()[:12]
    return f"{path.stem}.{digest}{path.suffix}"


def compress(folder: pathlib.Path) -> None:
    try:
        import brotli  # Debian's python3-brotli
    except ImportError:
        brotli = None
    for path in sorted(folder.rglob("*")):
        if not path.is_file() or path.suffix not in COMPRESSIBLE:
            continue
        data = path.read_bytes()
        gz = gzip.compress(data, compresslevel=9, mtime=0)
        if len(gz) < len(data):
            path.with_name(path.name + ".gz").write_bytes(gz)
        if brotli is not None:
            br = brotli.compress(data, quality=11)
            if len(br) < len(data):
                path.with_name(path.name + ".br").write_bytes(br)


def transfer_size(paths) -> int:
    """Bytes a browser that takes brotli fetches for these files, each in its smallest form."""
    total = 0
    for path in paths:
        brotli_twin = path.with_name(path.name + ".br")
        total += brotli_twin.stat().st_size if brotli_twin.exists() else path.stat().st_size
    return total


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", required=True, type=pathlib.Path, help="folder with ringwash.js/.wasm/.data")
    parser.add_argument("--shell", required=True, type=pathlib.Path, help="the repository's web/ folder")
    parser.add_argument("--native-game", required=True, type=pathlib.Path, help="desktop ringwash, to draw the icons")
    parser.add_argument("--later-fonts", type=pathlib.Path,
                        help="faces the page fetches after its first frame (web-fonts.py --later), with their fonts.txt")
    parser.add_argument("--out", required=True, type=pathlib.Path)
    args = parser.parse_args()
    repo = pathlib.Path(__file__).resolve().parent.parent

    for name in GAME_FILES:
        if not (args.build / name).is_file():
            print(f"package-web: {args.build / name} is missing (build the web target first)", file=sys.stderr)
            return 1
    if not args.native_game.is_file():
        print(f"package-web: {args.native_game} is missing (the desktop build draws the icons: make build)",
              file=sys.stderr)
        return 1

    staging = args.out.with_name(args.out.name + ".new")
    shutil.rmtree(staging, ignore_errors=True)
    staging.mkdir(parents=True)

    names = {}
    for name in GAME_FILES:
        target = hashed_name(args.build / name)
        shutil.copyfile(args.build / name, staging / target)
        names[name] = target

    # The fonts are already in the .data package.
    subprocess.run(["bash", str(repo / "scripts" / "web-assets.sh"), "--no-fonts", str(staging),
                    str(args.native_game)], check=True)
    later_fonts = []  # [URL, file name] in drawing order
    if args.later_fonts:
        (staging / "fonts").mkdir()
        for line in (args.later_fonts / "fonts.txt").read_text(encoding="utf-8").splitlines():
            name = line.split("\t")[0]
            target = "fonts/" + hashed_name(args.later_fonts / name)
            shutil.copyfile(args.later_fonts / name, staging / target)
            later_fonts.append([target, name])
    manifest = json.loads((staging / "manifest.webmanifest").read_text(encoding="utf-8"))

    page = (args.shell / "index.html").read_text(encoding="utf-8")
    page = (page.replace("@GAME_JS@", names["ringwash.js"])
                .replace("@GAME_WASM@", names["ringwash.wasm"])
                .replace("@GAME_DATA@", names["ringwash.data"])
                .replace("@FILE_MAP@", json.dumps({k: v for k, v in names.items() if k != "ringwash.js"}))
                .replace("@LATER_FONTS@", json.dumps(later_fonts))
                .replace("@THEME_COLOR@", manifest["theme_color"])
                .replace("@BACKGROUND_COLOR@", manifest["background_color"]))
    (staging / "index.html").write_text(page, encoding="utf-8")

    subprocess.run([sys.executable, str(repo / "scripts" / "web-sw.py"), str(staging)], check=True)
    compress(staging)

    # Swap in whole, so a server serving the folder never sees half a page.
    old = args.out.with_name(args.out.name + ".old")
    shutil.rmtree(old, ignore_errors=True)
    if args.out.exists():
        args.out.rename(old)
    staging.rename(args.out)
    shutil.rmtree(old, ignore_errors=True)
    every_file = [p for p in args.out.rglob("*") if p.is_file() and p.suffix not in (".br", ".gz")]
    first_frame = [args.out / "index.html"] + [args.out / names[name] for name in GAME_FILES]
    print(f"package-web: {args.out} ready, {transfer_size(every_file) / 1e6:.2f} MB compressed, "
          f"{transfer_size(first_frame) / 1e6:.2f} MB before the first frame")
    return 0


if __name__ == "__main__":
    sys.exit(main())
