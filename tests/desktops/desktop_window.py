#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real window under a window manager from Debian, on a private X server.

Where the frame leaves a client area that holds the controls and the window fits the screen,
it keeps its designed 451 x 778 pixels, frame included, centred on the desktop; a thicker frame
makes it just large enough for the controls. On a screen it does not fit, it is shrunk into
the screen's work area, the range message of a rejected draw comes into view, and Tab still
brings « Quitter » into view. A window already up when the window manager starts, as when the
program starts with the session, is framed late and placed again.

Usage: desktop_window.py openbox|metacity|kwin SCENARIO PROGRAM
SCENARIO is one of desktop, no-side-borders (openbox), thick-frame (metacity), netbook, scaled,
late-frame.
PROGRAM prints a line for each control that takes the focus (focus_reporting_tabrelles).
"""

import collections
import queue
import subprocess
import sys
import tempfile
import threading

from tabrelles_test import window_managers
from tabrelles_test.checks import WAIT_SECONDS, Failure, expect, expect_exit_code_zero, wait_for
from tabrelles_test.client_area import Grab
from tabrelles_test.script import run_reporting
from tabrelles_test.window import (BUTTON1, CONTENT_SIZE, CREAM, DESIGN_SIZE, DOOR, DRAW_CAPTION,
                                   EDIT1, QUIT, QUIT_CAPTION, RANGE_MESSAGE, RED, TITLE, WHITE)
from tabrelles_test.xvfb import XServer

# How the program's report names the table-number field, which has no caption: by its class.
TABLE_FIELD = "TEdit"
# Nothing is drawn there at start but the background; a scroll bar would be.
SCROLL_BAR_STRIP = 12

# Screen, frame and Qt scale factor of each scenario; whether the window manager starts only once
# the window has mapped, and in how many rounds, each on a desktop of its own.
Scenario = collections.namedtuple("Scenario", "screen frame scale fits manager_later rounds",
                                  defaults=(False, 1))
SCENARIOS = {
    "desktop": Scenario((1280, 1024), "default", None, True),
    "no-side-borders": Scenario((1280, 1024), "no-side-borders", None, True),
    "thick-frame": Scenario((1280, 1024), "thick", None, True),
    # A netbook's screen.
    "netbook": Scenario((1024, 600), "default", None, False),
    # A full HD screen at 200 %: Qt sees 960 x 540.
    "scaled": Scenario((1920, 1080), "default", "2", False),
    # The program in the session's autostart, its window up before the window manager runs.
    # Where a late frame puts the window can turn on a race, lost in only some starts (under
    # KWin, about one in five if the program places the frame's corner), so the rounds give it
    # several chances.
    "late-frame": Scenario((1280, 1024), "default", None, True, manager_later=True, rounds=12),
}


def inside(inner, outer):
    return (outer[0] <= inner[0] and outer[1] <= inner[1]
            and inner[0] + inner[2] <= outer[0] + outer[2]
            and inner[1] + inner[3] <= outer[1] + outer[3])


class Desktop(XServer):
    """Xvfb, a window manager and the program; all end, by process, when the block is left."""

    def __init__(self, manager, scenario, program):
        width, height = scenario.screen
        super().__init__(f"{width}x{height}x24")
        self.manager_name = manager
        self.scenario = scenario
        self.program = program
        self.processes = []
        self.home = None
        self.app = None
        self.window = None
        self.reports = queue.Queue()

    def _start(self):
        super()._start()
        self.home = tempfile.TemporaryDirectory(prefix="desktop-home-")
        env = {k: v for k, v in self.env.items() if not k.startswith(("XDG_", "GTK_"))}
        env["QT_QPA_PLATFORM"] = "xcb"
        self.env = window_managers.window_manager_env(env, self.home.name)
        if not self.scenario.manager_later:
            self._start_manager()

        app_env = dict(self.env)
        if self.scenario.scale:
            app_env["QT_SCALE_FACTOR"] = self.scenario.scale
        self.app = subprocess.Popen([self.program], env=app_env, stdout=subprocess.PIPE,
                                    stderr=subprocess.DEVNULL, text=True)
        self.processes.insert(0, self.app)
        threading.Thread(target=self._read_reports, daemon=True).start()
        self.window = wait_for("the window to map", self._main_window)
        if self.scenario.manager_later:
            self._start_manager()
            # Not every window manager hands a window it finds already up the focus; the child
            # would click it.
            self.xdotool("windowactivate", "--sync", self.window)

    def _start_manager(self):
        self.processes.append(window_managers.start_window_manager(
            self.manager_name, self.scenario.frame, self.env, self.home.name, WAIT_SECONDS,
            Failure))

    def _stop(self):
        for process in self.processes:
            window_managers.end(process)
        if self.home is not None:
            self.home.cleanup()
        super()._stop()

    def _read_reports(self):
        for line in self.app.stdout:
            self.reports.put(line.rstrip("\n").split(" "))

    def _main_window(self):
        if self.app.poll() is not None:
            raise Failure(f"the program ended with exit code {self.app.returncode} at start")
        windows = self.visible_windows("--pid", str(self.app.pid))
        return windows[0] if len(windows) == 1 else None

    def geometry(self):
        """The frame's extents and the client area, once the manager has told the extents."""
        extents = window_managers.frame_extents(self.env, self.window, WAIT_SECONDS)
        if extents is None:
            return None
        return extents, window_managers.client_rect(self.env, self.window, WAIT_SECONDS)

    def grab(self, rect):
        return Grab(self.grab_screen(rect, "ppm:-"))

    def next_report(self, what):
        """The next focus report, as (name, whole rectangle, shown rectangle)."""
        try:
            words = self.reports.get(timeout=WAIT_SECONDS)
        except queue.Empty:
            raise Failure(f"no focus report after {what}") from None
        expect(len(words) >= 11 and words[0] == "focus" and words[5] == "shown",
               f"unexpected report {' '.join(words)}")
        return (" ".join(words[10:]), tuple(int(n) for n in words[1:5]),
                tuple(int(n) for n in words[6:10]))

    def tab_to(self, name):
        """Presses Tab in the window and returns once the program reports the focus on the control
        called `name`, having handled every event before the key. Reports of the window getting
        the focus back may come first."""
        self.focus(self.window)
        self.xdotool("key", "Tab")
        while self.next_report(f"Tab to {name}")[0] != name:
            pass

    def expect_exit_code_zero(self):
        expect_exit_code_zero(self.app)


