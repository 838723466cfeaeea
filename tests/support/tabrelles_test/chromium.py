# SPDX-License-Identifier: GPL-3.0-or-later
"""Debian's chromium, headless, with a fresh profile and one page, driven over the DevTools
protocol through a pipe: what the page's tests and its benchmark share."""

import itertools
import json
import os
import pathlib
import shutil
import subprocess
import tempfile
import threading

from .checks import WAIT_SECONDS, Failure

# Without the background services, which this machine's closed network refuses.
FLAGS = ["--headless", "--disable-gpu", "--remote-debugging-pipe", "--no-first-run",
         "--no-default-browser-check", "--disable-background-networking",
         "--disable-component-update", "--disable-sync"]


class Chromium:
    """One headless chromium, with `flags` besides the common ones and the page's `domains`
    enabled; ends with the block. `on_event` sees each of the page's events."""

    def __init__(self, flags=(), domains=("Page",)):
        self.profile = tempfile.mkdtemp(prefix="tabrelles-chromium-")
        # The DevTools protocol on file descriptors 3 (to the browser) and 4 (from it).
        to_browser_read, self._to_browser = os.pipe()
        self._from_browser, from_browser_write = os.pipe()
        command = ["chromium", *FLAGS, f"--user-data-dir={self.profile}", *flags, "about:blank"]
        if os.geteuid() == 0:
            command.insert(1, "--no-sandbox")
        # What the browser says goes to a file, told when it ends too early.
        self.log = open(pathlib.Path(self.profile) / "chromium.log", "w+b")
        self.process = subprocess.Popen(
            # bash, as dash takes only one-digit descriptors there.
            ["bash", "-c", 'exec 3<&"$0" 4>&"$1"; shift; exec "$@"',
             str(to_browser_read), str(from_browser_write)] + command,
            pass_fds=(to_browser_read, from_browser_write),
            stdout=self.log, stderr=subprocess.STDOUT)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self._ids = itertools.count(1)
        self._replies = {}
        self._reply_ready = threading.Condition()
        self.session = None
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        try:
            target = self.call("Target.createTarget", url="about:blank")["targetId"]
            self.session = self.call("Target.attachToTarget", targetId=target,
                                     flatten=True)["sessionId"]
            for domain in domains:
                self.send(f"{domain}.enable")
        except BaseException:
            self.close()
            raise

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        # Asked to close, the browser waits for its helpers, which write to the profile as they
        # end; stopped by a signal, it leaves them writing while the profile goes.
        try:
            self.call("Browser.close")
        except (Failure, OSError):
            pass
        try:
            os.close(self._to_browser)
        except OSError:
            pass
        end_browser(self.process, self.log, self.profile)

    def on_event(self, method, params):
        """An event of the page's session."""

    def _read(self):
        buffer = b""
        while chunk := os.read(self._from_browser, 1 << 16):
            buffer += chunk
            *messages, buffer = buffer.split(b"\0")
            for raw in messages:
                message = json.loads(raw)
                if "id" in message:
                    with self._reply_ready:
                        self._replies[message["id"]] = message
                        self._reply_ready.notify_all()
                elif message.get("sessionId") == self.session:
                    self.on_event(message["method"], message["params"])
        with self._reply_ready:
            self._reply_ready.notify_all()

    def call(self, method, session=None, **params):
        """Sends a command to the browser, or to the page's session, and returns its result."""
        number = next(self._ids)
        message = {"id": number, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        with self._reply_ready:
            if not self._reply_ready.wait_for(
                    lambda: number in self._replies or not self._reader.is_alive(), WAIT_SECONDS):
                raise Failure(f"no reply from the browser to {method}")
            reply = self._replies.pop(number, None)
        if reply is None:
            self.log.seek(0)
            said = self.log.read().decode(errors="replace").strip().splitlines()[-5:]
            raise Failure(f"the browser ended before replying to {method}: " + " / ".join(said))
        if "error" in reply:
            raise Failure(f"{method} failed: {reply['error']}")
        return reply.get("result", {})

    def send(self, method, **params):
        """A command to the page."""
        return self.call(method, session=self.session, **params)

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page, a promise's once it settles."""
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise Failure(f"{expression!r} threw {result['exceptionDetails']}")
        return result["result"].get("value")


def end_browser(process, log, profile):
    """Waits for a browser asked to close, kills it if it does not, and deletes its profile."""
    try:
        process.wait(WAIT_SECONDS)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
    log.close()
    shutil.rmtree(profile, ignore_errors=True)
