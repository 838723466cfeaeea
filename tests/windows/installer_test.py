#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the Windows installer under Wine, in a private prefix on a private X server: silent
install and uninstall, the program started from its shortcut, install and uninstall refused
while it runs, the uninstall that a deployment script waits for, an older installer refused
over a newer install, installs into folders whose parents it creates (one under an empty
folder that was there before, which stays), an install into a folder of the user's, an install
over a previous one, and the installer's and uninstaller's pages driven from the keyboard.
Prints PASS or FAIL for each check; exits 1 when any fails.

Usage: installer_test.py --setup SETUP.EXE --version VERSION --publisher PUBLISHER --url URL
                         [--title TITLE] [--screenshots FOLDER]
  --version, --publisher and --url are those the build gave the installer, which its uninstall
  entry must give.
"""

import argparse
import pathlib
import re
import subprocess
import sys
import time

from tabrelles_test.checks import Checks, Failure, wait_for
from tabrelles_test.installs import (DEFAULT_FOLDER, NEWER_INSTALLED, PRODUCT, PROGRAM,
                                     SLOW_SECONDS, UNINSTALL_KEY, close_program, describe,
                                     exit_code, expect_only, is_under, silent_install,
                                     silent_uninstall, start_from_shortcut)
from tabrelles_test.script import run_reporting
from tabrelles_test.wine import Wine

SHORTCUT = rf"C:\ProgramData\Microsoft\Windows\Start Menu\Programs\{PRODUCT}.lnk"
# Folders an administrator gives, under parents that do not exist yet: each with the highest
# parent that the install creates, and the empty folder above that one, there before and to be
# kept, if any.
CREATED_FOLDERS = [
    (r"C:\Programmes scolaires\Élève Tabrelles", r"C:\Programmes scolaires", None),
    (r"C:\Classe vide\Programmes scolaires\Élève Tabrelles",
     r"C:\Classe vide\Programmes scolaires", r"C:\Classe vide"),
]
# A folder of the user's, with a space and an accent, holding a file of theirs.
USER_FOLDER = r"C:\Jeux éducatifs"
USER_FILE = USER_FOLDER + r"\mes notes.txt"
USER_TEXT = "Les tables de 7 et de 8 à revoir.\n"
UNINSTALLER = "uninstall.exe"
LICENCES = "licences"
PROGRAM_LICENCE = LICENCES + r"\tabrelles-GPL-3.0.txt"
# The command line of an NSIS uninstaller's working copy.
UNINSTALLER_COPY = re.compile(r"\\~nsu[^\\]*\.tmp\\Un\.exe", re.IGNORECASE)
# Inside the left-hand picture of the installer's welcome and finish pages, in its window.
SIDE_PICTURE = "120x200+20+60"


def installed_files(folder):
    """The files an install puts in `folder`, as Windows paths."""
    return [folder + "\\" + name for name in (PROGRAM, PROGRAM_LICENCE, UNINSTALLER)]


def uninstall_key_change(change):
    return change[1].lower() == UNINSTALL_KEY.lower()


def uninstaller_copy(wine, changes):
    """The changes that the NSIS uninstaller's working copy leaves: it runs from a copy of itself
    in %TEMP%\\~nsuN.tmp, which it can only have deleted at the next restart of Windows
    (PendingFileRenameOperations lists the copy and its folder). A new Wine session counts as a
    restart, and deletes the folder before the file, so that the folder stays, empty."""
    session = r"HKLM\System\CurrentControlSet\Control\Session Manager"
    pending = [change for change in changes if change[0] in ("value+", "value-")
               and change[1] == session and change[2].startswith('"PendingFileRenameOperations"=')]
    # Wine writes the value as a string of \0-separated \??\ paths, backslashes doubled.
    listed = {path.replace("\\\\", "\\").lower()
              for change in pending for path in re.findall(r"\\\\\?\?\\\\(.*?)\\0", change[2])}
    temp = wine.windows_path(wine.user_folder / "Temp")
    copy_folder = re.escape(temp) + r"\\~nsu[^\\]*\.tmp(\\|$)"
    copies = [change for change in changes if change[0] == "file+"
              and re.match(copy_folder, change[1], re.IGNORECASE)]
    if not all(re.match(copy_folder, path, re.IGNORECASE) for path in listed):
        return []
    return pending + [change for change in copies
                      if change[1].rstrip("\\").lower() in listed
                      or (change[1].endswith("\\")
                          and not any(wine.unix_path(change[1]).iterdir()))]


def expect_unchanged(checks, name, wine, earlier):
    """Expects the prefix as it was at `earlier`, but for the uninstaller's working copy."""
    changes = wine.snapshot().changes(earlier)
    allowed = uninstaller_copy(wine, changes)
    if allowed:
        print("  left by the uninstaller's working copy: " + describe(allowed), flush=True)
    expect_only(checks, name, changes, lambda change: change in allowed)


