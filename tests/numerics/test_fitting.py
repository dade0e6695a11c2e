"""Polynomial fitting, the trapezoidal integral and the finite-difference derivatives of `math`."""
import math
from fractions import Fraction

import numpy as np
import pytest

import _qwelta
from error_support import message

M = _qwelta.math
TOO_FEW = "Too few distinct abscissas vx in polynomialfitting, at least d + 1 are needed."
EPS = np.finfo(float).eps


@pytest.mark.parametrize(
    "d, expected",
    [(1, [1.0, 2.0]), (2, [1.0, 2.0, 0.0]), (0, [3.0])],
)
def test_polynomialfitting_of_a_line(clean_errors, d, expected):
    c = M.polynomialfitting([0.0, 1.0, 2.0], [1.0, 3.0, 5.0], d)
    assert c.shape == (d + 1,)
    np.testing.assert_allclose(c, expected, atol=1e-12)
    assert clean_errors.errstat == 0


def test_polynomialfitting_where_well_conditioned_is_numpy_lstsq(clean_errors):
    """Abscissas around 0: the least-squares coefficients of a second method (numpy's SVD least squares on the
    Vandermonde matrix) to rounding; strided inputs are accepted."""
    x = np.linspace(-1.0, 2.0, 9)
    y = np.cos(x)
    v = np.vander(x, 4, increasing=True)
    np.testing.assert_allclose(M.polynomialfitting(x, y, 3), np.linalg.lstsq(v, y, rcond=None)[0], rtol=1e-12)
    np.testing.assert_allclose(M.polynomialfitting(x[::2], y[::2], 3),
                               np.linalg.lstsq(v[::2], y[::2], rcond=None)[0], rtol=1e-12)
    assert clean_errors.errstat == 0


# Abscissa ranges (lowest, highest): around 0, time stamps around 1e3 s, temperatures in K, a strain in
# microstrain up to 1e4, the same strain as a plain number.
RANGES = {
    "around 0": (-1.0, 1.0),
    "around 1e3": (1000.0, 1010.0),
    "293-393 K": (293.0, 393.0),
    "microstrain to 1e4": (0.0, 1e4),
    "strain to 1e-2": (0.0, 1e-2),
}


def exact_value(c, x):
    """Sum c[i] x^i in exact rational arithmetic: the fitted polynomial's own values, free of evaluation
    rounding."""
    xf = Fraction(x)
    return sum(Fraction(ci) * xf**i for i, ci in enumerate(c))


def monomial_scale(c, x):
    """max over x of sum |c[i]| |x|^i: the values move by eps times this when each coefficient of the monomial
    form is rounded, so no coefficients in powers of x reproduce the values better."""
    return max(sum(abs(float(ci)) * abs(float(xj))**i for i, ci in enumerate(c)) for xj in x)


def scaled_condition(x, d):
    """The condition number of the least-squares problem itself: the Vandermonde matrix of the abscissas mapped
    onto [-1, 1]."""
    u = (x - (x.min() + x.max()) / 2) / ((x.max() - x.min()) / 2)
    return np.linalg.cond(np.vander(u, d + 1, increasing=True))


