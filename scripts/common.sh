# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the quick-start scripts: sourced, not run.
# shellcheck shell=bash
# The variables are for the scripts that source this file.
# shellcheck disable=SC2034

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# The folders of the presets in CMakePresets.json that the scripts run programs from.
release_dir="$repo_root/build"
tests_dir="$repo_root/build-tests"

# Packages needed to build and start the program.
run_packages=(g++ cmake make qt6-base-dev fonts-liberation qt6-translations-l10n)
# And those that configuring with the tests, building them and running them need.
test_packages=(libgtest-dev libbenchmark-dev xvfb xauth xdotool imagemagick python3 valgrind
    desktop-file-utils appstream man-db x11-utils clang libclang-rt-dev
    qt6-base-private-dev at-spi2-core dbus-daemon dbus-bin python3-gi gir1.2-atspi-2.0
    qt6-gtk-platformtheme weston qt6-wayland libx11-dev libxdamage-dev
    openbox metacity kwin-x11 kwin-style-breeze wmctrl xclip)

# Installs whichever of the given Debian packages are missing; does nothing when all are there.
ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    echo "Installing missing Debian packages: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures the CMake preset $1 and builds it on all cores; further arguments go to the build,
# such as --target.
configure_and_build() {
    local preset=$1
    shift
    (cd "$repo_root" && cmake --preset "$preset" &&
        cmake --build --preset "$preset" --parallel "$(nproc)" "$@")
}
