"""The Windows helper, QuillmarkServerHelper.exe, end to end under Wine:
the window and its rows, copying them, the named mutex and the second start,
the error boxes, the window's place and its buttons' colours, Start Server
through CreateProcessA and the exact ANSI conversion, the end of the
session, and what the executable carries (icon, version, manifest)."""
import re
import struct
import subprocess
import time
from pathlib import Path

import pytest

from exe_support import (BUILD, HELPER, NAMES, close, close_box, minimised, module_columns, needs_build,
                         send_session_message, still_running, windows_installation, windows_path)
from helper import stays, wait_until
from product import ERROR_TITLE, INFO_TITLE, PANEL, TITLE

pytestmark = needs_build


def test_window_rows_and_exit_status(wine, tmp_path):
    folder = windows_installation(tmp_path, "Quillmark Server")
    folder.add_module()
    helper = wine.start(HELPER, folder.folder)
    window = wine.wait_window(TITLE)
    assert module_columns(window["children"]) == (NAMES, "\\n\\n".join(["Version: 14.2.0.1187 (x64)"] * 3))
    buttons = {c["id"]: c["text"] for c in window["children"] if c["class"] == "Button" and c["id"] in (0, 2)}
    assert buttons == {0: "&OK", 2: "Start Server"}
    runs = Path(str(folder.module) + ".runs").read_text(encoding="utf-8").splitlines()
    assert len(runs) == 3
    command, cwd, console = runs[0].split("\t")
    assert command == f'"{windows_path(folder.module)}" --version'
    assert cwd == windows_path(folder.folder)
    assert console == "console_window=no"
    assert close(wine, helper) == 255


@pytest.mark.parametrize("output", [
    b"\xef\xbb\xbfMerrow Quillmark Server 14.2.0.1187 (x64)\r\n",
    "\ufeffMerrow Quillmark Server 14.2.0.1187 (x64)\r\n".encode("utf-16-le"),
], ids=["UTF-8", "UTF-16"])
def test_a_line_with_a_byte_order_mark_shows_its_version(wine, tmp_path, output):
    """What .NET and PowerShell print: the mark says how the line reads, and
    no mark's character reaches the row."""
    folder = windows_installation(tmp_path, "Quillmark Server")
    folder.add_module(output)
    helper = wine.start(HELPER, folder.folder)
    window = wine.wait_window(TITLE)
    texts = module_columns(window["children"])[1]
    assert texts == "\\n\\n".join(["Version: 14.2.0.1187 (x64)"] * 3), texts
    assert close(wine, helper) == 255


def test_a_version_the_budget_cut_short_is_marked(wine, tmp_path):
    """A slow module has printed part of its line when the shared budget of
    10 s ends: its last word may be cut, and is marked so."""
    folder = windows_installation(tmp_path, "Quillmark Server")
    folder.add_module(b"Merrow Quillmark Server 14.2.0.118", after_ms=600000)
    helper = wine.start(HELPER, folder.folder)
    window = wine.wait_window(TITLE, timeout=90)
    texts = module_columns(window["children"])[1]
    assert texts == "\\n\\n".join(["Version: 14.2.0.118\u2026"] * 3), texts
    assert close(wine, helper) == 255


def started_with_focus(wine, tmp_path):
    """The helper started in a new installation folder, and its window (as
    the X server has it) with the keyboard's focus."""
    folder = windows_installation(tmp_path, "Quillmark Server")
    folder.add_module()
    helper = wine.start(HELPER, folder.folder)
    wine.wait_window(TITLE)
    [window] = wine.x.screen.find(TITLE)
    subprocess.run(["xdotool", "windowfocus", "--sync", str(window.id)], env=wine.x.env(), check=True, timeout=20)
    return helper, window


def press(wine, key):
    subprocess.run(["xdotool", "key", "--clearmodifiers", key], env=wine.x.env(), check=True, timeout=20)


def clipboard_text(wine):
    """The clipboard's text as another Windows program reads it; None where
    it holds none or is held open."""
    out = subprocess.run(["wine", str(Path(BUILD) / "standins" / "read_clipboard.exe")], env=wine.env,
                         capture_output=True, timeout=60, stdin=subprocess.DEVNULL)
    return out.stdout.decode("utf-8") if out.returncode == 0 else None


