#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the real window on a private X server with real mouse and keyboard input.

The program under test draws the multipliers 1 to 12 in row order, so row r asks r x table.

Usage: drive_window.py mouse|keyboard|error-box|held-keys|held-enter-error-box|long-paste
                       PROGRAM
       drive_window.py screenshot PROGRAM OUTPUT.png [PICTURE.png]
  screenshot: the picture of the documentation, halfway through a drill of the 7 table with two
  wrong answers; with PICTURE, the test that PICTURE is still that picture, pixel for pixel.
"""

import collections
import subprocess
import sys
import tempfile
import time

from tabrelles_test.checks import WAIT_SECONDS, expect, wait_for
from tabrelles_test.client_area import BLANK
from tabrelles_test.real_window import SCREEN_SIZE, RealWindow
from tabrelles_test.script import run_reporting
from tabrelles_test.stages import done_stage, drill_stage, input_stage, verdicts
from tabrelles_test.window import (APPLICATION, BUTTON1, BUTTON2_TOP, BUTTON3, GREEN, QUIT, ROWS,
                                   SCORE, answer_field)

# Longer than the X server's delay before it repeats a held key (660 ms), for a dozen repeats.
HOLD_SECONDS = 1.2


def fill_with_mouse(window, answers):
    for row, answer in zip(ROWS, answers):
        if answer:
            window.click(answer_field(row))
            window.type(answer)


def fill_with_keyboard(window, answers):
    # The draw put the focus in row 1.
    for answer in answers:
        window.type(answer)
        window.key("Tab")


def correct_with_mouse(window, row, answer):
    window.click(answer_field(row))
    window.key("ctrl+a")
    window.type(answer)


def correct_with_keyboard(window, row, answer):
    # From "Vérifier", Tab passes "Quitter" and wraps round to row 1; tabbing into a filled
    # answer selects it, so typing replaces it. Then on to "Vérifier" again.
    window.key(*["Tab"] * (row + 1))
    window.type(answer)
    window.key(*["Tab"] * (13 - row))


# How each step of a drill is done with each input device.
DrillInput = collections.namedtuple("DrillInput", "draw fill check correct restart quit")
DRILL_INPUT = {
    "mouse": DrillInput(
        draw=lambda window: window.click(BUTTON1), fill=fill_with_mouse,
        check=lambda window: window.click(BUTTON2_TOP), correct=correct_with_mouse,
        restart=lambda window: window.click(BUTTON3), quit=lambda window: window.click(QUIT)),
    # The completed check gives the focus to "Recommencer", which gives it to the table number.
    "keyboard": DrillInput(
        draw=lambda window: window.key("Tab", "Return"), fill=fill_with_keyboard,
        check=lambda window: window.key("space"), correct=correct_with_keyboard,
        restart=lambda window: window.key("Return"),
        quit=lambda window: window.key("Tab", "Tab", "space")),
}


def draw_and_check(window, device, table, answers):
    """From the start: table number, draw, answers, check."""
    steps = DRILL_INPUT[device]
    window.expect("the table-number field", input_stage())
    # The field's "0" is selected on activation, so typing replaces it.
    window.type(str(table))
    steps.draw(window)
    window.expect("the twelve questions", drill_stage())
    steps.fill(window, answers)
    steps.check(window)


def first_check(window, device, table, answers):
    """From the start to the verdicts and the score of the first check."""
    draw_and_check(window, device, table, answers)
    window.expect("the verdicts and the score", drill_stage(verdicts(table, answers)))


def whole_drill(program, device, table, wrong_row, wrong_answer):
    """A drill with one wrong answer, corrected, then started again and left."""
    steps = DRILL_INPUT[device]
    answers = [str(row * table) for row in ROWS]
    answers[wrong_row - 1] = wrong_answer
    with RealWindow(program) as window:
        first_check(window, device, table, answers)
        steps.correct(window, wrong_row, str(wrong_row * table))
        steps.check(window)
        window.expect("the time and attempts lines", done_stage())
        steps.restart(window)
        window.expect("the table-number field again", input_stage())
        steps.quit(window)
        window.expect_exit_code_zero()


# A drill of the 3 table whose row 5 is left empty, so that « Vérifier » reports it.
EMPTY_ROW_TABLE = 3
EMPTY_ROW = 5


def answers_with_an_empty_row():
    answers = [str(row * EMPTY_ROW_TABLE) for row in ROWS]
    answers[EMPTY_ROW - 1] = ""
    return answers


def close_error_box_and_finish(window, box):
    """Closes the error box with a fresh Enter, then corrects the empty row and ends the drill
    and the program."""
    window.focus(box)
    window.key("Return")
    wait_for("the error box to close", lambda: not window.other_window())

    # The check stopped at the empty row: the rows above it have their verdicts, the rest nothing.
    stopped = drill_stage([GREEN] * (EMPTY_ROW - 1) + [BLANK] * (13 - EMPTY_ROW))
    stopped[SCORE] = BLANK
    window.expect("the verdicts above the empty answer", stopped)

    window.focus(window.window)
    window.click(answer_field(EMPTY_ROW))
    window.type(str(EMPTY_ROW * EMPTY_ROW_TABLE))
    window.click(BUTTON2_TOP)
    window.expect("the time and attempts lines", done_stage())
    window.click(QUIT)
    window.expect_exit_code_zero()


def with_error_box(program):
    with RealWindow(program) as window:
        draw_and_check(window, "mouse", EMPTY_ROW_TABLE, answers_with_an_empty_row())

        box = wait_for("the error box", window.other_window)
        title = window.xdotool("getwindowname", box)
        expect(title == APPLICATION, f"error box titled {title!r}, expected {APPLICATION!r}")
        close_error_box_and_finish(window, box)


def hold(window, key):
    """Holds `key` down long enough for the X server to repeat it, as a child leaning on it."""
    window.xdotool("keydown", key)
    time.sleep(HOLD_SECONDS)
    window.xdotool("keyup", key)


def with_held_keys(program):
    """A held Enter or Space on « Vérifier » checks once: the drill is done and stays so, where
    the repeats used to press « Recommencer », which the check gave the focus."""
    table = 6
    answers = [str(row * table) for row in ROWS]
    with RealWindow(program) as window:
        window.park_pointer()
        window.expect("the table-number field", input_stage())
        for key in ("Return", "space"):
            window.type(str(table))
            window.key("Tab", "Return")
            window.expect("the twelve questions", drill_stage())
            for answer in answers:
                window.type(answer)
                window.key("Tab")
            hold(window, key)
            window.expect(f"the time and attempts lines after a held {key}", done_stage())
            # Long enough for a stray repeat to have pressed « Recommencer »; the window must
            # still show the drill done.
            time.sleep(0.5)
            window.expect(f"the drill still done after a held {key}", done_stage())
            window.key("Return")
            window.expect("the table-number field again", input_stage())
        window.key("Tab", "Tab", "space")
        window.expect_exit_code_zero()


def with_held_enter_on_error_box(program):
    """Enter held on « Vérifier » with an empty answer: its press opens the error box, and the
    box is still open once the key is released, its repeats not taken for the child's answer. A
    fresh Enter closes it."""
    with RealWindow(program) as window:
        window.park_pointer()
        window.expect("the table-number field", input_stage())
        window.type(str(EMPTY_ROW_TABLE))
        window.key("Tab", "Return")
        window.expect("the twelve questions", drill_stage())
        # The last Tab brings the focus to « Vérifier ».
        fill_with_keyboard(window, answers_with_an_empty_row())
        window.xdotool("keydown", "Return")
        box = wait_for("the error box", window.other_window)
        time.sleep(HOLD_SECONDS)
        window.xdotool("keyup", "Return")
        # Long enough for the program to have taken every repeat.
        time.sleep(0.5)
        expect(window.other_window() == box,
               "the error box closed while Enter was held on « Vérifier »")
        close_error_box_and_finish(window, box)


def with_long_paste(program):
    """A megabyte with spaces pasted into an answer: the error box still fits the screen, and
    the window carries on once it is dismissed."""
    table = 4
    pasted_row = 3
    with RealWindow(program) as window, tempfile.NamedTemporaryFile() as paste:
        paste.write(b"777777 " * ((1 << 20) // 7))
        paste.flush()
        # Foreground, so that it is ended here by its process id.
        clipboard = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-i",
                                      paste.name], env=window.env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        try:
            wait_for("the clipboard to hold the text", lambda: subprocess.run(
                ["xclip", "-selection", "clipboard", "-o", "-target", "TARGETS"],
                env=window.env, capture_output=True, timeout=WAIT_SECONDS).returncode == 0)
            window.expect("the table-number field", input_stage())
            window.type(str(table))
            window.click(BUTTON1)
            window.expect("the twelve questions", drill_stage())
            answers = [str(row * table) for row in ROWS]
            answers[pasted_row - 1] = ""
            fill_with_mouse(window, answers)
            window.click(answer_field(pasted_row))
            window.key("ctrl+v")
            window.click(BUTTON2_TOP)

            box = wait_for("the error box", window.other_window)
            geometry = dict(line.split("=") for line in
                            window.xdotool("getwindowgeometry", "--shell", box).splitlines())
            left, top = int(geometry["X"]), int(geometry["Y"])
            width, height = int(geometry["WIDTH"]), int(geometry["HEIGHT"])
            expect(left >= 0 and top >= 0 and left + width <= SCREEN_SIZE[0]
                   and top + height <= SCREEN_SIZE[1],
                   f"error box {width} x {height} at {left}, {top} is off the screen")
            window.focus(box)
            window.key("Return")
            wait_for("the error box to close", lambda: not window.other_window())
        finally:
            clipboard.kill()
            clipboard.wait(WAIT_SECONDS)

        stopped = drill_stage([GREEN] * (pasted_row - 1) + [BLANK] * (13 - pasted_row))
        stopped[SCORE] = BLANK
        window.expect("the verdicts above the pasted answer", stopped)
        window.focus(window.window)
        window.click(QUIT)
        window.expect_exit_code_zero()


def screenshot(program, output, picture=None):
    table = 7
    answers = [str(row * table) for row in ROWS]
    answers[3] = "27"
    answers[8] = "62"
    with RealWindow(program) as window:
        # Off the window, so no control shows as hovered.
        window.park_pointer()
        first_check(window, "keyboard", table, answers)
        window.save_png(output)
    if picture:
        expect(pixels(output) == pixels(picture),
               f"{picture} is no longer what the window shows, {output}: "
               "scripts/screenshot.sh takes it again")


def pixels(png):
    return subprocess.run(["convert", png, "-depth", "8", "rgb:-"], capture_output=True,
                          check=True, timeout=WAIT_SECONDS).stdout


SCENARIOS = {
    "mouse": lambda program: whole_drill(program, "mouse", 7, wrong_row=5, wrong_answer="36"),
    "keyboard": lambda program: whole_drill(program, "keyboard", 9, wrong_row=3,
                                            wrong_answer="26"),
    "error-box": with_error_box,
    "held-keys": with_held_keys,
    "held-enter-error-box": with_held_enter_on_error_box,
    "long-paste": with_long_paste,
}


def main(argv):
    if len(argv) == 3 and argv[1] in SCENARIOS:
        scenario, args = SCENARIOS[argv[1]], argv[2:]
    elif len(argv) in (4, 5) and argv[1] == "screenshot":
        scenario, args = screenshot, argv[2:]
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return run_reporting(scenario, args)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
