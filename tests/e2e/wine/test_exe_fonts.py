"""The Windows helper under Wine at the desktop's fonts and resolutions:
every text in its place, Windows' text size, the buttons' labels inside
their focus rectangles, which follow the layout's scale and are 2 pixels
wide at least."""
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
    # Bounded by the 1600x1200 screen's width, as every scale is; its height
    # is taken from the banner.
    expected = min(dpi / 96 * message_font_scale(points, dpi), 1600 / 644)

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
        # The scale the window was laid out at: Wine may round the message
        # font's height up a pixel from the size it was given.
        scale = modules_box["rect"][2] / 625
        assert expected - 0.01 <= scale <= min(expected * 1.06, 1600 / 644), (scale, expected)

        def s(value):
            return int(value * scale + 0.5)

        def near(seen, wanted):
            # The scale read back from a rounded width is a pixel off at most.
            return all(abs(a - b) <= 1 for a, b in zip(seen, wanted))

        left, top = modules_box["rect"][0] - s(10), modules_box["rect"][1] - s(325)

        def place(c):
            x, y, w, h = c["rect"]
            return x - left, y - top, w, h

        names, versions = (place({"rect": union([c["rect"] for c in rows])}) for rows in module_rows(children))
        guidance = place(child(lambda c: c["text"].startswith("Please use")))
        about = place(child(lambda c: c["text"].startswith("Merrow Software")))
        _, _, width, height = window["rect"]
        assert near((width, height), (s(644), min(s(580), 1200))), ((width, height), scale)
        assert near(place(modules_box)[2:], (s(625), s(80))), modules_box
        # The versions after the widest name.
        assert names[0] + names[2] < versions[0], (names, versions)
        assert names[1] + names[3] <= s(405) and versions[1] + versions[3] <= s(405), (names, versions)
        assert guidance[0] + guidance[2] <= s(635) and guidance[1] + guidance[3] <= s(505), guidance
        assert about[0] + about[2] <= s(644) - 2, about

        [banner] = [c for c in children if c["class"] == "Static" and c["text"] == ""
                    and c["rect"][2] > s(322)]
        # Whole where the screen holds the window, else a band of it.
        banner_height = s(318) - (s(580) - height)
        assert near(banner["rect"][2:], (s(644), banner_height)), banner
        whole = height < 1200
        picture = {1.0: "banner.xpm", 1.5: "banner_150.xpm", 2.0: "banner_200.xpm"}.get(round(scale, 3)) if whole \
            else None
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
    over 9 pt, bounded by the screen's width as a DPI is (its height is
    taken from the banner), every text inside."""
    with desktop_font(wine, "DejaVu Sans", points):
        folder = windows_installation(tmp_path, "Quillmark Server")
        folder.add_module()
        helper = wine.start(HELPER, folder.folder)
        window = wine.wait_window(TITLE)
        left, top, width, height = window["rect"]
        scale = min(text_size / 100, 1600 / 644)
        assert (width, height) == (round(644 * scale), min(round(580 * scale), 1200)), (window["rect"], scale)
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
        # The focus rectangle follows the layout's scale (OK is 120 pixels
        # wide as drawn): its inner side 4 times that inside the border, at
        # least 2 pixels wide, growing outward.
        [modules_box] = [c for c in window["children"] if c["class"] == "Button" and c["text"] == "Modules"]
        scale = modules_box["rect"][2] / 625
        inset = round(4 * scale)
        screen = wine.x.screen
        subprocess.run(["xdotool", "mousemove", "5", "5"], env=wine.env, check=True, timeout=30)
        assert wait_until(lambda: focus_marked(screen, buttons[0], inset)
                          and focus_marked(screen, buttons[0], inset - 1)
                          and not focus_marked(screen, buttons[2], inset), 10)
        # Each label is read while its button is not focused, where nothing
        # else is drawn inside the border; it must keep off the focus
        # rectangle's line, `inset` pixels inside the border, and stay within it.
        inks = {2: label_ink(screen, buttons[2])}
        [x_window] = screen.find(TITLE)
        subprocess.run(["xdotool", "windowactivate", "--sync", str(x_window.id), "key", "Tab"], env=wine.env,
                       check=True, timeout=30)
        assert wait_until(lambda: focus_marked(screen, buttons[2], inset)
                          and not focus_marked(screen, buttons[0], inset), 10)
        inks[0] = label_ink(screen, buttons[0])
        for button, (left, top, right, bottom) in inks.items():
            _, _, width, height = buttons[button]
            assert left > inset and top > inset and right < width - 1 - inset and bottom < height - 1 - inset, \
                (button, inset, inks, buttons)
        assert close(wine, helper) == 255
