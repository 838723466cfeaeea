# SPDX-License-Identifier: GPL-3.0-or-later
"""What the Python tests share: the window as designed, private X servers, window managers and a
Wayland compositor to show it on, Wine prefixes for Windows programs, and the command-line frame
of a test script.

CTest puts the folder holding this package on PYTHONPATH; by hand:
PYTHONPATH=tests/support tests/realwindow/drive_window.py mouse build-tests/tests/support/tabrelles
"""
