"""Prony relaxation of one internal variable and the cure kinetics of a resin."""
import math

import numpy as np
import pytest

import _qwelta
from mechanics_support import recorded

pr = _qwelta.prony
R = 8.314462618

# rows (A1, E1, A2, E2, k1, k2, k3, T_up)
ROW1 = [1.0e5, 6.0e4, 5.0e6, 5.5e4, 1.2, 0.8, 1.5, 400.0]
ROW2 = [2.0e5, 6.5e4, 8.0e6, 6.0e4, 1.1, 0.9, 1.4, 500.0]
TABLE = np.array(ROW1 + ROW2)


def rate(row, t, alpha, amax):
    a1, e1, a2, e2, k1, k2, k3, _ = row
    alpha = min(alpha, amax)
    beta = amax - alpha
    return a1 * math.exp(-e1 / (R * t)) * beta ** k1 + a2 * math.exp(-e2 / (R * t)) * alpha ** k2 * beta ** k3


# ------------------------------------------------------------------ relaxation

@pytest.mark.parametrize("dold, tau, shift, dt, e, p, eps, expected", [
    (3.0, 2.0, 1.5, 0.0, 10.0, 0.4, 0.01, 3.0),      # no time passes
    (3.0, 0.0, 1.5, 0.2, 10.0, 0.4, 0.01, 0.04),     # no memory: p E eps
    (3.0, 2.0, 0.0, 0.2, 10.0, 0.4, 0.01, 0.04),
    (3.0, 0.0, 1.5, 0.0, 10.0, 0.4, 0.01, 0.04),     # no memory is relaxed in no time too (was 0/0)
    (3.0, 2.0, 0.0, 0.0, 10.0, 0.4, 0.01, 0.04),
    (3.0, 2.0, 0.5, 1.0, 10.0, 0.4, 0.01, (3.0 + 0.04) / 2),
])
def test_relaxation_step(dold, tau, shift, dt, e, p, eps, expected):
    assert pr.relaxation(dold, tau, shift, dt, e, p, eps) == pytest.approx(expected, rel=1e-15)


def test_relaxation_series_under_held_strain():
    # Implicit steps towards p E eps contract the distance by tau a / (tau a + dt)
    # each; with small steps they approach the exponential relaxation.
    tau, shift, e, p, eps, d0 = 2.0, 1.5, 10.0, 0.4, 0.01, 1.0
    target = p * e * eps
    for steps, dt in [(7, 0.3), (20000, 1e-4)]:
        d = d0
        for _ in range(steps):
            d = pr.relaxation(d, tau, shift, dt, e, p, eps)
        assert d == pytest.approx(target + (d0 - target) * (tau * shift / (tau * shift + dt)) ** steps, rel=1e-12)
    assert d == pytest.approx(target + (d0 - target) * math.exp(-2.0 / (tau * shift)), rel=1e-4)


# ------------------------------------------------------------------ cure rate

@pytest.mark.parametrize("t, alpha, row", [
    (350.0, 0.3, ROW1), (399.999, 0.6, ROW1), (400.0, 0.3, ROW2),  # T_up equal to t: next row
    (450.0, 0.95, ROW2), (350.0, 1.2, ROW1),                          # degree above the ceiling is limited
    (500.0, 0.3, ROW2), (900.0, 0.5, ROW2),                           # at or above the last bound: the last row
])
def test_cure_rate_arrhenius(t, alpha, row):
    assert pr.curerate(TABLE, t, alpha, 0.95) == pytest.approx(rate(row, t, alpha, 0.95), rel=1e-13)


def test_cure_rate_end_points():
    # alpha = 0 keeps only the first term; at the ceiling both terms vanish.
    t = 380.0
    first = ROW1[0] * math.exp(-ROW1[1] / (R * t)) * 0.9 ** ROW1[4]
    assert pr.curerate(TABLE, t, 0.0, 0.9) == pytest.approx(first, rel=1e-13)
    assert pr.curerate(TABLE, t, 0.9, 0.9) == 0.0


