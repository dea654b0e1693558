"""Modules that misbehave: the helper still shows its window in bounded time
and memory, shows what was printed or the failure text, and leaves nothing
of the module running."""
import os

import pytest

from helper import wait_until
from product import ERROR_TITLE, INFO_TITLE
from processes import running_from

DENIED = "Access denied!"

# name, what the stand-in prints, its configuration, its first run's text, the
# other runs' text. The cases that wait for the three runs' shared time
# budget are in test_module_budget.py, so that they run beside these.
CASES = [
    ("prints a gigabyte", b"tool 1.3\n" + b"y" * 1023 + b"\n", {"repeat": 1 << 20}, "1.3", "1.3"),
    # What it printed by the deadline is its line, cut at the display cap.
    ("line with no end", b"x", {"forever": 1}, "x" * 1024 + "\u2026", "x" * 1024 + "\u2026"),
    ("a long first line", b"x" * 1100 + b" 1.2.3 (x64)\n", {}, "1.2.3 (x64)", "1.2.3 (x64)"),
    ("a token over the display cap", b"tool " + b"v" * 1500 + b"\n", {}, "v" * 1024 + "\u2026",
     "v" * 1024 + "\u2026"),
    ("only CR line ends", b"tool 1.4\rtool 9\r", {}, "1.4", "1.4"),
    ("NUL bytes", b"tool 1.\x005\n", {}, "1.\ufffd5", "1.\ufffd5"),
    ("invalid UTF-8", b"tool \xff1.6\xfe\n", {}, "\u00ff1.6\u00fe", "\u00ff1.6\u00fe"),
    ("UTF-8 with a byte-order mark", b"\xef\xbb\xbf" b"14.2.0.1187 (x64)\n", {}, "14.2.0.1187 (x64)",
     "14.2.0.1187 (x64)"),
    ("UTF-16 with a byte-order mark", "\ufefftool 1.65 (x64)\r\n".encode("utf-16-le"), {}, "1.65 (x64)",
     "1.65 (x64)"),
    ("prints and exits 255", b"tool 1.7\n", {"exit": 255}, DENIED, DENIED),
    ("prints, writes again, exits 255", b"tool 1.75\n", {"after_ms": 300, "late_write": 1, "exit": 255},
     DENIED, DENIED),
    ("exits by a signal", b"tool 1.8\n", {"signal": 11}, "1.8", "1.8"),
    ("child keeps stdout open", b"tool 1.9\n", {"holder_ms": 60000}, "1.9", "1.9"),
]


@pytest.mark.parametrize("output,config,first_row,other_rows", [c[1:] for c in CASES],
                         ids=[c[0] for c in CASES])
def test_hostile_module(install, run_helper, output, config, first_row, other_rows, record_property):
    check_rows(install, run_helper, output, config, first_row, other_rows, record_property)


def check_rows(install, run_helper, output, config, first_row, other_rows, record_property):
    """The rows a module gives, in bounded time and memory, with nothing of
    the module left running."""
    install.add_module(output, **config)
    helper = run_helper(install.folder)
    window = helper.window(timeout=60)
    names, versions = helper.module_columns()
    rows = helper.heard_versions()
    # The runs go side by side: the stand-in's first run (the one that
    # sleeps_runs picks) may be any row.
    assert sorted(rows) == sorted([f"Version: {first_row}"] + [f"Version: {other_rows}"] * 2)
    # What is shown is the whole version or, where it is longer than its
    # column's room, its beginning and an ellipsis.
    for shown, heard in zip(versions.split("\n\n"), rows):
        assert shown == heard or (shown.endswith("\u2026") and heard.startswith(shown[:-1].rstrip())), \
            (shown, heard)
    assert wait_until(lambda: not running_from(install.module), 5), running_from(install.module)
    helper.close_box(window)
    assert helper.wait() == 255
    record_property("window_seconds", round(helper.window_seconds, 2))
    record_property("peak_mb", round(helper.peak_mb, 1))
    print(f"\n{config} -> {rows[0][:60]!r}: window after {helper.window_seconds:.2f} s, "
          f"peak {helper.peak_mb:.1f} MB")
    assert helper.peak_mb < 200
    # One budget for the three runs.
    assert helper.window_seconds < 15


def test_module_that_is_not_executable(install, run_helper):
    install.module.write_bytes(b"#!/bin/sh\necho tool 2.0\n")
    install.module.chmod(0o644)
    helper = run_helper(install.folder)
    window = helper.window()
    assert helper.module_columns()[1].split("\n\n") == [f"Version: {DENIED}"] * 3
    helper.close_box(window)


def test_a_script_without_an_interpreter_line_runs_with_the_shell(install, run_helper):
    """As the shell and execvp run it, with no failure box."""
    install.module.write_bytes(b"echo tool 2.0\n")
    install.module.chmod(0o755)
    helper = run_helper(install.folder)
    window = helper.window()
    assert helper.module_columns()[1].split("\n\n") == ["Version: 2.0"] * 3
    assert not helper.screen.find(ERROR_TITLE)
    helper.close_box(window)
    assert helper.wait() == 255


@pytest.mark.parametrize("kind", ["directory", "dangling symlink"])
def test_module_that_is_no_file_counts_as_missing(install, run_helper, kind):
    if kind == "directory":
        install.module.mkdir()
    else:
        os.symlink(install.folder / "nowhere", install.module)
    helper = run_helper(install.folder)
    box = helper.window(INFO_TITLE)
    assert any(str(install.module) in text for text in helper.labels())
    helper.press(box, "Return")
    assert helper.wait() == 255
