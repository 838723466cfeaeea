# SPDX-License-Identifier: GPL-3.0-or-later
"""Texts read back from the screen with French OCR, so that a lost accent shows: a character set
or a font that drops one reads differently."""

import subprocess
import tempfile
import unicodedata

from .checks import WAIT_SECONDS, Failure, wait_for


def words(text):
    """The text as OCR gives it, with typographic apostrophes made plain, spaces folded and in
    lower case: OCR reads « x » as « X » at times."""
    text = unicodedata.normalize("NFC", text).replace("\u2019", "'").replace("\u2018", "'")
    return " ".join(text.split()).casefold()


def read_text(png):
    """The French text OCR reads in a PNG image, enlarged three times first, which it reads
    best."""
    with tempfile.NamedTemporaryFile(suffix=".png") as enlarged:
        subprocess.run(["convert", "png:-", "-resize", "300%", enlarged.name], input=png,
                       check=True, timeout=WAIT_SECONDS)
        done = subprocess.run(["tesseract", enlarged.name, "-", "-l", "fra", "--psm", "6"],
                              capture_output=True, text=True, timeout=WAIT_SECONDS)
    if done.returncode != 0:
        raise Failure(f"tesseract failed: {done.stderr.strip()}")
    return words(done.stdout)


def reads(found, expected):
    """Whether OCR's `found` holds `expected`. OCR may run two words together where their
    letters stand close: the letters and their order count, not the spaces."""
    return words(expected).replace(" ", "") in found.replace(" ", "")


def wait_for_text(what, png, expected):
    """Waits until OCR reads `expected` in what `png()` shows: a PNG image, or None while there
    is none yet."""
    found = {}

    def shows():
        image = png()
        found["text"] = read_text(image) if image else None
        return found["text"] is not None and reads(found["text"], expected)

    wait_for(what, shows, lambda: f": reads {found.get('text')!r}, expected {expected!r}")
