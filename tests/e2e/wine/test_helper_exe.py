"""The Windows helper, QuillmarkServerHelper.exe, end to end under Wine:
the window and its rows, the named mutex, the missing-module box, Start
Server through CreateProcessA, and the exact ANSI conversion."""
import contextlib
import os
import re
import struct
import subprocess
import tempfile
import time
from pathlib import Path

import pytest

from displays import Wine
from helper import stays, wait_until
from product import ERROR_TITLE, INFO_TITLE, NAMES, PANEL, TITLE, Installation

BUILD = os.environ.get("QUILLMARK_WINDOWS_BUILD_DIR")
pytestmark = pytest.mark.skipif(not BUILD, reason="no Windows build (QUILLMARK_WINDOWS_BUILD_DIR)")

# The inspector prints a line end inside a text as the two characters \n.
NAMES = NAMES.replace("\n", "\\n")


@pytest.fixture(scope="module")
def wine(wm_x):
    w = Wine(wm_x, BUILD)
    yield w
    w.stop()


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
    return process.wait(timeout=60)


def test_window_rows_and_exit_status(wine, tmp_path):
    folder = windows_installation(tmp_path, "Quillmark Server")
    folder.add_module()
    helper = wine.start(HELPER, folder.folder)
    window = wine.wait_window(TITLE)
    texts = [c["text"] for c in window["children"]]
    assert NAMES in texts
    assert "\\n\\n".join(["Version: 14.2.0.1187 (x64)"] * 3) in texts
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
    texts = [c["text"] for c in window["children"]]
    assert "\\n\\n".join(["Version: 14.2.0.1187 (x64)"] * 3) in texts, texts
    assert close(wine, helper) == 255


def test_a_version_the_budget_cut_short_is_marked(wine, tmp_path):
    """A slow module has printed part of its line when the shared budget of
    10 s ends: its last word may be cut, and is marked so."""
    folder = windows_installation(tmp_path, "Quillmark Server")
    folder.add_module(b"Merrow Quillmark Server 14.2.0.118", after_ms=600000)
    helper = wine.start(HELPER, folder.folder)
    window = wine.wait_window(TITLE, timeout=90)
    texts = [c["text"] for c in window["children"]]
    assert "\\n\\n".join(["Version: 14.2.0.118\u2026"] * 3) in texts, texts
    assert close(wine, helper) == 255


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
    assert time.monotonic() - started < 4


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


@contextlib.contextmanager
def desktop_font(wine, face, points, dpi=96):
    """The desktop's message font and font resolution (LogPixels) for the
    programs started inside the block; both are put back after it. A new
    resolution takes a new session, as a log-on on Windows: the tests check
    the DPI their window got (`assert_dpi`) before anything else."""
    tool = str(Path(BUILD) / "standins" / "set_message_font.exe")

    def run(*args):
        # A file, not a pipe: the Wine services it may start keep a pipe open.
        with tempfile.TemporaryFile() as out:
            subprocess.run(["wine", *args], env=wine.env, check=True, timeout=60, stdout=out,
                           stderr=subprocess.DEVNULL)
            out.seek(0)
            return out.read().decode("utf-8", "replace").strip()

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


