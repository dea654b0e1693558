"""The helper's life cycle: it ends with -1 whatever ends it, leaves nothing
behind, and hands its children only what they should have."""
import os
import signal
import subprocess
import time

import pytest

from displays import XServer
from helper import lock_files, stays, wait_until
from product import BUILD, ERROR_TITLE, START_SERVER, TITLE
from processes import running_from

SIGNAL_BITS = {name: 1 << (number - 1) for name, number in
               [("INT", 2), ("QUIT", 3), ("PIPE", 13), ("TERM", 15), ("CHLD", 17), ("HUP", 1)]}


def module_that_cannot_start(install):
    install.module.write_bytes(b"#!/bin/sh\necho tool 2.0\n")
    install.module.chmod(0o644)


def act(helper, window, action):
    if action == "escape":
        helper.press(window, "Escape")
    elif action == "return":
        helper.press(window, "Return")
    else:
        helper.close_box(window)


def windows_left(x):
    return x.screen.find(TITLE) + x.screen.find(ERROR_TITLE)


def window_list_settled(helper, x):
    """Whether the helper has ended or its windows are the same in two looks a
    moment apart: a window closing goes after the action that closes it."""
    before = [w.id for w in windows_left(x)]
    time.sleep(0.2)
    return helper.ended() or before == [w.id for w in windows_left(x)]


# (main window's action, error box's action, which first)
ORDERS = [
    ("escape", "return", "main first"),
    ("escape", "return", "box first"),
    ("close", "close", "main first"),
    ("close", "close", "box first"),
]


@pytest.mark.parametrize("with_wm", [True, False], ids=["openbox", "no window manager"])
@pytest.mark.parametrize("main_action,box_action,order", ORDERS,
                         ids=[f"{m}-{b}-{o}" for m, b, o in ORDERS])
def test_ends_once_main_window_and_error_box_are_closed(install, run_helper, plain_x, wm_x,
                                                        runtime_dir, with_wm, main_action,
                                                        box_action, order):
    """While the box is up the main window does not act (a key for it goes to
    the box), so the user may have to close it once more; but as soon as no
    window is left, the helper has ended."""
    x = wm_x if with_wm else plain_x
    module_that_cannot_start(install)
    helper = run_helper(install.folder, x=x)
    window = helper.window()
    box = helper.window(ERROR_TITLE)
    steps = [(window, main_action), (box, box_action)]
    if order == "box first":
        steps.reverse()
    for target, action in steps:
        if target.id in [w.id for w in windows_left(x)]:
            act(helper, target, action)
        assert wait_until(lambda: helper.ended() or windows_left(x), 5)
        assert wait_until(lambda: window_list_settled(helper, x), 5)
    if x.screen.find(TITLE):
        assert not x.screen.find(ERROR_TITLE)
        act(helper, window, main_action)
    assert helper.wait(timeout=10) == 255
    assert lock_files(runtime_dir) == []
    assert not windows_left(x)


def test_error_box_comes_above_the_main_window_with_the_keyboard(install, run_helper, wm_x):
    module_that_cannot_start(install)
    helper = run_helper(install.folder, x=wm_x)
    window = helper.window()
    box = helper.window(ERROR_TITLE)
    stacking = wait_until(lambda: box.id in wm_x.screen.stacking() and wm_x.screen.stacking(), 5)
    assert stacking.index(box.id) > stacking.index(window.id)
    assert wait_until(lambda: wm_x.screen.active() == box.id, 5)
    # Return dismisses the box, not the main window behind it.
    helper.xdotool("key", "--clearmodifiers", "Return")
    assert wait_until(lambda: not wm_x.screen.find(ERROR_TITLE), 5)
    assert wm_x.screen.find(TITLE)
    assert not helper.ended()
    assert wait_until(lambda: wm_x.screen.active() == window.id, 5)
    helper.xdotool("key", "--clearmodifiers", "Escape")
    assert helper.wait(timeout=10) == 255


@pytest.mark.parametrize("sig", [signal.SIGTERM, signal.SIGHUP, signal.SIGINT],
                         ids=lambda s: s.name)
