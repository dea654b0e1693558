"""Installation folders with awkward names: the programs that run are
exactly that folder's, and the missing-module message shows the path as it is."""
from pathlib import Path

import pytest

from helper import wait_until
from product import BUILD, INFO_TITLE, Installation, START_SERVER, TITLE, missing_text



def near_path_max(base):
    # PATH_MAX is 4096 with its NUL; leave room for "/Merrow Quillmark.exe".
    folder = Path(base)
    while len(str(folder)) < 4096 - 60:
        folder = folder / ("d" * min(200, 4096 - 60 - len(str(folder)) - 1))
    return folder


NAMES = [
    "with space",
    'double"quote',
    "single'quote",
    "back\\slash\\",
    "%s and %n %d%%",
    "$(touch pwned) `touch pwned2`",
    "-leading-dash",
    "M\u00fcller \u00c5ngstr\u00f6m \u65e5\u672c",
]


def make_folder(tmp_path, name):
    return near_path_max(tmp_path) if name == "near PATH_MAX" else tmp_path / name


@pytest.mark.parametrize("name", NAMES + ["near PATH_MAX"])
def test_the_folders_own_programs_run(tmp_path, run_helper, name):
    install = Installation(make_folder(tmp_path / "a", name), BUILD)
    install.add_module(b"tool 3.1\n")
    install.add_application()
    helper = run_helper(install.folder)
    window = helper.window()
    assert helper.module_columns()[1] == "\n\n".join(["Version: 3.1"] * 3)
    runs = [line.split("\t") for line in install.module_runs()]
    assert len(runs) == 3
    assert all(run == [str(install.module), "--version", str(install.folder)] for run in runs)

    helper.click(window, *START_SERVER)
    apps = wait_until(install.application_runs, 5)
    assert len(apps) == 1
    assert apps[0]["self"] == str(install.application)
    assert apps[0]["cwd"] == str(install.folder)
    assert apps[0]["args"] == ["showServerUI"]
    helper.close_box(window)
    assert helper.wait() == 255
    assert not list(tmp_path.rglob("pwned*")) and not Path("pwned").exists()


@pytest.mark.parametrize("name", NAMES + ["near PATH_MAX"])
def test_missing_module_message_shows_the_path_unchanged(tmp_path, run_helper, name):
    folder = make_folder(tmp_path / "b", name)
    folder.mkdir(parents=True)
    helper = run_helper(folder)
    box = helper.window(INFO_TITLE)
    assert missing_text(f"{folder}/cli/Quillmark.exe") in helper.labels()
    helper.press(box, "Return")
    assert helper.wait() == 255


def test_filesystem_root_doubles_the_separator(run_helper):
    if Path("/cli").exists():
        pytest.skip("this machine has a /cli folder")
    helper = run_helper("/")
    box = helper.window(INFO_TITLE)
    assert missing_text("//cli/Quillmark.exe") in helper.labels()
    helper.press(box, "Return")
    assert helper.wait() == 255
    assert not helper.screen.find(TITLE)