def file_text(wine, windows_path):
    path = wine.unix_path(windows_path)
    return path.read_text(encoding="utf-8") if path.is_file() else None


def check_install(wine, checks, folder, build):
    """Checks an install into `folder` by the installer that `build` (its version, publisher and
    address) made."""
    for path in installed_files(folder):
        checks.expect(f"{path} is installed", wine.unix_path(path).is_file())
    licences = wine.unix_path(folder + "\\" + LICENCES)
    names = sorted(p.name for p in licences.iterdir()) if licences.is_dir() else []
    checks.expect(f"Qt's notices are installed beside the program's licence in {folder}\\"
                  f"{LICENCES} ({len(names)} files)",
                  "Qt.txt" in names and all(name.endswith(".txt") for name in names),
                  f"found {names}")
    checks.expect("the program's licence is the GPL", "GNU GENERAL PUBLIC LICENSE"
                  in (file_text(wine, folder + "\\" + PROGRAM_LICENCE) or ""))
    checks.expect("the Start-menu shortcut is there, for all users",
                  wine.unix_path(SHORTCUT).is_file())

    values = wine.registry_values(UNINSTALL_KEY)
    if not checks.expect("the uninstall entry is in the 64-bit registry", values is not None):
        return
    expected = {
        "DisplayName": PRODUCT,
        "DisplayVersion": build.version,
        "Publisher": build.publisher,
        "DisplayIcon": rf"{folder}\{PROGRAM},0",
        "InstallLocation": folder,
        "UninstallString": rf'"{folder}\{UNINSTALLER}"',
        "QuietUninstallString": rf'"{folder}\{UNINSTALLER}" /S',
        "NoModify": 1,
        "NoRepair": 1,
        "URLInfoAbout": build.url,
    }
    for name, value in expected.items():
        checks.expect(f"the uninstall entry's {name} is {value!r}", values.get(name) == value,
                      f"found {values.get(name)!r}")
    # The size of what was installed, in KiB, each file rounded up at most.
    ours = [wine.unix_path(folder + "\\" + name) for name in (PROGRAM, UNINSTALLER)]
    ours += list(wine.unix_path(folder + "\\" + LICENCES).glob("*"))
    total = sum(p.stat().st_size for p in ours if p.is_file()) / 1024
    size = values.get("EstimatedSize")
    checks.expect(f"the uninstall entry's EstimatedSize, {size} KiB, is the installed files' "
                  f"{total:.0f} KiB", isinstance(size, int) and total <= size <= total + len(ours),
                  f"found {size!r}")


