#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds a static Qt for WebAssembly from Debian's own qt6-base source with Debian's emscripten,
# once, and caches it outside the work tree. Prints the cached prefix on its last line. Sourced
# by web.sh.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/cross-qt.sh"

web_toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
# The one place the browser Qt's own options live, beside the common ones in cross-qt.sh.
# OpenGL stays: the wasm platform plugin cannot be built without it.
web_qt_options=(-DFEATURE_thread=OFF -DFEATURE_testlib=OFF -DFEATURE_sessionmanager=OFF)
web_qt_packages=("${cross_qt_packages[@]}" emscripten nodejs binaryen)
web_qt_prefix=$(cross_qt_prefix wasm-static \
    "$(printf '%s\n' "${web_qt_options[@]}"; dpkg-query -W -f='${Version}' emscripten 2>/dev/null)")

# Qt's build looks for emscripten in an SDK's layout, named by EMSDK; Debian's is laid out
# differently, so a folder in the cache lays it out that way.
web_emsdk="$cross_qt_cache/emsdk"
export EMSDK="$web_emsdk"
# Debian's emscripten runs its JavaScript tools with node's modules from Debian's folder.
export NODE_PATH=/usr/share/nodejs

ensure_web_toolchain() {
    ensure_packages "${web_qt_packages[@]}"
    [ -f "$web_emsdk/.emscripten" ] && return 0
    as_root mkdir -p "$web_emsdk/upstream/emscripten"
    as_root chown -R "$(id -u):$(id -g)" "$cross_qt_cache"
    ln -sfn /usr/bin/emcc "$web_emsdk/upstream/emscripten/emcc"
    ln -sfn /usr/share/emscripten/cmake "$web_emsdk/upstream/emscripten/cmake"
    sed "s|^EMSCRIPTEN_ROOT = .*|EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'|" \
        /usr/share/emscripten/.emscripten >"$web_emsdk/.emscripten"
}

# The notices of what the static Qt links in, shipped beside the page.
collect_web_notices() {
    python3 "$repo_root/data/windows/collect_notices.py" --web "$1" "$2/notices"
}

build_web_qt() {
    ensure_web_toolchain
    [ -f "$web_qt_prefix/lib/cmake/Qt6/Qt6Config.cmake" ] && return 0
    cross_qt_after_install=collect_web_notices build_cross_qt "$web_qt_prefix" \
        -DCMAKE_TOOLCHAIN_FILE="$web_toolchain" "${web_qt_options[@]}"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    build_web_qt
    echo "$web_qt_prefix"
fi
