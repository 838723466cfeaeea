#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the static checks, then builds the program with its tests in build-tests/ (the "tests"
# preset) and runs every test.
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

bash "$repo_root/scripts/check.sh"

ensure_packages "${run_packages[@]}" "${test_packages[@]}"
configure_and_build tests
(cd "$repo_root" && ctest --preset tests --parallel "$(nproc)")

# Whole drills through the real window under valgrind's memcheck (about half a minute).
bash "$repo_root/scripts/memcheck.sh"

# The Debian package, built in build-pkg and checked with lintian.
bash "$repo_root/scripts/package.sh"

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer: the first error
# fails its test with a stack trace, and so does any leak not from a library that
# tests/sanitizers/lsan.supp names.
configure_and_build asan
(cd "$repo_root" && ctest --preset asan --parallel "$(nproc)")

# A minute of differential fuzzing of the integer reader from the committed seeds. The inputs it
# finds go to a scratch folder, removed after a clean run; a disagreement prints the input and
# leaves it there as a crash file.
configure_and_build fuzz
fuzz_scratch=$(mktemp -d)
"$repo_root/build-fuzz/fuzz/TextToIntegerFuzzer" -max_total_time=60 -print_final_stats=1 \
    -dict="$repo_root/fuzz/TextToInteger.dict" -artifact_prefix="$fuzz_scratch/" \
    "$fuzz_scratch" "$repo_root/fuzz/corpus"
rm -rf "$fuzz_scratch"
