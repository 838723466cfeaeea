#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""How soon the page shows its window, beside a plain page of the same first screen, and what
its first visit downloads.

The plain page is the page's own HTML from the folder given, with the program taken out: the
same heading, instruction, field, buttons, hidden rows and built-in fonts, and one line that
focuses the field and selects its text. It is the floor a page can reach.

Each round opens each page, in alternating order, in a fresh headless chromium (a new
profile: the cold visit), then leaves it for about:blank and opens it again in the same browser
(the warm visit; the page is served by its offline copy by then). For each visit it takes,
in milliseconds after navigation, the first contentful paint and the frame that first draws
the window ready: both fonts loaded, the field focused with its « 0 » selected. It prints the
medians and ranges, and the medians of the page's ratios to the plain page within a round,
with the processor at full speed and slowed four times, and with --network also on a
20 Mbit/s line.

Then it lists every request of a first visit, the offline copy's included, with the bytes
sent, once from a server with gzip copies and once from one with brotli ones too.

The files are served on 127.0.0.1 as a static server with precompressed copies serves them:
by the request's Accept-Encoding, with the .br or .gz copy beside each file.

Usage: web_first_frame.py [--rounds N] [--warmup N] [--network] FOLDER
       (FOLDER: build-web, or a dist folder)
"""

import argparse
import collections
import functools
import gzip
import hashlib
import http.server
import json
import os
import pathlib
import statistics
import subprocess
import sys
import threading
import urllib.parse

# The tests' shared package, from the sources, when run by hand.
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "support"))
from tabrelles_test.checks import Failure, wait_for  # noqa: E402
from tabrelles_test.chromium import Chromium  # noqa: E402

PAGE = "tabrelles.html"
PLAIN = "bench-plain.html"
TIMEOUT_SECONDS = 60
# A school's line, as a laptop on its wifi sees it.
SLOW_NETWORK = {"latency": 20, "downloadThroughput": 20e6 / 8, "uploadThroughput": 5e6 / 8}
CONTENT_TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript",
                 ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                 ".woff2": "font/woff2", ".png": "image/png", ".txt": "text/plain; charset=utf-8"}
# A server's copies by the Accept-Encoding token that asks for them, preferred first.
SUFFIXES = {"br": ".br", "gzip": ".gz"}

# Marks when the frame that first draws the window ready has been drawn: at the start of the
# frame after it, as the first contentful paint is marked when its frame reaches the screen.
READY_PROBE = """
(() => {
  const ready = () => {
    const faces = [...document.fonts].filter((face) => face.family.includes("Tabrelles"));
    const field = document.getElementById("Edit1");
    return faces.length === 2 && faces.every((face) => face.status === "loaded") && field &&
      document.activeElement === field && field.value === "0" && field.selectionStart === 0 &&
      field.selectionEnd === 1;
  };
  const watch = () => requestAnimationFrame(() => {
    if (!ready()) {
      watch();
      return;
    }
    requestAnimationFrame(() => { self.benchReadyMs = performance.now(); });
  });
  watch();
})();
"""
TIMES = """
(() => {
  if (location.href !== %s || self.benchReadyMs === undefined) return null;
  const paint = performance.getEntriesByName("first-contentful-paint")[0];
  return paint ? {paint: paint.startTime, ready: self.benchReadyMs} : null;
})()
"""
OFFLINE_COPY_READY = ("navigator.serviceWorker.controller !== null && "
                      "navigator.serviceWorker.controller.state === 'activated'")


def plain_page(page_html):
    """The page without its program, focusing the field as the program does once it runs."""
    loader = '<script src="page.js" defer></script>'
    if loader not in page_html:
        raise Failure(f"{PAGE} no longer loads page.js as {loader}")
    focus = ('<script>const field = document.getElementById("Edit1"); field.focus(); '
             'field.select();</script>')
    return page_html.replace(loader, focus)


class Site:
    """The folder's files on 127.0.0.1, with `extra` files held in memory, each request noted."""

    def __init__(self, folder, extra):
        self.folder = folder
        self.extra = extra
        self.encodings = list(SUFFIXES)
        self.requests = []
        self.lock = threading.Lock()
        handler = functools.partial(_Handler, self)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/"
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()

    def taken(self):
        with self.lock:
            taken, self.requests = self.requests, []
        return taken

    def body(self, name, accepted):
        """The bytes to send for `name` and their encoding, or None when there is no such file."""
        if name in self.extra:
            raw = self.extra[name]
            for encoding in self.encodings:
                if encoding in accepted:
                    return compressed(raw, encoding), encoding
            return raw, None
        path = (self.folder / name).resolve()
        if self.folder.resolve() not in path.parents or not path.is_file():
            return None
        for encoding in self.encodings:
            copy = path.with_name(path.name + SUFFIXES[encoding])
            if encoding in accepted and copy.is_file():
                return copy.read_bytes(), encoding
        return path.read_bytes(), None


