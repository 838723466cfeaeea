#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Tests of the licence bundle: collect_notices.py on small Qt-like source trees, and
notice_lines.py, which lists the notices for the installer.

With TABRELLES_QT_SOURCE naming a qtbase source tree, also collects that tree's notices.
"""

import contextlib
import gzip
import importlib.util
import io
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest
from unittest import mock

DATA = pathlib.Path(__file__).resolve().parent.parent.parent / "data" / "windows"


def load(name):
    """A script of data/windows, loaded as a module."""
    found = importlib.util.spec_from_file_location(name, DATA / f"{name}.py")
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


collect_notices = load("collect_notices")
notice_lines = load("notice_lines")

# Qt's files hold line breaks inside strings and keys given twice: both are kept here.
ZLIB_JSON = """{
    "Id": "zlib",
    "Name": "Data Compression Library (zlib)",
    "Homepage": "treat as final",
    "Homepage": "https://zlib.net/",
    "Version": "1.2.13",
    "License": "zlib License",
    "LicenseId": "Zlib",
    "LicenseFile": "LICENSE",
    "Copyright": "(C) 1995-2022 Jean-loup Gailly
(C) 1995-2022 Mark Adler"
}"""

HASHES_JSON = [
    {"Id": "md5", "Name": "MD5", "License": "Public Domain",
     "Copyright": "Written by Colin Plumb in 1993, no copyright is claimed."},
    {"Id": "jpeg", "Name": "JPEG", "License": "IJG", "LicenseFile": "LICENSE"},
]

FONT_JSON = {
    "Id": "font", "Name": "Some Font", "Version": "2.0", "License": "Font licence",
    "LicenseId": "OFL-1.1", "LicenseFiles": ["LICENSE", "FONTLOG.txt"],
    "CopyrightFile": "COPYRIGHT.txt",
}


def write(path, content):
    path.parent.mkdir(parents=True, exist_ok=True)
    if isinstance(content, bytes):
        path.write_bytes(content)
    else:
        path.write_text(content, encoding="utf-8")


class QtTree:
    """A qtbase-like source tree in a temporary folder."""

    def __init__(self, root):
        self.root = root
        write(root / ".cmake.conf", 'set(QT_REPO_MODULE_VERSION "6.4.2")\n')
        write(root / "debian" / "changelog", "qt6-base (6.4.2+dfsg-10) unstable; urgency=medium\n")
        write(root / "LICENSES" / "LGPL-3.0-only.txt", "GNU LESSER GENERAL PUBLIC LICENSE\n")
        write(root / "LICENSES" / "GPL-3.0-only.txt", "GNU GENERAL PUBLIC LICENSE\n")
        write(root / "src/3rdparty/zlib/qt_attribution.json", ZLIB_JSON)
        write(root / "src/3rdparty/zlib/LICENSE", "zlib licence text\n")
        write(root / "src/3rdparty/hashes/qt_attribution.json", json.dumps(HASHES_JSON))
        write(root / "src/3rdparty/hashes/LICENSE", "IJG licence text\n")
        write(root / "src/gui/font/qt_attribution.json", json.dumps(FONT_JSON))
        write(root / "src/gui/font/LICENSE", "SIL Open Font License\r\n")
        # A licence file in Windows-1252, as some old ones are.
        write(root / "src/gui/font/FONTLOG.txt", "Police créée en 2020\n".encode("cp1252"))
        write(root / "src/gui/font/COPYRIGHT.txt", "Copyright © 2020 Someone\n")


WANTED = {"zlib": "Qt Core", "md5": "Qt Core", "font": "Qt GUI"}
LEFT_OUT = {"jpeg": "not built"}
LEFT_OUT_FOLDERS = {"gui/painting": "not built"}


class CollectNoticesTest(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.work = pathlib.Path(folder.name)
        self.tree = QtTree(self.work / "qtbase")
        self.output = self.work / "out" / "notices"
        mingw = self.work / "mingw-doc"
        write(mingw / "copyright", "Files: *\nCopyright: 2009-2016 the mingw-w64 project\n")
        with gzip.open(mingw / "changelog.Debian.gz", "wt") as changelog:
            changelog.write("mingw-w64 (10.0.0-3) unstable; urgency=medium\n")
        for name, value in (("WANTED", WANTED), ("LEFT_OUT", LEFT_OUT),
                            ("LEFT_OUT_FOLDERS", LEFT_OUT_FOLDERS), ("FREETYPE_LICENCE", {}),
                            ("MINGW_PACKAGE_DOC", mingw)):
            patcher = mock.patch.object(collect_notices, name, value)
            patcher.start()
            self.addCleanup(patcher.stop)

    def collect(self):
        collect_notices.collect(self.tree.root, self.output)

    def notice(self, name):
        data = (self.output / name).read_bytes()
        self.assertTrue(data.startswith(b"\xef\xbb\xbf"), f"{name} starts with no byte-order mark")
        self.assertNotIn(b"\n", data.replace(b"\r\n", b""), f"{name} has a line end but CR LF")
        return data[3:].decode("utf-8").replace("\r\n", "\n")

    def test_one_file_per_wanted_component_and_qt_with_its_licences(self):
        self.collect()
        self.assertEqual(sorted(path.name for path in self.output.iterdir()),
                         ["Qt-GPL-3.0-only.txt", "Qt-LGPL-3.0-only.txt", "Qt.txt", "font.txt",
                          "md5.txt", "mingw-w64.txt", "zlib.txt"])

    def test_a_component_of_a_left_out_folder_is_left_out_by_its_place(self):
        write(self.tree.root / "src/gui/painting/qt_attribution.json",
              '{"Id": "profile", "Name": "Profile"}')
        self.collect()
        self.assertNotIn("profile.txt", [path.name for path in self.output.iterdir()])
        write(self.tree.root / "src/gui/image/qt_attribution.json",
              '{"Id": "image", "Name": "Image"}')
        with self.assertRaises(collect_notices.Failure) as raised:
            collect_notices.collect(self.tree.root, self.work / "again")
        self.assertIn("neither wanted nor left out: image", str(raised.exception))

    def test_the_mingw_runtime_notice_is_debians_copyright_file_whole(self):
        self.collect()
        text = self.notice("mingw-w64.txt")
        self.assertIn("Version: 10.0.0-3 (Debian's mingw-w64-x86-64-dev)", text)
        self.assertTrue(text.endswith("Files: *\nCopyright: 2009-2016 the mingw-w64 project\n"))

    def test_a_notice_gives_name_version_licence_copyright_and_licence_text(self):
        self.collect()
        self.assertEqual(self.notice("zlib.txt"), "\n".join([
            "Data Compression Library (zlib)", "",
            "Version: 1.2.13",
            "Licence: zlib License (Zlib)",
            "Homepage: https://zlib.net/",
            "Linked in with: Qt Core", "",
            "Copyright:",
            "  (C) 1995-2022 Jean-loup Gailly",
            "  (C) 1995-2022 Mark Adler", "",
            "-" * 72,
            "LICENSE:", "",
            "zlib licence text", ""]))

    def test_several_licence_files_a_copyright_file_and_windows_1252_text(self):
        self.collect()
        text = self.notice("font.txt")
        self.assertIn("Licence: Font licence (OFL-1.1)", text)
        self.assertIn("Copyright:\n  Copyright © 2020 Someone", text)
        self.assertIn("LICENSE:\n\nSIL Open Font License\n", text)
        self.assertIn("FONTLOG.txt:\n\nPolice créée en 2020\n", text)

    def test_public_domain_code_needs_no_licence_file(self):
        self.collect()
        text = self.notice("md5.txt")
        self.assertIn("Licence: Public Domain", text)
        self.assertIn("Written by Colin Plumb in 1993, no copyright is claimed.", text)

    def test_qt_notice_names_version_licence_source_and_every_component(self):
        self.collect()
        text = self.notice("Qt.txt")
        self.assertIn("Version: 6.4.2", text)
        self.assertIn("(LGPL-3.0-only)", text)
        self.assertIn("Source: Debian's source package qt6-base 6.4.2+dfsg-10, "
                      "https://sources.debian.org/src/qt6-base/6.4.2+dfsg-10/", text)
        for line in ("  font.txt: Some Font", "  md5.txt: MD5",
                     "  zlib.txt: Data Compression Library (zlib)"):
            self.assertIn(line + "\n", text)
        self.assertEqual(self.notice("Qt-LGPL-3.0-only.txt"), "GNU LESSER GENERAL PUBLIC LICENSE\n")

    def test_freetype_notice_carries_the_credit_its_licence_asks_for(self):
        write(self.tree.root / "src/gui/font/docs/FTL.TXT", "The FreeType Project LICENSE\n")
        with mock.patch.object(collect_notices, "FREETYPE_LICENCE", {"font": "docs/FTL.TXT"}):
            self.collect()
        text = self.notice("font.txt")
        self.assertIn("Portions of this software are copyright © 2020 The FreeType Project "
                      "(www.freetype.org). All rights reserved.", text)
        self.assertIn("FTL.TXT:\n\nThe FreeType Project LICENSE\n", text)

    def test_refusals(self):
        cases = {
            "a component neither wanted nor left out": (
                lambda: write(self.tree.root / "src/3rdparty/new/qt_attribution.json",
                              '{"Id": "newlib", "Name": "New"}'),
                "neither wanted nor left out: newlib"),
            "a wanted component missing": (
                lambda: (self.tree.root / "src/3rdparty/zlib/qt_attribution.json").unlink(),
                "not found in the source: zlib"),
            "a licence file missing": (
                lambda: (self.tree.root / "src/gui/font/FONTLOG.txt").unlink(),
                "FONTLOG.txt"),
            "no licence file, not in the public domain": (
                lambda: write(self.tree.root / "src/3rdparty/zlib/qt_attribution.json",
                              '{"Id": "zlib", "Name": "zlib", "License": "Zlib"}'),
                "zlib: no licence file"),
            "not a qtbase tree": (
                lambda: (self.tree.root / ".cmake.conf").unlink(),
                "not a qtbase source"),
            "no MinGW-w64 runtime": (
                lambda: setattr(collect_notices, "MINGW_PACKAGE_DOC", self.work / "none"),
                "none/changelog.Debian.gz"),
        }
        for case, (spoil, message) in cases.items():
            with self.subTest(case):
                self.tree = QtTree(self.work / case)
                spoil()
                with self.assertRaises(collect_notices.Failure) as raised:
                    self.collect()
                self.assertIn(message, str(raised.exception))
                self.assertFalse(self.output.exists())
                self.assertEqual([path.name for path in self.output.parent.iterdir()]
                                 if self.output.parent.exists() else [], [])

    def test_an_output_folder_that_holds_files_is_left_alone(self):
        write(self.output / "mine.txt", "mine")
        with self.assertRaises(collect_notices.Failure):
            self.collect()
        self.assertEqual([path.name for path in self.output.iterdir()], ["mine.txt"])

    def test_an_empty_output_folder_is_filled(self):
        self.output.mkdir(parents=True)
        self.collect()
        self.assertTrue((self.output / "Qt.txt").is_file())

    def test_command_line(self):
        script = DATA / "collect_notices.py"
        done = subprocess.run([sys.executable, script, self.tree.root, self.output],
                              capture_output=True, text=True)
        self.assertEqual(done.returncode, 1)
        self.assertIn("neither wanted nor left out", done.stderr)
        done = subprocess.run([sys.executable, script, self.tree.root], capture_output=True,
                              text=True)
        self.assertEqual(done.returncode, 2)
        self.assertIn("QT_SOURCE_DIR OUTPUT_DIR", done.stderr)



@unittest.skipUnless(os.environ.get("TABRELLES_QT_SOURCE"), "TABRELLES_QT_SOURCE not set")
class QtSourceTest(unittest.TestCase):
    def test_every_component_decided_and_found(self):
        with tempfile.TemporaryDirectory() as folder:
            output = pathlib.Path(folder) / "notices"
            collect_notices.collect(pathlib.Path(os.environ["TABRELLES_QT_SOURCE"]), output)
            names = {path.name for path in output.iterdir()}
        self.assertEqual(names, {f"{entry_id}.txt" for entry_id in collect_notices.WANTED}
                         | {"Qt.txt", "Qt-LGPL-3.0-only.txt", "Qt-GPL-3.0-only.txt",
                            "mingw-w64.txt"})


class NoticeLinesTest(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.work = pathlib.Path(folder.name)
        self.notices = self.work / "notices"
        self.notices.mkdir()
        self.nsh = self.work / "notices.nsh"

    def lines(self):
        with contextlib.redirect_stderr(io.StringIO()) as errors:
            code = notice_lines.main(["notice_lines.py", str(self.notices), str(self.nsh)])
        return code, errors.getvalue()

    def test_a_file_line_and_a_delete_line_for_each_notice_by_name(self):
        for name in ("zlib.txt", "Qt.txt", "prix $5.txt"):
            write(self.notices / name, "x")
        self.assertEqual(self.lines(), (0, ""))
        folder = str(self.notices.resolve())
        self.assertEqual(self.nsh.read_text(encoding="utf-8").splitlines(), [
            "!macro INSTALL_NOTICES",
            f'  File "{folder}/Qt.txt"',
            f'  File "{folder}/prix $$5.txt"',
            f'  File "{folder}/zlib.txt"',
            "!macroend",
            "!macro UNINSTALL_NOTICES",
            '  Delete "$INSTDIR\\${NOTICES_FOLDER}\\Qt.txt"',
            '  Delete "$INSTDIR\\${NOTICES_FOLDER}\\prix $$5.txt"',
            '  Delete "$INSTDIR\\${NOTICES_FOLDER}\\zlib.txt"',
            "!macroend",
        ])

    def test_refusals(self):
        cases = {
            "an empty folder": lambda: None,
            "a subfolder": lambda: (self.notices / "more").mkdir(),
            "a name Windows cannot hold": lambda: write(self.notices / "a:b.txt", "x"),
        }
        for case, spoil in cases.items():
            with self.subTest(case):
                for path in self.notices.iterdir():
                    path.rmdir() if path.is_dir() else path.unlink()
                spoil()
                code, errors = self.lines()
                self.assertEqual(code, 1)
                self.assertTrue(errors)


if __name__ == "__main__":
    unittest.main()
