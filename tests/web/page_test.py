#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the page in headless chromium (and, in one scenario, firefox-esr), served on
127.0.0.1, with real keyboard, mouse and touch input as a child gives it; reads back what it shows
from its elements, what a screen reader gets, screenshots, pixel colours and OCR.

The program in SCRIPTED_DIST draws the multipliers 1 to 12 in row order, so row r asks
r x table; DIST holds the program as shipped.

Usage: page_test.py SCENARIO DIST SCRIPTED_DIST SCREENSHOT_DIR
"""

import contextlib
import hashlib
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

from tabrelles_test.browser import CTRL, DESKTOP, SHIFT, Browser, Device, StaticServer
from tabrelles_test.checks import WAIT_SECONDS, Failure, expect, wait_for
from tabrelles_test.client_area import ClientArea, Grab
from tabrelles_test.firefox import Firefox
from tabrelles_test.script import run_script
from tabrelles_test.stages import (done_controls, done_stage, drill_controls, drill_stage,
                                   input_controls, input_stage, verdicts)
from tabrelles_test.window import (ANSWERS, BLUE, CHECK_CAPTION, CONTENT_SIZE, CREAM, DESIGN,
                                   DRAW_CAPTION, GREEN, INSTRUCTION, QUESTIONS, QUIT_CAPTION,
                                   RANGE_MESSAGE, RED, RESTART_CAPTION, RIGHT_VERDICT, ROWS,
                                   SELF_SIZING, TAB_ORDER, TITLE, VERDICTS, WRONG_VERDICT,
                                   attempts_text, conversion_report, prompt_text, question_text,
                                   score_text, spoken_question, time_text)

# Where the page lies on the server: in a folder of a site, as a school's may be.
SITE_FOLDER = "ecole/tabrelles/"
PAGE = "tabrelles.html"
# The program's time to load and start on a busy machine.
START_SECONDS = 4 * WAIT_SECONDS
# The box's title comes from the page's file name.
APPLICATION_TITLE = "Tabrelles"
ENDED_MESSAGE = "L'entraînement est terminé. Tu peux fermer cette page."
# The error icon's red.
ICON_RED = (0xD9, 0x26, 0x2C)

# Everything a test reads of the page at once: the window's controls, where they lie in the
# client area (its scrolled content, in the design's coordinates) and in the viewport, what has
# the focus and what keyboard it asks for, the error box and the page that takes over at the end.
STATE = r"""(() => {
  const byId = (id) => document.getElementById(id);
  const shown = (e) => !e.hidden && e.getClientRects().length > 0;
  const edges = (e) => { const r = e.getBoundingClientRect();
                         return [r.left, r.top, r.right, r.bottom]; };
  const client = byId("client");
  const outer = client.getBoundingClientRect();
  const inner = [outer.left + client.clientLeft, outer.top + client.clientTop];
  const view = visualViewport;
  const visible = [Math.max(inner[0], view.offsetLeft), Math.max(inner[1], view.offsetTop),
                   Math.min(inner[0] + client.clientWidth, view.offsetLeft + view.width),
                   Math.min(inner[1] + client.clientHeight, view.offsetTop + view.height)];
  const origin = [inner[0] - client.scrollLeft, inner[1] - client.scrollTop];
  const controls = {};
  for (const e of byId("sheet").children) {
    if (e.id.endsWith("-description")) continue;
    const r = e.getBoundingClientRect();
    const described = e.getAttribute("aria-describedby");
    controls[e.id] = {
      shown: shown(e), edges: edges(e),
      box: [r.left - origin[0], r.top - origin[1], r.width, r.height],
      text: e.tagName === "INPUT" ? e.value : e.textContent,
      colour: getComputedStyle(e).color,
      name: e.getAttribute("aria-label"),
      description: described && byId(described).textContent,
      // Across, by a whole pixel; down, by more than the rounding of a line's height.
      cut: e.tagName !== "INPUT" &&
           (e.scrollWidth > e.clientWidth || e.scrollHeight > e.clientHeight + 1)};
  }
  const focus = document.activeElement;
  const box = byId("errorbox");
  const icon = box.querySelector("svg");
  return {
    controls, visible, origin,
    client: {box: [inner[0], inner[1], client.clientWidth, client.clientHeight],
             scroll: [client.scrollWidth - client.clientWidth,
                      client.scrollHeight - client.clientHeight],
             background: getComputedStyle(client).backgroundColor},
    window: edges(byId("window")), viewport: [innerWidth, innerHeight],
    focus: focus ? focus.id : "",
    selection: focus && focus.tagName === "INPUT" ?
        [focus.selectionStart, focus.selectionEnd] : null,
    keyboard: focus && focus.tagName === "INPUT" ?
        {mode: focus.inputMode, enter: focus.enterKeyHint,
         capitalize: focus.getAttribute("autocapitalize"),
         correct: focus.getAttribute("autocorrect"), spellcheck: focus.spellcheck} : null,
    box: {open: box.open, modal: box.matches(":modal"), edges: edges(box),
          title: byId("errorbox-title").textContent,
          message: byId("errorbox-message").textContent,
          details: shown(byId("errorbox-details")), detailsOpen: byId("errorbox-details").open,
          full: byId("errorbox-full").textContent,
          icon: box.open && shown(icon) ? edges(icon) : null},
    sheet: shown(byId("sheet")),
    status: {shown: shown(byId("status")), message: byId("message").textContent,
             again: shown(byId("again"))},
    title: document.title,
  };
})()"""

# Keeps what the live region holds after each change to it, as a screen reader hears it: a
# line added is spoken, a line that stays is not spoken again. Counts the error box's openings
# and its close events, which come a moment after it closed.
LISTEN = r"""(() => {
  const announcer = document.getElementById("announcer");
  window.tabrellesHeard = [];
  new MutationObserver(() => tabrellesHeard.push(
      [...announcer.children].map((line) => line.textContent)))
    .observe(announcer, {childList: true, subtree: true, characterData: true});
  const box = document.getElementById("errorbox");
  window.tabrellesBoxOpenings = 0;
  window.tabrellesBoxClosings = 0;
  new MutationObserver(() => { if (box.open) ++tabrellesBoxOpenings; })
    .observe(box, {attributes: true, attributeFilter: ["open"]});
  box.addEventListener("close", () => ++tabrellesBoxClosings);
  return true;
})()"""


class State:
    """The page as STATE reads it."""

    def __init__(self, raw):
        self.raw = raw
        self.controls = raw["controls"]
        self.focus = raw["focus"]
        self.box = raw["box"]
        self.status = raw["status"]

    def __getitem__(self, key):
        return self.raw[key]

    def shown(self):
        return {name for name, control in self.controls.items() if control["shown"]}

    def text(self, name):
        return self.controls[name]["text"]

    def colour(self, name):
        return self.controls[name]["colour"]

    def in_view(self, name, across=True):
        """Whether the control lies wholly in the part of the client area on the screen;
        `across` False: from top to bottom, and its start."""
        left, top, right, bottom = self.raw["visible"]
        c_left, c_top, c_right, c_bottom = self.controls[name]["edges"]
        # Half a pixel either way, for the rounding of scroll positions.
        inside = top - 0.5 <= c_top and c_bottom <= bottom + 0.5 and left - 0.5 <= c_left
        return inside and (c_right <= right + 0.5 if across else c_left < right)

    def summary(self):
        return (f": shown {sorted(self.shown())}, focus {self.focus!r}, "
                f"selection {self.raw['selection']}, box open {self.box['open']}, "
                f"status {self.status}")


def css_colour(rgb):
    return "rgb({}, {}, {})".format(*rgb)


def crop(png, rect, image_format):
    left, top, width, height = (round(value) for value in rect)
    return subprocess.run(
        ["convert", "png:-", "-crop", f"{width}x{height}+{left}+{top}", "+repage",
         f"{image_format}:-"],
        input=png, capture_output=True, check=True, timeout=WAIT_SECONDS).stdout


class Site:
    """A site whose folder SITE_FOLDER holds a dist's files, and the page under other names
    too, in a temporary folder."""

    def __init__(self, dist, page_names=()):
        self.root = tempfile.TemporaryDirectory()
        self.folder = pathlib.Path(self.root.name) / SITE_FOLDER
        self.page_names = page_names
        self.serve(dist)

    def serve(self, dist):
        """Puts `dist`'s files in the folder in place of any before, as a new version's upload
        does."""
        shutil.rmtree(self.folder, ignore_errors=True)
        self.folder.mkdir(parents=True)
        dist = pathlib.Path(dist).resolve()
        for entry in dist.iterdir():
            (self.folder / entry.name).symlink_to(entry)
        for name in self.page_names:
            (self.folder / name).symlink_to(dist / PAGE)

    def close(self):
        self.root.cleanup()


class Page(ClientArea):
    """The page in a browser, from a site on a server: what it shows, and a child's hands on
    it."""

    def __init__(self, browser, site, server, screenshots):
        self.browser = browser
        self.site = site
        self.server = server
        self.screenshots = pathlib.Path(screenshots)

    def navigate(self, name=PAGE):
        self.browser.navigate(self.server.url + SITE_FOLDER + name)

    def open(self, name=PAGE):
        self.navigate(name)
        self.wait_started()

    def probe(self, expression):
        """The value of `expression`, or None while no document answers, between two."""
        try:
            return self.browser.evaluate(expression)
        except Failure:
            return None

    def wait_started(self):
        """Waits for the program to have started in a page loaded afresh, then listens to
        its live region."""
        wait_for("the program to start", lambda: self.probe(
            "document.readyState === 'complete' && Boolean(window.Module && Module.calledRun)"
            " && !window.tabrellesHeard"),
            lambda: f": the page says {self.browser.evaluate('document.body.innerText')!r}",
            START_SECONDS)
        self.browser.evaluate(LISTEN)

    def state(self):
        return State(self.browser.evaluate(STATE))

    def until(self, what, condition):
        """Waits until `condition` holds of the page's state; returns that state."""
        last = {}

        def holds():
            last["state"] = self.state()
            return condition(last["state"]) and last["state"]
        return wait_for(what, holds, lambda: last["state"].summary())

    def expect_shown(self, what, names):
        """Waits until the window shows the controls `names`, and no other."""
        state = self.until(what, lambda state: state.shown() == set(names))
        check_layout(state)
        return state

    def heard(self):
        return self.browser.evaluate("tabrellesHeard")

    def box_openings(self):
        """How many times the error box opened since this was last asked."""
        return self.browser.evaluate(
            "(() => { const count = tabrellesBoxOpenings; tabrellesBoxOpenings = 0;"
            " return count; })()")

    def box_closings(self):
        """How many close events the error box had since this was last asked."""
        return self.browser.evaluate(
            "(() => { const count = tabrellesBoxClosings; tabrellesBoxClosings = 0;"
            " return count; })()")

    def expect_announced(self, since, lines):
        """Waits for the live region to be given `lines` after what it held at `since` (a
        length of heard()): emptied first if it held anything, then filled in a later task, so
        that a screen reader speaks each line, even one it spoke last time."""
        heard = wait_for(f"the announcement of {lines}", lambda: (
            heard if (heard := self.heard())[since:] and heard[-1] == lines else None),
            lambda: f": the live region held {self.heard()[since:]}")
        before = heard[since - 1] if since else []
        expected = ([[]] if before else []) + [lines]
        expect(heard[since:] == expected,
               f"the live region held {heard[since:]}, expected {expected}")

    def point(self, name):
        """The middle of the element of id `name`, in the viewport."""
        return self.browser.evaluate(
            f"(() => {{ const r = document.getElementById('{name}').getBoundingClientRect();"
            " return [r.left + r.width / 2, r.top + r.height / 2]; })()")

    def click(self, name):
        self.browser.click(*self.point(name))

    def tap(self, name):
        self.browser.tap(*self.point(name))

    def tap_design(self, x, y):
        """A tap at a point of the client area as designed."""
        origin = self.state()["origin"]
        self.browser.tap(origin[0] + x, origin[1] + y)

    def tab_to(self, name):
        for _ in range(len(TAB_ORDER) + 2):
            if self.state().focus == name:
                return
            self.browser.press("Tab")
        raise Failure(f"Tab never reached {name}")

    def grab(self):
        """The client area's pixels, as in the design's coordinates when it is not scrolled."""
        return Grab(crop(self.browser.screenshot_png(), self.state()["client"]["box"], "ppm"))

    def png(self, rect):
        """A rectangle of the client area, not scrolled, as a PNG image."""
        left, top = self.state()["client"]["box"][:2]
        x, y, width, height = rect
        return crop(self.browser.screenshot_png(), (left + x, top + y, width, height), "png")

    def save(self, name):
        self.screenshots.mkdir(parents=True, exist_ok=True)
        (self.screenshots / f"{name}.png").write_bytes(self.browser.screenshot_png())

    def expect_no_page_errors(self):
        expect(not self.browser.page_errors,
               f"the page reported errors: {self.browser.page_errors}")


