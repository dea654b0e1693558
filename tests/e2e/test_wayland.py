"""Wayland desktops, with weston nested on Xvfb: with XWayland beside it the
helper runs on the X server; on Wayland alone its window shows whole; with
no seat at all it still runs and ends cleanly."""
import os
import re
import signal
import subprocess
import time

import pyatspi
import pytest

from displays import Weston
from helper import TEXT_ROLES, stays, wait_until
from product import TITLE

pytestmark = pytest.mark.skipif(subprocess.run(["which", "weston"], capture_output=True).returncode,
                                reason="weston is not installed")


@pytest.fixture
def weston(plain_x, runtime_dir):
    started = []

    def start(backend="x11-backend.so", xwayland=False):
        w = Weston(plain_x, runtime_dir, backend, xwayland)
        started.append(w)
        return w

    yield start
    for w in started:
        w.stop()


def wayland_env(w, x_display=None, **extra):
    """A Wayland session's variables; DISPLAY empty where there is no X server."""
    return {"WAYLAND_DISPLAY": w.socket, "DISPLAY": x_display or "", **extra}


def windows_on(display, pid):
    """(id, client width, height) of the helper's windows on an X display, read
    with the X tools (python-xlib cannot open XWayland's display)."""
    env = dict(os.environ, DISPLAY=display)
    found = subprocess.run(["xdotool", "search", "--name", f"^{TITLE}$"], env=env,
                           capture_output=True, text=True).stdout.split()
    windows = []
    for window in found:
        owner = subprocess.run(["xdotool", "getwindowpid", window], env=env, capture_output=True,
                               text=True).stdout.strip()
        info = subprocess.run(["xwininfo", "-id", window], env=env, capture_output=True, text=True).stdout
        if owner == str(pid) and "IsViewable" in info:
            size = [int(re.search(rf"{k}: (\d+)", info).group(1)) for k in ("Width", "Height")]
            windows.append((window, *size))
    return windows


def test_with_xwayland_the_helper_runs_on_the_x_server(install, run_helper, weston):
    install.add_module()
    w = weston(xwayland=True)
    helper = run_helper(install.folder, extra_env=wayland_env(w, w.x_display))
    [(window, width, height)] = wait_until(lambda: windows_on(w.x_display, helper.pid), 20)
    assert width >= 642 and height >= 559, (width, height)
    helper.module_columns()
    env = dict(os.environ, DISPLAY=w.x_display)

    def focused():
        # Asked again until XWayland reports the focus where the key must land;
        # a request made while weston is still mapping the window is lost.
        subprocess.run(["xdotool", "windowfocus", window], env=env, capture_output=True, timeout=10)
        return subprocess.run(["xdotool", "getwindowfocus"], env=env, capture_output=True,
                              text=True, timeout=10).stdout.strip() == window

    def ended_by_escape():
        # XWayland can report the focus before weston gives its seat's
        # keyboard to the window, and a key typed then is lost (seen under
        # load): the key is typed again, with the focus asked for again.
        if not wait_until(focused, 30, step=0.2):
            return False
        subprocess.run(["xdotool", "key", "Escape"], env=env, check=True, timeout=20)
        return wait_until(helper.ended, 3)

    assert wait_until(ended_by_escape, 30, step=0), "Escape never reached the helper's window"
    assert helper.wait() == 255


def test_an_explicit_backend_choice_is_kept(install, run_helper, weston):
    install.add_module()
    w = weston(xwayland=True)
    helper = run_helper(install.folder, extra_env=wayland_env(w, w.x_display, GDK_BACKEND="wayland"))
    helper.module_columns()
    assert windows_on(w.x_display, helper.pid) == []
    helper.process.send_signal(signal.SIGTERM)
    assert helper.wait() == 255


def test_on_wayland_alone_the_window_shows_whole(install, run_helper, weston, plain_x):
    install.add_module()
    w = weston()
    helper = run_helper(install.folder, extra_env=wayland_env(w))
    helper.module_columns()

    def largest_panel():
        return max((rect for role, _, rect, _ in helper.layout() if role in (pyatspi.ROLE_PANEL, pyatspi.ROLE_FILLER)),
                   key=lambda r: r[2] * r[3])

    def whole():
        rect = largest_panel()
        return rect[2] >= 642 and rect[3] >= 559 and rect

    # The toolkit learns the size of its own frame from the first allocation.
    panel = wait_until(whole, 10)
    assert panel, largest_panel()
    for role, name, rect, _ in helper.layout():
        if (role in TEXT_ROLES and name and name != TITLE) or name in ("Start Server", "OK"):
            assert rect[0] >= panel[0] and rect[1] >= panel[1], (name, rect, panel)
            assert rect[0] + rect[2] <= panel[0] + panel[2], (name, rect, panel)
            assert rect[1] + rect[3] <= panel[1] + panel[3], (name, rect, panel)
    # Weston passes the X server's keyboard on to the window it has focused,
    # once it has focused it: no client can ask for that on Wayland, so the
    # key is pressed again until the helper takes it.
    def ended_by_escape():
        subprocess.run(["xdotool", "key", "Escape"], env=plain_x.env(), check=True)
        return wait_until(helper.ended, 1)

    assert wait_until(ended_by_escape, 30, step=0), "Escape never reached the helper on Wayland"
    assert helper.wait(timeout=10) == 255


def test_without_a_seat_the_helper_runs_and_ends_cleanly(install, run_helper, weston):
    install.add_module()
    w = weston(backend="headless-backend.so")
    helper = run_helper(install.folder, extra_env=wayland_env(w))
    helper.module_columns()
    assert stays(lambda: not helper.ended(), 1), helper.stderr_text()
    helper.process.send_signal(signal.SIGTERM)
    assert helper.wait(timeout=10) == 255
