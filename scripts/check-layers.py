#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks every #include of the C++ sources against the table of allowed edges between layers.

Each folder under src/ is one layer; a file belongs to the layer of its folder, and so does
every project header it includes. An include is an edge from the file's layer to the header's,
and the build fails on an edge that the table below does not allow. SDL, GL and SQLite are
layers of their own that only the platform layer may reach.

The files are found by walking src/, tests/ and bench/ on disk, so a new file is checked before
anyone adds it to git. Usage: check-layers.py [ROOT] (default: the checkout this script is in).
"""

import os
import re
import sys

# The layers, top to bottom, and what each may include besides itself: arrows only point down.
# This is the picture of the architecture; a new edge is a change of the architecture.
ALLOWED = {
    "app": {"qa", "tools", "ui", "cutscene", "content", "gameplay", "services", "common",
            "platform", "cli"},
    "qa": {"tools", "ui", "cutscene", "content", "gameplay", "services", "common", "platform"},
    "tools": {"ui", "cutscene", "content", "gameplay", "services", "common", "platform", "cli"},
    "ui": {"cutscene", "content", "gameplay", "services", "common", "platform"},
    "cutscene": {"content", "gameplay", "services", "common", "platform"},
    "content": {"gameplay", "services", "common", "platform"},
    "gameplay": {"services", "common", "platform"},
    "services": {"common", "platform"},
    "common": {"platform"},
    "platform": {"SDL", "GL", "SQLite"},
    # The bare SDL + GL window that a window of the game is measured against: by design it uses
    # nothing of the game, only what a window needs.
    "bare window": {"SDL", "GL"},
    # The command line that the game and its tools share: it stands on the option library alone.
    "cli": set(),
    # Test helpers (tests/support/) serve every suite, so they stand on the platform alone.
    "test support": {"platform"},
    # bench/ and the tests that start the whole program or build a session to watch (the suites
    # of the top layers, the fuzz targets, the kill test) stand above everything.
    "program": {"app", "qa", "tools", "ui", "cutscene", "content", "gameplay", "services",
                "common", "platform", "cli", "test support"},
}

# Libraries that are layers of their own, by the header paths that reach them.
LIBRARIES = [
    ("SDL", re.compile(r"SDL2?/|SDL[_.]")),
    ("GL", re.compile(r"epoxy/|GL/|GLES")),
    ("SQLite", re.compile(r"sqlite3|SQLiteCpp/")),
]

BARE_WINDOW = "bench/bare_window.cpp"
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
SOURCE_ROOTS = ("src", "tests", "bench")
# Test folders that mirror no layer of src/ but a whole program.
PROGRAM_TEST_FOLDERS = {"app", "qa", "tools"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(path):
    """The layer of a source file (a path relative to root), or None for a folder off the map."""
    parts = path.split("/")
    if parts[0] == "src":
        return parts[1] if len(parts) > 2 and parts[1] in ALLOWED else None
    if parts[0] == "bench":
        return "bare window" if path == BARE_WINDOW else "program"
    # tests/
    folder = parts[1] if len(parts) > 2 else ""
    if folder == "support":
        return "test support"
    if folder in ALLOWED and folder not in PROGRAM_TEST_FOLDERS:
        return folder
    return "program"


def header_path(root, including, name):
    """The project file that a quoted include names, relative to root, or None."""
    for base in (os.path.dirname(including), "src", "tests"):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate.replace(os.sep, "/")
    return None


def target_of(root, including, bracket, name):
    """The layer that an include reaches, None for a library outside the table."""
    for library, pattern in LIBRARIES:
        if pattern.match(name):
            return library
    found = header_path(root, including, name)
    if found is None:
        # Not (yet) a file: a quoted path that starts with a layer's folder still names that
        # layer, so a header that is being written cannot slip through.
        first = name.split("/")[0]
        if "/" in name and first in ALLOWED:
            return first
        return None if bracket == "<" else "?"
    if bracket == "<" and not found.startswith("src/"):
        return None
    return layer_of(found)


def sources(root):
    for top in SOURCE_ROOTS:
        for folder, subfolders, files in os.walk(os.path.join(root, top)):
            subfolders.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def check(root):
    problems = []
    for path in sources(root):
        layer = layer_of(path)
        if layer is None:
            problems.append(f"{path}: its folder is no layer of the table in check-layers.py")
            continue
        allowed = ALLOWED[layer]
        if path.startswith("tests/"):
            allowed = allowed | {"test support"}
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                bracket, name = match.groups()
                target = target_of(root, path, bracket, name)
                if target is None or target == layer:
                    continue
                if target == "?":
                    problems.append(f"{path}:{number}: \"{name}\" is no file of the project "
                                    "(a library's header goes in <>)")
                elif target not in allowed:
                    problems.append(f"{path}:{number}: {layer} -> {target} ({name}) "
                                    "is not an allowed edge")
    return problems


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    root = os.path.abspath(root)
    problems = check(root)
    for problem in problems:
        print(problem)
    if problems:
        print(f"check-layers: {len(problems)} include(s) against the layer table; arrows point "
              "down (see the table at the top of scripts/check-layers.py)")
        return 1
    print("check-layers: every include follows the layer table")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
