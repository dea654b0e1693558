"""Modules that take the three runs' shared budget of 10 s, or part of it.
The runs go side by side, so a slow or hung run costs the others nothing:
each row shows what its own run printed. Those that answer and then take the
rest of the budget are in test_module_lingering.py, so that the two files run
side by side."""
import pytest

from test_hostile_modules import DENIED, check_rows

CASES = [
    ("hangs", b"tool 1.0\n", {"sleep_ms": 600000, "sleep_runs": 1}, DENIED, "1.0"),
    ("sleeps just under the budget", b"tool 1.1\n", {"sleep_ms": 8500, "sleep_runs": 1}, "1.1", "1.1"),
    ("sleeps just over the budget", b"tool 1.2\n", {"sleep_ms": 11500, "sleep_runs": 1}, DENIED, "1.2"),
    ("every run sleeps over the budget", b"tool 1.3\n", {"sleep_ms": 11500}, DENIED, DENIED),
    # Half a line by the deadline is that run's line, its last word marked as
    # one the deadline may have cut; a word the module ended stays whole.
    ("half a line, then hangs", b"Quillmark 14.2.0.118", {"after_ms": 600000}, "14.2.0.118\u2026",
     "14.2.0.118\u2026"),
    ("half a line ended by a space, then hangs", b"tool 1.4 ", {"after_ms": 600000}, "1.4", "1.4"),
    ("takes 4 s a run", b"tool 1.25\n", {"sleep_ms": 4000}, "1.25", "1.25"),
]


@pytest.mark.parametrize("output,config,first_row,other_rows", [c[1:] for c in CASES],
                         ids=[c[0] for c in CASES])
def test_module_within_the_budget(install, run_helper, output, config, first_row, other_rows,
                                  record_property):
    check_rows(install, run_helper, output, config, first_row, other_rows, record_property)
