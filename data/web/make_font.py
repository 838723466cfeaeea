#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Cuts a Liberation Sans face down to the characters the page can show, as WOFF2, under a name
of the program's own: the font's licence lets a modified version keep neither Red Hat's trademark
in its name nor in its file's, and a subset is a modified version.

Usage: make_font.py SOURCE.ttf OUT.woff2 FAMILY STYLE
"""

import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# Latin-1, and the typographic apostrophe and ellipsis of the program's texts.
CHARACTERS = [*range(0x20, 0x7F), *range(0xA0, 0x100), 0x2019, 0x2026]
# The name records that name the face; the copyright and licence records stay as they are.
FAMILY, STYLE, UNIQUE, FULL, POSTSCRIPT, TRADEMARK = 1, 2, 3, 4, 6, 7


def main():
    source, out, family, style = sys.argv[1:]
    font = TTFont(source)
    # The hinting held two thirds of each face's bytes; browsers draw these sizes sharp
    # without it.
    options = subset.Options(hinting=False, flavor="woff2", name_IDs=["*"], name_languages=["*"])
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=CHARACTERS)
    subsetter.subset(font)
    names = font["name"]
    full = f"{family} {style}"
    postscript = f"{family.replace(' ', '')}-{style}"
    for record in list(names.names):
        if record.nameID == TRADEMARK:
            names.removeNames(nameID=TRADEMARK)
        elif record.nameID in (FAMILY, STYLE, UNIQUE, FULL, POSTSCRIPT):
            text = {FAMILY: family, STYLE: style, UNIQUE: full, FULL: full,
                    POSTSCRIPT: postscript}[record.nameID]
            names.setName(text, record.nameID, record.platformID, record.platEncID,
                          record.langID)
    font.flavor = "woff2"
    font.save(out)


if __name__ == "__main__":
    main()
