"""The scaled window on the screens people have, and while the desktop's
text size changes: the whole window stays on the monitor's work area, and a
new font resolution lays the window out anew, as a fresh start at that
resolution would."""
import subprocess
import time

import pyatspi
import pytest

from displays import XServer
from helper import TEXT_ROLES, bottom, right, wait_until
from xwindows import show_dock
from test_window import RESOURCES, read_xpm

# screen, font resolution, window manager: the laptop and virtual-machine
# screens on which the full scale does not fit.
SMALL_SCREENS = [
    ("1366x768", 144, "mutter"),
    ("1366x768", 144, "openbox"),
    ("1366x768", 144, "xfwm4"),
    ("1280x720", 120, "mutter"),
    ("1280x800", 192, "mutter"),
    ("1280x720", 120, None),
]


def on_screen(rect, width, height):
    return rect[0] >= 0 and rect[1] >= 0 and right(rect) <= width and bottom(rect) <= height


@pytest.mark.parametrize("screen,dpi,wm", SMALL_SCREENS,
                         ids=[f"{s}-{d}-{w or 'no wm'}" for s, d, w in SMALL_SCREENS])
def test_the_whole_window_fits_a_small_screen(install, run_helper, screen, dpi, wm):
    check_fits_small_screen(install, run_helper, screen, dpi, wm)


def check_fits_small_screen(install, run_helper, screen, dpi, wm):
    install.add_module()
    x = XServer(wm or False, {"Xft/DPI": dpi * 1024, "Gtk/FontName": "DejaVu Sans 10"}, screen=screen)
    try:
        helper = run_helper(install.folder, x=x)
        window = helper.window()
        helper.module_columns()
        width, height = map(int, screen.split("x"))
        assert wait_until(lambda: on_screen(x.screen.visible_frame(window), width, height), 5), \
            x.screen.visible_frame(window)
        left, top, _, _ = x.screen.client_rect(window)
        buttons = [(name, rect) for role, name, rect, _ in helper.layout() if role == pyatspi.ROLE_PUSH_BUTTON]
        assert len(buttons) == 2, buttons
        for name, (bx, by, bw, bh) in buttons:
            assert on_screen((left + bx, top + by, bw, bh), width, height), (name, left, top, bx, by)
        # Every text still inside the window.
        _, _, client_width, client_height = x.screen.client_rect(window)
        for role, name, rect, _ in helper.layout():
            if role in TEXT_ROLES:
                assert right(rect) <= client_width and bottom(rect) <= client_height, (name, rect)
        helper.close_box(window)
        assert helper.wait() == 255
    finally:
        x.stop()


def settings(dpi):
    return {"Xft/DPI": dpi * 1024, "Gtk/FontName": "DejaVu Sans 10"}


def window_as_seen(helper, x, window):
    """The outer size and, for each text and button, its place and point size.
    The about line sits on the client area's bottom, wherever a window
    manager's title bar leaves it (kwin sizes its bar for the font resolution
    it started with, not today's): its place is taken from that bottom."""
    _, _, width, height = x.screen.outer_rect(window)
    client_height = x.screen.client_rect(window)[3]

    def place(name, rect):
        if name.startswith("Merrow Software"):
            return (rect[0], rect[1] - client_height, rect[2], rect[3])
        return rect

    controls = sorted((role, name.split("\n")[0], place(name, rect), size)
                      for role, name, rect, size in helper.layout() if role in TEXT_ROLES or role == pyatspi.ROLE_PUSH_BUTTON)
    return (width, height), controls


def seen_as(helper, x, window, expected, timeout=10):
    """`window_as_seen` once it equals `expected`, else as last seen after
    `timeout` seconds."""
    seen = None

    def matches():
        nonlocal seen
        seen = window_as_seen(helper, x, window)
        return seen == expected

    wait_until(matches, timeout)
    return seen


def fresh_start_as_seen(install, run_helper, wm, xsettings):
    """`window_as_seen` of a fresh start with these desktop settings."""
    fresh_x = XServer(wm, xsettings, screen="2560x1600")
    try:
        fresh = run_helper(install.folder, x=fresh_x)
        fresh_window = fresh.window()
        fresh.module_columns()
        seen = wait_until(lambda: window_as_seen(fresh, fresh_x, fresh_window), 10)
        fresh.close_box(fresh_window)
        assert fresh.wait() == 255
        return seen
    finally:
        fresh_x.stop()


