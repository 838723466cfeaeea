# SPDX-License-Identifier: GPL-3.0-or-later
"""What each stage of a drill shows, control by control: on the desktop and in the browser."""

from .client_area import BLANK, DRAWN, FIELD
from .window import (ANSWERS, ATTEMPTS_LINE, BLACK, BLUE, BUTTON1, BUTTON2_TOP, BUTTON3, EDIT1,
                     GREEN, QUESTIONS, QUIT, RED, ROWS, SCORE, TIME_LINE, TIME_LINE_START,
                     VERDICTS, answer_field, question, verdict)


def input_stage():
    expected = {EDIT1: FIELD, BUTTON1: DRAWN, BUTTON2_TOP: BLANK, BUTTON3: BLANK, QUIT: DRAWN,
                TIME_LINE_START: BLANK, ATTEMPTS_LINE: BLANK}
    for row in ROWS:
        expected.update({question(row): BLANK, answer_field(row): BLANK, verdict(row): BLANK})
    return expected


def drill_stage(verdict_colours=None):
    """Before the first check without verdict colours; after a check, one colour per row."""
    expected = {EDIT1: BLANK, BUTTON2_TOP: DRAWN, BUTTON3: BLANK, QUIT: DRAWN,
                TIME_LINE_START: BLANK, ATTEMPTS_LINE: BLANK,
                SCORE: BLUE if verdict_colours else BLANK}
    for row in ROWS:
        expected.update({question(row): BLACK, answer_field(row): FIELD,
                         verdict(row): verdict_colours[row - 1] if verdict_colours else BLANK})
    return expected


def done_stage():
    expected = drill_stage([GREEN] * 12)
    del expected[TIME_LINE_START]
    expected.update({BUTTON2_TOP: BLANK, BUTTON3: DRAWN, TIME_LINE: BLUE, ATTEMPTS_LINE: BLUE})
    return expected


def verdicts(table, answers):
    return [GREEN if answers[row - 1] == str(row * table) else RED for row in ROWS]


# The controls each stage shows, by name.
ALWAYS_SHOWN = {"Label1", "Label12", "BitBtn1"}


def input_controls(message=False):
    """`message`: after a rejected table number."""
    return ALWAYS_SHOWN | {"Edit1", "Button1"} | ({"Label24"} if message else set())


def drill_controls(checked=False):
    shown = ALWAYS_SHOWN | {"Button2"} | set(QUESTIONS) | set(ANSWERS)
    if checked:
        shown |= set(VERDICTS) | {"Label23"}
    return shown


def done_controls():
    return (drill_controls(checked=True) - {"Button2"}) | {"Label24", "Label25", "Button3"}
