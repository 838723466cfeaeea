#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A whole drill, done from the keyboard and followed as a screen reader follows it.

The program runs on a private X server and session bus with the accessibility (AT-SPI) bus; this
script reads the program's accessible tree live over that bus and listens to the events a screen
reader acts on: focus, caret moves (which Orca takes for the focus, silently), and the "showing"
changes of notifications, which is when Orca speaks them. Two drills run in a row.
The program under test draws the multipliers 1 to 12 in row order, so row r asks r x table.

Usage: screen_reader_drill.py PROGRAM   (with a python3 that has the Atspi bindings: python3-gi)
"""

import os
import sys
import time

from tabrelles_test.atspi_session import Desktop, object_gone
from tabrelles_test.checks import Failure, expect, wait_for
from tabrelles_test.script import run_script
from tabrelles_test.window import (APPLICATION, CHECK_CAPTION, DRAW_CAPTION, INSTRUCTION,
                                   QUIT_CAPTION, RANGE_MESSAGE, RESTART_CAPTION, RIGHT_VERDICT,
                                   TITLE, WRONG_VERDICT, attempts_text, conversion_report,
                                   question_text, score_text, spoken_question, time_text)

TABLE = 7
WRONG_ROW = 3
# Far more than the drill takes; a stuck step fails well before CTest's limit.
DRILL_SECONDS = 90

Atspi = None
GLib = None


def load_atspi(desktop):
    """The bindings find the accessibility bus from the environment when they first need it."""
    global Atspi, GLib
    os.environ["DISPLAY"] = desktop.env["DISPLAY"]
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = desktop.env["DBUS_SESSION_BUS_ADDRESS"]
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi as atspi, GLib as glib
    Atspi, GLib = atspi, glib


def pump():
    """Delivers the events that have arrived to the listener."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def unless_gone(read, *args):
    """What `read(*args)` returns, or None if what it reads has gone: a window that closes can
    still be listed for a moment after it can no longer be read. Any other error stands."""
    try:
        return read(*args)
    except GLib.Error as error:
        if object_gone(error):
            return None
        raise


def settled(what, probe):
    """Waits for `probe` to hold, delivering events meanwhile; returns its value."""

    def pumped():
        pump()
        return probe()

    return wait_for(what, pumped)


class Node:
    """What a screen reader reads of one accessible object."""

    def __init__(self, accessible):
        self.accessible = accessible
        self.role = accessible.get_role_name()
        self.name = accessible.get_name()
        self.description = accessible.get_description()
        states = accessible.get_state_set()
        self.showing = states.contains(Atspi.StateType.SHOWING)
        self.visible = states.contains(Atspi.StateType.VISIBLE)
        self.focused = states.contains(Atspi.StateType.FOCUSED)

    def __repr__(self):
        flags = [flag for flag in ("showing", "visible", "focused") if getattr(self, flag)]
        return f"<{self.role} {self.name!r} {' '.join(flags)}>"


class ScreenReader:
    """Reads the program's tree and keeps the events that make a screen reader speak."""

    def __init__(self):
        self.heard = []
        self.app = None
        # Kept on self: the bindings drop a listener nobody holds.
        self._listener = Atspi.EventListener.new(self._on_event)
        for event in ("object:state-changed:showing", "object:state-changed:focused",
                      "object:text-caret-moved", "window:activate"):
            self._listener.register(event)

    def _on_event(self, event):
        try:
            source = Node(event.source)
        except GLib.Error:
            return
        if event.type == "object:state-changed:showing":
            # Orca speaks a notification, name and all, when it starts showing.
            if event.detail1 and source.role == "notification":
                self.heard.append(("notification", source.name))
        elif event.type == "object:state-changed:focused":
            if event.detail1:
                self.heard.append(("focus", source.role, source.name))
        elif event.type == "object:text-caret-moved":
            self.heard.append(("caret", source.role, source.name))
        else:
            self.heard.append(("window", source.role, source.name))

    def attach(self):
        def application():
            desktop = Atspi.get_desktop(0)
            for index in range(desktop.get_child_count()):
                app = desktop.get_child_at_index(index)
                if app is not None and app.get_name() == APPLICATION:
                    return app
            return None

        self.app = settled("the program on the accessibility bus", application)
        # Every read goes to the program, never to a copy of what it said before.
        self.app.set_cache_mask(Atspi.Cache.NONE)

    def nodes(self):
        """Every object of every window, those of a window that goes as it is read left out."""
        found = []

        def walk(accessible, into):
            into.append(Node(accessible))
            for index in range(accessible.get_child_count()):
                child = accessible.get_child_at_index(index)
                if child is not None:
                    walk(child, into)
            return into

        for index in range(self.app.get_child_count()):
            window = self.app.get_child_at_index(index)
            if window is not None:
                found += unless_gone(walk, window, []) or []
        return found

    def find(self, role, name):
        matches = [node for node in self.nodes() if node.role == role and node.name == name]
        expect(len(matches) == 1, f"{len(matches)} {role} named {name!r}, expected one")
        return matches[0]

    def focus(self):
        focused = [node for node in self.nodes() if node.focused]
        return focused[0] if len(focused) == 1 else None

    def wait_focus(self, role, name):
        def arrived():
            node = self.focus()
            return node if node and (node.role, node.name) == (role, name) else None

        try:
            return settled(f"the focus on the {role} {name!r}", arrived)
        except Failure as failure:
            raise Failure(f"{failure}; it is on {self.focus()}") from None

    def wait_heard(self, *expected):
        """Waits until `expected` have all been heard since the last call, in that order; returns
        all that was heard meanwhile."""

        def all_heard():
            position = 0
            for item in self.heard:
                if position < len(expected) and matches(expected[position], item):
                    position += 1
            return position == len(expected)

        try:
            settled(f"{expected} to be heard", all_heard)
        except Failure as failure:
            raise Failure(f"{failure}; heard {self.heard}") from None
        heard = list(self.heard)
        self.heard.clear()
        return heard


