# SPDX-License-Identifier: GPL-3.0-or-later
"""How every test script checks, in three forms:

- `expect(condition, message)`: a check; the script stops at the first one that fails.
- `wait_for(what, probe)` and `wait_until_right(what, wrongs)`: a check of a program that
  answers in its own time, polled until it holds.
- `Checks`: a row of checks that goes on past a failure, each verdict printed as it comes, for
  scripts whose checks stand apart (an installer's).

A fault of the test's own means (a tool that failed, a grab cut short) raises `Failure` itself.
"""

import subprocess
import time

POLL_SECONDS = 0.05
# What a program may take to answer on a loaded machine.
WAIT_SECONDS = 15


class Failure(Exception):
    pass


def expect(condition, message):
    """Raises a `Failure` of `message` unless `condition` holds."""
    if not condition:
        raise Failure(message)


def wait_for(what, probe, last=lambda: "", seconds=WAIT_SECONDS):
    """Polls `probe` until it returns something true, and returns that; `last` tells what was
    seen when time runs out, after `seconds`."""
    deadline = time.monotonic() + seconds
    while True:
        found = probe()
        if found:
            return found
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}{last()}")
        time.sleep(POLL_SECONDS)


def wait_until_right(what, wrongs, seconds=WAIT_SECONDS):
    """Polls `wrongs` until it finds nothing wrong: it returns {place: what is wrong there}. The
    failure lists what was wrong where, the last time."""
    last = {}

    def right():
        last.clear()
        last.update(wrongs())
        return not last

    try:
        wait_for(what, right, seconds=seconds)
    except Failure as failure:
        details = "".join(f"\n  {place}: {wrong}" for place, wrong in last.items())
        raise Failure(f"{failure}{details}") from None


def expect_exit_code_zero(process, seconds=WAIT_SECONDS):
    """Waits for `process` to end, and expects it to end well."""
    try:
        code = process.wait(seconds)
    except subprocess.TimeoutExpired:
        raise Failure("the program did not end") from None
    expect(code == 0, f"the program ended with exit code {code}")


class Checks:
    """Prints each check's verdict as it comes, and remembers the failures."""

    def __init__(self):
        self.failed = []
        self.count = 0
        self.started = time.monotonic()

    def expect(self, name, ok, detail=""):
        self.count += 1
        if ok:
            print(f"PASS: {name}", flush=True)
        else:
            self.failed.append(name)
            print(f"FAIL: {name}" + (f": {detail}" if detail else ""), flush=True)
        return ok

    def require(self, name, ok, detail=""):
        """A check the following ones build on: its failure ends the run."""
        if not self.expect(name, ok, detail):
            raise Failure(f"{name} failed; later checks skipped")

    def verdict(self):
        """Prints how many checks passed, and in what time; raises a `Failure` naming those that
        failed, if any did."""
        print(f"{self.count - len(self.failed)} of {self.count} checks passed in "
              f"{time.monotonic() - self.started:.0f} s", flush=True)
        expect(not self.failed, f"{len(self.failed)} of {self.count} checks failed: "
               + ", ".join(self.failed))
