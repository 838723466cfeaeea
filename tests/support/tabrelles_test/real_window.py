# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's window on a private X server, its client area grabbed from the screen."""

import math
import pathlib
import subprocess
import tempfile

from .checks import WAIT_SECONDS, Failure, expect, expect_exit_code_zero, wait_for
from .client_area import ClientArea, Grab
from .window import CREAM, DESIGN_SIZE, TITLE
from .wine import RUN_SECONDS, WINE, WINESERVER
from .xvfb import XServer, end_process

SCREEN_SIZE = (1280, 1024)


def _cream_inside(grab):
    """The client area of a window grab framed by Windows, (left, top, width, height) within
    the grab, found as the cream it shows: across the middle and down the client's left edge,
    past its controls. None while there is no cream there."""
    height = len(grab.pixels) // (3 * grab.width)

    def pixel(x, y):
        start = 3 * (y * grab.width + x)
        return tuple(grab.pixels[start:start + 3])

    across = [x for x in range(grab.width) if pixel(x, height // 2) == CREAM]
    if not across:
        return None
    column = across[0] + 2
    down = [y for y in range(height) if pixel(column, y) == CREAM]
    if not down:
        return None
    return (across[0], down[0], across[-1] + 1 - across[0], down[-1] + 1 - down[0])


class RealWindow(XServer, ClientArea):
    """The program's window on a private Xvfb; both processes end when the block is left."""

    def __init__(self, program, environment=None, windows_frame=True, dpi=96):
        """`environment`: variables set for the program on top of the test's own.

        A Windows program runs under Wine, in the prefix that the test's WINEPREFIX names. With
        `windows_frame`, Wine draws Windows' frame, as no window manager runs here; without it,
        Wine leaves the frame to a window manager, and no one draws it. `dpi` is Windows' screen
        resolution: 96 at 100 %, 120, 144 or 192 at 125, 150 or 200 %, where the screen has that
        many more pixels, so as to hold as many logical ones."""
        self.dpi = dpi
        width, height = (round(length * dpi / 96) for length in SCREEN_SIZE)
        super().__init__(f"{width}x{height}x24")
        self.program = program
        self.environment = environment or {}
        self.windows_frame = windows_frame
        self.app = None
        self.window = None
        self.origin = None
        self.size = None

    def _start(self):
        super()._start()
        self.env.update({"QT_QPA_PLATFORM": "xcb", "DBUS_SESSION_BUS_ADDRESS": "disabled:"})
        self.env.update(self.environment)
        windows = self.program.endswith(".exe")
        if windows:
            self._set_up_wine()
        command = [WINE, self.program] if windows else [self.program]
        self.app = subprocess.Popen(command, env=self.env)

        self.window = wait_for("the window to map", self._main_window)
        title = self.xdotool("getwindowname", self.window)
        expect(title == TITLE, f"window title {title!r}, expected {TITLE!r}")
        centre = tuple((screen - window) // 2 for screen, window in zip(SCREEN_SIZE, DESIGN_SIZE))
        if windows and self.windows_frame:
            self._find_client_in_frame(centre)
        elif windows:
            self._find_client_without_frame(centre)
        else:
            self._read_geometry()
            expect(self.size == DESIGN_SIZE, f"window size {self.size}, expected {DESIGN_SIZE}")
            expect(self.origin == centre, f"window at {self.origin}, expected centred at {centre}")
        self.focus(self.window)

    def _set_up_wine(self):
        """Sets the frame and the screen resolution, which Wine reads as the program starts.

        Wine's session in a prefix ends with its last program (Debian starts wineserver with
        -p0), and a program started while it ends can be turned away or killed: each session
        here starts once the one before has ended."""
        self._wait_for_wine_to_end()
        managed = "N" if self.windows_frame else "Y"
        with tempfile.TemporaryDirectory() as scratch:
            settings = pathlib.Path(scratch) / "settings.reg"
            settings.write_text("Windows Registry Editor Version 5.00\r\n\r\n"
                                "[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"
                                f'"Managed"="{managed}"\r\n\r\n'
                                "[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"
                                f'"LogPixels"=dword:{self.dpi:08x}\r\n', encoding="ascii")
            done = subprocess.run([WINE, "reg", "import", "Z:" + str(settings).replace("/", "\\")],
                                  env=self.env, capture_output=True, text=True, errors="replace",
                                  timeout=WAIT_SECONDS)
        if done.returncode != 0:
            raise Failure(f"Wine's settings not written, exit code {done.returncode}: "
                          f"{done.stdout.strip()} {done.stderr.strip()}")
        self._wait_for_wine_to_end()

    def _wait_for_wine_to_end(self):
        try:
            subprocess.run([WINESERVER, "-w"], env=self.env, timeout=RUN_SECONDS)
        except subprocess.TimeoutExpired:
            raise Failure(f"Wine still running in the prefix after {RUN_SECONDS} s") from None

    def _find_client_in_frame(self, centre):
        """Waits for the window, Windows' frame included, to take the design's size and place
        once the program has learnt its frame; then finds its client area inside that frame.

        On a scaled screen, each edge may stand up to a logical pixel from the design's, scaled:
        the program rounds the frame, which Windows gives in device pixels, to logical ones."""
        scale = self.dpi / 96
        slack = math.ceil(scale) if self.dpi != 96 else 0
        left, top = centre
        wanted = [scale * edge for edge in (left, top, left + DESIGN_SIZE[0],
                                            top + DESIGN_SIZE[1])]

        def placed():
            width, height = self._read_geometry()
            x, y = self.origin
            return all(abs(edge - expected) <= slack for edge, expected in
                       zip((x, y, x + width, y + height), wanted))

        wait_for("the window placed with Windows' frame", placed,
                 lambda: f": {self.size[0]} x {self.size[1]} at {self.origin}, expected edges "
                 f"{wanted} within {slack} pixels")
        found = []

        def framed_client():
            found[:] = [_cream_inside(Grab(self._import("ppm:-")))]
            if found[0] is None:
                return None
            left, top, width, height = found[0]
            right, bottom = self.size[0] - left - width, self.size[1] - top - height
            # Windows' frame: as wide on either side and below, with the caption above.
            return left == right == bottom < top and found[0]

        left, top, width, height = wait_for(
            "the client area drawn inside Windows' frame", framed_client,
            lambda: f": client area found at {found[0]} of the window's {self.size}")
        self.origin = (self.origin[0] + left, self.origin[1] + top)
        self.size = (width, height)

    def _find_client_without_frame(self, centre):
        """Waits for the client area to take its place inside Windows' frame, which no one
        draws: where it would be, were the frame drawn, of the design's size and centred."""
        def placed():
            width, height = self._read_geometry()
            side = (DESIGN_SIZE[0] - width) // 2
            top = DESIGN_SIZE[1] - height - side
            return 0 < side < top and 2 * side == DESIGN_SIZE[0] - width and \
                self.origin == (centre[0] + side, centre[1] + top)

        wait_for("the client area placed inside Windows' undrawn frame", placed,
                 lambda: f": {self.size[0]} x {self.size[1]} at {self.origin}")

    def _read_geometry(self):
        """Reads the place and size of the program's X window, its client area unless Wine
        draws Windows' frame; returns the size."""
        geometry = dict(line.split("=") for line in
                        self.xdotool("getwindowgeometry", "--shell", self.window).splitlines())
        self.size = (int(geometry["WIDTH"]), int(geometry["HEIGHT"]))
        self.origin = (int(geometry["X"]), int(geometry["Y"]))
        return self.size

    def _stop(self):
        if self.app is not None:
            end_process(self.app.pid)
            if self.program.endswith(".exe"):
                # Wine's desktop process would outlive this X server, and the next program in
                # the prefix would show its windows there.
                subprocess.run([WINESERVER, "-k"], env=self.env, timeout=WAIT_SECONDS)
        super()._stop()

    def _program_windows(self):
        return self.visible_windows("--pid", str(self.app.pid))

    def _main_window(self):
        if self.app.poll() is not None:
            raise Failure(f"the program ended with exit code {self.app.returncode} at start")
        windows = self._program_windows()
        return windows[0] if len(windows) == 1 else None

    def _import(self, *output, rect=None):
        """Grabs the client area, or `rect` of it, into `output`; returns the standard output."""
        left, top, width, height = rect or (0, 0, *self.size)
        return self.grab_screen((self.origin[0] + left, self.origin[1] + top, width, height),
                                *output)

    def grab(self):
        return Grab(self._import("ppm:-"))

    def png(self, rect):
        return self._import("png:-", rect=rect)

    def window_png(self, window):
        """Another window of the program, whole, as a PNG image; None while it is not drawn."""
        done = subprocess.run(["import", "-silent", "-window", window, "png:-"], env=self.env,
                              capture_output=True, timeout=WAIT_SECONDS)
        return done.stdout if done.returncode == 0 else None

    def save_png(self, output):
        """Saves the client area as a PNG file that is the same for the same pixels."""
        self._import("-strip", "-define", "png:exclude-chunks=date,time", output)

    def check_running(self):
        if self.app.poll() is not None:
            raise Failure(f"the program ended with exit code {self.app.returncode}")

    def click(self, rect):
        left, top, width, height = rect
        x = self.origin[0] + left + width // 2
        y = self.origin[1] + top + height // 2
        self.click_at(x, y)

    def park_pointer(self):
        """Moves the pointer off the window, so no control shows as hovered."""
        self.xdotool("mousemove", "0", "0")

    def expect_exit_code_zero(self):
        expect_exit_code_zero(self.app)

    def offered_icons(self):
        """{(width, height): [ARGB pixels, row by row]} from the window's _NET_WM_ICON."""
        done = subprocess.run(["xprop", "-id", self.window, "-notype", "32c", "_NET_WM_ICON"],
                              env=self.env, capture_output=True, text=True, timeout=WAIT_SECONDS)
        _, _, values = done.stdout.partition("=")
        numbers = [int(n) for n in values.split(",") if n.strip()]
        icons = {}
        while len(numbers) >= 2:
            width, height = numbers[:2]
            icons[(width, height)] = numbers[2:2 + width * height]
            numbers = numbers[2 + width * height:]
        return icons

    def other_window(self):
        """The one visible window of the program besides the main one, once there is one."""
        others = [w for w in self._program_windows() if w != self.window]
        return others[0] if len(others) == 1 else None