@functools.cache
def compressed(raw, encoding):
    """As the folder's copies are made."""
    if encoding == "gzip":
        return gzip.compress(raw, 9, mtime=0)
    return subprocess.run(["brotli", "--best", "--stdout"], input=raw, capture_output=True,
                          check=True).stdout


class _Handler(http.server.BaseHTTPRequestHandler):
    # Kept-alive connections, each answer sent at once, as a real server sends them: Nagle's
    # algorithm would hold a body back until the browser acknowledges its headers.
    protocol_version = "HTTP/1.1"
    disable_nagle_algorithm = True

    def __init__(self, site, *args, **kwargs):
        self.site = site
        super().__init__(*args, **kwargs)

    def do_GET(self):
        name = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path).lstrip("/") or "./"
        file = name.removesuffix("./") + "index.html" if name.endswith("/") else name
        accepted = {token.split(";")[0].strip()
                    for token in self.headers.get("Accept-Encoding", "").split(",")}
        found = self.site.body(file, accepted)
        if found is None:
            self.answer(name, 404, b"", None, "text/plain")
            return
        body, encoding = found
        suffix = pathlib.PurePosixPath(file).suffix
        self.answer(name, 200, body, encoding,
                    CONTENT_TYPES.get(suffix, "application/octet-stream"))

    def answer(self, name, status, body, encoding, content_type):
        tag = '"%s"' % hashlib.sha256(body).hexdigest()[:16]
        if status == 200 and self.headers.get("If-None-Match") == tag:
            status, body = 304, b""
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("ETag", tag)
        # Asked again at each visit, answered 304 when unchanged: what the offline copy does not
        # hold comes from the server, as it would from one that serves new versions.
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self._headers_buffer.append(b"\r\n")
        head = b"".join(self._headers_buffer)
        self._headers_buffer = []
        self.wfile.write(head + body)
        with self.site.lock:
            self.site.requests.append({
                "name": name, "status": status, "encoding": encoding, "body": len(body),
                "headers": len(head), "dest": self.headers.get("Sec-Fetch-Dest", ""),
                # The service worker's own requests name it as their referrer.
                "offline copy": name == "sw.js" or self.headers.get("Referer", "").endswith(
                    "/sw.js")})

    def log_message(self, *args):
        pass


class BenchBrowser(Chromium):
    """One headless chromium with a fresh profile and one page; its processor slowed `cpu_rate`
    times, its network as `network` says (or not)."""

    def __init__(self, cpu_rate, network):
        super().__init__(flags=["--window-size=800,900"], domains=("Page", "Network"))
        try:
            # Focused, as the window a child has just opened the page in.
            self.send("Emulation.setFocusEmulationEnabled", enabled=True)
            self.send("Emulation.setCPUThrottlingRate", rate=cpu_rate)
            if network:
                self.send("Network.emulateNetworkConditions", offline=False, **network)
            self.send("Page.addScriptToEvaluateOnNewDocument", source=READY_PROBE)
        except BaseException:
            self.close()
            raise

    def visit(self, url):
        """Opens `url` from about:blank; its first paint and ready frame, in ms."""
        self.send("Page.navigate", url="about:blank")
        wait_for("about:blank", lambda: self.evaluate("location.href") == "about:blank",
                 seconds=TIMEOUT_SECONDS)
        self.send("Page.navigate", url=url)
        return wait_for(f"{url} to be ready", lambda: self.evaluate(TIMES % json.dumps(url)),
                        seconds=TIMEOUT_SECONDS)


def measure(site, url, cpu_rate, network, offline_copy):
    """A cold visit and a warm one in one fresh browser."""
    with BenchBrowser(cpu_rate, network) as browser:
        cold = browser.visit(url)
        if offline_copy:
            wait_for("the offline copy", lambda: browser.evaluate(OFFLINE_COPY_READY),
                     seconds=TIMEOUT_SECONDS)
        warm = browser.visit(url)
    # Only a first visit's requests are listed, on their own.
    site.taken()
    return {"cold": cold, "warm": warm}


def first_visit_requests(site, encodings):
    """Every request of a first visit, until the offline copy has taken over."""
    site.encodings = encodings
    site.taken()
    with BenchBrowser(1, None) as browser:
        browser.visit(site.url + PAGE)
        wait_for("the offline copy", lambda: browser.evaluate(OFFLINE_COPY_READY),
                 seconds=TIMEOUT_SECONDS)
    return site.taken()


def describe(values, unit="ms"):
    if unit == "ms":
        return f"{statistics.median(values):6.0f} ({min(values):.0f}–{max(values):.0f})"
    return f"{statistics.median(values):5.2f} ({min(values):.2f}–{max(values):.2f})"