def check_waiting_uninstall(wine, checks, folder, earlier):
    """The uninstall a deployment script waits for: the uninstaller run in place, which returns
    once done, but leaves itself and its folder, for the script to delete."""
    line = f'"{folder}\\{UNINSTALLER}" /S _?={folder}'
    done = wine.run_command_line(line)
    checks.expect(f"{line} ends with exit code 0", done.returncode == 0,
                  f"exit code {done.returncode}")
    root = wine.unix_path(folder)
    left = sorted(str(path.relative_to(root)) for path in root.rglob("*"))
    checks.expect(f"as it returns, {UNINSTALLER} alone is left in {folder}",
                  left == [UNINSTALLER], f"found {left}")
    checks.expect("as it returns, the shortcut and the uninstall entry are gone",
                  not wine.unix_path(SHORTCUT).exists()
                  and wine.registry_values(UNINSTALL_KEY) is None)
    # The script's del and rmdir.
    (root / UNINSTALLER).unlink(missing_ok=True)
    root.rmdir()
    expect_unchanged(checks, f"once the script deletes {UNINSTALLER} and its folder, nothing is "
                     "left behind", wine, earlier)


def check_newer_install_kept(wine, checks, setup, folder, version):
    """An older installer over a newer install: the newer one is played by the uninstall entry,
    whose DisplayVersion is all the installer reads of it."""
    major = int(version.split(".")[0])
    newer = f"{major + 1}.0.0"
    wine.set_registry_value(UNINSTALL_KEY, "DisplayVersion", newer)
    before = installed_state(wine, folder)
    code = exit_code(wine, f'"{setup}" /S')
    checks.expect(f"over version {newer}, a silent install gives up with exit code "
                  f"{NEWER_INSTALLED}", code == NEWER_INSTALLED, f"exit code {code}")
    checks.expect(f"over version {newer}, the install leaves everything as it was",
                  installed_state(wine, folder) == before)


def screenshot(wine, folder, name):
    """Saves the whole screen as FOLDER/NAME.png, when pictures were asked for."""
    if folder:
        path = pathlib.Path(folder) / f"{name}.png"
        path.parent.mkdir(parents=True, exist_ok=True)
        subprocess.run(["import", "-window", "root", path], env=wine.env, check=True, timeout=30)
        print(f"  screenshot: {path}", flush=True)


def installed_state(wine, folder):
    """The files of an install with their sizes and times, its shortcut, its uninstall entry."""
    root = wine.unix_path(folder)
    files = {path: (path.stat().st_size, path.stat().st_mtime_ns) for path in root.rglob("*")}
    return files, wine.unix_path(SHORTCUT).exists(), wine.registry_values(UNINSTALL_KEY)


def check_refusals_while_running(wine, checks, setup, folder):
    before = installed_state(wine, folder)
    done = wine.run_command_line(f'"{setup}" /S')
    checks.expect("while the program runs, a silent install gives up with exit code 32",
                  done.returncode == 32, f"exit code {done.returncode}")
    quiet = (wine.registry_values(UNINSTALL_KEY) or {}).get("QuietUninstallString", "")
    wine.run_command_line(quiet)
    # The uninstaller's exit code is its working copy's, which nobody waits for.
    wait_for("the uninstaller's working copy to end",
             lambda: not any(UNINSTALLER_COPY.search(line) for line in wine.programs()),
             seconds=SLOW_SECONDS)
    checks.expect("while the program runs, an install or uninstall leaves it as it was",
                  installed_state(wine, folder) == before)


def check_program_runs(wine, checks, setup, title, pictures):
    """Starts the program from its shortcut, tries to install and uninstall while it runs, and
    closes it."""
    window = start_from_shortcut(wine, checks, SHORTCUT, title)
    if window is None:
        return
    screenshot(wine, pictures, "programme")
    check_refusals_while_running(wine, checks, setup, DEFAULT_FOLDER)
    close_program(wine, checks, window, title)


def grab(wine, window, region=None):
    """The window's pixels, or those of `region` (WIDTHxHEIGHT+X+Y) of it."""
    crop = ["-crop", region] if region else []
    return subprocess.run(["import", "-window", window, *crop, "rgb:-"], env=wine.env,
                          capture_output=True, timeout=30).stdout