def test_ctrl_c_copies_the_facts_with_windows_line_ends(wine, tmp_path):
    """As a Windows message box copies its text: the title, each row as
    shown and the about line, read back by another program with
    GetClipboardData, its lines ended by CR LF."""
    folder = windows_installation(tmp_path, "Quillmark Server")
    folder.add_module()
    helper = wine.start(HELPER, folder.folder)
    wine.wait_window(TITLE)
    [window] = wine.x.screen.find(TITLE)
    env = wine.x.env()
    subprocess.run(["xdotool", "windowfocus", "--sync", str(window.id)], env=env, check=True, timeout=20)
    subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+c"], env=env, check=True, timeout=20)
    rows = [f"{name}: Version: 14.2.0.1187 (x64)" for name in NAMES.split("\\n\\n")]

    def copied():
        out = subprocess.run(["wine", str(Path(BUILD) / "standins" / "read_clipboard.exe")], env=wine.env,
                             capture_output=True, timeout=60, stdin=subprocess.DEVNULL)
        return out.returncode == 0 and out.stdout.decode("utf-8")

    text = wait_until(copied, 15, 0.5)
    assert text and text.startswith(TITLE + "\r\n") and "\r\n".join(rows) in text, text
    assert text.rstrip("\r\n").split("\r\n")[-1].startswith("Merrow Software"), text
    assert "\n" not in text.replace("\r\n", ""), text
    assert close(wine, helper) == 255


@pytest.mark.parametrize("held_ms,copied", [(200, True), (3000, False)], ids=["briefly", "for long"])
def test_a_clipboard_another_program_holds_open_shows_no_box(wine, tmp_path, held_ms, copied):
    """Another program holds the clipboard open as Ctrl+C is pressed: the copy
    is tried again for about half a second, so that a short hold still gets
    it, and never shows a box; the window keeps the keyboard (Escape ends
    it)."""
    holder = subprocess.Popen(["wine", str(Path(BUILD) / "standins" / "hold_clipboard.exe"), str(held_ms)],
                              env=wine.env, stdout=subprocess.PIPE, stdin=subprocess.DEVNULL, text=True)
    assert holder.stdout.readline().strip() == "held"
    helper, window = started_with_focus(wine, tmp_path)
    press(wine, "ctrl+c")
    assert holder.wait(timeout=60) == 0
    if copied:
        assert wait_until(lambda: (clipboard_text(wine) or "").startswith(TITLE + "\r\n"), 15, 0.5), \
            clipboard_text(wine)
    # No box came up: the helper's only window is the main one.
    assert [w["text"] for w in wine.windows("--all") if w["text"].startswith("Merrow Quillmark Server Helper")] \
        == [TITLE], wine.windows("--all")
    subprocess.run(["xdotool", "windowfocus", "--sync", str(window.id)], env=wine.x.env(), check=True, timeout=20)
    press(wine, "Escape")
    assert helper.wait(timeout=60) == 255


def test_second_instance_ends_silently(wine, tmp_path):
    folder = windows_installation(tmp_path, "Quillmark Server")
    folder.add_module()
    first = wine.start(HELPER, folder.folder)
    wine.wait_window(TITLE)
    second = wine.start(HELPER, folder.folder)
    assert second.wait(timeout=60) == 255
    assert len(wine.windows(TITLE)) == 1
    assert close(wine, first) == 255


def test_a_second_start_brings_the_minimised_window_forward(wine, tmp_path):
    folder = windows_installation(tmp_path, "Quillmark Server")
    folder.add_module()
    first = wine.start(HELPER, folder.folder)
    wine.wait_window(TITLE)
    assert send_session_message(wine, "minimise").startswith("answered")
    assert wait_until(lambda: minimised(wine), 10)
    second = wine.start(HELPER, folder.folder)
    assert second.wait(timeout=60) == 255
    assert wait_until(lambda: not minimised(wine), 10)
    [window] = wine.x.screen.find(TITLE)
    assert wait_until(lambda: wine.x.screen.active() == window.id, 10), wine.x.screen.active()
    assert len(wine.windows(TITLE)) == 1
    assert close(wine, first) == 255


def test_missing_module_box(wine, tmp_path):
    folder = windows_installation(tmp_path, "50% done")
    helper = wine.start(HELPER, folder.folder)
    box = wine.wait_window(INFO_TITLE)
    expected = ("The module 'Merrow Quillmark Server' could not be found.\\n"
                + windows_path(folder.module))
    assert any(expected in c["text"].replace("\\r", "") for c in box["children"])
    assert close(wine, helper, INFO_TITLE) == 255


