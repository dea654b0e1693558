"""However the helper is started or ended, it shows its window or ends with
-1, the module ends with it, and no lock file stays behind: closed standard
handles, every signal that ends a process, SIGKILL, and one helper per user
and display whatever the environment says."""
import contextlib
import os
import signal
import subprocess
import time
from pathlib import Path

import pytest
from gi.repository import GLib

from displays import XServer
from helper import lock_files, wait_until
from product import BUILD, TITLE
from processes import running_from


CRASH_SIGNALS = {signal.SIGSEGV, signal.SIGBUS, signal.SIGILL, signal.SIGFPE, signal.SIGABRT}

# GLib newer than Debian 12's 2.74 asserts in its task pool where no thread
# can be made, where 2.74 ended through g_error.
GLIB_ABORTS_WITHOUT_THREADS = GLib.check_version(2, 75, 0) is None


def caught_signals(pid):
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("SigCgt:"):
            return int(line.split()[1], 16)
    return 0


CLOSED = {"stdin": "<&-", "stdout": ">&-", "stderr": "2>&-", "all three": "<&- >&- 2>&-"}


@pytest.mark.parametrize("which", CLOSED, ids=list(CLOSED))
def test_closed_standard_handles_never_hang_it(install, run_helper, runtime_dir, which):
    """With a handle closed the display connection or a lock file would take
    its number, and the first trace or toolkit message would go into it."""
    install.add_module()
    for attempt in range(4):
        helper = run_helper(install.folder, wrapper=f'exec "$0" {CLOSED[which]}',
                            extra_env={"WXTRACE": "quillmark", "G_MESSAGES_DEBUG": "all"})
        window = helper.window()
        helper.module_columns()
        locks = lock_files(runtime_dir)
        assert len(locks) == 1 and Path(locks[0]).stat().st_size == 0, (attempt, locks)
        helper.press(window, "Escape")
        assert helper.wait() == 255, attempt
        assert lock_files(runtime_dir) == []


# Every signal whose default action ends a process, but SIGPIPE, which the
# helper ignores, and those the earlier tests cover (TERM, HUP, INT).
ENDING = ["SIGQUIT", "SIGUSR1", "SIGUSR2", "SIGALRM", "SIGVTALRM", "SIGPROF", "SIGXCPU", "SIGXFSZ",
          "SIGIO", "SIGPWR", "SIGRTMIN"]
CRASHES = ["SIGSEGV", "SIGABRT", "SIGBUS"]


def hung_module(install):
    """A module that hangs, with a child of its own in its process group."""
    install.add_module(b"tool 1.0\n", holder_ms=600000, after_ms=600000)


@pytest.mark.parametrize("phase", ["hung probe", "window up"])
@pytest.mark.parametrize("name", ENDING + CRASHES)
def test_every_ending_signal_ends_it_cleanly(install, run_helper, runtime_dir, name, phase):
    sig = getattr(signal, name)
    if phase == "hung probe":
        hung_module(install)
        helper = run_helper(install.folder)
        assert wait_until(lambda: len(running_from(install.module)) >= 2, 10)
    else:
        install.add_module()
        helper = run_helper(install.folder)
        helper.window()
    assert len(lock_files(runtime_dir)) == 1
    helper.process.send_signal(sig)
    status = helper.wait(timeout=10)
    if name in CRASHES:
        # Still a crash, for a debugger or the core dump (a sanitizer build
        # reports it and aborts).
        assert status in (-sig, -signal.SIGABRT), status
    else:
        assert status == 255, status
    assert wait_until(lambda: not running_from(install.module), 5), running_from(install.module)
    assert lock_files(runtime_dir) == []


def test_a_display_lost_while_the_toolkit_starts_leaves_nothing(install, run_helper, runtime_dir, tmp_path):
    """The X server goes (a log-out as the session starts the helper) at any
    moment from 0 to 150 ms into the start, in 10 ms steps, twice each: the
    helper ends with -1, or by the crash signal a library's start may meet
    (after its clean-up), never hangs, and leaves no lock file, in the runtime
    folder nor in a home folder."""
    install.add_module()
    home = tmp_path / "home"
    home.mkdir(mode=0o700)
    endings = {}
    for delay_ms in list(range(0, 151, 10)) * 2:
        x = XServer(False)
        try:
            helper = run_helper(install.folder, x=x, extra_env={"HOME": str(home)})
            time.sleep(delay_ms / 1000)
            x.xvfb.kill()
            x.xvfb.wait()
            status = helper.wait(timeout=20)
        finally:
            # The test's own connection went with the server.
            with contextlib.suppress(Exception):
                x.screen.close()
            x.screen.close = lambda: None
            x.stop()
        endings.setdefault(status, []).append(delay_ms)
        assert status == 255 or -status in CRASH_SIGNALS, (delay_ms, status, helper.stderr_text()[-2000:])
        assert lock_files(runtime_dir, home) == [], (delay_ms, status)
    print(f"\nendings by status: {endings}")


def test_sigkill_during_a_hung_probe_takes_the_module_along(install, run_helper):
    hung_module(install)
    helper = run_helper(install.folder)
    assert wait_until(lambda: len(running_from(install.module)) >= 2, 10)
    helper.process.send_signal(signal.SIGKILL)
    assert helper.wait(timeout=10) == -signal.SIGKILL
    assert wait_until(lambda: not running_from(install.module), 1), running_from(install.module)


