"""Fixtures that run the real helper in throw-away installation folders on
private X servers, with and without a window manager."""
import os
import shutil
import signal
import subprocess
import tempfile
import time
from pathlib import Path

import pytest
import Xlib.X
import Xlib.display

from helper import HelperRun
from product import BUILD, Installation
from xwindows import Screen



# How each window manager is started on a private X server; each one sets
# _NET_SUPPORTING_WM_CHECK once it manages the screen.
WINDOW_MANAGERS = {
    "openbox": ["openbox", "--sm-disable"],
    "mutter": ["mutter", "--x11", "--replace", "--sm-disable"],
    "metacity": ["metacity", "--replace", "--sm-disable"],
    "xfwm4": ["xfwm4", "--replace", "--sm-client-disable", "--compositor=off"],
}


class XServer:
    """A private Xvfb, with a window manager when one is named (True means
    openbox) and the desktop's XSETTINGS served by xsettingsd when given, as
    a desktop's settings daemon serves them (for instance
    {"Xft/DPI": 120 * 1024, "Gtk/FontName": "Cantarell 11"})."""

    def __init__(self, window_manager, xsettings=None, screen="1600x1200"):
        self.state = Path(tempfile.mkdtemp(prefix="quillmark-x-"))
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{screen}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number
        self.settings = None
        if xsettings:
            self._serve_settings(xsettings)
        self.wm = None
        if window_manager:
            name = "openbox" if window_manager is True else window_manager
            self.wm = subprocess.Popen(WINDOW_MANAGERS[name], env=self.env(),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self._wait_for_wm(name)
        self.screen = Screen(self.display)

    def _serve_settings(self, xsettings):
        config = self.state / "xsettingsd.conf"
        lines = [f'{k} "{v}"' if isinstance(v, str) else f"{k} {v}" for k, v in xsettings.items()]
        config.write_text("\n".join(lines) + "\n")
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
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env(),
                                 capture_output=True, text=True).stdout
            if "window id" in out:
                return
            time.sleep(0.05)
        raise RuntimeError(f"{name} did not start")

    def stop(self):
        self.screen.close()
        for process in (self.wm, self.settings, self.xvfb):
            if process is not None:
                process.send_signal(signal.SIGTERM)
                process.wait(timeout=10)
        shutil.rmtree(self.state, ignore_errors=True)


@pytest.fixture(scope="session")
def plain_x():
    server = XServer(window_manager=False)
    yield server
    server.stop()


@pytest.fixture(scope="session")
def wm_x():
    server = XServer(window_manager=True)
    yield server
    server.stop()


@pytest.fixture
def runtime_dir(tmp_path):
    folder = tmp_path / "runtime"
    folder.mkdir(mode=0o700)
    return folder


@pytest.fixture
def install(tmp_path):
    return Installation(tmp_path / "Quillmark Server", BUILD)


@pytest.fixture
def run_helper(plain_x, runtime_dir):
    """Starts the helper in a folder; every run still going at the end is killed."""
    runs = []

    def start(folder, x=None, extra_env=None, user=None, gate=None, wrapper=None, executable=None):
        x = x or plain_x
        env = dict(x.env(), XDG_RUNTIME_DIR=str(runtime_dir))
        # A variable given as None is left out.
        for key, value in (extra_env or {}).items():
            if value is None:
                env.pop(key, None)
            else:
                env[key] = value
        run = HelperRun(executable or BUILD / "QuillmarkServerHelper", folder, env, x.screen, user,
                        gate, wrapper)
        runs.append(run)
        return run

    yield start
    for run in runs:
        run.kill()
