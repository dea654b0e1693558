"""Every text of the window fits its place in the fixed layout, whatever the
desktop's font: each group of small texts (the two module columns, the
guidance, the captions, the about line) is set in the default font one point
smaller where that fits, else at the largest size that does; the module
columns are placed by measure, so the rows always have that size. A font larger
than the desktop's default grows the whole layout, as a larger DPI does."""
import pytest

from helper import bottom, right, settled_labels, starting_with


def with_desktop_font(tmp_path, font):
    config = tmp_path / "config"
    (config / "gtk-3.0").mkdir(parents=True)
    (config / "gtk-3.0" / "settings.ini").write_text(f"[Settings]\ngtk-font-name = {font}\n")
    return {"XDG_CONFIG_HOME": str(config)}


# The desktop font, and the size of the module rows: the desktop's font less
# a point, never below the legible 6 pt.
FONTS = [("Sans 7", 6.0), ("Sans 10", 9.0), ("Cantarell 11", 10.0), ("Noto Sans 10", 9.0), ("Sans 14", 13.0),
         ("DejaVu Serif 20", 19.0)]


def font_size_scale(font):
    """How much the layout grows for a desktop font: its size over the
    desktop's default (Cantarell 11, else 10 pt), never below 1."""
    points = float(font.split()[-1])
    default = 11.0 if font.startswith("Cantarell") else 10.0
    return max(1.0, points / default)


@pytest.mark.parametrize("font,rows_size", FONTS, ids=[f for f, _ in FONTS])
def test_texts_fit_their_places(install, run_helper, wm_x, tmp_path, font, rows_size):
    install.add_module()
    helper = run_helper(install.folder, x=wm_x, extra_env=with_desktop_font(tmp_path, font))
    window = helper.window()
    helper.module_columns()

    scale = font_size_scale(font)

    def s(value):
        return round(value * scale)

    client_width, client_height, labels = settled_labels(helper, wm_x.screen, window, s(14))
    names, names_size = labels["names"]
    versions, versions_size = labels["versions"]
    guidance, guidance_size = starting_with(labels, "Please use")
    about, about_size = starting_with(labels, "Merrow Software")
    modules, modules_size = labels["Modules"]
    server, server_size = labels["Server"]

    assert right(names) < versions[0], (names, versions)
    assert bottom(names) <= s(405) - 2 and bottom(versions) <= s(405) - 2, (names, versions)
    assert right(versions) <= s(635) - 2, versions
    assert right(guidance) <= s(635) and bottom(guidance) <= s(505), guidance
    assert right(about) <= client_width and bottom(about) <= client_height, (about, client_width)
    assert right(about) <= s(510), (about, "runs into OK")
    assert modules[3] <= s(340) - s(325) and server[3] <= s(440) - s(420)
    assert right(modules) <= s(635) and right(server) <= s(635)
    assert client_width >= s(644) - 20, (client_width, scale)
    # One size for each group, so rows stay aligned, never below 6 pt.
    assert names_size == versions_size and modules_size == server_size
    sizes = (names_size, guidance_size, modules_size, about_size)
    assert min(sizes) >= 6, sizes
    # The rows are never smaller than the other small texts.
    assert names_size == rows_size and names_size >= max(sizes), sizes
    helper.close_box(window)
    assert helper.wait() == 255
