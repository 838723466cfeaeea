#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program with its tests and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

test_packages=(libgtest-dev libbenchmark-dev xvfb xauth xdotool imagemagick python3
    desktop-file-utils appstream man-db x11-utils)
ensure_packages "${run_packages[@]}" "${test_packages[@]}"
configure_and_build "$build_dir" -DBUILD_TESTING=ON

# No test needs a session bus; this keeps Qt from starting one that outlives the tests.
export DBUS_SESSION_BUS_ADDRESS=disabled:
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)"

# The Debian package, built in build-pkg and checked with lintian.
bash "$repo_root/scripts/package.sh"
