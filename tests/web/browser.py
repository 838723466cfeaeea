# SPDX-License-Identifier: GPL-3.0-or-later
"""Debian's chromium, headless, driven over the DevTools protocol through a pipe, and a static
web server on 127.0.0.1 for the page's files."""

import base64
import functools
import http.server
import itertools
import json
import os
import pathlib
import queue
import shutil
import subprocess
import tempfile
import threading

from tabrelles_test.xvfb import WAIT_SECONDS, Failure

# Types a server must give for the browser to compile the program as it streams in, and to take
# the manifest.
CONTENT_TYPES = {".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                 ".js": "text/javascript"}


def serve_forever(root, port):
    """Serves `root` on 127.0.0.1 at `port`, logging each request, until interrupted."""
    handler = functools.partial(_TypedHandler, directory=str(root))
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as httpd:
        try:
            httpd.serve_forever()
        except KeyboardInterrupt:
            pass


class StaticServer:
    """Serves `root` on 127.0.0.1 at a free port, in a thread, until stopped."""

    def __init__(self, root):
        handler = functools.partial(_QuietHandler, directory=str(root))
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class _TypedHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **CONTENT_TYPES}


class _QuietHandler(_TypedHandler):
    def log_message(self, *args):
        pass


class Browser:
    """One headless chromium with one page; ends with the block."""

    def __init__(self, width=800, height=900, touch=False, user_agent=None):
        self.profile = tempfile.mkdtemp(prefix="tabrelles-chromium-")
        # The DevTools protocol on file descriptors 3 (to the browser) and 4 (from it).
        to_browser_read, self._to_browser = os.pipe()
        self._from_browser, from_browser_write = os.pipe()
        os.set_inheritable(to_browser_read, True)
        os.set_inheritable(from_browser_write, True)
        command = ["chromium", "--headless", "--no-sandbox", "--remote-debugging-pipe",
                   f"--user-data-dir={self.profile}", "--no-first-run", "--no-default-browser-check",
                   "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                   "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                   "--hide-scrollbars", "--force-color-profile=srgb", "--lang=fr-FR",
                   f"--window-size={width},{height}", "about:blank"]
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
        self._events = queue.Queue()
        self._reply_ready = threading.Condition()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        try:
            target = self.call("Target.createTarget", url="about:blank")["targetId"]
            self.session = self.call("Target.attachToTarget", targetId=target,
                                     flatten=True)["sessionId"]
            for domain in ("Page", "Runtime", "Network"):
                self.send(f"{domain}.enable")
            self.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                      deviceScaleFactor=1, mobile=touch)
            if touch:
                self.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
            if user_agent:
                self.send("Emulation.setUserAgentOverride", userAgent=user_agent)
        except BaseException:
            self.close()
            raise

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        try:
            os.close(self._to_browser)
        except OSError:
            pass
        self.process.terminate()
        try:
            self.process.wait(WAIT_SECONDS)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def _read(self):
        buffer = b""
        while True:
            chunk = os.read(self._from_browser, 1 << 16)
            if not chunk:
                break
            buffer += chunk
            *messages, buffer = buffer.split(b"\0")
            for raw in messages:
                message = json.loads(raw)
                if "id" in message:
                    with self._reply_ready:
                        self._replies[message["id"]] = message
                        self._reply_ready.notify_all()
                else:
                    self._events.put(message)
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
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise Failure(f"{expression!r} threw {result['exceptionDetails']}")
        return result["result"].get("value")

    def navigate(self, url):
        self.send("Page.navigate", url=url)

    def reload(self):
        self.send("Page.reload", ignoreCache=False)

    def screenshot_png(self):
        return base64.b64decode(self.send("Page.captureScreenshot", format="png")["data"])

    def save_screenshot(self, path):
        pathlib.Path(path).write_bytes(self.screenshot_png())

    def set_offline(self, offline):
        self.send("Network.emulateNetworkConditions", offline=offline, latency=0,
                  downloadThroughput=-1, uploadThroughput=-1)

    # Real input, as the browser gets it from a keyboard, a mouse or a finger.

    def key(self, key, code, key_code, text=None, modifiers=0):
        """`modifiers`: 1 Alt, 2 Ctrl, 4 Meta, 8 Shift, added up."""
        down = {"type": "keyDown", "key": key, "code": code, "windowsVirtualKeyCode": key_code,
                "nativeVirtualKeyCode": key_code, "modifiers": modifiers}
        if text is not None:
            down["text"] = text
            down["unmodifiedText"] = text
        self.send("Input.dispatchKeyEvent", **down)
        self.send("Input.dispatchKeyEvent", type="keyUp", key=key, code=code,
                  windowsVirtualKeyCode=key_code, nativeVirtualKeyCode=key_code,
                  modifiers=modifiers)

    def type_text(self, text):
        for character in text:
            if character.isdigit():
                self.key(character, f"Digit{character}", ord(character), character)
            elif character.isascii() and character.isalpha():
                self.key(character, f"Key{character.upper()}", ord(character.upper()), character)
            elif character == "-":
                self.key(character, "Minus", 189, character)
            else:
                # A character with no key of its own on a US layout, as a French keyboard's é.
                self.key(character, "", 0, character)

    def press(self, name, modifiers=0):
        keys = {"Tab": ("Tab", 9, None), "Enter": ("Enter", 13, "\r"), "Space": ("Space", 32, " "),
                "Escape": ("Escape", 27, None), "Backspace": ("Backspace", 8, None)}
        code, key_code, text = keys[name]
        self.key(" " if name == "Space" else name, code, key_code, text, modifiers)

    def click(self, x, y):
        self.send("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                      buttons=1 if kind == "mousePressed" else 0, clickCount=1)

    def tap(self, x, y):
        self.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        self.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