def test_cure_rate_reads_whole_rows_only():
    # nc = 12 holds one row; the four values after it are not read.
    assert pr.curerate(TABLE[:12], 350.0, 0.3, 1.0) == pytest.approx(rate(ROW1, 350.0, 0.3, 1.0), rel=1e-13)


def test_cure_rate_of_a_one_row_table_at_any_temperature():
    for t in (350.0, 400.0, 650.0):
        assert pr.curerate(TABLE[:8], t, 0.3, 1.0) == pytest.approx(rate(ROW1, t, 0.3, 1.0), rel=1e-13)
    assert recorded()[0] == 0


@pytest.mark.parametrize("table, t", [(TABLE[:7], 300.0), (TABLE[:0], 300.0)])
def test_cure_rate_without_a_row_is_recorded(table, t):
    assert pr.curerate(table, t, 0.3, 1.0) == 0.0
    assert recorded() == (-2, "No row of the cure table covers the temperature, called by curerate.")


# ------------------------------------------------------------- degree of cure

def residual(row, t, alpha0, dt, amax):
    return lambda a: a - alpha0 - dt * rate(row, t, a, amax)


def nearest_root(g, lo, hi, scan=4000):
    """The first root of g above lo: a fine scan for the first sign change, then bisection."""
    grid = np.linspace(lo, hi, scan + 1)
    i = next(k for k in range(1, scan + 1) if g(grid[k]) >= 0)
    a, b = grid[i - 1], grid[i]
    for _ in range(200):
        mid = 0.5 * (a + b)
        a, b = (mid, b) if g(mid) < 0 else (a, mid)
    return 0.5 * (a + b)


@pytest.mark.parametrize("dt", [0.1, 1.0, 10.0, 60.0, 600.0, 1000.0])
@pytest.mark.parametrize("t, alpha0, amax", [(450.0, 0.3, 1.0), (420.0, 0.0, 0.95), (380.0, 0.7, 0.9)])
def test_degree_solves_the_implicit_step(dt, t, alpha0, amax):
    """Backward Euler on the cure-rate equation: the root in [alpha0, amax]."""
    row = ROW1 if t < ROW1[7] else ROW2
    got = pr.funcdegree(TABLE, t, alpha0, dt, amax)
    assert alpha0 <= got <= amax
    assert got == pytest.approx(nearest_root(residual(row, t, alpha0, dt, amax), alpha0, amax), abs=1e-12)
    assert recorded()[0] == 0


def test_degree_takes_the_root_nearest_the_start():
    """A strongly autocatalytic rate (alpha^2) gives the step three roots; the
    first one is the continuation of shorter steps."""
    t, alpha0, dt, amax = 400.0, 0.05, 2.0, 1.0
    row = [1e-3 * math.exp(5e4 / (R * t)), 5e4, 2.0 * math.exp(5e4 / (R * t)), 5e4, 1.0, 2.0, 1.0, 500.0]
    g = residual(row, t, alpha0, dt, amax)
    grid = np.linspace(alpha0, amax, 2001)
    assert np.count_nonzero(np.diff(np.sign([g(a) for a in grid]))) == 3
    got = pr.funcdegree(np.array(row), t, alpha0, dt, amax)
    assert got == pytest.approx(nearest_root(g, alpha0, amax), abs=1e-12)
    assert got < 0.1


def test_degree_first_order_closed_form():
    # rate = k (1 - alpha): the implicit step has alpha1 = (alpha0 + dt k) / (1 + dt k).
    k_rate, t = 0.02, 360.0
    table = np.array([k_rate * math.exp(5.0e4 / (R * t)), 5.0e4, 0.0, 0.0, 1.0, 1.0, 1.0, 450.0])
    for alpha0, dt in [(0.2, 10.0), (0.0, 0.1), (0.5, 1e4)]:
        got = pr.funcdegree(table, t, alpha0, dt, 1.0)
        assert got == pytest.approx((alpha0 + dt * k_rate) / (1 + dt * k_rate), rel=1e-13)


