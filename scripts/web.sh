#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the page and its files into build-web/dist/ with Debian's emscripten and tests them: the
# drill's and the window's tests under Node.js, and the page in headless browsers. With --serve,
# then serves the files on 127.0.0.1 for a look.
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

serve=false
case "${1:-}" in
    --serve) serve=true ;;
    "") ;;
    *) echo "usage: $0 [--serve]" >&2; exit 2 ;;
esac

ensure_packages cmake ninja-build emscripten nodejs binaryen brotli imagemagick fonts-liberation \
    python3-fonttools python3-brotli googletest chromium tesseract-ocr tesseract-ocr-fra \
    python3-websocket firefox-esr
# Debian's emscripten runs its JavaScript tools with node's modules from Debian's folder.
export NODE_PATH=/usr/share/nodejs

cd "$repo_root"
build="$repo_root/build-web"
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
# A folder configured with another toolchain, as it was when the page was Qt's, would keep it.
fresh=()
if [ -f "$build/CMakeCache.txt" ] &&
    ! grep -qx "CMAKE_TOOLCHAIN_FILE:[A-Z]*=$toolchain" "$build/CMakeCache.txt"; then
    fresh=(--fresh)
fi
cmake --preset web "${fresh[@]}"
cmake --build --preset web --parallel "$(nproc)"
ctest --preset web

dist="$build/dist"
echo "The page's files, in $dist:"
ls -l "$dist"
echo "Serve that folder from any static web server, at a site's root or in a folder of it,"
echo "and open tabrelles.html (or the folder's address)."
if $serve; then
    echo "Serving on http://127.0.0.1:8080/tabrelles.html (Ctrl+C to stop)"
    python3 "$repo_root/data/web/serve.py" "$dist" 8080
fi