CAPTIONS = {"Button1": DRAW_CAPTION, "Button2": CHECK_CAPTION, "Button3": RESTART_CAPTION,
            "BitBtn1": QUIT_CAPTION}


def check_layout(state):
    """Every shown control where the design puts it, its text drawn whole; the buttons'
    captions; the instruction clear of the table number's field."""
    misplaced = {}
    for name in state.shown():
        box = [round(value, 1) for value in state.controls[name]["box"]]
        expected = DESIGN[name][:2] if name in SELF_SIZING else DESIGN[name]
        if any(abs(found - wanted) > 0.5 for found, wanted in zip(box, expected)):
            misplaced[name] = box
    expect(not misplaced, f"controls away from their design places: {misplaced}")
    captions = {name: state.text(name) for name in CAPTIONS
                if name in state.shown() and state.text(name).strip() != CAPTIONS[name]}
    expect(not captions, f"buttons captioned {captions}")
    cut = sorted(name for name in state.shown() if state.controls[name]["cut"])
    expect(not cut, f"texts cut off in {cut}: {[state.text(name) for name in cut]}")
    expect(not {"Label12", "Edit1"} <= state.shown()
           or state.controls["Label12"]["edges"][2] <= state.controls["Edit1"]["edges"][0],
           f"the instruction runs into the table number's field: "
           f"{state.controls['Label12']['edges']}")
    heading = state.controls["Label1"]["box"]
    expect(heading[0] + heading[2] <= CONTENT_SIZE[0],
           f"the heading runs beyond the client area: {heading}")


