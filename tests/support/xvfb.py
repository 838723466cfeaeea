# SPDX-License-Identifier: GPL-3.0-or-later
"""A private X server for the tests that show the real window."""

import os
import subprocess
import tempfile
import time

POLL_SECONDS = 0.05
END_SECONDS = 10


def start_xvfb(screen, seconds, error=RuntimeError):
    """Starts Xvfb on a display it picks itself, so that runs at once never collide.

    Returns the process and its display number once it accepts clients, within `seconds`. On
    failure it ends the server before it raises `error`, as the caller has no process to end.
    """
    # Xvfb writes the display number to this file once it accepts clients.
    with tempfile.TemporaryFile() as display_file:
        fd = display_file.fileno()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(fd), "-screen", "0", screen, "-dpi", "96",
             "-nolisten", "tcp"],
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
