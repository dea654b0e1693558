"""The display servers the end-to-end tests run the helper on: a private
Xvfb with or without a window manager and the desktop's XSETTINGS, weston
nested on it (Wayland, with or without XWayland), and a Wine prefix for the
Windows build. One place for all of them; the fixtures are in conftest.py."""
import os
import random
import re
import shutil
import signal
import subprocess
import tempfile
import time
from pathlib import Path

import Xlib.X
import Xlib.display

from helper import wait_until
from xwindows import Screen


# How each window manager is started on a private X server; each one sets
# _NET_SUPPORTING_WM_CHECK once it manages the screen.
WINDOW_MANAGERS = {
    "openbox": ["openbox", "--sm-disable"],
    "mutter": ["mutter", "--x11", "--replace", "--sm-disable"],
    "metacity": ["metacity", "--replace", "--sm-disable"],
    "xfwm4": ["xfwm4", "--replace", "--sm-client-disable", "--compositor=off"],
    "icewm": ["icewm"],
    "fluxbox": ["fluxbox"],
    # KDE's, installed by the test command's kde stage only.
    "kwin_x11": ["kwin_x11", "--replace"],
}


# The managers that publish an empty _NET_CLIENT_LIST once they have started
# (xfwm4 and kwin_x11 publish none until a window comes).
LIST_CLIENTS_ONCE_STARTED = {"openbox", "mutter", "metacity", "icewm", "fluxbox"}