def test_termination_signal_ends_cleanly(install, run_helper, runtime_dir, sig):
    install.add_module()
    helper = run_helper(install.folder)
    helper.window()
    assert len(lock_files(runtime_dir)) == 1
    helper.process.send_signal(sig)
    assert helper.wait(timeout=5) == 255
    assert lock_files(runtime_dir) == []
    after = run_helper(install.folder)
    after.close_box(after.window())
    assert after.wait() == 255


def test_signal_during_a_hung_probe_ends_the_module_too(install, run_helper, runtime_dir):
    install.add_module(b"tool 1.0\n", sleep_ms=600000, holder_ms=600000)
    helper = run_helper(install.folder)
    assert wait_until(lambda: running_from(install.module), 10)
    helper.process.send_signal(signal.SIGTERM)
    assert helper.wait(timeout=5) == 255
    assert wait_until(lambda: not running_from(install.module), 5), running_from(install.module)
    assert lock_files(runtime_dir) == []


def test_lost_display_ends_cleanly(install, run_helper, runtime_dir):
    install.add_module()
    own = XServer(window_manager=False)
    try:
        helper = run_helper(install.folder, x=own)
        helper.window()
        own.screen.close()
        own.xvfb.kill()
        own.xvfb.wait()
        assert helper.wait(timeout=10) == 255
        assert lock_files(runtime_dir) == []
    finally:
        own.state.exists() and subprocess.run(["rm", "-rf", str(own.state)])


def test_sigchld_ignored_by_the_starter(install, run_helper):
    install.add_module(b"tool 4.2\n", report=1)
    helper = run_helper(install.folder, wrapper="trap '' CHLD; exec \"$0\"")
    window = helper.window(timeout=10)
    assert helper.window_seconds < 8
    names, versions = helper.module_columns()
    assert versions.split("\n\n") == ["Version: 4.2"] * 3
    report = install.module_report()
    assert int(report["sigign"], 16) & SIGNAL_BITS["CHLD"] == 0
    helper.close_box(window)
    assert helper.wait() == 255


def test_background_job_keeps_ignoring_interrupts(install, run_helper):
    """A shell starts a background job with SIGINT and SIGQUIT ignored; the
    helper keeps them so, but its children start with the defaults."""
    install.add_module(report=1)
    install.add_application()
    helper = run_helper(install.folder, wrapper="trap '' INT QUIT; exec \"$0\"")
    window = helper.window()
    helper.module_columns()
    helper.process.send_signal(signal.SIGINT)
    assert stays(lambda: helper.process.poll() is None, 0.5)
    helper.click(window, *START_SERVER)
    runs = wait_until(lambda: install.application_runs(), 5)
    ignored_by_module = int(install.module_report()["sigign"], 16)
    ignored_by_application = int(runs[0]["sigign"], 16)
    for name in ("INT", "QUIT", "PIPE", "CHLD"):
        assert ignored_by_module & SIGNAL_BITS[name] == 0, name
        assert ignored_by_application & SIGNAL_BITS[name] == 0, name
    helper.close_box(window)
    assert helper.wait() == 255


def test_children_get_only_what_they_should(install, run_helper):
    """An inherited descriptor stays with the helper, and both children get
    the environment the helper was started with, not the toolkit's changes."""
    install.add_module(report=1)
    install.add_application()
    helper = run_helper(install.folder, wrapper='exec 4</dev/null 7>/dev/null; exec "$0"',
                        extra_env={"QUILLMARK_MARKER": "from the starter"})
    window = helper.window()
    helper.module_columns()
    report = install.module_report()
    assert report["fds"] == "0,1,2"
    assert "QUILLMARK_MARKER=from the starter" in report["env"]
    assert not [e for e in report["env"] if e.startswith("G_FILENAME_ENCODING=")]

    helper.click(window, *START_SERVER)
    [run] = wait_until(lambda: install.application_runs(), 5)
    assert run["fds"] == "0,1,2"
    assert run["std"] == "/dev/null|/dev/null|/dev/null"
    assert run["filename_encoding"] == "-"
    assert run["marker"] == "from the starter"
    helper.close_box(window)
    assert helper.wait() == 255


