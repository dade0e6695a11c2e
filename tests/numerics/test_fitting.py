"""Polynomial fitting, the trapezoidal integral and the finite-difference derivatives of `math`."""
import numpy as np
import pytest

import _qwelta
from error_support import message

M = _qwelta.math
FIT_ERROR = b"Problem in polynom fitting function, called by polynomialfitting"


@pytest.mark.parametrize(
    "d, expected",
    [(1, [1.0, 2.0]), (2, [1.0, 2.0, 0.0]), (0, [3.0])],
)
def test_polynomialfitting_of_a_line(clean_errors, d, expected):
    c = M.polynomialfitting([0.0, 1.0, 2.0], [1.0, 3.0, 5.0], d)
    assert c.shape == (d + 1,)
    np.testing.assert_allclose(c, expected, atol=1e-12)
    assert clean_errors.errstat == 0


def test_polynomialfitting_least_squares_matches_the_normal_equations(clean_errors):
    x = np.linspace(-1.0, 2.0, 9)
    y = np.cos(x)
    v = np.vander(x, 4, increasing=True)
    expected = np.linalg.solve(v.T @ v, v.T @ y)
    np.testing.assert_allclose(M.polynomialfitting(x, y, 3), expected, rtol=1e-10)
    # Strided inputs are accepted.
    np.testing.assert_allclose(M.polynomialfitting(x[::2], y[::2], 3),
                               np.linalg.lstsq(v[::2], y[::2], rcond=None)[0], rtol=1e-9)


def test_polynomialfitting_singular_normal_matrix_records_the_error(clean_errors):
    c = M.polynomialfitting([0.0, 0.0, 1.0], [1.0, 2.0, 3.0], 2)
    assert c.shape == (3,)
    assert clean_errors.errstat == -2
    assert clean_errors.errstring[()].rstrip() == FIT_ERROR


def test_polynomialfitting_with_more_coefficients_than_points_returns_zeros(clean_errors):
    c = M.polynomialfitting([0.0, 1.0], [1.0, 2.0], 50000)  # would need a 50001 x 50001 system
    assert c.shape == (50001,) and not c.any()
    assert clean_errors.errstat == -2 and clean_errors.errstring[()].rstrip() == FIT_ERROR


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
