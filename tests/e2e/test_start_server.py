"""Start Server: the desktop application is started detached, once per click."""
import os
import shutil

from helper import wait_until
from processes import alive
from product import START_SERVER, TITLE


def test_each_click_starts_the_application_detached(install, run_helper):
    install.add_module()
    install.add_application(linger_ms=5000)
    helper = run_helper(install.folder)
    window = helper.window()
    helper.module_columns()

    helper.click(window, *START_SERVER)
    runs = wait_until(lambda: install.application_runs(), 5)
    assert len(runs) == 1
    run = runs[0]
    assert run["args"] == ["showServerUI"]
    assert run["cwd"] == str(install.folder)
    assert run["sid"] == run["pid"]
    assert run["fds"] == "0,1,2"
    assert int(run["ppid"]) != helper.pid
    assert helper.process.poll() is None

    helper.click(window, *START_SERVER)
    assert len(wait_until(lambda: len(install.application_runs()) == 2 and install.application_runs(),
                          5)) == 2
    assert helper.screen.find(TITLE) != []

    helper.close_box(window)
    assert helper.wait() == 255
    assert all(alive(int(r["pid"])) for r in install.application_runs())


def test_missing_application_changes_nothing(install, run_helper):
    install.add_module()
    helper = run_helper(install.folder)
    window = helper.window()
    helper.module_columns()
    helper.click(window, *START_SERVER)
    helper.click(window, *START_SERVER)
    assert helper.process.poll() is None
    assert [w.id for w in helper.screen.find(TITLE)] == [window.id]
    helper.press(window, "Escape")
    assert helper.wait() == 255
    assert helper.stderr == b""


def test_demo_application_opens_its_server_overview(install, run_helper, plain_x):
    install.add_module()
    shutil.copy(install.build / "standins" / "demo_server_overview", install.application)
    helper = run_helper(install.folder)
    window = helper.window()
    helper.module_columns()
    helper.click(window, *START_SERVER)
    overview = wait_until(lambda: plain_x.screen.find("Server overview"), 10)
    assert len(overview) == 1
    helper.close_box(window)
    assert helper.wait() == 255
    # The overview lives on after the helper; close it ourselves.
    assert plain_x.screen.find("Server overview")
    plain_x.screen.request_close(overview[0])
    assert wait_until(lambda: not plain_x.screen.find("Server overview"), 10)


def test_tracing_names_each_module_run_launch_and_guard_decision(install, run_helper):
    install.add_module()
    helper = run_helper(install.folder, extra_env={"WXTRACE": "quillmark"})
    window = helper.window()
    helper.module_columns()
    helper.click(window, *START_SERVER)
    assert wait_until(lambda: "launch:" in helper.stderr_text(), 5), helper.stderr_text()
    helper.press(window, "Escape")
    assert helper.wait() == 255
    trace = helper.stderr.decode("utf-8", "replace")
    assert "guard: holding" in trace
    assert trace.count(f'module run of "{install.module}" --version: started 1') == 3
    assert f'launch: "{install.application}" showServerUI' in trace
