#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a cross-built Qt takes: Debian's qt6-base source, the features the program never uses, and
# a cache outside the work tree keyed by everything that shapes the build. Sourced by
# windows-qt.sh.
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

cross_qt_version=6.4.2
cross_qt_cache=${TABRELLES_CACHE:-/var/cache/tabrelles}

# Left out: nothing in the program, its tests or Qt's platform plugins it uses needs them,
# and each costs size in a static link.
cross_qt_common_options=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DFEATURE_optimize_size=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF
    -DFEATURE_mimetype_database=OFF -DFEATURE_pdf=OFF -DFEATURE_movie=OFF
    -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF -DFEATURE_textodfwriter=OFF
    -DFEATURE_imageformat_ppm=OFF -DFEATURE_imageformat_xbm=OFF
    -DFEATURE_graphicsview=OFF -DFEATURE_mdiarea=OFF -DFEATURE_dockwidget=OFF
    -DFEATURE_calendarwidget=OFF -DFEATURE_datetimeedit=OFF -DFEATURE_colordialog=OFF
    -DFEATURE_filedialog=OFF -DFEATURE_fontdialog=OFF -DFEATURE_fontcombobox=OFF
    -DFEATURE_wizard=OFF -DFEATURE_undoview=OFF -DFEATURE_inputdialog=OFF
    -DFEATURE_progressdialog=OFF -DFEATURE_errormessage=OFF -DFEATURE_splashscreen=OFF
    -DFEATURE_lcdnumber=OFF -DFEATURE_dial=OFF -DFEATURE_keysequenceedit=OFF
    -DFEATURE_columnview=OFF -DFEATURE_datawidgetmapper=OFF -DFEATURE_treewidget=OFF
    -DFEATURE_tablewidget=OFF -DFEATURE_listwidget=OFF -DFEATURE_commandlinkbutton=OFF
    -DFEATURE_toolbox=OFF -DFEATURE_syntaxhighlighter=OFF -DFEATURE_textbrowser=OFF
    # The bundled third-party code, never the build machine's Linux libraries.
    -DFEATURE_pkg_config=OFF -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_vulkan=OFF
)
# For the scripts that source this file.
# shellcheck disable=SC2034
cross_qt_packages=(ninja-build cmake dpkg-dev python3 qt6-base-dev qt6-base-dev-tools)

# The cached prefix for the kind $1, whose key covers the given text (its options and toolchain).
cross_qt_prefix() {
    local kind=$1 keyed=$2
    local key
    key=$( (echo "$cross_qt_version"; printf '%s\n' "${cross_qt_common_options[@]}"; echo "$keyed") |
        sha256sum | cut -c1-12)
    echo "$cross_qt_cache/qt-$cross_qt_version-$kind-$key"
}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Debian's source packages need a deb-src line beside the deb line.
ensure_deb_src() {
    local sources=/etc/apt/sources.list.d/debian.sources
    if [ -f "$sources" ] && ! grep -q '^Types:.*deb-src' "$sources"; then
        as_root sed -i 's/^Types: deb$/Types: deb deb-src/' "$sources"
        as_root apt-get update -qq
    elif [ ! -f "$sources" ] && ! grep -qs '^deb-src' /etc/apt/sources.list; then
        grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
            as_root tee -a /etc/apt/sources.list >/dev/null
        as_root apt-get update -qq
    fi
}

# Unpacks Debian's qt6-base source into $1, checking that it is the expected version.
fetch_qt_source() {
    local src=$1
    [ -d "$src" ] && return 0
    ensure_deb_src
    local download="$src.download"
    rm -rf "$download" && mkdir -p "$download"
    (cd "$download" && apt-get source -qq qt6-base)
    grep -q "^Version: $cross_qt_version" "$download/"*.dsc
    local unpacked=("$download/qt6-base-"*"/")
    mv "${unpacked[0]}" "$src"
    rm -rf "$download"
}

# Builds Qt into the prefix $1 unless it is there, configuring with the remaining arguments after
# the common options; runs the function named by $cross_qt_after_install with the source and the
# installed prefix before the prefix counts as cached.
build_cross_qt() {
    local prefix=$1
    shift
    [ -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ] && return 0
    as_root mkdir -p "$cross_qt_cache"
    as_root chown "$(id -u):$(id -g)" "$cross_qt_cache"

    local work="$prefix.work"
    mkdir -p "$work"
    fetch_qt_source "$work/src"
    echo "Building Qt $cross_qt_version into $prefix"
    echo "(half an hour or so on two cores; only this once)"
    local started=$SECONDS
    cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        "${cross_qt_common_options[@]}" "$@"
    cmake --build "$work/build" --parallel "$(nproc)"
    # Installed whole before it counts as cached.
    local partial="$prefix.partial"
    rm -rf "$partial"
    cmake --install "$work/build" --prefix "$partial"
    if [ -n "${cross_qt_after_install:-}" ]; then
        "$cross_qt_after_install" "$work/src" "$partial"
    fi
    mv "$partial" "$prefix"
    rm -rf "$work"
    echo "Qt built into $prefix in $(((SECONDS - started) / 60)) min"
}

# Configures the preset $1, whose folder is $2, against the cached Qt in $3. A folder configured
# against a Qt of other options is configured afresh: its cache would keep finding the old Qt,
# which stays in the cache beside the new one.
configure_against_cross_qt() {
    local preset=$1 folder=$2 prefix=$3
    local fresh=()
    if [ -f "$folder/CMakeCache.txt" ] &&
        ! grep -qxF "Qt6_DIR:PATH=$prefix/lib/cmake/Qt6" "$folder/CMakeCache.txt"; then
        fresh=(--fresh)
    fi
    cmake --preset "$preset" "${fresh[@]}"
}
