"""The Windows helper under Wine at the desktop's fonts and resolutions:
every text in its place, Windows' text size, the buttons' labels inside
their focus rectangles."""
import subprocess
from pathlib import Path

import pytest

from exe_support import (HELPER, assert_dpi, close, desktop_font, inside, message_font_scale, module_rows,
                         needs_build, windows_installation)
from helper import union, wait_until
from product import PANEL, TITLE

pytestmark = needs_build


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

        names, versions = (place({"rect": union([c["rect"] for c in rows])}) for rows in module_rows(children))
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


RESOURCES = Path(__file__).resolve().parents[3] / "resources"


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
