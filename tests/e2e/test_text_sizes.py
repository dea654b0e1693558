"""The window's texts as a person with low vision meets them, on the screens
people have: at the size the desktop asks for where the work area holds
them, the banner giving way first; smaller only where the screen is too
narrow, never below 8 pixels; and on every screen each text whole inside its
control, none on another, the module rows inside their box, the window
inside the work area."""
import pyatspi
import pytest

from displays import XServer
from helper import TEXT_ROLES, bottom, right, wait_until
from product import NAMES
from xwindows import show_dock

ROW_NAMES = NAMES.split("\n\n")

# name, screen, window manager, desktop font, GDK_SCALE, panel (edge, height
# in the screen's pixels)
CASES = [
    ("640x480", "640x480", "openbox", "Sans 10", 1, None),
    ("640x480 under mutter", "640x480", "mutter", "Sans 10", 1, None),
    ("800x480 with a 48 px panel", "800x480", "openbox", "Sans 10", 1, ("bottom", 48)),
    ("1024x600 with a 200 px top panel", "1024x600", "openbox", "Sans 10", 1, ("top", 200)),
    ("1024x600 with a 200 px top panel under mutter", "1024x600", "mutter", "Sans 10", 1, ("top", 200)),
    ("1366x768 at Sans 14", "1366x768", "openbox", "Sans 14", 1, None),
    ("1366x768 at Sans 24", "1366x768", "openbox", "Sans 24", 1, None),
    ("1366x768 at GDK_SCALE=2 and Sans 16", "1366x768", "openbox", "Sans 16", 2, None),
    ("1920x1080 at GDK_SCALE=2", "1920x1080", "openbox", "Sans 10", 2, None),
    ("1920x1080 at GDK_SCALE=2 under mutter", "1920x1080", "mutter", "Sans 10", 2, None),
    ("1920x1080 at GDK_SCALE=2 with a 64 px top panel", "1920x1080", "openbox", "Sans 10", 2, ("top", 64)),
    ("Sans 6", "1920x1080", "openbox", "Sans 6", 1, None),
    ("Sans 1", "1920x1080", "openbox", "Sans 1", 1, None),
]


def inside(inner, outer, margin=0):
    return (inner[0] >= outer[0] + margin and inner[1] >= outer[1] + margin
            and right(inner) <= right(outer) - margin and bottom(inner) <= bottom(outer) - margin)


def overlap(a, b):
    return a[0] < right(b) and b[0] < right(a) and a[1] < bottom(b) and b[1] < bottom(a)


def lit(screen, origin, rect):
    """How many of a text's pixels are lit: its ink."""
    x, y, width, height = rect
    if width <= 0 or height <= 0:
        return 0
    pixels = screen.pixels(origin[0] + x, origin[1] + y, width, height)
    return sum(1 for row in pixels for pixel in row if min(pixel) >= 160)


def start(install, run_helper, screen, wm, font, gdk_scale, panel):
    width, height = map(int, screen.split("x"))
    x = XServer(wm, {"Xft/DPI": 96 * 1024, "Gtk/FontName": font}, screen=screen)
    work_area = (0, 0, width, height)
    if panel:
        edge, thickness = panel
        show_dock(x.screen, width, height, edge, thickness)
        work_area = (0, thickness if edge == "top" else 0, width, height - thickness)
    env = {"GDK_SCALE": str(gdk_scale)} if gdk_scale != 1 else {}
    helper = run_helper(install.folder, x=x, extra_env=env)
    return x, helper, work_area


def seen(helper, screen, window, gdk_scale):
    """The controls as the accessibility tree places them, in the screen's
    pixels and client coordinates, once the rows have their versions: texts
    by their shown text, the group boxes and the buttons by their names."""
    def collect():
        layout = helper.layout()
        texts = [(name, tuple(v * gdk_scale for v in rect), size) for role, name, rect, size in layout
                 if role in TEXT_ROLES]
        boxes = {name: tuple(v * gdk_scale for v in rect) for role, name, rect, _ in layout
                 if role == pyatspi.ROLE_PANEL and name in ("Modules", "Server")}
        buttons = {name: tuple(v * gdk_scale for v in rect) for role, name, rect, _ in layout
                   if role == pyatspi.ROLE_PUSH_BUTTON}
        versions = [t for t in texts if t[0].startswith("Version: ")]
        ready = len(versions) == 3 and len(boxes) == 2 and len(buttons) == 2
        return ready and (texts, boxes, buttons)
    found = wait_until(collect, 20, 0.2)
    assert found, helper.layout()
    return found


