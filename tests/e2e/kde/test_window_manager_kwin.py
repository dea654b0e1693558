"""The window under KDE's window manager on X11, kwin_x11 (Debian 12's KDE
session runs on X11): the tests every other window manager passes. Apart
from them because installing kwin takes minutes and hundreds of packages:
the test command's kde stage installs it and runs this file."""
import contextlib
import os
import shutil
import signal
import subprocess

import pytest

from displays import XServer
from helper import wait_until
from processes import started_on_this_bus
from test_screen_fit import check_fits_small_screen, check_laid_out_anew
from test_screen_reader import Orca, test_the_window_is_read_as_it_appears  # noqa: F401 (collected here)
from test_window_managers import (  # noqa: F401 (the tests, collected here)
    test_a_move_by_another_program_at_once_is_kept,
    test_a_second_start_never_waits_for_a_stopped_first,
    test_minimised_and_restored_in_place,
    test_never_maximised,
    test_placed_and_sized_as_asked,
    test_starting_it_again_brings_the_window_forward,
)


@pytest.fixture(scope="module", autouse=True)
def shortcut_service_without_a_display():
    """kwin asks the session bus for KDE's shortcut service, which the bus
    starts with its own environment, without a display: that service would
    fail and be asked for again, hundreds of times a test. Started offscreen
    it answers."""
    subprocess.run(["dbus-update-activation-environment", "QT_QPA_PLATFORM=offscreen"], check=True, timeout=20)
    yield
    # The bus they were started on ends with the tests; KDE's services
    # (kglobalaccel5, plasma_waitforname) would not, and would keep the
    # standard output of whatever started the tests.
    for pid in started_on_this_bus():
        with contextlib.suppress(ProcessLookupError):
            os.kill(pid, signal.SIGTERM)
    assert wait_until(lambda: not started_on_this_bus(), 10), started_on_this_bus()


@pytest.fixture(scope="module")
def desktop():
    server = XServer("kwin_x11")
    yield server
    server.stop()


def test_the_whole_window_fits_a_small_screen(install, run_helper):
    check_fits_small_screen(install, run_helper, "1366x768", 144, "kwin_x11")


def test_a_new_font_resolution_lays_the_window_out_anew(install, run_helper):
    check_laid_out_anew(install, run_helper, "kwin_x11")


@pytest.fixture
def reader():
    """Orca beside kwin_x11, for the screen-reader test collected here."""
    if shutil.which("orca") is None:
        pytest.skip("needs Orca")
    x = XServer("kwin_x11")
    orca = Orca(x)
    yield x, orca
    orca.stop()
    x.stop()
