#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Builds the Windows downloads that are made from tabrelles.exe, and signs them when given a
certificate: the build's dist target, the tests and tests/windows/installer_with_stand_in.sh all
make them here, the same way.

Usage:
  downloads.py sign --product TITLE FILE...
  downloads.py installer --product TITLE --version V --publisher P --url URL --exe EXE
                         --icon ICO --notices DIR --licence FILE --output SETUP.EXE
  downloads.py msi --product TITLE --version V --publisher P --url URL --folder DIR --icon ICO
                   --output FILE.msi
  downloads.py sums FOLDER FILE...

`installer` runs makensis on installer.nsi; `msi` runs wixl on tabrelles.wxs, with FOLDER laid
out as installed (tabrelles.exe and licences/); `sums` writes FOLDER/SHA256SUMS for the named
files of FOLDER, as sha256sum does. TITLE is the product's title, as the program's window shows
it.

Signing (Authenticode, with osslsigncode) is set by the environment, so that no secret is ever
on a command line:
  TABRELLES_SIGNING_CERTIFICATE    a PKCS#12 file (.pfx, .p12): the private key, the
                                   code-signing certificate and the certificates up to its root
  TABRELLES_SIGNING_PASSWORD_FILE  a file whose first line is that file's password (optional)
  TABRELLES_SIGNING_TIMESTAMP_URL  an RFC 3161 time-stamping service (optional): without one, a
                                   signature is no longer valid once the certificate expires
When TABRELLES_SIGNING_CERTIFICATE is empty or unset, `installer` and `msi` make unsigned files
and `sign` fails. `installer` signs both the installer and the uninstaller inside it.
"""

import argparse
import hashlib
import os
import pathlib
import shlex
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
CERTIFICATE = "TABRELLES_SIGNING_CERTIFICATE"
PASSWORD_FILE = "TABRELLES_SIGNING_PASSWORD_FILE"
TIMESTAMP_URL = "TABRELLES_SIGNING_TIMESTAMP_URL"
# The address shown with a signature, and in Windows' list of programs; the build passes its own.
DEFAULT_URL = "https://tabrelles.invalid/"
# The Windows Installer package's, the same for every version, so that a newer one replaces an
# older one; the setup.exe looks it up too. Never to change.
UPGRADE_CODE = "{7DB0A935-CF21-40DB-80EA-FDFA9044B10E}"
# makensis reads its command line in the locale's encoding, and wixl, which never sets its locale,
# in GLib's CHARSET or else ASCII: the title's « î » reaches both whatever the caller's locale.
UTF8_COMMAND_LINE = {**os.environ, "LC_ALL": "C.UTF-8", "CHARSET": "UTF-8"}


class Failure(Exception):
    pass


def run(command, **kwargs):
    done = subprocess.run(command, **kwargs)
    if done.returncode != 0:
        raise Failure(f"{shlex.join(str(part) for part in command)} ended with exit code "
                      f"{done.returncode}")
    return done


def signing():
    """Whether the environment names a certificate to sign with."""
    return bool(os.environ.get(CERTIFICATE))


def sign(paths, product, url=DEFAULT_URL):
    """Signs each file in place: an .exe or an .msi, with SHA-256, under the product's title."""
    certificate = os.environ.get(CERTIFICATE)
    if not certificate:
        raise Failure(f"nothing to sign with: {CERTIFICATE} is not set")
    if not pathlib.Path(certificate).is_file():
        raise Failure(f"{CERTIFICATE}: no such file: {certificate}")
    options = ["-pkcs12", certificate]
    password_file = os.environ.get(PASSWORD_FILE)
    if password_file:
        # osslsigncode reads the password from the file: it never shows on a command line.
        options += ["-readpass", password_file]
    timestamp = os.environ.get(TIMESTAMP_URL)
    if timestamp:
        options += ["-ts", timestamp]
    for path in map(pathlib.Path, paths):
        signed = path.with_name(path.name + ".signed")
        signed.unlink(missing_ok=True)
        try:
            run(["osslsigncode", "sign", *options, "-h", "sha256", "-n", product, "-i", url,
                 "-in", path, "-out", signed], stdout=subprocess.DEVNULL)
            os.replace(signed, path)
        finally:
            signed.unlink(missing_ok=True)
        print(f"Signed {path}")


