#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the real window through whole drills (the monkey test with a fixed seed: draws accepted,
# rejected and unreadable, checks stopped by error boxes and completed, start again, quit) under
# valgrind's memcheck on the offscreen platform, from the test build in build-tests/. Fails on
# any memory error or leak.
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${run_packages[@]}" "${test_packages[@]}"
configure_and_build tests --target monkey_test

# This seed reaches every stage within these events, and never pastes the megabyte text,
# whose error box alone would take minutes under valgrind.
export QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS=disabled:
export TABRELLES_MONKEY_SEED=17 TABRELLES_MONKEY_EVENTS=500
exec valgrind --tool=memcheck --error-exitcode=99 --num-callers=40 \
    --leak-check=full --show-leak-kinds=definite,possible --errors-for-leak-kinds=definite,possible \
    --suppressions="$repo_root/tests/sanitizers/valgrind.supp" "$tests_dir/tests/monkey/monkey_test"