@pytest.mark.parametrize("dt, expected", [(10.0, 0.2 + 10.0 * 0.03), (30.0, 0.9)])
def test_degree_under_a_rate_that_stays_at_the_ceiling(dt, expected):
    """k1 = 0 keeps the rate at 0.03 up to the ceiling: the step is explicit and
    stops at the ceiling."""
    t = 360.0
    table = np.array([0.03 * math.exp(5.0e4 / (R * t)), 5.0e4, 0.0, 0.0, 0.0, 1.0, 1.0, 450.0])
    assert pr.funcdegree(table, t, 0.2, dt, 0.9) == pytest.approx(expected, rel=1e-13)
    assert recorded()[0] == 0


def test_degree_at_zero_rate_stays():
    assert pr.funcdegree(TABLE, 380.0, 0.9, 5.0, 0.9) == 0.9
    assert pr.funcdegree(TABLE, 380.0, 0.95, 5.0, 0.9) == 0.95  # above the ceiling: nothing left to cure
    assert pr.funcdegree(TABLE, 380.0, 0.4, 0.0, 0.9) == 0.4
    assert recorded()[0] == 0


@pytest.mark.parametrize("table, t, dt", [
    (np.array([0.0, 1.0e5, 0.0, 1.0e5, 1.0, 1.0, 1.0, 400.0]), -1.0, 1.0),  # 0 * inf: the rate is not a number
    (TABLE, 420.0, -5.0),                                                    # a backward step
])
def test_degree_that_cannot_advance_is_noted(table, t, dt):
    assert pr.funcdegree(table, t, 0.2, dt, 1.0) == 0.2
    assert recorded() == (-1, "funcdegree: Degree of cure cannot advance. The step-start degree is returned.")


# ------------------------------------------------------------------ inputs that are not finite

@pytest.mark.parametrize("bad", [math.nan, math.inf, -math.inf])
@pytest.mark.parametrize("routine, native, position, element, name", [
    ("curerate", "CureRate", 0, 0, "curvefit"),
    ("curerate", "CureRate", 0, 15, "curvefit"),       # the last row's bound: held above it
    ("curerate", "CureRate", 1, None, "t"),            # e^(-E/RT) of an infinite t is 1
    ("curerate", "CureRate", 2, None, "degree"),       # min(degree, degmax) hides +inf
    ("curerate", "CureRate", 3, None, "degmax"),
    ("funcdegree", "FuncDegree", 0, 6, "curvefit"),
    ("funcdegree", "FuncDegree", 1, None, "t1"),
    ("funcdegree", "FuncDegree", 2, None, "degree0"),
    ("funcdegree", "FuncDegree", 3, None, "timestep"),  # a NaN step was a noted no-advance
    ("funcdegree", "FuncDegree", 4, None, "degmax"),   # -inf: at its ceiling already
])
def test_inputs_not_finite_are_refused(routine, native, position, element, name, bad):
    args = [TABLE.copy(), 420.0, 0.3, 0.9] if routine == "curerate" else [TABLE.copy(), 420.0, 0.3, 10.0, 0.9]
    assert 0.0 < getattr(pr, routine)(*args) < 1.0 and recorded()[0] == 0
    if element is None:
        args[position] = bad
    else:
        args[position][element] = bad
    assert getattr(pr, routine)(*args) == 0.0
    assert recorded() == (-2, f"{name} not finite in {native}.")
    assert _qwelta.errorhandling.errintv.tolist()[0] == (1 if element is None else element + 1)


def test_cure_rate_reads_no_entry_past_its_whole_rows():
    table = np.append(TABLE, [math.nan, math.inf])
    assert pr.curerate(table, 420.0, 0.3, 0.9) == pr.curerate(TABLE, 420.0, 0.3, 0.9)
    assert pr.funcdegree(table, 420.0, 0.3, 10.0, 0.9) == pr.funcdegree(TABLE, 420.0, 0.3, 10.0, 0.9)
    assert recorded()[0] == 0
