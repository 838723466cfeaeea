#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Windows installer with makensis from a built program, its icon and its notices.
# Usage: build_installer.sh EXE ICO NOTICES VERSION OUTFILE
set -euo pipefail

if [ $# -ne 5 ]; then
    echo "usage: $0 EXE ICO NOTICES VERSION OUTFILE" >&2
    exit 2
fi
nsi=$(dirname "${BASH_SOURCE[0]}")/installer.nsi
absolute() { realpath -m -- "$1"; }

mkdir -p "$(dirname "$5")"
makensis -V2 -INPUTCHARSET UTF8 \
    "-DEXE=$(absolute "$1")" "-DICON=$(absolute "$2")" "-DNOTICES=$(absolute "$3")" \
    "-DVERSION=$4" "-DOUTFILE=$(absolute "$5")" \
    "$nsi"
