#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program with its tests and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${run_packages[@]}" "${test_packages[@]}"
configure_and_build "$build_dir" "${test_build_options[@]}"

# No test needs a session bus; this keeps Qt from starting one that outlives the tests.
export DBUS_SESSION_BUS_ADDRESS=disabled:
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)"

# Whole drills through the real window under valgrind's memcheck (about half a minute).
bash "$repo_root/scripts/memcheck.sh" "$build_dir"

# The Debian package, built in build-pkg and checked with lintian.
bash "$repo_root/scripts/package.sh"

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer: the first error
# fails its test with a stack trace, and so does any leak not from a library the file names.
(cd "$repo_root" && cmake --preset asan && cmake --build --preset asan --parallel "$(nproc)")
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    LSAN_OPTIONS="suppressions=$repo_root/tests/sanitizers/lsan.supp:print_suppressions=1" \
    ctest --test-dir "$repo_root/build-asan" --output-on-failure --parallel "$(nproc)"

# A minute of differential fuzzing of the integer reader from the committed seeds. The inputs it
# finds go to a scratch folder, removed after a clean run; a disagreement prints the input and
# leaves it there as a crash file.
(cd "$repo_root" && cmake --preset fuzz && cmake --build --preset fuzz --parallel "$(nproc)")
fuzz_scratch=$(mktemp -d)
"$repo_root/build-fuzz/fuzz/TextToIntegerFuzzer" -max_total_time=60 -print_final_stats=1 \
    -dict="$repo_root/fuzz/TextToInteger.dict" -artifact_prefix="$fuzz_scratch/" \
    "$fuzz_scratch" "$repo_root/fuzz/corpus"
rm -rf "$fuzz_scratch"
