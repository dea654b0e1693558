"""The guard's lock files: kept out of the home folder where there is a
runtime folder, never left behind by a burst of ending signals, untouched by
the children the helper starts, and one helper per logon of each machine
when two machines share the home folder."""
import contextlib
import fcntl
import os
import pwd
import shutil
import signal
import subprocess
import tempfile
import threading
import time
from pathlib import Path

import pytest

from helper import lock_files, wait_until
from processes import mount_namespace_options
from product import BUILD, LOCK_PREFIX, START_SERVER, TITLE, Installation


@pytest.fixture
def home(tmp_path):
    folder = tmp_path / "home"
    folder.mkdir(mode=0o700)
    return folder


BURST = [signal.SIGINT, signal.SIGHUP, signal.SIGTERM, signal.SIGUSR1, signal.SIGQUIT, signal.SIGALRM]


def test_bursts_of_ending_signals_leave_no_lock_file(install, run_helper, runtime_dir, home):
    """A session manager's TERM then HUP, a terminal closed during Ctrl+C:
    the first signal's clean-up is never cut short by the next."""
    install.add_module()
    left_behind = []
    for round_number in range(100):
        helper = run_helper(install.folder, extra_env={"HOME": str(home)})
        helper.window()
        assert lock_files(runtime_dir), round_number
        for sig in BURST[round_number % len(BURST):] + BURST[:round_number % len(BURST)]:
            os.kill(helper.pid, sig)
        assert helper.wait(timeout=10) == 255
        if lock_files(runtime_dir, home):
            left_behind.append((round_number, lock_files(runtime_dir, home)))
            for path in lock_files(runtime_dir, home):
                os.unlink(path)
    assert left_behind == []


def system_runtime_folder():
    return Path(f"/run/user/{os.geteuid()}").is_dir()


def test_after_sigkill_nothing_is_left_outside_the_runtime_folder(install, run_helper, runtime_dir,
                                                                  home):
    """Where the system gives the user a runtime folder; without one, the
    home folder holds a lock too, which the next start takes over and
    removes at its end."""
    install.add_module()
    env = {"HOME": str(home)}
    helper = run_helper(install.folder, extra_env=env)
    helper.window()
    helper.process.kill()
    helper.wait()
    if system_runtime_folder():
        assert lock_files(home) == []
    after = run_helper(install.folder, extra_env=env)
    after.close_box(after.window())
    assert after.wait() == 255
    assert lock_files(runtime_dir, home) == []


def test_without_the_systems_runtime_folder_the_home_folder_holds_a_lock_naming_the_machine(
        install, run_helper, home):
    install.add_module()
    env = {"HOME": str(home), "XDG_RUNTIME_DIR": None}
    if system_runtime_folder():
        pytest.skip("this machine gives the user a runtime folder")
    helper = run_helper(install.folder, extra_env=env)
    helper.window()
    [lock] = lock_files(home)
    id = machine_id()
    assert lock.endswith(f" on machine {id[:12]}" if id else f" on {os.uname().nodename}"), lock
    second = run_helper(install.folder, extra_env=env)
    assert second.wait() == 255
    helper.close_box(helper.window())
    assert helper.wait() == 255
    assert lock_files(home) == []


def machine_id():
    for path in ("/etc/machine-id", "/var/lib/dbus/machine-id"):
        with contextlib.suppress(OSError):
            first = Path(path).read_text().split("\n")[0].split()
            if first:
                return first[0]
    return ""


# Both machine-id files read empty, as on a machine that has none.
WITHOUT_MACHINE_ID = ("for id in /etc/machine-id /var/lib/dbus/machine-id; do "
                      "if [ -f \"$id\" ]; then mount --bind /dev/null \"$id\"; fi; done; ")


