"""Cycle counting in fatigue steps: the cycle jump per increment and the new cycle number."""
import math

import numpy as np
import pytest

import _qwelta as q
from error_support import message

HUGE = 1.7976931348623157e308


@pytest.fixture
def table():
    """Sets the cycle table (entry, step) for one test and releases it afterwards."""
    def put(columns):
        q.shokriehdata.cycles = None if columns is None else np.asfortranarray(np.array(columns, float).T)
    yield put
    q.shokriehdata.cycles = None


@pytest.fixture
def debug():
    q.debugdata.edebug = 1
    yield
    q.debugdata.edebug = 0


def count(n, jumpalgo, *, maxcycle=1e9, time=0.0, time_calc=11.0, time_period=1.0, njimp_min=10.0,
          njimp_zul=HUGE, ncycles=4, istep=1, nstep=1, stepflag=1):
    return q.fatigue.cyclecount(n, maxcycle, time, time_calc, time_period, njimp_min, 0.0, njimp_zul,
                                ncycles, 0, istep, nstep, jumpalgo, stepflag)


@pytest.mark.parametrize("stepflag, jumpalgo", [(0, 1), (2, 4), (-1, 99)])
def test_outside_a_fatigue_step_the_count_restarts(record, stepflag, jumpalgo):
    assert count(123.0, jumpalgo, stepflag=stepflag) == (1.0, 1.0)
    assert record.errstat == 0


def test_fixed_jump():
    assert count(5.0, 1, njimp_min=10.0) == (10.0, 15.0)


@pytest.mark.parametrize("time", [10.0, 7.3, 1.0])
def test_exponential_jump_follows_the_power_law(time):
    # n(time) = 1e6 ** (time / 10), each rounded half away from zero.
    nnew = math.floor(1e6 ** (time / 10) + 0.5)
    nold = math.floor(1e6 ** ((time - 1) / 10) + 0.5)
    njimp, n = count(3.0, 2, maxcycle=1e6, time=time)
    assert njimp == pytest.approx(nnew - nold, rel=1e-12)
    assert n == pytest.approx(3.0 + nnew - nold, rel=1e-12)


def test_exponential_jump_is_at_least_one():
    # 1e6 ** (t/10) moves by far less than one cycle near t = 0.
    assert count(3.0, 2, maxcycle=1e6, time=0.01) == (1.0, 4.0)


COLUMNS = [[100.0, 200.0, 300.0, 400.0], [1000.0, 2000.0, 3000.0, 4000.0]]


@pytest.mark.parametrize("time, istep, nstep, expected", [
    (2.4, 1, 2, 300.0),    # rounds to 2 -> block 3
    (2.5, 1, 2, 400.0),    # rounds half away from zero to 3 -> block 4
    (0.2, 1, 2, 100.0),    # block 1
    (4.0, 1, 2, 1000.0),   # block 5: first entry of the next step
    (4.0, 1, 1, 400.0),    # block 5 on the last step: the step's last entry
    (2.4, 2, 2, 3000.0),
])
def test_cycle_list_takes_the_entry_of_the_time_block(table, time, istep, nstep, expected):
    table(COLUMNS)
    njimp, n = count(150.0, 3, time=time, istep=istep, nstep=nstep)
    assert (njimp, n) == (expected - 150.0, expected)


@pytest.mark.parametrize("time_period, time, entry", [
    (0.5, 0.6, 2),      # 1.2 periods: block 2
    (0.25, 0.6, 3),     # 2.4 periods
    (0.25, 1.6, 7),     # 6.4 periods
    (0.25, 0.625, 4),   # 2.5 periods round half away from zero
    (2.0, 2.9, 2),      # 1.45 periods
    (2.0, 3.0, 3),      # 1.5 periods
])
def test_cycle_list_with_a_period_other_than_one(table, time_period, time, entry):
    # the block is the nearest whole number of periods in the step time, plus 1
    assert entry == math.floor(time / time_period + 0.5) + 1
    listed = [100.0 * k for k in range(1, 11)]
    table([listed])
    njimp, n = count(50.0, 3, time=time, time_period=time_period, ncycles=10)
    assert (njimp, n) == (listed[entry - 1] - 50.0, listed[entry - 1])


