#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the Windows Installer package under Wine's msiexec, in a private prefix on a private
X server, as a school deploys it: a silent install, the program started from its shortcut, a
silent uninstall that leaves nothing behind, a major upgrade from a build numbered lower, which
it builds itself from the same files, a downgrade refused, and the package and the setup.exe
each refusing to install over the other.
Prints PASS or FAIL for each check; exits 1 when any fails.

Usage: msi_test.py --msi FILE.msi --setup SETUP.EXE --product TITLE --version V --publisher P
                   --url URL --icon ICO --folder DIR [--title TITLE]
  --setup and the options after it are those the build gave downloads.py for the package; DIR
  holds the files laid out as installed.
"""

import argparse
import pathlib
import subprocess
import sys
import tempfile
import time

from tabrelles_test.checks import Checks, Failure, expect
from tabrelles_test.installs import (DEFAULT_FOLDER, DOWNLOADS, NEWER_INSTALLED, PRODUCT,
                                     UNINSTALL_KEY, close_program, describe, exit_code,
                                     expect_only, is_under, msiexec, product_code, silent_install,
                                     silent_uninstall, start_from_shortcut)
from tabrelles_test.script import run_reporting
from tabrelles_test.wine import Wine

PROGRAM = DEFAULT_FOLDER + r"\tabrelles.exe"
LICENCES = DEFAULT_FOLDER + r"\licences"
UNINSTALL_ROOT = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
# Windows puts a per-machine package's shortcut in the Start menu of all users; Wine 8's msiexec
# in the installing user's.
SHORTCUTS = [rf"{menu}\Microsoft\Windows\Start Menu\Programs\{PRODUCT}.lnk"
             for menu in (r"C:\ProgramData", r"C:\users\{user}\AppData\Roaming")]
# Windows Installer's own folder and registry keys, which every Windows has, and which Wine
# makes on the first install: what they hold must be gone after an uninstall, not they.
INSTALLER_FOLDER = "C:\\windows\\Installer\\"
INSTALLER_KEYS = (r"HKLM\Software\Classes\Installer",
                  r"HKLM\Software\Microsoft\Windows\CurrentVersion\Installer")
# What msiexec returns when a launch condition refuses the install: ERROR_INSTALL_FAILURE.
REFUSED = 1603


def lower_version(version):
    """A version lower than `version`, as a build numbered before it would be."""
    numbers = [int(part) for part in version.split(".")]
    for i in reversed(range(len(numbers))):
        if numbers[i] > 0:
            numbers[i] -= 1
            # What came after goes as high as Windows Installer counts: 1.0.0 follows 0.255.65535.
            numbers[i + 1:] = [255, 65535][i:len(numbers) - 1]
            return ".".join(map(str, numbers))
    raise Failure(f"no version is lower than {version}")


def build_lower(args, scratch):
    """The same package numbered lower, built by downloads.py as the build builds it."""
    version = lower_version(args.version)
    output = pathlib.Path(scratch) / f"tabrelles-{version}.msi"
    subprocess.run([sys.executable, DOWNLOADS, "msi", "--product", args.product, "--version",
                    version, "--publisher", args.publisher, "--url", args.url, "--icon",
                    args.icon, "--folder", args.folder, "--output", output], check=True,
                   stdout=subprocess.DEVNULL, timeout=300)
    return version, output


def windows_installer_own(change):
    """Whether a change is Windows Installer's own folder or an empty key of its own."""
    if change[0] == "file+":
        return change[1] == INSTALLER_FOLDER
    return change[0] == "key+" and any(is_under(change[1], key) or change[1] == key
                                       for key in INSTALLER_KEYS)


def shortcut(wine):
    """The Windows path of the program's shortcut, wherever msiexec put it, or None."""
    user = wine.user_folder.name
    found = [path.format(user=user) for path in SHORTCUTS
             if wine.unix_path(path.format(user=user)).is_file()]
    return found[0] if len(found) == 1 else None


def check_install(wine, checks, code, version, url, publisher):
    checks.expect(f"{PROGRAM} is installed", wine.unix_path(PROGRAM).is_file())
    licences = wine.unix_path(LICENCES)
    names = sorted(p.name for p in licences.iterdir()) if licences.is_dir() else []
    checks.expect(f"the program's licence and Qt's notices are in {LICENCES} ({len(names)} files)",
                  {"tabrelles-GPL-3.0.txt", "Qt.txt"} <= set(names), f"found {names}")
    link = shortcut(wine)
    checks.expect(f"one Start-menu shortcut, {link}", link is not None)
    values = wine.registry_values(rf"{UNINSTALL_ROOT}\{code}")
    if not checks.expect("the package's uninstall entry is in the 64-bit registry",
                         values is not None):
        return link
    expected = {"DisplayName": PRODUCT, "DisplayVersion": version, "Publisher": publisher,
                "URLInfoAbout": url, "NoModify": 1}
    for name, value in expected.items():
        checks.expect(f"the uninstall entry's {name} is {value!r}", values.get(name) == value,
                      f"found {values.get(name)!r}")
    return link