def expect_selected(state, name, text):
    """The focus in a field holding `text`, all of it selected: typing replaces it."""
    expect(state.focus == name and state.text(name) == text
           and state["selection"] == [0, len(text)],
           f"expected {text!r} selected in {name}{state.summary()}, holding {state.text(name)!r}")


def tab_cycle(page):
    """The controls Tab goes through from the focused one, round to it again; the browser's
    own stop between the last and the first left out."""
    start = page.state().focus
    visited = [start]
    for _ in range(len(TAB_ORDER) + 2):
        page.browser.press("Tab")
        focus = page.state().focus
        if focus == start:
            return visited
        if focus:
            visited.append(focus)
    raise Failure(f"Tab went through {visited} and never came back to {start}")


def expect_tab_order(page, what):
    shown = page.state().shown()
    stops = [name for name in TAB_ORDER if name in shown]
    start = stops.index(page.state().focus)
    visited = tab_cycle(page)
    expect(visited == stops[start:] + stops[:start],
           f"{what}: Tab went through {visited}, expected {stops}")


@contextlib.contextmanager
def open_page(dist, screenshots, device=DESKTOP, page_names=(), held=(), max_age=None):
    """The page served from `dist` in a site's folder, in a fresh chromium showing `device`,
    open unless the server holds files back; at the end, no error the page reported."""
    site = Site(dist, page_names)
    try:
        with StaticServer(site.root.name, held, max_age=max_age) as server, \
                Browser(device) as browser:
            page = Page(browser, site, server, screenshots)
            if not held:
                page.open()
            yield page
            page.expect_no_page_errors()
    finally:
        site.close()


def start_page(page):
    """The page as it opens: only the start controls, where the design puts them, the focus in
    the table number's field with its "0" selected."""
    state = page.expect_shown("the start controls", input_controls())
    expect_selected(state, "Edit1", "0")
    for name, text in (("Label1", TITLE), ("Label12", INSTRUCTION)):
        expect(state.text(name).strip() == text,
               f"{name} says {state.text(name)!r}, expected {text!r}")
    expect(not state.status["shown"] and not state.status["again"] and state["sheet"],
           f"the page's status shows over the window: {state.status}")
    return state


def start(_dist, scripted, screenshots):
    """The start stage as designed: places, texts, title, heading, cream, fonts."""
    with open_page(scripted, screenshots) as page:
        state = start_page(page)
        head = page.browser.evaluate(
            "[document.title, document.documentElement.lang,"
            " document.querySelector('h1').id, document.querySelector('link[rel=icon]').href]")
        expect(head[:3] == [TITLE, "fr", "Label1"] and head[3].endswith("icon-32.png"),
               f"the page's title, language, heading and icon are {head}")
        expect(state["client"]["background"] == css_colour(CREAM),
               f"the client area is {state['client']['background']}, not cream")
        expect(tuple(state["client"]["box"][2:]) == CONTENT_SIZE
               and state["client"]["scroll"] == [0, 0],
               f"the client area is {state['client']}, expected {CONTENT_SIZE} without scrolling")
        faces = page.browser.evaluate(
            "document.fonts.ready.then((fonts) => [...fonts].map((face) =>"
            " [face.family.replace(/\"/g, ''), face.weight, face.status]))")
        loaded = sorted(tuple(face) for face in faces)
        expect(loaded == [("Tabrelles Sans", "400", "loaded"), ("Tabrelles Sans", "700", "loaded")]
               and page.browser.evaluate("document.fonts.check('bold 19px \"Tabrelles Sans\"')"
                                         " && document.fonts.check('16px \"Tabrelles Sans\"')"),
               f"the page's fonts are {faces}")
        page.expect("the start stage drawn", input_stage())
        grab = page.grab()
        expect(grab.colours((0, 0) + CONTENT_SIZE).most_common(1)[0][0] == CREAM,
               "the client area is not drawn in cream")
        heading_and_instruction = (0, 0, CONTENT_SIZE[0], 70)
        page.expect_text("the heading, drawn", heading_and_instruction, TITLE)
        page.expect_text("the instruction, drawn", heading_and_instruction, INSTRUCTION)
        page.save("start")
        # The "0" is selected: a digit replaces it.
        page.browser.type_text("5")
        typed = page.state().text("Edit1")
        expect(typed == "5", f"typing 5 made {typed!r} of the field's 0")


