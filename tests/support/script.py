# SPDX-License-Identifier: GPL-3.0-or-later
"""The command-line frame of a test script: arguments, CTest's time-out, and the verdict."""

import signal
import sys


def run_script(run, argv, usage, argument_count, failure):
    """Calls `run` with the script's arguments; returns its exit code.

    0 when `run` returns, 1 after printing the message of a `failure` it raises, 2 with `usage`
    when the arguments are not `argument_count` in number.
    """
    if len(argv) != argument_count + 1:
        print(usage, file=sys.stderr)
        return 2
    # CTest ends an overrunning test with SIGTERM; leave through the clean-up then.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("terminated"))
    try:
        run(*argv[1:])
    except failure as error:
        print(f"FAIL: {error}", file=sys.stderr)
        return 1
    return 0