def print_times(conditions, results):
    print("First frame, ms after navigation: median (range); ratio: the page's to the plain "
          "page's, median (range) of the rounds'")
    print(f"{'condition':24} {'visit':5} {'figure':6} {'page':>18} {'plain page':>18} "
          f"{'ratio':>18}")
    for condition in conditions:
        for visit in ("cold", "warm"):
            for figure in ("paint", "ready"):
                page = [run[visit][figure] for run in results[condition]["page"]]
                plain = [run[visit][figure] for run in results[condition]["plain"]]
                ratios = [a / b for a, b in zip(page, plain)]
                print(f"{condition:24} {visit:5} {figure:6} {describe(page):>18} "
                      f"{describe(plain):>18} {describe(ratios, '×'):>18}")


def print_downloads(by_encoding):
    """The requests side by side, matched by what asked for them, their name and their order."""
    rows = {}
    for encoding, requests in by_encoding.items():
        seen = collections.Counter()
        for request in requests:
            asked = (request["offline copy"], request["name"])
            seen[asked] += 1
            rows.setdefault((*asked, seen[asked]), {})[encoding] = request

    def line(label, cells):
        print(f"{label:46} " + " ".join(f"{cell:>24}" for cell in cells))

    def totals(label, keys):
        for what, size in (("bodies", lambda r: r["body"]),
                           ("with headers", lambda r: r["body"] + r["headers"])):
            line(f"{label}, {what}",
                 [f"{sum(size(rows[k][e]) for k in keys if e in rows[k]):>10}{'':14}"
                  for e in by_encoding])

    print("\nA first visit's requests, bytes of body as sent (Content-Encoding, status):")
    line("request", [f"{encoding} server" for encoding in by_encoding])
    for offline, heading in ((False, "the page (and what the browser fetches for it):"),
                             (True, "the offline copy (the service worker and what it stores):")):
        print(heading)
        keys = sorted(key for key in rows if key[0] == offline)
        for key in keys:
            label = f"  {key[1]}" + (f" #{key[2]}" if key[2] > 1 else "")
            label += f" [{next(iter(rows[key].values()))['dest']}]"
            cells = []
            for encoding in by_encoding:
                request = rows[key].get(encoding)
                note = request and f"({request['encoding'] or 'raw'}, {request['status']})"
                cells.append(f"{request['body']:>10} {note:>13}" if request else "—")
            line(label, cells)
        totals("  total", keys)
    totals("the whole first visit", list(rows))


def load_average():
    return " ".join(f"{value:.1f}" for value in os.getloadavg())


def run(dist, args):
    site = Site(dist, {PLAIN: plain_page((dist / PAGE).read_text(encoding="utf-8")).encode()})
    conditions = {"CPU ×1": (1, None), "CPU ×4": (4, None)}
    if args.network:
        conditions.update({"CPU ×1, 20 Mbit/s": (1, SLOW_NETWORK),
                           "CPU ×4, 20 Mbit/s": (4, SLOW_NETWORK)})
    pages = {"page": (PAGE, True), "plain": (PLAIN, False)}
    results = {condition: {name: [] for name in pages} for condition in conditions}
    load_before = load_average()
    try:
        with BenchBrowser(1, None) as browser:
            version = browser.call("Browser.getVersion")["product"]
        for round_number in range(-args.warmup, args.rounds):
            order = list(pages) if round_number % 2 == 0 else list(reversed(pages))
            for condition, (cpu_rate, network) in conditions.items():
                for name in order:
                    path, offline_copy = pages[name]
                    times = measure(site, site.url + path, cpu_rate, network, offline_copy)
                    if round_number >= 0:
                        results[condition][name].append(times)
        downloads = {"gzip": first_visit_requests(site, ["gzip"]),
                     "brotli": first_visit_requests(site, ["br", "gzip"])}
    finally:
        site.stop()

    print(f"{version}, {os.cpu_count()} processors, load average {load_before} before and "
          f"{load_average()} after")
    print(f"{args.rounds} rounds after {args.warmup} not counted; each visit in a fresh browser "
          "(cold), then again in the same browser (warm)")
    print_times(conditions, results)
    print_downloads(downloads)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--warmup", type=int, default=1, help="rounds run first, not counted")
    parser.add_argument("--network", action="store_true",
                        help="also on a 20 Mbit/s line (20 ms latency)")
    parser.add_argument("folder", type=pathlib.Path)
    args = parser.parse_args()

    dist = args.folder / "dist" if (args.folder / "dist").is_dir() else args.folder
    if not (dist / PAGE).is_file():
        print(f"no {PAGE} in {dist}: build the page first (scripts/web.sh)", file=sys.stderr)
        return 2
    try:
        run(dist, args)
    except Failure as error:
        print(f"FAIL: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