def expected_outer(extents, screen):
    """Designed size, grown for a thick frame, centred on the screen (frame included)."""
    left, right, top, bottom = extents
    width = max(DESIGN_SIZE[0], CONTENT_SIZE[0] + left + right)
    height = max(DESIGN_SIZE[1], CONTENT_SIZE[1] + top + bottom)
    return ((screen[0] - width) // 2, (screen[1] - height) // 2, width, height)


def outer_rect(extents, client):
    left, right, top, bottom = extents
    return (client[0] - left, client[1] - top, client[2] + left + right,
            client[3] + top + bottom)


def fits_as_designed(desktop):
    """Size, centring, no scroll bar, a resize, maximising and restoring left alone, and the
    close box ending the program with code 0."""
    seen = {}

    def placed_as_designed():
        seen["geometry"] = desktop.geometry()
        if not seen["geometry"]:
            return False
        extents, client = seen["geometry"]
        return outer_rect(extents, client) == expected_outer(extents, desktop.scenario.screen)

    def last():
        if not seen.get("geometry"):
            return ": no frame extents"
        extents, client = seen["geometry"]
        return (f": frame extents {extents}, outer rectangle {outer_rect(extents, client)}, "
                f"expected {expected_outer(extents, desktop.scenario.screen)}")

    wait_for("the designed size, centred", placed_as_designed, last)
    extents, client = seen["geometry"]
    width, height = client[2], client[3]
    expected = {EDIT1: "a text field", BUTTON1: "drawn", QUIT: "drawn",
                (width - SCROLL_BAR_STRIP, 80, SCROLL_BAR_STRIP, 600): "blank",
                (0, height - SCROLL_BAR_STRIP, 330, SCROLL_BAR_STRIP): "blank"}

    def shows_without_scroll_bars():
        grab = desktop.grab(client)
        seen["wrong"] = []
        for rect, what in expected.items():
            counts = grab.colours(rect)
            area = rect[2] * rect[3]
            ok = {"a text field": counts[WHITE] > area // 2, "drawn": counts[CREAM] < area,
                  "blank": counts[CREAM] == area}[what]
            if not ok:
                seen["wrong"].append(f"{rect} should show {what}: {counts.most_common(2)}")
        return not seen["wrong"]

    wait_for("the controls in place and no scroll bar", shows_without_scroll_bars,
             lambda: "".join(f"\n  {wrong}" for wrong in seen["wrong"]))

    # The child's own resize stays. Once the program has answered a later key, it has seen the
    # resize and sent the window manager anything it meant to do about it.
    desktop.next_report("the window opened")
    desktop.xdotool("windowsize", desktop.window, "300", "400")
    wait_for("the child's resize", lambda: desktop.geometry()[1][2:] == (300, 400))
    desktop.tab_to(DRAW_CAPTION)
    size = desktop.geometry()[1][2:]
    expect(size == (300, 400), f"the client area went back to {size} after the child's resize")
    maximised_and_restored(desktop)
    window_managers.close_politely(desktop.env, TITLE, WAIT_SECONDS)
    desktop.expect_exit_code_zero()


def maximised_and_restored(desktop):
    """Maximising fills the work area and restoring brings back the window as the child left it,
    with nothing placed by the program in between, though the frame may change meanwhile."""
    before = desktop.geometry()
    window_managers.set_maximised(desktop.env, desktop.window, True, WAIT_SECONDS)
    seen = {}

    def maximised():
        seen["geometry"] = desktop.geometry()
        seen["state"] = window_managers.maximised(desktop.env, desktop.window, WAIT_SECONDS)
        # KWin sets no work area here, which leaves windows the whole screen.
        seen["work area"] = (window_managers.work_area(desktop.env, WAIT_SECONDS)
                             or (0, 0, *desktop.scenario.screen))
        return (seen["state"] and seen["geometry"]
                and outer_rect(*seen["geometry"]) == seen["work area"])

    wait_for("the window maximised", maximised, lambda: f": {seen}")
    # Where the maximised frame differs, Qt may tell the program so only at the next exposure
    # of the window, as when another window has passed over it.
    desktop.pass_a_window_over()
    desktop.tab_to(QUIT_CAPTION)
    expect(maximised(), f"the maximised window did not stay so: {seen}")

    window_managers.set_maximised(desktop.env, desktop.window, False, WAIT_SECONDS)
    wait_for("the window restored",
             lambda: not window_managers.maximised(desktop.env, desktop.window, WAIT_SECONDS)
             and desktop.geometry() == before,
             lambda: f": {desktop.geometry()}, expected {before}")
    desktop.tab_to(TABLE_FIELD)
    expect(desktop.geometry() == before,
           f"the restored window went to {desktop.geometry()}, expected {before}")


def red_box(grab, size):
    """The smallest rectangle (left, top, width, height) around the red pixels of a grab of
    `size`, and how many they are; None where there are none."""
    width, height = size
    red = bytes(RED)
    xs, ys = [], []
    for y in range(height):
        line = grab.pixels[3 * y * grab.width:3 * (y * grab.width + width)]
        for x in range(width):
            if line[3 * x:3 * x + 3] == red:
                xs.append(x)
                ys.append(y)
    if not xs:
        return None
    return (min(xs), min(ys), max(xs) + 1 - min(xs), max(ys) + 1 - min(ys)), len(xs)


def range_message_in_view(desktop, client):
    """25 typed and « Tirage au sort » pressed: the range message, in red, whole on the screen."""
    desktop.type("25")
    desktop.tab_to(DRAW_CAPTION)
    desktop.key("space")
    while desktop.next_report("the rejected draw")[0] != TABLE_FIELD:
        pass
    scale = int(desktop.scenario.scale or 1)
    seen = {}

    def message_shown():
        seen["red"] = red_box(desktop.grab(client), client[2:])
        if seen["red"] is None:
            return False
        (left, top, width, height), count = seen["red"]
        # Clear of the client area's edges, which would cut it, and as large as the text.
        return (left > 0 and top > 0 and left + width < client[2] and top + height < client[3]
                and width >= 300 * scale and height >= 10 * scale and count >= 200 * scale)

    wait_for(f"« {RANGE_MESSAGE} » in red, whole, in a client area at {client}", message_shown,
             lambda: f": red pixels {seen.get('red')}")


def shrunk_into_the_screen(desktop):
    """Inside the screen's work area, the range message shown where the child sees it, and
    « Quitter » reached with Tab and shown whole."""
    screen = (0, 0, *desktop.scenario.screen)
    seen = {}

    def inside_the_work_area():
        seen["geometry"] = desktop.geometry()
        seen["work area"] = window_managers.work_area(desktop.env, WAIT_SECONDS)
        if not seen["geometry"] or not seen["work area"]:
            return False
        outer = outer_rect(*seen["geometry"])
        return inside(outer, screen) and inside(outer, seen["work area"])

    wait_for("the window inside the work area", inside_the_work_area,
             lambda: f": {seen}")
    client = seen["geometry"][1]

    # The window manager hands the new window the focus, which Qt gives to Edit1.
    desktop.next_report("the window opened")
    range_message_in_view(desktop, client)
    name = TABLE_FIELD
    tabs = 0
    while name != QUIT_CAPTION:
        tabs += 1
        expect(tabs <= 4, "Tab never reached « Quitter »")
        desktop.xdotool("key", "Tab")
        name, whole, shown = desktop.next_report("Tab")
    # The report maps Qt's own coordinates to the screen's pixels; where a frame of an odd
    # number of pixels puts the client area at a half coordinate, it may be a pixel out.
    slack = int(desktop.scenario.scale or 1) - 1
    around_client = (client[0] - slack, client[1] - slack, client[2] + 2 * slack,
                     client[3] + 2 * slack)
    expect(shown == whole and inside(whole, around_client) and inside(whole, screen),
           f"« Quitter » at {whole}, shown {shown}, in a client area at {client} "
           f"on a screen {screen}")

    def door_drawn():
        return desktop.grab(whole).colours((0, 0, whole[2], whole[3]))[DOOR] >= 20

    wait_for("the door glyph of « Quitter » on the screen", door_drawn)
    desktop.xdotool("key", "space")
    desktop.expect_exit_code_zero()


def main(argv):
    if (len(argv) != 4 or argv[1] not in window_managers.FRAMES or argv[2] not in SCENARIOS
            or SCENARIOS[argv[2]].frame not in window_managers.FRAMES[argv[1]]):
        print(__doc__, file=sys.stderr)
        return 2
    return run_reporting(on_the_desktop, (argv[1], SCENARIOS[argv[2]], argv[3]))


def on_the_desktop(manager, scenario, program):
    for round_number in range(1, scenario.rounds + 1):
        try:
            with Desktop(manager, scenario, program) as desktop:
                (fits_as_designed if scenario.fits else shrunk_into_the_screen)(desktop)
        except Failure as failure:
            if scenario.rounds == 1:
                raise
            raise Failure(f"round {round_number} of {scenario.rounds}: {failure}") from None


if __name__ == "__main__":
    sys.exit(main(sys.argv))
