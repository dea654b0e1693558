"""What runs on the machine, read from /proc."""
import os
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


def started_on_this_bus(name):
    """Pids of live processes named `name` that the session bus of this
    process started (its address in their environment): services a bus
    activates outlive it."""
    address = os.environ.get("DBUS_SESSION_BUS_ADDRESS", "").encode()
    found = []
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            if (entry / "comm").read_text().strip() != name:
                continue
            environment = (entry / "environ").read_bytes().split(b"\0")
            if address and b"DBUS_SESSION_BUS_ADDRESS=" + address in environment:
                found.append(int(entry.name))
        except OSError:
            pass
    return found
