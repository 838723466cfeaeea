#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the build's signing with a throwaway certificate that it makes itself: the program,
the installer, the uninstaller inside it and the Windows Installer package, signed by
downloads.py as the build signs them, verify against the throwaway root and not against
another; and the signed installer and package still install and uninstall silently under Wine.
Prints PASS or FAIL for each check; exits 1 when any fails.

Usage: signing_test.py --exe TABRELLES.EXE --product TITLE --version V --publisher P --url URL
                       --icon ICO --notices DIR --licence LICENSE
  the inputs the build gave downloads.py.
"""

import argparse
import os
import pathlib
import secrets
import shutil
import subprocess
import sys
import tempfile
import time

from tabrelles_test.checks import Checks
from tabrelles_test.installs import (DEFAULT_FOLDER, DOWNLOADS, msiexec, product_code,
                                     silent_install, silent_uninstall)
from tabrelles_test.script import run_reporting
from tabrelles_test.wine import Wine

SIGNER = "Les auteurs de Tabrelles (certificat d'essai)"
EXTENSIONS = """
[root]
basicConstraints = critical, CA:true
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[signer]
basicConstraints = critical, CA:false
keyUsage = critical, digitalSignature
extendedKeyUsage = codeSigning
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
"""


def openssl(*args, folder):
    subprocess.run(["openssl", *args], cwd=folder, check=True, capture_output=True, timeout=120)


def make_root(folder, name):
    """A self-signed root, valid for a day: NAME.key and NAME.pem."""
    openssl("req", "-x509", "-newkey", "rsa:2048", "-noenc", "-keyout", f"{name}.key",
            "-out", f"{name}.pem", "-days", "1", "-subj", f"/CN=Racine d'essai {name}",
            "-config", "extensions.cnf", "-extensions", "root", folder=folder)


def make_certificate(folder):
    """A code-signing certificate under a throwaway root, in a PKCS#12 file with a random
    password in a file of its own, as a publisher would keep them. Returns the environment
    that downloads.py signs with."""
    folder.chmod(0o700)
    (folder / "extensions.cnf").write_text("[req]\ndistinguished_name = name\n[name]\n"
                                           + EXTENSIONS, encoding="utf-8")
    make_root(folder, "root")
    make_root(folder, "other")
    openssl("req", "-new", "-newkey", "rsa:2048", "-noenc", "-keyout", "signer.key",
            "-out", "signer.csr", "-subj", f"/CN={SIGNER}", "-utf8", folder=folder)
    openssl("x509", "-req", "-in", "signer.csr", "-CA", "root.pem", "-CAkey", "root.key",
            "-CAcreateserial", "-out", "signer.pem", "-days", "1", "-extfile", "extensions.cnf",
            "-extensions", "signer", folder=folder)
    password = folder / "password"
    password.write_text(secrets.token_urlsafe(24) + "\n", encoding="ascii")
    password.chmod(0o600)
    openssl("pkcs12", "-export", "-inkey", "signer.key", "-in", "signer.pem", "-certfile",
            "root.pem", "-out", "signing.p12", "-passout", "file:password", folder=folder)
    return {"TABRELLES_SIGNING_CERTIFICATE": str(folder / "signing.p12"),
            "TABRELLES_SIGNING_PASSWORD_FILE": str(password)}


def downloads(env, *args):
    subprocess.run([sys.executable, DOWNLOADS, *map(str, args)], env=env, check=True,
                   stdout=subprocess.DEVNULL, timeout=600)


def verify(path, root):
    """osslsigncode's verdict on a file's signature, against the given root alone."""
    done = subprocess.run(["osslsigncode", "verify", "-CAfile", root, "-in", path],
                          capture_output=True, text=True, errors="replace", timeout=120)
    return done.returncode == 0 and "Signature verification: ok" in done.stdout, done.stdout


def check_signed(checks, path, folder, name=None):
    name = name or path.name
    ok, report = verify(path, folder / "root.pem")
    checks.expect(f"{name}: the signature verifies against the throwaway root",
                  ok and f"Subject: /CN={SIGNER}" in report, report[-600:])
    ok, _ = verify(path, folder / "other.pem")
    checks.expect(f"{name}: and not against another root", not ok)


def build_signed(args, env, out):
    """The downloads as the build makes them with a certificate: the program signed, then the
    installer and the package around it. Returns the installer and the package."""
    program = out / "program"
    (program / "licences").mkdir(parents=True)
    exe = program / "tabrelles.exe"
    shutil.copyfile(args.exe, exe)
    downloads(env, "sign", "--product", args.product, "--url", args.url, exe)
    shutil.copyfile(args.licence, program / "licences" / "tabrelles-GPL-3.0.txt")
    for notice in pathlib.Path(args.notices).iterdir():
        shutil.copyfile(notice, program / "licences" / notice.name)
    common = ["--product", args.product, "--version", args.version, "--publisher",
              args.publisher, "--url", args.url, "--icon", args.icon]
    setup = out / f"tabrelles-{args.version}-setup.exe"
    downloads(env, "installer", *common, "--exe", exe, "--notices", args.notices, "--licence",
              args.licence, "--output", setup)
    msi = out / f"tabrelles-{args.version}.msi"
    downloads(env, "msi", *common, "--folder", program, "--output", msi)
    return exe, setup, msi


def run(args):
    checks = Checks()
    started = time.monotonic()
    with tempfile.TemporaryDirectory() as scratch:
        keys = pathlib.Path(scratch) / "keys"
        keys.mkdir()
        env = dict(os.environ, **make_certificate(keys))
        env.pop("TABRELLES_SIGNING_TIMESTAMP_URL", None)
        out = pathlib.Path(scratch) / "out"
        exe, setup, msi = build_signed(args, env, out)
        print(f"  signed in {time.monotonic() - started:.0f} s", flush=True)
        for path in (exe, setup, msi):
            check_signed(checks, path, keys)

        with Wine() as wine:
            print("The signed installer, silently", flush=True)
            silent_install(wine, checks, wine.windows_path(setup))
            for name in ("tabrelles.exe", "uninstall.exe"):
                installed = wine.unix_path(rf"{DEFAULT_FOLDER}\{name}")
                check_signed(checks, installed, keys, f"the installed {name}")
            silent_uninstall(wine, checks, DEFAULT_FOLDER)
            checks.expect(f"{DEFAULT_FOLDER} is gone", not wine.unix_path(DEFAULT_FOLDER).exists())

            print("The signed package, silently", flush=True)
            path = wine.windows_path(msi)
            msiexec(wine, checks, "silent install", f'msiexec /i "{path}" /qn')
            installed = wine.unix_path(rf"{DEFAULT_FOLDER}\tabrelles.exe")
            checks.expect("the package installs the signed program",
                          installed.is_file() and installed.read_bytes() == exe.read_bytes())
            msiexec(wine, checks, "silent uninstall", f"msiexec /x {product_code(msi)} /qn")
            checks.expect(f"{DEFAULT_FOLDER} is gone", not wine.unix_path(DEFAULT_FOLDER).exists())
    checks.verdict()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    for name in ("exe", "product", "version", "publisher", "url", "icon", "notices", "licence"):
        parser.add_argument(f"--{name}", required=True)
    args = parser.parse_args()
    return run_reporting(run, (args,))


if __name__ == "__main__":
    sys.exit(main())
