#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the notices of a static Qt for Windows into a folder: one text file for Qt itself with
its licence texts, one per piece of third-party code that the program gets linked in with Qt
Core, Gui and Widgets and the windows and offscreen platforms, and one for the MinGW-w64
runtime that Qt's static runtime links in too.

Usage: collect_notices.py QT_SOURCE_DIR OUTPUT_DIR

The components come from the qt_attribution.json files under QT_SOURCE_DIR/src. Each one found
there must be in WANTED or LEFT_OUT below, or attributed in a folder of LEFT_OUT_FOLDERS, so
that a Qt with a new bundled library fails here until someone decides whether it is linked in.
"""

import gzip
import json
import os
import pathlib
import re
import shutil
import sys
import tempfile

# Id in qt_attribution.json: the Qt module the program gets it with.
WANTED = {
    "zlib": "Qt Core",
    "pcre2": "Qt Core",
    # Qt's pcre2 has its JIT compiler on x86-64 Windows.
    "pcre2-sljit": "Qt Core",
    "doubleconversion": "Qt Core",
    "tinycbor": "Qt Core",
    "easing": "Qt Core",
    "siphash": "Qt Core",
    "unicode-character-database": "Qt Core",
    "unicode-cldr": "Qt Core",
    # QCryptographicHash compiles all of these in.
    "sha1": "Qt Core",
    "sha3_endian": "Qt Core",
    "sha3_keccak": "Qt Core",
    "rfc6234": "Qt Core",
    "blake2": "Qt Core",
    "md5": "Qt Core",
    "md4": "Qt Core",
    # Qt's own FreeType, every driver of it built, serves the offscreen platform's fonts.
    "freetype": "Qt GUI",
    "freetype-zlib": "Qt GUI",
    "freetype-bdf": "Qt GUI",
    "freetype-pcf": "Qt GUI",
    "harfbuzz-ng": "Qt GUI",
    "libpng": "Qt GUI",
    "md4c": "Qt GUI",
    # The PDF writer stays in Qt GUI without print support, and with it this profile and list.
    "icc-sRGB-color-profile": "Qt GUI",
    "aglfn": "Qt GUI",
    "grayraster": "Qt GUI",
    "smooth-scaling-algorithm": "Qt GUI",
    "xserverhelper": "Qt GUI",
}

# Id: why the program does not get it.
LEFT_OUT = {
    "forkfd": "Unix only",
    "qeventdispatcher_cf": "macOS only",
    "cocoa-platform-plugin": "macOS only",
    "android-native-style": "Android only",
    "android-gradle-wrapper": "Android build tool",
    "xcb-xinput": "X11 only",
    "pixman": "ARM NEON only",
    "vera_font": "WebAssembly only",
    "dejayvu": "WebAssembly only",
    "libjpeg": "JPEG support is not built",
    "VulkanMemoryAllocator": "Vulkan is not built",
    "opengl-headers": "OpenGL is not built",
    "opengl-es2-headers": "OpenGL ES is not built",
    "libdbus-1-headers": "D-Bus is not built",
    "libpsl": "Qt Network is not built",
    "psl": "Qt Network is not built",
    # Qt Test serves the tests only; the program does not link it.
    "valgrind": "Qt Test, not in the program",
    "cycle": "Qt Test, not in the program",
    "linuxperf": "Qt Test, not in the program",
}

# Folder under src: why none of the components it attributes reaches the program. Qt GUI's
# Vulkan folder, which holds the registry its Vulkan classes are generated from, is decided here
# by its place rather than by its Id.
LEFT_OUT_FOLDERS = {
    "gui/vulkan": "Vulkan is not built",
}

# FreeType's code: the FreeType License, which its licence file only points to (relative to the
# qt_attribution.json), and which asks for a credit in the program's documentation.
FREETYPE_LICENCE = {
    "freetype": "docs/FTL.TXT",
    "grayraster": "../../3rdparty/freetype/docs/FTL.TXT",
}

# The MinGW-w64 runtime (C run-time start-up code and library, winpthreads) is linked into every
# program, whose binaries must carry its notices: Debian gathers them in its copyright file.
MINGW_PACKAGE_DOC = pathlib.Path("/usr/share/doc/mingw-w64-x86-64-dev")

# The licence Qt itself is used under, among those it offers, and the texts that go with it.
QT_LICENCE = "LGPL-3.0-only"
QT_LICENCE_TEXTS = ["LGPL-3.0-only.txt", "GPL-3.0-only.txt"]


class Failure(Exception):
    pass


def read_text(path):
    """A text file as one string with Windows line ends: UTF-8, or Windows-1252 failing that."""
    try:
        data = path.read_bytes()
    except OSError as error:
        raise Failure(f"cannot read {path}: {error.strerror}") from None
    try:
        text = data.decode("utf-8-sig")
    except UnicodeDecodeError:
        text = data.decode("cp1252", errors="replace")
    return "\r\n".join(line.rstrip() for line in text.strip().splitlines())


def write_text(path, text):
    # UTF-8 with a byte-order mark, so that every Notepad shows the accents and symbols.
    path.write_bytes(text.encode("utf-8-sig"))


def attributions(source):
    """Every component in the qt_attribution.json files under source/src, by Id, each with the
    folder its file names are relative to."""
    found = {}
    for path in sorted((source / "src").rglob("qt_attribution.json")):
        # Qt's files hold line breaks inside strings, which strict JSON refuses.
        try:
            content = json.loads(path.read_text(encoding="utf-8"), strict=False)
        except (OSError, ValueError) as error:
            raise Failure(f"cannot read {path}: {error}") from None
        for entry in content if isinstance(content, list) else [content]:
            found[entry["Id"]] = (entry, path.parent)
    return found


def qt_version(source):
    conf = source / ".cmake.conf"
    text = read_text(conf) if conf.exists() else ""
    match = re.search(r'QT_REPO_MODULE_VERSION "([^"]+)"', text)
    if not match:
        raise Failure(f"{source} holds no .cmake.conf with Qt's version: not a qtbase source")
    return match.group(1)


def debian_version(source):
    """The Debian source package's version, when the tree comes from one."""
    changelog = source / "debian" / "changelog"
    if not changelog.exists():
        return None
    match = re.match(r"(\S+) \(([^)]+)\)", read_text(changelog))
    return match.groups() if match else None


