#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The scripts' table of the window's design, tabrelles_test/window.py, against the C++ tests'
own, WindowDesign, as window_design_table prints it: the same texts and rectangles under the
same names.

Usage: window_design_test.py WINDOW_DESIGN_TABLE
"""

import json
import subprocess
import sys
import unittest

from tabrelles_test import window

PROGRAM = None


def plain(value):
    """A value of window.py as JSON has it: tuples and ranges as lists."""
    if isinstance(value, (tuple, range)):
        return [plain(item) for item in value]
    return value


class WindowDesignTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        done = subprocess.run([PROGRAM], capture_output=True, check=True, timeout=60)
        cls.table = json.loads(done.stdout.decode("utf-8"))

    def test_constants(self):
        for name, expected in self.table["constants"].items():
            with self.subTest(name):
                self.assertEqual(plain(getattr(window, name)), expected)

    def test_functions(self):
        for function, arguments, expected in self.table["calls"]:
            with self.subTest(f"{function}({', '.join(map(repr, arguments))})"):
                self.assertEqual(plain(getattr(window, function)(*arguments)), expected)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    PROGRAM = sys.argv.pop()
    unittest.main()
