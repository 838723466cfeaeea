#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real window under Adwaita dark, set as a GNOME-like desktop sets it for Qt programs.

Qt's GTK 3 platform theme reads GTK_THEME=Adwaita:dark and hands the program a dark palette.
Every text area is judged from screen grabs by WCAG 2's contrast between its commonest colour
(the background) and the pixel that stands out most from it (the core of the text).

Usage: dark_scheme.py PROGRAM
"""

import os
import sys
import tempfile

from tabrelles_test.checks import expect
from tabrelles_test.real_window import RealWindow
from tabrelles_test.script import run_script
from tabrelles_test.window import (BUTTON1, EDIT1, HEADING, INSTRUCTION_LINE, ROWS, SCORE,
                                   answer_field, question, verdict)

# WCAG 2 level AA: 4.5:1, or 3:1 for large text (the 19 px bold labels and fields).
BODY = 4.5
LARGE = 3.0


def luminance(colour):
    def linear(channel):
        c = channel / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    red, green, blue = (linear(channel) for channel in colour)
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue


def contrast(a, b):
    lighter, darker = sorted((luminance(a), luminance(b)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


def inside(rect, inset=4):
    """A field's text area, without its frame."""
    left, top, width, height = rect
    return (left + inset, top + inset, width - 2 * inset, height - 2 * inset)


def measure(grab, rect):
    """(background, text, contrast) of the area."""
    counts = grab.colours(rect)
    background = counts.most_common(1)[0][0]
    text = max(counts, key=lambda colour: contrast(colour, background))
    return background, text, contrast(text, background)


def expect_readable(window, what, areas):
    """Waits until every area, named in `areas` with its required contrast, reaches it."""
    def shortfalls(grab):
        found = {}
        for name, (rect, required) in areas.items():
            background, text, ratio = measure(grab, rect)
            if ratio < required:
                found[name] = (f"#{bytes(text).hex()} on #{bytes(background).hex()}: "
                               f"{ratio:.2f}:1, needs {required}:1")
        return found

    window.expect_grab(what, shortfalls)


def run(program):
    table = 6
    answers = [str(row * table) for row in ROWS]
    answers[1] = "13"
    with tempfile.TemporaryDirectory() as home:
        # A home of its own, so no setting of the machine's user takes part.
        environment = {"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": "Adwaita:dark",
                       "HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config")}
        with RealWindow(program, environment) as window:
            window.park_pointer()
            # The scheme must be in force, or a light window would pass unseen: Adwaita dark
            # paints the buttons dark grey.
            button, _, _ = measure(window.grab(), inside(BUTTON1))
            expect(luminance(button) <= 0.1,
                   f"the dark scheme is not in force: a button is #{bytes(button).hex()}")
            expect_readable(window, "a readable heading and instruction",
                            {"heading": (HEADING, LARGE), "instruction": (INSTRUCTION_LINE, BODY)})

            # Read away from the focus, whose caret inverts what lies under it.
            window.type(str(table))
            window.key("Tab")
            expect_readable(window, "a readable table number",
                            {"table number": (inside(EDIT1), LARGE)})
            window.key("Return")
            for answer in answers:
                window.type(answer)
                window.key("Tab")
            window.key("space")

            areas = {"score": (SCORE, LARGE), "instruction": (INSTRUCTION_LINE, BODY)}
            for row in ROWS:
                areas[f"question {row}"] = (question(row), LARGE)
                areas[f"answer {row}"] = (inside(answer_field(row)), LARGE)
                areas[f"verdict {row}"] = (verdict(row), LARGE)
            expect_readable(window, "readable questions, answers, verdicts and score", areas)


if __name__ == "__main__":
    sys.exit(run_script(run, sys.argv, __doc__, 1))