def licence_files(entry, folder):
    names = entry.get("LicenseFiles") or ([entry["LicenseFile"]] if "LicenseFile" in entry else [])
    if entry["Id"] in FREETYPE_LICENCE:
        names = names + [FREETYPE_LICENCE[entry["Id"]]]
    if not names and entry.get("License") != "Public Domain":
        raise Failure(f"{entry['Id']}: no licence file, and not in the public domain")
    return [folder / name for name in names]


def freetype_credit(copyright_text):
    years = re.findall(r"\b(?:19|20)\d\d\b", copyright_text)
    year = f" {max(years)}" if years else ""
    return (f"Portions of this software are copyright ©{year} The FreeType Project "
            "(www.freetype.org). All rights reserved.")


def notice(entry, folder, module):
    lines = [entry["Name"], ""]
    if entry.get("Version"):
        lines.append(f"Version: {entry['Version']}")
    licence = entry.get("License", "")
    if entry.get("LicenseId"):
        licence += f" ({entry['LicenseId']})"
    lines.append(f"Licence: {licence}")
    if entry.get("Homepage"):
        lines.append(f"Homepage: {entry['Homepage']}")
    lines.append(f"Linked in with: {module}")
    if "CopyrightFile" in entry:
        copyright_text = read_text(folder / entry["CopyrightFile"])
    else:
        copyright_text = entry.get("Copyright", "").strip()
    if entry["Id"] in FREETYPE_LICENCE:
        lines += ["", freetype_credit(copyright_text)]
    if copyright_text:
        lines += ["", "Copyright:", *("  " + line.strip() for line in copyright_text.splitlines())]
    text = "\r\n".join(lines)
    for path in licence_files(entry, folder):
        text += f"\r\n\r\n{'-' * 72}\r\n{path.name}:\r\n\r\n{read_text(path)}"
    return text + "\r\n"


