#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Compares the program's start-up with a bare Qt window's, side by side on a private X server.

Times the first frame of both (bench/first_frame), interleaved round by round, their order
swapped every round, after warm-up rounds that are not counted; then prints, for each figure,
the median and range of each, and of the program's ratio to the bare window within a round. The
rounds of one pair are a second apart, so the ratios are steadier than the times on a busy
machine. With --instructions, each program runs under callgrind instead, and the figure is the
number of instructions it ran up to its first frame, which other work on the machine leaves alone.

Usage: startup_compare.py [--rounds N] [--warmup N] [--settle MS] [--instructions] BUILD_DIR
       (BUILD_DIR is a build of this repository, e.g. build-perf)
"""

import argparse
import os
import re
import signal
import statistics
import subprocess
import sys
import time

# The private X server of the tests of the real window, imported without writing caches there.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "support"))
from tabrelles_test.checks import Failure  # noqa: E402
from tabrelles_test.xvfb import XServer  # noqa: E402

FIGURES = ("map_ms", "first_paint_ms", "settled_ms", "cpu_ms", "rss_kib", "hwm_kib")
TIMEOUT_MS = 20000
# Callgrind prints its count when the program is ended; the slowdown wants a longer wait.
CALLGRIND = ("valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null")
CALLGRIND_TIMEOUT_MS = 300000
# Lets the X server finish with one program before the next starts.
PAUSE_SECONDS = 0.2


def arguments():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build_dir")
    parser.add_argument("--rounds", type=int, default=40, help="rounds counted (default 40)")
    parser.add_argument("--warmup", type=int, default=3,
                        help="rounds first, not counted, to warm the caches (default 3)")
    parser.add_argument("--settle", type=int, default=300,
                        help="ms without drawing that end the first frame (default 300)")
    parser.add_argument("--instructions", action="store_true",
                        help="count instructions under callgrind instead (a few rounds suffice)")
    args = parser.parse_args()
    if args.rounds < 1 or args.warmup < 0:
        parser.error("--rounds must be at least 1 and --warmup not negative")
    return args


def first_frame_run(first_frame, program, args, env):
    """One run: the figures measured, as numbers, and the window's size."""
    command = [*CALLGRIND, program] if args.instructions else [program]
    timeout_ms = CALLGRIND_TIMEOUT_MS if args.instructions else TIMEOUT_MS
    done = subprocess.run([first_frame, "--settle", str(args.settle), "--timeout", str(timeout_ms),
                           *command], env=env, capture_output=True, text=True,
                          timeout=timeout_ms / 1000 + 10)
    if done.returncode != 0:
        raise Failure(f"{program}: {done.stderr.strip() or f'exit code {done.returncode}'}")
    fields = dict(item.split("=") for item in done.stdout.split())
    if args.instructions:
        counted = re.search(r"Collected : (\d+)", done.stderr)
        if not counted:
            raise Failure(f"{program}: callgrind printed no count")
        return {"instructions": float(counted[1])}, fields["window"]
    return {figure: float(fields[figure]) for figure in FIGURES}, fields["window"]


def summary(values, decimals):
    return (f"{statistics.median(values):.{decimals}f} "
            f"[{min(values):.{decimals}f}-{max(values):.{decimals}f}]")


def report(names, runs, windows, args):
    reference, program = names
    rounds = len(runs[reference])
    how = "under callgrind, " if args.instructions else ""
    print(f"first frame on a private Xvfb ({how}no window manager, no session bus); "
          f"rounds: {rounds} after {args.warmup} not counted; settle {args.settle} ms")
    for name in names:
        print(f"  {name}: window {' '.join(sorted(windows[name]))}")
    print(f"\nmedian [min-max]; the ratio is {program} / {reference} within each round")
    table = [["figure", *names, "ratio"]]
    for figure in runs[reference][0]:
        decimals = 1 if figure.endswith("_ms") else 0
        ratios = [ours[figure] / theirs[figure]
                  for ours, theirs in zip(runs[program], runs[reference])]
        table.append([figure, *(summary([run[figure] for run in runs[name]], decimals)
                                for name in names), summary(ratios, 2)])
    width = max(len(cell) for row in table for cell in row) + 2
    for row in table:
        print(f"{row[0]:<16}" + "".join(f"{cell:>{width}}" for cell in row[1:]))


def main():
    args = arguments()
    first_frame = os.path.join(args.build_dir, "bench", "first_frame")
    programs = {"bare_qt_window": os.path.join(args.build_dir, "bench", "bare_qt_window"),
                "tabrelles": os.path.join(args.build_dir, "app", "tabrelles")}
    for path in (first_frame, *programs.values()):
        if not os.access(path, os.X_OK):
            sys.exit(f"{path} is missing: build {args.build_dir} first")
    names = list(programs)
    runs = {name: [] for name in names}
    windows = {name: set() for name in names}
    # An overrunning CTest ends this with SIGTERM; leave through the clean-up then.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("terminated"))
    try:
        with XServer() as server:
            # Without a session bus; Qt would otherwise start one that slows every later run.
            env = dict(server.env, QT_QPA_PLATFORM="xcb", DBUS_SESSION_BUS_ADDRESS="disabled:")
            for index in range(args.warmup + args.rounds):
                counted = index >= args.warmup
                order = names if index % 2 == 0 else names[::-1]
                for name in order:
                    time.sleep(PAUSE_SECONDS)
                    figures, window = first_frame_run(first_frame, programs[name], args, env)
                    if counted:
                        runs[name].append(figures)
                        windows[name].add(window)
                print(f"{'round' if counted else 'warm-up'} {index + 1}/"
                      f"{args.warmup + args.rounds}", file=sys.stderr, flush=True)
    except Failure as failure:
        sys.exit(f"FAIL: {failure}")
    report(names, runs, windows, args)


if __name__ == "__main__":
    main()
