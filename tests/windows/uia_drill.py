#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What Windows' screen readers read of the shipped program, through a whole drill under Wine.

Narrator and NVDA read a Qt program through its UI Automation tree. Wine 8 cannot read that tree
from another process, so a stand-in for Windows' uiautomationcore.dll, put in the test prefix's
system folder and loaded by the program alone, reads it from inside: each time uia_poke asks
the program's windows for their root, it writes the tree it finds below it, and it records every
UI Automation event raised. The drill is done from the keyboard, as a child who cannot see the
screen would, with the multipliers that the program draws itself, read from the answers' names;
once, the window goes to the taskbar and comes back, which uia_poke has it do.

Usage: uia_drill.py PROGRAM.exe STAND_IN.dll POKE.exe
"""

import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

from tabrelles_test.checks import WAIT_SECONDS, expect, wait_for
from tabrelles_test.real_window import RealWindow
from tabrelles_test.script import run_script
from tabrelles_test.window import (APPLICATION, CHECK_CAPTION, DRAW_CAPTION, INSTRUCTION,
                                   QUIT, QUIT_CAPTION, RANGE_MESSAGE, RESTART_CAPTION,
                                   RIGHT_VERDICT, TITLE, WRONG_VERDICT, attempts_text,
                                   conversion_report, question_text, score_text,
                                   spoken_question)
from tabrelles_test.wine import WINE

# UI Automation's numbers for what the test reads (UIAutomationClient.h).
CONTROL_TYPES = {50000: "Button", 50004: "Edit", 50006: "Image", 50020: "Text", 50025: "Custom",
                 50026: "Group", 50032: "Window", 50033: "Pane"}
FOCUS_CHANGED = 20005
NOTIFICATION_KIND_OTHER = 4
NOTIFICATION_PROCESSING_IMPORTANT_ALL = 0
# The elements that only hold others, unnamed: Qt lists them all the same.
CONTAINER_TYPES = {"Group", "Pane"}

TABLE = 7
WRONG_ROW = 3
TIME_LINE = re.compile(r"Tu as mis \d+ secondes pour faire tout juste!")


def prompt(table):
    return f"Donne les réponses aux questions sur le livret de {table}"


class Tree:
    """A window's tree as the stand-in read it: its elements, depth first."""

    def __init__(self, record):
        self.window = record["tree"]
        self.focus = record["focus"]
        self.elements = record["elements"]
        for element in self.elements:
            element["type"] = CONTROL_TYPES.get(element["type"], element["type"])
        self.root = self.elements[0]

    def below(self):
        """The elements below the window but the unnamed containers."""
        return [e for e in self.elements[1:]
                if e["name"] or e["type"] not in CONTAINER_TYPES]

    def controls(self):
        """What a screen reader goes through below the window: (control type, name) of every
        element but the containers, and the value and description of each field."""
        found = []
        for element in self.below():
            if element["type"] == "Edit":
                found.append((element["type"], element["name"], element["value"],
                              element["description"]))
            else:
                found.append((element["type"], element["name"]))
        return found

    def expect_focus(self, control_type, name):
        number = next(number for number, known in CONTROL_TYPES.items() if known == control_type)
        expect(self.focus == {"type": number, "name": name},
               f"the focus is on {self.focus}, expected the {control_type} {name!r}")
        # The error box's button box says it has the focus as well, as its OK does.
        focused = [(e["type"], e["name"]) for e in self.below() if e["focused"]]
        expect(focused == [(control_type, name)], f"elements with the keyboard focus: {focused}, "
               f"expected only the {control_type} {name!r}")


