"""Many helpers at once, a killed helper, two users, and a burst of clicks."""
import os
import time

from conftest import PEER_USER
from helper import stays, wait_until
from product import START_SERVER, TITLE
from processes import zombie_children


def test_sixteen_at_once_give_one_window(install, run_helper, plain_x):
    install.add_module()
    # Each waits at a shared gate, then all are let go at once.
    gate_read, gate_write = os.pipe()
    helpers = [run_helper(install.folder, gate=gate_read) for _ in range(16)]
    os.close(gate_read)
    os.write(gate_write, b"\n" * 16)
    os.close(gate_write)
    # The fifteen that find another helper end without starting the toolkit,
    # so they end first; then the one left shows its window.
    assert wait_until(lambda: sum(h.ended() for h in helpers) >= 15, 60), \
        [(h.process.poll(), h.stderr_text()) for h in helpers]
    running = [h for h in helpers if not h.ended()]
    assert len(running) == 1, [(h.process.poll(), h.stderr_text()) for h in helpers]
    running[0].window()
    windows = plain_x.screen.find(TITLE)
    assert len(windows) == 1
    owner = plain_x.screen.pid(windows[0])
    assert owner == running[0].pid
    others = [h for h in helpers if h.pid != owner]
    assert len(others) == 15
    for helper in others:
        assert helper.wait(timeout=20) == 255
        assert (helper.stdout, helper.stderr) == (b"", b"")
    assert stays(lambda: len(plain_x.screen.find(TITLE)) == 1, 0.5)

    [survivor] = [h for h in helpers if h.pid == owner]
    survivor.process.kill()
    survivor.wait()
    after = run_helper(install.folder)
    window = after.window()
    after.close_box(window)
    assert after.wait() == 255


def test_two_users_each_get_their_window(run_helper, plain_x, peer_user, peer_install):
    install, peer_runtime, peer_helper = peer_install
    mine = run_helper(install.folder)
    mine.window()
    peer = run_helper(install.folder, user=peer_user, executable=peer_helper,
                      extra_env={"XDG_RUNTIME_DIR": str(peer_runtime), "HOME": str(peer_runtime),
                                 "USER": PEER_USER, "LOGNAME": PEER_USER})
    peer.window()
    assert len(plain_x.screen.find(TITLE)) == 2

    # Each user still excludes a second helper of their own.
    again = run_helper(install.folder, user=peer_user, executable=peer_helper,
                       extra_env={"XDG_RUNTIME_DIR": str(peer_runtime), "HOME": str(peer_runtime)})
    assert again.wait() == 255
    for helper in (mine, peer):
        helper.close_box(helper.window())
        assert helper.wait() == 255


def test_a_burst_of_fifty_clicks_starts_fifty_applications(install, run_helper):
    install.add_module()
    install.add_application()
    helper = run_helper(install.folder)
    window = helper.window()
    helper.module_columns()
    left, top, _, _ = helper.screen.client_rect(window)
    helper.xdotool("mousemove", left + START_SERVER[0], top + START_SERVER[1], "sleep", "0.1",
                   "click", "--repeat", 50, "--delay", 20, 1)
    runs = wait_until(lambda: len(install.application_runs()) >= 50 and install.application_runs(), 20)
    assert len(runs) == 50
    assert len({r["pid"] for r in runs}) == 50
    # The last launch's intermediate process may have ended a moment before
    # the helper, busy on a loaded machine, collects it: it must be collected
    # soon, not already.
    assert wait_until(lambda: zombie_children(helper.pid) == [], 10), zombie_children(helper.pid)
    # Still answering: the Escape key ends it at once.
    started = time.monotonic()
    helper.press(window, "Escape")
    assert helper.wait(timeout=10) == 255
    assert time.monotonic() - started < 5
