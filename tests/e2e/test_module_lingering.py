"""Modules that answer and then hold on to the budget of 10 s the three runs
share. Each row shows what its own run printed by the deadline: a line
printed and then held on to is that run's answer."""
import pytest

from test_hostile_modules import check_rows

CASES = [
    # Its line was complete when the budget ran out: it answered.
    ("prints, then never exits", b"tool 2.1\n", {"after_ms": 600000}, "2.1", "2.1"),
    ("prints, closes its output, lingers", b"tool 2.2\n", {"after_ms": 600000, "close_stdout": 1},
     "2.2", "2.2"),
    ("prints, then floods without end", b"tool 2.3\n" + b"y" * 1023 + b"\n", {"repeat": 1 << 40},
     "2.3", "2.3"),
]


@pytest.mark.parametrize("output,config,first_row,other_rows", [c[1:] for c in CASES],
                         ids=[c[0] for c in CASES])
def test_module_that_answers_and_lingers(install, run_helper, output, config, first_row, other_rows,
                                         record_property):
    check_rows(install, run_helper, output, config, first_row, other_rows, record_property)
