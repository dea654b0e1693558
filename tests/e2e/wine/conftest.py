"""The Wine prefix of each test file of the Windows helper: every file has
its own, so that the files run side by side."""
import pytest

from displays import Wine
from exe_support import BUILD


@pytest.fixture(scope="module")
def wine(wm_x):
    w = Wine(wm_x, BUILD)
    yield w
    w.stop()
