"""The window in the themes users pick, with the keyboard only: the focused
button carries a mark that shows on the dark face from the start and moves
with Tab, and button edges and group-box lines stand out from the panel. A
high-contrast theme, set before the start or while the window is open, gives
the window its own colours, the banner aside. What a screen reader or a
magnifier reads of each text's colours and size is what is drawn."""
import collections
import subprocess

import pyatspi
import pytest

from displays import XServer
from helper import TEXT_ROLES, wait_until
from product import BUILD, PANEL
from test_window import RESOURCES, read_xpm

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


def focus_mark(screen, origin, button, panel=PANEL):
    """How many pixels just inside the button's left and right borders stand
    out from the panel: where a focus mark is drawn, and where no label
    reaches."""
    x, y, width, height = button
    rows = screen.pixels(origin[0] + x, origin[1] + y, width, height)
    sides = [rows[r][c] for r in range(5, height - 5) for c in (2, 3, 4, 5, width - 6, width - 5, width - 4,
                                                                    width - 3)]
    return sum(contrast(p, panel) >= 3 for p in sides)


def strongest_edge(screen, origin, x, y, width, height, panel=PANEL):
    """The most visible colour in a strip across an edge."""
    rows = screen.pixels(origin[0] + x, origin[1] + y, width, height)
    return max((p for row in rows for p in row), key=lambda p: contrast(p, panel))


@pytest.mark.parametrize("theme", THEMES)
def test_focus_is_visible_and_edges_stand_out(install, run_helper, wm_x, theme):
    install.add_module()
    helper = run_helper(install.folder, x=wm_x, extra_env={"GTK_THEME": theme})
    window = helper.window()
    helper.module_columns()
    screen = wm_x.screen
    origin = screen.client_rect(window)[:2]
    # The dark panel, or a high-contrast theme's own, once it is drawn.
    panel = theme_colours(wm_x, theme)[0] if theme.startswith("HighContrast") else PANEL
    assert wait_until(lambda: window_colours(screen, window)["panel"] == panel, 5), window_colours(screen, window)

    # OK has the focus from the start; Tab moves it to Start Server.
    assert wait_until(lambda: focus_mark(screen, origin, OK, panel) >= 8, 5), focus_mark(screen, origin, OK, panel)
    assert focus_mark(screen, origin, START_SERVER, panel) == 0
    helper.press(window, "Tab")
    assert wait_until(lambda: focus_mark(screen, origin, START_SERVER, panel) >= 8, 5)
    assert wait_until(lambda: focus_mark(screen, origin, OK, panel) == 0, 5)

    edges = {
        "Start Server border": strongest_edge(screen, origin, 508, 482, 5, 1, panel),
        "OK border": strongest_edge(screen, origin, 508, 522, 5, 1, panel),
        "Modules box line": strongest_edge(screen, origin, 8, 370, 5, 1, panel),
        "Server box line": strongest_edge(screen, origin, 8, 460, 5, 1, panel),
    }
    for what, colour in edges.items():
        assert contrast(colour, panel) >= 3, (what, colour, round(contrast(colour, panel), 2))
    helper.press(window, "Escape")
    assert helper.wait() == 255


def theme_colours(x, theme=None):
    """The background and text colours a GTK window and its label get from the
    theme on `x`: GTK_THEME's where given, else the one XSETTINGS names."""
    env = dict(x.env())
    env.pop("GTK_THEME", None)
    if theme:
        env["GTK_THEME"] = theme
    out = subprocess.run([str(BUILD / "standins" / "theme_colours")], env=env, capture_output=True, text=True,
                         check=True, timeout=30).stdout
    colours = dict(line.split(" ", 1) for line in out.splitlines())
    return tuple(map(int, colours["background"].split())), tuple(map(int, colours["text"].split()))


def window_colours(screen, window):
    """What the window shows where the panel, the painted frame, the texts,
    the lines and the banner are, at 96 DPI."""
    left, top, width, height = screen.client_rect(window)
    pixels = screen.pixels(left, top, width, height)
    panel = pixels[412][300]
    # The rows, the guidance and OK's label: the strongest ink of small text
    # smoothed at its edges.
    texts = [p for row in pixels[340:400] for p in row[20:140]] + \
        [p for row in pixels[440:500] for p in row[20:400]] + [p for row in pixels[516:533] for p in row[550:590]]
    banner = read_xpm(RESOURCES / "banner.xpm")
    return {
        "panel": panel,
        "frame": pixels[350][4],
        "text": max(texts, key=lambda p: contrast(p, panel)),
        "group line": strongest_edge(screen, (left, top), 8, 370, 5, 1, panel),
        "button border": strongest_edge(screen, (left, top), 508, 522, 5, 1, panel),
        "banner as drawn": all(pixels[by][bx] == banner(bx, by)
                               for bx, by in [(0, 0), (100, 100), (321, 111), (500, 200), (641, 317)]),
    }


def off_theme(colours, background, text):
    """What in the window's colours is not the theme's, or None."""
    if colours["panel"] != background or colours["frame"] != background:
        return "panel or frame", colours
    # Lines and text in the theme's text colour; text is drawn with its edges
    # smoothed, and the theme blends a button's border a little.
    for what, tolerance in [("group line", 0), ("button border", 4), ("text", 8)]:
        if max(abs(a - b) for a, b in zip(colours[what], text)) > tolerance:
            return what, colours[what], text
    if contrast(colours["text"], background) < 7:
        return "text contrast", round(contrast(colours["text"], background), 2)
    if not colours["banner as drawn"]:
        return "banner"
    return None