@pytest.mark.parametrize("degree", [1, 2, 3, 4, 5])
@pytest.mark.parametrize("span", RANGES)
def test_polynomialfitting_reproduces_an_exact_polynomial(clean_errors, span, degree):
    """Eleven points of p = 1 + t + ... + t^degree, t = 10 (x - lowest)/(highest - lowest) in [0, 10]: the fit of
    that degree passes through the data. Tolerance: the fit solves a problem of condition kappa (the scaled
    Vandermonde matrix's), backward stable, so its values move by about eps kappa max|y| (zero residual); the
    coefficients in powers of x are then rounded, which moves the values by eps sum |c_i| |x|^i (the exact
    coefficients'); 64 times their sum covers the sums over 11 points and d + 1 terms. The fitted values are
    evaluated exactly, so only the coefficients are judged. The normal equations missed the cubic around 1e3 by
    412 on a range of 1110 and the quartic in K by 131."""
    lo, hi = RANGES[span]
    x = np.linspace(lo, hi, 11)
    step = (Fraction(hi) - Fraction(lo)) / 10

    def p(xj):
        t = (Fraction(xj) - Fraction(lo)) / step
        return sum(t**k for k in range(degree + 1))

    exact = [p(xj) for xj in x]
    y = np.array([float(v) for v in exact])
    # The exact coefficients of p in powers of x: p(x) = sum_k ((x - lo)/step)^k expanded.
    coefficients = [Fraction(0)] * (degree + 1)
    for k in range(degree + 1):
        for i in range(k + 1):
            coefficients[i] += Fraction(math.comb(k, i)) * (-Fraction(lo)) ** (k - i) / step**k
    c = M.polynomialfitting(x, y, degree)
    assert clean_errors.errstat == 0
    data_range = y.max() - y.min()
    miss = max(abs(float(exact_value(c, xj) - v)) for xj, v in zip(x, exact)) / data_range
    tolerance = 64 * EPS * (scaled_condition(x, degree) * np.abs(y).max() + monomial_scale(coefficients, x)) / data_range
    assert miss <= tolerance


@pytest.mark.parametrize("degree", [1, 2, 3, 4, 5])
@pytest.mark.parametrize("span", RANGES)
def test_polynomialfitting_of_noisy_data_is_numpy_fit(clean_errors, span, degree):
    """400 unevenly spaced points of a smooth curve with noise of 1 % of its range: the fitted values equal
    those of numpy's `Polynomial.fit` (a fit on the mapped abscissas, evaluated there). Tolerance: with a
    residual r, least squares moves by about eps (kappa max|y| + kappa^2 max|r|), and the coefficients in powers
    of x by eps sum |c_i| |x|^i (numpy's converted coefficients); 64 times their sum. The normal equations
    missed 0.49 of the data range for time stamps around 1e3 at degree 3."""
    lo, hi = RANGES[span]
    rng = np.random.default_rng(92 + degree)
    x = np.sort(rng.uniform(lo, hi, 400))
    s = (x - lo) / (hi - lo)
    clean = 5.0 + np.sin(3.0 * s) + s**2
    y = clean + 0.01 * (clean.max() - clean.min()) * rng.standard_normal(x.size)
    reference = np.polynomial.polynomial.Polynomial.fit(x, y, degree)
    expected = reference(x)
    c = M.polynomialfitting(x, y, degree)
    assert clean_errors.errstat == 0
    got = np.array([float(exact_value(c, xj)) for xj in x])
    kappa = scaled_condition(x, degree)
    scale = kappa * np.abs(y).max() + kappa**2 * np.abs(y - expected).max() + monomial_scale(
        reference.convert().coef, x)
    data_range = y.max() - y.min()
    assert np.abs(got - expected).max() / data_range <= 64 * EPS * scale / data_range


@pytest.mark.parametrize("x, d, told_apart", [
    ([1.0, 1.0, 2.0, 2.0], 2, 2),           # answered with errstat 0 by the normal equations
    ([0.0, 0.0, 1.0], 2, 2),
    ([5.0, 5.0, 5.0, 5.0], 1, 1),
    ([1000.0, 1000.0, 1001.0, 1001.0, 1002.0], 3, 3),
    ([1.0, np.nextafter(1.0, 2.0), 2.0], 2, 2),   # two abscissas equal to working precision
])
def test_polynomialfitting_refuses_abscissas_that_do_not_determine_the_fit(clean_errors, x, d, told_apart):
    c = M.polynomialfitting(x, np.arange(len(x), dtype=float), d)
    assert c.shape == (d + 1,) and not c.any()
    assert clean_errors.errstat == -2
    assert message() == TOO_FEW
    assert np.asarray(clean_errors.errintv)[:2].tolist() == [d + 1, told_apart]


def test_polynomialfitting_of_one_repeated_abscissa_at_degree_0_is_the_mean(clean_errors):
    assert M.polynomialfitting([5.0, 5.0, 5.0], [1.0, 2.0, 6.0], 0) == pytest.approx([3.0], rel=1e-15)
    assert clean_errors.errstat == 0


