"""The Windows helper under Wine when the DPI changes (a move to another
monitor, also while minimised) and on small screens, where Windows' frame
grows with the DPI while the layout is bounded."""
import subprocess
from pathlib import Path

import pytest

from displays import Wine
from exe_support import (BUILD, HELPER, assert_dpi, close, desktop_font, inside, minimised, needs_build,
                         send_session_message, windows_installation)
from helper import wait_until
from product import ABOUT_LINE, TITLE

pytestmark = needs_build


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


def assert_laid_out_as(wine, expected, dpi):
    """Within 10 s the window is laid out as `expected` (`as_laid_out`)."""
    seen = wait_until(lambda: as_laid_out(wine.wait_window(TITLE)) == expected, 10, 0.3)
    assert seen, (dpi, differences(as_laid_out(wine.wait_window(TITLE)), expected))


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
            assert_laid_out_as(wine, expected, dpi)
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
            assert_laid_out_as(wine, expected, dpi)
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


def overlap(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


@pytest.mark.parametrize("screen", ["1024x600", "1280x720", "1366x768"])
def test_every_control_stays_inside_the_client_area_on_small_screens(tmp_path, screen):
    """Where the screen bounds the layout, Windows' caption and borders still
    grow with the DPI: the layout keeps to the client area they leave. OK and
    Start Server are whole inside it, the about line keeps clear of OK (cut
    with an ellipsis where it must be), every text is inside the client area
    and on no other text or button; the whole window is on the screen. The
    1024x600 screen has a taskbar; there the larger text size of 200 % at
    96 DPI is tried too."""
    from displays import XServer
    from xwindows import show_dock
    x = XServer(True, screen=screen)
    small = Wine(x, BUILD)
    width, height = map(int, screen.split("x"))
    settings = [(9, dpi) for dpi in (120, 168, 240, 288)]
    if screen == "1024x600":
        show_dock(x.screen, width, height, "bottom", 40)
        height -= 40
        settings.append((18, 96))
    try:
        for points, dpi in settings:
            with desktop_font(small, "DejaVu Sans", points, dpi):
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
                # Cut before OK where even the smallest legible size is too wide.
                shown = about["text"]
                assert shown == ABOUT_LINE or (shown.endswith("\u2026") and ABOUT_LINE.startswith(shown[:-1])), \
                    (dpi, shown)
                labels = [c for c in children if c["class"] == "Static" and c["text"]]
                for i, label in enumerate(labels):
                    assert inside(label["rect"], client), (dpi, label, client)
                    for other in labels[i + 1:] + [ok, start]:
                        assert not overlap(label["rect"], other["rect"]), (dpi, points, label, other)
                assert close(small, helper) == 255
    finally:
        small.stop()
        x.stop()
