"""`cmake --install` into a product folder: the helper, its icons and a
desktop entry that starts it in that folder."""
import configparser
import os
import subprocess

from product import BUILD, Installation


def test_install_into_a_product_folder(tmp_path, run_helper):
    folder = tmp_path / "Merrow Quillmark Server 50%"
    subprocess.run(["cmake", "--install", str(BUILD), "--prefix", str(folder)], check=True,
                   capture_output=True)
    helper_exe = folder / "QuillmarkServerHelper"
    assert os.access(helper_exe, os.X_OK)
    for size in (16, 32, 48):
        assert (folder / "icons" / "hicolor" / f"{size}x{size}" / "apps" /
                "quillmark-server-helper.png").is_file()

    entry_path = folder / "QuillmarkServerHelper.desktop"
    subprocess.run(["desktop-file-validate", str(entry_path)], check=True)
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(entry_path, encoding="utf-8")
    desktop = entry["Desktop Entry"]
    assert desktop["Path"] == str(folder)
    assert desktop["Exec"] == f'"{helper_exe}"'.replace("%", "%%")
    assert desktop["Icon"].endswith("48x48/apps/quillmark-server-helper.png")

    # Started the way the entry says, the installed helper finds its module.
    install = Installation(folder, BUILD)
    install.add_module()
    run = run_helper(folder, executable=helper_exe)
    window = run.window()
    run.close_box(window)
    assert run.wait() == 255
