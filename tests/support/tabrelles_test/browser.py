# SPDX-License-Identifier: GPL-3.0-or-later
"""Debian's chromium, headless, driven over the DevTools protocol through a pipe, and a static
web server on 127.0.0.1 for the page's files."""

import base64
import functools
import http.server
import pathlib
import sys
import threading
from dataclasses import dataclass

from .checks import WAIT_SECONDS
from .chromium import Chromium

# Types a server must give for the browser to compile the program as it streams in, and to take
# the manifest.
CONTENT_TYPES = {".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                 ".js": "text/javascript"}


class StaticServer:
    """Serves `root` on 127.0.0.1 in a thread until stopped, at `port` or else a free one. A
    file named in `held` is sent only once `release` is called, so that a test sees the page
    while it loads. With `max_age`, the files are given as fresh for that many seconds, as many
    servers give them; else the browser takes them as fresh for a while after they last
    changed."""

    def __init__(self, root, held=(), port=0, max_age=None):
        self.released = threading.Event()
        if not held:
            self.released.set()
        handler = functools.partial(_TestHandler, directory=str(root), held=frozenset(held),
                                    released=self.released, max_age=max_age)
        self.httpd = _QuietServer(("127.0.0.1", port), handler)
        self.port = self.httpd.server_address[1]
        self.url = f"http://127.0.0.1:{self.port}/"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()
        self.running = True

    def release(self):
        self.released.set()

    def stop(self):
        if self.running:
            self.released.set()
            self.httpd.shutdown()
            self.httpd.server_close()
            self.running = False

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


class _QuietServer(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A browser drops a connection when it leaves a page before all of it came.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


class _TypedHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **CONTENT_TYPES}


class _TestHandler(_TypedHandler):
    """Serves a test's files, quietly, holding back some or keeping them fresh if asked."""

    def __init__(self, *args, held, released, max_age, **kwargs):
        self.held = held
        self.released = released
        self.max_age = max_age
        super().__init__(*args, **kwargs)

    def send_head(self):
        if pathlib.PurePosixPath(self.path.split("?")[0]).name in self.held:
            self.released.wait(4 * WAIT_SECONDS)
        return super().send_head()

    def end_headers(self):
        if self.max_age is not None:
            self.send_header("Cache-Control", f"max-age={self.max_age}")
        super().end_headers()

    def log_message(self, *args):
        pass


@dataclass(frozen=True)
class Device:
    """A device as a page sees it: its browser's agent and platform, its screen in CSS pixels,
    and whether it has a touch screen."""
    name: str
    width: int
    height: int
    user_agent: str = ""
    platform: str = ""
    scale: float = 1
    touch: bool = False
    mobile: bool = False


DESKTOP = Device("desktop", 1024, 900)


@dataclass(frozen=True)
class Key:
    key: str
    code: str
    key_code: int
    text: str = None


KEYS = {"Tab": Key("Tab", "Tab", 9), "Enter": Key("Enter", "Enter", 13, "\r"),
        "Space": Key(" ", "Space", 32, " "), "Escape": Key("Escape", "Escape", 27)}
# Modifier keys, as the DevTools protocol counts them.
CTRL = 2
SHIFT = 8


def character_key(character):
    if character.isdigit():
        return Key(character, f"Digit{character}", ord(character), character)
    if character.isascii() and character.isalpha():
        return Key(character, f"Key{character.upper()}", ord(character.upper()), character)
    if character == "-":
        return Key(character, "Minus", 189, character)
    # A character with no key of its own on a US layout, as a French keyboard's é.
    return Key(character, "", 0, character)


class Browser(Chromium):
    """One headless chromium with one page; ends with the block. What the page throws or logs as
    an error is kept in `page_errors`; once `watch_workers` is called, what its service workers
    report as errors, in `worker_errors`."""

    def __init__(self, device=DESKTOP):
        self.page_errors = []
        self.worker_errors = []
        super().__init__(
            flags=["--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                   "--hide-scrollbars", "--force-color-profile=srgb", "--lang=fr-FR",
                   "--window-size=1024,900"],
            domains=("Page", "Runtime", "DOM", "Accessibility"))
        try:
            self.emulate(device)
        except BaseException:
            self.close()
            raise

    def on_event(self, method, params):
        if method == "Runtime.exceptionThrown":
            details = params["exceptionDetails"]
            self.page_errors.append(details.get("exception", {}).get("description")
                                    or details["text"])
        elif method == "Runtime.consoleAPICalled" and params["type"] in ("error", "assert"):
            self.page_errors.append(" ".join(str(arg.get("value", arg.get("description")))
                                             for arg in params["args"]))
        elif method == "ServiceWorker.workerErrorReported":
            self.worker_errors.append(params["errorMessage"]["errorMessage"])

    def watch_workers(self):
        """From now on, keeps what the service workers report as errors: a failed install, say,
        which the page does not see."""
        self.send("ServiceWorker.enable")

    def navigate(self, url):
        self.send("Page.navigate", url=url)

    def screenshot_png(self):
        return base64.b64decode(self.send("Page.captureScreenshot", format="png")["data"])

    def emulate(self, device):
        """Makes the page see `device`: its agent, its screen and its touch screen."""
        if device.user_agent:
            self.send("Emulation.setUserAgentOverride", userAgent=device.user_agent,
                      platform=device.platform)
        self.send("Emulation.setTouchEmulationEnabled", enabled=device.touch,
                  maxTouchPoints=5 if device.touch else 1)
        self.resize(device.width, device.height, device)

    def resize(self, width, height, device=DESKTOP):
        """The page's viewport, as a window's size or an on-screen keyboard changes it."""
        self.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=device.scale, mobile=device.mobile)

    def accessibility_tree(self):
        """What a screen reader gets of the page: its nodes, with the backend id of the element
        each stands for."""
        return self.send("Accessibility.getFullAXTree")["nodes"]

    def backend_node(self, expression):
        """The backend id of the element a JavaScript expression gives."""
        found = self.send("Runtime.evaluate", expression=expression)["result"]
        return self.send("DOM.describeNode", objectId=found["objectId"])["node"]["backendNodeId"]

    # Real input, as the browser gets it from a keyboard, a mouse or a finger.

    def key_down(self, key, modifiers=0, repeat=False):
        """`modifiers`: 1 Alt, 2 Ctrl, 4 Meta, 8 Shift, added up. `repeat`: sent by a held
        key, as the keyboard repeats it."""
        # With Ctrl, a key types nothing: the page gets the shortcut.
        text = key.text if not modifiers & CTRL else None
        event = {"type": "keyDown" if text else "rawKeyDown", "key": key.key, "code": key.code,
                 "windowsVirtualKeyCode": key.key_code, "nativeVirtualKeyCode": key.key_code,
                 "modifiers": modifiers, "autoRepeat": repeat}
        if text:
            event.update(text=text, unmodifiedText=text)
        self.send("Input.dispatchKeyEvent", **event)

    def key_up(self, key, modifiers=0):
        self.send("Input.dispatchKeyEvent", type="keyUp", key=key.key, code=key.code,
                  windowsVirtualKeyCode=key.key_code, nativeVirtualKeyCode=key.key_code,
                  modifiers=modifiers)

    def press(self, name, modifiers=0, repeats=0):
        """A named key of KEYS, or a character's; held for `repeats` repeats."""
        key = KEYS.get(name) or character_key(name)
        self.key_down(key, modifiers)
        for _ in range(repeats):
            self.key_down(key, modifiers, repeat=True)
        self.key_up(key, modifiers)

    def type_text(self, text):
        for character in text:
            self.press(character)

    def insert_text(self, text):
        """Text as an on-screen keyboard or an input method gives it, with no key events."""
        self.send("Input.insertText", text=text)

    def click(self, x, y):
        self.send("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                      buttons=1 if kind == "mousePressed" else 0, clickCount=1)

    def tap(self, x, y):
        self.send("Input.dispatchTouchEvent", type="touchStart",
                  touchPoints=[{"x": x, "y": y, "radiusX": 4, "radiusY": 4, "force": 1}])
        self.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