def wait_for_new_page(wine, window, before):
    """Waits until the installer's window shows something other than `before` and has stopped
    changing: the next page, drawn. Returns that picture."""
    previous = [before]

    def settled():
        now = grab(wine, window)
        done = now != before and now == previous[0]
        previous[0] = now
        return now if done else None

    return wait_for("the installer's next page", settled)


def interactive_install(wine, checks, setup, pictures):
    """Welcome, licence, folder, install, finish: each page passed with Enter."""
    title = f"Installation des {PRODUCT}"
    process = wine.start(setup)
    try:
        window = wait_for(f"the installer's window {title!r}",
                          lambda: wine.visible_windows("--name", f"^{re.escape(title)}$"))[0]
        checks.expect(f"the installer opens its window {title!r}", True)
        wine.focus(window)
        page = wait_for_new_page(wine, window, b"")
        screenshot(wine, pictures, "installation-1-bienvenue")
        # The welcome and finish pages show the same picture down their left side.
        welcome_side = grab(wine, window, SIDE_PICTURE)
        for name in ("installation-2-licence", "installation-3-dossier"):
            wine.key("Return")
            page = wait_for_new_page(wine, window, page)
            screenshot(wine, pictures, name)
        wine.key("Return")
        wait_for("the finish page", lambda: grab(wine, window, SIDE_PICTURE) == welcome_side,
                 seconds=SLOW_SECONDS)
        wait_for_new_page(wine, window, b"")
        screenshot(wine, pictures, "installation-4-fin")
        wine.key("Return")
        code = wine.end(process, 30)
        checks.expect("the installer, driven by Enter alone, ends with exit code 0", code == 0,
                      f"exit code {code}")
    except Failure as failure:
        checks.expect("the installer's pages pass with Enter", False, str(failure))
        wine.end(process, 0)
        return False
    return True


def interactive_uninstall(wine, checks, pictures):
    """The uninstall command of Windows' list of programs, its pages passed with Enter."""
    title = f"Désinstallation des {PRODUCT}"
    # NSIS ends an uninstaller's window title with a space, unseen.
    name = f"^{re.escape(title)} ?$"
    command = (wine.registry_values(UNINSTALL_KEY) or {}).get("UninstallString", "")
    checks.require("the uninstall entry gives an uninstall command", command != "")
    process = wine.start_command_line(command)
    try:
        window = wait_for(f"the uninstaller's window {title!r}",
                          lambda: wine.visible_windows("--name", name))[0]
        wine.focus(window)
        page = wait_for_new_page(wine, window, b"")
        screenshot(wine, pictures, "desinstallation-1-confirmation")
        wine.key("Return")
        wait_for("the uninstall entry to go",
                 lambda: wine.registry_values(UNINSTALL_KEY) is None, seconds=SLOW_SECONDS)
        wait_for_new_page(wine, window, page)
        screenshot(wine, pictures, "desinstallation-2-fin")
        wine.key("Return")
        wait_for("the uninstaller's window to close",
                 lambda: not wine.visible_windows("--name", name))
        wine.wait_until_idle()
        checks.expect("the uninstaller's pages pass with Enter", True)
    except Failure as failure:
        checks.expect("the uninstaller's pages pass with Enter", False, str(failure))
        wine.end_programs()
    wine.end(process, 0)


