#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates docs/screenshot.png: the real window on a private X server, halfway through a drill
# of the 7 table with two wrong answers. It drives the program of the test build (build-tests/)
# whose draw asks the questions in row order, so the picture comes out the same every time.
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${run_packages[@]}" "${test_packages[@]}"
configure_and_build tests --target scripted_tabrelles

DBUS_SESSION_BUS_ADDRESS=disabled: PYTHONPATH="$repo_root/tests/support" PYTHONDONTWRITEBYTECODE=1 \
    python3 "$repo_root/tests/realwindow/drive_window.py" \
    screenshot "$tests_dir/tests/support/tabrelles" "$repo_root/docs/screenshot.png"
echo "Wrote $repo_root/docs/screenshot.png"
