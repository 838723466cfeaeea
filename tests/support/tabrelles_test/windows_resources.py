# SPDX-License-Identifier: GPL-3.0-or-later
"""The resources of a Windows executable, read off the file with wrestool: what Windows takes
from the program before it runs it, and what the build puts in."""

import subprocess

from .checks import Failure

# Resource types, named and numbered as Windows' headers do.
RT_ICON = 3
RT_GROUP_ICON = 14
RT_VERSION = 16
RT_MANIFEST = 24


def resource(program, kind):
    """The raw data of the resources of type `kind` in `program`, one after the other."""
    command = ["wrestool", "--extract", "--raw", f"--type={kind}", str(program)]
    done = subprocess.run(command, capture_output=True, timeout=60)
    if done.returncode != 0:
        raise Failure(f"{' '.join(command)} failed: {done.stderr.decode(errors='replace')}")
    return done.stdout