@pytest.mark.parametrize("machine", ["with a machine id", "without one"])
def test_a_new_host_name_under_a_running_helper_is_the_same_machine(install, run_helper, home, machine):
    """A host name changes while a helper runs (hostnamectl, a name from
    DHCP): a second helper still finds the first one's home lock, also on a
    machine without a machine id, which the kernel's boot id then names. Both
    run in one UTS (and mount) namespace of their own, the first named
    hosta, the second hostc."""
    if system_runtime_folder():
        pytest.skip("this machine gives the user a runtime folder")
    if os.geteuid() != 0:
        pytest.skip("a UTS namespace of its own needs root")
    with_id = machine == "with a machine id"
    if with_id and not machine_id():
        pytest.skip("this machine has no machine id")
    install.add_module()
    env = {"HOME": str(home), "XDG_RUNTIME_DIR": None}
    hide_id = "" if with_id else WITHOUT_MACHINE_ID
    namespaces = ["--uts"] if with_id else mount_namespace_options(["--uts", "--mount"])
    if namespaces is None:
        pytest.skip("no mount namespace of its own can be made here")
    first = run_helper(install.folder, extra_env=env,
                       wrapper=f'exec unshare {" ".join(namespaces)} sh -c \'{hide_id}hostname hosta && exec "$0"\' "$0"')
    first.window()
    [lock] = lock_files(home)
    assert (" on machine " in lock) == with_id and (" on boot " in lock) != with_id, lock
    second = run_helper(install.folder, extra_env=env,
                        # Entering a mount namespace sets the root to the
                        # namespace's own (outside a pristine root's chroot):
                        # the first helper's root and folder are taken too.
                        wrapper=f'exec nsenter --target {first.pid} --uts'
                                + ('' if with_id else ' --mount --root --wd')
                                + ' sh -c \'hostname hostc && exec "$0"\' "$0"')
    assert second.wait() == 255
    assert len(first.screen.find(TITLE)) == 1
    first.close_box(first.window())
    assert first.wait() == 255
    assert lock_files(home) == []


@pytest.mark.parametrize("held", [False, True], ids=["stale", "held elsewhere"])
def test_an_earlier_helpers_home_lock_goes_unless_held(install, run_helper, plain_x, runtime_dir,
                                                        home, held):
    """Earlier helpers kept a lock file in the home folder too, named by the
    logon alone; one that nobody holds goes at the next start. One that is
    held may be another machine's, sharing the home folder: it stays."""
    if not system_runtime_folder():
        pytest.skip("without the system's runtime folder the home folder is in use")
    install.add_module()
    user = pwd.getpwuid(os.geteuid()).pw_name
    earlier = home / f"{LOCK_PREFIX}{user} @{plain_x.env()['DISPLAY']}"
    earlier.write_bytes(b"")
    holder = open(earlier, "rb")
    if held:
        fcntl.flock(holder, fcntl.LOCK_EX)
    try:
        helper = run_helper(install.folder, extra_env={"HOME": str(home)})
        window = helper.window()
        assert earlier.exists() == held
        helper.close_box(window)
        assert helper.wait() == 255
    finally:
        holder.close()


class ChildSignaller(threading.Thread):
    """Sends SIGTERM to every new descendant of `pid` the moment it appears
    in /proc, as a session that ends its jobs, or a careless script, would."""

    def __init__(self, pid):
        super().__init__(daemon=True)
        self.pid = pid
        self.seen = set()
        self.stopping = False

    def children(self, pid):
        found = []
        try:
            for task in os.listdir(f"/proc/{pid}/task"):
                with open(f"/proc/{pid}/task/{task}/children") as listed:
                    found.extend(int(p) for p in listed.read().split())
        except OSError:
            pass
        return found

    def run(self):
        while not self.stopping:
            frontier = [self.pid]
            while frontier:
                pid = frontier.pop()
                for child in self.children(pid):
                    frontier.append(child)
                    if child not in self.seen:
                        self.seen.add(child)
                        try:
                            os.kill(child, signal.SIGTERM)
                        except ProcessLookupError:
                            pass