def range_message(_dist, scripted, screenshots):
    """25 is out of range: the message in red, the focus back on the number, selected; said by
    the live region each time."""
    with open_page(scripted, screenshots) as page:
        start_page(page)
        page.browser.type_text("25")
        for attempt in (1, 2):
            since = len(page.heard())
            page.browser.press("Tab")
            page.browser.press("Enter")
            state = page.expect_shown(f"the range message, time {attempt}",
                                      input_controls(message=True))
            message = (state.text("Label24"), state.colour("Label24"))
            expect(message == (RANGE_MESSAGE, css_colour(RED)), f"Label24 says {message}")
            expect_selected(state, "Edit1", "25")
            page.expect_announced(since, [RANGE_MESSAGE])
        page.expect("the range message in red", {DESIGN["Label24"]: RED})
        page.save("range-message")


def expect_box(page, what, message=None):
    """The box open, once since it was last counted, modal, titled, with its icon and OK
    focused; saying `message`, unless None."""
    state = page.until(what, lambda state: state.box["open"])
    openings = page.box_openings()
    expect(openings == 1, f"{what}: the box opened {openings} times")
    box = state.box
    expect(box["modal"] and box["title"] == APPLICATION_TITLE
           and (message is None or box["message"] == message) and state.focus == "errorbox-ok",
           f"{what}: the box is {box}, the focus on {state.focus!r}; expected a modal box titled "
           f"{APPLICATION_TITLE!r} saying {message!r}, OK focused")
    expect(box["icon"], f"{what}: the box shows no error icon")
    left, top, right, bottom = box["icon"]
    icon = Grab(crop(page.browser.screenshot_png(), (left, top, right - left, bottom - top),
                     "ppm"))
    expect(icon.colours((0, 0, round(right - left), round(bottom - top)))[ICON_RED] >= 100,
           f"{what}: the error icon is not drawn in red")
    return state


def expect_box_closed(page, what, opened, pressed):
    """The box gone, the focus back on the control `pressed`, and the window as it was while
    the box showed, in the state `opened`."""
    # Once the page has had its close event.
    wait_for(what, page.box_closings)
    state = page.until(what, lambda state: not state.box["open"])
    expect(state.focus == pressed,
           f"{what}: the focus went to {state.focus!r}, not back to {pressed}")
    expect(state.controls == opened.controls,
           f"{what}: the window changed behind the box{state.summary()}")
    return state


def expect_clicks_ignored(page, names):
    """Clicks on the controls `names` behind the box: the box stays, and nothing changes."""
    for name in names:
        before = page.state()
        page.click(name)
        after = page.state()
        expect(after.box["open"] and after.raw == before.raw,
               f"a click on {name} behind the box changed the page{after.summary()}")


# A fresh press of each closes the box.
BOX_CLOSERS = [("Enter", lambda page: page.browser.press("Enter")),
               ("Space", lambda page: page.browser.press("Space")),
               ("Escape", lambda page: page.browser.press("Escape")),
               ("a click on OK", lambda page: page.click("errorbox-ok"))]


def error_box(dist, _scripted, screenshots):
    """A text that is no number, reported in the application's modal box; the window behind it
    takes no input; a held key does not close it, a fresh press does."""
    with open_page(dist, screenshots, page_names=("MULTIPLICATIONS.html",)) as page:
        start_page(page)
        page.browser.type_text("abc")
        page.browser.press("Tab")
        # Held as the box opens, Enter repeats onto its OK button.
        page.browser.press("Enter", repeats=8)
        opened = expect_box(page, "the box, opened by a held Enter", conversion_report("abc"))
        page.save("error-box")
        expect_clicks_ignored(page, ["Button1", "Edit1"])
        for closer, close in BOX_CLOSERS:
            if not page.state().box["open"]:
                page.browser.press("Enter")
                opened = expect_box(page, f"the box again, for {closer}",
                                    conversion_report("abc"))
            close(page)
            state = expect_box_closed(page, f"the box closed by {closer}", opened, "Button1")
        expect(state.text("Edit1") == "abc" and state.shown() == input_controls(),
               f"the window left its start stage{state.summary()}")

        # Hundreds of characters: the box shows their start and the end of the message, and
        # the whole report in its details.
        typed = "".join(f"{n}abcdefgh" for n in range(30))
        page.browser.press("Tab", modifiers=SHIFT)
        page.browser.insert_text(typed)
        page.browser.press("Tab")
        page.browser.press("Enter")
        state = expect_box(page, "the box of a long report")
        full = conversion_report(typed)
        shown_start, _, shown_end = state.box["message"].partition("…")
        expect(len(shown_start) >= 20 and full.startswith(shown_start)
               and len(shown_end) > len(conversion_report("")) and full.endswith(shown_end)
               and len(state.box["message"]) < len(full) / 2,
               f"the long report shows {state.box['message']!r}")
        expect(state.box["details"] and not state.box["detailsOpen"]
               and state.box["full"] == full, f"the long report's details are {state.box}")
        left, top, right, bottom = state.box["edges"]
        width, height = state["viewport"]
        expect(left >= 0 and top >= 0 and right <= width and bottom <= height,
               f"the long report's box lies beyond the screen: {state.box['edges']}")
        page.save("error-box-long")
        page.browser.press("Escape")
        expect_box_closed(page, "the long report's box closed", state, "Button1")

        # Behind the box of an answer that is no number, the answers take no click either.
        page.browser.press("Tab", modifiers=SHIFT)
        page.browser.type_text("7")
        page.browser.press("Tab")
        page.browser.press("Enter")
        page.expect_shown("the questions", drill_controls())
        page.tab_to("Button2")
        page.browser.press("Enter")
        opened = expect_box(page, "the box of an empty answer", conversion_report(""))
        # The check had shown the verdicts' column before it stopped at row 1.
        expect(drill_controls() | set(VERDICTS) <= opened.shown(),
               f"the check stopped before the verdicts' column{opened.summary()}")
        expect_clicks_ignored(page, ["Edit3", "Button2"])
        page.browser.press("Space")
        expect_box_closed(page, "the empty answer's box closed", opened, "Button2")

        # The application's title follows the page's file name.
        page.open("MULTIPLICATIONS.html")
        page.browser.type_text("abc")
        page.browser.press("Tab")
        page.browser.press("Enter")
        state = page.until("the box of the page under another name",
                           lambda state: state.box["open"])
        expect(state.box["title"] == "Multiplications",
               f"the box of MULTIPLICATIONS.html is titled {state.box['title']!r}")