@pytest.mark.parametrize("face,points,dpi", [
    ("DejaVu Sans", 9, 96),
    ("DejaVu Sans", 14, 96),
    ("Liberation Sans", 9, 120),
    ("DejaVu Sans", 10, 144),
    ("DejaVu Sans", 10, 168),
    ("DejaVu Sans", 10, 192),
])
def test_texts_fit_their_places_with_the_desktops_font_and_resolution(wine, tmp_path, face, points, dpi):
    """Every text inside its scaled place, and the banner exactly in its
    place: from 168 DPI up the toolkit would scale a one-size picture once
    more, by the monitor's scale rounded to a whole number. Where a picture
    was drawn for the scale, the banner is that picture, pixel for pixel (at
    120 and 168 the next larger one is scaled down)."""
    from test_window import read_xpm
    # Bounded by the 1600x1200 screen, as every scale is.
    scale = min(dpi / 96 * message_font_scale(points, dpi), 1200 / 580)

    def s(value):
        return int(value * scale + 0.5)

    with desktop_font(wine, face, points, dpi):
        folder = windows_installation(tmp_path, "Quillmark Server")
        folder.add_module()
        helper = wine.start(HELPER, folder.folder)
        window = wine.wait_window(TITLE)
        assert_dpi(window, dpi)
        children = window["children"]

        def child(predicate):
            [found] = [c for c in children if predicate(c)]
            return found

        modules_box = child(lambda c: c["class"] == "Button" and c["text"] == "Modules")
        left, top = modules_box["rect"][0] - s(10), modules_box["rect"][1] - s(325)

        def place(c):
            x, y, w, h = c["rect"]
            return x - left, y - top, w, h

        names = place(child(lambda c: c["text"] == NAMES))
        versions = place(child(lambda c: c["text"].startswith("Version: ")))
        guidance = place(child(lambda c: c["text"].startswith("Please use")))
        about = place(child(lambda c: c["text"].startswith("Merrow Software")))
        _, _, width, height = window["rect"]
        assert (width, height) == (s(644), s(580))
        assert place(modules_box)[2:] == (s(625), s(80))
        assert names[0] + names[2] < s(150), names
        assert names[1] + names[3] <= s(405) and versions[1] + versions[3] <= s(405), (names, versions)
        assert guidance[0] + guidance[2] <= s(635) and guidance[1] + guidance[3] <= s(505), guidance
        assert about[0] + about[2] <= s(644) - 2, about

        [banner] = [c for c in children if c["class"] == "Static" and c["text"] == ""
                    and c["rect"][2] > s(322)]
        assert place(banner) == (0, 0, s(644), s(318)), banner
        picture = {1.0: "banner.xpm", 1.5: "banner_150.xpm", 2.0: "banner_200.xpm"}.get(scale)
        if picture:
            bx, by, bw, bh = banner["rect"]
            drawn = read_xpm(RESOURCES / picture)

            def differing():
                # The window's border covers the banner's last columns.
                pixels = wine.x.screen.pixels(bx, by, bw - s(10), bh)
                return [(x, y) for y in range(0, bh, 11) for x in range(0, bw - s(10), 13)
                        if pixels[y][x] != drawn(x, y)]

            # A window Windows lists may not be painted yet on a busy machine.
            assert wait_until(lambda: differing() == [], 10), differing()[:10]
        assert close(wine, helper) == 255


def assert_dpi(window, dpi):
    """The DPI a test set is the one the helper's window has: a setting that
    never reached the helper would make every later check a check at 96."""
    assert window["dpi"] == dpi, (window["dpi"], dpi)


def message_font_scale(points, dpi):
    """How much a message font larger than Windows' 9 pt grows the layout, as
    a DPI does: its size, as whole pixels at the DPI give it, over 9 pt."""
    shown = round(points * dpi / 72) * 72 / dpi
    return max(1.0, shown / 9)


@pytest.mark.parametrize("text_size,points", [(100, 9), (150, 13.5), (225, 20.25)])
def test_windows_text_size_grows_the_window(wine, tmp_path, text_size, points):
    """Windows' Settings > Accessibility > Text size enlarges the message
    font, which is all Wine can change: the layout grows by the font's size
    over 9 pt, bounded by the screen as a DPI is, every text inside."""
    with desktop_font(wine, "DejaVu Sans", points):
        folder = windows_installation(tmp_path, "Quillmark Server")
        folder.add_module()
        helper = wine.start(HELPER, folder.folder)
        window = wine.wait_window(TITLE)
        left, top, width, height = window["rect"]
        scale = min(text_size / 100, 1200 / 580)
        assert (width, height) == (round(644 * scale), round(580 * scale)), (window["rect"], scale)
        for label in (c for c in window["children"] if c["class"] == "Static" and c["text"]):
            assert inside(label["rect"], window["client"]), (label, window["client"])
        assert close(wine, helper) == 255


def label_ink(screen, rect, border=2):
    """The bounding box (left, top, right, bottom, inclusive, relative to the
    button) of whatever differs from the face inside a button's border, once
    two reads a moment apart agree: a busy machine may be repainting it."""
    x, y, width, height = rect

    def ink():
        rows = screen.pixels(x, y, width, height)
        lit = [(col, row) for row in range(border, height - border) for col in range(border, width - border)
               if rows[row][col] != PANEL]
        if not lit:
            return None
        return (min(c for c, _ in lit), min(r for _, r in lit), max(c for c, _ in lit), max(r for _, r in lit))

    reads = [ink()]

    def settled():
        reads.append(ink())
        return reads[-1] is not None and reads[-1] == reads[-2]

    assert wait_until(settled, 10, step=0.2), f"no steady label drawn in {rect}: {reads[-3:]}"
    return reads[-1]


def focus_marked(screen, rect, inset=4):
    """Whether the dotted focus rectangle runs along the top inside the border."""
    x, y, width, _ = rect
    row = screen.pixels(x + inset, y + inset, width - 2 * inset, 1)[0]
    return sum(p != PANEL for p in row) >= (width - 2 * inset) // 3