def test_end_of_session_while_the_missing_module_box_is_up(wine, tmp_path):
    """The box comes before the main window; the end of the session still
    ends the helper as every run ends, with -1."""
    folder = windows_installation(tmp_path, "Quillmark Server")
    helper = wine.start(HELPER, folder.folder)
    wine.wait_window(INFO_TITLE)
    subprocess.run(["wine", "wineboot", "--end-session"], env=wine.env, timeout=120,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    assert helper.wait(timeout=60) == 255


def test_a_module_that_is_no_program_is_reported_with_its_path(wine, tmp_path):
    """Windows words this failure with a place for the program ("%1 is not a
    valid Win32 application."): the module's path stands there. (Wine starts
    an empty file as a program of its own, so a text file stands for both.)"""
    folder = windows_installation(tmp_path, "Quillmark Server")
    folder.module.write_bytes(b"echo tool 2.0\r\n")
    helper = wine.start(HELPER, folder.folder)
    box = wine.wait_window(ERROR_TITLE)
    texts = " ".join(c["text"] for c in box["children"])
    assert "Execution of command" in texts, texts
    assert "%1" not in texts, texts
    assert texts.count(windows_path(folder.module)) >= 2, texts
    close_box(wine, ERROR_TITLE)
    assert wait_until(lambda: not wine.x.screen.find(ERROR_TITLE), 10)
    assert close(wine, helper) == 255


def test_the_main_window_closed_by_another_program_while_its_error_box_is_up(wine, tmp_path):
    """The main window is kept until the box is gone, then closes with it:
    the box is never left alone on screen with the helper waiting for it."""
    folder = windows_installation(tmp_path, "Quillmark Server")
    folder.module.write_bytes(b"echo tool 2.0\r\n")
    helper = wine.start(HELPER, folder.folder)
    wine.wait_window(ERROR_TITLE)
    assert send_session_message(wine, "close").startswith("answered")
    assert still_running(helper)
    assert wine.x.screen.find(TITLE), "the main window went while its box was up"
    close_box(wine, ERROR_TITLE)
    assert helper.wait(timeout=60) == 255


def test_window_is_placed_as_asked_and_a_move_by_the_user_stays(wine, tmp_path):
    folder = windows_installation(tmp_path, "Quillmark Server")
    folder.add_module()
    helper = wine.start(HELPER, folder.folder)
    assert wine.wait_window(TITLE)["rect"] == (50, 50, 644, 580)
    # Moved at once, as a user would drag it.
    subprocess.run(["xdotool", "search", "--name", f"^{TITLE}$", "windowmove", "300", "200"],
                   env=wine.env, check=True, timeout=30)
    assert wait_until(lambda: wine.windows(TITLE)[0]["rect"][:2] != (50, 50), 10, 0.3)
    moved = wine.windows(TITLE)[0]["rect"]
    assert stays(lambda: wine.windows(TITLE)[0]["rect"] == moved, 2.5, 0.3), wine.windows(TITLE)[0]["rect"]
    assert close(wine, helper) == 255


@pytest.mark.parametrize("button_id", [2, 0], ids=["Start Server", "OK"])
def test_button_stays_dark_with_a_white_label_under_the_pointer(wine, tmp_path, button_id):
    folder = windows_installation(tmp_path, "Quillmark Server")
    folder.add_module()
    helper = wine.start(HELPER, folder.folder)
    window = wine.wait_window(TITLE)
    [button] = [c for c in window["children"] if c["id"] == button_id]
    x, y, w, h = button["rect"]
    screen = wine.x.screen
    # Drawn once the window has painted, which under load comes a moment
    # after Windows lists it.
    wait_until(lambda: screen.button_face_and_label(x, y, w, h, border=3)[1] >= 3 * 230, 10)
    at_rest = screen.button_face_and_label(x, y, w, h, border=3)
    screen.hover(wine.env, x + w // 2, y + h // 2)
    hovered = screen.button_face_and_label(x, y, w, h, border=3)
    for face, brightest in (at_rest, hovered):
        assert face == PANEL, (at_rest, hovered)
        assert brightest >= 3 * 230, (at_rest, hovered)
    subprocess.run(["xdotool", "mousemove", "5", "5"], env=wine.env, check=True, timeout=30)
    assert close(wine, helper) == 255


def test_oks_mnemonic_is_underlined_while_alt_is_held_and_alt_o_ends_the_helper(wine, tmp_path):
    """Windows shows mnemonics once the keyboard is in use (Wine from the
    start), and always while Alt is held down."""
    helper, x_window = started_with_focus(wine, tmp_path)
    window = wine.wait_window(TITLE)
    [ok] = [c for c in window["children"] if c["id"] == 0]
    x, y, w, h = ok["rect"]
    screen = wine.x.screen

    def longest_line():
        """The longest run of lit pixels on one row inside the focus mark:
        the underline, where the letters have none as long."""
        rows = screen.pixels(x + 5, y + 5, w - 10, h - 10)
        longest = 0
        for row in rows:
            run = 0
            for p in row:
                run = run + 1 if min(p) >= 110 else 0
                longest = max(longest, run)
        return longest

    subprocess.run(["xdotool", "keydown", "alt"], env=wine.x.env(), check=True, timeout=20)
    try:
        assert wait_until(lambda: longest_line() >= 5, 5), longest_line()
    finally:
        subprocess.run(["xdotool", "keyup", "alt"], env=wine.x.env(), check=True, timeout=20)
    press(wine, "alt+o")
    assert helper.wait(timeout=30) == 255


def click_start_server(wine, window):
    [button] = [c for c in window["children"] if c["id"] == 2]
    x, y, w, h = button["rect"]
    subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "sleep", "0.2", "click", "1"],
                   env=wine.env, check=True, timeout=30)


