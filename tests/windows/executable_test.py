#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What Windows reads off tabrelles.exe before it runs it: a program with no console, aware of
terminal servers, that needs nothing beside it, with its icon, its French version information
and its manifest, each read as Windows reads it.

Usage: executable_test.py PROGRAM.exe VERSION PUBLISHER
"""

import re
import struct
import subprocess
import sys
from xml.etree import ElementTree

from tabrelles_test.checks import Failure, expect
from tabrelles_test.script import run_script
from tabrelles_test.window import TITLE
from tabrelles_test.windows_resources import RT_GROUP_ICON, RT_MANIFEST, RT_VERSION, resource

OBJDUMP = "x86_64-w64-mingw32-objdump"
# What every Windows 10 and 11 has; anything else would have to ship beside the program.
SYSTEM_LIBRARIES = {
    "advapi32.dll", "authz.dll", "comdlg32.dll", "d3d11.dll", "d3d9.dll", "d2d1.dll",
    "dwmapi.dll", "dwrite.dll", "dxgi.dll", "gdi32.dll", "imm32.dll", "kernel32.dll",
    "mpr.dll", "msvcrt.dll", "netapi32.dll", "ole32.dll", "oleaut32.dll", "shell32.dll",
    "shlwapi.dll", "user32.dll", "userenv.dll", "uxtheme.dll", "version.dll", "winmm.dll",
    "winspool.drv", "ws2_32.dll", "wtsapi32.dll", "shcore.dll",
    "api-ms-win-core-synch-l1-2-0.dll", "api-ms-win-core-winrt-l1-1-0.dll",
    "api-ms-win-core-winrt-string-l1-1-0.dll",
}
ICON_SIZES = {16, 32, 48, 256}
# The string table's key: language 0x040C, French (France), and code page 1200, UTF-16.
FRENCH_UNICODE = "040C04B0"
MANIFEST_NAMESPACES = {
    "v1": "urn:schemas-microsoft-com:asm.v1",
    "v3": "urn:schemas-microsoft-com:asm.v3",
    "compatibility": "urn:schemas-microsoft-com:compatibility.v1",
    "dpi2005": "http://schemas.microsoft.com/SMI/2005/WindowsSettings",
    "dpi2016": "http://schemas.microsoft.com/SMI/2016/WindowsSettings",
    "codepage2019": "http://schemas.microsoft.com/SMI/2019/WindowsSettings",
}
WINDOWS_10_AND_11 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"


def run(*command):
    done = subprocess.run(command, capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        raise Failure(f"{' '.join(command)} failed: {done.stderr}")
    return done.stdout


def check_headers(program):
    headers = run(OBJDUMP, "-p", program)
    subsystem = re.search(r"^Subsystem\s+\S+\s+\((.*)\)", headers, re.M)
    expect(subsystem and subsystem[1] == "Windows GUI",
           f"subsystem {subsystem and subsystem[1]!r}, expected 'Windows GUI'")
    # What a school's terminal server needs to run it as it is, without compatibility shims.
    characteristics = re.search(r"^DllCharacteristics\s+[0-9a-fA-F]+\n((?:\t+\S+\n)*)", headers,
                                re.M)
    expect(characteristics and "TERMINAL_SERVICE_AWARE" in characteristics[1].split(),
           "the program is not marked terminal-server aware")
    needed = {name.lower() for name in re.findall(r"DLL Name: (\S+)", headers)}
    foreign = needed - SYSTEM_LIBRARIES
    expect(not foreign, f"needs libraries Windows does not have: {sorted(foreign)}")


def check_icon(program):
    # The group directory: a 6-byte header, then 14 bytes an image, whose first is the width
    # (0 for 256).
    group = resource(program, RT_GROUP_ICON)
    expect(len(group) >= 6, "no icon")
    count = int.from_bytes(group[4:6], "little")
    sizes = {group[6 + 14 * i] or 256 for i in range(count)}
    expect(sizes == ICON_SIZES, f"icon sizes {sorted(sizes)}, expected {sorted(ICON_SIZES)}")


class VersionBlock:
    """A block of the version resource: its key, its value (text or bytes) and its children."""

    def __init__(self, key, value, children):
        self.key = key
        self.value = value
        self.children = children

    def child(self, key):
        found = [child for child in self.children if child.key == key]
        expect(len(found) == 1, f"the version information has {len(found)} {key!r} blocks in "
               f"{self.key!r}, expected one")
        return found[0]


def aligned(offset):
    return (offset + 3) & ~3


def read_version_block(data, offset=0):
    """The block at `offset`, as Windows' VerQueryValue walks it: its length, its value's length
    (in characters for text), its type (1 for text), its key, then the value and the children,
    each on a 32-bit boundary."""
    length, value_length, text = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    expect(length >= 6 and end <= len(data),
           f"a version block at {offset} runs out of the resource")
    key_end = offset + 6
    while key_end < end and data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[offset + 6:key_end].decode("utf-16-le")
    position = aligned(key_end + 2)
    if text:
        value = data[position:position + 2 * value_length].decode("utf-16-le").split("\0")[0]
        position += 2 * value_length
    else:
        value = data[position:position + value_length]
        position += value_length
    children = []
    position = aligned(position)
    while position < end:
        child, position = read_version_block(data, position)
        children.append(child)
        position = aligned(position)
    return VersionBlock(key, value, children), end


def check_version(program, version, publisher):
    root, _ = read_version_block(resource(program, RT_VERSION))
    expect(root.key == "VS_VERSION_INFO",
           f"the version resource is {root.key!r}, expected 'VS_VERSION_INFO'")
    # VS_FIXEDFILEINFO: its signature, its structure's version, then the file's and the
    # product's versions, each as two 32-bit halves.
    expect(len(root.value) == struct.calcsize("<13I"),
           f"the fixed version information is {len(root.value)} bytes, expected 52")
    fixed = struct.unpack("<13I", root.value)
    numbers = [int(part) for part in version.split(".")] + [0]
    halves = (numbers[0] << 16 | numbers[1], numbers[2] << 16 | numbers[3])
    expect(fixed[0] == 0xFEEF04BD and fixed[2:4] == halves and fixed[4:6] == halves,
           f"the fixed version information {[hex(n) for n in fixed[:6]]} does not give "
           f"version {'.'.join(map(str, numbers))}")

    # Windows reads the strings in the table that the Translation value names, and only there.
    tables = root.child("StringFileInfo").children
    translation = root.child("VarFileInfo").child("Translation").value
    pairs = [struct.unpack_from("<HH", translation, i) for i in range(0, len(translation), 4)]
    named = [f"{language:04X}{code_page:04X}" for language, code_page in pairs]
    keys = [table.key.upper() for table in tables]
    expect(named == keys,
           f"the Translation value names the string tables {named}, but the tables are {keys}")
    expect(keys == [FRENCH_UNICODE], f"the version information's strings are in {keys}, "
           f"expected French (France) in Unicode, {FRENCH_UNICODE}")

    strings = {block.key: block.value for block in tables[0].children}
    expected = {
        "CompanyName": publisher,
        "FileDescription": f"{TITLE} : tables de multiplication",
        "FileVersion": version,
        "InternalName": "tabrelles",
        "OriginalFilename": "tabrelles.exe",
        "ProductName": TITLE,
        "ProductVersion": version,
    }
    for key, value in expected.items():
        expect(strings.get(key) == value,
               f"version information {key} is {strings.get(key)!r}, expected {value!r}")
    copyright_line = re.compile(rf"© \d{{4}} {re.escape(publisher)}, GPL 3 ou ultérieure")
    expect(copyright_line.fullmatch(strings.get("LegalCopyright", "")),
           f"version information LegalCopyright is {strings.get('LegalCopyright')!r}, "
           f"expected '© YEAR {publisher}, GPL 3 ou ultérieure'")
    unexpected = set(strings) - set(expected) - {"LegalCopyright"}
    expect(not unexpected, "the version information has strings besides the French ones "
           f"checked: {sorted(unexpected)}")


def read_manifest(data):
    """What Windows takes from the manifest, each element found only in the namespace in which
    Windows looks for it: the assembly's identity, the execution level asked for, the systems
    declared supported, the DPI awareness and the code page."""
    root = ElementTree.fromstring(data)
    expect(root.tag == f"{{{MANIFEST_NAMESPACES['v1']}}}assembly",
           f"the manifest's root is {root.tag}, expected an assembly of asm.v1")
    settings = "v3:application/v3:windowsSettings/"

    def texts(path):
        return [(element.text or "").strip()
                for element in root.findall(settings + path, MANIFEST_NAMESPACES)]

    return {
        "manifestVersion": root.get("manifestVersion"),
        "assemblyIdentity": [
            (element.get("type"), element.get("name"), element.get("version"),
             element.get("processorArchitecture"))
            for element in root.findall("v1:assemblyIdentity", MANIFEST_NAMESPACES)],
        "requestedExecutionLevel": [
            (element.get("level"), element.get("uiAccess"))
            for element in root.findall("v3:trustInfo/v3:security/v3:requestedPrivileges/"
                                        "v3:requestedExecutionLevel", MANIFEST_NAMESPACES)],
        "supportedOS": sorted(
            (element.get("Id") or "").lower()
            for element in root.findall("compatibility:compatibility/compatibility:application/"
                                        "compatibility:supportedOS", MANIFEST_NAMESPACES)),
        "dpiAware": texts("dpi2005:dpiAware"),
        "dpiAwareness": texts("dpi2016:dpiAwareness"),
        "activeCodePage": texts("codepage2019:activeCodePage"),
    }


def check_manifest(program, version):
    # A program's own manifest is the one of ID 1; Windows reads no other.
    listed = run("wrestool", "--list", f"--type={RT_MANIFEST}", program)
    names = re.findall(r"--name=(\S+)", listed)
    expect(names == ["1"], f"manifest resources {names}, expected one, of ID 1")
    found = read_manifest(resource(program, RT_MANIFEST))
    expected = {
        "manifestVersion": "1.0",
        "assemblyIdentity": [("win32", "Tabrelles.Tabrelles", f"{version}.0", "amd64")],
        # As the user who starts it, with no elevation prompt; Wine would not show one.
        "requestedExecutionLevel": [("asInvoker", "false")],
        "supportedOS": [WINDOWS_10_AND_11],
        # Per monitor, v2 where Windows knows it; the older key for those that do not.
        "dpiAware": ["true/pm"],
        "dpiAwareness": ["PerMonitorV2"],
        "activeCodePage": ["UTF-8"],
    }
    for key, value in expected.items():
        expect(found[key] == value, f"the manifest's {key} is {found[key]!r}, expected {value!r}")


def check(program, version, publisher):
    check_headers(program)
    check_icon(program)
    check_version(program, version, publisher)
    check_manifest(program, version)


if __name__ == "__main__":
    sys.exit(run_script(check, sys.argv, __doc__, 3))
