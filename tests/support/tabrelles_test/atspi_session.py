# SPDX-License-Identifier: GPL-3.0-or-later
"""A private X server and session bus with the accessibility bus on it, as a desktop has.

Everything started here, including the helpers that D-Bus starts on demand, ends when the
`with` block is left, by process id.
"""

import subprocess
import tempfile

from .checks import WAIT_SECONDS, Failure
from .xvfb import XServer, end_process


def object_gone(error):
    """Whether an AT-SPI call failed for want of its object: the program answers so for a window
    that has closed since the caller found it, which is no fault of either."""
    return "No such object path" in error.message


class Desktop(XServer):
    """Xvfb, a session bus and its accessibility bus; `env` is what a program there runs with."""

    def __init__(self):
        super().__init__()
        self._bus = None
        self._programs = []
        self._bus_address = None
        self._runtime_dir = None
        self._a11y_started = False

    def start(self, command, extra_env=None, **kwargs):
        """Starts `command` on this desktop; it is ended with the desktop."""
        process = subprocess.Popen(command, env=dict(self.env, **(extra_env or {})), **kwargs)
        self._programs.append(process)
        return process

    def _start(self):
        super()._start()
        # The accessibility bus puts its socket there: private, like the rest.
        self._runtime_dir = tempfile.TemporaryDirectory(prefix="atspi-session-")
        self.env["XDG_RUNTIME_DIR"] = self._runtime_dir.name
        self._bus = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1"], env=self.env,
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self._bus_address = self._bus.stdout.readline().strip()
        if not self._bus_address:
            raise Failure("the session bus did not report its address")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self._bus_address
        # A toolkit joins the accessibility bus only if it is there when the program starts.
        self._a11y_started = True
        self._session_call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress")

    def _session_call(self, destination, path, method, *args):
        return subprocess.run(
            ["dbus-send", "--session", "--print-reply=literal", f"--dest={destination}", path,
             method, *args], env=self.env, check=True, capture_output=True, text=True,
            timeout=WAIT_SECONDS).stdout.strip()

    def _helper_pids(self):
        """The processes D-Bus started for us: the accessibility bus, its registry, its launcher."""
        pids = []
        try:
            a11y_address = self._session_call("org.a11y.Bus", "/org/a11y/bus",
                                              "org.a11y.Bus.GetAddress")
        except (subprocess.SubprocessError, OSError):
            a11y_address = None

        def pid_of(address, name):
            try:
                reply = subprocess.run(
                    ["dbus-send", f"--bus={address}", "--print-reply=literal",
                     "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                     "org.freedesktop.DBus.GetConnectionUnixProcessID", f"string:{name}"],
                    env=self.env, capture_output=True, text=True, timeout=WAIT_SECONDS)
            except (subprocess.SubprocessError, OSError):
                return None
            words = reply.stdout.split()
            return int(words[-1]) if reply.returncode == 0 and words else None

        if a11y_address:
            pids += [pid_of(a11y_address, "org.a11y.atspi.Registry"),
                     pid_of(a11y_address, "org.freedesktop.DBus")]
        if self._bus_address:
            pids.append(pid_of(self._bus_address, "org.a11y.Bus"))
        return [pid for pid in pids if pid]

    def _stop(self):
        helpers = self._helper_pids() if self._a11y_started else []
        # Programs first, then the helpers, then the session bus and the X server.
        for process in reversed(self._programs):
            end_process(process.pid)
        self._programs.clear()
        for pid in helpers:
            end_process(pid)
        if self._bus:
            end_process(self._bus.pid)
            self._bus.stdout.close()
            self._bus = None
        if self._runtime_dir:
            self._runtime_dir.cleanup()
            self._runtime_dir = None
        super()._stop()
