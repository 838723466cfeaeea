#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Windows program under Wine on a private Xvfb: what a child sees of it and does with it.

Texts are read back with French OCR, so that a lost accent shows: a character set or a font
that drops one reads differently. Wine draws Arial as Liberation Sans, as Debian does.

Wine draws Windows' frame, as no window manager runs here; with `undecorated`, Wine leaves the
frame to a window manager, and the client area stands alone where the frame would have put it.
With --dpi, the window is only placed and closed, on a screen scaled to that resolution, where
it must come out the design's size, scaled, and centred all the same.

Usage: wine_program.py PROGRAM.exe SCREENSHOT.png [undecorated]
       wine_program.py PROGRAM.exe --dpi DPI
"""

import sys

from tabrelles_test.checks import expect, wait_for
from tabrelles_test.client_area import FIELD
from tabrelles_test.ocr import wait_for_text
from tabrelles_test.real_window import RealWindow
from tabrelles_test.script import run_reporting
from tabrelles_test.window import (BUTTON1, DOOR, EDIT1, INSTRUCTION, QUIT, RANGE_MESSAGE,
                                   RED, TIME_LINE, TITLE, conversion_report)

TITLE_AND_INSTRUCTION = (0, 0, 451, 72)


def run(program, screenshot, windows_frame):
    with RealWindow(program, windows_frame=windows_frame) as window:
        window.park_pointer()
        window.expect("the table-number field", {EDIT1: FIELD})

        icons = wait_for("the window's icons", window.offered_icons)
        expect((32, 32) in icons, f"the window offers icons of {sorted(icons)}, expected 32 x 32")

        quit_colours = window.grab().colours(QUIT)
        expect(quit_colours[DOOR], f"no door glyph on « Quitter »: {quit_colours.most_common(6)}")

        window.expect_text("the heading", TITLE_AND_INSTRUCTION, TITLE)
        window.expect_text("the instruction", TITLE_AND_INSTRUCTION, INSTRUCTION)
        window.save_png(screenshot)

        window.type("25")
        window.click(BUTTON1)
        window.expect("the range message", {TIME_LINE: RED})
        window.expect_text("the range message", TIME_LINE, RANGE_MESSAGE)

        window.click(EDIT1)
        window.key("ctrl+a")
        window.type("sept")
        window.click(BUTTON1)
        box = wait_for("the error box", window.other_window)
        wait_for_text("the error box", lambda: window.window_png(box), conversion_report("sept"))
        window.focus(box)
        window.key("Return")
        wait_for("the error box to close", lambda: not window.other_window())

        window.focus(window.window)
        window.click(QUIT)
        window.expect_exit_code_zero()


def run_scaled(program, dpi):
    with RealWindow(program, dpi=dpi) as window:
        window.key("alt+F4")
        window.expect_exit_code_zero()


def main(argv):
    if len(argv) == 3 or len(argv) == 4 and argv[3] == "undecorated":
        return run_reporting(run, [argv[1], argv[2], len(argv) == 3])
    if len(argv) == 4 and argv[2] == "--dpi" and argv[3].isdigit():
        return run_reporting(run_scaled, [argv[1], int(argv[3])])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
