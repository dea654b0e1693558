"""What runs on the machine, read from /proc."""
import os
import subprocess
from pathlib import Path


def alive(pid):
    try:
        os.kill(pid, 0)
        return True
    except ProcessLookupError:
        return False


def running_from(executable):
    """Pids of live processes whose program is `executable`."""
    target = Path(executable).resolve()
    found = []
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            if state(int(entry.name)) != "Z" and (entry / "exe").resolve() == target:
                found.append(int(entry.name))
        except OSError:
            pass
    return found


def state(pid):
    text = Path(f"/proc/{pid}/stat").read_text()
    return text[text.rindex(")") + 2]


def zombie_children(parent):
    found = []
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            text = (entry / "stat").read_text()
        except OSError:
            continue
        fields = text[text.rindex(")") + 2:].split()
        if fields[0] == "Z" and int(fields[1]) == parent:
            found.append(int(entry.name))
    return found


def parent_of(pid):
    text = Path(f"/proc/{pid}/stat").read_text()
    return int(text[text.rindex(")") + 2:].split()[1])


def started_on_this_bus():
    """Pids of live processes that this process's session bus or its
    programs started (the bus's address in their environment) and that are
    no longer this process's own descendants: services a bus activates, and
    what they start, outlive it."""
    address = os.environ.get("DBUS_SESSION_BUS_ADDRESS", "").encode()
    found = []
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            pid = int(entry.name)
            environment = (entry / "environ").read_bytes().split(b"\0")
            if not address or b"DBUS_SESSION_BUS_ADDRESS=" + address not in environment or state(pid) == "Z":
                continue
            ancestor = pid
            while ancestor > 1 and ancestor != os.getpid():
                ancestor = parent_of(ancestor)
            if ancestor != os.getpid():
                found.append(pid)
        except (OSError, ValueError, IndexError):
            pass
    return found


def mount_namespace_options(options):
    """`options` for unshare (a new mount namespace among them), with the
    mounts' propagation left as it is where they cannot be made private: in a
    chroot whose root is no mount point (a pristine root's), which is safe
    only where no mount is shared. None where neither works."""
    if subprocess.run(["unshare", *options, "true"], capture_output=True).returncode == 0:
        return list(options)
    unchanged = [*options, "--propagation", "unchanged"]
    shared = " shared:" in Path("/proc/self/mountinfo").read_text()
    if not shared and subprocess.run(["unshare", *unchanged, "true"], capture_output=True).returncode == 0:
        return unchanged
    return None
