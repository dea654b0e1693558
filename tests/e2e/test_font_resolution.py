"""The window at the font resolutions desktops hand GTK through XSETTINGS
(GNOME's Large Text gives 120 DPI; KDE's and Xfce's forced DPI 120, 144, 192):
the layout, drawn for 96 DPI, grows by resolution / 96, and every text stays
inside its scaled place, the module rows in the desktop's font less a point."""
import pytest

from displays import XServer
from helper import bottom, right, settled_labels, starting_with, wait_until

FONTS = ["Cantarell 11", "Noto Sans 10", "DejaVu Sans 10"]
RESOLUTIONS = [96, 120, 144, 192]
CASES = [(font, dpi, {}) for dpi in RESOLUTIONS for font in FONTS]
# GDK_DPI_SCALE scales the resolution GTK uses, as the desktops' text scaling does.
CASES.append(("DejaVu Sans 10", 144, {"GDK_DPI_SCALE": "1.5"}))


@pytest.fixture
def desktop(request):
    servers = []

    def start(font, dpi):
        # A screen as large as such a desktop's, so that the window fits whole.
        server = XServer("openbox", {"Xft/DPI": dpi * 1024, "Gtk/FontName": font}, screen="2560x1600")
        servers.append(server)
        return server

    yield start
    for server in servers:
        server.stop()


def scaled(value, scale):
    return int(value * scale + 0.5)


@pytest.mark.parametrize("font,dpi,env", CASES,
                         ids=[f"{f}-{d}{'-GDK_DPI_SCALE' if e else ''}" for f, d, e in CASES])
def test_every_text_inside_its_scaled_place(install, run_helper, desktop, font, dpi, env):
    install.add_module()
    x = desktop(font, 96 if env else dpi)
    helper = run_helper(install.folder, x=x, extra_env=env)
    window = helper.window()
    helper.module_columns()
    scale = dpi / 96
    s = lambda value: scaled(value, scale)

    assert wait_until(lambda: x.screen.outer_rect(window) == (50, 50, s(644), s(580)), 5), \
        x.screen.outer_rect(window)
    width, height, labels = settled_labels(helper, x.screen, window, s(14))
    names, names_size = labels["names"]
    versions, versions_size = labels["versions"]
    guidance, _ = starting_with(labels, "Please use")
    about, _ = starting_with(labels, "Merrow Software")
    modules, _ = labels["Modules"]
    server, _ = labels["Server"]

    places = [
        # The versions after the widest name, both columns clear of the
        # Modules box's lines.
        ("names", names, (s(20), s(340), versions[0] - 1, s(405) - 2)),
        ("versions", versions, (right(names) + 1, s(340), s(635) - 2, s(405) - 2)),
        ("guidance", guidance, (s(20), s(440), s(635), s(505))),
        ("about line", about, (s(10), height - s(14), width, height)),
    ]
    for what, rect, (left, top, max_right, max_bottom) in places:
        assert rect[0] >= left and rect[1] >= top, (what, rect)
        assert right(rect) <= max_right and bottom(rect) <= max_bottom, (what, rect, max_right, max_bottom)
    assert modules[3] <= s(340) - s(325) and server[3] <= s(440) - s(420), (modules, server)
    assert right(modules) <= s(635) and right(server) <= s(635), (modules, server)
    assert names_size == versions_size == float(font.split()[-1]) - 1, (names_size, versions_size)
    helper.close_box(window)
    assert helper.wait() == 255
