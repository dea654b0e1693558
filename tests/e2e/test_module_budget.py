"""Modules that take the three runs' shared budget of 10 s, or part of it: a
slow run leaves less for the others, and a run with no time left is not
started. Time that ran out says nothing about the module: such a row shows
the last answer of the same command where there is one, and "Access
denied!" only where the module never answered."""
import pytest

from test_hostile_modules import DENIED, check_rows

CASES = [
    ("hangs", b"tool 1.0\n", {"sleep_ms": 600000, "sleep_runs": 1}, DENIED, DENIED),
    ("sleeps just under the budget", b"tool 1.1\n", {"sleep_ms": 8500, "sleep_runs": 1}, "1.1", "1.1"),
    ("sleeps just over the budget", b"tool 1.2\n", {"sleep_ms": 11500, "sleep_runs": 1}, DENIED, DENIED),
    ("takes 2 s a run", b"tool 1.25\n", {"sleep_ms": 2000}, "1.25", "1.25"),
    # The third run is cut short at the end of the budget.
    ("takes 4 s a run", b"tool 1.27\n", {"sleep_ms": 4000}, "1.27", "1.27"),
    # Its line was complete when the budget ran out: it answered, and the
    # runs that had no time left show that answer.
    ("prints, then never exits", b"tool 2.1\n", {"after_ms": 600000}, "2.1", "2.1"),
    ("prints, closes its output, lingers", b"tool 2.2\n", {"after_ms": 600000, "close_stdout": 1},
     "2.2", "2.2"),
    ("prints, then floods without end", b"tool 2.3\n" + b"y" * 1023 + b"\n", {"repeat": 1 << 40},
     "2.3", "2.3"),
]


@pytest.mark.parametrize("output,config,first_row,other_rows", [c[1:] for c in CASES],
                         ids=[c[0] for c in CASES])
def test_module_within_the_budget(install, run_helper, output, config, first_row, other_rows,
                                  record_property):
    check_rows(install, run_helper, output, config, first_row, other_rows, record_property)
