#!/usr/bin/env python3
"""The include graph of the game's folders (src/game/<folder>/...), checked against their layers.

Every folder has a layer number (LAYERS below, also drawn in docs/architecture.md); a file may
include headers of its own folder or of a folder on a lower layer, never a higher one or one beside
it on the same layer. Files directly in src/game (the set-up the app calls) sit on top.

  include-graph.py [--src DIR]          check; exit 1 naming every upward include and cycle
  include-graph.py --dot [--src DIR]    print the folder graph in Graphviz dot
"""
import argparse
import pathlib
import re
import sys
from collections import defaultdict

# Bottom first. Folders on one layer do not include each other.
LAYERS = [
    ["controller", "art"],
    ["world", "effects", "scoring", "ranking"],
    ["shared"],
    ["player"],
    ["enemies"],
    ["level"],
    ["frontend"],
    ["scenes"],
    ["."],  # src/game itself: the set-up the app calls
]
INCLUDE = re.compile(r'^\s*#\s*include\s+"game/([^"]+)"', re.MULTILINE)


def folder_of(relative: str) -> str:
    parts = relative.split("/")
    return parts[0] if len(parts) > 1 else "."


def edges(game_dir: pathlib.Path):
    """(from folder, to folder, file, included header) for every include across game folders."""
    for path in sorted(game_dir.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        source = folder_of(path.relative_to(game_dir).as_posix())
        for header in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            target = folder_of(header)
            if target != source:
                yield source, target, path.relative_to(game_dir.parent.parent).as_posix(), "game/" + header


def find_cycles(graph):
    """Every strongly connected group of more than one folder (Tarjan)."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(graph[node]):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return groups


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--src", default=str(pathlib.Path(__file__).resolve().parent.parent / "src"))
    parser.add_argument("--dot", action="store_true")
    args = parser.parse_args()
    game_dir = pathlib.Path(args.src) / "game"
    if not game_dir.is_dir():
        print(f"include-graph: no folder {game_dir}", file=sys.stderr)
        return 2

    layer = {name: n for n, names in enumerate(LAYERS) for name in names}
    found = list(edges(game_dir))
    graph = defaultdict(set)
    for source, target, _, _ in found:
        graph[source].add(target)
        graph[target]
    if args.dot:
        print("digraph game {\n  rankdir=BT;")
        for source in sorted(graph):
            for target in sorted(graph[source]):
                print(f'  "{source}" -> "{target}";')
        print("}")
        return 0

    problems = []
    folders = {folder_of(p.relative_to(game_dir).as_posix()) for p in game_dir.rglob("*") if p.is_file()}
    for name in sorted(folders - set(layer)):
        problems.append(f"src/game/{name}: a folder with no layer (add it to LAYERS and docs/architecture.md)")
    for source, target, file, header in found:
        if source in layer and target in layer and layer[target] >= layer[source]:
            where = "upward" if layer[target] > layer[source] else "sideways"
            problems.append(f"{file}: {where} include of {header} ({source} -> {target})")
    for group in find_cycles(graph):
        problems.append("cycle between folders: " + " <-> ".join(group))
    for line in problems:
        print(line)
    if problems:
        print(f"include-graph: {len(problems)} problem(s)", file=sys.stderr)
        return 1
    print(f"include-graph: {len(graph)} folders, {len(found)} includes across folders, all downward")
    return 0


if __name__ == "__main__":
    sys.exit(main())
