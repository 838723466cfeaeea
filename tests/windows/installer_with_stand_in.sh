#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the installer and the Windows Installer package around a stand-in for tabrelles.exe
# (stand_in_window.c: one window with the program's title), as the build does, and checks them
# under Wine with installer_test.py, msi_test.py and signing_test.py. It needs no Qt for
# Windows, so the installers can be tried on their own.
# Usage: installer_with_stand_in.sh [--notices DIR] [--out DIR] [--only TEST] [installer_test.py options]
#   --notices DIR  the notices to ship (from data/windows/collect_notices.py); default: one
#                  placeholder file
#   --out DIR      keep the stand-in, its icon and the installers there; default: a temporary
#                  folder
#   --only TEST    run only installer_test, msi_test or signing_test
set -euo pipefail
# shellcheck source=../../scripts/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/common.sh"

notices=
out=
only=
while [ $# -gt 0 ]; do
    case $1 in
        --notices) notices=$(realpath -- "$2"); shift 2 ;;
        --out) out=$2; shift 2 ;;
        --only) only=$2; shift 2 ;;
        *) break ;;
    esac
done

ensure_packages gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 icoutils imagemagick nsis \
    wixl msitools osslsigncode openssl wine wine64 xvfb xdotool python3

if [ -z "$out" ]; then
    out=$(mktemp -d)
    trap 'rm -rf "$out"' EXIT
fi
mkdir -p "$out"
out=$(realpath -- "$out")
version=$(sed -n 's/^ *VERSION \([0-9.]*\)$/\1/p' "$repo_root/CMakeLists.txt" | head -n 1)
product=$(sed -n 's/^set(TABRELLES_TITLE "\(.*\)")$/\1/p' "$repo_root/CMakeLists.txt")
publisher=$(sed -n 's/^set(TABRELLES_PUBLISHER "\(.*\)")$/\1/p' "$repo_root/CMakeLists.txt")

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

url=https://tabrelles.invalid/
program=$out/program
rm -rf "$program"
mkdir -p "$program/licences"
cp "$out/tabrelles.exe" "$program/"
cp "$repo_root/LICENSE" "$program/licences/tabrelles-GPL-3.0.txt"
cp "$notices"/* "$program/licences/"

downloads=$repo_root/data/windows/downloads.py
inputs=(--product "$product" --version "$version" --publisher "$publisher" --url "$url"
    --icon "$out/tabrelles.ico")
setup=$out/tabrelles-$version-setup.exe
msi=$out/tabrelles-$version.msi
# Unsigned, as the build makes them without a certificate.
env -u TABRELLES_SIGNING_CERTIFICATE python3 "$downloads" installer "${inputs[@]}" \
    --exe "$out/tabrelles.exe" --notices "$notices" --licence "$repo_root/LICENSE" --output "$setup"
env -u TABRELLES_SIGNING_CERTIFICATE python3 "$downloads" msi "${inputs[@]}" \
    --folder "$program" --output "$msi"
echo "Built $setup ($(stat -c %s "$setup") bytes) and $msi ($(stat -c %s "$msi") bytes)"

export PYTHONPATH="$repo_root/tests/support" PYTHONDONTWRITEBYTECODE=1
status=0
# Runs one of the checks, unless --only names another, and remembers a failure.
run_check() {
    local name=$1
    shift
    [ -z "$only" ] || [ "$only" = "$name" ] || return 0
    python3 "$repo_root/tests/windows/$name.py" "$@" || status=1
}
run_check installer_test --setup "$setup" --version "$version" --publisher "$publisher" \
    --url "$url" "$@"
run_check msi_test --msi "$msi" --setup "$setup" "${inputs[@]}" --folder "$program"
run_check signing_test "${inputs[@]}" --exe "$out/tabrelles.exe" --notices "$notices" \
    --licence "$repo_root/LICENSE"
exit $status
