#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds a static Qt for 64-bit Windows from Debian's own qt6-base source, once, and caches it
# outside the work tree. Prints the cached prefix on its last line. Sourced by windows.sh.
set -euo pipefail
# shellcheck source=cross-qt.sh
source "$(dirname "${BASH_SOURCE[0]}")/cross-qt.sh"

windows_qt_toolchain="$repo_root/cmake/windows/mingw-w64-x86_64.cmake"
# The one place the Windows Qt's own options live, beside the common ones in cross-qt.sh.
windows_qt_options=(
    -DFEATURE_static_runtime=ON -DFEATURE_testlib=ON
    # Debian's source has no wintab.h; the program takes no tablet input.
    -DFEATURE_tabletevent=OFF
    # The windows style's plugin includes QInputDialog's header, whatever the features say.
    -DFEATURE_inputdialog=ON
    # Direct2D stays: without it Gui leaves out the DirectWrite font database that the windows
    # platform still links against.
    # SHA-3 in its smaller code, which gives the same hashes; nothing here hashes often.
    -DFEATURE_sha3_fast=OFF
    # Nothing sets a style sheet or a completer; the windows style draws without them.
    -DFEATURE_style_stylesheet=OFF -DFEATURE_completer=OFF
    # Every widget paints with the raster engine; nothing opens an OpenGL context.
    -DINPUT_opengl=no
    # Nothing asks a file's MIME type, scrolls kinetically, splits panes or reckons dates in
    # another calendar than the Gregorian one. Gestures stay: the scroll area pans by touch
    # with them, which a small touch screen needs.
    -DFEATURE_mimetype=OFF -DFEATURE_scroller=OFF -DFEATURE_splitter=OFF
    -DFEATURE_hijricalendar=OFF -DFEATURE_jalalicalendar=OFF
    # The item, tree and table views, the tab bar and widget, and the combo and spin boxes stay,
    # unused: the windows style's plugin needs them to compile, and QInputDialog the last two;
    # so do the main window, tool bar and menu bar, which Widgets itself needs to compile.
)
windows_qt_packages=("${cross_qt_packages[@]}" g++-mingw-w64-x86-64-posix)
windows_qt_prefix=$(cross_qt_prefix mingw-static \
    "$(printf '%s\n' "${windows_qt_options[@]}"; cat "$windows_qt_toolchain")")

# The notices of what the static Qt links in, shipped with every download.
collect_windows_notices() {
    python3 "$repo_root/data/windows/collect_notices.py" "$1" "$2/notices"
}

build_windows_qt() {
    [ -f "$windows_qt_prefix/lib/cmake/Qt6/Qt6Config.cmake" ] && return 0
    ensure_packages "${windows_qt_packages[@]}"
    cross_qt_after_install=collect_windows_notices build_cross_qt "$windows_qt_prefix" \
        -DCMAKE_TOOLCHAIN_FILE="$windows_qt_toolchain" "${windows_qt_options[@]}"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    build_windows_qt
    echo "$windows_qt_prefix"
fi
