#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Formats each installed manual page given as an argument the way lintian does, and fails on
# any complaint from man or groff (they report problems but still exit 0).
set -euo pipefail

status=0
for page in "$@"; do
    complaints=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
        man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    if [ -n "$complaints" ]; then
        printf '%s:\n%s\n' "$page" "$complaints"
        status=1
    fi
done
exit $status
