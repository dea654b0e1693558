"""The window under the window managers of Debian's desktops (GNOME's mutter,
metacity, Xfce's xfwm4, openbox, icewm, fluxbox): where and as large as asked,
minimised and restored, never maximised, and a move by another program is
never undone."""
import subprocess
import time

import pytest

from displays import XServer
from helper import wait_until

MANAGERS = ["mutter", "metacity", "xfwm4", "openbox", "icewm", "fluxbox"]


@pytest.fixture(scope="module", params=MANAGERS)
def desktop(request):
    server = XServer(request.param)
    yield server
    server.stop()


def wmctrl(x, *args):
    subprocess.run(["wmctrl", *map(str, args)], env=x.env(), check=True, timeout=20)


def iconic(x, window):
    state = window.get_full_property(x.screen.display.intern_atom("WM_STATE"), 0)
    return state is not None and state.value[0] == 3


def allowed_actions(x, window):
    prop = window.get_full_property(x.screen.display.intern_atom("_NET_WM_ALLOWED_ACTIONS"), 0)
    names = [x.screen.display.get_atom_name(a) for a in prop.value] if prop is not None else []
    return set(names)


def test_placed_and_sized_as_asked(install, run_helper, desktop):
    install.add_module()
    helper = run_helper(install.folder, x=desktop)
    window = helper.window()
    assert wait_until(lambda: desktop.screen.visible_frame(window) == (50, 50, 644, 580), 5), \
        desktop.screen.visible_frame(window)
    helper.close_box(window)
    assert helper.wait() == 255


def test_minimised_and_restored_in_place(install, run_helper, desktop):
    install.add_module()
    helper = run_helper(install.folder, x=desktop)
    window = helper.window()
    helper.module_columns()
    assert "_NET_WM_ACTION_MINIMIZE" in allowed_actions(desktop, window)
    assert "_NET_WM_ACTION_MAXIMIZE_HORZ" not in allowed_actions(desktop, window)
    place = wait_until(lambda: desktop.screen.visible_frame(window) == (50, 50, 644, 580) and
                       desktop.screen.visible_frame(window), 5)
    assert place
    # Active, with the focus marked on OK, as it will be once restored.
    assert wait_until(lambda: desktop.screen.active() == window.id, 5)
    time.sleep(0.5)
    client = desktop.screen.client_rect(window)
    before = desktop.screen.pixels(*client)

    helper.xdotool("windowminimize", window.id)
    assert wait_until(lambda: iconic(desktop, window), 5)
    assert not helper.ended()
    wmctrl(desktop, "-i", "-a", hex(window.id))
    assert wait_until(lambda: not iconic(desktop, window), 5)
    assert wait_until(lambda: desktop.screen.visible_frame(window) == place, 5)
    assert wait_until(lambda: desktop.screen.active() == window.id, 5)
    assert wait_until(lambda: desktop.screen.pixels(*desktop.screen.client_rect(window)) == before, 5)
    helper.press(window, "Escape")
    assert helper.wait() == 255


def test_never_maximised(install, run_helper, desktop):
    install.add_module()
    helper = run_helper(install.folder, x=desktop)
    window = helper.window()
    helper.module_columns()
    wmctrl(desktop, "-i", "-r", hex(window.id), "-b", "add,maximized_vert,maximized_horz")
    time.sleep(1)
    _, _, width, height = desktop.screen.visible_frame(window)
    assert (width, height) == (644, 580)
    helper.close_box(window)
    assert helper.wait() == 255


def test_a_move_by_another_program_at_once_is_kept(install, run_helper, desktop):
    """A pager or a tiling script may move the window in its first second;
    the helper corrects only the window manager's own first placement."""
    install.add_module()
    helper = run_helper(install.folder, x=desktop)
    window = helper.window()
    wmctrl(desktop, "-i", "-r", hex(window.id), "-e", "0,300,200,-1,-1")
    assert wait_until(lambda: desktop.screen.visible_frame(window)[:2] == (300, 200), 5), \
        desktop.screen.visible_frame(window)
    time.sleep(1.5)
    assert desktop.screen.visible_frame(window)[:2] == (300, 200)
    helper.close_box(window)
    assert helper.wait() == 255