class Automation:
    """The program's UI Automation as the stand-in inside it records it."""

    def __init__(self, window, poke, log):
        self.window = window
        self.poke = poke
        self.log = log
        self.main_window = None
        self.focus_seen = 0

    def records(self):
        if not self.log.exists():
            return []
        # A line still being written has no line end yet.
        lines = self.log.read_text(encoding="utf-8").split("\n")[:-1]
        return [json.loads(line) for line in lines]

    def trees(self):
        """Has the stand-in read the tree of every window of the program; returns them, the
        main window's first."""
        before = len(self.records())
        done = subprocess.run([WINE, self.poke], env=self.window.env, capture_output=True,
                              timeout=4 * WAIT_SECONDS)
        read = [Tree(r) for r in self.records()[before:] if "tree" in r]
        expect(read and done.returncode == len(read),
               f"{done.returncode} windows asked for their tree, {len(read)} read")
        read.sort(key=lambda tree: tree.root["name"] != TITLE)
        expect(read[0].root["name"] == TITLE and read[0].root["type"] == "Window",
               f"the main window's tree starts with {read[0].root}")
        self.main_window = read[0].window
        return read

    def trees_when(self, what, ready):
        """Reads the windows' trees until `ready` finds what it waits for in them."""
        last = []

        def probe():
            last[:] = self.trees()
            return ready(last)

        return wait_for(what, probe, lambda: f": last read {[t.controls() for t in last]}")

    def tree(self):
        """The main window's tree, when it is the only window."""
        read = self.trees()
        expect(len(read) == 1, f"{len(read)} windows, expected the main window alone")
        return read[0]

    def to_taskbar_and_back(self):
        """Minimises the program's window and restores it, as its caption's button and the
        taskbar do; each returns once the window has handled it."""
        for command in ("minimise", "restore"):
            done = subprocess.run([WINE, self.poke, command], env=self.window.env,
                                  capture_output=True, timeout=4 * WAIT_SECONDS)
            expect(done.returncode == 1,
                   f"{done.returncode} windows took « {command} », expected one")

    def notifications(self):
        return [r for r in self.records() if "notification" in r]

    def wait_for_notifications(self, count):
        return wait_for(f"{count} notifications", lambda: len(self.notifications()) >= count,
                        lambda: f": {[n['notification'] for n in self.notifications()]}")

    def focus_moves(self):
        """The names and control types of the elements that took the focus since last asked,
        as focus events announced them, each once however often it was announced."""
        events = [r["element"] for r in self.records() if r.get("event") == FOCUS_CHANGED]
        moves = []
        for element in events[self.focus_seen:]:
            move = (CONTROL_TYPES.get(element["type"], element["type"]), element["name"])
            if not moves or moves[-1] != move:
                moves.append(move)
        self.focus_seen = len(events)
        return moves

    def expect_focus_moves(self, what, expected):
        moves = wait_for(f"the focus to move {what}", lambda: self._moves_ending(expected[-1]))
        expect(moves == expected, f"the focus moved {what} through {moves}, expected {expected}")

    def _moves_ending(self, last):
        events = [r["element"] for r in self.records() if r.get("event") == FOCUS_CHANGED]
        if not events or (CONTROL_TYPES.get(events[-1]["type"]), events[-1]["name"]) != last:
            return None
        return self.focus_moves()


def expect_controls(what, tree, expected):
    found = tree.controls()
    expect(found == expected, f"{what}: the window reads\n  {found}\nexpected\n  {expected}")


# The window's controls are read in the order they were made, which is not the screen's: the
# score line after « Vérifier », the range message and the time and attempts lines last.

def table_choice(typed="0", range_message=False):
    controls = [("Text", TITLE), ("Text", INSTRUCTION), ("Edit", INSTRUCTION, typed, ""),
                ("Button", DRAW_CAPTION), ("Button", QUIT_CAPTION)]
    return controls + [("Text", RANGE_MESSAGE)] * range_message


