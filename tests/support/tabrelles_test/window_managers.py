# SPDX-License-Identifier: GPL-3.0-or-later
"""Window managers from Debian on the tests' private X server, each in a home of its own."""

import os
import re
import subprocess
import time

POLL_SECONDS = 0.05
END_SECONDS = 10

# Frames each window manager can be given besides its default one.
FRAMES = {
    "openbox": ("default", "no-side-borders"),
    "metacity": ("default", "thick"),
}


def _openbox_without_side_borders(home):
    """Clearlooks with no border round the window, named in a copy of the system's rc.xml."""
    theme = os.path.join(home, ".themes", "NoSideBorders", "openbox-3")
    os.makedirs(theme)
    with open("/usr/share/themes/Clearlooks/openbox-3/themerc") as source:
        themerc = re.sub(r"(?m)^border\.width:.*$", "border.width: 0", source.read())
    with open(os.path.join(theme, "themerc"), "w") as target:
        target.write(themerc)
    config = os.path.join(home, ".config", "openbox")
    os.makedirs(config)
    with open("/etc/xdg/openbox/rc.xml") as source:
        rc = re.sub(r"(<theme>\s*<name>)[^<]*(</name>)", r"\1NoSideBorders\2", source.read(),
                    count=1)
    with open(os.path.join(config, "rc.xml"), "w") as target:
        target.write(rc)


def _metacity_thick(home):
    """Metacity draws its frames with GTK, whose style sheet can give them borders."""
    config = os.path.join(home, ".config", "gtk-3.0")
    os.makedirs(config)
    with open(os.path.join(config, "gtk.css"), "w") as target:
        target.write("decoration { border: 5px solid #888888; }\n")


def window_manager_env(env, home):
    """`env` for programs on a desktop whose user configuration lives in `home` alone."""
    return dict(env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                XDG_CACHE_HOME=os.path.join(home, ".cache"),
                # Settings in memory: no session bus, nothing written to the user's.
                GSETTINGS_BACKEND="memory", DBUS_SESSION_BUS_ADDRESS="disabled:")


def start_window_manager(name, frame, env, home, seconds, error=RuntimeError):
    """Starts window manager `name` with one of its FRAMES and returns its process once it
    manages the screen, within `seconds`. `env` comes from window_manager_env(..., home)."""
    if frame not in FRAMES[name]:
        raise error(f"{name} has no frame {frame!r}")
    if frame == "no-side-borders":
        _openbox_without_side_borders(home)
    elif frame == "thick":
        _metacity_thick(home)
    command = {"openbox": ["openbox"], "metacity": ["metacity", "--replace"]}[name]
    log_path = os.path.join(home, f"{name}.log")
    with open(log_path, "w") as log:
        manager = subprocess.Popen(command, env=env, stdout=log, stderr=subprocess.STDOUT)
    try:
        deadline = time.monotonic() + seconds
        # The manager names its check window on the root once it has taken the screen.
        while not re.search(r"window id # 0x[0-9a-f]+", _root_property(
                env, "_NET_SUPPORTING_WM_CHECK", seconds)):
            if manager.poll() is not None:
                with open(log_path) as log:
                    raise error(f"{name} ended with exit code {manager.returncode}: {log.read()}")
            if time.monotonic() > deadline:
                raise error(f"timed out waiting for {name} to manage the screen")
            time.sleep(POLL_SECONDS)
        return manager
    except BaseException:
        end(manager)
        raise


def end(process):
    if process.poll() is None:
        process.kill()
    process.wait(END_SECONDS)


def _root_property(env, name, seconds):
    return subprocess.run(["xprop", "-root", name], env=env, capture_output=True, text=True,
                          timeout=seconds).stdout


def work_area(env, seconds):
    """The first desktop's work area, (left, top, width, height), or None before it is set."""
    numbers = re.findall(r"\d+", _root_property(env, "_NET_WORKAREA", seconds).partition("=")[2])
    return tuple(int(n) for n in numbers[:4]) if len(numbers) >= 4 else None


def frame_extents(env, window, seconds):
    """The frame round `window` as (left, right, top, bottom), or None before it is set."""
    done = subprocess.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"], env=env,
                          capture_output=True, text=True, timeout=seconds)
    numbers = re.findall(r"\d+", done.stdout.partition("=")[2])
    return tuple(int(n) for n in numbers) if len(numbers) == 4 else None


def client_rect(env, window, seconds):
    """`window`'s client area on the screen as (left, top, width, height)."""
    info = subprocess.run(["xwininfo", "-id", window], env=env, capture_output=True, text=True,
                          timeout=seconds, check=True).stdout
    fields = ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")
    return tuple(int(re.search(rf"{field}:\s+(-?\d+)", info)[1]) for field in fields)


def maximised(env, window, seconds):
    """Whether the window manager holds `window` maximised both ways."""
    state = subprocess.run(["xprop", "-id", window, "_NET_WM_STATE"], env=env,
                           capture_output=True, text=True, timeout=seconds).stdout
    return all(f"_NET_WM_STATE_MAXIMIZED_{axis}" in state for axis in ("VERT", "HORZ"))


def set_maximised(env, window, maximise, seconds):
    """Maximises or restores `window`, as the button on its title bar does."""
    change = "add" if maximise else "remove"
    subprocess.run(["wmctrl", "-i", "-r", window, "-b", f"{change},maximized_vert,maximized_horz"],
                   env=env, check=True, capture_output=True, timeout=seconds)


def close_politely(env, title, seconds):
    """Asks the window titled `title` to close, as its close box does."""
    subprocess.run(["wmctrl", "-c", title], env=env, check=True, timeout=seconds,
                   capture_output=True)