@pytest.mark.parametrize("columns, time, istep, nstep, time_period", [
    (None, 1.0, 1, 1, 1.0),       # no table
    (COLUMNS, 6.0, 1, 1, 1.0),    # block 7 on the last step: entry 6 of a column of 4
    (COLUMNS, 1.0, 3, 3, 1.0),    # no column 3
    (COLUMNS, 4.0, 2, 3, 1.0),    # past the column of step 2, and no column 3
    (COLUMNS, -3.0, 1, 1, 1.0),   # block -2
    (COLUMNS, 1.0, 1, 1, 0.0),    # no block length
    (COLUMNS, 1e300, 1, 1, 1e-300),
])
def test_cycle_list_without_the_entry_records_an_error(record, table, columns, time, istep, nstep, time_period):
    table(columns)
    assert count(150.0, 3, time=time, istep=istep, nstep=nstep, time_period=time_period) == (0.0, 150.0)
    assert record.errstat == -2
    assert message() == "No cycle number for this time block in CycleCount. Please check the step card."


@pytest.mark.parametrize("columns, n, njimp_zul, maxcycle, expected", [
    (None, 5.0, 2.7, 1e9, 3.0),          # aint(2.7) + 1
    (None, 5.0, 0.3, 1e9, 1.0),          # less than a cycle permitted: one cycle
    (None, 5.0, -0.5, 1e9, 1.0),         # aint(-0.5) + 1 is still one cycle
    (None, 5.0, HUGE, 1e9, 0.0),         # unset permitted jump
    (None, 5.0, 20.0, 15.0, 10.0),       # n + njimp would pass maxcycle
    (None, 5.0, 9.0, 15.0, 10.0),        # n + njimp reaching maxcycle exactly
    ([[3.0, 12.0, 40.0], [50.0, 60.0, 70.0]], 5.0, 9.5, 1e9, 7.0),   # next listed cycle 12 caps the jump
    ([[3.0, 120.0], [12.5, 2.0]], 5.0, 9.5, 1e9, 7.5),               # the whole table is searched
    ([[3.0, 4.0]], 5.0, 9.5, 1e9, 10.0),                             # no listed cycle above n
    ([[3.0, 12.0]], 5.0, 9.5, 8.0, 3.0),                             # maxcycle below the listed one
])
def test_permitted_jump_with_limits(table, columns, n, njimp_zul, maxcycle, expected):
    table(columns)
    njimp, n_new = count(n, 4, njimp_zul=njimp_zul, maxcycle=maxcycle)
    assert njimp == expected and n_new == n + expected


@pytest.mark.parametrize("jumpalgo, change, text", [
    (2, dict(time_calc=1.0, time_period=1.0), "Unusable exponential cycle growth in CycleCount. Please check the step card."),
    (2, dict(maxcycle=math.nan, time=3.0), "maxcycle not finite in CycleCount."),
    (2, dict(maxcycle=1e6, time=1e300), "Unusable exponential cycle growth in CycleCount. Please check the step card."),
    # 1e6 ** (514 / 10) overflows while the cycle number one period earlier does not: no infinite jump
    (2, dict(maxcycle=1e6, time=514.0), "Unusable exponential cycle growth in CycleCount. Please check the step card."),
    (4, dict(njimp_zul=math.nan), "Undefined permitted cycle jump in CycleCount. Please check the step card."),
])
def test_undefined_jumps_record_an_error(record, table, jumpalgo, change, text):
    table([[3.0, 12.0]])
    # the jump stays as it came (0 from Python) instead of NaN or a made-up 1
    assert count(5.0, jumpalgo, **change) == (0.0, 5.0)
    assert record.errstat == -2
    assert message() == text