def run(setup, title, build, pictures):
    checks = Checks()
    started = time.monotonic()
    with Wine() as wine:
        print(f"  Wine prefix ready in {time.monotonic() - started:.0f} s", flush=True)
        setup_path = wine.windows_path(pathlib.Path(setup).resolve())

        print("Silent install to the default folder", flush=True)
        empty = wine.snapshot()
        silent_install(wine, checks, setup_path)
        check_install(wine, checks, DEFAULT_FOLDER, build)
        installed = wine.snapshot()
        expect_only(checks, "the install adds its folder, its shortcut and its uninstall entry, "
                    "and nothing else", installed.changes(empty),
                    lambda change: (change[0] == "file+" and (is_under(change[1], DEFAULT_FOLDER)
                                                             or change[1] == SHORTCUT))
                    or (change[0] in ("key+", "value+") and uninstall_key_change(change)))

        print("The installed program", flush=True)
        check_program_runs(wine, checks, setup_path, title, pictures)

        print("Silent uninstall", flush=True)
        silent_uninstall(wine, checks, DEFAULT_FOLDER)
        checks.expect(f"{DEFAULT_FOLDER} is gone", not wine.unix_path(DEFAULT_FOLDER).exists())
        checks.expect("the shortcut is gone", not wine.unix_path(SHORTCUT).exists())
        checks.expect("the uninstall entry is gone", wine.registry_values(UNINSTALL_KEY) is None)
        expect_unchanged(checks, "the uninstall leaves no file, folder or registry key behind",
                         wine, empty)

        print("The uninstall a deployment script waits for", flush=True)
        silent_install(wine, checks, setup_path)
        check_waiting_uninstall(wine, checks, DEFAULT_FOLDER, empty)

        print("An older installer over a newer install", flush=True)
        silent_install(wine, checks, setup_path)
        check_newer_install_kept(wine, checks, setup_path, DEFAULT_FOLDER, build.version)
        silent_uninstall(wine, checks, DEFAULT_FOLDER)
        expect_unchanged(checks, "the newer install's uninstall leaves nothing behind", wine,
                         empty)

        for folder, created, found in CREATED_FOLDERS:
            print(f"An install into a folder whose parent it creates: {folder}", flush=True)
            if found:
                wine.unix_path(found).mkdir()
            before = wine.snapshot()
            silent_install(wine, checks, setup_path, folder)
            checks.expect(f"the program is installed in {folder}",
                          wine.unix_path(folder + "\\" + PROGRAM).is_file())
            silent_uninstall(wine, checks, folder)
            kept = f", keeps the empty {found} that it found," if found else ""
            expect_unchanged(checks, f"the uninstall removes {created} too, which the install "
                             f"created{kept} and leaves nothing else behind", wine, before)

        print(f"A second install, into a folder of the user's: {USER_FOLDER}", flush=True)
        user_file = wine.unix_path(USER_FILE)
        user_file.parent.mkdir()
        user_file.write_text(USER_TEXT, encoding="utf-8")
        with_user_file = wine.snapshot()
        silent_install(wine, checks, setup_path)
        silent_install(wine, checks, setup_path, USER_FOLDER)
        checks.expect(f"the second install removes the first from {DEFAULT_FOLDER}",
                      not wine.unix_path(DEFAULT_FOLDER).exists())
        check_install(wine, checks, USER_FOLDER, build)
        silent_uninstall(wine, checks, USER_FOLDER)
        checks.expect("the user's file is left as it was", file_text(wine, USER_FILE) == USER_TEXT)
        expect_unchanged(checks, f"the uninstall leaves {USER_FOLDER} as the user had it, and "
                         "nothing else behind", wine, with_user_file)

        print("The installer's and the uninstaller's pages, from the keyboard", flush=True)
        before = wine.snapshot()
        if interactive_install(wine, checks, setup_path, pictures):
            checks.expect(f"the install went to {DEFAULT_FOLDER}",
                          wine.unix_path(DEFAULT_FOLDER + "\\" + PROGRAM).is_file())
            interactive_uninstall(wine, checks, pictures)
            expect_unchanged(checks, "the uninstall leaves nothing behind", wine, before)
    checks.verdict()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--setup", required=True, help="the installer to check")
    parser.add_argument("--title", default=PRODUCT, help="the program's window title")
    parser.add_argument("--version", required=True, help="the installer's version")
    parser.add_argument("--publisher", required=True, help="the installer's publisher")
    parser.add_argument("--url", required=True, help="the program's address")
    parser.add_argument("--screenshots", help="a folder for pictures of the installer's pages "
                        "and of the installed program")
    args = parser.parse_args()
    return run_reporting(run, (args.setup, args.title, args, args.screenshots))


if __name__ == "__main__":
    sys.exit(main())
