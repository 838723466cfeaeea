#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Compares the page's start-up with a bare Qt window's page, built the same way, side by side
in headless chromium over loopback; then gives the download's sizes.

Each round opens both pages in fresh browsers, their order swapped every round, and times from
navigation to the first frame Qt draws (its first WebGL draw call). Prints the median and range
of each, and of the page's ratio to the bare page within a round.

Usage: web_first_frame.py [--rounds N] BUILD_DIR   (BUILD_DIR is build-web)
"""

import argparse
import gzip
import os
import pathlib
import statistics
import subprocess
import sys

sys.dont_write_bytecode = True
ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path[:0] = [str(ROOT / "tests" / "support"), str(ROOT / "tests" / "web")]
from browser import Browser, StaticServer  # noqa: E402
from tabrelles_test.xvfb import Failure, wait_for  # noqa: E402

# Records when Qt first draws: both pages draw through WebGL, and nothing else on them does.
FIRST_DRAW_PROBE = """
for (const kind of [WebGLRenderingContext, self.WebGL2RenderingContext].filter(Boolean)) {
  for (const name of ["drawArrays", "drawElements"]) {
    const draw = kind.prototype[name];
    kind.prototype[name] = function (...args) {
      if (self.firstDrawMs === undefined) self.firstDrawMs = performance.now();
      return draw.apply(this, args);
    };
  }
}
"""
PAGES = {"page": "dist/tabrelles.html", "bare": "bench/bare_qt_window.html"}
TIMEOUT_SECONDS = 60


def first_frame_ms(url):
    with Browser() as browser:
        browser.send("Page.addScriptToEvaluateOnNewDocument", source=FIRST_DRAW_PROBE)
        browser.navigate(url)
        return wait_for(f"the first frame of {url}",
                        lambda: browser.evaluate("self.firstDrawMs"), seconds=TIMEOUT_SECONDS)


def sizes(folder):
    wasm = pathlib.Path(folder) / "tabrelles.wasm"
    raw = wasm.read_bytes()
    brotli = subprocess.run(["brotli", "--best", "--stdout", str(wasm)], capture_output=True,
                            check=True).stdout
    every = [p for p in pathlib.Path(folder).rglob("*")
             if p.is_file() and p.suffix not in (".gz", ".br")]
    download = sum(len(gzip.compress(p.read_bytes(), 9)) for p in every)
    return {"wasm raw": len(raw), "wasm gzip -9": len(gzip.compress(raw, 9)),
            "wasm brotli": len(brotli), "every file, gzip -9": download}


def describe(values, unit):
    return (f"median {statistics.median(values):8.1f} {unit}  "
            f"(range {min(values):.1f} to {max(values):.1f})")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("build_dir", type=pathlib.Path)
    args = parser.parse_args()

    server = StaticServer(args.build_dir)
    times = {name: [] for name in PAGES}
    ratios = []
    try:
        for round_number in range(args.rounds):
            order = list(PAGES) if round_number % 2 == 0 else list(reversed(PAGES))
            measured = {name: first_frame_ms(server.url + PAGES[name]) for name in order}
            for name, value in measured.items():
                times[name].append(value)
            ratios.append(measured["page"] / measured["bare"])
    except Failure as error:
        print(f"FAIL: {error}", file=sys.stderr)
        return 1
    finally:
        server.stop()

    print(f"First frame after navigation, {args.rounds} rounds, cold browser each time:")
    for name in PAGES:
        print(f"  {name:5}  {describe(times[name], 'ms')}")
    print(f"  ratio  {describe(ratios, '×')}")
    print("Download:")
    for what, size in sizes(args.build_dir / "dist").items():
        print(f"  {what:20} {size / 1e6:6.2f} MB")
    return 0


if __name__ == "__main__":
    os.environ.setdefault("LANG", "C.UTF-8")
    sys.exit(main())