def test_polynomialfitting_with_more_coefficients_than_points_returns_zeros(clean_errors):
    c = M.polynomialfitting([0.0, 1.0], [1.0, 2.0], 50000)  # would need a 50001 x 50001 system
    assert c.shape == (50001,) and not c.any()
    assert clean_errors.errstat == -2 and message() == TOO_FEW
    assert np.asarray(clean_errors.errintv)[:2].tolist() == [50001, 2]


@pytest.mark.parametrize("bad", [np.nan, np.inf, -np.inf])
def test_polynomialfitting_refuses_abscissas_that_are_not_finite(clean_errors, bad):
    c = M.polynomialfitting([0.0, 1.0, bad, 3.0], [1.0, 2.0, 3.0, 4.0], 1)
    assert not c.any()
    assert clean_errors.errstat == -2
    assert message() == "vx not finite in polynomialfitting."
    assert clean_errors.errintv[0] == 3


def test_polynomialfitting_refuses_values_of_another_length():
    with pytest.raises(_qwelta.__qwelta_error, match=r"\(shape\(vy, 0\) == size\(vx\)\) failed for 2nd argument vy"):
        M.polynomialfitting([0.0, 1.0, 2.0], [1.0, 3.0], 1)


@pytest.mark.parametrize(
    "x, y, expected",
    [([0.0], [5.0], 0.0), ([0.0, 1.0, 3.0], [1.0, 1.0, 2.0], 4.0), ([1.0, 2.0], [2.0, 4.0], 3.0), ([], [], 0.0)],
)
def test_trapezoidintegration(x, y, expected):
    assert M.trapezoidintegration(x, y) == pytest.approx(expected)


def test_gradient_divides_each_column_by_its_step():
    dy = np.array([[1.0, 4.0, -3.0], [2.0, 8.0, 6.0]], order="F")
    dx = np.array([0.5, 2.0, -3.0])
    np.testing.assert_array_equal(M.gradient(dy, dx), dy / dx)
    with pytest.raises(_qwelta.__qwelta_error):
        M.gradient(dy, dx, a=3)


def test_complexstepderivative_of_a_cube():
    h = 1e-20
    x = np.array([1.0 + h * 1j, -2.0 + h * 1j, 0.5 + h * 1j])
    np.testing.assert_allclose(M.complexstepderivative(x**3, x), 3.0 * x.real**2, rtol=1e-15)


def test_centralstepderivative_of_a_parabola(clean_errors):
    x = np.array([0.0, 1.0, 2.0, 3.0])
    np.testing.assert_array_equal(M.centralstepderivative(x**2, x), [1.0, 2.0, 4.0, 5.0])
    np.testing.assert_array_equal(M.centralstepderivative([1.0, 3.0], [0.0, 0.5]), [4.0, 4.0])
    assert clean_errors.errstat == 0


def test_centralstepderivative_refuses_fewer_than_two_points(clean_errors):
    d = M.centralstepderivative([2.0], [1.0])
    assert d.shape == (1,) and d[0] == 0.0
    assert clean_errors.errstat == -2


def test_centralstepderivative_of_a_descending_table(clean_errors):
    """x^2 sampled from 3 down to 0: the same differences as the rising table, in its order."""
    x = np.array([3.0, 2.0, 1.0, 0.0])
    np.testing.assert_array_equal(M.centralstepderivative(x**2, x), [5.0, 4.0, 2.0, 1.0])
    assert clean_errors.errstat == 0


@pytest.mark.parametrize("x", [
    [0.0, 1.0, 1.0],                 # repeated: gave (1, 4, inf)
    [1.0, 1.0],
    [0.0, 2.0, 1.0, 3.0],            # unordered: plausible wrong slopes
    [0.0, np.nan, 2.0],
    [0.0, 1.0, np.inf],              # gave slopes of 0
    [-np.inf, 0.0, 1.0],
])
def test_centralstepderivative_refuses_abscissas_out_of_order(clean_errors, x):
    d = M.centralstepderivative(np.arange(len(x), dtype=float) ** 2, x)
    np.testing.assert_array_equal(d, np.zeros(len(x)))
    assert clean_errors.errstat == -2
    assert message() == "Abscissas x not finite and strictly monotone, called by centralstepderivative."
