#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package build-pkg/tabrelles_<version>_<arch>.deb (the "package" preset) and
# checks it with lintian.
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

package_dir="$repo_root/build-pkg"
# dpkg-shlibdeps (in dpkg-dev) computes the library dependencies; CPack finds binaries with file.
ensure_packages "${run_packages[@]}" dpkg-dev file lintian

# Compile with Debian's own flags and every hardening option, as a Debian build would; the
# preset hands them to CMake.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
configure_and_build package

rm -f "$package_dir"/tabrelles_*.deb
(cd "$repo_root" && cpack --preset package)
package=$(echo "$package_dir"/tabrelles_*.deb)

lintian --fail-on error --display-info "$package"
echo "Debian package: $package"
