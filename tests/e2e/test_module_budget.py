"""Modules that take the three runs' shared budget of 10 s, or part of it: a
slow run leaves less for the others, and a run with no time left is not
started. Those that answer and then take the rest of the budget are in
test_module_lingering.py, so that the two files run side by side."""
import pytest

from test_hostile_modules import DENIED, check_rows

CASES = [
    ("hangs", b"tool 1.0\n", {"sleep_ms": 600000, "sleep_runs": 1}, DENIED, DENIED),
    ("sleeps just under the budget", b"tool 1.1\n", {"sleep_ms": 8500, "sleep_runs": 1}, "1.1", "1.1"),
    ("sleeps just over the budget", b"tool 1.2\n", {"sleep_ms": 11500, "sleep_runs": 1}, DENIED, DENIED),
    ("takes 2 s a run", b"tool 1.25\n", {"sleep_ms": 2000}, "1.25", "1.25"),
]


@pytest.mark.parametrize("output,config,first_row,other_rows", [c[1:] for c in CASES],
                         ids=[c[0] for c in CASES])
def test_module_within_the_budget(install, run_helper, output, config, first_row, other_rows,
                                  record_property):
    check_rows(install, run_helper, output, config, first_row, other_rows, record_property)
