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


@pytest.mark.parametrize("table, t", [(TABLE, 500.0), (TABLE, 900.0), (TABLE[:7], 300.0), (TABLE[:0], 300.0)])
def test_cure_rate_without_a_row_is_recorded(table, t):
    assert pr.curerate(table, t, 0.3, 1.0) == 0.0
    assert recorded() == (-2, "No row of the cure table covers the temperature.")


# ------------------------------------------------------------- degree of cure

def test_degree_first_order_closed_form():
    # rate = k (1 - alpha): the implicit step has alpha1 = (alpha0 + dt k) / (1 + dt k).
    k_rate, t = 0.02, 360.0
    table = np.array([k_rate * math.exp(5.0e4 / (R * t)), 5.0e4, 0.0, 0.0, 1.0, 1.0, 1.0, 450.0])
    alpha0, dt = 0.2, 10.0
    got = pr.funcdegree(table, t, alpha0, dt, 1.0)
    # the iteration stops once successive rates differ by less than 1e-6
    assert got == pytest.approx((alpha0 + dt * k_rate) / (1 + dt * k_rate), abs=2 * dt * 1e-6)


def test_degree_solves_the_implicit_step():
    t, alpha0, dt, amax = 420.0, 0.3, 2.0, 0.95
    got = pr.funcdegree(TABLE, t, alpha0, dt, amax)
    lo, hi = alpha0, amax  # bisection on alpha - alpha0 - dt rate(alpha)
    for _ in range(200):
        mid = 0.5 * (lo + hi)
        lo, hi = (mid, hi) if mid - alpha0 - dt * rate(ROW2, t, mid, amax) < 0 else (lo, mid)
    assert got == pytest.approx(lo, abs=2 * dt * 1e-6)
    assert recorded()[0] == 0


def test_degree_at_zero_rate_stays():
    assert pr.funcdegree(TABLE, 380.0, 0.9, 5.0, 0.9) == 0.9
    assert pr.funcdegree(TABLE, 380.0, 0.4, 0.0, 0.9) == 0.4


def test_degree_iteration_is_capped():
    # A rate that is not a number never meets the stopping tests.
    table = np.array([0.0, 1.0e5, 0.0, 1.0e5, 1.0, 1.0, 1.0, 400.0])
    got = pr.funcdegree(table, -1.0, 0.2, 1.0, 1.0)
    assert math.isnan(got)
    assert recorded() == (-1, "Degree of cure did not converge, the last iterate is returned.")
