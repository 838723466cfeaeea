#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the page and its files into build-web/dist/ and tests them: the drill's tests under
# Node.js, and the page in headless chromium. The first run also builds Qt for WebAssembly (see
# web-qt.sh), which takes long. With --serve, then serves the files on 127.0.0.1 for a look.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/web-qt.sh"

serve=false
case "${1:-}" in
    --serve) serve=true ;;
    "") ;;
    *) echo "usage: $0 [--serve]" >&2; exit 2 ;;
esac

ensure_packages "${web_qt_packages[@]}" qt6-translations-l10n fonts-liberation googletest \
    imagemagick brotli chromium tesseract-ocr tesseract-ocr-fra
build_web_qt

export TABRELLES_WEB_QT="$web_qt_prefix"
cd "$repo_root"
configure_against_cross_qt web "$repo_root/build-web" "$web_qt_prefix"
cmake --build --preset web --parallel "$(nproc)"
ctest --preset web

dist="$repo_root/build-web/dist"
echo "The page's files, in $dist:"
ls -l "$dist"
echo "Serve that folder from any static web server, at a site's root or in a folder of it,"
echo "and open tabrelles.html (or the folder's address)."
if $serve; then
    echo "Serving on http://127.0.0.1:8080/tabrelles.html (Ctrl+C to stop)"
    PYTHONPATH="$repo_root/tests/web:$repo_root/tests/support" python3 -c \
        'import sys, browser; browser.serve_forever(sys.argv[1], 8080)' "$dist"
fi