@pytest.mark.parametrize("njimp_zul", [-3.0, -1.0, -1e300, -math.inf])
@pytest.mark.parametrize("columns", [None, [[3.0, 12.0]]])
def test_negative_permitted_jump_is_refused(record, table, columns, njimp_zul):
    # aint(njimp_zul) + 1 would be a jump below one cycle: n 5 with -3 would fall back to 3
    table(columns)
    assert count(5.0, 4, njimp_zul=njimp_zul) == (0.0, 5.0)
    assert record.errstat == -2
    assert message() == "Negative permitted cycle jump in CycleCount. Please check the step card."


@pytest.mark.parametrize("columns", [None, [[3.0, 12.0]]])
def test_infinite_permitted_jump_is_refused(record, table, columns):
    # an infinite jump would be clamped to the next listed cycle as if it were a large finite one
    table(columns)
    assert count(5.0, 4, njimp_zul=math.inf) == (0.0, 5.0)
    assert record.errstat == -2
    assert message() == "njimp_zul not finite in CycleCount."


@pytest.mark.parametrize("n, expected", [(150.0, 250.0), (400.0, -0.0), (500.0, -100.0)])
def test_direct_cycle_number(table, n, expected):
    table([[400.0, 1.0], [9.0, 9.0]])
    njimp, n_new = count(n, 5, istep=1)
    assert njimp == expected and n_new == 400.0


def test_direct_cycle_number_without_a_table_records_an_error(record, table):
    table(None)
    assert count(150.0, 5) == (0.0, 150.0)
    assert record.errstat == -2
    assert message().startswith("No cycle number for this time block")


@pytest.mark.parametrize("jumpalgo", [0, -1, 6])
def test_unknown_algorithm_records_an_error(record, jumpalgo):
    assert count(5.0, jumpalgo) == (0.0, 5.0)
    assert record.errstat == -2
    assert message() == "Unknown cycle jump flag in CycleCount"


def label_values(out):
    return [line.split() for line in out.splitlines()]


def test_traces_when_the_debug_element_is_one(capfd, table, debug):
    table([[3.0, 12.0]])
    count(5.0, 4, njimp_zul=20.0, maxcycle=15.0)
    out = capfd.readouterr().out
    lines = out.splitlines()
    assert lines[0].split() == ["StepFlag", "1"]
    assert lines[1] == " Allocated cycles? T"
    assert lines[2].split() == ["jumpAlgo", "4"]
    assert lines[3].startswith(" njimp_zul") and float(lines[3].split()[-1]) == 20.0
    labels = [line.rsplit(None, 1)[0].strip() for line in lines[4:]]
    values = [float(line.split()[-1]) for line in lines[4:]]
    assert labels == ["njimp", "n_individual", "n_individual-n", "njimp", "n+njimp", "njimp", "n+njimp",
                      "njimp", "n+njimp", "new cycle number"]
    assert values == [21.0, 12.0, 7.0, 21.0, 26.0, 7.0, 12.0, 7.0, 12.0, 12.0]


def test_traces_of_a_restart_and_of_the_direct_cycle_number(capfd, table, debug):
    count(5.0, 1, stepflag=0)
    assert capfd.readouterr().out.splitlines() == [" StepFlag           0", " Allocated cycles? F"]
    table([[400.0, 1.0]])
    count(150.0, 5)
    lines = capfd.readouterr().out.splitlines()
    assert [float(x) for x in lines[4].split()[2:]] == [400.0, 1.0]
    assert lines[4].startswith(" allocated Cycles")
    assert lines[5].startswith(" nNew in CycleCount") and float(lines[5].split()[-1]) == 400.0
    assert lines[6].startswith(" cycle jump for this block is ") and float(lines[6].split()[-1]) == 250.0
    assert lines[7].startswith(" new cycle number") and float(lines[7].split()[-1]) == 400.0


def test_no_traces_for_other_debug_elements(capfd):
    count(5.0, 1)
    assert capfd.readouterr().out == ""
