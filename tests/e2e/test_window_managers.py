"""The window under the window managers of Debian's desktops (GNOME's mutter,
metacity, Xfce's xfwm4, openbox, icewm, fluxbox; KDE's kwin_x11 in kde/):
where and as large as asked, frame included, minimised and restored, never
maximised, and a move by another program is never undone."""
import os
import signal
import socket
import subprocess
import time

import pytest
from Xlib import X, Xatom

from displays import XServer
from helper import stays, wait_until
from product import TITLE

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


def settled_pixels(screen, window):
    """The client area's pixels once two looks 0.3 s apart agree, so that a
    paint a busy machine delayed is in them."""
    def look():
        first = screen.pixels(*screen.client_rect(window))
        time.sleep(0.3)
        return first == screen.pixels(*screen.client_rect(window)) and first
    return wait_until(look, 10)


def changed_area(before, after):
    """Where two looks at the same area differ: the count of pixels and their
    bounding box, for a failure's message."""
    if len(before) != len(after) or len(before[0]) != len(after[0]):
        return f"size {len(before[0])}x{len(before)} became {len(after[0])}x{len(after)}"
    changed = [(x, y) for y, (old, new) in enumerate(zip(before, after))
               for x, (a, b) in enumerate(zip(old, new)) if a != b]
    xs, ys = [x for x, _ in changed], [y for _, y in changed]
    return f"{len(changed)} pixels changed in x {min(xs)}-{max(xs)}, y {min(ys)}-{max(ys)}"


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
    before = settled_pixels(desktop.screen, window)
    assert before, "the window's pixels never settled"

    helper.xdotool("windowminimize", window.id)
    assert wait_until(lambda: iconic(desktop, window), 5)
    assert not helper.ended()
    wmctrl(desktop, "-i", "-a", hex(window.id))
    assert wait_until(lambda: not iconic(desktop, window), 5)
    assert wait_until(lambda: desktop.screen.visible_frame(window) == place, 5)
    assert wait_until(lambda: desktop.screen.active() == window.id, 5)
    assert wait_until(lambda: desktop.screen.pixels(*desktop.screen.client_rect(window)) == before, 5), \
        changed_area(before, desktop.screen.pixels(*desktop.screen.client_rect(window)))
    helper.press(window, "Escape")
    assert helper.wait() == 255


def test_starting_it_again_brings_the_window_forward(install, run_helper, desktop):
    """A user who lost the window starts the helper again: the second still
    ends silently with -1, and the first's window is restored, on top and
    active, also from behind another window."""
    install.add_module()
    helper = run_helper(install.folder, x=desktop)
    window = helper.window()
    helper.module_columns()
    assert wait_until(lambda: desktop.screen.active() == window.id, 5)
    helper.xdotool("windowminimize", window.id)
    assert wait_until(lambda: iconic(desktop, window), 5)
    second = run_helper(install.folder, x=desktop)
    assert second.wait(timeout=10) == 255
    assert (second.stdout, second.stderr) == (b"", b"")
    assert wait_until(lambda: not iconic(desktop, window), 5)
    assert wait_until(lambda: desktop.screen.active() == window.id, 5), desktop.screen.active()
    # On top, where the manager publishes its stacking (xfwm4 does not).
    assert wait_until(lambda: desktop.screen.stacking()[-1:] in ([], [window.id]), 5), desktop.screen.stacking()
    # One window of the helper's (mutter 48's frames client titles its frame alike).
    assert [w.id for w in desktop.screen.find(TITLE) if desktop.screen.pid(w) == helper.pid] == [window.id]
    helper.press(window, "Escape")
    assert helper.wait() == 255


def current_desktop(x):
    prop = x.screen.root.get_full_property(x.screen.display.intern_atom("_NET_CURRENT_DESKTOP"), 0)
    return prop.value[0] if prop is not None else None


def desktop_of(x, window):
    prop = window.get_full_property(x.screen.display.intern_atom("_NET_WM_DESKTOP"), 0)
    return prop.value[0] if prop is not None else None


