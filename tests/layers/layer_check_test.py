#!/usr/bin/env python3
"""The layer checker on small trees of its own, made and removed by each test."""

import contextlib
import io
import pathlib
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # nothing left beside the sources
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import layer_check  # noqa: E402


def write_tree(root, files):
    for name, text in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


def run_checker(files):
    """(exit status, output) of the checker on a tree of the given files."""
    with tempfile.TemporaryDirectory() as scratch:
        root = pathlib.Path(scratch)
        write_tree(root, files)
        output = io.StringIO()
        with contextlib.redirect_stdout(output):
            status = layer_check.main(["--root", str(root), "--report"])
        return status, output.getvalue()


# A tree that keeps the rule, with test code that breaks it and must be left out.
ALLOWED = {
    "console/screen.h": '#pragma once\n#include "platform/key.h"\n',
    "platform/key.h": "#pragma once\n",
    "console/screen_test.cpp": '#include "app/loop.h"\n',
    "console/testing/fake.h": '#include "app/loop.h"\n',
    "tests/e2e/run.cpp": '#include "app/loop.h"\n',
    "bench/time.cpp": '#include "app/loop.h"\n',
    "build-web/generated.h": '#include "app/loop.h"\n',
}


class CheckerOnATree(unittest.TestCase):
    def test_a_tree_that_keeps_the_rule_passes(self):
        status, output = run_checker(ALLOWED)
        self.assertEqual(status, 0, output)
        self.assertIn("includes that run up: 0", output)
        self.assertIn("folder cycles: 0", output)

    def test_an_upward_include_is_listed_with_its_line_and_its_cycle(self):
        files = dict(ALLOWED)
        files["platform/key.cpp"] = '#include "platform/key.h"\n#include "console/screen.h"\n'
        status, output = run_checker(files)
        self.assertEqual(status, 1)
        self.assertIn('platform/key.cpp:2: #include "console/screen.h": platform/ -> console/ runs up', output)
        self.assertNotIn("console/screen.h:", output)
        self.assertIn("cycle: console -> platform -> console", output)
        self.assertIn("includes that run up: 1", output)

    def test_a_cycle_through_a_chain_of_allowed_includes_fails(self):
        files = {
            "app/a.cpp": '#include "screens/b.h"\n',
            "screens/b.h": '#include "console/c.h"\n',
            "console/c.h": '#include "app/a.h"\n',
        }
        status, output = run_checker(files)
        self.assertEqual(status, 1)
        self.assertIn("cycle: app -> screens -> console -> app", output)

    def test_a_folder_with_no_layer_is_refused(self):
        status, output = run_checker({"gadgets/g.cpp": "\n"})
        self.assertEqual(status, 1)
        self.assertIn("gadgets/g.cpp: gadgets/ -> gadgets/: a folder with no layer", output)


# (including file, included path, the kind of offence or None when allowed)
RULE_CASES = [
    ("programs/web/main.cpp", "frontends/web/browser/web_frontend.h", None),
    ("programs/web/main.cpp", "setup/setup_dialogue.h", None),
    ("programs/web/main.cpp", "programs/zonedial/x.h", "sideways"),
    ("launch/make_frontend.cpp", "frontends/terminal/terminal_frontend.h", None),
    ("app/main.cpp", "frontends/terminal/terminal_frontend.h", "front-end"),
    ("console/console.cpp", "frontends/headless/headless_frontend.h", "front-end"),
    ("app/working_directory.cpp", "launch/session_options.h", None),
    ("setup/setup_options.cpp", "launch/session_options.h", None),
    ("launch/run.cpp", "app/prompt_loop.h", "sideways"),
    ("app/working_directory.cpp", "setup/settings_files.h", "sideways"),
    ("setup/main.cpp", "app/session_options.h", "sideways"),
    ("app/working_directory.cpp", "settings/settings_files.h", None),
    ("options/options_menu.cpp", "notepad/notepad.h", None),
    ("notepad/notepad.cpp", "options/help.h", "sideways"),
    ("screens/local_screens.cpp", "notepad/notepad.h", "sideways"),
    ("settings/home_areas.cpp", "directory/prefix_lookup.h", None),
    ("directory/prefix_lookup.cpp", "settings/settings_files.h", "sideways"),
    ("directory/prefix_lookup.h", "program/session_state.h", None),
    ("program/session_state.h", "directory/prefix_lookup.h", "sideways"),
    ("screens/local_screens.cpp", "directory/prefix_lookup.h", None),
    ("directory/prefix_lookup.cpp", "screens/local_screens.h", "up"),
    ("program/session_state.h", "settings/settings_files.h", "sideways"),
    ("console/console.h", "program/session_state.h", "up"),
    ("platform/frontend.h", "console/console.h", "up"),
    ("frontends/web/dom_keys.cpp", "frontends/window/window_keys.h", "sideways"),
    ("frontends/web/browser/web_frontend.cpp", "frontends/common/frame_render.h", None),
    ("frontends/window/window_frontend.cpp", "platform/frontend.h", None),
    ("frontends/web/browser/web_main.cpp", "app/prompt_loop.h", "up"),
    ("frontends/common/frame_render.h", "frontends/window/window_keys.h", "sideways"),
    ("console/console.cpp", "console/testing/scripted_frontend.h", "test code"),
    ("app/main.cpp", "tests/e2e/golden.h", "test code"),
    ("app/main.cpp", "tools/font.h", "no layer"),
]


class HouseRule(unittest.TestCase):
    def test_each_pair_of_folders(self):
        layers = layer_check.layer_of_folder()
        for source_file, included, expected in RULE_CASES:
            with self.subTest(source=source_file, included=included):
                source = layer_check.folder_of(pathlib.PurePosixPath(source_file).parts)
                target_parts = pathlib.PurePosixPath(included).parts
                self.assertEqual(layer_check.judge(source, target_parts, layers), expected)


if __name__ == "__main__":
    unittest.main()
