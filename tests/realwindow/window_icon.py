#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The icons the real window offers the desktop (_NET_WM_ICON), read on a private Xvfb.

Panels and task switchers on dense screens ask for twice the usual size. The window must offer
its 32 x 32 drawing and a 64 x 64 rendering that is the same drawing with doubled pixels, so
that they need not enlarge the small one smoothly.

Usage: window_icon.py PROGRAM
"""

import sys

from tabrelles_test.checks import expect, wait_for
from tabrelles_test.real_window import RealWindow
from tabrelles_test.script import run_script


def doubled(pixels, size):
    return [pixels[(y // 2) * size + x // 2] for y in range(2 * size) for x in range(2 * size)]


def run(program):
    with RealWindow(program) as window:
        icons = wait_for("the window's icons", window.offered_icons)
        sizes = sorted(icons)
        expect((32, 32) in icons and (64, 64) in icons,
               f"the window offers icons of {sizes}, expected 32 x 32 and 64 x 64")
        expect(icons[(64, 64)] == doubled(icons[(32, 32)], 32),
               "the 64 x 64 icon is not the 32 x 32 one with doubled pixels")


if __name__ == "__main__":
    sys.exit(run_script(run, sys.argv, __doc__, 1))
