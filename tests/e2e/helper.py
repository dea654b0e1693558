"""The helper as a person meets it: a process, its window, its texts."""
import contextlib
import os
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

import pyatspi

from product import LOCK_PREFIX, NAMES, ROW_COUNT, TITLE

def wait_until(condition, timeout=10.0, step=0.05):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(step)
    return condition()


def stays(condition, seconds, step=0.05):
    """Whether `condition` holds the whole of `seconds`, looked at every
    `step`: False at the first look where it does not, so a test that means
    "nothing changes for a while" fails at the change, and says when."""
    deadline = time.monotonic() + seconds
    while True:
        if not condition():
            return False
        if time.monotonic() >= deadline:
            return True
        time.sleep(step)


class HelperRun:
    def __init__(self, executable, folder, env, screen, user=None, gate=None, wrapper=None):
        self.screen = screen
        self.env = env
        self.started = time.monotonic()
        # Files, not pipes: what the helper starts may keep them open after it ends.
        self._stdout = tempfile.TemporaryFile()
        self._stderr = tempfile.TemporaryFile()
        identity = {}
        if user is not None:
            identity = dict(user=user.pw_uid, group=user.pw_gid, extra_groups=[])
        command = [str(executable)]
        stdin = subprocess.DEVNULL
        if gate is not None:
            # A shell that waits for a line on the gate, then becomes the helper.
            command = ["/bin/sh", "-c", 'read _; exec "$0" </dev/null', str(executable)]
            stdin = gate
        elif wrapper is not None:
            # A shell line that ends by becoming the helper ("$0").
            command = ["/bin/sh", "-c", wrapper, str(executable)]
        self.process = subprocess.Popen(command, cwd=str(folder), env=env, stdin=stdin,
                                        stdout=self._stdout, stderr=self._stderr, **identity)

    @property
    def pid(self):
        return self.process.pid

    def wait(self, timeout=20):
        """Waits for the exit; keeps the exit status and the peak memory."""
        deadline = time.monotonic() + timeout
        while True:
            pid, status, usage = os.wait4(self.pid, os.WNOHANG)
            if pid:
                break
            if time.monotonic() > deadline:
                raise TimeoutError(f"the helper (pid {self.pid}) did not end")
            time.sleep(0.02)
        self.process.returncode = os.waitstatus_to_exitcode(status)
        self.peak_mb = usage.ru_maxrss / 1024
        self._stdout.seek(0)
        self._stderr.seek(0)
        self.stdout = self._stdout.read()
        self.stderr = self._stderr.read()
        return self.process.returncode

    def ended(self):
        """Whether the helper has exited, without collecting its status."""
        info = os.waitid(os.P_PID, self.pid, os.WEXITED | os.WNOHANG | os.WNOWAIT)
        return info is not None

    def stderr_text(self):
        self._stderr.seek(0)
        return self._stderr.read().decode("utf-8", "replace")

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def cpu_ticks(self):
        """The CPU time the helper has used so far, in clock ticks; None once
        it is gone."""
        try:
            fields = Path(f"/proc/{self.pid}/stat").read_text().rsplit(")", 1)[1].split()
            return int(fields[11]) + int(fields[12])
        except (OSError, IndexError, ValueError):
            return None

    def thread_stacks(self):
        """Where each of the helper's threads waits, for a report: gdb's
        backtraces where gdb is installed, else each thread's kernel wait."""
        if shutil.which("gdb"):
            try:
                return subprocess.run(["gdb", "-p", str(self.pid), "-batch", "-nx", "-ex", "thread apply all bt 25"],
                                      capture_output=True, text=True, timeout=60).stdout[-12000:]
            except subprocess.TimeoutExpired:
                pass
        waits = []
        for task in sorted(Path(f"/proc/{self.pid}/task").glob("*")):
            with contextlib.suppress(OSError):
                waits.append(f"{task.name} {(task / 'comm').read_text().strip()}: {(task / 'wchan').read_text()}")
        return "\n".join(waits)

    def lock_holders(self):
        """The guard's lock files where this helper looked, each with the pids
        that hold a lock on it, for a report on a helper that ended as a
        second one."""
        holders = {}
        with contextlib.suppress(OSError):
            for line in Path("/proc/locks").read_text().splitlines():
                fields = line.split()
                if len(fields) > 5 and fields[1] == "FLOCK":
                    holders.setdefault(fields[5].rsplit(":", 1)[-1], []).append(fields[4])
        folders = {self.env.get("XDG_RUNTIME_DIR"), self.env.get("HOME"), os.path.expanduser("~"),
                   f"/run/user/{os.geteuid()}"}
        found = []
        for folder in sorted(f for f in folders if f):
            for path in Path(folder).glob(f"*{LOCK_PREFIX}*"):
                with contextlib.suppress(OSError):
                    found.append(f"{path} held by {holders.get(str(path.stat().st_ino), [])}")
        return found

    def window(self, title=TITLE, timeout=30):
        """The helper's window titled `title`. `timeout` is how long the
        helper may go without a window and without using any CPU time: a
        start that a loaded machine slows down is waited for as long as it
        makes progress, one that waits on something that never comes fails.
        The default outlasts D-Bus's own 25 s for a call: the first GTK
        program of a new session waits, idle, for the accessibility bus,
        which a loaded machine can be slow to start (seen on a pristine
        root under two busy loops per core)."""
        def mine():
            return [w for w in self.screen.find(title) if self.screen.pid(w) == self.pid]
        windows = mine()
        last_ticks, idle_since = self.cpu_ticks(), time.monotonic()
        while not windows and time.monotonic() - idle_since < timeout and not self.ended():
            time.sleep(0.05)
            windows = mine()
            ticks = self.cpu_ticks()
            if ticks is not None and ticks != last_ticks:
                last_ticks, idle_since = ticks, time.monotonic()
        windows = windows or mine()
        if not windows and self.ended():
            raise AssertionError(f"no window {title!r}: pid {self.pid} ended with {self.wait()};"
                                 f" its errors: {self.stderr.decode('utf-8', 'replace')!r};"
                                 f" the guard's lock files: {self.lock_holders()}")
        assert windows, (f"no window {title!r} of pid {self.pid}, which made no progress for {timeout} s;"
                         f" its windows: {self.screen.windows_of(self.pid)};"
                         f" its threads:\n{self.thread_stacks()}")
        self.window_seconds = time.monotonic() - self.started
        self.screen.settle(windows[0])
        return windows[0]

    # Input, through the X server as a person's keyboard and mouse would.
    def xdotool(self, *args):
        subprocess.run(["xdotool", *map(str, args)], env=self.env, check=True,
                       capture_output=True, timeout=20)

    def press(self, window, key):
        self.xdotool("windowfocus", "--sync", window.id)
        self.xdotool("key", "--clearmodifiers", key)

    def click(self, window, x, y):
        left, top, _, _ = self.screen.client_rect(window)
        # No --sync: it waits for a motion that never comes when the pointer is there already.
        self.xdotool("mousemove", left + x, top + y, "sleep", "0.1", "click", 1)

    def close_box(self, window):
        self.screen.request_close(window)

    def close(self, window, timeout=20):
        """Closes the window with its close box; the helper's exit status."""
        self.close_box(window)
        return self.wait(timeout)

    # Texts, through the accessibility tree the toolkit exposes.
    def accessible_app(self, timeout=20):
        def find():
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                try:
                    if app is not None and app.get_process_id() == self.pid:
                        return app
                except Exception:
                    continue
            return None
        app = wait_until(find, timeout, 0.1)
        assert app is not None, "the helper is not in the accessibility tree"
        return app

    def walk(self, within=None, timeout=20):
        """The accessible objects of the window named `within` (any window
        when None), in reading order: each before its children."""
        app = self.accessible_app(timeout)
        for i in range(app.childCount):
            top = app.getChildAtIndex(i)
            if within is not None and top.name != within and within not in top.name:
                continue
            stack = [top]
            while stack:
                node = stack.pop()
                yield node
                stack.extend(reversed([node.getChildAtIndex(j) for j in range(node.childCount)]))

    def labels(self, within=None, timeout=20):
        """What the text controls of the window named `within` show, in order."""
        return wait_until(lambda: [shown_text(node) for node in self.walk(within, timeout)
                                   if node.getRole() in TEXT_ROLES], timeout, 0.1)

    def layout(self, within=TITLE, timeout=20):
        """(role, shown text or name, (x, y, width, height) in client
        coordinates, point size or None) of each accessible object in the
        window named `within`. Roles are pyatspi's constants: their names
        differ between AT-SPI releases (2.56 says "button" for a push
        button)."""
        def collect():
            found = []
            for node in self.walk(within, timeout):
                extents = node.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
                size = None
                try:
                    attributes = dict(a.split(":", 1) for a in
                                      node.queryText().getDefaultAttributes().split(";") if ":" in a)
                    size = float(attributes["size"])
                except Exception:
                    pass
                found.append((node.getRole(), shown_text(node),
                              (extents.x, extents.y, extents.width, extents.height), size))
            return found
        return wait_until(collect, timeout, 0.1)

    def module_columns(self):
        """The module rows' names and versions, each column as one text with
        an empty line between rows, as the window sets them."""
        labels = self.labels(within=TITLE)
        # The Modules caption comes first, then each row's name and version.
        rows = labels[1:1 + 2 * ROW_COUNT]
        return "\n\n".join(rows[0::2]), "\n\n".join(rows[1::2])

    def heard_versions(self):
        """Each module row's version column as a screen reader hears it, with
        its module's name: whole, where the window may show it cut."""
        names = NAMES.split("\n\n")

        def heard():
            found = [node.name for node in self.walk(TITLE) if node.getRole() in TEXT_ROLES
                     and any(node.name.startswith(name + ", ") for name in names)]
            return len(found) == ROW_COUNT and [name.split(", ", 1)[1] for name in found]
        return wait_until(heard, 20, 0.1)