def matches(expected, item):
    """Compares what was heard with what was expected; a name given as a set is any of them,
    for a text that varies from run to run."""
    if len(expected) != len(item):
        return False
    for want, got in zip(expected, item):
        if got not in (want if isinstance(want, set) else {want}):
            return False
    return True


def expect_showing(reader, role, name, showing):
    node = reader.find(role, name)
    expect(node.showing == showing and node.visible == showing,
           f"{node}: expected {'showing' if showing else 'neither showing nor visible'}")


def field_name(row):
    return spoken_question(row, TABLE)


def drill(program):
    with Desktop() as desktop:
        load_atspi(desktop)
        reader = ScreenReader()
        desktop.start([program], {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                                  "QT_QPA_PLATFORM": "xcb"})
        main_window = wait_for("the window to map", lambda: desktop.visible_windows(
            "--name", f"^{TITLE}$"))[0]
        desktop.focus(main_window)
        reader.attach()
        deadline = time.monotonic() + DRILL_SECONDS

        def step(name):
            if time.monotonic() > deadline:
                raise Failure(f"the drill took too long, at {name}")
            print(f"-- {name}", flush=True)

        step("start: the table-number field speaks the instruction")
        windows = [node for node in reader.nodes()
                   if node.name == TITLE and node.role != "label"]
        expect(len(windows) == 1, f"expected one window named {TITLE!r}: {windows}")
        reader.wait_focus("text", INSTRUCTION)
        for name in (DRAW_CAPTION, QUIT_CAPTION):
            expect_showing(reader, "push button", name, True)
        for name in (CHECK_CAPTION, RESTART_CAPTION):
            expect_showing(reader, "push button", name, False)
        hidden_fields = [node for node in reader.nodes() if node.role == "text" and not node.name]
        expect(len(hidden_fields) == 12 and not any(n.showing for n in hidden_fields),
               f"expected 12 hidden, unnamed answer fields, found {hidden_fields}")
        reader.heard.clear()

        step("a number out of range is announced and the focus goes back to the field")
        desktop.type("25")
        desktop.key("Tab")
        reader.wait_focus("push button", DRAW_CAPTION)
        desktop.key("space")
        reader.wait_heard(("notification", RANGE_MESSAGE),
                          ("focus", "text", INSTRUCTION))

        step("draw: each answer field speaks its question")
        desktop.type(str(TABLE))
        desktop.key("Tab", "space")
        reader.wait_focus("text", field_name(1))
        for row in range(1, 13):
            expect_showing(reader, "text", field_name(row), True)
            expect_showing(reader, "label", question_text(row, TABLE), True)
        expect_showing(reader, "text", INSTRUCTION, False)
        expect_showing(reader, "push button", DRAW_CAPTION, False)
        expect_showing(reader, "push button", CHECK_CAPTION, True)

        def type_answers(wrong_row=None):
            """From the first field on, each answer then Tab, up to « Vérifier »."""
            for row in range(1, 13):
                reader.wait_focus("text", field_name(row))
                desktop.type(str(row * TABLE + (1 if row == wrong_row else 0)))
                desktop.key("Tab")
            reader.wait_focus("push button", CHECK_CAPTION)

        def check_all_right():
            """Space on « Vérifier » with every answer right, the second check of its drill."""
            reader.heard.clear()
            desktop.key("space")
            reader.wait_heard(("notification", score_text(12)),
                              ("notification", {time_text(s) for s in range(DRILL_SECONDS + 1)}),
                              ("notification", attempts_text(2)),
                              ("focus", "push button", RESTART_CAPTION))

        step("answers typed field after field, one of them wrong")
        type_answers(WRONG_ROW)
        reader.heard.clear()

        step("check: the score is announced, each field tells its verdict")
        desktop.key("space")
        reader.wait_heard(("notification", score_text(11)))
        for row in range(1, 13):
            verdict = WRONG_VERDICT if row == WRONG_ROW else RIGHT_VERDICT
            field = reader.find("text", field_name(row))
            expect(field.description == verdict, f"{field} describes {field.description!r}")
        expect_showing(reader, "label", WRONG_VERDICT, True)
        verdicts = [n for n in reader.nodes() if n.role == "label" and n.name == RIGHT_VERDICT]
        expect(len(verdicts) == 11 and all(n.showing for n in verdicts),
               f"expected 11 showing right verdicts, found {verdicts}")

        step("back to the wrong answer, corrected, checked again: done")
        desktop.key(*["shift+Tab"] * (13 - WRONG_ROW))
        field = reader.wait_focus("text", field_name(WRONG_ROW))
        expect(field.description == WRONG_VERDICT, f"{field} describes {field.description!r}")
        desktop.type(str(WRONG_ROW * TABLE))
        desktop.key(*["Tab"] * (13 - WRONG_ROW))
        reader.wait_focus("push button", CHECK_CAPTION)
        check_all_right()
        expect_showing(reader, "push button", CHECK_CAPTION, False)
        expect_showing(reader, "push button", RESTART_CAPTION, True)

        step("restart: back to the instruction, the rows out of reach")
        desktop.key("space")
        reader.wait_focus("text", INSTRUCTION)
        expect_showing(reader, "push button", RESTART_CAPTION, False)
        expect_showing(reader, "push button", DRAW_CAPTION, True)
        for row in range(1, 13):
            expect_showing(reader, "text", field_name(row), False)

        step("second draw: the first field speaks its question, though the last drill filled it")
        reader.heard.clear()
        desktop.type(str(TABLE))
        desktop.key("Tab", "space")
        first_field = ("focus", "text", field_name(1))
        heard = reader.wait_heard(first_field)
        # Orca takes a caret move for the focus, and then keeps quiet when the focus comes.
        moves = [item for item in heard[:heard.index(first_field)] if item[0] == "caret"]
        expect(not moves, f"caret moves before the focus reached the first field: {moves}")

        step("an empty answer in the first check: the error box is an alert, the score is silent")
        desktop.key(*["Tab"] * 12)
        reader.wait_focus("push button", CHECK_CAPTION)
        reader.heard.clear()
        desktop.key("space")

        def alert():
            # A window that is closing can still be counted but no longer fetched, or fetched but
            # no longer read: either way it has closed.
            for index in range(reader.app.get_child_count()):
                child = reader.app.get_child_at_index(index)
                node = unless_gone(Node, child) if child is not None else None
                if node is not None and node.role == "alert":
                    return node
            return None

        box = settled("the error box", alert)
        expect(box.name == APPLICATION, f"the error box is named {box.name!r}")
        texts = []
        ok_button = None
        stack = [box.accessible]
        while stack:
            accessible = stack.pop()
            node = Node(accessible)
            texts.append(node.name)
            if node.role == "push button":
                ok_button = accessible
            children = (accessible.get_child_at_index(i)
                        for i in range(accessible.get_child_count()))
            stack += [child for child in children if child is not None]
        expect(conversion_report("") in texts,
               f"the error box reads {texts}")
        expect(ok_button is not None, "the error box has no button")
        empty = [item for item in reader.heard if item == ("notification", "")]
        expect(not empty, f"an empty line was announced: {reader.heard}")
        ok_button.do_action(0)
        settled("the error box to close", lambda: alert() is None)

        step("second drill answered and checked: done again")
        desktop.focus(main_window)
        reader.wait_focus("push button", CHECK_CAPTION)
        desktop.key(*["shift+Tab"] * 12)
        type_answers()
        check_all_right()


if __name__ == "__main__":
    sys.exit(run_script(drill, sys.argv, __doc__, 1))
