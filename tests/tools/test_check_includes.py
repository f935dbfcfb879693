#!/usr/bin/env python3
"""The include-direction check, run over tiny source trees built for each case."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECKER = pathlib.Path(__file__).resolve().parents[2] / "tools" / "includecheck" / "check_includes.py"


def run_checker(files):
    """Writes `files` ({path from src/: text}) into a fresh src/ and runs the checker on it."""
    with tempfile.TemporaryDirectory() as root:
        src = pathlib.Path(root) / "src"
        for path, text in files.items():
            (src / path).parent.mkdir(parents=True, exist_ok=True)
            (src / path).write_text(text)
        return subprocess.run([sys.executable, str(CHECKER), str(src)], capture_output=True, text=True)


class IncludeCheck(unittest.TestCase):
    def test_accepts_includes_that_point_down_or_sideways(self):
        cases = [
            ("engine/core/A.cpp", '#include "engine/render/B.h"'),  # the engine among itself
            ("game/match/A.cpp", '#include "engine/core/B.h"'),  # game stands on the engine
            ("content/scenes/A.cpp", '#include "game/lobby/B.h"'),  # content on the game's top
            ("app/main.cpp", '#include "content/GameContent.h"'),  # app on content
            ("app/main.cpp", '#include "engine/core/B.h"'),  # skipping layers downwards
            ("game/lobby/A.cpp", '#include "game/ui/B.h"'),  # lobby on the windows below it
            ("game/match/A.cpp", '#include "game/creatures/B.h"'),  # a match holds creatures
            ("game/creatures/A.cpp", '#include "game/creatures/B.h"'),  # within one folder
            ("game/match/A.cpp", '#include "game/data/CipherSettings.h"'),  # generated, judged by its path
            ("engine/nav/A.cpp", '#include "DetourCommon.h"'),  # a library's own header
            ("game/data/A.cpp", "#include <game/lobby/B.h>"),  # angle brackets are not ours
        ]
        for source, include in cases:
            with self.subTest(source=source, include=include):
                result = run_checker({source: include + "\n"})
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                self.assertEqual(result.stdout, "")

    def test_reports_includes_that_point_up(self):
        cases = [
            # (file, include, the rule the message names)
            ("engine/core/A.cpp", '#include "game/match/B.h"', "layer 'engine'"),
            ("engine/ui/A.h", '#include "app/CommandLine.h"', "layer 'engine'"),
            ("game/match/A.cpp", '#include "content/scenes/B.h"', "layer 'game'"),
            ("content/map/A.cpp", '#include "app/DataFolder.h"', "layer 'content'"),
            ("game/creatures/A.cpp", '#include "game/match/B.h"', "game folder 'creatures'"),
            ("game/match/A.cpp", '#include "game/flow/B.h"', "game folder 'match'"),
            ("game/util/A.h", '#include "game/data/B.h"', "game folder 'util'"),
            ("game/ui/A.cpp", '#include "game/lobby/B.h"', "game folder 'ui'"),
            ("game/flow/A.cpp", '  #  include "game/lobby/B.h"', "game folder 'flow'"),
            ("game/lobby/A.cpp", '#include "game/shop/B.h"', "folder 'shop', which has no place"),
            ("game/A.cpp", '#include "game/util/B.h"', "the top of src/game, which has no place"),
        ]
        for source, include, rule in cases:
            with self.subTest(source=source, include=include):
                result = run_checker({source: "// a file\n" + include + "\n"})
                self.assertEqual(result.returncode, 1)
                name = include.split('"')[1]
                self.assertIn(f'src/{source}:2: #include "{name}": ', result.stdout)
                self.assertIn(rule, result.stdout)

    def test_judges_a_relative_include_by_the_file_it_reaches(self):
        result = run_checker({"engine/core/A.cpp": '#include "../../game/match/B.h"\n',
                              "game/match/B.h": "#pragma once\n"})
        self.assertEqual(result.returncode, 1)
        self.assertIn("layer 'engine'", result.stdout)

    def test_reports_every_wrong_include_and_only_those(self):
        result = run_checker({
            "game/data/A.cpp": '#include "game/util/U.h"\n#include "game/match/M.h"\n',
            "engine/core/B.h": '#include "engine/core/C.h"\n#include "content/X.h"\n',
            "app/main.cpp": '#include "game/lobby/L.h"\n',
        })
        self.assertEqual(result.returncode, 1)
        self.assertEqual(sorted(line.split(": ")[0] for line in result.stdout.splitlines()),
                         ["src/engine/core/B.h:2", "src/game/data/A.cpp:2"])


if __name__ == "__main__":
    unittest.main()