def answers_with_two_wrong(table):
    answers = [str(row * table) for row in ROWS]
    answers[3] = str(4 * table - 1)
    answers[8] = str(9 * table - 1)
    return answers


def expect_checked(page, table, answers, colours_only=False):
    """The verdicts of a check, in their colours, and the score in blue; each answer described
    by its verdict. `colours_only`: of the pixels, only the verdicts' and the score's, where
    the fields' text is drawn bolder than the window's design allows for."""
    state = page.expect_shown("the verdicts and the score", drill_controls(checked=True))
    colours = verdicts(table, answers)
    for row, colour in zip(ROWS, colours):
        verdict = RIGHT_VERDICT if colour == GREEN else WRONG_VERDICT
        name = VERDICTS[row - 1]
        answer = state.controls[ANSWERS[row - 1]]
        expect(state.text(name) == verdict and state.colour(name) == css_colour(colour)
               and answer["description"] == verdict,
               f"row {row}: {state.text(name)!r} in {state.colour(name)}, described as "
               f"{answer['description']!r}; expected {verdict!r}")
    score = score_text(colours.count(GREEN))
    expect(state.text("Label23") == score and state.colour("Label23") == css_colour(BLUE),
           f"the score line says {state.text('Label23')!r} in {state.colour('Label23')}")
    expected = drill_stage(colours)
    if colours_only:
        expected = {rect: want for rect, want in expected.items() if want in (GREEN, RED, BLUE)}
    page.expect("the verdicts drawn in their colours", expected)
    return state


def expect_done(page, attempts):
    state = page.expect_shown("the time and attempts lines", done_controls())
    seconds = re.fullmatch(r"\D*(\d+)\D*", state.text("Label24"))
    expect(seconds and state.text("Label24") == time_text(int(seconds[1]))
           and state.text("Label25") == attempts_text(attempts),
           f"the lines say {state.text('Label24')!r}, {state.text('Label25')!r}")
    expect(all(state.colour(name) == css_colour(BLUE)
               for name in ("Label23", "Label24", "Label25")),
           "the score, time and attempts lines are not all blue")
    expect(state.focus == "Button3" and state.text("Label23") == score_text(12),
           f"after the last check{state.summary()}")
    page.expect("the lines drawn in blue", done_stage())
    return state


def draw_by_keyboard(page, table):
    page.browser.type_text(str(table))
    page.browser.press("Tab")
    page.browser.press("Enter")


def draw_by_mouse(page, table):
    page.browser.type_text(str(table))
    page.click("Button1")


def fill_by_keyboard(page, answers):
    # The draw put the focus in row 1; Tab goes down the rows, and from the last to « Vérifier ».
    for answer in answers:
        page.browser.type_text(answer)
        page.browser.press("Tab")


def fill_by_mouse(page, answers):
    for name, answer in zip(ANSWERS, answers):
        page.click(name)
        page.browser.type_text(answer)


def check_by_keyboard(page, key):
    # Held: its repeats press nothing, nor does its release, though the focus may have moved.
    page.tab_to("Button2")
    page.browser.press(key, repeats=6)


def correct_by_keyboard(page, row, answer):
    # Tabbing into a filled answer selects it, so that typing replaces it.
    page.tab_to(ANSWERS[row - 1])
    expect_selected(page.state(), ANSWERS[row - 1], page.state().text(ANSWERS[row - 1]))
    page.browser.type_text(answer)


def correct_by_mouse(page, row, answer):
    # A click puts the caret where it lands, selecting nothing.
    name = ANSWERS[row - 1]
    page.click(name)
    state = page.state()
    expect(state.focus == name and state["selection"][0] == state["selection"][1],
           f"a click in {name}{state.summary()}")
    page.browser.press("a", modifiers=CTRL)
    page.browser.type_text(answer)


DRILL_INPUT = {
    "keyboard": dict(draw=draw_by_keyboard, fill=fill_by_keyboard,
                     first_check=lambda page: check_by_keyboard(page, "Space"),
                     correct=correct_by_keyboard,
                     last_check=lambda page: check_by_keyboard(page, "Enter"),
                     restart=lambda page: page.browser.press("Enter")),
    "mouse": dict(draw=draw_by_mouse, fill=fill_by_mouse,
                  first_check=lambda page: page.click("Button2"), correct=correct_by_mouse,
                  last_check=lambda page: page.click("Button2"),
                  restart=lambda page: page.click("Button3")),
}


