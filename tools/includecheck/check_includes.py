#!/usr/bin/env python3
"""Checks that the code under src/ includes one way: down the layers, and down the game's folders.

A header may include only headers of its own layer (or game folder) and of those below it, so
a change low in the tree never needs anything above it to build, and the tree can be read
bottom up. Every `#include "..."` is read; angle-bracket includes name system and third-party
headers and are left alone, as are quoted includes that name no layer of ours (Recast's own
headers inside the navigation code).

Usage: check_includes.py [SRC_DIR]   (default: the src/ folder beside tools/)
Exits 1 and prints one line per wrong include, naming the file, the include and the rule.
"""

import pathlib
import re
import sys

# The layers, bottom to top. A layer includes only itself and layers before it in the list.
LAYERS = ["engine", "game", "content", "app"]

# The folders of src/game, bottom to top. A folder includes only itself and folders before it.
GAME_FOLDERS = ["util", "data", "audio", "services", "ui", "creatures", "match", "flow", "lobby"]

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inl"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def place(path):
    """Where a path from src/ sits: (layer, game folder or None), or None outside our layers.

    A game file outside every folder of the order, or in a folder the order does not know, gets
    the folder name it has (possibly "") so the caller can say it has no place.
    """
    parts = pathlib.PurePosixPath(path).parts
    if not parts or parts[0] not in LAYERS:
        return None
    if parts[0] != "game":
        return (parts[0], None)
    return ("game", parts[1] if len(parts) > 2 else "")


def rank_rule(what, order, own, target):
    """The broken rule as text when `own` may not include `target` in `order`, else None."""
    if order.index(target) <= order.index(own):
        return None
    return (f"{what} '{own}' may include only itself and {what}s below it "
            f"({' -> '.join(order)}, bottom to top); '{target}' is above it")


def broken_rule(source, target):
    """Why the file at `source` may not include `target` (both paths from src/), or None."""
    own, other = place(source), place(target)
    if own is None or other is None:
        return None
    rule = rank_rule("layer", LAYERS, own[0], other[0])
    if rule or own[0] != "game" or other[0] != "game":
        return rule
    for folder, path in ((own[1], source), (other[1], target)):
        if folder not in GAME_FOLDERS:
            where = f"folder '{folder}'" if folder else "the top of src/game"
            return (f"{path} lies in {where}, which has no place in the game's folder order "
                    f"({' -> '.join(GAME_FOLDERS)}); put it in a folder of the order or add the folder there")
    return rank_rule("game folder", GAME_FOLDERS, own[1], other[1])


def check(src_dir):
    """All wrong includes under `src_dir` as (file, line number, include, rule), sorted by file."""
    src_dir = pathlib.Path(src_dir)
    problems = []
    for file in sorted(src_dir.rglob("*")):
        if file.suffix not in SOURCE_SUFFIXES or not file.is_file():
            continue
        source = file.relative_to(src_dir).as_posix()
        for number, line in enumerate(file.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            # A path relative to the including file is judged by where it lands.
            beside = (file.parent / target).resolve()
            if place(target) is None and beside.is_file() and beside.is_relative_to(src_dir.resolve()):
                target = beside.relative_to(src_dir.resolve()).as_posix()
            rule = broken_rule(source, target)
            if rule:
                problems.append((source, number, match.group(1), rule))
    return problems


def main(argv):
    src_dir = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parents[2] / "src"
    if not src_dir.is_dir():
        print(f"check_includes: no source folder '{src_dir}'", file=sys.stderr)
        return 2
    problems = check(src_dir)
    for source, number, include, rule in problems:
        print(f'src/{source}:{number}: #include "{include}": {rule}')
    if problems:
        print(f"check_includes: {len(problems)} include(s) point the wrong way", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