def test_a_new_font_resolution_lays_the_window_out_anew(install, run_helper):
    check_laid_out_anew(install, run_helper, "openbox")


def check_laid_out_anew(install, run_helper, wm):
    """Changed to 120, 144 and back to 96 while open, the window equals a
    fresh start's at each resolution under the same window manager."""
    install.add_module()
    x = XServer(wm, settings(96), screen="2560x1600")
    try:
        helper = run_helper(install.folder, x=x)
        window = helper.window()
        helper.module_columns()
        for dpi in (120, 144, 96):
            fresh_x = XServer(wm, settings(dpi), screen="2560x1600")
            try:
                fresh = run_helper(install.folder, x=fresh_x)
                fresh_window = fresh.window()
                fresh.module_columns()
                expected = wait_until(lambda: window_as_seen(fresh, fresh_x, fresh_window), 10)
                x.change_settings(settings(dpi))
                seen = seen_as(helper, x, window, expected)
                assert seen == expected, (dpi, seen, expected)
                fresh.close_box(fresh_window)
                assert fresh.wait() == 255
            finally:
                fresh_x.stop()
        helper.close_box(window)
        assert helper.wait() == 255
    finally:
        x.stop()


@pytest.mark.parametrize("dpi,picture", [(144, "banner_150.xpm"), (192, "banner_200.xpm")])
def test_the_banner_is_the_picture_drawn_for_the_scale(install, run_helper, dpi, picture):
    """Pixel for pixel the picture drawn at that size, not the 96-DPI one
    resampled: its block letters and lines stay sharp."""
    install.add_module()
    x = XServer(False, settings(dpi), screen="2560x1600")
    try:
        helper = run_helper(install.folder, x=x)
        window = helper.window()
        helper.module_columns()
        banner = read_xpm(RESOURCES / picture)
        width, height = round(644 * dpi / 96), round(318 * dpi / 96)
        left, top, _, _ = x.screen.client_rect(window)
        pixels = x.screen.pixels(left, top, width, height)
        differing = [(bx, by) for by in range(0, height, 7) for bx in range(0, width, 5)
                     if pixels[by][bx] != banner(bx, by)]
        assert differing == [], differing[:10]
        helper.close_box(window)
        assert helper.wait() == 255
    finally:
        x.stop()


@pytest.mark.parametrize("wm", ["openbox", "mutter"])
def test_a_panel_that_appears_afterwards_refits_the_window(install, run_helper, wm):
    """On 1280x720 at 144 DPI the window fills the screen's height; a 48-pixel
    bottom panel that comes afterwards leaves it inside the new work area,
    OK and the about line above the panel."""
    install.add_module()
    x = XServer(wm, settings(144), screen="1280x720")
    try:
        helper = run_helper(install.folder, x=x)
        window = helper.window()
        helper.module_columns()
        assert wait_until(lambda: bottom(x.screen.visible_frame(window)) == 720, 5), x.screen.visible_frame(window)
        dock = show_dock(x.screen, 1280, 720, "bottom", 48)

        def refitted():
            frame = x.screen.visible_frame(window)
            return on_screen(frame, 1280, 672) and frame[3] >= 660 and frame

        assert wait_until(refitted, 10), x.screen.visible_frame(window)
        left, top, client_width, client_height = x.screen.client_rect(window)
        for role, name, rect, _ in helper.layout():
            if role == pyatspi.ROLE_PUSH_BUTTON or (role in TEXT_ROLES and name.startswith("Merrow Software")):
                assert on_screen((left + rect[0], top + rect[1], rect[2], rect[3]), 1280, 672), (name, rect)
        dock.destroy()
        helper.close_box(window)
        assert helper.wait() == 255
    finally:
        x.stop()


@pytest.mark.parametrize("wm", ["openbox", "mutter"])
def test_a_new_font_resolution_while_minimised_shows_when_restored(install, run_helper, wm):
    """A settings daemon's new Xft/DPI while the window is minimised: restored,
    the window equals a fresh start's at that resolution."""
    install.add_module()
    expected = fresh_start_as_seen(install, run_helper, wm, settings(144))
    x = XServer(wm, settings(96), screen="2560x1600")
    try:
        helper = run_helper(install.folder, x=x)
        window = helper.window()
        helper.module_columns()
        env = x.env()
        subprocess.run(["xdotool", "windowminimize", "--sync", str(window.id)], env=env, check=True, timeout=20)
        x.change_settings(settings(144))
        time.sleep(1)
        subprocess.run(["wmctrl", "-i", "-a", hex(window.id)], env=env, check=True, timeout=20)
        seen = seen_as(helper, x, window, expected)
        assert seen == expected, (seen, expected)
        helper.close_box(window)
        assert helper.wait() == 255
    finally:
        x.stop()