def installer(args):
    """The NSIS installer; signed, with its uninstaller, when a certificate is given."""
    # makensis reads and writes files from the script's folder.
    exe, icon, notices, licence, output = (pathlib.Path(path).resolve() for path in (
        args.exe, args.icon, args.notices, args.licence, args.output))
    command = ["makensis", "-V2", "-INPUTCHARSET", "UTF8", f"-DPRODUCT={args.product}",
               f"-DVERSION={args.version}", f"-DPUBLISHER={args.publisher}", f"-DURL={args.url}",
               f"-DEXE={exe}", f"-DICON={icon}", f"-DNOTICES={notices}", f"-DLICENSE={licence}",
               f"-DMSI_UPGRADE_CODE={UPGRADE_CODE}", f"-DOUTFILE={output}"]
    if signing():
        # makensis runs it on the uninstaller as it builds it in, and on the finished installer,
        # with the signing settings in its environment.
        sign_command = shlex.join([sys.executable, str(pathlib.Path(__file__).resolve()),
                                   "sign", "--product", args.product, "--url", args.url])
        command.append(f"-DSIGN={sign_command}")
    run([*command, HERE / "installer.nsi"], env=UTF8_COMMAND_LINE)


def heat_licences(folder, output):
    """A WiX fragment for wixl with a component for each file of FOLDER/licences."""
    files = sorted(path for path in (folder / "licences").iterdir())
    if not files or not all(path.is_file() for path in files):
        raise Failure(f"{folder}/licences: not a folder of licence files")
    listing = "".join(f"{folder.name}/licences/{path.name}\n" for path in files)
    done = run(["wixl-heat", "--var", "var.Folder", "--directory-ref", "INSTALLDIR",
                "--component-group", "Licences", "--win64", "-p", f"{folder.name}/"],
               input=listing, capture_output=True, text=True)
    output.write_text(done.stdout, encoding="utf-8")


def msi(args):
    """The Windows Installer package, for deployment; signed when a certificate is given."""
    folder = pathlib.Path(args.folder).resolve()
    if not (folder / "tabrelles.exe").is_file():
        raise Failure(f"{folder}: no tabrelles.exe")
    output = pathlib.Path(args.output).resolve()
    partial = output.with_name(output.name + ".partial")
    try:
        with tempfile.TemporaryDirectory() as scratch:
            # wixl finds sources by relative paths only: the inputs are linked into its folder.
            scratch = pathlib.Path(scratch)
            (scratch / "program").symlink_to(folder)
            (scratch / "tabrelles.ico").symlink_to(pathlib.Path(args.icon).resolve())
            heat_licences(scratch / "program", scratch / "licences.wxs")
            defines = {"Product": args.product, "Version": args.version,
                       "Publisher": args.publisher, "Url": args.url, "Icon": "tabrelles.ico",
                       "Folder": "program", "Win64": "yes", "UpgradeCode": UPGRADE_CODE}
            run(["wixl", "--arch", "x64", "--output", partial,
                 *(f"--define={name}={value}" for name, value in defines.items()),
                 HERE / "tabrelles.wxs", "licences.wxs"], cwd=scratch, env=UTF8_COMMAND_LINE)
        if signing():
            sign([partial], args.product, args.url)
        os.replace(partial, output)
    finally:
        partial.unlink(missing_ok=True)
    print(f"Built {output} ({output.stat().st_size} bytes)")


def sums(folder, names):
    """FOLDER/SHA256SUMS for the files named, as `sha256sum NAME...` would write it there."""
    folder = pathlib.Path(folder)
    lines = []
    for name in names:
        digest = hashlib.sha256((folder / name).read_bytes()).hexdigest()
        lines.append(f"{digest}  {name}\n")
    (folder / "SHA256SUMS").write_text("".join(lines), encoding="utf-8")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    commands = parser.add_subparsers(dest="command", required=True)
    sign_parser = commands.add_parser("sign")
    sign_parser.add_argument("--product", required=True)
    sign_parser.add_argument("--url", default=DEFAULT_URL)
    sign_parser.add_argument("files", nargs="+")
    for name in ("installer", "msi"):
        sub = commands.add_parser(name)
        sub.add_argument("--product", required=True)
        sub.add_argument("--version", required=True)
        sub.add_argument("--publisher", required=True)
        sub.add_argument("--url", default=DEFAULT_URL)
        sub.add_argument("--icon", required=True)
        sub.add_argument("--output", required=True)
    commands.choices["installer"].add_argument("--exe", required=True)
    commands.choices["installer"].add_argument("--notices", required=True)
    commands.choices["installer"].add_argument("--licence", required=True)
    commands.choices["msi"].add_argument("--folder", required=True)
    sums_parser = commands.add_parser("sums")
    sums_parser.add_argument("folder")
    sums_parser.add_argument("names", nargs="+")
    args = parser.parse_args(argv[1:])
    try:
        if args.command == "sign":
            sign(args.files, args.product, args.url)
        elif args.command == "installer":
            installer(args)
        elif args.command == "msi":
            msi(args)
        else:
            sums(args.folder, args.names)
    except Failure as failure:
        print(f"downloads.py {args.command}: {failure}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
