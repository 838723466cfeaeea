# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build tree BUILD_DIR into a fresh staging directory STAGE, as a packager would
# with DESTDIR, so that leftovers of an earlier layout cannot make a check pass.
file(REMOVE_RECURSE ${STAGE})
set(ENV{DESTDIR} ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} COMMAND_ERROR_IS_FATAL ANY)