@pytest.mark.parametrize("dpi,width", [(96, 2), (144, 2), (192, 2)])
def test_the_focus_mark_scales_with_the_layout(install, run_helper, dpi, width):
    """A pixel column through OK, which has the focus: the dashed mark along
    its top is as wide as the layout's scale asks (never below 2 pixels),
    clear of the label's ink below it."""
    install.add_module()
    x = XServer(True, settings(dpi), screen="2560x1600")
    try:
        helper = run_helper(install.folder, x=x)
        window = helper.window()
        helper.module_columns()
        left, top, _, _ = x.screen.client_rect(window)
        [ok] = [rect for role, name, rect, _ in helper.layout() if role == pyatspi.ROLE_PUSH_BUTTON and name == "OK"]
        bx, by, bw, bh = ok

        def rows_lit():
            pixels = x.screen.pixels(left + bx, top + by, bw, bh)
            columns = range(bw // 4, 3 * bw // 4)
            return [sum(pixels[row][col] == (255, 255, 255) for col in columns) / len(columns) for row in range(bh)]

        def mark_rows():
            lit = rows_lit()
            # The dashes light about a third of a row; a label's letters far less.
            return [row for row in range(bh // 2) if lit[row] > 0.25], lit

        rows, lit = wait_until(lambda: mark_rows()[0] and mark_rows(), 10) or mark_rows()
        assert rows == list(range(rows[0], rows[0] + width)), (rows, lit)
        inset = round(4 * dpi / 96)
        assert rows[-1] == inset - 1, (rows, inset)
        first_ink = next(row for row in range(rows[-1] + 1, bh) if lit[row] > 0)
        assert first_ink - rows[-1] >= 2, (rows, first_ink, lit)
        helper.close_box(window)
        assert helper.wait() == 255
    finally:
        x.stop()


FONT_SIZES = [("Sans 10", 1.0), ("Sans 16", 1.6), ("Cantarell 11", 1.0), ("Cantarell 18", 18 / 11)]


@pytest.mark.parametrize("font,scale", FONT_SIZES, ids=[f for f, _ in FONT_SIZES])
def test_a_larger_desktop_font_grows_the_window(install, run_helper, font, scale):
    """People with low vision set a larger text, not a larger DPI: the layout
    grows by the font's size over the desktop's default, and the small texts
    with it, every text inside the window."""
    install.add_module()
    x = XServer("openbox", {"Xft/DPI": 96 * 1024, "Gtk/FontName": font}, screen="2560x1600")
    try:
        helper = run_helper(install.folder, x=x)
        window = helper.window()
        helper.module_columns()
        expected = (round(644 * scale), round(580 * scale))
        assert wait_until(lambda: x.screen.visible_frame(window)[2:] == expected, 5), \
            (x.screen.visible_frame(window), expected)
        _, _, client_width, client_height = x.screen.client_rect(window)
        sizes = {}
        for role, name, rect, size in helper.layout():
            if role in TEXT_ROLES:
                assert right(rect) <= client_width and bottom(rect) <= client_height, (name, rect)
                sizes[name.split("\n")[0]] = size
        print(f"\n{font}: outer {expected}, text sizes {sizes}")
        # The rows grow with the layout: at the default they are 6 pt.
        assert sizes["Merrow Quillmark Server"] >= 6 * scale - 1, sizes
        helper.close_box(window)
        assert helper.wait() == 255
    finally:
        x.stop()


def test_a_new_desktop_font_while_open_lays_the_window_out_anew(install, run_helper):
    install.add_module()
    expected = fresh_start_as_seen(install, run_helper, "openbox", {"Xft/DPI": 96 * 1024, "Gtk/FontName": "Sans 16"})
    x = XServer("openbox", {"Xft/DPI": 96 * 1024, "Gtk/FontName": "Sans 10"}, screen="2560x1600")
    try:
        helper = run_helper(install.folder, x=x)
        window = helper.window()
        helper.module_columns()
        x.change_settings({"Xft/DPI": 96 * 1024, "Gtk/FontName": "Sans 16"})
        seen = seen_as(helper, x, window, expected)
        assert seen == expected, (seen, expected)
        helper.close_box(window)
        assert helper.wait() == 255
    finally:
        x.stop()
