"""The window in the themes users pick, with the keyboard only: the focused
button carries a mark that shows on the dark face from the start and moves
with Tab, and button edges and group-box lines stand out from the panel."""
import pytest

from helper import wait_until
from product import PANEL

THEMES = ["Adwaita", "Adwaita:dark", "HighContrast", "HighContrastInverse"]
# Client rectangles of the two buttons and the Modules box at 96 DPI.
START_SERVER = (510, 475, 120, 20)
OK = (510, 513, 120, 23)
MODULES_BOX = (10, 325, 625, 80)


def luminance(rgb):
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def focus_mark(screen, origin, button):
    """How many pixels just inside the button's left and right borders stand
    out from the panel: where a focus mark is drawn, and where no label
    reaches."""
    x, y, width, height = button
    rows = screen.pixels(origin[0] + x, origin[1] + y, width, height)
    sides = [rows[r][c] for r in range(5, height - 5) for c in (2, 3, 4, 5, width - 6, width - 5, width - 4,
                                                                    width - 3)]
    return sum(contrast(p, PANEL) >= 3 for p in sides)


def strongest_edge(screen, origin, x, y, width, height):
    """The most visible colour in a strip across an edge."""
    rows = screen.pixels(origin[0] + x, origin[1] + y, width, height)
    return max((p for row in rows for p in row), key=lambda p: contrast(p, PANEL))


@pytest.mark.parametrize("theme", THEMES)
def test_focus_is_visible_and_edges_stand_out(install, run_helper, wm_x, theme):
    install.add_module()
    helper = run_helper(install.folder, x=wm_x, extra_env={"GTK_THEME": theme})
    window = helper.window()
    helper.module_columns()
    screen = wm_x.screen
    origin = screen.client_rect(window)[:2]

    # OK has the focus from the start; Tab moves it to Start Server.
    assert wait_until(lambda: focus_mark(screen, origin, OK) >= 8, 5), focus_mark(screen, origin, OK)
    assert focus_mark(screen, origin, START_SERVER) == 0
    helper.press(window, "Tab")
    assert wait_until(lambda: focus_mark(screen, origin, START_SERVER) >= 8, 5)
    assert wait_until(lambda: focus_mark(screen, origin, OK) == 0, 5)

    edges = {
        "Start Server border": strongest_edge(screen, origin, 508, 482, 5, 1),
        "OK border": strongest_edge(screen, origin, 508, 522, 5, 1),
        "Modules box line": strongest_edge(screen, origin, 8, 370, 5, 1),
        "Server box line": strongest_edge(screen, origin, 8, 460, 5, 1),
    }
    for what, colour in edges.items():
        assert contrast(colour, PANEL) >= 3, (what, colour, round(contrast(colour, PANEL), 2))
    helper.press(window, "Escape")
    assert helper.wait() == 255
