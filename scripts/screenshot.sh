#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates docs/screenshot.png: the real window on a private X server, halfway through a drill
# of the 7 table with two wrong answers. The test build's target takes it with the program whose
# draw asks the questions in row order, so the picture comes out the same every time; its test
# realwindow_screenshot fails once the picture is no longer what the window shows.
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${run_packages[@]}" "${test_packages[@]}"
configure_and_build tests --target screenshot
echo "Wrote $repo_root/docs/screenshot.png"
