#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program on a Wayland compositor with no X server beside it.

It runs on a private headless weston with QT_QPA_PLATFORM=wayland and no DISPLAY, copied under
another file name. What it tells the compositor (WAYLAND_DEBUG) must show its window: title,
application id (which names the desktop entry, and so the icon, whatever the executable is
called), outer size, and a painted buffer. The platform plugin that made this possible must
come from a package that the Debian package recommends, since Debian's Qt does not pull it in.

Usage: wayland_window.py PROGRAM CPACK_CONFIG
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

from tabrelles_test.checks import WAIT_SECONDS, Failure, expect, wait_for
from tabrelles_test.script import run_script
from tabrelles_test.wayland import headless_weston
from tabrelles_test.window import APPLICATION, DESIGN_SIZE, TITLE


def shown_window(protocol):
    """What the program told the compositor of its window, once it has painted it."""
    titles = re.findall(r"xdg_toplevel@\d+\.set_title\(\"(.*)\"\)", protocol)
    app_ids = re.findall(r"xdg_toplevel@\d+\.set_app_id\(\"(.*)\"\)", protocol)
    geometries = re.findall(r"set_window_geometry\(0, 0, (\d+), (\d+)\)", protocol)
    attached = protocol.find(".attach(wl_buffer@")
    painted = attached >= 0 and ".commit()" in protocol[attached:]
    if not (titles and app_ids and geometries and painted):
        return None
    return {"title": titles[-1], "app id": app_ids[-1],
            "size": tuple(int(n) for n in geometries[-1])}


def platform_plugin(pid):
    """The Qt platform plugin the process has loaded."""
    with open(f"/proc/{pid}/maps", encoding="utf-8") as maps:
        for line in maps:
            path = line.split()[-1]
            if "/plugins/platforms/" in path:
                return path
    raise Failure("the program has loaded no Qt platform plugin")


def debian_package(path):
    found = subprocess.run(["dpkg", "-S", path], capture_output=True, text=True,
                           timeout=WAIT_SECONDS)
    if found.returncode != 0:
        raise Failure(f"no Debian package holds {path}")
    return found.stdout.split(":")[0]


def recommended(cpack_config):
    with open(cpack_config, encoding="utf-8") as config:
        found = re.search(r'set\(CPACK_DEBIAN_PACKAGE_RECOMMENDS "([^"]*)"\)', config.read())
    return [name.strip().split()[0] for name in found[1].split(",")] if found else []


def run(program, cpack_config):
    with headless_weston(WAIT_SECONDS, Failure) as compositor, \
            tempfile.TemporaryFile() as protocol_file, tempfile.TemporaryDirectory() as copy_dir:
        renamed = shutil.copy(program, os.path.join(copy_dir, "drill"))
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "WAYLAND_")) and k not in ("DISPLAY", "XAUTHORITY")}
        env.update(compositor)
        env.update({"QT_QPA_PLATFORM": "wayland", "WAYLAND_DEBUG": "1",
                    "DBUS_SESSION_BUS_ADDRESS": "disabled:"})
        app = subprocess.Popen([renamed], env=env, stdout=subprocess.DEVNULL,
                               stderr=protocol_file)
        try:
            def painted_at_size():
                if app.poll() is not None:
                    raise Failure(f"the program ended with exit code {app.returncode} at start")
                protocol = os.pread(protocol_file.fileno(), 1 << 24, 0).decode(errors="replace")
                window = shown_window(protocol)
                return window if window and window["size"] == DESIGN_SIZE else None

            window = wait_for("the window at its size", painted_at_size)
            expected = {"title": TITLE, "app id": APPLICATION, "size": DESIGN_SIZE}
            expect(window == expected, f"window {window}, expected {expected}")

            package = debian_package(platform_plugin(app.pid))
            expect(package in recommended(cpack_config),
                   f"the Wayland plugin comes with {package}, which the Debian "
                   f"package does not recommend ({recommended(cpack_config)})")
        finally:
            app.kill()
            app.wait(WAIT_SECONDS)


if __name__ == "__main__":
    sys.exit(run_script(run, sys.argv, __doc__, 2))
