#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program alone in build/ (the "release" preset) and starts it.
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${run_packages[@]}"
# On a Wayland session Qt may take its Wayland plugin, unless told to use another; Debian's Qt does
# not bring that plugin, and without it the program cannot start where no X server stands by.
if [ -n "${WAYLAND_DISPLAY:-}" ] && [[ "${QT_QPA_PLATFORM:-wayland}" == *wayland* ]]; then
    ensure_packages qt6-wayland
fi
configure_and_build release

program="$release_dir/app/tabrelles"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display to show the window on; to run it without one: apt-get install xvfb xauth && xvfb-run -a $program"
    exit 0
fi
exec "$program"
