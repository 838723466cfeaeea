#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the installer around a stand-in for tabrelles.exe (stand_in_window.c: one window with
# the program's title), and checks it under Wine with installer_test.py. It needs no Qt for
# Windows, so the installer can be tried on its own.
# Usage: installer_with_stand_in.sh [--notices DIR] [--out DIR] [installer_test.py options]
#   --notices DIR  the notices to ship (from data/windows/collect_notices.py); default: one
#                  placeholder file
#   --out DIR      keep the stand-in, its icon and the installer there; default: a temporary folder
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/common.sh"

notices=
out=
while [ $# -gt 0 ]; do
    case $1 in
        --notices) notices=$(realpath -- "$2"); shift 2 ;;
        --out) out=$2; shift 2 ;;
        *) break ;;
    esac
done

ensure_packages gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 icoutils imagemagick nsis \
    wine wine64 xvfb xdotool python3

if [ -z "$out" ]; then
    out=$(mktemp -d)
    trap 'rm -rf "$out"' EXIT
fi
mkdir -p "$out"
out=$(realpath -- "$out")
version=$(sed -n 's/^ *VERSION \([0-9.]*\)$/\1/p' "$repo_root/CMakeLists.txt" | head -n 1)
publisher=$(sed -n 's/^set(TABRELLES_PUBLISHER "\(.*\)")$/\1/p' \
    "$repo_root/data/windows/CMakeLists.txt")

# The program's icon at the sizes Windows shows.
for size in 16 32 48 256; do
    convert -background none "$repo_root/app/AppIcon.xpm" -resize "${size}x$size" \
        "png32:$out/icon-$size.png"
done
icotool -c -o "$out/tabrelles.ico" "$out"/icon-{16,32,48,256}.png

echo '1 ICON "tabrelles.ico"' >"$out/stand_in.rc"
(cd "$out" && x86_64-w64-mingw32-windres stand_in.rc -O coff -o stand_in.res.o)
x86_64-w64-mingw32-gcc-posix -std=c11 -Wall -Wextra -Wpedantic -Werror -O2 -s -municode -mwindows \
    -o "$out/tabrelles.exe" "$repo_root/tests/windows/stand_in_window.c" "$out/stand_in.res.o"

if [ -z "$notices" ]; then
    notices=$out/notices
    mkdir -p "$notices"
    echo "Placeholder for Qt's notices: this installer holds a stand-in program." >"$notices/Qt.txt"
fi

setup=$out/tabrelles-$version-setup.exe
makensis -V2 -INPUTCHARSET UTF8 "-DVERSION=$version" "-DPUBLISHER=$publisher" \
    "-DEXE=$out/tabrelles.exe" \
    "-DICON=$out/tabrelles.ico" "-DNOTICES=$notices" "-DOUTFILE=$setup" \
    "$repo_root/data/windows/installer.nsi"
echo "Built $setup ($(stat -c %s "$setup") bytes)"
PYTHONPATH="$repo_root/tests/support" PYTHONDONTWRITEBYTECODE=1 \
    python3 "$repo_root/tests/windows/installer_test.py" --setup "$setup" --version "$version" "$@"
