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

import os
import subprocess
import sys
import tempfile
import unicodedata

from tabrelles_test.checks import WAIT_SECONDS, Failure, wait_for
from tabrelles_test.client_area import FIELD
from tabrelles_test.real_window import RealWindow
from tabrelles_test.script import run_reporting
from tabrelles_test.window import (BUTTON1, DOOR, EDIT1, INSTRUCTION, QUIT, RANGE_MESSAGE,
                                   RED, TIME_LINE, TITLE, conversion_report)

TITLE_AND_INSTRUCTION = (0, 0, 451, 72)


def words(text):
    """The text as OCR gives it, with typographic apostrophes made plain and spaces folded."""
    text = unicodedata.normalize("NFC", text).replace("\u2019", "'").replace("\u2018", "'")
    return " ".join(text.split())


def read_text(png):
    done = subprocess.run(["tesseract", png, "-", "-l", "fra", "--psm", "6"],
                          capture_output=True, text=True, timeout=WAIT_SECONDS)
    if done.returncode != 0:
        raise Failure(f"tesseract failed: {done.stderr.strip()}")
    return words(done.stdout)


def expect_text(what, png, expected):
    """OCR may run two words together where the instruction's letters stand closer: the letters
    and their order count, not the spaces."""
    found = read_text(png)
    if expected.replace(" ", "") not in found.replace(" ", ""):
        raise Failure(f"{what} reads {found!r}, expected it to contain {expected!r}")


def grab_area(window, rect, output):
    """Saves `rect` of the client area, enlarged three times, which OCR reads best."""
    left, top, width, height = rect
    subprocess.run(["import", "-silent", "-window", "root", "-crop",
                    f"{width}x{height}+{window.origin[0] + left}+{window.origin[1] + top}",
                    "+repage", "-resize", "300%", output],
                   env=window.env, check=True, timeout=WAIT_SECONDS)


def run(program, screenshot, windows_frame):
    with RealWindow(program, windows_frame=windows_frame) as window, \
            tempfile.TemporaryDirectory() as scratch:
        window.park_pointer()
        window.expect("the table-number field", {EDIT1: FIELD})

        icons = wait_for("the window's icons", window.offered_icons)
        if (32, 32) not in icons:
            raise Failure(f"the window offers icons of {sorted(icons)}, expected 32 x 32")

        quit_colours = window.grab().colours(QUIT)
        if not quit_colours[DOOR]:
            raise Failure(f"no door glyph on « Quitter »: {quit_colours.most_common(6)}")

        heading = os.path.join(scratch, "heading.png")
        grab_area(window, TITLE_AND_INSTRUCTION, heading)
        expect_text("the heading", heading, TITLE)
        expect_text("the instruction", heading, INSTRUCTION)
        window.save_png(screenshot)

        window.type("25")
        window.click(BUTTON1)
        window.expect("the range message", {TIME_LINE: RED})
        message = os.path.join(scratch, "range.png")
        grab_area(window, TIME_LINE, message)
        expect_text("the range message", message, RANGE_MESSAGE)

        window.click(EDIT1)
        window.key("ctrl+a")
        window.type("sept")
        window.click(BUTTON1)
        box = wait_for("the error box", window.other_window)
        boxed = os.path.join(scratch, "box.png")
        wait_for("the error box drawn", lambda: subprocess.run(
            ["import", "-silent", "-window", box, "-resize", "300%", boxed], env=window.env,
            timeout=WAIT_SECONDS).returncode == 0)
        expect_text("the error box", boxed, conversion_report("sept"))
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
