"""Every text of the window fits its place in the fixed layout, whatever the
desktop's font: the small font is the default one point smaller where that
fits, else the largest size that does."""
import pytest

from helper import wait_until
from product import TITLE


def with_desktop_font(tmp_path, font):
    config = tmp_path / "config"
    (config / "gtk-3.0").mkdir(parents=True)
    (config / "gtk-3.0" / "settings.ini").write_text(f"[Settings]\ngtk-font-name = {font}\n")
    return {"XDG_CONFIG_HOME": str(config)}


def right(rect):
    return rect[0] + rect[2]


def bottom(rect):
    return rect[1] + rect[3]


def starting_with(labels, prefix):
    return labels[next(k for k in labels if k.startswith(prefix))]


# The desktop font, and the small font's size where it is known for sure.
FONTS = [("Sans 7", 6.0), ("Sans 10", None), ("Sans 14", None), ("DejaVu Serif 20", None)]


@pytest.mark.parametrize("font,small_size", FONTS, ids=[f for f, _ in FONTS])
def test_texts_fit_their_places(install, run_helper, wm_x, tmp_path, font, small_size):
    install.add_module()
    helper = run_helper(install.folder, x=wm_x, extra_env=with_desktop_font(tmp_path, font))
    window = helper.window()
    helper.module_columns()

    def settled():
        # The window manager frames the window a moment after it is mapped,
        # and the helper places the about line once it has been told.
        _, _, width, height = wm_x.screen.client_rect(window)
        layout = helper.layout()
        labels = {name.split("\n")[0]: (rect, size) for role, name, rect, size in layout if role == "label"}
        about, _ = starting_with(labels, "Merrow Software")
        return about[1] == height - 14 and (width, height, layout, labels)

    found = wait_until(settled, 10)
    assert found, (wm_x.screen.client_rect(window), helper.layout())
    client_width, client_height, layout, labels = found
    names, names_size = labels["Merrow Quillmark Server"]
    versions, _ = labels["Version: 14.2.0.1187 (x64)"]
    guidance, _ = starting_with(labels, "Please use")
    about, _ = starting_with(labels, "Merrow Software")
    modules, _ = labels["Modules"]
    server, _ = labels["Server"]

    assert right(names) < 150, names
    assert bottom(names) <= 405 and bottom(versions) <= 405, (names, versions)
    assert right(versions) <= 635, versions
    assert right(guidance) <= 635 and bottom(guidance) <= 505, guidance
    assert right(about) <= client_width and bottom(about) <= client_height, (about, client_width)
    assert modules[3] <= 340 - 325 and server[3] <= 440 - 420
    assert right(modules) <= 635 and right(server) <= 635
    # The same small font everywhere, never below 6 pt.
    sizes = {size for role, _, _, size in layout if role == "label" and size is not None}
    assert len(sizes) == 1 and min(sizes) >= 6, sizes
    if small_size is not None:
        assert sizes == {small_size}
    helper.close_box(window)
    assert helper.wait() == 255
