#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What Windows reads off tabrelles.exe before it runs it: a program with no console, aware of
terminal servers, that needs nothing beside it, with its icon, its French version information
and its manifest.

Usage: executable_test.py PROGRAM.exe VERSION
"""

import re
import subprocess
import sys

from tabrelles_test.script import run_script
from tabrelles_test.window import TITLE
from tabrelles_test.xvfb import Failure

OBJDUMP = "x86_64-w64-mingw32-objdump"
# What every Windows 10 and 11 has; anything else would have to ship beside the program.
SYSTEM_LIBRARIES = {
    "advapi32.dll", "authz.dll", "comdlg32.dll", "d3d11.dll", "d3d9.dll", "d2d1.dll",
    "dwmapi.dll", "dwrite.dll", "dxgi.dll", "gdi32.dll", "imm32.dll", "kernel32.dll",
    "mpr.dll", "msvcrt.dll", "netapi32.dll", "ole32.dll", "oleaut32.dll", "shell32.dll",
    "shlwapi.dll", "user32.dll", "userenv.dll", "uxtheme.dll", "version.dll", "winmm.dll",
    "winspool.drv", "ws2_32.dll", "wtsapi32.dll", "shcore.dll",
    "api-ms-win-core-synch-l1-2-0.dll", "api-ms-win-core-winrt-l1-1-0.dll",
    "api-ms-win-core-winrt-string-l1-1-0.dll",
}
ICON_SIZES = {16, 32, 48, 256}


def run(*command, text=True):
    done = subprocess.run(command, capture_output=True, text=text, timeout=60)
    if done.returncode != 0:
        raise Failure(f"{' '.join(command)} failed: {done.stderr}")
    return done.stdout


def check_headers(program):
    headers = run(OBJDUMP, "-p", program)
    subsystem = re.search(r"^Subsystem\s+\S+\s+\((.*)\)", headers, re.M)
    if not subsystem or subsystem[1] != "Windows GUI":
        raise Failure(f"subsystem {subsystem and subsystem[1]!r}, expected 'Windows GUI'")
    # What a school's terminal server needs to run it as it is, without compatibility shims.
    characteristics = re.search(r"^DllCharacteristics\s+[0-9a-fA-F]+\n((?:\t+\S+\n)*)", headers,
                                re.M)
    if not characteristics or "TERMINAL_SERVICE_AWARE" not in characteristics[1].split():
        raise Failure("the program is not marked terminal-server aware")
    needed = {name.lower() for name in re.findall(r"DLL Name: (\S+)", headers)}
    foreign = needed - SYSTEM_LIBRARIES
    if foreign:
        raise Failure(f"needs libraries Windows does not have: {sorted(foreign)}")


def resource(program, kind):
    return run("wrestool", "--extract", "--raw", f"--type={kind}", program, text=False)


def check_icon(program):
    # The group directory: a 6-byte header, then 14 bytes an image, whose first is the width
    # (0 for 256).
    group = resource(program, 14)
    if len(group) < 6:
        raise Failure("no icon")
    count = int.from_bytes(group[4:6], "little")
    sizes = {group[6 + 14 * i] or 256 for i in range(count)}
    if sizes != ICON_SIZES:
        raise Failure(f"icon sizes {sorted(sizes)}, expected {sorted(ICON_SIZES)}")


def check_version(program, version):
    info = resource(program, 16).decode("utf-16-le", errors="replace")
    strings = dict(re.findall(r"(\w+)\x00+([^\x00]+)", info))
    expected = {"ProductName": TITLE, "ProductVersion": version, "FileVersion": version,
                "OriginalFilename": "tabrelles.exe"}
    for key, value in expected.items():
        if strings.get(key) != value:
            raise Failure(f"version information {key} is {strings.get(key)!r}, expected {value!r}")
    if "040c04b0" not in info.lower():
        raise Failure("the version information is not in French")


def check_manifest(program):
    manifest = resource(program, 24).decode()
    for wanted in ("PerMonitorV2", "<activeCodePage", ">UTF-8<",
                   "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"):
        if wanted not in manifest:
            raise Failure(f"the manifest lacks {wanted}")


def check(program, version):
    check_headers(program)
    check_icon(program)
    check_version(program, version)
    check_manifest(program)


if __name__ == "__main__":
    sys.exit(run_script(check, sys.argv, __doc__, 2, Failure))
