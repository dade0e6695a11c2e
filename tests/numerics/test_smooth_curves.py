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
    return sum(binom(-n - 1, j) * binom(2 * n + 1, n - j) * x ** (n + 1 + j) for j in range(n + 1))


def exact_smoothstep_of_high_order(x, n):
    """The same polynomial as x^(n+1) sum_k C(n+k, k) (1-x)^k, in integers: with x = m / 2^e,
    S = m^(n+1) sum_k C(n+k, k) (2^e - m)^k 2^(e(n-k)) / 2^(e(2n+1))."""
    m, b = Fraction(x).as_integer_ratio()
    e = b.bit_length() - 1          # a double's denominator is 2^e: its powers are shifts
    a, comb = b - m, math.comb(2 * n, n)
    acc = comb
    for k in range(n - 1, -1, -1):
        comb = comb * (k + 1) // (n + k + 1)    # C(n+k, k) from C(n+k+1, k+1), exactly
        acc = acc * a + (comb << (e * (n - k)))
    return Fraction(m ** (n + 1) * acc, b ** (2 * n + 1))


GRID = [1e-3, 0.05, 0.1, 0.3, 0.37, 0.45, 0.5, 0.55, 0.62, 0.7, 0.9, 0.95, 0.99, 0.999]


def check_against_exact(n, exact):
    # A sum of at most n + 1 positive terms on the half where S <= 1/2, mirrored on the other:
    # a few rounding errors per term; beyond order 500 the leading term comes from log-gamma,
    # whose logarithm of size ~ 2 n ln 2 carries its own rounding.
    tol = 2.2e-16 * (n + 2) if n <= 500 else 2.2e-16 * 4 * n
    for x in GRID:
        got = sp.generalsmoothstep(x, n)
        assert 0.0 <= got <= 1.0
        assert abs(Fraction(got) - exact(x, n)) <= tol, (x, n)


@pytest.mark.parametrize("n", range(0, 25))
def test_smoothstep_of_every_order_is_its_exact_polynomial(n):
    """Order 14 at 0.95 was 1.0000095908 (exact 0.99999999999879); worst errors 7e-12 at
    order 6, 1.6e-9 at order 9, 4.1e-5 at order 14."""
    check_against_exact(n, exact_smoothstep)
    if n == 14:
        assert sp.generalsmoothstep(0.95, 14) == pytest.approx(0.99999999999879, abs=1e-14)


@pytest.mark.parametrize("n", [25, 30, 40, 60, 80, 100, 200, 500, 501, 1000, 4000])
def test_smoothstep_of_high_orders_is_its_exact_polynomial(n):
    check_against_exact(n, exact_smoothstep_of_high_order)


@pytest.mark.parametrize("n", [1, 4, 6, 9, 14, 15, 40])
def test_smoothstep_stays_within_zero_and_one_and_rises(n):
    x = np.linspace(0.0, 1.0, 4001)
    s = np.array([sp.generalsmoothstep(v, n) for v in x])
    assert s.min() == 0.0 and s.max() == 1.0
    assert np.all(np.diff(s) >= 0.0)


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
