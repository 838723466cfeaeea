# SPDX-License-Identifier: GPL-3.0-or-later
"""A private X server and session bus with the accessibility bus on it, as a desktop has.

Everything started here, including the helpers that D-Bus starts on demand, ends when the
`with` block is left, by process id.
"""

import os
import subprocess
import sys
import tempfile
import time

# Code shared with the other tests of the real window, imported without writing caches there.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from xvfb import start_xvfb  # noqa: E402

SCREEN = "1280x1024x24"
WAIT_SECONDS = 15
POLL_SECONDS = 0.05


class Failure(Exception):
    pass


def wait_for(what, probe, seconds=WAIT_SECONDS):
    """Polls `probe` until it returns something other than None, and returns that."""
    deadline = time.monotonic() + seconds
    while True:
        found = probe()
        if found is not None:
            return found
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(POLL_SECONDS)


def end_process(pid):
    """Asks a process to end, and kills it if it has not within a second."""
    try:
        os.kill(pid, 15)
    except ProcessLookupError:
        return
    deadline = time.monotonic() + 1
    while time.monotonic() < deadline:
        try:
            finished, _ = os.waitpid(pid, os.WNOHANG)
        except ChildProcessError:
            # Not our child: it is gone once signal 0 fails.
            try:
                os.kill(pid, 0)
            except ProcessLookupError:
                return
            finished = 0
        if finished == pid:
            return
        time.sleep(POLL_SECONDS)
    try:
        os.kill(pid, 9)
    except ProcessLookupError:
        pass


class Desktop:
    """Xvfb, a session bus and its accessibility bus; `env` is what a program there runs with."""

    def __init__(self):
        self.env = None
        self._children = []
        self._bus_address = None
        self._runtime_dir = None
        self._a11y_started = False

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self._stop()
            raise
        return self

    def __exit__(self, *exc):
        self._stop()
        return False

    def start(self, command, extra_env=None, **kwargs):
        """Starts `command` on this desktop; it is ended with the desktop."""
        process = subprocess.Popen(command, env=dict(self.env, **(extra_env or {})), **kwargs)
        self._children.append(process)
        return process

    def _start(self):
        xvfb, display = start_xvfb(SCREEN, WAIT_SECONDS, Failure)
        self._children.append(xvfb)

        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith(("QT_", "WAYLAND_", "AT_SPI_", "DBUS_"))
                    and k != "XAUTHORITY"}
        self.env["DISPLAY"] = f":{display}"
        # The accessibility bus puts its socket there: private, like the rest.
        self._runtime_dir = tempfile.TemporaryDirectory(prefix="atspi-session-")
        self.env["XDG_RUNTIME_DIR"] = self._runtime_dir.name
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                               env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               text=True)
        self._children.append(bus)
        self._bus_address = bus.stdout.readline().strip()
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
        for process in reversed(self._children[2:]):
            end_process(process.pid)
        for pid in helpers:
            end_process(pid)
        for process in reversed(self._children[:2]):
            end_process(process.pid)
        for process in self._children:
            if process.stdout:
                process.stdout.close()
        self._children.clear()
        if self._runtime_dir:
            self._runtime_dir.cleanup()
            self._runtime_dir = None
