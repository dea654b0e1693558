"""Fixtures that run the real helper in throw-away installation folders on
private X servers, with and without a window manager."""
import os
import pwd
import shutil
import subprocess
import tempfile
from pathlib import Path

import pytest

from displays import XServer
from helper import HelperRun
from product import BUILD, Installation



@pytest.fixture(scope="session")
def plain_x():
    server = XServer(window_manager=False)
    yield server
    server.stop()


@pytest.fixture(scope="session")
def wm_x():
    server = XServer(window_manager=True)
    yield server
    server.stop()


@pytest.fixture
def runtime_dir(tmp_path):
    folder = tmp_path / "runtime"
    folder.mkdir(mode=0o700)
    return folder


@pytest.fixture
def install(tmp_path):
    return Installation(tmp_path / "Quillmark Server", BUILD)


@pytest.fixture
def run_helper(plain_x, runtime_dir):
    """Starts the helper in a folder; every run still going at the end is killed."""
    runs = []

    def start(folder, x=None, extra_env=None, user=None, gate=None, wrapper=None, executable=None):
        x = x or plain_x
        env = dict(x.env(), XDG_RUNTIME_DIR=str(runtime_dir))
        # A variable given as None is left out.
        for key, value in (extra_env or {}).items():
            if value is None:
                env.pop(key, None)
            else:
                env[key] = value
        run = HelperRun(executable or BUILD / "QuillmarkServerHelper", folder, env, x.screen, user,
                        gate, wrapper)
        runs.append(run)
        return run

    yield start
    for run in runs:
        run.kill()


PEER_USER = "quillmark-peer"


@pytest.fixture
def peer_user():
    if os.geteuid() != 0:
        pytest.skip("making a second user needs root")
    try:
        pwd.getpwnam(PEER_USER)
    except KeyError:
        subprocess.run(["useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin",
                        PEER_USER], check=True)
    return pwd.getpwnam(PEER_USER)


@pytest.fixture
def peer_install(peer_user):
    """An installation folder the second user can read, with a module, a
    private folder of that user's for its runtime and home, and a copy of the
    helper that user can run (the build may sit in a folder only its owner
    enters, such as root's home): (installation, that folder, the copy).
    Removed afterwards."""
    shared = Path(tempfile.mkdtemp(prefix="quillmark-shared-"))
    try:
        shared.chmod(0o755)
        install = Installation(shared / "Quillmark Server", BUILD)
        install.add_module()
        for path in [install.folder, install.folder / "cli"]:
            path.chmod(0o755)
        private = shared / "peer-runtime"
        private.mkdir(mode=0o700)
        os.chown(private, peer_user.pw_uid, peer_user.pw_gid)
        helper = shared / "QuillmarkServerHelper"
        shutil.copy(BUILD / "QuillmarkServerHelper", helper)
        helper.chmod(0o755)
        yield install, private, helper
    finally:
        shutil.rmtree(shared, ignore_errors=True)
