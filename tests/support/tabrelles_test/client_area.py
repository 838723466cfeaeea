# SPDX-License-Identifier: GPL-3.0-or-later
"""The window's client area as a child sees it, read back from grabs of its pixels: the real
window's on an X server and the page's in a browser alike.

A control is judged by the pixels of its rectangle, and a label's text colour is the second most
frequent colour there, after the cream background (anti-aliased edges blend, the glyphs' cores
do not).
"""

import collections
import re

from . import ocr
from .checks import Failure, wait_until_right
from .window import CREAM, WHITE

# What a rectangle may show, besides a text colour.
BLANK = "nothing but the background"
FIELD = "a text field"
DRAWN = "something drawn"


def colour_counts(pixels, row_width, rect):
    """How often each (red, green, blue) occurs in `rect` of an 8-bit RGB grab `row_width` wide."""
    left, top, width, height = rect
    counts = collections.Counter()
    for y in range(top, top + height):
        start = 3 * (y * row_width + left)
        line = pixels[start:start + 3 * width]
        counts.update(zip(line[0::3], line[1::3], line[2::3]))
    return counts


class Grab:
    """One grab of the client area in 8-bit PPM, as ImageMagick writes it."""

    def __init__(self, ppm):
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", ppm)
        if not header:
            raise Failure(f"unexpected screen grab header {ppm[:20]!r}")
        self.width = int(header[1])
        self.pixels = ppm[header.end():]
        if len(self.pixels) != 3 * self.width * int(header[2]):
            raise Failure("truncated screen grab")

    def colours(self, rect):
        return colour_counts(self.pixels, self.width, rect)

    def shows(self, rect, what):
        """None when `rect` shows `what`, else what it shows instead."""
        counts = self.colours(rect)
        area = rect[2] * rect[3]
        ranked = counts.most_common(2)
        if what == BLANK:
            ok = counts[CREAM] == area
        elif what == FIELD:
            ok = counts[WHITE] > area // 2
        elif what == DRAWN:
            ok = counts[CREAM] < area
        else:
            ok = len(ranked) == 2 and ranked[0][0] == CREAM and ranked[1][0] == what
        return None if ok else f"most frequent colours {ranked}"


class ClientArea:
    """What the real window and the page share: their client area's pixels and texts, checked as
    they settle. A subclass grabs them."""

    def grab(self):
        """The client area's pixels, as a `Grab`."""
        raise NotImplementedError

    def png(self, rect):
        """A rectangle of the client area as a PNG image."""
        raise NotImplementedError

    def check_running(self):
        """Raises a `Failure` once the program can no longer settle: it has ended, say."""

    def expect(self, what, expected):
        """Waits until every rectangle of `expected` shows what it maps to."""
        def mismatches(grab):
            return {rect: f"expected {shown}, {problem}" for rect, shown in expected.items()
                    if (problem := grab.shows(rect, shown))}

        self.expect_grab(what, mismatches)

    def expect_grab(self, what, mismatches):
        """Waits until `mismatches` finds nothing in a grab: a dict {place: what is wrong}."""
        def wrongs():
            self.check_running()
            return mismatches(self.grab())

        wait_until_right(what, wrongs)

    def expect_text(self, what, rect, expected):
        """Waits until OCR reads `expected` in `rect`."""
        ocr.wait_for_text(what, lambda: self.png(rect), expected)