def whole_drill(device):
    def scenario(_dist, scripted, screenshots):
        """A drill for the 7 table with two wrong answers, corrected; then started again."""
        steps = DRILL_INPUT[device]
        table = 7
        answers = answers_with_two_wrong(table)
        with open_page(scripted, screenshots) as page:
            start_page(page)
            if device == "keyboard":
                expect_tab_order(page, "at the start")
            steps["draw"](page, table)
            state = page.expect_shown("the twelve questions", drill_controls())
            expect_selected(state, "Edit2", "")
            for row, question, answer in zip(ROWS, QUESTIONS, ANSWERS):
                expect(state.text(question) == question_text(row, table)
                       and state.controls[answer]["name"] == spoken_question(row, table),
                       f"row {row} asks {state.text(question)!r}, its answer named "
                       f"{state.controls[answer]['name']!r}")
            expect(state.text("Label12") == prompt_text(table),
                   f"the prompt says {state.text('Label12')!r}")
            page.expect("the questions drawn", drill_stage())
            if device == "keyboard":
                expect_tab_order(page, "in the drill")
            steps["fill"](page, answers)
            since = len(page.heard())
            steps["first_check"](page)
            expect_checked(page, table, answers)
            page.expect_announced(since, [score_text(10)])
            page.save(f"drill-{device}-checked")
            for row in (4, 9):
                steps["correct"](page, row, str(row * table))
            since = len(page.heard())
            steps["last_check"](page)
            # Two checks, however long the keys were held.
            expect_done(page, attempts=2)
            page.expect_announced(since, [score_text(12), page.state().text("Label24"),
                                          attempts_text(2)])
            page.save(f"drill-{device}-done")
            if device == "keyboard":
                expect_tab_order(page, "once done")
            steps["restart"](page)
            state = page.expect_shown("the start stage again", input_controls())
            expect_selected(state, "Edit1", "0")
            expect(state.text("Label12") == INSTRUCTION,
                   f"the instruction says {state.text('Label12')!r}")
            page.expect("the start stage drawn again", input_stage())
    return scenario


def ax_nodes(page, names):
    """What a screen reader gets of each element by id: its accessibility node, or None when
    it is left out."""
    ids = {page.browser.backend_node(f"document.getElementById('{name}')"): name
           for name in names}
    found = dict.fromkeys(names)
    for node in page.browser.accessibility_tree():
        name = ids.get(node.get("backendDOMNodeId"))
        if name and not node.get("ignored"):
            found[name] = node
    return found


def ax_value(node, field):
    return node.get(field, {}).get("value", "") if node else None


def expect_ax(page, what, expected, absent):
    """`expected`: id to (role, name, description); `absent`: ids a screen reader must not
    find."""
    nodes = ax_nodes(page, list(expected) + list(absent))
    wrong = {}
    for name, want in expected.items():
        node = nodes[name]
        found = (ax_value(node, "role"), ax_value(node, "name"), ax_value(node, "description"))
        if found != want:
            wrong[name] = (found, want)
    present = [name for name in absent if nodes[name]]
    expect(not wrong and not present,
           f"{what}: found (role, name, description) {wrong} and, though hidden, {present}")
    return nodes


def accessibility(_dist, scripted, screenshots):
    """What a screen reader gets: roles, names and descriptions, and nothing of what is
    hidden."""
    table = 7
    answers = answers_with_two_wrong(table)
    hidden_at_start = sorted(set(DESIGN) - input_controls())
    with open_page(scripted, screenshots) as page:
        start_page(page)
        nodes = expect_ax(page, "at the start", {
            "Label1": ("heading", TITLE, ""), "Edit1": ("textbox", INSTRUCTION, ""),
            "Button1": ("button", DRAW_CAPTION, ""), "BitBtn1": ("button", QUIT_CAPTION, "")},
            hidden_at_start)
        level = {p["name"]: p["value"]["value"] for p in nodes["Label1"].get("properties", [])}
        expect(level.get("level") == 1,
               f"the heading's properties are {nodes['Label1'].get('properties')}")
        live = ax_nodes(page, ["announcer"])["announcer"]
        expect({p["name"]: p["value"]["value"] for p in live.get("properties", [])}.get("live")
               == "polite", f"the live region is {live}")

        draw_by_keyboard(page, table)
        page.expect_shown("the questions", drill_controls())
        questions = {name: ("textbox", spoken_question(row, table), "")
                     for row, name in zip(ROWS, ANSWERS)}
        expect_ax(page, "in the drill", {**questions, "Button2": ("button", CHECK_CAPTION, "")},
                  ["Edit1", "Button1", "Button3", "Label23", "Label24", "Label25", *VERDICTS])

        fill_by_keyboard(page, answers)
        page.browser.press("Enter")
        expect_checked(page, table, answers)
        described = {name: ("textbox", spoken_question(row, table),
                            RIGHT_VERDICT if colour == GREEN else WRONG_VERDICT)
                     for row, name, colour in zip(ROWS, ANSWERS, verdicts(table, answers))}
        expect_ax(page, "after a check", described, ["Button3"])

        page.tab_to("Edit2")
        page.browser.type_text("abc")
        page.tab_to("Button2")
        page.browser.press("Enter")
        expect_box(page, "the error box", conversion_report("abc"))
        # The window behind the modal box is out of reach.
        expect_ax(page, "the error box", {
            "errorbox": ("alertdialog", APPLICATION_TITLE, conversion_report("abc")),
            "errorbox-ok": ("button", "OK", "")}, ["Label1", *ANSWERS, "Button2", "BitBtn1"])


# Devices a child may use, as their browsers present themselves; the keyboard's height is how
# much of the screen an on-screen keyboard takes.
ANDROID_PHONE = Device(
    "android-phone", 412, 915, scale=2.625, touch=True, mobile=True, platform="Linux armv8l",
    user_agent="Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko)"
               " Chrome/120.0.0.0 Mobile Safari/537.36")
IPAD = Device(
    "ipad", 1180, 820, scale=2, touch=True, mobile=True, platform="MacIntel",
    user_agent="Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15"
               " (KHTML, like Gecko) Version/17.0 Safari/605.1.15")
CHROMEBOOK = Device(
    "chromebook", 1366, 768, touch=True, platform="Linux x86_64",
    user_agent="Mozilla/5.0 (X11; CrOS x86_64 15633.69.0) AppleWebKit/537.36 (KHTML, like Gecko)"
               " Chrome/120.0.0.0 Safari/537.36")
DEVICES = [(ANDROID_PHONE, 400), (IPAD, 400), (CHROMEBOOK, 330)]
# A point of the client area where no control ever stands.
BLANK_POINT = (400, 300)


