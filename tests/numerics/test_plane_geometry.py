"""Plane figures and curves, and binomial coefficients."""
import math

import numpy as np
import pytest

import _qwelta

m = _qwelta.math


@pytest.mark.parametrize("a, b, phi_d", [(2.0, 1.0, 0.0), (2.0, 1.0, 90.0), (3.0, 0.5, 30.0), (1.0, 4.0, -65.0)])
def test_bounding_box_of_a_turned_ellipse_matches_sampled_points(a, b, phi_d):
    s = np.linspace(0.0, 2 * np.pi, 200001)
    phi = np.radians(phi_d)
    x = a * np.cos(s) * np.cos(phi) - b * np.sin(s) * np.sin(phi)
    y = a * np.cos(s) * np.sin(phi) + b * np.sin(s) * np.cos(phi)
    np.testing.assert_allclose(m.getboundingboxfromellipse(a, b, phi_d), (x.max(), y.max()), rtol=1e-9)


@pytest.mark.parametrize("phi_d", [0.0, 90.0, 33.0, -120.0])
def test_radius_of_ellipse_reaches_the_curve(phi_d):
    a, b = 3.0, 2.0
    r = m.getradiusofellipse(a, b, phi_d)
    phi = np.radians(phi_d)
    assert (r * np.cos(phi) / a) ** 2 + (r * np.sin(phi) / b) ** 2 == pytest.approx(1.0)


@pytest.mark.parametrize("oa, ob, k, expected", [
    ((0, 0, 0), (3, 4, 0), 0.0, 5.0),
    ((-1, 0), (1, 0), 1.0, np.pi),               # half circle of radius 1
    ((2, 0), (0, 2), 0.5, np.pi),                # quarter circle of radius 2
    ((2, 0), (0, 2), -0.5, np.pi),
])
def test_effective_arc_length(oa, ob, k, expected):
    assert m.effectivearclength(oa, ob, k) == pytest.approx(expected)


def test_effective_arc_length_of_a_chord_longer_than_the_diameter_is_not_a_number():
    assert math.isnan(m.effectivearclength((0.0, 0.0), (3.0, 0.0), 1.0))


@pytest.mark.parametrize("corners, expected", [
    ((0, 0, 1, 0, 0, 1), 0.5), ((0, 0, 0, 1, 1, 0), -0.5), ((1, 1, 4, 1, 1, 5), 6.0)])
def test_signed_triangle_area(corners, expected):
    assert m.gettrianglearea(*corners) == expected


@pytest.mark.parametrize("points, expected", [
    (((0, 1), (1, 2), (2, 5)), (1, 0, 1)),
    (((-1, 6), (2, 3), (3, 10)), (2, -3, 1)),
    (((0, 2), (1, 2), (5, 2)), (0, 0, 2)),
])
def test_parabola_through_three_points(points, expected):
    ind = np.array(points, float)
    np.testing.assert_allclose(m.getparabolacoefficients(ind), expected, atol=1e-14)


SQUARE = ((0.0, 1.0, 1.0, 0.0), (0.0, 0.0, 1.0, 1.0))


@pytest.mark.parametrize("x, y", [SQUARE, (SQUARE[0][::-1], SQUARE[1][::-1]),
                                  (SQUARE[0] + (0.0,), SQUARE[1] + (0.0,))])
def test_area_and_centroid_of_the_unit_square_in_any_listing(x, y):
    assert m.shoelacemethod(x, y) == 1.0
    np.testing.assert_allclose(m.getcentroid(x, y), (0.5, 0.5))


def test_centroid_of_an_l_shape_and_a_triangle():
    x, y = (0, 2, 2, 1, 1, 0), (0, 0, 1, 1, 3, 3)
    assert m.shoelacemethod(x, y) == 4.0
    # the 2 x 1 foot and the 1 x 2 upright
    np.testing.assert_allclose(m.getcentroid(x, y), ((1.0 * 2 + 0.5 * 2) / 4, (0.5 * 2 + 2.0 * 2) / 4))
    np.testing.assert_allclose(m.getcentroid((0, 3, 0), (0, 0, 3)), (1.0, 1.0))


@pytest.mark.parametrize("x, y", [((0.0, 1.0), (0.0, 1.0)), ((0, 1, 2), (0, 1, 2))])
def test_degenerate_polygons_have_no_area_and_centroid_zero(x, y):
    assert m.shoelacemethod(x, y) == 0.0
    np.testing.assert_array_equal(m.getcentroid(x, y), (0.0, 0.0))


@pytest.mark.parametrize("n, k, expected", [(5, 2, 10), (5, 0, 1), (5, -1, 1), (2, 3, 0), (0, 0, 1), (-1, 5, -1), (-3, 2, 6)])
def test_pascal_triangle_cases(n, k, expected):
    assert m.pascaltriangle(n, k) == expected


def generalised_binomial(n, k):
    value = 1
    for i in range(k):
        value = value * (n - i) // (i + 1)
    return value


def test_pascal_triangle_matches_exact_binomials():
    for n in range(-12, 34):
        for k in range(0, 20):
            assert m.pascaltriangle(n, k) == generalised_binomial(n, k), (n, k)


@pytest.mark.parametrize("n, k", [(34, 17), (40, 20), (60, 30), (1000, 500), (2**31 - 1, 2), (2**31 - 1, 5),
                                  (-(2**31), 3), (-40, 25)])
def test_pascal_triangle_beyond_32_bits_is_computed_wide(n, k):
    exact = generalised_binomial(n, k)
    assert m.pascaltriangle(n, k) == pytest.approx(float(exact), rel=1e-15)


@pytest.mark.parametrize("n, k, expected", [(2**31 - 1, 2**30, math.inf), (-1, 2**31 - 1, -1.0), (-2, 2**31 - 1, -(2.0**31)),
                                            (2**31 - 1, 2**31 - 1, 1.0), (2**31 - 2, 2**31 - 1, 0.0)])
def test_pascal_triangle_at_the_ends_of_the_integer_range(n, k, expected):
    assert m.pascaltriangle(n, k) == expected
