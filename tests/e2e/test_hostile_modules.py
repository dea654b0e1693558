"""Modules that misbehave: the helper still shows its window in bounded time
and memory, shows what was printed or the failure text, and leaves nothing
of the module running."""
import os

import pytest

from helper import INFO_TITLE, wait_until
from processes import running_from

DENIED = "Access denied!"

# name, what the stand-in prints, its configuration, the first row's text.
# Slow cases make only the first run slow, so that one run meets the bound.
CASES = [
    ("hangs", b"tool 1.0\n", {"sleep_ms": 600000, "sleep_runs": 1}, DENIED),
    ("sleeps just under the bound", b"tool 1.1\n", {"sleep_ms": 8500, "sleep_runs": 1}, "1.1"),
    ("sleeps just over the bound", b"tool 1.2\n", {"sleep_ms": 11500, "sleep_runs": 1}, DENIED),
    ("prints a gigabyte", b"tool 1.3\n" + b"y" * 1023 + b"\n", {"repeat": 1 << 20}, "1.3"),
    ("line with no end", b"x", {"forever": 1}, "x" * 1024),
    ("only CR line ends", b"tool 1.4\rtool 9\r", {}, "1.4"),
    ("NUL bytes", b"tool 1.\x005\n", {}, "1.\ufffd5"),
    ("invalid UTF-8", b"tool \xff1.6\xfe\n", {}, "\u00ff1.6\u00fe"),
    ("prints and exits 255", b"tool 1.7\n", {"exit": 255}, DENIED),
    ("exits by a signal", b"tool 1.8\n", {"signal": 11}, "1.8"),
    ("child keeps stdout open", b"tool 1.9\n", {"holder_ms": 60000}, "1.9"),
]


@pytest.mark.parametrize("output,config,first_row", [c[1:] for c in CASES],
                         ids=[c[0] for c in CASES])
def test_hostile_module(install, run_helper, output, config, first_row, record_property):
    install.add_module(output, **config)
    helper = run_helper(install.folder)
    window = helper.window(timeout=60)
    names, versions = helper.module_columns()
    rows = versions.split("\n\n")
    assert rows[0] == f"Version: {first_row}"
    if "sleep_runs" in config:
        assert rows[1] == rows[2] == f"Version: {output.split()[1].decode()}"
    else:
        assert rows[1] == rows[2] == rows[0]
    assert wait_until(lambda: not running_from(install.module), 5), running_from(install.module)
    helper.close_box(window)
    assert helper.wait() == 255
    record_property("window_seconds", round(helper.window_seconds, 2))
    record_property("peak_mb", round(helper.peak_mb, 1))
    print(f"\n{config} -> {rows[0][:60]!r}: window after {helper.window_seconds:.2f} s, "
          f"peak {helper.peak_mb:.1f} MB")
    assert helper.peak_mb < 200
    # Three bounded runs at most: the hung one is cut at 10 s.
    assert helper.window_seconds < 25


def test_module_that_is_not_executable(install, run_helper):
    install.module.write_bytes(b"#!/bin/sh\necho tool 2.0\n")
    install.module.chmod(0o644)
    helper = run_helper(install.folder)
    window = helper.window()
    assert helper.module_columns()[1].split("\n\n") == [f"Version: {DENIED}"] * 3
    helper.close_box(window)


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
