# SPDX-License-Identifier: GPL-3.0-or-later
"""Debian's firefox-esr, headless, driven over WebDriver BiDi on its own remote-debugging port,
with the same calls as browser.Browser where both browsers answer them."""

import base64
import itertools
import json
import pathlib
import subprocess
import tempfile

import websocket

from .browser import DESKTOP, SHIFT
from .checks import WAIT_SECONDS, Failure, wait_for
from .chromium import end_browser

# WebDriver's code points for the keys that type no character.
KEY_VALUES = {"Tab": "\ue004", "Enter": "\ue007", "Space": " ", "Escape": "\ue00c",
              "Shift": "\ue008"}


class Firefox:
    """One headless firefox-esr with one tab; ends with the block."""

    def __init__(self, device=DESKTOP):
        self.profile = tempfile.mkdtemp(prefix="tabrelles-firefox-")
        self.log = open(pathlib.Path(self.profile) / "firefox.log", "w+b")
        # Port 0: the browser picks a free one and writes it into the profile.
        self.process = subprocess.Popen(
            ["firefox-esr", "--headless", "--remote-debugging-port", "0", "--profile",
             self.profile, "--no-remote", "about:blank"],
            stdout=self.log, stderr=subprocess.STDOUT)
        self._ids = itertools.count(1)
        self.socket = None
        self.page_errors = []
        try:
            server = pathlib.Path(self.profile) / "WebDriverBiDiServer.json"
            wait_for("firefox's WebDriver BiDi server", self._listening(server), self._said)
            port = json.loads(server.read_text())["ws_port"]
            self.socket = websocket.create_connection(f"ws://127.0.0.1:{port}/session",
                                                      timeout=4 * WAIT_SECONDS,
                                                      suppress_origin=True)
            self.call("session.new", capabilities={})
            self.call("session.subscribe", events=["log.entryAdded"])
            # The tab the browser opens with never has the focus when headless, and a page
            # without it gets no focus events: a tab opened in the foreground has it.
            first = self.call("browsingContext.getTree")["contexts"][0]["context"]
            self.context = self.call("browsingContext.create", type="tab",
                                     background=False)["context"]
            self.call("browsingContext.close", context=first)
            self.call("browsingContext.setViewport", context=self.context,
                      viewport={"width": device.width, "height": device.height})
        except BaseException:
            self.close()
            raise

    def _listening(self, server):
        def probe():
            if self.process.poll() is not None:
                raise Failure(f"firefox-esr ended at start{self._said()}")
            return server.exists() and server.stat().st_size > 0
        return probe

    def _said(self):
        self.log.seek(0)
        said = self.log.read().decode(errors="replace").strip().splitlines()[-5:]
        return ": " + " / ".join(said)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        asked = False
        if self.socket is not None:
            try:
                self.call("browser.close")
                asked = True
            except (Failure, OSError, websocket.WebSocketException):
                pass
            self.socket.close()
        if not asked:
            self.process.terminate()
        end_browser(self.process, self.log, self.profile)

    def call(self, method, **params):
        number = next(self._ids)
        self.socket.send(json.dumps({"id": number, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == number:
                break
            if message.get("method") == "log.entryAdded" and message["params"]["level"] == "error":
                self.page_errors.append(message["params"]["text"])
        if message.get("type") == "error":
            raise Failure(f"{method} failed: {message.get('error')}: {message.get('message')}")
        return message["result"]

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page, a promise's once it settles; as
        JSON, so that it comes back as Python values."""
        result = self.call("script.evaluate", target={"context": self.context},
                           awaitPromise=True,
                           expression=f"(async () => JSON.stringify(await ({expression})))()")
        if result["type"] == "exception":
            raise Failure(f"{expression!r} threw {result['exceptionDetails']['text']}")
        value = result["result"]
        return json.loads(value["value"]) if value["type"] == "string" else None

    def navigate(self, url):
        self.call("browsingContext.navigate", context=self.context, url=url, wait="none")

    def screenshot_png(self):
        return base64.b64decode(
            self.call("browsingContext.captureScreenshot", context=self.context)["data"])

    # Real input, as the browser gets it from a keyboard and a mouse.

    def _perform(self, *sources):
        self.call("input.performActions", context=self.context, actions=list(sources))

    def press(self, name, modifiers=0):
        value = KEY_VALUES.get(name, name)
        actions = [{"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}]
        if modifiers & SHIFT:
            shift = KEY_VALUES["Shift"]
            actions = ([{"type": "keyDown", "value": shift}] + actions
                       + [{"type": "keyUp", "value": shift}])
        self._perform({"type": "key", "id": "keyboard", "actions": actions})

    def type_text(self, text):
        actions = []
        for character in text:
            actions += [{"type": "keyDown", "value": character},
                        {"type": "keyUp", "value": character}]
        self._perform({"type": "key", "id": "keyboard", "actions": actions})

    def click(self, x, y):
        self._perform({"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
                       "actions": [{"type": "pointerMove", "x": round(x), "y": round(y)},
                                   {"type": "pointerDown", "button": 0},
                                   {"type": "pointerUp", "button": 0}]})