def test_signalled_launcher_children_leave_the_helper_its_locks(install, run_helper, runtime_dir):
    install.add_module()
    install.add_application()
    helper = run_helper(install.folder)
    window = helper.window()
    helper.module_columns()
    locks = lock_files(runtime_dir)
    assert locks
    signaller = ChildSignaller(helper.pid)
    signaller.start()
    try:
        for _ in range(50):
            helper.click(window, *START_SERVER)
    finally:
        signaller.stopping = True
        signaller.join()
    # The reaper is the helper's only child from the start; every click added more.
    assert len(signaller.seen) > 50
    assert not helper.ended()
    assert lock_files(runtime_dir) == locks
    second = run_helper(install.folder)
    assert second.wait() == 255
    assert helper.screen.find(TITLE)
    helper.close_box(window)
    assert helper.wait() == 255


# One machine of two that share a home folder: its own host name, machine id,
# network (so its own abstract X socket), /tmp and runtime folders, its own
# Xvfb on :0. It starts the helper and reports whether its window came up,
# then holds it until the test says stop.
MACHINE = r'''
set -eu
hostname "$MACHINE_NAME"
mount -t tmpfs tmpfs /tmp
printf '%s\n' "$(printf '%s' "$MACHINE_NAME" | md5sum | cut -c1-32)" >/tmp/machine-id
for id in /etc/machine-id /var/lib/dbus/machine-id; do
    if [ -f "$id" ]; then mount --bind /tmp/machine-id "$id"; fi
done
mkdir -p /run/user
mount -t tmpfs tmpfs /run/user
if [ "$WITH_RUNTIME" = 1 ]; then mkdir -m 700 "/run/user/$(id -u)"; fi
Xvfb :0 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 200); do [ -S /tmp/.X11-unix/X0 ] && break; sleep 0.05; done
export DISPLAY=:0
unset XDG_RUNTIME_DIR
[ "$WITH_RUNTIME" = 1 ] && export XDG_RUNTIME_DIR="/run/user/$(id -u)"
cd "$INSTALL"
WXTRACE=quillmark "$HELPER" 2>"$TRACE" &
helper=$!
if timeout 20 xdotool search --sync --name "$TITLE" >/dev/null 2>&1; then
    echo window
else
    echo "no window; helper status: $(kill -0 $helper 2>/dev/null && echo running || echo ended)"
fi
while [ ! -e "$STOP" ]; do sleep 0.05; done
kill $helper 2>/dev/null || true
wait $helper 2>/dev/null || true
kill $xvfb
'''


def machine_namespaces():
    """The unshare command line for a machine of its own, whose mounts never
    reach this one. Inside a chroot (a pristine root) the root is no mount
    point, so its propagation cannot be changed: there the mounts must be
    private already."""
    command = ["unshare", "--uts", "--net", "--mount", "--fork"]
    if subprocess.run(command + ["true"], capture_output=True).returncode == 0:
        return command
    if "shared:" in Path("/proc/self/mountinfo").read_text():
        pytest.skip("mount namespaces cannot be made private here")
    return command + ["--propagation", "unchanged"]