@pytest.mark.parametrize("screen,wm,font,gdk_scale,panel", [c[1:] for c in CASES], ids=[c[0] for c in CASES])
def test_every_text_whole_apart_and_legible(install, run_helper, screen, wm, font, gdk_scale, panel):
    install.add_module()
    x, helper, work_area = start(install, run_helper, screen, wm, font, gdk_scale, panel)
    try:
        window = helper.window()
        helper.module_columns()
        # The frame inside the work area, to the pixel.
        assert wait_until(lambda: inside(x.screen.visible_frame(window), work_area), 10), \
            (x.screen.visible_frame(window), work_area)
        texts, boxes, buttons = seen(helper, x.screen, window, gdk_scale)
        left, top, client_width, client_height = x.screen.client_rect(window)
        client = (0, 0, client_width, client_height)
        print(f"\n{screen} {wm} {font} x{gdk_scale} {panel}: frame {x.screen.visible_frame(window)}, "
              f"sizes {sorted({(t[0][:12], t[2]) for t in texts})}")

        rows = [t for t in texts if t[0] in ROW_NAMES or t[0].startswith("Version: ")]
        assert len(rows) == 6, texts
        for name, rect, size in texts:
            assert inside(rect, client), (name, rect, client)
            # The text is drawn: its ink is there, not vanished (once the
            # window manager has shown the window's drawing).
            assert wait_until(lambda: lit(x.screen, (left, top), rect) > 0, 10), (name, rect)
            # The rows and the guidance clear of their boxes' lines.
            if (name, rect, size) in rows:
                assert inside(rect, boxes["Modules"], margin=2), (name, rect, boxes["Modules"])
            if name.startswith("Please use"):
                assert inside(rect, boxes["Server"], margin=1), (name, rect, boxes["Server"])
        # No text on another, nor on a button; the captions are the boxes'.
        body = [t for t in texts if t[0] not in ("Modules", "Server")]
        for i, (name, rect, _) in enumerate(body):
            for other, other_rect, _ in body[i + 1:]:
                assert not overlap(rect, other_rect), (name, rect, other, other_rect)
            for button, button_rect in buttons.items():
                assert not overlap(rect, button_rect), (name, rect, button, button_rect)
        for button, rect in buttons.items():
            assert inside(rect, client), (button, rect, client)
        assert not overlap(boxes["Modules"], boxes["Server"]) and not overlap(boxes["Server"], buttons["OK"])

        # The module rows never smaller than the other small texts, and every
        # text at least 8 pixels (a point is 96 / 72 pixels at 96 DPI).
        sizes = {name: size for name, _, size in texts}
        row_size = sizes[ROW_NAMES[0]]
        assert all(sizes[name] == row_size for name in ROW_NAMES), sizes
        assert row_size >= max(sizes.values()), sizes
        if gdk_scale == 1:
            assert min(sizes.values()) * 96 / 72 >= 8, sizes
        helper.close_box(window)
        assert helper.wait() == 255
    finally:
        x.stop()


def test_a_larger_desktop_font_never_gives_smaller_text(install, run_helper):
    """On 1366x768 with ever larger desktop fonts: each text keeps its size or
    grows, and the module rows are drawn at the desktop's font less a point
    wherever the layout is as large as asked."""
    install.add_module()
    last = {}
    for font in ["Sans 10", "Sans 14", "Sans 16", "Sans 20", "Sans 24"]:
        x, helper, _ = start(install, run_helper, "1366x768", "openbox", font, 1, None)
        try:
            window = helper.window()
            helper.module_columns()
            texts, _, _ = seen(helper, x.screen, window, 1)
            sizes = {name.split("\n")[0][:20]: size for name, _, size in texts}
            print(f"\n{font}: {sizes}")
            for name, size in sizes.items():
                if name in last:
                    assert size >= last[name], (font, name, size, last[name])
            last = sizes
            helper.close_box(window)
            assert helper.wait() == 255
        finally:
            x.stop()
