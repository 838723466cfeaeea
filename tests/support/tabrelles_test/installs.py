# SPDX-License-Identifier: GPL-3.0-or-later
"""The program installed under Wine by its downloads, the installer and the Windows Installer
package, as the installer's, the package's and the signing's tests do it: the silent installs
and uninstalls, the program started from its shortcut and closed, and what the installs leave
in the prefix. Each step is a check of a `Checks` row, so that the row goes on past a failure.
"""

import pathlib
import re
import subprocess
import time

from .checks import Failure, expect, wait_for
from .window import TITLE

# The Start menu and Windows' list of programs name the program as its window is titled.
PRODUCT = TITLE
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tabrelles"
# Where the installer puts the program unless told otherwise, and the package always.
DEFAULT_FOLDER = r"C:\Program Files\Tabrelles"
PROGRAM = "tabrelles.exe"
# ERROR_PRODUCT_VERSION: another version of the product is already installed.
NEWER_INSTALLED = 1638
# A program's first start under Wine, or an install, can take this long on a loaded machine.
SLOW_SECONDS = 60
# What builds the downloads, as the build runs it.
DOWNLOADS = pathlib.Path(__file__).resolve().parents[3] / "data" / "windows" / "downloads.py"


def describe(changes):
    """Changes from `Snapshot.changes`, one after the other on a line."""
    return "; ".join(" ".join(change) for change in changes)


def is_under(path, folder):
    """Whether a Windows path lies inside `folder`, or is the folder itself as a snapshot writes
    a folder, with a closing backslash. Letters match in either case, as on Windows."""
    return path.lower() == folder.lower() + "\\" or path.lower().startswith(folder.lower() + "\\")


def expect_only(checks, name, changes, allowed):
    """Expects every one of `changes` to be `allowed`."""
    unexpected = [change for change in changes if not allowed(change)]
    checks.expect(name, not unexpected, "unexpected changes: " + describe(unexpected))


def exit_code(wine, line):
    """Runs a Windows command line to its end and returns its whole exit code. Wine hands a
    Windows program's exit code on to Linux cut to its lowest byte (1638 comes as 102): a batch
    file, outside the prefix, echoes it."""
    batch = wine.root / f"exit-code-{time.monotonic_ns()}.cmd"
    batch.write_text(f"@{line}\r\n@echo exit code %ERRORLEVEL%\r\n", encoding="ascii")
    try:
        done = wine.run(wine.windows_path(batch))
    finally:
        batch.unlink()
    found = re.findall(r"^exit code (-?\d+)\s*$", done.stdout, re.M)
    if not found:
        raise Failure(f"no exit code from {line}: {done.stdout!r}")
    return int(found[-1])


def silent_install(wine, checks, setup, folder=None):
    """Runs the installer `setup` (a Windows path) silently, into `folder` or the default one;
    the checks that follow build on its success."""
    line = f'"{setup}" /S' + (f" /D={folder}" if folder else "")
    started = time.monotonic()
    done = wine.run_command_line(line)
    checks.require(f"silent install {'into ' + folder if folder else 'to the default folder'} "
                   f"ends with exit code 0 ({time.monotonic() - started:.1f} s)",
                   done.returncode == 0, f"exit code {done.returncode}")


def silent_uninstall(wine, checks, folder):
    """Runs the quiet uninstall command of the installer's uninstall entry, and waits for its
    work, done in `folder`, to end."""
    values = wine.registry_values(UNINSTALL_KEY) or {}
    quiet = values.get("QuietUninstallString", "")
    checks.require("the uninstall entry gives a quiet uninstall command", quiet != "")
    started = time.monotonic()
    done = wine.run_command_line(quiet)
    checks.expect("silent uninstall ends with exit code 0", done.returncode == 0,
                  f"exit code {done.returncode}")
    # The uninstaller hands over to its copy in %TEMP% and ends at once: wait for the copy.
    wine.wait_until_idle()
    try:
        wait_for("the uninstaller's work",
                 lambda: not wine.unix_path(folder + "\\" + PROGRAM).exists()
                 and wine.registry_values(UNINSTALL_KEY) is None, seconds=SLOW_SECONDS)
    except Failure:
        # The checks that follow tell what is left.
        pass
    print(f"  uninstalled in {time.monotonic() - started:.1f} s", flush=True)


def start_from_shortcut(wine, checks, shortcut, title):
    """Starts the program from its shortcut; returns its window, or None when none showed."""
    started = time.monotonic()
    # start runs what the shortcut points to and returns at once.
    launcher = wine.start("start", shortcut)
    named = f"^{re.escape(title)}$"
    try:
        windows = wait_for(f"a window named {title!r}",
                           lambda: wine.visible_windows("--name", named), seconds=SLOW_SECONDS)
    except Failure as failure:
        checks.expect(f"the shortcut starts the program, whose window is named {title!r}",
                      False, str(failure))
        wine.end(launcher)
        # Whatever did start must not hold its files through the uninstall.
        wine.end_programs()
        return None
    checks.expect(f"the shortcut starts the program, whose window is named {title!r} "
                  f"({time.monotonic() - started:.1f} s)", True)
    wine.end(launcher)
    return windows[0]


def close_program(wine, checks, window, title):
    """Closes the program's window as its close box would, and expects the program to end."""
    wine.close_window(window)
    named = f"^{re.escape(title)}$"
    try:
        wait_for("the window to close", lambda: not wine.visible_windows("--name", named))
        wine.wait_until_idle(30)
        checks.expect("the program ends when its window is closed", True)
    except Failure as failure:
        checks.expect("the program ends when its window is closed", False, str(failure))
        wine.end_programs()


def product_code(msi):
    """The package's ProductCode, from its Property table."""
    table = subprocess.run(["msiinfo", "export", msi, "Property"], capture_output=True,
                           text=True, check=True, timeout=60).stdout
    found = re.search(r"^ProductCode\t(\{[0-9A-F-]{36}\})$", table, re.M)
    expect(found, f"{msi} has no ProductCode")
    return found[1]


def msiexec(wine, checks, what, line, expected=0):
    """Runs an msiexec command line with a log outside the prefix, which a failure shows; returns
    whether it ended with the `expected` exit code."""
    log = wine.root / f"msiexec-{time.monotonic_ns()}.log"
    started = time.monotonic()
    code = exit_code(wine, f'{line} /l*v "{wine.windows_path(log)}"')
    # Wine writes the log in the Windows code page.
    text = log.read_bytes().decode("cp1252", errors="replace") if log.is_file() else ""
    log.unlink(missing_ok=True)
    checks.expect(f"{what}: msiexec ends with exit code {expected} "
                  f"({time.monotonic() - started:.1f} s)", code == expected,
                  f"exit code {code}\n{text[-3000:]}")
    wine.wait_until_idle()
    return code == expected