@pytest.mark.parametrize("name,starts", [("M\u00fcller Server", True), ("\u65e5\u672c Server", False)],
                         ids=["code page holds it", "code page cannot hold it"])
def test_start_server_through_the_ansi_command_line(wine, tmp_path, name, starts):
    folder = windows_installation(tmp_path, name)
    folder.add_module()
    folder.add_application()
    helper = wine.start(HELPER, folder.folder)
    window = wine.wait_window(TITLE)
    click_start_server(wine, window)
    if starts:
        runs = wait_until(folder.application_run_lines, 30, 0.2)
        assert len(runs) == 1
        command, cwd, console = runs[0].split("\t")
        assert command == f'"{windows_path(folder.application)}" showServerUI'
        assert cwd == windows_path(folder.folder)
        assert console == "console_window=no"
    else:
        assert stays(lambda: folder.application_run_lines() == [], 3), folder.application_run_lines()
    assert helper.poll() is None
    assert close(wine, helper) == 255


def test_executable_carries_its_icon_group_and_manifest():
    def resource(kind, name):
        return subprocess.run(["wrestool", "-x", "--raw", f"--type={kind}", f"--name={name}", str(HELPER)],
                              check=True, capture_output=True).stdout

    group = resource(14, "MAIN")
    reserved, kind, count = struct.unpack_from("<HHH", group)
    assert (reserved, kind) == (0, 1)
    images = set()
    for i in range(count):
        width, height, _, _, _, bits, _, _ = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        images.add((width, height, bits))
    assert images == {(size, size, bits) for size in (16, 32, 48) for bits in (4, 8, 32)}

    manifest = resource(24, 1).decode("utf-8")
    assert 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' in manifest
    assert "Merrow Quillmark Server Helper" in manifest