@pytest.mark.parametrize("wm", ["openbox", "mutter"])
def test_a_second_start_brings_the_window_from_another_desktop(install, run_helper, wm):
    """The user moved on to another virtual desktop: starting the helper again
    shows the first window on the desktop the user is on, active."""
    install.add_module()
    x = XServer(wm)
    try:
        wmctrl(x, "-n", 2)
        helper = run_helper(install.folder, x=x)
        window = helper.window()
        helper.module_columns()
        assert wait_until(lambda: x.screen.active() == window.id, 5)
        wmctrl(x, "-s", 1)
        assert wait_until(lambda: current_desktop(x) == 1, 5), current_desktop(x)
        second = run_helper(install.folder, x=x)
        assert second.wait(timeout=10) == 255
        assert wait_until(lambda: desktop_of(x, window) == current_desktop(x), 5), \
            (desktop_of(x, window), current_desktop(x))
        assert wait_until(lambda: x.screen.active() == window.id, 5), x.screen.active()
        helper.press(window, "Escape")
        assert helper.wait() == 255
    finally:
        x.stop()


@pytest.mark.parametrize("wm", ["openbox", "mutter"])
def test_only_the_running_helpers_window_is_brought_forward(install, run_helper, wm):
    """Another program's window titled as the helper's, of another process of
    the user's, mapped before the helper's: starting the helper again brings
    the running helper's window forward, never that one."""
    install.add_module()
    x = XServer(wm)
    try:
        screen = x.screen
        atom = screen.display.intern_atom
        decoy = screen.root.create_window(0, 0, 300, 200, 0, X.CopyFromParent)
        decoy.set_wm_name(TITLE)
        decoy.change_property(atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, TITLE.encode())
        decoy.change_property(atom("_NET_WM_PID"), Xatom.CARDINAL, 32, [os.getpid()])
        decoy.set_wm_client_machine(socket.gethostname())
        decoy.map()
        screen.display.sync()
        assert wait_until(lambda: x.screen.active() == decoy.id, 5), x.screen.active()
        helper = run_helper(install.folder, x=x)
        window = helper.window()
        helper.module_columns()
        helper.xdotool("windowminimize", window.id)
        assert wait_until(lambda: iconic(x, window), 5)
        second = run_helper(install.folder, x=x)
        assert second.wait(timeout=10) == 255
        assert wait_until(lambda: not iconic(x, window), 5)
        assert wait_until(lambda: x.screen.active() == window.id, 5), (x.screen.active(), window.id, decoy.id)
        decoy.destroy()
        helper.press(window, "Escape")
        assert helper.wait() == 255
    finally:
        x.stop()


def test_a_second_start_never_waits_for_a_stopped_first(install, run_helper, desktop):
    """The window manager is asked, not the first helper: a first helper whose
    event loop is stopped keeps the second waiting for nothing."""
    install.add_module()
    helper = run_helper(install.folder, x=desktop)
    window = helper.window()
    helper.module_columns()
    os.kill(helper.pid, signal.SIGSTOP)
    try:
        second = run_helper(install.folder, x=desktop)
        assert second.wait(timeout=10) == 255
    finally:
        os.kill(helper.pid, signal.SIGCONT)
    helper.press(window, "Escape")
    assert helper.wait() == 255


def test_never_maximised(install, run_helper, desktop):
    install.add_module()
    helper = run_helper(install.folder, x=desktop)
    window = helper.window()
    helper.module_columns()
    wmctrl(desktop, "-i", "-r", hex(window.id), "-b", "add,maximized_vert,maximized_horz")
    # Refused, or (fluxbox) undone at once: a whole second at the fixed size.
    fixed = lambda: desktop.screen.visible_frame(window)[2:] == (644, 580)  # noqa: E731
    assert wait_until(lambda: stays(fixed, 1), 8), desktop.screen.visible_frame(window)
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
    assert stays(lambda: desktop.screen.visible_frame(window)[:2] == (300, 200), 1.5), \
        desktop.screen.visible_frame(window)
    helper.close_box(window)
    assert helper.wait() == 255