@pytest.mark.parametrize("points", [11, 14, 17, 20])
@pytest.mark.parametrize("face", ["DejaVu Sans", "Liberation Sans"])
def test_button_labels_stay_inside_the_focus_rectangle(wine, tmp_path, face, points):
    with desktop_font(wine, face, points):
        folder = windows_installation(tmp_path, "Quillmark Server")
        folder.add_module()
        helper = wine.start(HELPER, folder.folder)
        window = wine.wait_window(TITLE)
        buttons = {c["id"]: c["rect"] for c in window["children"] if c["class"] == "Button" and c["id"] in (0, 2)}
        screen = wine.x.screen
        subprocess.run(["xdotool", "mousemove", "5", "5"], env=wine.env, check=True, timeout=30)
        assert wait_until(lambda: focus_marked(screen, buttons[0]) and not focus_marked(screen, buttons[2]), 10)
        # Each label is read while its button is not focused, where nothing
        # else is drawn inside the border; it must keep off the focus
        # rectangle's line, 4 pixels inside the border, and stay within it.
        inks = {2: label_ink(screen, buttons[2])}
        [x_window] = screen.find(TITLE)
        subprocess.run(["xdotool", "windowactivate", "--sync", str(x_window.id), "key", "Tab"], env=wine.env,
                       check=True, timeout=30)
        assert wait_until(lambda: focus_marked(screen, buttons[2]) and not focus_marked(screen, buttons[0]), 10)
        inks[0] = label_ink(screen, buttons[0])
        for button, (left, top, right, bottom) in inks.items():
            _, _, width, height = buttons[button]
            assert left >= 5 and top >= 5 and right <= width - 6 and bottom <= height - 6, (button, inks, buttons)
        assert close(wine, helper) == 255


RESOURCES = Path(__file__).resolve().parents[3] / "resources"


def as_laid_out(window):
    """The window's outer size and each control's place in the client area.
    The labels take the size of their text, so that their places tell their
    fonts too (Wine's font handles are the process's own: no other program
    can read a control's font). The about line sits on the client area's
    bottom, wherever the caption leaves it (at a DPI Windows told the window
    afterwards, Wine keeps the caption of the desktop's DPI, as Windows does
    in its older per-monitor form): its place is taken from that bottom."""
    _, _, width, height = window["rect"]
    left, top, _, client_height = window["client"]

    def place(c):
        x, y, w, h = c["rect"]
        return x - left, y - top - (client_height if c["text"].startswith("Merrow Software") else 0), w, h

    return (width, height), sorted((c["class"], c["text"], place(c)) for c in window["children"])


def send_dpi_change(wine, dpi, rect):
    out = subprocess.run(["wine", str(Path(BUILD) / "standins" / "send_dpi_change.exe"), TITLE, str(dpi),
                          *map(str, rect)], env=wine.env, capture_output=True, text=True, timeout=60)
    assert out.stdout.strip() == "answered", (out.returncode, out.stdout)


def differences(seen, expected):
    if seen[0] != expected[0]:
        return f"outer size {seen[0]}, a fresh start's {expected[0]}"
    return [(a, b) for a, b in zip(seen[1], expected[1]) if a != b] or "the same"


def test_a_move_to_a_monitor_of_another_dpi_lays_the_window_out_anew(wine, tmp_path):
    """Wine has one DPI for every monitor: the message Windows sends on a move
    to a monitor of another DPI is sent by hand, with the rectangle Windows
    would suggest there. After 96 to 144 and back, the window equals a fresh
    start's at that DPI: outer size, each control's place and size."""
    folder = windows_installation(tmp_path, "Quillmark Server")
    folder.add_module()
    fresh_144 = fresh_start_at(wine, folder, 144)
    with desktop_font(wine, "DejaVu Sans", 9, 96):
        helper = wine.start(HELPER, folder.folder)
        window = wine.wait_window(TITLE)
        assert_dpi(window, 96)
        fresh_96 = as_laid_out(window)
        assert fresh_96[0] == (644, 580) and fresh_144[0] == (966, 870), (fresh_96[0], fresh_144[0])
        x, y = window["rect"][:2]
        for dpi, expected in ((144, fresh_144), (96, fresh_96)):
            send_dpi_change(wine, dpi, (x, y, *expected[0]))
            seen = wait_until(lambda: as_laid_out(wine.wait_window(TITLE)) == expected, 10, 0.3)
            assert seen, (dpi, differences(as_laid_out(wine.wait_window(TITLE)), expected))
        assert close(wine, helper) == 255


def fresh_start_at(wine, folder, dpi):
    """The window as a start at `dpi` lays it out (`as_laid_out`)."""
    with desktop_font(wine, "DejaVu Sans", 9, dpi):
        helper = wine.start(HELPER, folder.folder)
        window = wine.wait_window(TITLE)
        assert_dpi(window, dpi)
        laid_out = as_laid_out(window)
        assert close(wine, helper) == 255
    return laid_out


