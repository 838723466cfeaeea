#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates docs/screenshot.png: the real window on a private X server, halfway through a drill
# of the 7 table with two wrong answers. It drives the test build whose draw asks the questions
# in row order, so the picture comes out the same every time.
# Usage: scripts/screenshot.sh [build folder, by default the one scripts/test.sh uses]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

dir=${1:-$build_dir}
ensure_packages "${run_packages[@]}" "${test_packages[@]}"
cmake -S "$repo_root" -B "$dir" -DBUILD_TESTING=ON
cmake --build "$dir" --target scripted_tabrelles --parallel "$(nproc)"

DBUS_SESSION_BUS_ADDRESS=disabled: PYTHONPATH="$repo_root/tests/support" PYTHONDONTWRITEBYTECODE=1 \
    python3 "$repo_root/tests/realwindow/drive_window.py" \
    screenshot "$dir/tests/realwindow/tabrelles" "$repo_root/docs/screenshot.png"
echo "Wrote $repo_root/docs/screenshot.png"
