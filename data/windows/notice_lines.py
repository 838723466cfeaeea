#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the installer's two macros for a folder of notices: INSTALL_NOTICES, a File line for
each file, and UNINSTALL_NOTICES, a Delete line for each, by name.

Usage: notice_lines.py NOTICES_DIR OUTPUT_NSH
"""

import pathlib
import sys

# Characters Windows refuses in a file name.
FORBIDDEN = set('<>:"/\\|?*')


def nsis_string(text):
    """`text` as the inside of an NSIS string in double quotes."""
    return text.replace("$", "$$").replace('"', '$\\"')


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    notices = pathlib.Path(argv[1])
    entries = sorted(notices.iterdir()) if notices.is_dir() else []
    if not entries:
        print(f"{notices}: not a folder holding the notices", file=sys.stderr)
        return 1
    for entry in entries:
        if not entry.is_file():
            print(f"{entry}: the notices folder may hold files only", file=sys.stderr)
            return 1
        if any(c in FORBIDDEN or ord(c) < 32 for c in entry.name):
            print(f"{entry}: a name Windows cannot hold", file=sys.stderr)
            return 1
    lines = ["!macro INSTALL_NOTICES"]
    lines += [f'  File "{nsis_string(str(entry.resolve()))}"' for entry in entries]
    lines += ["!macroend", "!macro UNINSTALL_NOTICES"]
    lines += [f'  Delete "$INSTDIR\\${{NOTICES_FOLDER}}\\{nsis_string(entry.name)}"'
              for entry in entries]
    lines += ["!macroend"]
    pathlib.Path(argv[2]).write_text("\n".join(lines) + "\n", encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