@pytest.mark.parametrize("with_runtime", [True, False], ids=["runtime folders", "home folder only"])
def test_two_machines_sharing_a_home_folder_each_get_their_window(with_runtime):
    if os.geteuid() != 0:
        pytest.skip("namespaces need root")
    unshare = machine_namespaces()
    # Not under /tmp, which each machine has its own of.
    shared = Path(tempfile.mkdtemp(prefix="quillmark-shared-home-", dir="/var/tmp"))
    try:
        install = Installation(shared / "Quillmark Server", BUILD)
        install.add_module()
        # The build folder may be under /tmp too.
        helper = install.folder / "QuillmarkServerHelper"
        shutil.copy(BUILD / "QuillmarkServerHelper", helper)
        home = shared / "home"
        home.mkdir()
        machines = []
        # Names of this run's own: the user database's home, which both machines
        # see too, is also every other test's.
        tag = shared.name.rsplit("-", 1)[-1].replace("_", "x")
        for name in (f"machine-a-{tag}", f"machine-b-{tag}"):
            env = dict(os.environ, MACHINE_NAME=name, WITH_RUNTIME=str(int(with_runtime)), HOME=str(home),
                       INSTALL=str(install.folder), HELPER=str(helper),
                       TRACE=str(shared / f"{name}.trace"), STOP=str(shared / "stop"), TITLE=TITLE,
                       NO_AT_BRIDGE="1")
            env.pop("DBUS_SESSION_BUS_ADDRESS", None)
            machines.append(subprocess.Popen(unshare + ["sh", "-c", MACHINE], env=env, stdout=subprocess.PIPE, text=True,
                                             stderr=open(shared / f"{name}.log", "w")))
            # The second machine starts while the first one's helper is up.
            first_line = machines[-1].stdout.readline().strip()
            traces = {p.name: p.read_text(errors="replace") for p in shared.iterdir()
                      if p.suffix in (".trace", ".log")}
            assert first_line == "window", (name, first_line, traces)
        print(traces)
        (shared / "stop").touch()
        for machine in machines:
            assert machine.wait(timeout=30) == 0
        assert lock_files(home) == []
    finally:
        (shared / "stop").touch()
        shutil.rmtree(shared, ignore_errors=True)


def thread_directed_signal(pid, tid, sig):
    """tgkill: the signal goes to that thread, as a session's TERM may reach
    the GUI thread (a process-directed one may be taken by any thread)."""
    import ctypes
    libc = ctypes.CDLL(None, use_errno=True)
    sys_tgkill = 234  # x86_64
    assert libc.syscall(sys_tgkill, pid, tid, sig) == 0, ctypes.get_errno()


@pytest.mark.parametrize("run", range(3))
def test_a_signal_during_the_clean_up_after_a_lost_display_leaves_no_lock(install, run_helper, home, run):
    """Log-out: the X server goes and the session's TERM follows at once, to
    the GUI thread that is cleaning up. Each removal is made slow (1.5 s, as
    on a network home) and the TERM comes 0.5 s into the first: every lock
    file still goes. Two home locks (HOME and the user database's home), so
    that one is still to be removed when the signal comes."""
    if system_runtime_folder():
        pytest.skip("this machine gives the user a runtime folder")
    if shutil.which("strace") is None:
        pytest.skip("needs strace")
    install.add_module()
    user_home = Path(pwd.getpwuid(os.geteuid()).pw_dir)
    if user_home.resolve() == home.resolve():
        pytest.skip("the user database's home is the test's own")
    from displays import XServer
    own = XServer(window_manager=False)
    try:
        # The user database's home holds the locks of every helper of the
        # user on this machine: this display's are this test's.
        def own_locks():
            return [lock for lock in lock_files(home, user_home) if f" @{own.display} " in lock]

        helper = run_helper(install.folder, x=own, extra_env={"HOME": str(home), "XDG_RUNTIME_DIR": None})
        helper.window()
        assert len(own_locks()) == 2, own_locks()
        tracer = subprocess.Popen(["strace", "-f", "-qq", "-o", "/dev/null", "-p", str(helper.pid),
                                   "-e", "trace=unlink,unlinkat", "-e", "inject=unlink,unlinkat:delay_enter=1500000"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Attached once the helper's threads show the tracer.
        assert wait_until(lambda: f"TracerPid:\t{tracer.pid}" in Path(f"/proc/{helper.pid}/status").read_text(), 10)
        own.screen.close()
        own.xvfb.kill()
        own.xvfb.wait()
        time.sleep(0.5)
        thread_directed_signal(helper.pid, helper.pid, signal.SIGTERM)
        assert helper.wait(timeout=30) == 255
        tracer.wait(timeout=30)
        assert own_locks() == []
    finally:
        for leftover in lock_files(user_home):
            if f" @{own.display} " in leftover:
                Path(leftover).unlink(missing_ok=True)
        own.state.exists() and shutil.rmtree(own.state, ignore_errors=True)