def check_only_added(wine, checks, earlier, code):
    changes = wine.snapshot().changes(earlier)
    user_menu = SHORTCUTS[1].format(user=wine.user_folder.name)

    def ours(change):
        if change[0] == "file+":
            return (is_under(change[1], DEFAULT_FOLDER) or change[1] in (SHORTCUTS[0], user_menu)
                    or is_under(change[1], INSTALLER_FOLDER.rstrip("\\")))
        return (change[0] in ("key+", "value+")
                and (is_under(change[1], rf"{UNINSTALL_ROOT}\{code}")
                     or change[1] == rf"{UNINSTALL_ROOT}\{code}"
                     or any(is_under(change[1], key) or change[1] == key
                            for key in INSTALLER_KEYS)))
    expect_only(checks, "the install adds its folder, its shortcut, its uninstall entry and "
                "Windows Installer's records, and nothing else", changes, ours)


def expect_nothing_left(checks, name, wine, earlier):
    changes = wine.snapshot().changes(earlier)
    unexpected = [change for change in changes if not windows_installer_own(change)]
    checks.expect(name, not unexpected, "left: " + describe(unexpected))


def installed_state(wine):
    root = wine.unix_path(DEFAULT_FOLDER)
    files = {path: path.read_bytes() for path in root.rglob("*") if path.is_file()}
    return files, shortcut(wine)


def run(args):
    checks = Checks()
    started = time.monotonic()
    code = product_code(args.msi)
    with Wine() as wine, tempfile.TemporaryDirectory() as scratch:
        print(f"  Wine prefix ready in {time.monotonic() - started:.0f} s", flush=True)
        msi = wine.windows_path(pathlib.Path(args.msi).resolve())
        setup = wine.windows_path(pathlib.Path(args.setup).resolve())

        print(f"Silent install of {pathlib.Path(args.msi).name}, product {code}", flush=True)
        empty = wine.snapshot()
        expect(msiexec(wine, checks, "silent install", f'msiexec /i "{msi}" /qn'),
               "the package does not install; later checks skipped")
        link = check_install(wine, checks, code, args.version, args.url, args.publisher)
        check_only_added(wine, checks, empty, code)

        print("The installed program", flush=True)
        if link:
            window = start_from_shortcut(wine, checks, link, args.title)
            if window is not None:
                close_program(wine, checks, window, args.title)

        print("The setup.exe over the package", flush=True)
        before = installed_state(wine)
        refused = exit_code(wine, f'"{setup}" /S')
        checks.expect(f"a silent setup.exe gives up with exit code {NEWER_INSTALLED}",
                      refused == NEWER_INSTALLED, f"exit code {refused}")
        checks.expect("and leaves the package's install as it was",
                      installed_state(wine) == before
                      and wine.registry_values(UNINSTALL_KEY) is None)

        print("Silent uninstall", flush=True)
        msiexec(wine, checks, "silent uninstall", f"msiexec /x {code} /qn")
        expect_nothing_left(checks, "the uninstall leaves nothing behind but Windows "
                            "Installer's own folder and keys", wine, empty)

        lower, lower_msi = build_lower(args, scratch)
        lower_code = product_code(lower_msi)
        lower_path = wine.windows_path(lower_msi)
        print(f"Upgrade from version {lower}, product {lower_code}", flush=True)
        msiexec(wine, checks, f"version {lower}", f'msiexec /i "{lower_path}" /qn')
        checks.expect(f"version {lower} is installed",
                      (wine.registry_values(rf"{UNINSTALL_ROOT}\{lower_code}") or {})
                      .get("DisplayVersion") == lower)
        msiexec(wine, checks, f"version {args.version} over it", f'msiexec /i "{msi}" /qn')
        checks.expect(f"version {lower}'s uninstall entry is gone",
                      wine.registry_values(rf"{UNINSTALL_ROOT}\{lower_code}") is None)
        check_install(wine, checks, code, args.version, args.url, args.publisher)

        print(f"Version {lower} over version {args.version}", flush=True)
        before = installed_state(wine)
        msiexec(wine, checks, "the downgrade is refused", f'msiexec /i "{lower_path}" /qn',
                REFUSED)
        checks.expect(f"version {args.version} stays as it was",
                      installed_state(wine) == before
                      and wine.registry_values(rf"{UNINSTALL_ROOT}\{lower_code}") is None
                      and (wine.registry_values(rf"{UNINSTALL_ROOT}\{code}") or {})
                      .get("DisplayVersion") == args.version)
        msiexec(wine, checks, "silent uninstall", f"msiexec /x {code} /qn")
        expect_nothing_left(checks, "after the upgrade, the uninstall leaves nothing behind",
                            wine, empty)

        print("The package over the setup.exe's install", flush=True)
        silent_install(wine, checks, setup)
        installed = wine.snapshot()
        msiexec(wine, checks, "the package refuses", f'msiexec /i "{msi}" /qn', REFUSED)
        expect_nothing_left(checks, "and changes nothing", wine, installed)
        silent_uninstall(wine, checks, DEFAULT_FOLDER)
    checks.verdict()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--msi", required=True, help="the package to check")
    parser.add_argument("--setup", required=True, help="the setup.exe built beside it")
    parser.add_argument("--product", required=True)
    parser.add_argument("--version", required=True, help="the package's version")
    parser.add_argument("--publisher", required=True)
    parser.add_argument("--url", required=True)
    parser.add_argument("--icon", required=True)
    parser.add_argument("--folder", required=True,
                        help="the files the package holds, laid out as installed")
    parser.add_argument("--title", default=PRODUCT, help="the program's window title")
    args = parser.parse_args()
    return run_reporting(run, (args,))


if __name__ == "__main__":
    sys.exit(main())
