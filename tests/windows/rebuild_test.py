#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""An edit to the manifest or to the icon's drawing, then an incremental build: the program is
built again and holds the new manifest or icon, not the old. In a scratch copy of the sources
and a build of its own, so that the build the other tests use stays as it is.

Usage: rebuild_test.py SOURCE_DIR QT_PREFIX
  QT_PREFIX: the Windows Qt the build uses, as scripts/windows-qt.sh prints it.
"""

import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

from tabrelles_test.checks import Failure, expect
from tabrelles_test.script import run_script
from tabrelles_test.windows_resources import RT_ICON, RT_MANIFEST, resource

# What configuring and building the program alone needs of the sources.
SOURCES = ["CMakeLists.txt", "CMakePresets.json", "LICENSE", "app", "cmake", "data", "drill",
           "window"]
MANIFEST = pathlib.Path("data/windows/tabrelles.manifest")
DRAWING = pathlib.Path("app/AppIcon.xpm")
# The same preset as the build's, without the tests, which the program does not need.
CONFIGURE = ["--preset", "windows", "-DBUILD_TESTING=OFF"]
BUILD_SECONDS = 600


def icon_images(path):
    """The images of an .ico file, each as Windows stores it in an icon resource."""
    data = path.read_bytes()
    count = int.from_bytes(data[4:6], "little")
    images = []
    for i in range(count):
        entry = data[6 + 16 * i:6 + 16 * (i + 1)]
        size = int.from_bytes(entry[8:12], "little")
        offset = int.from_bytes(entry[12:16], "little")
        images.append(data[offset:offset + size])
    return sorted(images)


def program_images(program, folder):
    """The images of the program's icon resources."""
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir()
    subprocess.run(["wrestool", "--extract", "--raw", f"--type={RT_ICON}", f"--output={folder}",
                    program], check=True, capture_output=True, timeout=60)
    return sorted(path.read_bytes() for path in folder.iterdir())


class Scratch:
    """The copied sources and their build."""

    def __init__(self, root, qt):
        self.source = root / "source"
        self.build = self.source / "build-windows"
        self.program = self.build / "tabrelles.exe"
        self.manifest = self.build / "data" / "windows" / "tabrelles.manifest"
        self.icon = self.build / "data" / "windows" / "tabrelles.ico"
        self.extracted = root / "icons"
        self.env = dict(os.environ, TABRELLES_WINDOWS_QT=qt)

    def cmake(self, *args):
        done = subprocess.run(["cmake", *args], cwd=self.source, env=self.env,
                              capture_output=True, text=True, timeout=BUILD_SECONDS)
        if done.returncode != 0:
            raise Failure(f"cmake {' '.join(map(str, args))} failed:\n{done.stdout[-3000:]}"
                          f"{done.stderr[-3000:]}")
        return done.stdout

    def build_program(self, why):
        jobs = str(min(4, os.cpu_count() or 1))
        output = self.cmake("--build", self.build, "--target", "tabrelles", "--parallel", jobs)
        steps = [line.split("] ", 1)[-1] for line in output.splitlines()
                 if line.startswith("[") and ("RC object" in line or "executable" in line)]
        print(f"{why}: {'; '.join(steps) or 'neither the resources nor the program built'}",
              flush=True)
        return output

    def expect_current(self, what):
        """Expects the program to hold the manifest and the icon as the build now makes them."""
        expect(resource(self.program, RT_MANIFEST) == self.manifest.read_bytes(),
               f"{what}, the program holds another manifest than the build's")
        expect(program_images(self.program, self.extracted) == icon_images(self.icon),
               f"{what}, the program holds another icon than the build's")


def edit(path, old, new):
    text = path.read_text(encoding="utf-8")
    expect(old in text, f"{path} no longer holds {old!r}, which the test edits")
    path.write_text(text.replace(old, new, 1), encoding="utf-8")


def check(source, qt):
    with tempfile.TemporaryDirectory() as root:
        scratch = Scratch(pathlib.Path(root), qt)
        scratch.source.mkdir()
        for name in SOURCES:
            copy = shutil.copytree if (pathlib.Path(source) / name).is_dir() else shutil.copy2
            copy(pathlib.Path(source) / name, scratch.source / name)
        scratch.cmake(*CONFIGURE)
        scratch.build_program("the first build")
        scratch.expect_current("once built")
        expect("ninja: no work to do." in scratch.build_program("nothing changed"),
               "a second build with nothing changed did some work")

        built = scratch.manifest.read_bytes()
        edit(scratch.source / MANIFEST, "<description>@TABRELLES_TITLE@",
             "<description>@TABRELLES_TITLE@, édités")
        scratch.build_program("the manifest edited")
        expect(scratch.manifest.read_bytes() != built,
               "the edit to the manifest did not reach the build's copy")
        scratch.expect_current("after an edit to the manifest")

        drawn = icon_images(scratch.icon)
        # One colour of the drawing, a little redder.
        edit(scratch.source / DRAWING, '"y c #FFD83A"', '"y c #FFB83A"')
        scratch.build_program("the icon's drawing edited")
        expect(icon_images(scratch.icon) != drawn,
               "the edit to the drawing did not reach the build's icon")
        scratch.expect_current("after an edit to the icon's drawing")


if __name__ == "__main__":
    sys.exit(run_script(check, sys.argv, __doc__, 2))
