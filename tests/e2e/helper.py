"""The helper as a person meets it: a process, its window, its texts."""
import os
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

import pyatspi

TITLE = "Merrow Quillmark Server Helper: About"
INFO_TITLE = "Merrow Quillmark Server Helper Information"
ERROR_TITLE = "Merrow Quillmark Server Helper Error"
LOCK_PREFIX = "Merrow Quillmark Server-"
# The Start Server button's middle, in client coordinates.
START_SERVER = (570, 485)


def missing_text(path):
    """The missing-module message for a module path."""
    return f"The module 'Merrow Quillmark Server' could not be found.\n{path}"


class Installation:
    """An installation folder with stand-ins for the product's own programs."""

    def __init__(self, folder, build):
        self.folder = Path(folder)
        self.build = Path(build)
        (self.folder / "cli").mkdir(parents=True, exist_ok=True)

    @property
    def module(self):
        return self.folder / "cli" / "Quillmark.exe"

    @property
    def application(self):
        return self.folder / "Merrow Quillmark.exe"

    def add_module(self, output=None, **config):
        shutil.copy(self.build / "standins" / "module_standin", self.module)
        if output is not None:
            Path(str(self.module) + ".out").write_bytes(output)
        Path(str(self.module) + ".cfg").write_text(
            "".join(f"{key}={value}\n" for key, value in config.items()))

    def add_application(self, **config):
        shutil.copy(self.build / "standins" / "desktop_standin", self.application)
        Path(str(self.application) + ".cfg").write_text(
            "".join(f"{key}={value}\n" for key, value in config.items()))

    def module_runs(self):
        path = Path(str(self.module) + ".runs")
        if not path.exists():
            return []
        return [line for line in path.read_bytes().decode("utf-8", "surrogateescape").split("\n") if line]

    def module_report(self):
        """What the module inherited on its last run (it needs report=1)."""
        path = Path(str(self.module) + ".proc")
        if not path.exists():
            return None
        report = {"env": []}
        for line in path.read_bytes().decode("utf-8", "surrogateescape").split("\n"):
            key, _, value = line.partition("=")
            if key == "env":
                report["env"].append(value)
            elif key:
                report[key] = value
        return report

    def application_runs(self):
        path = Path(str(self.application) + ".runs")
        if not path.exists():
            return []
        runs = []
        for line in path.read_bytes().decode("utf-8", "surrogateescape").split("\n"):
            if line:
                fields = dict(part.split("=", 1) for part in line.split("\t"))
                fields["args"] = fields["args"].split("|") if fields["args"] else []
                runs.append(fields)
        return runs


def wait_until(condition, timeout=10.0, step=0.05):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(step)
    return condition()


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

    def window(self, title=TITLE, timeout=20):
        def mine():
            return [w for w in self.screen.find(title) if self.screen.pid(w) == self.pid]
        windows = wait_until(mine, timeout)
        assert windows, f"no window {title!r} of pid {self.pid}"
        self.window_seconds = time.monotonic() - self.started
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

    def labels(self, role="label", within=None, timeout=20):
        """Texts of the accessible objects of `role` in the window named `within`."""
        def collect():
            found = []
            app = self.accessible_app(timeout)
            for i in range(app.childCount):
                top = app.getChildAtIndex(i)
                if within is not None and top.name != within:
                    continue
                stack = [top]
                while stack:
                    node = stack.pop()
                    if node.getRoleName() == role:
                        found.append(node.name)
                    stack.extend(reversed([node.getChildAtIndex(j) for j in range(node.childCount)]))
            return found
        return wait_until(collect, timeout, 0.1)

    def layout(self, within=TITLE, timeout=20):
        """(role, name, (x, y, width, height) in client coordinates, point size
        or None) of each accessible object in the window named `within`."""
        def collect():
            found = []
            app = self.accessible_app(timeout)
            for i in range(app.childCount):
                top = app.getChildAtIndex(i)
                if top.name != within and within not in top.name:
                    continue
                stack = [top]
                while stack:
                    node = stack.pop()
                    extents = node.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
                    size = None
                    try:
                        attributes = dict(a.split(":", 1) for a in
                                          node.queryText().getDefaultAttributes().split(";") if ":" in a)
                        size = float(attributes["size"])
                    except Exception:
                        pass
                    found.append((node.getRoleName(), node.name,
                                  (extents.x, extents.y, extents.width, extents.height), size))
                    stack.extend(node.getChildAtIndex(j) for j in range(node.childCount))
            return found
        return wait_until(collect, timeout, 0.1)

    def module_columns(self):
        labels = self.labels(within=TITLE)
        # The Modules and Server captions come first and third; the columns follow the first.
        names, versions = labels[1], labels[2]
        return names, versions
