"""Cubic equations in closed form."""
import numpy as np
import pytest

import _qwelta

m = _qwelta.math


@pytest.mark.parametrize("a, expected", [(-8.0, -2.0), (27.0, 3.0), (0.0, 0.0), (2.0, 2.0 ** (1 / 3))])
def test_cube_root(a, expected):
    assert m.cuberoot(a) == pytest.approx(expected, rel=1e-15)


@pytest.mark.parametrize("p, q, expected", [
    (-7.0, 6.0, (-3.0, 1.0, 2.0)),      # three real roots, ascending
    (-3.0, 2.0, (-2.0, -2.0, -2.0)),    # D = 0: the simple root three times
    (0.0, -8.0, (2.0, 2.0, 2.0)),
    (3.0, -4.0, (1.0, 1.0, 1.0)),       # one real root, t^2 + t + 4 has none
])
def test_depressed_cubic(p, q, expected):
    np.testing.assert_allclose(m.specialcase(p, q), expected, atol=1e-12)


@pytest.mark.parametrize("roots", [(1.0, 2.0, 3.0), (-4.0, 0.5, 7.0), (-1e-3, 0.0, 1e-3), (10.0, 11.0, 12.5)])
@pytest.mark.parametrize("scale", [1.0, -2.5])
def test_cubic_with_three_real_roots_returns_them_ascending(roots, scale):
    coefficients = scale * np.poly(roots)
    np.testing.assert_allclose(m.solution3pe(*coefficients), sorted(roots), atol=1e-9)


def test_cubic_with_one_real_root_agrees_with_numpy():
    coefficients = (2.0, -3.0, 5.0, 7.0)
    real = [r.real for r in np.roots(coefficients) if abs(r.imag) < 1e-12]
    assert len(real) == 1
    np.testing.assert_allclose(m.solution3pe(*coefficients), real * 3, rtol=1e-12)


@pytest.mark.parametrize("dy, expected", [(0.0, 1.0), (0.75, 1.25), (-2.4, 2.6)])
def test_partial_curve_length(dy, expected):
    assert m.partialcurvelength(dy) == pytest.approx(expected)