def tap_and_type(page, name, digits, device):
    """A tap on a field, which must take the focus and ask for the keyboard of digits; the
    digits then typed as an on-screen keyboard types."""
    page.tap(name)
    state = page.until(f"{device.name}: a tap giving {name} the focus",
                       lambda state: state.focus == name)
    keyboard = state["keyboard"]
    expect(keyboard["mode"] == "numeric" and keyboard["enter"] and keyboard["capitalize"] == "off"
           and keyboard["correct"] == "off" and not keyboard["spellcheck"],
           f"{device.name}: {name} asks for the keyboard {keyboard}")
    start, end = state["selection"]
    before = state.text(name)
    page.browser.insert_text(digits)
    expected = before[:start] + digits + before[end:]
    page.until(f"{device.name}: {digits!r} typed into {name}",
               lambda state: state.text(name) == expected)
    return expected


def devices(_dist, scripted, screenshots):
    """On phones, tablets and Chromebooks, taps focus the fields, which ask for digits, and the
    on-screen keyboard's digits go into them; the field keeps in view as the keyboard comes."""
    table = 7
    for device, keyboard_height in DEVICES:
        with open_page(scripted, screenshots, device) as page:
            start_page(page)
            seen = page.browser.evaluate("[navigator.platform, navigator.maxTouchPoints]")
            expect(seen == [device.platform, 5], f"{device.name}: the page sees {seen}")
            page.tap_design(*BLANK_POINT)
            page.until(f"{device.name}: a tap beside the fields taking the focus away",
                       lambda state: state.focus != "Edit1")
            typed = tap_and_type(page, "Edit1", str(table), device)
            expect(int(typed) == table, f"{device.name}: the field holds {typed!r}")
            page.tap("Button1")
            page.expect_shown(f"{device.name}: the questions", drill_controls())
            page.tap_design(*BLANK_POINT)
            page.until(f"{device.name}: a tap beside the fields taking the focus away",
                       lambda state: state.focus != "Edit2")
            for row, name in zip(ROWS, ANSWERS):
                if row == ROWS[-1]:
                    page.tap(name)
                    page.until(f"{device.name}: the last answer focused",
                               lambda state: state.focus == name)
                    # The on-screen keyboard comes up and takes the bottom of the screen.
                    page.browser.resize(device.width, device.height - keyboard_height, device)
                    page.until(f"{device.name}: the last answer in view above the keyboard",
                               lambda state: state.in_view(name))
                tap_and_type(page, name, str(row * table), device)
            # The keyboard goes down.
            page.browser.resize(device.width, device.height, device)
            page.tap("Button2")
            page.expect_shown(f"{device.name}: the time and attempts lines", done_controls())
            if device == IPAD:
                page.save("tablet-done")


def narrow(_dist, scripted, screenshots):
    """On a phone-sized screen the window fills it and scrolls: what the focus reaches, and the
    lines that show, come into view."""
    width, height = 360, 640
    with open_page(scripted, screenshots, Device("narrow", width, height)) as page:
        state = start_page(page)
        expect(state["window"] == [0, 0, width, height],
               f"the window lies at {state['window']}, not over the whole screen")
        expect(min(state["client"]["scroll"]) > 0,
               f"the client area does not scroll: {state['client']}")
        expect(state.in_view("Edit1"), f"the table number's field is out of view{state.summary()}")
        page.save("narrow-start")
        page.browser.type_text("25")
        page.browser.press("Tab")
        page.browser.press("Enter")
        # The message's start, at least; it may be wider than the screen.
        page.until("the range message in view", lambda state: "Label24" in state.shown()
                   and state.in_view("Label24", across=False))
        page.save("narrow-range-message")
        page.browser.type_text("7")
        page.browser.press("Tab")
        page.browser.press("Enter")
        page.until("the first question and its answer field in view",
                   lambda state: state.focus == "Edit2" and state.in_view("Edit2")
                   and state.in_view("Label2"))
        page.save("narrow-drill")
        for row, question, answer in zip(ROWS[1:], QUESTIONS[1:], ANSWERS[1:]):
            page.browser.press("Tab")
            page.until(f"row {row} in view, its answer focused",
                       lambda state: state.focus == answer and state.in_view(answer)
                       and state.in_view(question))
        page.browser.press("Tab")
        page.until("« Vérifier » in view", lambda state: state.focus == "Button2"
                   and state.in_view("Button2"))
        page.save("narrow-check")


# How long the server has browsers keep its files, as a school's server may: longer than a test.
CACHED_SECONDS = 3600


# The service worker as the page sees it: its registration's workers, each by its script and its
# state; whether one controls the page; the copies kept.
WORKERS = r"""navigator.serviceWorker.getRegistration().then(async (r) => ({
  ...Object.fromEntries(["installing", "waiting", "active"].map((role) =>
      [role, r && r[role] ? `${r[role].scriptURL} ${r[role].state}` : null])),
  controlled: Boolean(navigator.serviceWorker.controller),
  copies: await caches.keys()}))"""


def workers_seen(page):
    return (f": the service worker shows {page.probe(WORKERS)}, its workers reported "
            f"{page.browser.worker_errors}")


def wait_for_worker(page, what, copy):
    """Waits until one worker alone is the service worker's, activated and controlling the
    page, with `copy` the only copy kept: a version's worker deletes the others' copies as it
    takes over, and only then does a visit get that version. Its copy stored and no worker
    installing hold too while it waits to take over, and once its install has failed."""
    def settled():
        found = page.probe(WORKERS)
        return found and not found["installing"] and not found["waiting"] \
            and found["active"] and found["active"].endswith(" activated") \
            and found["controlled"] and found["copies"] == [copy]
    wait_for(what, settled, lambda: workers_seen(page))


def copy_name(worker):
    """The copy the service worker's script `worker` keeps, named after its version's files."""
    names = re.findall(r'"(tabrelles-[0-9a-f]+)"', worker.read_text(encoding="utf-8"))
    if len(names) != 1:
        raise Failure(f"the service worker names the copies {names}, not one of its own")
    return names[0]