def drill(multipliers, answers, verdicts=None, lines=()):
    """The window during a drill: the rows, with their verdicts after a check, then the lines
    under them, the first the score."""
    controls = [("Text", TITLE), ("Text", prompt(TABLE))]
    for row, multiplier in enumerate(multipliers):
        verdict = verdicts[row] if verdicts else ""
        controls += [("Text", question_text(multiplier, TABLE)),
                     ("Edit", spoken_question(multiplier, TABLE), answers[row], verdict)]
        if verdicts:
            controls.append(("Text", verdict))
    done = len(lines) == 3
    if not done:
        controls.append(("Button", CHECK_CAPTION))
    controls += [("Text", line) for line in lines[:1]] + [("Button", QUIT_CAPTION)]
    if done:
        controls += [("Button", RESTART_CAPTION), ("Text", lines[1]), ("Text", lines[2])]
    return controls


def multipliers_read(tree):
    names = [e["name"] for e in tree.elements if e["type"] == "Edit"]
    found = [re.fullmatch(rf"(\d+) fois {TABLE}", name) for name in names]
    expect(len(found) == 12 and all(found)
           and sorted(int(m[1]) for m in found) == list(range(1, 13)),
           f"answer fields named {names}, expected k fois {TABLE} for k from 1 to 12")
    return [int(m[1]) for m in found]


def run(program, stand_in, poke):
    system = pathlib.Path(os.environ["WINEPREFIX"]) / "drive_c/windows/system32"
    shutil.copyfile(stand_in, system / "uiautomationcore.dll")
    with tempfile.TemporaryDirectory() as scratch:
        log = pathlib.Path(scratch) / "uia.jsonl"
        environment = {"TABRELLES_UIA_LOG": "Z:" + str(log).replace("/", "\\"),
                       "WINEDLLOVERRIDES": "mscoree,mshtml=;uiautomationcore=n"}
        with RealWindow(program, environment) as window:
            window.park_pointer()
            drive(window, Automation(window, poke, log))


