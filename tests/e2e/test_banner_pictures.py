"""The banner pictures are what their generator draws: the 96-DPI one as it
always was, the larger ones from the same drawing at their size."""
import subprocess
import sys

import pytest

from test_window import RESOURCES


@pytest.mark.parametrize("name,scale", [("banner.xpm", "1"), ("banner_150.xpm", "1.5"),
                                        ("banner_200.xpm", "2")])
def test_each_picture_is_the_generators(tmp_path, name, scale):
    drawn = tmp_path / name
    subprocess.run([sys.executable, str(RESOURCES / "make_banner.py"), str(drawn), scale], check=True)
    assert drawn.read_bytes() == (RESOURCES / name).read_bytes()
