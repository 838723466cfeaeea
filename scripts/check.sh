#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The static checks, run first by test.sh: the C++ formatted with .clang-format, the shell scripts
# through shellcheck, the Python through pyflakes and the page's JavaScript through eslint.
# Prints each fault and fails when there is any.
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages clang-format shellcheck pyflakes3 eslint git
cd "$repo_root"
failed=0
run_check() {
    echo "Checking: $1"
    shift
    "$@" || failed=1
}

mapfile -t cpp < <(git ls-files '*.cpp' '*.h' '*.c')
run_check "C++ formatting" clang-format --dry-run --Werror "${cpp[@]}"
mapfile -t shell < <(git ls-files '*.sh' .ci/run)
run_check "shell scripts" shellcheck -x "${shell[@]}"
mapfile -t python < <(git ls-files '*.py')
run_check "Python" pyflakes3 "${python[@]}"
mapfile -t javascript < <(git ls-files '*.js')
# Debian's eslint finds its modules in Debian's own folder.
run_check "JavaScript" env NODE_PATH=/usr/share/nodejs eslint --format unix "${javascript[@]}"
exit "$failed"