def test_termination_is_handled_from_the_start(install, run_helper):
    """The handlers are in place before the toolkit starts: a SIGTERM as soon
    as the process catches it ends it as an ordinary run does."""
    install.add_module()
    helper = run_helper(install.folder)
    caught = wait_until(lambda: caught_signals(helper.pid) & (1 << (signal.SIGTERM - 1)), 10, step=0.001)
    assert caught
    helper.process.send_signal(signal.SIGTERM)
    assert helper.wait() == 255


def second_helper_env(variant, tmp_path, display):
    if variant == "XDG_RUNTIME_DIR unset":
        return {"XDG_RUNTIME_DIR": None}
    if variant == "XDG_RUNTIME_DIR missing":
        return {"XDG_RUNTIME_DIR": str(tmp_path / "no-such-folder")}
    if variant == "XDG_RUNTIME_DIR mode 500":
        folder = tmp_path / "read-only-runtime"
        folder.mkdir(mode=0o500)
        return {"XDG_RUNTIME_DIR": str(folder)}
    # The machine's own host name names the display too, but only over TCP,
    # which the test's X servers do not listen on; the unit tests cover it.
    number = display.lstrip(":")
    return {"DISPLAY": {"unix": f"unix:{number}", "unix screen": f"unix:{number}.0",
                        "unix/": f"unix/:{number}"}[variant]}


VARIANTS = ["XDG_RUNTIME_DIR unset", "XDG_RUNTIME_DIR missing", "XDG_RUNTIME_DIR mode 500", "unix",
            "unix screen", "unix/"]


@pytest.mark.parametrize("variant", VARIANTS)
def test_one_helper_per_user_and_display_whatever_the_environment(install, run_helper, plain_x,
                                                                  tmp_path, variant):
    install.add_module()
    first = run_helper(install.folder)
    window = first.window()
    env = second_helper_env(variant, tmp_path, plain_x.display)
    second = run_helper(install.folder, extra_env=env)
    assert second.wait(timeout=10) == 255
    assert (second.stdout, second.stderr) == (b"", b"")
    assert [w for w in plain_x.screen.find(TITLE)] == [window]
    first.close_box(window)
    assert first.wait() == 255


# Which output is a full pipe, and what writes into it: the helper's own
# trace, the toolkit's libraries' messages of every level (GLib writes its
# debug and info messages to the standard output).
PIPES = [
    ("stderr", {"WXTRACE": "quillmark"}),
    ("stdout", {"G_MESSAGES_DEBUG": "all"}),
    ("stderr", {"G_MESSAGES_DEBUG": "all", "WXTRACE": "quillmark"}),
]


@pytest.mark.parametrize("stream,variables", PIPES, ids=["trace", "GLib debug, stdout", "both, stderr"])
def test_tracing_into_a_pipe_nobody_drains(install, plain_x, runtime_dir, stream, variables):
    """Traces and messages are dropped where they would wait: the window still comes."""
    install.add_module()
    read_end, write_end = os.pipe()
    os.set_blocking(write_end, False)
    try:
        while True:
            os.write(write_end, b"x" * 4096)
    except BlockingIOError:
        pass
    os.set_blocking(write_end, True)
    env = dict(plain_x.env(), XDG_RUNTIME_DIR=str(runtime_dir), **variables)
    streams = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL, stream: write_end}
    process = subprocess.Popen([str(BUILD / "QuillmarkServerHelper")], cwd=str(install.folder), env=env,
                               stdin=subprocess.DEVNULL, **streams)
    os.close(write_end)
    try:
        window = wait_until(lambda: [w for w in plain_x.screen.find(TITLE)
                                     if plain_x.screen.pid(w) == process.pid], 20)
        assert window, "no window while the error output was full"
        plain_x.screen.request_close(window[0])
        assert process.wait(timeout=10) == 255
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
        os.close(read_end)


def test_at_the_process_limit_it_ends_as_an_ordinary_run(run_helper, peer_user, peer_install):
    """With RLIMIT_NPROC reached no thread can be made: the helper goes on
    without its font warm-up and its reaper, and where the toolkit itself
    cannot make one it ends with the toolkit's message, -1 and no lock file
    (root is not held to the limit, so another user runs it). GLib 2.84
    (Debian 13) no longer ends through its own error there: an assertion in
    its task pool, on a thread the helper never got, aborts the process. That
    end is accepted where GLib is newer than 2.74 (Debian 12), which ends
    through g_error; no lock file may be left either way."""
    install, home, helper_copy = peer_install
    helper = run_helper(install.folder, user=peer_user, wrapper='exec prlimit --nproc=1 "$0"',
                        executable=helper_copy,
                        extra_env={"XDG_RUNTIME_DIR": str(home), "HOME": str(home)})
    assert wait_until(lambda: helper.ended() or helper.screen.find(TITLE), 20)
    showed = not helper.ended()
    if showed:
        helper.close_box(helper.window())
    status = helper.wait()
    aborted_by_glib = GLIB_ABORTS_WITHOUT_THREADS and not showed and status == -signal.SIGABRT \
        and "g_task_thread_pool_init" in helper.stderr_text()
    assert status == 255 or aborted_by_glib, (status, helper.stderr_text())
    assert showed or aborted_by_glib or "Resource temporarily unavailable" in helper.stderr_text(), \
        helper.stderr_text()
    assert lock_files(home) == []
