#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds a static Qt for 64-bit Windows from Debian's own qt6-base source, once, and caches it
# outside the work tree. Prints the cached prefix on its last line. Sourced by windows.sh.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# The one place Qt's configure options live: the cache key is made from them.
windows_qt_version=6.4.2
windows_qt_options=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DFEATURE_static_runtime=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    # Only Core, Gui, Widgets and Test; the windows and offscreen platforms and the windows style.
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF -DFEATURE_testlib=ON
    # Debian's source has no wintab.h; the program takes no tablet input.
    -DFEATURE_tabletevent=OFF
    # Direct2D stays: without it Gui leaves out the DirectWrite font database that the windows
    # platform still links against.
    -DFEATURE_vulkan=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
    -DFEATURE_icu=OFF -DFEATURE_zstd=OFF
    # The bundled third-party code, never the build machine's Linux libraries.
    -DFEATURE_pkg_config=OFF -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_doubleconversion=OFF
)
windows_qt_packages=(g++-mingw-w64-x86-64-posix ninja-build cmake dpkg-dev python3 qt6-base-dev
    qt6-base-dev-tools)

windows_qt_key=$( (echo "$windows_qt_version"; printf '%s\n' "${windows_qt_options[@]}";
    cat "$repo_root/cmake/windows/mingw-w64-x86_64.cmake") | sha256sum | cut -c1-12)
windows_qt_cache=${TABRELLES_CACHE:-/var/cache/tabrelles}
windows_qt_prefix="$windows_qt_cache/qt-$windows_qt_version-mingw-static-$windows_qt_key"

# Debian's source packages need a deb-src line beside the deb line.
ensure_deb_src() {
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    local sources=/etc/apt/sources.list.d/debian.sources
    if [ -f "$sources" ] && ! grep -q '^Types:.*deb-src' "$sources"; then
        "${sudo[@]}" sed -i 's/^Types: deb$/Types: deb deb-src/' "$sources"
        "${sudo[@]}" apt-get update -qq
    elif [ ! -f "$sources" ] && ! grep -qs '^deb-src' /etc/apt/sources.list; then
        grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
            "${sudo[@]}" tee -a /etc/apt/sources.list >/dev/null
        "${sudo[@]}" apt-get update -qq
    fi
}

build_windows_qt() {
    [ -f "$windows_qt_prefix/lib/cmake/Qt6/Qt6Config.cmake" ] && return 0
    ensure_packages "${windows_qt_packages[@]}"
    ensure_deb_src
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" mkdir -p "$windows_qt_cache"
    "${sudo[@]}" chown "$(id -u):$(id -g)" "$windows_qt_cache"

    local work="$windows_qt_cache/work-$windows_qt_key"
    mkdir -p "$work"
    if [ ! -d "$work/src" ]; then
        rm -rf "$work/source" && mkdir "$work/source"
        (cd "$work/source" && apt-get source -qq qt6-base)
        local unpacked=("$work/source/qt6-base-"*"/")
        grep -q "^Version: $windows_qt_version" "$work/source/"*.dsc
        mv "${unpacked[0]}" "$work/src"
    fi
    echo "Building Qt $windows_qt_version for Windows into $windows_qt_prefix"
    echo "(a quarter to half an hour on two cores; only this once)"
    local started=$SECONDS
    cmake -S "$work/src" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$repo_root/cmake/windows/mingw-w64-x86_64.cmake" \
        -DCMAKE_INSTALL_PREFIX="$windows_qt_prefix" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        "${windows_qt_options[@]}"
    cmake --build "$work/build" --parallel "$(nproc)"
    # Installed whole, with the notices of what it links in, before it counts as cached.
    local partial="$windows_qt_prefix.partial"
    rm -rf "$partial"
    cmake --install "$work/build" --prefix "$partial"
    python3 "$repo_root/data/windows/collect_notices.py" "$work/src" "$partial/notices"
    mv "$partial" "$windows_qt_prefix"
    rm -rf "$work"
    echo "Qt for Windows built in $(((SECONDS - started) / 60)) min"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    build_windows_qt
    echo "$windows_qt_prefix"
fi
