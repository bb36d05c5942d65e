#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The layer check against small trees made for each case: what it refuses and how it says so."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-layers.py")


def run_on(files):
    """Runs the checker on a tree of {path: text}; returns (exit code, output lines)."""
    with tempfile.TemporaryDirectory(prefix="hr-layers-") as root:
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                out.write(text)
        done = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
        return done.returncode, done.stdout.splitlines()


# Headers that the cases include; a tree holds them all.
HEADERS = {
    "src/ui/CommonUIControl.h": "",
    "src/gameplay/TestControl.h": "",
    "src/platform/engine/Engine.h": "",
    "tests/support/TempDir.h": "",
}


class Refused(unittest.TestCase):
    CASES = [
        ("a ui header in gameplay", "src/gameplay/Foo.cpp",
         '#include "platform/engine/Engine.h"\n\n#include "ui/CommonUIControl.h"\n',
         "src/gameplay/Foo.cpp:3: gameplay -> ui (ui/CommonUIControl.h) is not an allowed edge"),
        ("SDL in gameplay", "src/gameplay/Foo.cpp", "#include <SDL2/SDL.h>\n",
         "src/gameplay/Foo.cpp:1: gameplay -> SDL (SDL2/SDL.h) is not an allowed edge"),
        ("GL in ui", "src/ui/Foo.h", "#pragma once\n#include <epoxy/gl.h>\n",
         "src/ui/Foo.h:2: ui -> GL (epoxy/gl.h) is not an allowed edge"),
        ("SQLite in common", "src/common/Foo.cpp", "  #  include <sqlite3.h>\n",
         "src/common/Foo.cpp:1: common -> SQLite (sqlite3.h) is not an allowed edge"),
        ("a ui header in the platform", "src/platform/engine/Random.cpp",
         '#include "ui/CommonUIControl.h"\n',
         "src/platform/engine/Random.cpp:1: platform -> ui (ui/CommonUIControl.h) "
         "is not an allowed edge"),
        ("a project header in angle brackets", "src/platform/ui/Foo.cpp",
         "#include <gameplay/TestControl.h>\n",
         "src/platform/ui/Foo.cpp:1: platform -> gameplay (gameplay/TestControl.h) "
         "is not an allowed edge"),
        ("a header not written yet", "src/common/Foo.cpp", '#include "ui/Later.h"\n',
         "src/common/Foo.cpp:1: common -> ui (ui/Later.h) is not an allowed edge"),
        ("a test helper in the game", "src/gameplay/Foo.cpp", '#include "support/TempDir.h"\n',
         "src/gameplay/Foo.cpp:1: gameplay -> test support (support/TempDir.h) "
         "is not an allowed edge"),
        ("SDL in a gameplay test", "tests/gameplay/foo_test.cpp", "#include <SDL.h>\n",
         "tests/gameplay/foo_test.cpp:1: gameplay -> SDL (SDL.h) is not an allowed edge"),
        ("a folder off the map", "src/misc/Foo.cpp", "",
         "src/misc/Foo.cpp: its folder is no layer of the table in check-layers.py"),
        ("a quoted library header", "src/ui/Foo.cpp", '#include "fmt/format.h"\n',
         'src/ui/Foo.cpp:1: "fmt/format.h" is no file of the project '
         "(a library's header goes in <>)"),
    ]

    def test_each_forbidden_include_is_named_with_its_file_line_and_edge(self):
        for name, path, text, message in self.CASES:
            with self.subTest(name):
                code, lines = run_on({**HEADERS, path: text})
                self.assertEqual(code, 1)
                self.assertEqual(lines[0], message)
                self.assertEqual(len(lines), 2, lines)  # the message and the summary


class Allowed(unittest.TestCase):
    CASES = [
        ("a lower layer", "src/ui/Foo.cpp",
         '#include "gameplay/TestControl.h"\n#include "platform/engine/Engine.h"\n'),
        ("its own folder, by a bare name", "src/ui/Foo.cpp", '#include "CommonUIControl.h"\n'),
        ("libraries outside the table", "src/gameplay/Foo.cpp",
         "#include <vector>\n#include <glm/glm.hpp>\n#include <nlohmann/json.hpp>\n"),
        ("SDL in the platform", "src/platform/render/Foo.cpp",
         "#include <SDL.h>\n#include <epoxy/gl.h>\n#include <SQLiteCpp/SQLiteCpp.h>\n"),
        ("SDL in the platform's tests", "tests/platform/audio/foo_test.cpp",
         "#include <SDL_mixer.h>\n"),
        ("a test helper in a test", "tests/gameplay/foo_test.cpp",
         '#include "support/TempDir.h"\n#include "gameplay/TestControl.h"\n'),
        ("a whole program in a benchmark", "bench/foo_bench.cpp",
         '#include "ui/CommonUIControl.h"\n#include "gameplay/TestControl.h"\n'),
        ("a commented-out include", "src/platform/engine/Foo.cpp",
         '// #include "ui/CommonUIControl.h"\n'),
    ]

    def test_downward_and_local_includes_pass(self):
        for name, path, text in self.CASES:
            with self.subTest(name):
                code, lines = run_on({**HEADERS, path: text})
                self.assertEqual((code, lines), (0, ["check-layers: every include follows the "
                                                     "layer table"]))


if __name__ == "__main__":
    unittest.main()