@pytest.mark.parametrize("reader", ["reads on", "gone"])
def test_start_server_from_a_helper_whose_output_is_a_pipe(install, plain_x, runtime_dir, reader):
    """A reader of the helper's output sees its end when the helper ends, and
    the application never writes into that pipe."""
    install.add_module()
    install.add_application(linger_ms=1500)
    env = dict(plain_x.env(), XDG_RUNTIME_DIR=str(runtime_dir))
    process = subprocess.Popen([str(BUILD / "QuillmarkServerHelper")], cwd=str(install.folder), env=env,
                               stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        if reader == "gone":
            process.stdout.close()
            process.stderr.close()
        window = wait_until(lambda: [w for w in plain_x.screen.find(TITLE)
                                     if plain_x.screen.pid(w) == process.pid], 20)[0]
        left, top, _, _ = plain_x.screen.client_rect(window)
        subprocess.run(["xdotool", "mousemove", str(left + START_SERVER[0]), str(top + START_SERVER[1]),
                        "sleep", "0.1", "click", "1"], env=env, check=True)
        [run] = wait_until(lambda: install.application_runs(), 5)
        plain_x.screen.request_close(window)
        if reader == "reads on":
            started = time.monotonic()
            out, err = process.communicate(timeout=10)
            # The application still lingers; the pipe ended with the helper.
            assert time.monotonic() - started < 1.5
            assert os.path.exists(f"/proc/{run['pid']}")
            assert b"server overview started" not in out + err
        assert process.wait(timeout=10) == 255
        after = str(install.application) + ".after"
        assert wait_until(lambda: os.path.exists(after), 5)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def test_each_logon_of_a_user_has_its_own_helper(install, run_helper, plain_x, runtime_dir):
    """Two graphical logons share the user's runtime folder but not a display."""
    install.add_module()
    other = XServer(window_manager=False)
    try:
        first = run_helper(install.folder, x=plain_x)
        first.window()
        second = run_helper(install.folder, x=other)
        second.window()
        assert len(lock_files(runtime_dir)) == 2
        # Within one logon the guard still holds.
        again = run_helper(install.folder, x=other)
        assert again.wait(timeout=10) == 255
        assert (again.stdout, again.stderr) == (b"", b"")
        for helper in (first, second):
            helper.close_box(helper.window())
            assert helper.wait() == 255
        assert lock_files(runtime_dir) == []
    finally:
        other.stop()


def test_a_window_ended_before_its_first_idle_still_shows_the_failure(install, run_helper, wm_x):
    """The module's failure is shown once the window's run first idles. A
    window closed before then (the helper's first idle held back by a
    preload, as a loaded machine holds it back) still shows it, and the helper
    ends once the box is closed."""
    module_that_cannot_start(install)
    helper = run_helper(install.folder, x=wm_x, extra_env={
        "LD_PRELOAD": str(BUILD / "standins" / "liblate_first_idle.so"),
        "QUILLMARK_FIRST_IDLE_DELAY_MS": "20000",
        # The preload comes before the sanitizers' runtime in their build.
        "ASAN_OPTIONS": "verify_asan_link_order=0"})
    window = helper.window()
    assert not wm_x.screen.find(ERROR_TITLE)
    helper.press(window, "Escape")
    assert wait_until(lambda: not wm_x.screen.find(TITLE), 10)
    box = helper.window(ERROR_TITLE)
    assert helper.process.poll() is None
    helper.press(box, "Return")
    assert helper.wait(timeout=10) == 255
    assert windows_left(wm_x) == []


def test_a_key_typed_as_the_window_appears_leaves_the_error_box_up(install, run_helper, wm_x):
    """The box comes up just after the window: a key pressed before anyone
    could have read the box does not dismiss it."""
    module_that_cannot_start(install)
    for attempt in range(5):
        helper = run_helper(install.folder, x=wm_x)
        assert wait_until(lambda: wm_x.screen.find(TITLE), 20, step=0.002)
        helper.xdotool("key", "Escape")
        box = helper.window(ERROR_TITLE)
        assert stays(lambda: wm_x.screen.find(ERROR_TITLE), 0.5), attempt
        helper.press(box, "Return")
        assert wait_until(lambda: not wm_x.screen.find(ERROR_TITLE), 5), attempt
        if wm_x.screen.find(TITLE):
            helper.press(helper.window(), "Escape")
        assert helper.wait(timeout=10) == 255, attempt