def test_end_of_session_ends_with_minus_one(wine, tmp_path):
    folder = windows_installation(tmp_path, "Quillmark Server")
    folder.add_module()
    helper = wine.start(HELPER, folder.folder)
    wine.wait_window(TITLE)
    # What Windows does at log-off: WM_QUERYENDSESSION, then WM_ENDSESSION.
    subprocess.run(["wine", "wineboot", "--end-session"], env=wine.env, timeout=120,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    assert helper.wait(timeout=60) == 255
    # The named mutex went with the process: the next start shows its window.
    again = wine.start(HELPER, folder.folder)
    wine.wait_window(TITLE)
    assert close(wine, again) == 255


def test_a_cancelled_log_off_keeps_the_helper(wine, tmp_path):
    """Asked whether the session may end, the helper says yes and waits: a
    log-off that another program cancels then leaves it running."""
    folder = windows_installation(tmp_path, "Quillmark Server")
    folder.add_module()
    helper = wine.start(HELPER, folder.folder)
    wine.wait_window(TITLE)
    assert send_session_message(wine, "query") == "answered 1"
    assert still_running(helper)
    assert send_session_message(wine, "end", "0").startswith("answered")
    assert still_running(helper)
    send_session_message(wine, "end", "1")
    assert helper.wait(timeout=60) == 255


def test_end_of_session_during_a_hung_probe(wine, tmp_path):
    """The helper answers the session's end while the module still runs."""
    folder = windows_installation(tmp_path, "Quillmark Server")
    folder.add_module(sleep_ms=600000)
    helper = wine.start(HELPER, folder.folder)
    # The three runs have started, and hang.
    assert wait_until(lambda: len(folder.module_runs()) == 3, 60, 0.1), folder.module_runs()
    started = time.monotonic()
    subprocess.run(["wine", "wineboot", "--end-session"], env=wine.env, timeout=120,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    assert helper.wait(timeout=60) == 255
    # Well before the runs' shared 10 s budget, which a helper that waited for
    # it would use up; the bound leaves a slow Wine's own session end room
    # (a loaded Debian 13 root took 4.8 s).
    assert time.monotonic() - started < 8


def version_blocks(data, offset=0, end=None):
    """The nodes of a VS_VERSIONINFO resource: (key, value bytes, children)."""
    end = len(data) if end is None else end
    nodes = []
    while offset + 6 <= end:
        length, value_length, kind = struct.unpack_from("<HHH", data, offset)
        if length == 0:
            break
        key_end = offset + 6
        while data[key_end:key_end + 2] != b"\0\0":
            key_end += 2
        key = data[offset + 6:key_end].decode("utf-16-le")
        value_start = (key_end + 2 + 3) & ~3
        value_size = value_length * 2 if kind == 1 else value_length
        value = data[value_start:value_start + value_size]
        children_start = (value_start + value_size + 3) & ~3
        nodes.append((key, value, version_blocks(data, children_start, offset + length)))
        offset = (offset + length + 3) & ~3
    return nodes


def project_version():
    cmake = (Path(__file__).resolve().parents[3] / "CMakeLists.txt").read_text()
    return re.search(r"project\(\S+ VERSION (\S+)", cmake).group(1)


def test_executable_carries_its_version_and_a_complete_manifest():
    listing = subprocess.run(["wrestool", "-l", "--type=16", str(HELPER)], check=True,
                             capture_output=True, text=True).stdout
    assert "--language=0 " in listing
    raw = subprocess.run(["wrestool", "-x", "--raw", "--type=16", str(HELPER)], check=True,
                         capture_output=True).stdout
    [(key, fixed, children)] = version_blocks(raw)
    assert key == "VS_VERSION_INFO"
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed)
    assert signature == 0xFEEF04BD
    major, minor, patch = map(int, project_version().split("."))
    assert (file_ms, file_ls) == (product_ms, product_ls) == ((major << 16) | minor, patch << 16)

    nodes = {name: kids for name, _, kids in children}
    [(language, _, strings)] = nodes["StringFileInfo"]
    assert language.upper() == "000004B0"
    values = {name: value.decode("utf-16-le").rstrip("\0") for name, value, _ in strings}
    text = f"{major}.{minor}.{patch}.0"
    assert values == {
        "CompanyName": "Merrow Software GmbH",
        "FileDescription": "Merrow Quillmark Server Helper",
        "FileVersion": text,
        "InternalName": "QuillmarkServerHelper",
        "LegalCopyright": "Copyright (C) 2026 Merrow Software GmbH",
        "OriginalFilename": "QuillmarkServerHelper.exe",
        "ProductName": "Merrow Quillmark Server",
        "ProductVersion": text,
    }
    [(_, translation, _)] = nodes["VarFileInfo"]
    assert struct.unpack("<HH", translation) == (0, 1200)

    manifest = subprocess.run(["wrestool", "-x", "--raw", "--type=24", "--name=1", str(HELPER)],
                              check=True, capture_output=True).stdout.decode("utf-8")
    assert f'name="Merrow.QuillmarkServer.Helper" version="{text}"' in manifest
    assert '<requestedExecutionLevel level="asInvoker" uiAccess="false"/>' in manifest
    for windows in ["35138b9a-5d96-4fbd-8e2d-a2440225f93a", "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38",
                    "1f676c76-80e1-4239-95bb-83d0f6d0da78", "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a"]:
        assert f'<supportedOS Id="{{{windows}}}"/>' in manifest
    # Aware of each monitor's DPI, per-monitor V2 first, with the older forms
    # for Windows 8.1 and 7.
    assert ">true/pm</dpiAware>" in manifest and ">PerMonitorV2, PerMonitor</dpiAwareness>" in manifest