def qt_notice(source, components):
    version = qt_version(source)
    lines = [
        "Qt", "",
        f"Version: {version}",
        f"Licence: GNU Lesser General Public License v3.0 only ({QT_LICENCE}); "
        f"its texts: {', '.join('Qt-' + name for name in QT_LICENCE_TEXTS)}",
        "Homepage: https://www.qt.io/",
        "Copyright: The Qt Company Ltd. and other contributors",
    ]
    package = debian_version(source)
    if package:
        name, package_version = package
        lines.append(f"Source: Debian's source package {name} {package_version}, "
                     f"https://sources.debian.org/src/{name}/{package_version}/")
    lines += ["", "Qt is linked into the program statically, with the following third-party "
              "code, each with its notice in this folder:", ""]
    lines += [f"  {entry_id}.txt: {entry['Name']}" for entry_id, entry in components]
    return "\r\n".join(lines) + "\r\n"


def mingw_notice():
    changelog = MINGW_PACKAGE_DOC / "changelog.Debian.gz"
    try:
        with gzip.open(changelog, "rt", encoding="utf-8") as text:
            version = re.match(r"\S+ \(([^)]+)\)", text.readline())
    except OSError as error:
        raise Failure(f"cannot read {changelog}: {error}") from None
    lines = [
        "MinGW-w64 runtime", "",
        f"Version: {version.group(1) if version else 'unknown'} (Debian's mingw-w64-x86-64-dev)",
        "Licence: ZPL-2.1, and for winpthreads and other parts the licences below (Debian's "
        "copyright file of the package, whole)",
        "Homepage: https://www.mingw-w64.org/",
        "Linked in with: every program the MinGW-w64 cross compiler builds, Qt included", "",
        "-" * 72, "",
        read_text(MINGW_PACKAGE_DOC / "copyright"),
    ]
    return "\r\n".join(lines) + "\r\n"


def left_out_by_folder(source, found):
    """The components attributed in a folder of LEFT_OUT_FOLDERS, each with why."""
    return {entry_id: LEFT_OUT_FOLDERS[place] for entry_id, (_, folder) in found.items()
            if (place := folder.relative_to(source / "src").as_posix()) in LEFT_OUT_FOLDERS}


def collect(source, output):
    found = attributions(source)
    left_out = LEFT_OUT | left_out_by_folder(source, found)
    undecided = sorted(set(found) - set(WANTED) - set(left_out))
    if undecided:
        raise Failure("components neither wanted nor left out: " + ", ".join(undecided))
    missing = sorted(set(WANTED) - set(found))
    if missing:
        raise Failure("components not found in the source: " + ", ".join(missing))

    if output.exists() and (not output.is_dir() or any(output.iterdir())):
        raise Failure(f"{output} exists and is not an empty folder")
    components = sorted(((entry_id, found[entry_id][0]) for entry_id in WANTED),
                        key=lambda item: item[1]["Name"].lower())
    # Written beside the output and moved there whole, so that a failure leaves no half folder.
    output.parent.mkdir(parents=True, exist_ok=True)
    staging = pathlib.Path(tempfile.mkdtemp(prefix=f".{output.name}.", dir=output.parent))
    try:
        for entry_id, entry in components:
            write_text(staging / f"{entry_id}.txt",
                       notice(entry, found[entry_id][1], WANTED[entry_id]))
        write_text(staging / "Qt.txt", qt_notice(source, components))
        write_text(staging / "mingw-w64.txt", mingw_notice())
        for name in QT_LICENCE_TEXTS:
            write_text(staging / f"Qt-{name}", read_text(source / "LICENSES" / name) + "\r\n")
        staging.chmod(0o755)
        os.replace(staging, output)
    except BaseException:
        shutil.rmtree(staging, ignore_errors=True)
        raise


def main(argv):
    arguments = argv[1:]
    if len(arguments) != 2:
        print(__doc__.strip().split("\n\n")[1], file=sys.stderr)
        return 2
    try:
        collect(pathlib.Path(arguments[0]), pathlib.Path(arguments[1]))
    except Failure as error:
        print(f"collect_notices.py: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