class XServer:
    """A private Xvfb, with a window manager when one is named (True means
    openbox) and the desktop's XSETTINGS served by xsettingsd when given, as
    a desktop's settings daemon serves them (for instance
    {"Xft/DPI": 120 * 1024, "Gtk/FontName": "Cantarell 11"})."""

    def __init__(self, window_manager, xsettings=None, screen="1600x1200"):
        self.state = Path(tempfile.mkdtemp(prefix="quillmark-x-"))
        self.xvfb, number = self._start_xvfb(screen)
        self.display = ":" + number
        self.settings = None
        if xsettings:
            self._serve_settings(xsettings)
        self.wm = None
        self.window_manager = ("openbox" if window_manager is True else window_manager) or None
        if window_manager:
            name = self.window_manager
            self.wm = subprocess.Popen(WINDOW_MANAGERS[name], env=self.env(),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self._wait_for_wm(name)
        self.screen = Screen(self.display)

    @staticmethod
    def _start_xvfb(screen):
        """Xvfb on a display number drawn at random from a wide range, not the
        lowest free one: every helper of the user locks its display's name in
        the user database's home where the system gives no runtime folder, and
        a helper still ending after its server went (a lost-display test) would
        otherwise hold the name of the next test's display."""
        for _ in range(50):
            read_end, write_end = os.pipe()
            xvfb = subprocess.Popen(
                ["Xvfb", f":{random.randrange(1000, 30000)}", "-displayfd", str(write_end),
                 "-screen", "0", f"{screen}x24", "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(write_end)
            with os.fdopen(read_end) as pipe:
                number = pipe.readline().strip()
            if number:
                return xvfb, number
            xvfb.wait()   # that number was taken
        raise RuntimeError("Xvfb did not start")

    def _write_settings(self, xsettings):
        config = self.state / "xsettingsd.conf"
        lines = [f'{k} "{v}"' if isinstance(v, str) else f"{k} {v}" for k, v in xsettings.items()]
        config.write_text("\n".join(lines) + "\n")
        return config

    def change_settings(self, xsettings):
        """New desktop settings while programs run, as a settings daemon
        hands them out: the configuration rewritten and xsettingsd told."""
        self._write_settings(xsettings)
        self.settings.send_signal(signal.SIGHUP)

    def _serve_settings(self, xsettings):
        config = self._write_settings(xsettings)
        self.settings = subprocess.Popen(["xsettingsd", "-c", str(config)], env=self.env(),
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        # The daemon serves once it owns the screen's settings selection.
        probe = Xlib.display.Display(self.display)
        selection = probe.intern_atom("_XSETTINGS_S0")
        deadline = time.monotonic() + 10
        try:
            while probe.get_selection_owner(selection) == Xlib.X.NONE:
                if time.monotonic() > deadline or self.settings.poll() is not None:
                    raise RuntimeError("xsettingsd did not start")
                time.sleep(0.05)
        finally:
            probe.close()

    def env(self):
        env = dict(os.environ, DISPLAY=self.display)
        env.pop("NO_AT_BRIDGE", None)
        return env

    def _wait_for_wm(self, name):
        """Until the manager manages the screen: it names itself on the root
        window before it loads its theme and fonts (seconds on a machine whose
        font cache is being rebuilt), and those that publish their client list
        at all publish it, empty, once their start is over."""
        ready = "_NET_CLIENT_LIST" if name in LIST_CLIENTS_ONCE_STARTED else "_NET_SUPPORTING_WM_CHECK"
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline and self.wm.poll() is None:
            out = subprocess.run(["xprop", "-root", ready], env=self.env(), capture_output=True, text=True).stdout
            if "window id" in out:
                return
            time.sleep(0.05)
        raise RuntimeError(f"{name} did not start" if self.wm.poll() is None else f"{name} ended")

    def stop(self):
        self.screen.close()
        for process in (self.wm, self.settings, self.xvfb):
            if process is not None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    # fluxbox leaves on SIGTERM only once its event loop
                    # next wakes, which an idle screen may never make it do.
                    process.kill()
                    process.wait(timeout=10)
        shutil.rmtree(self.state, ignore_errors=True)


class Weston:
    def __init__(self, x, runtime_dir, backend, xwayland):
        self.socket = f"quillmark-{os.getpid()}-{backend.split('-')[0]}"
        self.log = runtime_dir / f"{self.socket}.log"
        command = ["weston", f"--backend={backend}", f"--socket={self.socket}", "--width=1200",
                   "--height=900", "--idle-time=0"]
        if xwayland:
            command.append("--xwayland")
        self.env = dict(x.env(), XDG_RUNTIME_DIR=str(runtime_dir))
        with open(self.log, "w") as log:
            self.process = subprocess.Popen(command, env=self.env, stdout=log, stderr=log)
        assert wait_until(lambda: (runtime_dir / self.socket).exists(), 20), self.log.read_text()
        self.x_display = None
        if xwayland:
            found = wait_until(lambda: re.search(r"listening on display (:\d+)", self.log.read_text()), 20)
            assert found, self.log.read_text()
            self.x_display = found.group(1)

    def stop(self):
        self.process.send_signal(signal.SIGTERM)
        self.process.wait(timeout=20)


class Wine:
    """A fresh Wine prefix with one server kept for its whole life, so named
    objects are shared; `build` is the Windows build folder, whose stand-ins
    folder holds the window inspector."""

    def __init__(self, x, build):
        self.x = x
        self.build = build
        self.prefix = Path(tempfile.mkdtemp(prefix="quillmark-wine-"))
        self.env = dict(x.env(), WINEPREFIX=str(self.prefix), WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree=;mshtml=", LANG="C.UTF-8")
        subprocess.run(["wine", "wineboot", "--init"], env=self.env, check=True,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=300)
        subprocess.run(["wineserver", "-w"], env=self.env, timeout=300)
        self._start_server()
        self.started = []

    def _start_server(self):
        # Keep one server for the whole session, so named objects are shared.
        self.server = subprocess.Popen(["wineserver", "-f", "-p"], env=self.env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def new_session(self):
        """Ends the session's programs and server and starts a new server: a
        desktop's DPI (LogPixels) is read as a session starts, in Wine 10 as
        on Windows, where it takes a new log-on. The server writes the
        registry out as it ends."""
        subprocess.run(["wineserver", "-k"], env=self.env, timeout=60)
        self.server.wait(timeout=60)
        self._start_server()

    def start(self, exe, folder):
        process = subprocess.Popen(["wine", str(exe)], cwd=str(folder), env=self.env,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        self.started.append(process)
        return process

    def windows(self, title):
        """The visible top-level windows with this title ("--all": every
        visible one, without its children)."""
        # A file, not a pipe: the Wine services it may start keep a pipe open.
        with tempfile.TemporaryFile() as listing:
            subprocess.run(["wine", str(Path(self.build) / "standins" / "inspect_windows.exe"), title],
                           env=self.env, stdout=listing, stderr=subprocess.DEVNULL, timeout=60)
            listing.seek(0)
            out = listing.read()
        found = []
        for line in out.decode("utf-8", "replace").splitlines():
            fields = line.split("\t")
            if fields[0] == "window":
                found.append({"class": fields[1], "text": fields[2],
                              "rect": tuple(map(int, fields[3:7])), "client": tuple(map(int, fields[7:11])),
                              "dpi": int(fields[11]), "children": []})
            elif fields[0] == "child" and found:
                found[-1]["children"].append({"class": fields[1], "id": int(fields[2]),
                                              "text": fields[3], "rect": tuple(map(int, fields[4:8]))})
        return found

    def wait_window(self, title, timeout=60):
        windows = wait_until(lambda: self.windows(title), timeout, 0.3)
        assert windows, f"no window {title!r}; {self.report()}"
        return windows[0]

    def report(self):
        """What a window that is missing or stays is looked for among: the
        programs this prefix started (running, or how they ended), the
        windows Windows shows and those on the X server with their map and
        manager state."""
        def looked(reading):
            # A Wine that hangs must not hide the failure being reported.
            try:
                return reading()
            except Exception as error:
                return f"unread: {error!r}"

        programs = [(p.pid, p.args[-1], p.poll()) for p in self.started[-4:]]
        shown = looked(lambda: [(w["class"], w["text"], w["rect"]) for w in self.windows("--all")])
        on_x = looked(lambda: [self.x.screen.windows_of(p.pid) for p in self.started[-2:]])
        return f"programs (pid, exe, status): {programs}; Windows shows: {shown}; their X windows: {on_x}"

    def stop(self):
        subprocess.run(["wineserver", "-k"], env=self.env, timeout=60)
        self.server.wait(timeout=60)
        shutil.rmtree(self.prefix, ignore_errors=True)