# The roles of the objects that show a text. The version column is marked
# redundant: the name column's name says each version with its module.
TEXT_ROLES = (pyatspi.ROLE_LABEL, pyatspi.ROLE_REDUNDANT_OBJECT)


def shown_text(node):
    """The text an accessible object shows, which its name may say otherwise;
    its name where it shows none."""
    try:
        return node.queryText().getText(0, -1)
    except NotImplementedError:
        return node.name


def lock_files(*folders):
    """The guard's lock files in `folders`, as sorted paths."""
    return sorted(str(p) for folder in folders for p in Path(folder).iterdir() if p.name.startswith(LOCK_PREFIX))


# Rectangles are (x, y, width, height), as the accessibility tree gives them.
def right(rect):
    return rect[0] + rect[2]


def bottom(rect):
    return rect[1] + rect[3]


def starting_with(labels, prefix):
    return labels[next(k for k in labels if k.startswith(prefix))]


def union(rects):
    left, top = min(r[0] for r in rects), min(r[1] for r in rects)
    return left, top, max(map(right, rects)) - left, max(map(bottom, rects)) - top


def settled_labels(helper, screen, window, about_above_bottom=14):
    """(client width, client height, {first line: (rect, point size)}) of the
    window's texts, once the window manager has framed the window and the
    helper has put the about line its distance above the bottom edge. The
    module rows' labels are also there as their columns, "names" and
    "versions", each the rectangle around its rows and their one size."""
    def settled():
        _, _, width, height = screen.client_rect(window)
        texts = [(name, rect, size) for role, name, rect, size in helper.layout() if role in TEXT_ROLES]
        labels = {name.split("\n")[0]: (rect, size) for name, rect, size in texts}
        columns = {"names": [t for t in texts if t[0] in NAMES.split("\n\n")],
                   "versions": [t for t in texts if t[0].startswith("Version: ")]}
        for column, rows in columns.items():
            if len(rows) != ROW_COUNT or len({size for _, _, size in rows}) != 1:
                return None
            labels[column] = (union([rect for _, rect, _ in rows]), rows[0][2])
        about = next((v for k, v in labels.items() if k.startswith("Merrow Software")), None)
        return about and about[0][1] == height - about_above_bottom and (width, height, labels)

    found = wait_until(settled, 10)
    assert found, (screen.client_rect(window), helper.layout())
    return found
