"""The window as a screen reader user hears it: Orca, Debian's screen reader,
started headless in the test's own session (it needs no audio device), its
debug file holding every utterance. Orca runs once per user at a time, and
Orca 48 does not start a second time in one session: the test command runs
each case in a session of its own (tests/e2e/run), one after another."""
import os
import re
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

import pyatspi
import pytest

from displays import XServer
from helper import wait_until
from processes import mount_namespace_options
from product import ABOUT_LINE, ERROR_TITLE, GUIDANCE, INFO_TITLE, TITLE
from test_window_managers import iconic

pytestmark = pytest.mark.skipif(shutil.which("orca") is None, reason="needs Orca")

ROWS = ["Merrow Quillmark Server, Version: 14.2.0.1187 (x64)",
        "Merrow Tessivo Add-on CLI, Version: 14.2.0.1187 (x64)",
        "Merrow Quillmark Dispatcher, Version: 14.2.0.1187 (x64)"]
# What is listened for: the about line's maker, city and country, and the
# guidance as one sentence after another (its line break is the window's).
ABOUT = " | ".join(ABOUT_LINE.split(" | ")[:3])
SPOKEN_GUIDANCE = GUIDANCE.replace(" \n", " ")
GUIDANCE_START = GUIDANCE.split(". ")[0] + "."
# Orca 48 says a control's key shortcut after its role; Orca 43 says a
# mnemonic only where the user asked for mnemonics.
ORCA_VERSION = int(re.search(r"(\d+)", subprocess.run(["orca", "--version"], capture_output=True, text=True).stdout
                             or "0").group(1)) if shutil.which("orca") else 0
SAYS_KEY_SHORTCUTS = ORCA_VERSION >= 48


# Orca writes its debug file through a block buffer, so the last utterance
# before it goes idle (often the window's) can sit unwritten for as long as
# nothing else happens. Orca opens the file itself, so it is started with that
# one file opened line-buffered.
LINE_BUFFERED_ORCA = """
import builtins, runpy, sys
debug_file = sys.argv[1]
open_as_orca_would = builtins.open
def open_debug_file_line_buffered(file, mode="r", *args, **kwargs):
    if file == debug_file and not args:
        kwargs.setdefault("buffering", 1)
    return open_as_orca_would(file, mode, *args, **kwargs)
builtins.open = open_debug_file_line_buffered
sys.argv = ["orca", "--replace", "--debug-file=" + debug_file]
runpy.run_path("/usr/bin/orca", run_name="__main__")
"""


# Orca's start-up ends every other Orca of the user that it can see (Orca 43
# sends SIGKILL to each process named "orca"), and without --replace refuses
# to start beside one: the test's Orca runs in a process namespace of its own,
# with its own /proc, so that it sees no process of the machine, the
# developer's own screen reader among them. Root makes one directly, another
# user in a user namespace of their own that maps them to themselves. Killed
# with Orca, the namespace ends everything Orca started.
def alone():
    """The unshare command line of a process namespace with its own /proc."""
    options = ["--pid", "--fork", "--mount-proc", "--kill-child"]
    if os.geteuid() != 0:
        options[0:0] = ["--user", "--map-current-user"]
    found = mount_namespace_options(options)
    if found is None:
        pytest.fail("no process namespace of its own for Orca: " +
                    subprocess.run(["unshare", *options, "true"], capture_output=True, text=True).stderr)
    return ["unshare", *found]


ALONE = alone()


class Orca:
    """Orca on the display of `x`, with settings of its own, alone in its
    process namespace."""

    def __init__(self, x):
        self.home = Path(tempfile.mkdtemp(prefix="quillmark-orca-"))
        self.debug = self.home / "orca-debug.txt"
        env = dict(x.env(), HOME=str(self.home), XDG_CONFIG_HOME=str(self.home / "config"),
                   XDG_DATA_HOME=str(self.home / "data"))
        env.pop("NO_AT_BRIDGE", None)
        # Without an audio device a speech server now and then stops
        # answering, and Orca waits on it for good, hearing nothing more;
        # each one started also outlived the test. Orca without one still
        # writes every utterance to its debug file.
        env["SPEECHD_CMD"] = "/bin/false"
        self.process = subprocess.Popen(ALONE + ["/usr/bin/python3", "-c", LINE_BUFFERED_ORCA, str(self.debug)],
                                        env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        assert wait_until(lambda: "Screen reader on." in self.said(), 60), self.said()[-2000:]

    def said(self):
        """Every utterance so far, one a line, the line breaks inside one
        kept as spaces."""
        try:
            text = self.debug.read_text(errors="replace")
        except FileNotFoundError:
            return ""
        # Orca 43 writes the voice right after the text, Orca 48 after a
        # space, and without a speech server "None" where it has none.
        spoken = re.findall(r"SPEECH OUTPUT: '(.*?)'(?:\s*\{|\s*voice=|\sNone$)", text, re.S | re.M)
        return "\n".join(re.sub(r"\s*\n\s*", " ", s) for s in spoken)

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.home, ignore_errors=True)


# mutter maps and activates the window before GTK has allocated it; openbox
# allocates it first.
@pytest.fixture(params=["openbox", "mutter"])
def reader(request, tmp_path):
    # The developer's own screen reader, as another process of the same user
    # named "orca": it must outlive the test's Orca.
    shutil.copy("/bin/sleep", tmp_path / "orca")
    bystander = subprocess.Popen([str(tmp_path / "orca"), "600"])
    try:
        x = XServer(request.param)
        orca = Orca(x)
        yield x, orca
        orca.stop()
        x.stop()
        assert bystander.poll() is None, "the test's Orca ended another Orca of the user"
    finally:
        bystander.kill()
        bystander.wait()