def drive(window, uia):
    # Wine hands the window the focus that the test gave its X window in its own time.
    tree = uia.trees_when("the window to take the focus",
                          lambda trees: len(trees) == 1 and trees[0].focus and trees[0])
    expect_controls("as it opens", tree, table_choice())
    tree.expect_focus("Edit", INSTRUCTION)
    uia.focus_moves()

    # A number out of range: the message is announced, the focus back on the table number.
    window.type("25")
    window.key("Tab", "space")
    uia.wait_for_notifications(1)
    uia.expect_focus_moves("to the draw and back", [("Button", DRAW_CAPTION),
                                                    ("Edit", INSTRUCTION)])
    tree = uia.tree()
    expect_controls("after a number out of range", tree, table_choice("25", True))
    tree.expect_focus("Edit", INSTRUCTION)

    # The draw: twelve questions, the focus on the first answer.
    window.key("ctrl+a")
    window.type(str(TABLE))
    window.key("Tab", "Return")
    tree = uia.trees_when("the twelve questions", lambda trees: len(trees) == 1 and sum(
        e["type"] == "Edit" for e in trees[0].elements) == 12 and trees[0])
    multipliers = multipliers_read(tree)
    names = [spoken_question(m, TABLE) for m in multipliers]
    expect_controls("after the draw", tree, drill(multipliers, [""] * 12))
    tree.expect_focus("Edit", names[0])
    uia.expect_focus_moves("to the draw and the first answer", [("Button", DRAW_CAPTION),
                                                                 ("Edit", names[0])])

    # Every answer typed, one wrong, moving on with Tab in row order to « Vérifier ».
    answers = [str(m * TABLE) for m in multipliers]
    answers[WRONG_ROW - 1] = str(multipliers[WRONG_ROW - 1] * TABLE + 1)
    for answer in answers:
        window.type(answer)
        window.key("Tab")
    uia.expect_focus_moves("through the answers",
                           [("Edit", name) for name in names[1:]] + [("Button", CHECK_CAPTION)])
    window.key("space")
    uia.wait_for_notifications(2)
    verdicts = [RIGHT_VERDICT] * 12
    verdicts[WRONG_ROW - 1] = WRONG_VERDICT
    tree = uia.tree()
    expect_controls("after the first check", tree,
                    drill(multipliers, answers, verdicts, [score_text(11)]))
    tree.expect_focus("Button", CHECK_CAPTION)

    # The wrong answer corrected: from « Vérifier », past « Quitter » and round to the row.
    window.key(*["Tab"] * (WRONG_ROW + 1))
    window.key("ctrl+a")
    answers[WRONG_ROW - 1] = str(multipliers[WRONG_ROW - 1] * TABLE)
    window.type(answers[WRONG_ROW - 1])
    window.key(*["Tab"] * (13 - WRONG_ROW))
    uia.expect_focus_moves("round to the wrong answer and back",
                           [("Button", QUIT_CAPTION)] +
                           [("Edit", name) for name in names] + [("Button", CHECK_CAPTION)])
    window.key("space")
    uia.wait_for_notifications(5)
    uia.expect_focus_moves("to « Recommencer »", [("Button", RESTART_CAPTION)])
    time_line = uia.notifications()[3]["notification"]
    expect(TIME_LINE.fullmatch(time_line), f"time line announced as {time_line!r}")
    tree = uia.tree()
    expect_controls("after the last check", tree,
                    drill(multipliers, answers, [RIGHT_VERDICT] * 12,
                          [score_text(12), time_line, attempts_text(2)]))
    tree.expect_focus("Button", RESTART_CAPTION)

    # Sent to the taskbar and brought back, the window gives the focus back where it was, and
    # says nothing of lines it has said already.
    uia.focus_moves()
    uia.to_taskbar_and_back()
    moves = wait_for("the focus back with the window", uia.focus_moves)
    expect(moves == [("Button", RESTART_CAPTION)], "coming back, the window moved the focus "
           f"through {moves}, expected « {RESTART_CAPTION} »")
    # No window manager gives its X window the keyboard again.
    window.focus(window.window)

    # Back to the table number, then an error box for a number that is not one.
    window.key("Return")
    uia.expect_focus_moves("back to the table number", [("Edit", INSTRUCTION)])
    expect_controls("after « Recommencer »", uia.tree(), table_choice())
    window.key("ctrl+a")
    window.type("sept")
    window.key("Tab", "space")
    box = wait_for("the error box", window.other_window)
    box_tree = uia.trees_when("the error box's tree, with the focus",
                              lambda trees: len(trees) == 2 and trees[1].focus and trees)[1]
    expect(box_tree.root["type"] == "Window" and box_tree.root["name"] == APPLICATION,
           f"the error box reads as {box_tree.root}")
    box_texts = [e["name"] for e in box_tree.elements[1:] if e["type"] == "Text"]
    expect(conversion_report("sept") in box_texts, f"the error box's texts are {box_texts}, "
           f"expected {conversion_report('sept')!r}")
    box_tree.expect_focus("Button", "OK")
    window.focus(box)
    window.key("Return")
    wait_for("the error box to close", lambda: not window.other_window())

    window.focus(window.window)
    window.click(QUIT)
    window.expect_exit_code_zero()
    expect_announcements(uia, time_line)


def expect_announcements(uia, time_line):
    """One notification for each line as it showed or changed, from the main window, in
    order, spoken in full and none dropped; none again as the window came back from the
    taskbar, which would have come before the program ended."""
    expected = [("Label24", RANGE_MESSAGE), ("Label23", score_text(11)),
                ("Label23", score_text(12)), ("Label24", time_line),
                ("Label25", attempts_text(2))]
    found = [(n["activity"], n["notification"]) for n in uia.notifications()]
    expect(found == expected, f"announced {found}, expected {expected}")
    for notification in uia.notifications():
        expect(notification["window"] == uia.main_window
               and notification["kind"] == NOTIFICATION_KIND_OTHER
               and notification["processing"] == NOTIFICATION_PROCESSING_IMPORTANT_ALL,
               f"announcement {notification}, expected from window {uia.main_window}, each to "
               "be spoken")


if __name__ == "__main__":
    sys.exit(run_script(run, sys.argv, __doc__, 3))