def wait_for_theme_colours(screen, window, background, text):
    """The theme's buttons change their colours in a short transition."""
    assert wait_until(lambda: off_theme(window_colours(screen, window), background, text) is None, 5), \
        off_theme(window_colours(screen, window), background, text)


@pytest.mark.parametrize("theme", ["HighContrast", "HighContrastInverse"])
def test_a_high_contrast_theme_gives_the_window_its_colours(install, run_helper, wm_x, theme):
    install.add_module()
    background, text = theme_colours(wm_x, theme)
    helper = run_helper(install.folder, x=wm_x, extra_env={"GTK_THEME": theme})
    window = helper.window()
    helper.module_columns()
    screen = wm_x.screen
    origin = screen.client_rect(window)[:2]

    wait_for_theme_colours(screen, window, background, text)
    assert wait_until(lambda: focus_mark(screen, origin, OK, background) >= 8, 5)
    helper.press(window, "Tab")
    assert wait_until(lambda: focus_mark(screen, origin, START_SERVER, background) >= 8, 5)
    helper.press(window, "Escape")
    assert helper.wait() == 255


def test_the_window_follows_the_theme_while_it_is_open(install, run_helper):
    """Net/ThemeName is what GNOME's high-contrast switch and the desktops'
    theme settings change."""
    install.add_module()
    x = XServer("openbox", {"Net/ThemeName": "Adwaita"})
    try:
        helper = run_helper(install.folder, x=x, extra_env={"GTK_THEME": None})
        window = helper.window()
        helper.module_columns()
        screen = x.screen
        def in_dark_look(colours):
            return colours["panel"] == PANEL and colours["text"] == (255, 255, 255) and \
                colours["group line"] == (160, 160, 160) and colours["banner as drawn"]
        assert wait_until(lambda: in_dark_look(window_colours(screen, window)), 5), window_colours(screen, window)
        dark = window_colours(screen, window)

        for theme in ["HighContrast", "HighContrastInverse"]:
            x.change_settings({"Net/ThemeName": theme})
            background, text = theme_colours(x)
            wait_for_theme_colours(screen, window, background, text)

        x.change_settings({"Net/ThemeName": "Adwaita"})
        assert wait_until(lambda: window_colours(screen, window) == dark, 5), window_colours(screen, window)
        helper.press(window, "Escape")
        assert helper.wait() == 255
    finally:
        x.stop()


def text_attributes(node):
    attributes = dict(a.split(":", 1) for a in node.queryText().getDefaultAttributes().split(";") if ":" in a)
    def colour(name):
        return tuple(round(int(c) / 257) for c in attributes[name].split(","))
    return colour("bg-color"), colour("fg-color"), float(attributes["size"])


def drawn(screen, origin, rect, scale):
    """A text's ground (the colour most of its rectangle shows), its ink (the
    pixel furthest from the ground) and the height of the rows its ink is in,
    in the screen's pixels."""
    x, y, width, height = (v * scale for v in rect)
    pixels = screen.pixels(origin[0] + x, origin[1] + y, width, height)
    ground = collections.Counter(p for row in pixels for p in row).most_common(1)[0][0]
    ink = max((p for row in pixels for p in row), key=lambda p: contrast(p, ground))
    inked = [i for i, row in enumerate(pixels) if any(contrast(p, ground) >= 3 for p in row)]
    return ground, ink, (inked[-1] - inked[0] + 1) if inked else 0


@pytest.mark.parametrize("theme,gdk_scale", [("Adwaita", 1), ("HighContrast", 1), ("HighContrastInverse", 1),
                                             ("Adwaita", 2)])
def test_each_text_tells_the_colours_and_size_it_is_drawn_in(install, run_helper, theme, gdk_scale):
    """A reader or magnifier takes a text's colours and size from its text
    attributes: they were black for the ground and, at GDK_SCALE=2, half the
    size drawn."""
    install.add_module()
    x = XServer("openbox", screen="1920x1200")
    try:
        env = {"GTK_THEME": theme}
        if gdk_scale != 1:
            env["GDK_SCALE"] = str(gdk_scale)
        helper = run_helper(install.folder, x=x, extra_env=env)
        window = helper.window()
        helper.module_columns()
        background, text = (PANEL, (255, 255, 255)) if theme == "Adwaita" else theme_colours(x, theme)
        if theme != "Adwaita":
            wait_for_theme_colours(x.screen, window, background, text)
        origin = x.screen.client_rect(window)[:2]
        nodes = [node for node in helper.walk() if node.getRole() in TEXT_ROLES]
        texts = [(node.queryText().getText(0, -1), node) for node in nodes]
        # The captions, the rows' names and versions, the guidance and the about line.
        assert len(texts) == 10 and all(shown for shown, _ in texts), [t for t, _ in texts]
        for shown, node in texts:
            ground_told, ink_told, points = text_attributes(node)
            extents = node.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
            rect = (extents.x, extents.y, extents.width, extents.height)
            ground, ink, ink_height = drawn(x.screen, origin, rect, gdk_scale)
            assert ground_told == ground == background, (shown, ground_told, ground)
            # Small text's smoothed strokes can fall short of its colour.
            assert ink_told == text and max(abs(a - b) for a, b in zip(ink, text)) <= 24, (shown, ink_told, ink)
            # A line's ink, from its capitals and ascenders to the descenders
            # it has, is from about three quarters of its size in pixels to a
            # little more than it.
            if "\n" not in shown:
                em = points * 96 / 72 * gdk_scale
                assert 0.5 * em <= ink_height <= 1.3 * em, (shown, points, ink_height, em)
        helper.press(window, "Escape")
        assert helper.wait() == 255
    finally:
        x.stop()
