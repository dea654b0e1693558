"""Start-up checks of the real helper: the missing module and the guard."""
import pytest

from product import INFO_TITLE, TITLE, missing_text


@pytest.mark.parametrize("folder_name", ["Quillmark Server", "50% done %s %n"])
def test_missing_module_box_names_the_product_and_path(tmp_path, run_helper, folder_name):
    folder = tmp_path / folder_name
    folder.mkdir()
    helper = run_helper(folder)
    box = helper.window(INFO_TITLE)
    texts = helper.labels(within=None)
    assert missing_text(folder / "cli" / "Quillmark.exe") in texts
    assert not helper.screen.find(TITLE)

    # The guard is still held while the box is up.
    second = run_helper(folder)
    assert second.wait(timeout=10) == 255

    helper.press(box, "Return")
    assert helper.wait(timeout=10) == 255


def test_module_folder_that_is_a_directory_counts_as_missing(install, run_helper):
    install.module.mkdir()
    helper = run_helper(install.folder)
    box = helper.window(INFO_TITLE)
    assert missing_text(install.module) in helper.labels()
    helper.press(box, "Return")
    assert helper.wait(timeout=10) == 255


def test_working_directory_decides_not_the_helpers_own_folder(install, run_helper, tmp_path):
    install.add_module()
    elsewhere = tmp_path / "elsewhere"
    elsewhere.mkdir()
    helper = run_helper(elsewhere)
    box = helper.window(INFO_TITLE)
    assert missing_text(elsewhere / "cli" / "Quillmark.exe") in helper.labels()
    helper.press(box, "Return")
    assert helper.wait(timeout=10) == 255


def test_killed_helper_does_not_block_the_next(install, run_helper):
    install.add_module()
    first = run_helper(install.folder)
    first.window()
    first.kill()
    second = run_helper(install.folder)
    window = second.window()
    second.close_box(window)
    assert second.wait() == 255


def test_removed_working_directory_counts_as_missing(tmp_path, run_helper):
    # The folder goes away between the shell's cd and the helper's start.
    folder = tmp_path / "gone"
    folder.mkdir()
    helper = run_helper(tmp_path, wrapper=f'cd "{folder}" && rmdir "{folder}" && exec "$0"')
    box = helper.window(INFO_TITLE)
    assert missing_text("") in helper.labels()
    helper.press(box, "Return")
    assert helper.wait(timeout=10) == 255
