"""Every text of the window fits its place in the fixed layout, whatever the
desktop's font: each group of small texts (the two module columns, the
guidance, the captions, the about line) is set in the default font one point
smaller where that fits, else at the largest size that does. A font larger
than the desktop's default grows the whole layout, as a larger DPI does."""
import pytest

from helper import bottom, right, settled_labels, starting_with


def with_desktop_font(tmp_path, font):
    config = tmp_path / "config"
    (config / "gtk-3.0").mkdir(parents=True)
    (config / "gtk-3.0" / "settings.ini").write_text(f"[Settings]\ngtk-font-name = {font}\n")
    return {"XDG_CONFIG_HOME": str(config)}


# The desktop font, and the sizes of the groups (the columns, the guidance,
# the captions and the about line) where they are known for sure: at 7 pt
# every group starts at 6, the floor. At 10 pt and more the places differ
# enough that the groups come out at different sizes.
FONTS = [("Sans 7", (6.0, 6.0, 6.0, 6.0)), ("Sans 10", "differ"), ("Cantarell 11", "differ"),
         ("Noto Sans 10", "differ"), ("Sans 14", "differ"), ("DejaVu Serif 20", None)]


def font_size_scale(font):
    """How much the layout grows for a desktop font: its size over the
    desktop's default (Cantarell 11, else 10 pt), never below 1."""
    points = float(font.split()[-1])
    default = 11.0 if font.startswith("Cantarell") else 10.0
    return max(1.0, points / default)


@pytest.mark.parametrize("font,small_size", FONTS, ids=[f for f, _ in FONTS])
def test_texts_fit_their_places(install, run_helper, wm_x, tmp_path, font, small_size):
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

    assert right(names) < s(150), names
    assert bottom(names) <= s(405) and bottom(versions) <= s(405), (names, versions)
    assert right(versions) <= s(635), versions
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
    if small_size == "differ":
        assert len(set(sizes)) > 1, sizes
    elif small_size is not None:
        assert sizes == small_size
    helper.close_box(window)
    assert helper.wait() == 255
