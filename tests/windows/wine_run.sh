#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows test program under Wine: wine_run.sh PREFIX [PROGRAM [ARGUMENT...]]
# The Wine prefix is made on first use, once for all the tests that share it; without a program,
# that is all it does. Wine hands no QT_ variable on to Windows programs, so the test's are set
# again inside, by cmd.
set -eu
export WINEPREFIX="$1"
shift
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64

(
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        "$wine" wineboot -i >/dev/null 2>&1
        # Wine's session ends with its last program, and one started as it ends can be killed.
        wineserver -w
        # Windows has Arial; Wine has its metric twin, as Debian has.
        "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /d 'Liberation Sans' \
            /f >/dev/null 2>&1
        wineserver -w
    fi
) 9>"$WINEPREFIX.lock"
[ $# -gt 0 ] || exit 0

program=$1
shift
settings=
for name in $(env | sed -n 's/^\(QT_[A-Za-z0-9_]*\)=.*/\1/p'); do
    eval "value=\$$name"
    # shellcheck disable=SC2154 # set by the eval
    settings="${settings}set $name=$value&& "
done
# Wine shows the whole Unix tree as drive Z.
# shellcheck disable=SC1003 # tr's backslash, not a quote's
exec "$wine" cmd /c "${settings}Z:$(printf '%s' "$program" | tr / '\\\\') $*"
