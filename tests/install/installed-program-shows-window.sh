#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the installed program as the desktop menu would, from the Exec line of the installed
# desktop entry, on a private X server; checks that its window appears with its title and its
# 32 × 32 icon, and that SIGTERM ends it.
# Usage: installed-program-shows-window.sh DESKTOP_ENTRY BIN_DIR
set -euo pipefail

entry=$1
bin_dir=$2
title="Entraînements aux Tabrelles"

exec_line=$(sed -n 's/^Exec=//p' "$entry")
program="$bin_dir/${exec_line%% *}"
if [ ! -x "$program" ]; then
    echo "Exec=$exec_line names no installed program in $bin_dir"
    exit 1
fi

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
    if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb writes the display number it picked once it accepts clients; reading it from a FIFO
# waits exactly that long.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset 3>"$work/display" &
xvfb_pid=$!
if ! read -r -t 30 display <"$work/display"; then
    echo "Xvfb did not start"
    exit 1
fi
export DISPLAY=":$display"

DBUS_SESSION_BUS_ADDRESS=disabled: QT_QPA_PLATFORM=xcb "$program" &
app_pid=$!

if ! window=$(timeout 30 xdotool search --sync --onlyvisible --name 'Tabrelles$' | head -n 1); then
    echo "no window of the program appeared within 30 s"
    exit 1
fi
shown_title=$(xdotool getwindowname "$window")
if [ "$shown_title" != "$title" ]; then
    echo "window title: '$shown_title', expected '$title'"
    exit 1
fi
# Read whole first: grep -q stops reading at its match, and xprop, cut off, would fail the pipe.
icons=$(xprop -id "$window" _NET_WM_ICON)
if ! grep -q 'Icon (32 x 32)' <<<"$icons"; then
    echo "the window carries no 32 × 32 icon:"
    head -n 3 <<<"$icons"
    exit 1
fi

kill -TERM "$app_pid"
status=0
wait "$app_pid" || status=$?
app_pid=
if [ "$status" -ne 0 ] && [ "$status" -ne $((128 + 15)) ]; then
    echo "the program ended with status $status on SIGTERM"
    exit 1
fi
