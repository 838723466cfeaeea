# SPDX-License-Identifier: GPL-3.0-or-later
"""The command-line frame of a test script: arguments, CTest's time-out, and the verdict."""

import signal
import sys

from .checks import Failure


def run_reporting(run, args):
    """Calls `run(*args)`; returns 0 when it returns, 1 after printing the message of a `Failure`
    it raises."""
    # CTest ends an overrunning test with SIGTERM; leave through the clean-up then.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("terminated"))
    try:
        run(*args)
    except Failure as error:
        print(f"FAIL: {error}", file=sys.stderr)
        return 1
    return 0


def run_script(run, argv, usage, argument_count):
    """Calls `run` with the script's arguments as `run_reporting` does; returns 2 with `usage`
    when the arguments are not `argument_count` in number."""
    if len(argv) != argument_count + 1:
        print(usage, file=sys.stderr)
        return 2
    return run_reporting(run, argv[1:])