def minimised(wine, title=TITLE):
    """Whether the window manager has the window iconic (WM_STATE 3)."""
    screen = wine.x.screen
    for window in screen.find(title, viewable=False):
        state = window.get_full_property(screen.display.intern_atom("WM_STATE"), 0)
        if state is not None and state.value[0] == 3:
            return True
    return False


def test_a_change_of_dpi_while_minimised_shows_the_new_layout_when_restored(wine, tmp_path):
    """A change of scale in Settings, or a dock or undock, while the helper
    sits in the taskbar: restored, the window equals a fresh start at the DPI
    it now has, and a restore alone changes nothing."""
    folder = windows_installation(tmp_path, "Quillmark Server")
    folder.add_module()
    fresh_144 = fresh_start_at(wine, folder, 144)
    with desktop_font(wine, "DejaVu Sans", 9, 96):
        helper = wine.start(HELPER, folder.folder)
        window = wine.wait_window(TITLE)
        fresh_96 = as_laid_out(window)
        x, y = window["rect"][:2]
        for dpi, expected in ((144, fresh_144), (96, fresh_96)):
            assert send_session_message(wine, "minimise").startswith("answered")
            assert wait_until(lambda: minimised(wine), 10)
            send_dpi_change(wine, dpi, (x, y, *expected[0]))
            assert send_session_message(wine, "restore").startswith("answered")
            seen = wait_until(lambda: as_laid_out(wine.wait_window(TITLE)) == expected, 10, 0.3)
            assert seen, (dpi, differences(as_laid_out(wine.wait_window(TITLE)), expected))
            assert wine.wait_window(TITLE)["rect"][:2] == (x, y)
        assert close(wine, helper) == 255


def test_the_whole_window_fits_a_small_screen_at_144_dpi(tmp_path):
    """On a 1366x768 screen at 144 DPI the window, frame included, is on the
    screen, its buttons with it."""
    from displays import XServer
    x = XServer(True, screen="1366x768")
    small = Wine(x, BUILD)
    try:
        with desktop_font(small, "DejaVu Sans", 9, 144):
            folder = windows_installation(tmp_path, "Quillmark Server")
            folder.add_module()
            helper = small.start(HELPER, folder.folder)
            window = small.wait_window(TITLE)
            assert_dpi(window, 144)
            left, top, width, height = window["rect"]
            assert left >= 0 and top >= 0 and left + width <= 1366 and top + height <= 768, window["rect"]
            buttons = [c for c in window["children"] if c["text"] in ("Start Server", "&OK")]
            assert len(buttons) == 2, window["children"]
            for button in buttons:
                bx, by, bw, bh = button["rect"]
                assert by + bh <= 768 and bx + bw <= 1366, button
            assert close(small, helper) == 255
    finally:
        small.stop()
        x.stop()


def inside(rect, area):
    x, y, w, h = rect
    left, top, width, height = area
    return x >= left and y >= top and x + w <= left + width and y + h <= top + height


@pytest.mark.parametrize("screen", ["1024x600", "1280x720", "1366x768"])
def test_every_control_stays_inside_the_client_area_on_small_screens(tmp_path, screen):
    """Where the screen bounds the layout, Windows' caption and borders still
    grow with the DPI: the layout keeps to the client area they leave. OK and
    Start Server are whole inside it, the about line keeps clear of OK, and
    every text is inside the client area; the whole window is on the
    screen."""
    from displays import XServer
    x = XServer(True, screen=screen)
    small = Wine(x, BUILD)
    width, height = map(int, screen.split("x"))
    try:
        for dpi in (120, 168, 240, 288):
            with desktop_font(small, "DejaVu Sans", 9, dpi):
                folder = windows_installation(tmp_path, f"Quillmark Server {dpi}")
                folder.add_module()
                helper = small.start(HELPER, folder.folder)
                window = small.wait_window(TITLE)
                assert_dpi(window, dpi)
                left, top, outer_width, outer_height = window["rect"]
                assert left >= 0 and top >= 0 and left + outer_width <= width and top + outer_height <= height, \
                    (dpi, window["rect"])
                client = window["client"]
                children = window["children"]
                [ok] = [c for c in children if c["id"] == 0]
                [start] = [c for c in children if c["id"] == 2]
                [about] = [c for c in children if c["text"].startswith("Merrow Software")]
                for control in (ok, start, about):
                    assert inside(control["rect"], client), (dpi, control, client)
                ax, ay, aw, ah = about["rect"]
                ox, oy, ow, oh = ok["rect"]
                assert ax + aw <= ox or ay >= oy + oh, (dpi, about["rect"], ok["rect"])
                for label in (c for c in children if c["class"] == "Static" and c["text"]):
                    assert inside(label["rect"], client), (dpi, label, client)
                assert close(small, helper) == 255
    finally:
        small.stop()
        x.stop()