def utterance_with(orca, *parts, after=0):
    """The first utterance, from the `after`th on, with every part in it, in
    that order."""
    def in_order(line):
        at = 0
        for part in parts:
            at = line.find(part, at)
            if at < 0:
                return False
            at += len(part)
        return True
    return wait_until(lambda: next((line for line in orca.said().splitlines()[after:] if in_order(line)), None), 20)


def said_with_its_mnemonic(orca, button):
    """The focus comes to the button, with its mnemonic where Orca says one."""
    focus = utterance_with(orca, button, "button")
    assert focus, orca.said()
    if SAYS_KEY_SHORTCUTS:
        at = orca.said().splitlines().index(focus)
        assert utterance_with(orca, f"Alt+{button[0]}", after=at), orca.said().splitlines()[at:]


def utterances(orca):
    return len(orca.said().splitlines())


def test_the_window_is_read_as_it_appears(install, run_helper, reader):
    x, orca = reader
    install.add_module()
    helper = run_helper(install.folder, x=x)
    # Orca, the accessibility bus and its registry start with the session
    # here, just before the helper, whose toolkit registers with them while
    # it starts: on a loaded pristine root the helper waited, idle, for more
    # than one of D-Bus's 25 s calls there once.
    window = helper.window(timeout=60)
    # All a sighted user reads, in the order they read it.
    heard = utterance_with(orca, TITLE, "dialog", *ROWS, SPOKEN_GUIDANCE, ABOUT)
    assert heard, orca.said()
    # Each row once, with its own version, and the version column not again on its own.
    assert heard.count("Version: ") == 3, heard
    said_with_its_mnemonic(orca, "OK")
    # What a reader says after Start Server's name as the focus comes to it.
    [start] = [node for node in helper.walk(TITLE)
               if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == "Start Server"]
    assert start.description.startswith(GUIDANCE_START) and "\n" not in start.description, start.description
    helper.close_box(window)
    assert helper.wait() == 255


def test_the_missing_modules_box_is_read_as_it_appears(run_helper, reader, tmp_path):
    """Shown alone, before any window: read with its title and its whole
    message."""
    x, orca = reader
    helper = run_helper(tmp_path, x=x)
    box = helper.window(INFO_TITLE, timeout=60)
    heard = utterance_with(orca, INFO_TITLE, "dialog", "The module 'Merrow Quillmark Server' could not be found.",
                           f"{tmp_path}/cli/Quillmark.exe")
    assert heard, orca.said()
    said_with_its_mnemonic(orca, "OK")
    helper.press(box, "Return")
    assert helper.wait() == 255


def test_a_modules_failure_box_is_read_as_it_appears(install, run_helper, reader):
    """Shown above the window as the module cannot be run."""
    x, orca = reader
    install.module.write_bytes(b"#!/bin/sh\necho tool 2.0\n")
    install.module.chmod(0o644)
    helper = run_helper(install.folder, x=x)
    box = helper.window(ERROR_TITLE, timeout=60)
    heard = utterance_with(orca, ERROR_TITLE, "dialog", str(install.module))
    assert heard, orca.said()
    said_with_its_mnemonic(orca, "OK")
    helper.press(box, "Return")
    # A close asked for while the box is still up is the box's to refuse.
    assert wait_until(lambda: not helper.screen.find(ERROR_TITLE), 10)
    window = helper.window()
    helper.close_box(window)
    assert helper.wait() == 255


# Another program's window, from which the user starts the helper again.
LAUNCHER = """
import gi
gi.require_version("Gtk", "3.0")
from gi.repository import Gtk
window = Gtk.Window(title="Launcher")
window.add(Gtk.Label(label="Start the helper again"))
window.connect("destroy", Gtk.main_quit)
window.show_all()
Gtk.main()
"""


def test_the_window_is_read_again_as_a_second_start_brings_it_back(install, run_helper, reader):
    """The user minimised the window and starts the helper again from another
    program (a launcher here, read by its title as it comes up): the window comes
    back, and is read as it first appeared, with the button the focus is on."""
    x, orca = reader
    install.add_module()
    helper = run_helper(install.folder, x=x)
    window = helper.window(timeout=60)
    assert utterance_with(orca, TITLE, "dialog", *ROWS), orca.said()
    helper.press(window, "Tab")
    assert utterance_with(orca, "Start Server", "button"), orca.said()
    helper.xdotool("windowminimize", window.id)
    assert wait_until(lambda: iconic(x, window), 5)
    env = dict(x.env())
    env.pop("NO_AT_BRIDGE", None)
    launcher = subprocess.Popen(["/usr/bin/python3", "-c", LAUNCHER], env=env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        assert utterance_with(orca, "Launcher", "frame"), orca.said()
        before = utterances(orca)
        launcher.terminate()
        launcher.wait(timeout=10)
        second = run_helper(install.folder, x=x)
        assert second.wait(timeout=20) == 255
        heard = utterance_with(orca, TITLE, "dialog", *ROWS, SPOKEN_GUIDANCE, ABOUT, after=before)
        assert heard, orca.said().splitlines()[before:]
        assert utterance_with(orca, "Start Server", "button", after=before), orca.said().splitlines()[before:]
    finally:
        launcher.kill()
        launcher.wait()
    helper.press(window, "Escape")
    assert helper.wait() == 255
