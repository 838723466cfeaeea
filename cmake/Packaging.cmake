# SPDX-License-Identifier: GPL-3.0-or-later
# Debian package of the installed tree, built by `cpack -G DEB` (see scripts/package.sh).
set(CPACK_PACKAGE_NAME tabrelles)
set(CPACK_PACKAGE_VENDOR "The Tabrelles authors")
set(CPACK_PACKAGE_CONTACT "Tabrelles maintainers <maintainers@users.noreply.c-seed-ad9038b8.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "multiplication-table drill for children, in French")
set(CPACK_PACKAGE_DESCRIPTION "Tabrelles is a small desktop program, in French, with which a child
practises a multiplication table. The child chooses a table from 1 to 24;
the program asks its twelve products in a random order, marks each answer
right or wrong, and once all twelve are right tells how many seconds and
how many checks it took.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window asks for Arial; Liberation Sans is the metric-compatible face Debian ships. Qt's own
# texts come in French from Qt's translations.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-translations-l10n")
# Debian's Qt brings no Wayland plugin; without it, on a Wayland session with no X server
# beside it, the program cannot open its window at all.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)

include(CPack)
