# SPDX-License-Identifier: GPL-3.0-or-later
"""What the Python tests share: how they check (`checks`) and read texts back (`ocr`); the window
as designed (`window`) and what each stage of a drill shows (`stages`); the client area as a
child sees it (`client_area`), on the real window (`real_window`) and in the page (`browser`,
over `chromium` and `firefox`); private X servers, window managers, a Wayland compositor and the
accessibility bus to show and read it; Wine prefixes and the program's installs there
(`wine`, `installs`, `windows_resources`); and the command-line frame of a test script
(`script`).

CTest puts the folder holding this package on PYTHONPATH; by hand:
PYTHONPATH=tests/support tests/realwindow/drive_window.py mouse build-tests/tests/support/tabrelles
"""
