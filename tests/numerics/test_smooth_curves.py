"""Sigmoid, smoothstep, logistic curves and the logarithmic barrier."""
import math
from fractions import Fraction

import numpy as np
import pytest

import _qwelta

sp = _qwelta.signalprocessing


@pytest.mark.parametrize("x, k, expected", [(0.5, 0.0, 0.5), (0.5, 0.5, 0.25), (-0.5, 0.5, -0.25), (1.0, -0.7, 1.0)])
def test_general_sigmoidal(x, k, expected):
    assert sp.generalsigmoidal(x, k) == pytest.approx(expected)


@pytest.mark.parametrize("x", [0.0, 0.1, 0.37, 0.5, 0.9, 1.0])
@pytest.mark.parametrize("n, closed_form", [
    (0, lambda t: t),
    (1, lambda t: 3 * t**2 - 2 * t**3),
    (2, lambda t: 6 * t**5 - 15 * t**4 + 10 * t**3),
    (3, lambda t: -20 * t**7 + 70 * t**6 - 84 * t**5 + 35 * t**4),
])
def test_smoothstep_of_low_orders(x, n, closed_form):
    assert sp.generalsmoothstep(x, n) == pytest.approx(closed_form(x), abs=1e-14)


@pytest.mark.parametrize("x, n, expected", [(1.7, 2, 1.0), (-0.3, 5, 0.0), (0.4, -1, 0.0), (2.0, 0, 1.0)])
def test_smoothstep_clamps_and_rejects_negative_orders(x, n, expected):
    assert sp.generalsmoothstep(x, n) == expected


@pytest.mark.parametrize("n", list(range(0, 21)) + [100, 10**6])
def test_smoothstep_is_one_half_at_the_middle(n):
    assert sp.generalsmoothstep(0.5, n) == pytest.approx(0.5, abs=1e-8)


def exact_smoothstep(x, n):
    """sum_j C(-n-1, j) C(2n+1, n-j) x^(n+1+j) in rational arithmetic."""
    def binom(top, k):
        value = Fraction(1)
        for i in range(k):
            value = value * (top - i) / (i + 1)
        return value
    x = Fraction(x)
    return float(sum(binom(-n - 1, j) * binom(2 * n + 1, n - j) * x ** (n + 1 + j) for j in range(n + 1)))


@pytest.mark.parametrize("n", [15, 20, 40, 80])
@pytest.mark.parametrize("x", [0.05, 0.3, 0.45, 0.62, 0.99])
def test_smoothstep_beyond_32_bit_coefficients_stays_accurate(n, x):
    assert sp.generalsmoothstep(x, n) == pytest.approx(exact_smoothstep(x, n), abs=1e-13)


def test_smoothstep_of_the_largest_order_is_a_step():
    n = 2**31 - 1
    assert sp.generalsmoothstep(0.49, n) == 0.0
    assert sp.generalsmoothstep(0.51, n) == 1.0
    assert sp.generalsmoothstep(0.5, n) == pytest.approx(0.5, abs=1e-3)


def test_logistic_curves():
    assert sp.logistic(2.0, 3.0, 2.0) == 0.5
    assert sp.logistic(2.0, 3.0, 2.0, 4.0) == 2.0
    assert sp.logistic(1.0, 2.0, 0.0) == pytest.approx(1 / (1 + math.exp(-2.0)))
    # with a = 0, k = 1, q = 1, v = 1, c = 1 the general curve is the plain one
    for x in (-1.0, 0.0, 0.7):
        assert sp.generallogistic(x, 0.0, 1.0, 2.0, 1.0, 1.0) == pytest.approx(sp.logistic(x, 2.0, 0.0))
    assert sp.generallogistic(0.0, 1.0, 5.0, 1.0, 1.0, 2.0, 3.0) == pytest.approx(1.0 + 4.0 / 2.0)


@pytest.mark.parametrize("x, b, expected", [(0.0, 1.0, 0.0), (1.0, 1.0, -math.log(2.220446049250313e-16)),
                                            (3.0, 1.0, -math.log(2.220446049250313e-16)), (0.0, math.e, -1.0)])
def test_logarithmic_barrier(x, b, expected):
    assert sp.logarithmicbarrier(x, b) == pytest.approx(expected)
