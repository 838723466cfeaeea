#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the browser's page in headless chromium, served on 127.0.0.1, with real keyboard,
mouse and touch input, and reads back what it shows from screenshots, OCR and pixel colours.

The program in SCRIPTED_DIST draws the multipliers 1 to 12 in row order, so row r asks
r x table; DIST holds the program as shipped.

Usage: page_test.py SCENARIO DIST SCRIPTED_DIST SCREENSHOT_DIR
"""

import collections
import pathlib
import subprocess
import sys
import tempfile
import unicodedata

from browser import Browser, StaticServer
from tabrelles_test.real_window import Grab
from tabrelles_test.script import run_script
from tabrelles_test.stages import done_stage, drill_stage, input_stage, verdicts
from tabrelles_test.window import (BUTTON1, BUTTON2_TOP, BUTTON3, CONTENT_SIZE, EDIT1,
                                   INSTRUCTION, QUIT, RANGE_MESSAGE, RED, ROWS,
                                   TIME_LINE, TITLE, answer_field, conversion_report, question_text,
                                   score_text, spoken_question, time_text)
from tabrelles_test.xvfb import WAIT_SECONDS, Failure, wait_for

# Modifier keys, as the DevTools protocol counts them.
CTRL = 2
SHIFT = 8
# Where the page lies on the server: in a folder of a site, as a school's may be.
SITE_FOLDER = "ecole/tabrelles/"
# The program's time to load and start under software rendering on a busy machine.
START_SECONDS = 4 * WAIT_SECONDS


def words(text):
    """The text as OCR gives it, with typographic apostrophes made plain and spaces folded."""
    text = unicodedata.normalize("NFC", text).replace("\u2019", "'").replace("\u2018", "'")
    return " ".join(text.split())


def read_text(png):
    """The French text OCR reads in a PNG, enlarged three times first, which it reads best."""
    with tempfile.NamedTemporaryFile(suffix=".png") as enlarged:
        subprocess.run(["convert", "png:-", "-resize", "300%", enlarged.name], input=png,
                       check=True, timeout=WAIT_SECONDS)
        done = subprocess.run(["tesseract", enlarged.name, "-", "-l", "fra", "--psm", "6"],
                              capture_output=True, text=True, timeout=WAIT_SECONDS)
    if done.returncode != 0:
        raise Failure(f"tesseract failed: {done.stderr.strip()}")
    return words(done.stdout)


class Page:
    """The page in a browser, with the window drawn on its canvas."""

    def __init__(self, browser, url, screenshots):
        self.browser = browser
        self.screenshots = pathlib.Path(screenshots)
        self.client = None
        browser.navigate(url)

    def wait_for_window(self):
        """Waits for the program to draw its window, and learns where the canvas lies."""
        wait_for("the window on the page", self._window_drawn, self._status, START_SECONDS)

    def _window_drawn(self):
        box = self.browser.evaluate(
            "(() => { const c = document.getElementById('qtcanvas');"
            " if (!c || c.hidden) return null;"
            " const r = c.getBoundingClientRect();"
            " return [Math.round(r.left), Math.round(r.top), Math.round(r.width),"
            " Math.round(r.height)]; })()")
        if not box:
            return False
        self.client = box
        # The window is drawn once the heading's field of cream shows.
        return self.grab().colours(EDIT1).most_common(1)[0][0] != (0, 0, 0)

    def _status(self):
        return f": the page says {self.browser.evaluate('document.body.innerText')!r}"

    def crop(self, rect, image_format):
        """`rect` of the window's client area, from a screenshot of the page."""
        left, top, width, height = rect
        done = subprocess.run(
            ["convert", "png:-", "-crop",
             f"{width}x{height}+{self.client[0] + left}+{self.client[1] + top}", "+repage",
             f"{image_format}:-"],
            input=self.browser.screenshot_png(), capture_output=True, check=True,
            timeout=WAIT_SECONDS)
        return done.stdout

    def grab(self, size=None):
        return Grab(self.crop((0, 0) + (size or tuple(self.client[2:])), "ppm"))

    def expect(self, what, expected):
        """Waits until every rectangle shows what `expected` says of it."""
        def mismatches():
            grab = self.grab()
            return {rect: found for rect, want in expected.items()
                    if (found := grab.shows(rect, want))}
        last = {}

        def settled():
            last.clear()
            last.update(mismatches())
            return not last
        wait_for(what, settled, lambda: f": {last}")

    def expect_text(self, what, rect, expected, spaced=True):
        """`spaced`: whether the spaces count; OCR sees none in narrow ones, as in « 1 x 7 »."""
        found = {}

        def unspaced(text):
            return text if spaced else text.replace(" ", "")

        def reads():
            found["text"] = read_text(self.crop(rect, "png"))
            return unspaced(expected) in unspaced(found["text"])
        wait_for(what, reads, lambda: f": reads {found.get('text')!r}, expected {expected!r}")

    def save(self, name):
        self.screenshots.mkdir(parents=True, exist_ok=True)
        self.browser.save_screenshot(self.screenshots / f"{name}.png")

    def click(self, rect):
        left, top, width, height = rect
        self.browser.click(self.client[0] + left + width // 2, self.client[1] + top + height // 2)

    def tap(self, rect):
        left, top, width, height = rect
        self.browser.tap(self.client[0] + left + width // 2, self.client[1] + top + height // 2)


def open_page(browser, server, screenshots):
    page = Page(browser, server.url + SITE_FOLDER + "tabrelles.html", screenshots)
    page.wait_for_window()
    return page


def site(dist):
    """A site whose folder SITE_FOLDER holds the page's files."""
    root = tempfile.TemporaryDirectory()
    folder = pathlib.Path(root.name) / SITE_FOLDER
    folder.parent.mkdir(parents=True)
    folder.symlink_to(pathlib.Path(dist).resolve(), target_is_directory=True)
    return root


def start_stage(dist, _scripted, screenshots):
    """The page as it opens: its title, its icon, and the window at its design size."""
    with site(dist) as root, Browser() as browser:
        server = StaticServer(root)
        try:
            page = open_page(browser, server, screenshots)
            page.expect("the table-number field", input_stage())
            if tuple(page.client[2:]) != CONTENT_SIZE:
                raise Failure(f"the window's client is {page.client[2:]}, expected {CONTENT_SIZE}")
            heading_and_instruction = (0, 0, CONTENT_SIZE[0], BUTTON1[1])
            page.expect_text("the heading", heading_and_instruction, TITLE)
            page.expect_text("the instruction", heading_and_instruction, INSTRUCTION)
            head = browser.evaluate(
                "[document.title, document.documentElement.lang,"
                " document.querySelector('link[rel=icon]').href]")
            if head[:2] != [TITLE, "fr"] or not head[2].endswith("icon-32.png"):
                raise Failure(f"the page's title, language and icon are {head}")
            page.save("start")
        finally:
            server.stop()


def range_message(dist, _scripted, screenshots):
    """25 is out of range: the message shows in red, and the focus stays on the field."""
    with site(dist) as root, Browser() as browser:
        server = StaticServer(root)
        try:
            page = open_page(browser, server, screenshots)
            page.expect("the table-number field", input_stage())
            browser.type_text("25")
            page.click(BUTTON1)
            page.expect("the range message", {TIME_LINE: RED})
            page.expect_text("the range message", TIME_LINE, RANGE_MESSAGE)
            page.save("range-message")
        finally:
            server.stop()


def error_box(dist, _scripted, screenshots):
    """A typed text with accents is reported in the box, which Enter closes; the program then
    goes on."""
    with site(dist) as root, Browser() as browser:
        server = StaticServer(root)
        try:
            page = open_page(browser, server, screenshots)
            page.expect("the table-number field", input_stage())
            typed = "été"
            browser.type_text(typed)
            browser.press("Tab")
            browser.press("Enter")
            box_area = (0, 250, CONTENT_SIZE[0], 240)
            page.expect_text("the error box", box_area, conversion_report(typed))
            page.save("error-box")
            browser.press("Enter")
            page.expect("the box closed", input_stage())
            # The focus came back to « Tirage au sort »; back on the table number, the text typed
            # is selected, and a number replaces it.
            browser.press("Tab", modifiers=SHIFT)
            browser.type_text("7")
            browser.press("Tab")
            browser.press("Enter")
            page.expect("the twelve questions", drill_stage())
            # The shipped program draws the multipliers at random.
            page.expect_text("a question of the 7 table", answer_row_text(1), " x 7", spaced=False)
        finally:
            server.stop()


def answer_row_text(row):
    """The question's label of `row`, where OCR reads it."""
    return (12, 128 + 40 * (row - 1), 75, 27)


def expect_announced(browser, expected):
    """Waits for the page's live region to say `expected`, as a screen reader would."""
    said = {}

    def says():
        said["text"] = browser.evaluate("document.getElementById('announcer').textContent")
        return said["text"] == expected
    wait_for(f"the announcement {expected!r}", says, lambda: f": it says {said.get('text')!r}")


def fill_with_keyboard(browser, answers):
    # The draw put the focus in row 1.
    for answer in answers:
        browser.type_text(answer)
        browser.press("Tab")


def fill_with_mouse(page, answers):
    for row, answer in zip(ROWS, answers):
        page.click(answer_field(row))
        page.browser.type_text(answer)


def whole_drill(device):
    def scenario(_dist, scripted, screenshots):
        """A drill with one wrong answer, corrected; then started again and left."""
        table, wrong_row = 7, 4
        answers = [str(row * table) for row in ROWS]
        answers[wrong_row - 1] = "5"
        with site(scripted) as root, Browser() as browser:
            server = StaticServer(root)
            try:
                page = open_page(browser, server, screenshots)
                page.expect("the table-number field", input_stage())
                browser.type_text(str(table))
                if device == "keyboard":
                    browser.press("Tab")
                    browser.press("Enter")
                else:
                    page.click(BUTTON1)
                page.expect("the twelve questions", drill_stage())
                page.expect_text("the first question", answer_row_text(1), question_text(1, table),
                                 spaced=False)
                if device == "keyboard":
                    expect_announced(browser, spoken_question(1, table))
                    fill_with_keyboard(browser, answers)
                    # From the last answer, Tab reached « Vérifier ».
                    browser.press("Space")
                else:
                    fill_with_mouse(page, answers)
                    page.click(BUTTON2_TOP)
                page.expect("the verdicts and the score", drill_stage(verdicts(table, answers)))
                expect_announced(browser, score_text(11))
                page.save(f"drill-{device}-checked")
                if device == "keyboard":
                    # From « Vérifier », Tab passes « Quitter » and wraps round to row 1; tabbing
                    # into a filled answer selects it, so typing replaces it. Then on to
                    # « Vérifier » again.
                    for _ in range(wrong_row + 1):
                        browser.press("Tab")
                    browser.type_text(str(wrong_row * table))
                    for _ in range(13 - wrong_row):
                        browser.press("Tab")
                    browser.press("Space")
                else:
                    page.click(answer_field(wrong_row))
                    browser.key("a", "KeyA", ord("A"), modifiers=CTRL)
                    browser.type_text(str(wrong_row * table))
                    page.click(BUTTON2_TOP)
                page.expect("the time and attempts lines", done_stage())
                page.expect_text("the time line", TIME_LINE, time_text(0).split(" 0 ")[0])
                page.save(f"drill-{device}-done")
                if device == "keyboard":
                    browser.press("Enter")
                else:
                    page.click(BUTTON3)
                page.expect("the table-number field again", input_stage())
                if device == "keyboard":
                    browser.press("Tab")
                    browser.press("Tab")
                    browser.press("Space")
                else:
                    page.click(QUIT)
                wait_for("the page's ending, the window gone", lambda: browser.evaluate(
                    "document.getElementById('qtcanvas').getBoundingClientRect().width === 0"
                    " && document.body.innerText.includes('Tu peux fermer cette page.')"))
                page.save(f"drill-{device}-ended")
            finally:
                server.stop()
    return scenario


def offline(dist, _scripted, screenshots):
    """After a first visit, the page opens with the network cut and the server gone."""
    with site(dist) as root, Browser() as browser:
        server = StaticServer(root)
        try:
            page = open_page(browser, server, screenshots)
            wait_for("the offline copy", lambda: browser.evaluate(
                "navigator.serviceWorker.ready.then(r => Boolean(r.active))"))
        finally:
            server.stop()
        browser.set_offline(True)
        browser.reload()
        page.wait_for_window()
        page.expect("the table-number field, offline", input_stage())
        page.save("offline")


def narrow(_dist, scripted, screenshots):
    """On a phone-sized screen the window fills it and scrolls to keep the focus in view."""
    width, height = 360, 640
    with site(scripted) as root, Browser(width=width, height=height) as browser:
        server = StaticServer(root)
        try:
            page = open_page(browser, server, screenshots)
            if page.client != [0, 0, width, height]:
                raise Failure(f"the window's client is {page.client}, expected the whole screen")
            # The table number's field lies beyond the screen's right edge as designed; having
            # the focus, it is scrolled into view, white among the instruction's cream.
            field_row = (0, EDIT1[1], width - 20, EDIT1[3])
            wait_for("the table number's field in view",
                     lambda: page.grab().colours(field_row)[(255, 255, 255)] > EDIT1[2] * 10)
            page.save("narrow-start")
            browser.type_text("7")
            browser.press("Tab")
            browser.press("Enter")
            page.expect_text("the first question", answer_row_text(1), question_text(1, 7),
                             spaced=False)
            for _ in ROWS[:-1]:
                browser.press("Tab")
            browser.type_text("84")
            # « Vérifier », below the screen's bottom edge, comes into view with the focus.
            browser.press("Tab")
            screen = (0, 0, width - 20, height - 20)
            page.expect_text("the last answer, still in view", screen, "84")
            # The button's face, its edges left out, 8 pixels up from the scroll bar below.
            check_face = (BUTTON2_TOP[0] + 6, height - 15 - 8 - 35, BUTTON2_TOP[2] - 20, 30)
            page.expect_text("« Vérifier », scrolled into view", check_face, "Vérifier")
            page.save("narrow-check")
        finally:
            server.stop()


def touch(dist, _scripted, screenshots):
    """On a touch screen, tapping a field gives the browser's focus to an input that brings up
    the on-screen keyboard, for digits."""
    android = ("Mozilla/5.0 (Linux; Android 13; Tablet) AppleWebKit/537.36 (KHTML, like Gecko) "
               "Chrome/120.0 Safari/537.36")
    with site(dist) as root, Browser(width=800, height=1280, touch=True,
                                     user_agent=android) as browser:
        server = StaticServer(root)
        try:
            page = open_page(browser, server, screenshots)
            page.tap(EDIT1)
            focused = {}

            def keyboard_input():
                focused.update(browser.evaluate(
                    "(() => { const e = document.activeElement;"
                    " return {tag: e.tagName, mode: e.inputMode || ''}; })()"))
                return focused["tag"] == "INPUT"
            wait_for("an input for the on-screen keyboard", keyboard_input,
                     lambda: f": the focus is on {focused}")
            if focused["mode"] != "numeric":
                raise Failure(f"the on-screen keyboard opens as {focused['mode']!r}, not numeric")
            page.save("touch")
        finally:
            server.stop()


SCENARIOS = collections.OrderedDict([
    ("start", start_stage), ("range-message", range_message), ("error-box", error_box),
    ("drill-keyboard", whole_drill("keyboard")), ("drill-mouse", whole_drill("mouse")),
    ("offline", offline), ("narrow", narrow), ("touch", touch)])


def run(scenario, dist, scripted, screenshots):
    SCENARIOS[scenario](dist, scripted, screenshots)


if __name__ == "__main__":
    sys.exit(run_script(run, sys.argv, __doc__.split("Usage: ")[1], 4, Failure))
