# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the quick-start scripts: sourced, not run.

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir="$repo_root/build"

# Packages needed to build and start the program.
run_packages=(g++ cmake make qt6-base-dev fonts-liberation qt6-translations-l10n)
# And those that configuring with the tests, building them and running them need.
test_packages=(libgtest-dev libbenchmark-dev xvfb xauth xdotool imagemagick python3 valgrind
    desktop-file-utils appstream man-db x11-utils clang libclang-rt-dev
    qt6-base-private-dev at-spi2-core dbus-daemon dbus-bin python3-gi gir1.2-atspi-2.0
    qt6-gtk-platformtheme weston qt6-wayland libx11-dev libxdamage-dev
    openbox metacity wmctrl xclip)

# The test build: with the tests, and failing on any compiler warning, as the CI run must.
test_build_options=(-DBUILD_TESTING=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON)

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

# Configures and builds into $1 on all cores, with any further CMake arguments.
configure_and_build() {
    local dir=$1
    shift
    cmake -S "$repo_root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$dir" --parallel "$(nproc)"
}
