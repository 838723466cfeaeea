# SPDX-License-Identifier: GPL-3.0-or-later
"""A private Wayland compositor with no screen, for the tests that show the real window there."""

import contextlib
import os
import shutil
import subprocess
import tempfile
import time

POLL_SECONDS = 0.05
END_SECONDS = 10
SOCKET = "tabrelles-test"


@contextlib.contextmanager
def headless_weston(seconds, error=RuntimeError):
    """Runs weston's headless backend in a runtime folder of its own for the `with` block.

    Yields the variables that lead a Wayland client to it (XDG_RUNTIME_DIR, WAYLAND_DISPLAY) once
    its socket is there, within `seconds`; raises `error` otherwise. The compositor ends, and its
    folder goes, when the block is left.
    """
    # Wayland wants the runtime folder private to its user.
    runtime = tempfile.mkdtemp(prefix="tabrelles-wayland-")
    os.chmod(runtime, 0o700)
    log = os.path.join(runtime, "weston.log")
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["XDG_RUNTIME_DIR"] = runtime
    weston = None
    try:
        # Without pixman the headless backend draws nothing. Its output is 1024 x 640 unless
        # told otherwise, too low for the window, which would then shrink to fit it.
        weston = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--use-pixman", "--no-config",
             "--width=1280", "--height=1024",
             f"--socket={SOCKET}", f"--log={log}"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + seconds
        while not os.path.exists(os.path.join(runtime, SOCKET)):
            if weston.poll() is not None:
                raise error(f"weston ended with exit code {weston.returncode}: {tail(log)}")
            if time.monotonic() > deadline:
                raise error(f"timed out waiting for weston's socket: {tail(log)}")
            time.sleep(POLL_SECONDS)
        yield {"XDG_RUNTIME_DIR": runtime, "WAYLAND_DISPLAY": SOCKET}
    finally:
        if weston is not None and weston.poll() is None:
            # Asked politely, weston ends the helpers it started too.
            weston.terminate()
            try:
                weston.wait(END_SECONDS)
            except subprocess.TimeoutExpired:
                weston.kill()
                weston.wait(END_SECONDS)
        shutil.rmtree(runtime, ignore_errors=True)


def tail(path, lines=5):
    try:
        with open(path, encoding="utf-8", errors="replace") as log:
            return " | ".join(log.read().splitlines()[-lines:])
    except OSError:
        return "no log"
