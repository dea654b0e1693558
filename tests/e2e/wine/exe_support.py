"""What the Windows helper's tests under Wine share: the build, the
installation folders with the Windows stand-ins, closing a window as a user
would, the session's messages, the minimised state, and the desktop's font
and resolution."""
import contextlib
import os
import subprocess
import tempfile
import time
import warnings
from pathlib import Path

import pytest

from product import NAMES as PRODUCT_NAMES, TITLE, Installation

BUILD = os.environ.get("QUILLMARK_WINDOWS_BUILD_DIR")
needs_build = pytest.mark.skipif(not BUILD, reason="no Windows build (QUILLMARK_WINDOWS_BUILD_DIR)")

# The inspector prints a line end inside a text as the two characters \n.
NAMES = PRODUCT_NAMES.replace("\n", "\\n")


def module_rows(children):
    """The module rows' labels as the inspector lists the window's children:
    (names, versions), each in row order."""
    statics = [c for c in children if c["class"] == "Static"]
    return ([c for c in statics if c["text"] in NAMES.split("\\n\\n")],
            [c for c in statics if c["text"].startswith("Version: ")])


def module_columns(children):
    """Each column of the module rows as one text, an empty line between
    rows, as the Linux tests read them."""
    return tuple("\\n\\n".join(c["text"] for c in column) for column in module_rows(children))


def windows_installation(root, name):
    """An installation folder with the Windows stand-ins."""
    return Installation(Path(root) / name, BUILD, platform="win")


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


HELPER = Path(BUILD or ".") / "QuillmarkServerHelper.exe"


def close_box(wine, title):
    [window] = wine.x.screen.find(title)
    wine.x.screen.request_close(window)


def close(wine, process, title=TITLE):
    close_box(wine, title)
    try:
        return process.wait(timeout=60)
    except subprocess.TimeoutExpired:
        raise AssertionError(f"{title!r} still open 60 s after its close; {wine.report()}") from None


def send_session_message(wine, *message):
    out = subprocess.run(["wine", str(Path(BUILD) / "standins" / "send_session_message.exe"), TITLE, *message],
                         env=wine.env, capture_output=True, text=True, timeout=60, stdin=subprocess.DEVNULL)
    return out.stdout.strip()


def still_running(process, seconds=2):
    try:
        process.wait(timeout=seconds)
        return False
    except subprocess.TimeoutExpired:
        return True


def minimised(wine, title=TITLE):
    """Whether the window manager has the window iconic (WM_STATE 3)."""
    screen = wine.x.screen
    for window in screen.find(title, viewable=False):
        state = window.get_full_property(screen.display.intern_atom("WM_STATE"), 0)
        if state is not None and state.value[0] == 3:
            return True
    return False


@contextlib.contextmanager
def desktop_font(wine, face, points, dpi=96):
    """The desktop's message font and font resolution (LogPixels) for the
    programs started inside the block; both are put back after it. A new
    resolution takes a new session, as a log-on on Windows: the tests check
    the DPI their window got (`assert_dpi`) before anything else."""
    tool = str(Path(BUILD) / "standins" / "set_message_font.exe")

    def run_once(*args):
        # Files, not pipes: the Wine services it may start keep a pipe open.
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            status = subprocess.run(["wine", *args], env=wine.env, timeout=60, stdout=out, stderr=err).returncode
            out.seek(0)
            err.seek(0)
            return status, out.read().decode("utf-8", "replace").strip(), err.read().decode("utf-8", "replace")

    def run(*args):
        status, said, errors = run_once(*args)
        if status != 0:
            # Under two busy loops a core, the first run in a new prefix once
            # ended with 1: the second try is the report if it fails too.
            warnings.warn(f"{args[0]} ended with {status} and was run again; its errors: {errors[-2000:]!r}")
            time.sleep(1)
            status, said, errors = run_once(*args)
        assert status == 0, (args, status, errors[-4000:])
        return said

    def set_resolution(value):
        run("reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
            "/d", str(value), "/f")
        wine.new_session()

    before = run(tool, face, str(points)).split("\t")
    if dpi != 96:
        set_resolution(dpi)
        # The font's pixel height follows from the points at the new resolution.
        run(tool, face, str(points))
    try:
        yield
    finally:
        if dpi != 96:
            set_resolution(96)
        run(tool, *before)


def assert_dpi(window, dpi):
    """The DPI a test set is the one the helper's window has: a setting that
    never reached the helper would make every later check a check at 96."""
    assert window["dpi"] == dpi, (window["dpi"], dpi)


def message_font_scale(points, dpi):
    """How much a message font larger than Windows' 9 pt grows the layout, as
    a DPI does: its size, as whole pixels at the DPI give it, over 9 pt."""
    shown = round(points * dpi / 72) * 72 / dpi
    return max(1.0, shown / 9)


def inside(rect, area):
    x, y, w, h = rect
    left, top, width, height = area
    return x >= left and y >= top and x + w <= left + width and y + h <= top + height
