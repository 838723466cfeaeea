#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Windows program and its downloads into build-windows/dist/, and tests them under
# Wine. The first run also builds Qt for Windows (see windows-qt.sh), which takes long.
# With TABRELLES_SIGNING_CERTIFICATE (and TABRELLES_SIGNING_PASSWORD_FILE) in the environment,
# the downloads are signed: see docs/windows.md.
set -euo pipefail
# shellcheck source=windows-qt.sh
source "$(dirname "${BASH_SOURCE[0]}")/windows-qt.sh"

ensure_packages "${windows_qt_packages[@]}" qt6-translations-l10n fonts-liberation googletest \
    imagemagick icoutils nsis wixl msitools osslsigncode openssl zip wine wine64 xvfb xauth \
    xdotool x11-utils tesseract-ocr tesseract-ocr-fra
build_windows_qt

export TABRELLES_WINDOWS_QT="$windows_qt_prefix"
cd "$repo_root"
configure_against_cross_qt windows "$repo_root/build-windows" "$windows_qt_prefix"
cmake --build --preset windows --parallel "$(nproc)"
# No test session bus on the X server the tests start, as on Linux.
DBUS_SESSION_BUS_ADDRESS=disabled: ctest --preset windows --parallel "$(nproc)"

echo "Windows files:"
ls -l "$repo_root/build-windows/dist"
