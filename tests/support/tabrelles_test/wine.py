# SPDX-License-Identifier: GPL-3.0-or-later
"""Windows programs under Wine, each run in a private prefix on a private X server."""

import locale
import os
import pathlib
import pwd
import shutil
import subprocess
import tempfile
import time

from .checks import Failure, wait_for
from .xvfb import XServer, end_process

WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver"
BOOT_SECONDS = 300
RUN_SECONDS = 120


class Wine(XServer):
    """A Wine prefix of its own, in a temporary folder, its programs shown on a private Xvfb.

    `env` (from XServer) is what Wine runs with. Wine hands a Windows program none of the
    variables whose names begin with QT_: `set_environment` sets them inside Wine instead.
    Entering creates the prefix (wineboot, 15 to 60 s); leaving ends every program in it and
    deletes it. With `frames`, Wine draws Windows' own frames, as no window manager runs here.
    Wine takes Windows' language and formats from `lang`.

    Wine's session in the prefix ends with its last program (Debian starts wineserver with
    -p0), and a program started while it ends can be turned away or killed: cmd then fails
    with 9009, msiexec with 1359, which is a child of its own that never started, and reg with
    exit code 1. So a program of the test's own holds the session from the first command after
    the prefix was last idle until it is waited idle again, and every command joins a live one.
    """

    def __init__(self, screen="1280x1024x24", frames=True, lang="C.UTF-8"):
        super().__init__(screen)
        self.frames = frames
        self.lang = lang
        self.root = None
        self.prefix = None
        self.holder = None
        self.holder_output = None

    def _start(self):
        super()._start()
        self.root = pathlib.Path(tempfile.mkdtemp(prefix="tabrelles-wine-"))
        self.prefix = self.root / "prefix"
        home = self.root / "home"
        home.mkdir()
        # Wine writes beside the prefix too (menus, caches): all of it under the home folder here.
        self.env.update({
            "WINEPREFIX": str(self.prefix),
            "HOME": str(home),
            "XDG_CONFIG_HOME": str(home / ".config"),
            "XDG_DATA_HOME": str(home / ".local/share"),
            "XDG_CACHE_HOME": str(home / ".cache"),
            "WINEDEBUG": "-all",
            # No offer to download Mono or Gecko, and no desktop menu entries for shortcuts.
            "WINEDLLOVERRIDES": "mscoree,mshtml,winemenubuilder.exe=",
            "LANG": self.lang,
        })
        self.env.pop("LC_ALL", None)
        done = self._run([WINE, "wineboot", "-i"], "wineboot", BOOT_SECONDS)
        if done.returncode != 0:
            raise Failure(f"wineboot ended with exit code {done.returncode}: {done.stderr.strip()}")
        self.wait_until_idle(BOOT_SECONDS)
        # Windows has Arial; Wine has its metric twin, as Debian has.
        self.set_registry_value(r"HKCU\Software\Wine\Fonts\Replacements", "Arial",
                                "Liberation Sans")
        if self.frames:
            self.set_registry_value(r"HKCU\Software\Wine\X11 Driver", "Managed", "N")
        self.wait_until_idle()

    def _stop(self):
        try:
            if self.prefix is not None and self.prefix.exists():
                subprocess.run([WINESERVER, "-k"], env=self.env, capture_output=True,
                               timeout=RUN_SECONDS)
            self._release_session()
        finally:
            if self.root is not None:
                shutil.rmtree(self.root, ignore_errors=True)
                self.root = None
            super()._stop()

    def _hold_session(self):
        """Starts the program that holds Wine's session, unless it runs; returns once it does."""
        if self.holder is not None and self.holder.poll() is None:
            return
        self._release_session()
        # What the session's programs inherit from it goes to a file, which never fills up.
        self.holder_output = tempfile.TemporaryFile()
        self.holder = subprocess.Popen([WINE, "cmd", "/c", "echo held&& set /p done="],
                                       env=self.env, stdin=subprocess.PIPE,
                                       stdout=self.holder_output, stderr=subprocess.DEVNULL)

        def held():
            if self.holder.poll() is not None:
                raise Failure("the program holding Wine's session ended with exit code "
                              f"{self.holder.returncode}")
            return os.pread(self.holder_output.fileno(), 4, 0) == b"held"

        wait_for("Wine's session to be held", held, seconds=RUN_SECONDS)

    def _release_session(self):
        """Lets the program that holds Wine's session end, as its input ends."""
        if self.holder is not None:
            holder, self.holder = self.holder, None
            holder.stdin.close()
            self.end(holder, RUN_SECONDS)
            self.holder_output.close()

    def _run(self, command, what, timeout, env=None):
        """Runs a command to its end; returns it finished, with its output as text. The output
        goes through files: a program that it starts for the whole session, as Wine's desktop,
        keeps them open after it ends, and pipes would stay open with them."""
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            try:
                done = subprocess.run(command, env=env or self.env, stdout=out, stderr=err,
                                      timeout=timeout)
            except subprocess.TimeoutExpired:
                raise Failure(f"{what} did not end within {timeout} s") from None
            texts = []
            for output in (out, err):
                output.seek(0)
                texts.append(output.read().decode(locale.getpreferredencoding(False),
                                                  errors="replace"))
        return subprocess.CompletedProcess(command, done.returncode, *texts)

    def run(self, program, *args, timeout=RUN_SECONDS):
        """Runs a Windows program (a Windows path, a Unix path, or a name on Wine's PATH) to its
        end; returns the finished process, whose returncode is the program's exit code."""
        self._hold_session()
        return self._run([WINE, program, *args], program, timeout)

    def run_command_line(self, line, timeout=RUN_SECONDS):
        """Runs a Windows command line exactly as written, through cmd, for programs that read
        their command line themselves (an installer's /D=folder with spaces is never quoted);
        cmd waits for it and returns its exit code."""
        self._hold_session()
        return self._run([WINE, "cmd", "/c", "%TABRELLES_COMMAND%"], line, timeout,
                         dict(self.env, TABRELLES_COMMAND=line))

    def start_command_line(self, line):
        """Starts a Windows command line as `run_command_line` runs it; returns the process."""
        self._hold_session()
        env = dict(self.env, TABRELLES_COMMAND=line)
        return subprocess.Popen([WINE, "cmd", "/c", "%TABRELLES_COMMAND%"], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def start(self, program, *args):
        """Starts a Windows program and returns its process, which the caller waits for or ends
        with `end`."""
        self._hold_session()
        return subprocess.Popen([WINE, program, *args], env=self.env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)

    def set_environment(self, name, value):
        """Sets a variable of the Windows user's environment, or removes it for None: every
        program started afterwards in the prefix gets it."""
        if value is None:
            done = self.run("reg", "delete", r"HKCU\Environment", "/v", name, "/f")
            if done.returncode != 0:
                raise Failure(f"reg delete HKCU\\Environment /v {name} failed")
        else:
            self.set_registry_value(r"HKCU\Environment", name, value)

    def end(self, process, seconds=10):
        """Waits up to `seconds` for a process from `start` to end by itself, then ends it;
        returns its exit code, or None when it had to be ended."""
        try:
            return process.wait(seconds)
        except subprocess.TimeoutExpired:
            end_process(process.pid)
            process.wait()
            return None

    def wait_until_idle(self, seconds=RUN_SECONDS):
        """Waits until no program runs in the prefix and Wine has written its registry to disk:
        until the prefix's wineserver, which ends a few seconds after its last program, is gone.
        """
        self._release_session()
        try:
            subprocess.run([WINESERVER, "-w"], env=self.env, capture_output=True, timeout=seconds)
        except subprocess.TimeoutExpired:
            raise Failure(f"programs still running in the Wine prefix after {seconds} s") from None

    def programs(self):
        """The command lines of the Windows programs running in the prefix, Wine's own included
        (explorer.exe, services.exe ...)."""
        ours = f"WINEPREFIX={self.prefix}".encode()
        found = []
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{pid}/environ", "rb") as environ:
                    if ours not in environ.read().split(b"\0"):
                        continue
                with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
                    found.append(cmdline.read().replace(b"\0", b" ").decode(errors="replace"))
            except OSError:
                continue
        return found

    def end_programs(self):
        """Ends every program running in the prefix at once, as when a test gives up on one."""
        subprocess.run([WINESERVER, "-k"], env=self.env, capture_output=True, timeout=RUN_SECONDS)
        self.wait_until_idle()

    def close_window(self, window):
        """Closes a window as its close box would: Alt+F4 to the window, which Wine turns into
        WM_CLOSE when it draws the frames itself."""
        self.focus(window)
        self.key("alt+F4")

    def unix_path(self, windows_path):
        """The Unix path of a Windows path in the prefix, through the drive's link in dosdevices.
        """
        drive, _, rest = windows_path.partition(":")
        if len(drive) != 1:
            raise ValueError(f"not a Windows path with a drive: {windows_path}")
        parts = [part for part in rest.split("\\") if part]
        return self.prefix.joinpath("dosdevices", drive.lower() + ":", *parts)

    def windows_path(self, unix_path):
        """The Windows path of a Unix path: on C: inside the prefix, on Z: elsewhere."""
        path = pathlib.Path(unix_path).resolve()
        drive_c = (self.prefix / "drive_c").resolve()
        if path == drive_c or drive_c in path.parents:
            return "C:\\" + "\\".join(path.relative_to(drive_c).parts)
        return "Z:" + str(path).replace("/", "\\")

    def snapshot(self):
        """What the prefix holds once no program runs in it, to compare with `Snapshot.changes`.
        """
        self.wait_until_idle()
        drive_c = self.prefix / "drive_c"
        files = set()
        for folder, folders, names in os.walk(drive_c):
            base = self.windows_path(folder).rstrip("\\")
            files.update(f"{base}\\{name}\\" for name in folders)
            files.update(f"{base}\\{name}" for name in names)
        registry = {}
        for hive, name in (("HKLM", "system.reg"), ("HKCU", "user.reg")):
            registry.update(_read_wine_registry(self.prefix / name, hive))
        own = tuple(key.lower() + "\\" for key in WINE_OWN_KEYS)
        registry = {key: values for key, values in registry.items()
                    if not (key + "\\").lower().startswith(own)}
        return Snapshot(files, registry)

    @property
    def user_folder(self):
        """The Unix path of the user's folder, C:\\users\\<name>; its Temp is %TEMP%."""
        return self.prefix / "drive_c" / "users" / pwd.getpwuid(os.getuid()).pw_name

    def registry_values(self, key):
        """The values of a registry key (HKLM\\..., HKCU\\..., 64-bit view), name to value:
        str for REG_SZ, int for REG_DWORD, bytes for the rest; None when there is no such key.
        Read through `reg export`, whose UTF-16 file keeps every character."""
        export = self.root / f"export-{time.monotonic_ns()}.reg"
        done = self.run("reg", "export", key, self.windows_path(export), "/y", "/reg:64")
        if done.returncode != 0:
            return None
        try:
            return parse_registry_export(export.read_text(encoding="utf-16"), key)
        finally:
            export.unlink()

    def set_registry_value(self, key, name, value):
        """Writes a REG_SZ value, or a REG_DWORD one for an int, creating the key if needed."""
        kind = "REG_DWORD" if isinstance(value, int) else "REG_SZ"
        done = self.run("reg", "add", key, "/v", name, "/t", kind, "/d", str(value), "/f",
                        "/reg:64")
        if done.returncode != 0:
            raise Failure(f"reg add {key} /v {name} failed: {done.stdout.strip()}")


# Keys that Wine itself rewrites as programs start (its display adapters, monitors and network
# cards): no program's doing, so left out of snapshots.
WINE_OWN_KEYS = (
    r"HKLM\System\CurrentControlSet\Control\Class",
    r"HKLM\Software\Microsoft\Windows NT\CurrentVersion\NetworkCards",
    r"HKLM\Software\Wow6432Node\Microsoft\Windows NT\CurrentVersion\NetworkCards",
)


class Snapshot:
    """The files and folders under C:\\ (Windows paths, a folder's ending in a backslash) and the
    registry keys, each with its values as lines of Wine's registry files, of a prefix."""

    def __init__(self, files, registry):
        self.files = files
        self.registry = registry

    def changes(self, earlier):
        """What changed since `earlier`, sorted: ("file+", path), ("file-", path), ("key+", key),
        ("key-", key), ("value+", key, line) and ("value-", key, line)."""
        found = [("file+", path) for path in self.files - earlier.files]
        found += [("file-", path) for path in earlier.files - self.files]
        for key in set(self.registry) | set(earlier.registry):
            now, then = self.registry.get(key), earlier.registry.get(key)
            if then is None:
                found.append(("key+", key))
                found += [("value+", key, line) for line in now]
            elif now is None:
                found.append(("key-", key))
            else:
                found += [("value+", key, line) for line in now - then]
                found += [("value-", key, line) for line in then - now]
        return sorted(found)


def _read_wine_registry(path, hive):
    """The keys of one of Wine's registry files (system.reg, user.reg), named from `hive`, each
    with the set of its value lines; time stamps and Wine's other notes left out."""
    keys, values = {}, None
    for line in _joined_lines(path.read_text(encoding="ascii", errors="replace")):
        if line.startswith("["):
            name = line[1:line.rindex("]")].replace("\\\\", "\\")
            values = keys.setdefault(f"{hive}\\{name}", set())
        elif values is not None and line and not line.startswith(("#", ";")):
            values.add(line)
    # Wine leaves out a key with no values of its own while it has subkeys: every key's parents
    # are there all the same.
    for key in list(keys):
        parts = key.split("\\")
        for end in range(2, len(parts)):
            keys.setdefault("\\".join(parts[:end]), set())
    return {key: frozenset(lines) for key, lines in keys.items()}


def _registry_string(text):
    """The value of a "..." string of a .reg file, and what follows it."""
    value, i = [], 1
    while text[i] != '"':
        if text[i] == "\\":
            i += 1
        value.append(text[i])
        i += 1
    return "".join(value), text[i + 1:]


def _joined_lines(text):
    """The lines of a registry file, a hex value that goes on over lines ending in a backslash
    joined into one."""
    joined, current = [], ""
    for line in text.replace("\r\n", "\n").split("\n"):
        current += line.strip() if current else line
        if current.endswith("\\") and "=hex" in current:
            current = current[:-1]
        else:
            joined.append(current)
            current = ""
    return joined


def parse_registry_export(text, key):
    """The values of `key` in a .reg file's text (Windows Registry Editor Version 5.00), as
    `Wine.registry_values` returns them."""
    values, inside = {}, False
    wanted = key.lower().replace("hklm\\", "hkey_local_machine\\").replace(
        "hkcu\\", "hkey_current_user\\")
    for line in _joined_lines(text):
        if line.startswith("["):
            inside = line[1:-1].lower() == wanted
            continue
        if not inside or not line or line.startswith(";"):
            continue
        if line.startswith("@="):
            name, rest = "", line[1:]
        else:
            name, rest = _registry_string(line)
        data = rest[1:]
        if data.startswith('"'):
            values[name] = _registry_string(data)[0]
        elif data.startswith("dword:"):
            values[name] = int(data[6:], 16)
        else:
            hex_bytes = data.split(":", 1)[1]
            values[name] = bytes(int(b, 16) for b in hex_bytes.split(",") if b)
    return values