def new_version(dist, folder):
    """A copy of `dist` with its page script changed, as the next release has it: its service
    worker, which names its copy after the files, changes with it. Returns the copy's cache."""
    shutil.copytree(dist, folder, symlinks=True)
    script = folder / "page.js"
    script.write_text(script.read_text(encoding="utf-8")
                      + 'document.documentElement.dataset.release = "next";\n', encoding="utf-8")
    worker = folder / "sw.js"
    name = "tabrelles-" + hashlib.sha256(script.read_bytes()).hexdigest()[:16]
    worker.write_text(worker.read_text(encoding="utf-8").replace(f'"{copy_name(worker)}"',
                                                                  f'"{name}"'), encoding="utf-8")
    return name


def offline(dist, _scripted, screenshots):
    """The service worker's offline copy: the page opens with the server gone, at its address
    with a query too; a new version replaces the copy; « Recommencer » shows only at the end."""
    # The server has browsers keep its files: the browser's cache holds the old version's as the
    # new one comes.
    with open_page(dist, screenshots, held={"tabrelles.js"}, max_age=CACHED_SECONDS) as page:
        page.browser.watch_workers()
        page.navigate()
        # While the program loads, nothing offers to start again.
        wait_for("the page loading the program", lambda: page.browser.evaluate(
            "Boolean(document.querySelector('script[src=\"tabrelles.js\"]'))"))
        state = page.state()
        expect(not state.status["shown"] and not state.status["again"],
               f"while the program loads, the page shows {state.status}")
        page.server.release()
        page.wait_started()
        start_page(page)
        wait_for_worker(page, "the offline copy", copy_name(pathlib.Path(dist) / "sw.js"))
        port = page.server.port
        page.server.stop()
        for name in (PAGE, PAGE + "?from=home"):
            page.open(name)
            start_page(page)
        page.save("offline")

        with tempfile.TemporaryDirectory() as temporary:
            folder = pathlib.Path(temporary) / "next"
            next_cache = new_version(dist, folder)
            page.site.serve(folder)
            # The same address: the offline copy belongs to its site.
            with StaticServer(page.site.root.name, port=port,
                              max_age=CACHED_SECONDS) as page.server:
                # The old version runs, and finds the new one, which stores its files, takes
                # over and deletes the old copy.
                page.open()
                start_page(page)
                wait_for_worker(page, "the new version taking over", next_cache)
                # The next visit runs the new version.
                page.navigate()
                wait_for("the new version's page", lambda: page.probe(
                    "document.documentElement.dataset.release === 'next'"),
                    lambda: workers_seen(page), START_SECONDS)
                page.wait_started()
                start_page(page)
                copies = page.browser.evaluate("caches.keys()")
                expect(copies == [next_cache], f"the new version left the copies {copies}")


def quit_page(page, by_keyboard):
    if by_keyboard:
        page.tab_to("BitBtn1")
        page.browser.press("Enter")
    else:
        page.click("BitBtn1")


# Where « Quitter » is pressed from, and how.
QUITS = [("at the start, by mouse", False, False), ("in a drill, by keyboard", True, True)]


def quit_scenario(_dist, scripted, screenshots):
    """« Quitter » ends the page with its text and « Recommencer », which starts afresh."""
    for what, in_drill, by_keyboard in QUITS:
        with open_page(scripted, screenshots) as page:
            start_page(page)
            if in_drill:
                draw_by_keyboard(page, 7)
                page.expect_shown(f"{what}: the questions", drill_controls())
                page.browser.type_text("7")
            quit_page(page, by_keyboard)
            state = page.until(f"{what}: the ending", lambda state: state.status["shown"])
            expect(not state["sheet"] and not state.shown()
                   and state.status["message"] == ENDED_MESSAGE and state.status["again"]
                   and state.focus == "again",
                   f"{what}: the ending shows {state.status}, the window "
                   f"{sorted(state.shown())}, the focus on {state.focus!r}")
            if by_keyboard:
                page.browser.press("Enter")
            else:
                page.save("ended")
                page.click("again")
            page.wait_started()
            state = start_page(page)
            expect(not any(state.text(name) for name in ANSWERS),
                   f"{what}: the new start kept answers")


def firefox(_dist, scripted, screenshots):
    """A shorter drill in firefox-esr: the start, a draw, a check's colours, the error box and
    the ending."""
    table = 7
    answers = answers_with_two_wrong(table)
    site = Site(scripted)
    try:
        with StaticServer(site.root.name) as server, Firefox() as browser:
            page = Page(browser, site, server, screenshots)
            page.open()
            start_page(page)
            page.expect("the start stage drawn", input_stage())
            page.browser.type_text("abc")
            page.browser.press("Tab")
            page.browser.press("Enter")
            opened = expect_box(page, "the error box", conversion_report("abc"))
            page.save("firefox-error-box")
            page.browser.press("Enter")
            expect_box_closed(page, "the error box closed", opened, "Button1")
            page.browser.press("Tab", modifiers=SHIFT)
            expect_selected(page.state(), "Edit1", "abc")
            draw_by_keyboard(page, table)
            page.expect_shown("the questions", drill_controls())
            fill_by_keyboard(page, answers)
            page.browser.press("Enter")
            expect_checked(page, table, answers, colours_only=True)
            page.save("firefox-checked")
            page.click("BitBtn1")
            state = page.until("the ending", lambda state: state.status["shown"])
            expect(state.status["message"] == ENDED_MESSAGE and state.status["again"],
                   f"the ending shows {state.status}")
            page.expect_no_page_errors()
    finally:
        site.close()


SCENARIOS = {"start": start, "range-message": range_message, "error-box": error_box,
             "drill-keyboard": whole_drill("keyboard"), "drill-mouse": whole_drill("mouse"),
             "accessibility": accessibility, "devices": devices, "narrow": narrow,
             "offline": offline, "quit": quit_scenario, "firefox": firefox}


def run(scenario, dist, scripted, screenshots):
    if scenario not in SCENARIOS:
        raise Failure(f"no scenario {scenario!r}; there are {', '.join(SCENARIOS)}")
    SCENARIOS[scenario](dist, scripted, screenshots)


if __name__ == "__main__":
    sys.exit(run_script(run, sys.argv, __doc__.split("Usage: ")[1], 4))
