#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Tests of tests/support/wine.py: reading .reg text without Wine, then, in one private prefix,
the helpers that the Windows tests build on."""

import unittest

from tabrelles_test import wine

KEY = r"HKLM\Software\Tabrelles Essai"


class RegistryExportTest(unittest.TestCase):
    def test_values_of_the_key_asked_for(self):
        text = "\r\n".join([
            "Windows Registry Editor Version 5.00", "",
            r"[HKEY_LOCAL_MACHINE\Software\Other]",
            '"Name"="not this one"', "",
            r"[HKEY_LOCAL_MACHINE\Software\Tabrelles Essai]",
            '@="default"',
            r'"Path"="\"C:\\Program Files\\Tabrelles\\uninstall.exe\" /S"',
            '"Texte"="Entraînements aux Tabrelles"',
            '"Size"=dword:0000038d',
            '"Data"=hex:01,02,\\',
            "  03,ff",
            '"Expand"=hex(2):25,00,00,00', "",
        ])
        self.assertEqual(wine.parse_registry_export(text, KEY), {
            "": "default",
            "Path": '"C:\\Program Files\\Tabrelles\\uninstall.exe" /S',
            "Texte": "Entraînements aux Tabrelles",
            "Size": 909,
            "Data": bytes([1, 2, 3, 255]),
            "Expand": bytes([0x25, 0, 0, 0]),
        })


class WineTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.wine = wine.Wine()
        cls.wine.__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.wine.__exit__(None, None, None)

    def test_exit_code(self):
        self.assertEqual(self.wine.run("cmd", "/c", "exit 7").returncode, 7)

    def test_variables_set_inside_wine(self):
        def echo():
            return self.wine.run("cmd", "/c", "echo [%QT_QPA_PLATFORM%]").stdout.strip()

        self.wine.env["QT_QPA_PLATFORM"] = "xcb"
        self.addCleanup(self.wine.env.pop, "QT_QPA_PLATFORM")
        # Wine keeps the variable from the Windows program.
        self.assertEqual(echo(), "[%QT_QPA_PLATFORM%]")
        for value in ("offscreen", "windows:fontengine=freetype, darkmode=1"):
            with self.subTest(value):
                self.wine.set_environment("QT_QPA_PLATFORM", value)
                self.assertEqual(echo(), f"[{value}]")
        self.wine.set_environment("QT_QPA_PLATFORM", None)
        self.assertEqual(echo(), "[%QT_QPA_PLATFORM%]")

    def test_a_command_line_reaches_the_program_as_written(self):
        folder = self.wine.unix_path(r"C:\Un dossier")
        folder.mkdir()
        script = folder / "args.cmd"
        script.write_text("@echo [%*]\r\n@exit /b 3\r\n", encoding="ascii")
        done = self.wine.run_command_line(r'"C:\Un dossier\args.cmd" /S /D=C:\x y')
        self.assertEqual((done.returncode, done.stdout.strip()), (3, r"[/S /D=C:\x y]"))

    def test_paths(self):
        self.assertEqual(self.wine.unix_path(r"C:\Program Files\Tabrelles"),
                         self.wine.prefix / "dosdevices" / "c:" / "Program Files" / "Tabrelles")
        self.assertTrue(self.wine.unix_path(r"C:\windows\system32").is_dir())
        self.assertEqual(self.wine.windows_path(self.wine.prefix / "drive_c" / "users"),
                         r"C:\users")
        self.assertEqual(self.wine.windows_path("/tmp/x y"), r"Z:\tmp\x y")
        self.assertTrue(self.wine.user_folder.is_dir())

    def test_registry_round_trip_and_snapshot_changes(self):
        before = self.wine.snapshot()
        self.assertIsNone(self.wine.registry_values(KEY))
        self.wine.set_registry_value(KEY, "Nom", "Entraînements aux Tabrelles")
        self.wine.set_registry_value(KEY, "Taille", 909)
        self.wine.unix_path(r"C:\Essai").mkdir()
        (self.wine.unix_path(r"C:\Essai") / "fichier.txt").write_text("x")
        self.assertEqual(self.wine.registry_values(KEY),
                         {"Nom": "Entraînements aux Tabrelles", "Taille": 909})
        self.assertEqual(self.wine.snapshot().changes(before), [
            ("file+", "C:\\Essai\\"),
            ("file+", "C:\\Essai\\fichier.txt"),
            ("key+", KEY),
            ("value+", KEY, '"Nom"="Entra\\xeenements aux Tabrelles"'),
            ("value+", KEY, '"Taille"=dword:0000038d'),
        ])


if __name__ == "__main__":
    unittest.main()
