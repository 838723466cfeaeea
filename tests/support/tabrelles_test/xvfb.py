# SPDX-License-Identifier: GPL-3.0-or-later
"""A private X server for the tests that show the real window, and the means to drive it."""

import os
import subprocess
import tempfile
import time

from .checks import POLL_SECONDS, WAIT_SECONDS, Failure, wait_for

END_SECONDS = 10


def start_xvfb(screen, seconds, error=RuntimeError):
    """Starts Xvfb on a display it picks itself, so that runs at once never collide.

    Returns the process and its display number once it accepts clients, within `seconds`. On
    failure it ends the server before it raises `error`, as the caller has no process to end.
    """
    # Xvfb writes the display number to this file once it accepts clients.
    with tempfile.TemporaryFile() as display_file:
        fd = display_file.fileno()
        # Without -noreset the server starts afresh whenever its last client leaves, and turns
        # away whoever connects meanwhile: a program started just as a probe disconnects.
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(fd), "-screen", "0", screen, "-dpi", "96",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=[fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            deadline = time.monotonic() + seconds
            while True:
                if xvfb.poll() is not None:
                    raise error(f"Xvfb ended with exit code {xvfb.returncode}")
                written = os.pread(fd, 64, 0).decode()
                if written.endswith("\n"):
                    return xvfb, written.strip()
                if time.monotonic() > deadline:
                    raise error("timed out waiting for Xvfb to report its display")
                time.sleep(POLL_SECONDS)
        except BaseException:
            xvfb.kill()
            xvfb.wait(END_SECONDS)
            raise


def end_process(pid):
    """Asks a process to end, and kills it if it has not within a second. By process id, as some
    of those to end are started by others on our behalf, not by us."""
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


class XServer:
    """A private Xvfb with no window manager, driven with xdotool; `env` is what a program there
    runs with. Subclasses start more in `_start` and end it in `_stop`, the server last."""

    def __init__(self, screen="1280x1024x24"):
        self.screen = screen
        self.xvfb = None
        self.env = None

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

    def _start(self):
        self.xvfb, display = start_xvfb(self.screen, WAIT_SECONDS, Failure)
        # Nothing of the session this runs in may reach the programs shown here.
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith(("QT_", "WAYLAND_", "AT_SPI_", "DBUS_"))
                    and k != "XAUTHORITY"}
        self.env["DISPLAY"] = f":{display}"

    def _stop(self):
        if self.xvfb is not None:
            end_process(self.xvfb.pid)
            self.xvfb = None

    def xdotool(self, *args):
        done = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True,
                              timeout=WAIT_SECONDS)
        if done.returncode != 0:
            raise Failure(f"xdotool {' '.join(args)} failed: {done.stderr.strip()}")
        return done.stdout.strip()

    def grab_screen(self, rect, *output):
        """Grabs `rect` of the screen with ImageMagick's import into `output`; returns its
        standard output."""
        left, top, width, height = rect
        done = subprocess.run(
            ["import", "-silent", "-window", "root", "-crop", f"{width}x{height}+{left}+{top}",
             "+repage", "-depth", "8", *output],
            env=self.env, capture_output=True, timeout=WAIT_SECONDS)
        if done.returncode != 0:
            raise Failure(f"screen grab failed: {done.stderr.decode().strip()}")
        return done.stdout

    def visible_windows(self, *criteria):
        """The visible windows that `xdotool search` finds with `criteria`, none being no error."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", *criteria], env=self.env,
                               capture_output=True, text=True, timeout=WAIT_SECONDS)
        return found.stdout.split()

    def pass_a_window_over(self):
        """Opens another window, on top of the others, and closes it again: what it covered is
        exposed again."""
        other = subprocess.Popen(["xmessage", "-name", "passing", "passing"], env=self.env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            wait_for("another window", lambda: self.visible_windows("--classname", "^passing$"))
        finally:
            other.kill()
            other.wait(END_SECONDS)

    def focus(self, window):
        # No window manager hands out the keyboard focus; a window gets it only when told.
        self.xdotool("windowfocus", "--sync", window)

    def click_at(self, x, y):
        # Not --sync: it never returns when the pointer is already there.
        self.xdotool("mousemove", str(x), str(y), "click", "1")

    def type(self, text):
        self.xdotool("type", "--delay", "20", text)

    def key(self, *keys):
        self.xdotool("key", "--delay", "20", *keys)
