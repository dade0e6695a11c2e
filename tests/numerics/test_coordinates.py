"""Points and vectors: projection, normalisation, polar coordinates, homogeneous transforms."""
import numpy as np
import pytest

import _qwelta
from error_support import message

m = _qwelta.math
eh = _qwelta.errorhandling




@pytest.mark.parametrize("r0, expected", [(None, (1, 2, 0)), ((0, 0, 1), (1, 2, 1)), ((5, -3, -2), (1, 2, -2))])
def test_projection_onto_a_plane_through_r0(r0, expected):
    args = ((1, 0, 0), (0, 1, 0), (1, 2, 3)) + (() if r0 is None else (r0,))
    np.testing.assert_allclose(m.coordinateprojection(*args), expected, atol=1e-15)


def test_projection_onto_an_oblique_plane_is_orthogonal():
    u, v, p, r0 = np.array([1.0, 1, 0]), np.array([0.0, 1, 2]), np.array([3.0, -1, 4]), np.array([1.0, 0, 1])
    ppro = m.coordinateprojection(u, v, p, r0)
    normal = np.cross(u, v)
    assert np.dot(ppro - r0, normal) == pytest.approx(0.0, abs=1e-13)
    np.testing.assert_allclose(np.cross(p - ppro, normal), 0.0, atol=1e-13)


def test_normalisation_uses_one_scale_for_all_coordinates():
    out = m.coordinatenormalization([[0.0, 0.0], [2.0, 1.0]], (0.0, 1.0))
    np.testing.assert_allclose(out, [[0.0, 0.0], [1.0, 0.5]])
    out = m.coordinatenormalization([[1.0, 3.0], [5.0, 2.0], [4.0, 4.0]], (-1.0, 1.0))
    np.testing.assert_allclose(out, [[-1.0, 0.0], [1.0, -0.5], [0.5, 0.5]])


@pytest.mark.parametrize("cartesian, kwargs, expected", [
    ((3.0, 4.0), {}, (5.0, np.arctan2(4.0, 3.0))),
    ((-1.0, 0.0), {}, (1.0, np.pi)),
    ((0.0, 0.0, 7.0), {"phi0": 0.25}, (0.0, 0.25, 7.0)),
    ((0.0, 0.0, 7.0), {}, (0.0, 0.0, 7.0)),
    ((0.0, -2.0, 1.0, 9.0), {}, (2.0, -np.pi / 2, 1.0, 9.0)),
])
def test_polar_transformation(record, cartesian, kwargs, expected):
    np.testing.assert_allclose(m.polartransformation(cartesian, **kwargs), expected, atol=1e-15)
    assert record.errstat == 0


def test_polar_transformation_of_a_single_coordinate_records_an_error(record):
    polar = m.polartransformation([5.0])
    np.testing.assert_array_equal(polar, [0.0])
    assert record.errstat == -2
    assert message() == "Error in PolarTransformation: at least 2 coordinates needed."


@pytest.mark.parametrize("a, b, expected", [((3, 4), (1, 0), 3.0), ((3, 4), (0, 2), 4.0), ((1, 1, 1), (2, 2, 1), 5.0 / 3.0)])
def test_scalar_projection(a, b, expected):
    assert m.scalarprojection(a, b) == pytest.approx(expected)


def test_unit_and_difference_vectors():
    np.testing.assert_allclose(m.getunitvector((3.0, 0.0, -4.0)), (0.6, 0.0, -0.8))
    np.testing.assert_array_equal(m.getabvector((1.0, 2.0), (4.0, -1.0)), (3.0, -3.0))


@pytest.mark.parametrize("axis, p, alpha_d, expected", [
    ((0, 0, 1), (1, 0, 0), 90.0, (0, 1, 0)),
    ((1, 0, 0), (0, 1, 0), 90.0, (0, 0, 1)),
    ((0, 1, 0), (0, 0, 1), 90.0, (1, 0, 0)),
    ((1, 1, 1), (1, 0, 0), 120.0, (0, 1, 0)),
])
def test_coordinate_rotation_turns_about_the_axis(axis, p, alpha_d, expected):
    n = np.array(axis, float) / np.linalg.norm(axis)
    np.testing.assert_allclose(m.coordinaterotation(n, p, alpha_d), expected, atol=1e-15)


def test_coordinate_translation():
    np.testing.assert_array_equal(m.coordinatetranslation((1.0, -2.0, 0.5), (3.0, 3.0, 3.0)), (4.0, 1.0, 3.5))


@pytest.mark.parametrize("na, nb, p, expected", [
    ((1, 0, 0), (0, 1, 0), (1, 2, 3), (1, 2, -3)),
    ((0, 1, 0), (0, 0, 1), (1, 2, 3), (-1, 2, 3)),
    ((np.sqrt(0.5), np.sqrt(0.5), 0), (0, 0, 1), (1, 0, 0), (0, 1, 0)),
])
def test_coordinate_reflection_in_the_plane_of_na_and_nb(na, nb, p, expected):
    np.testing.assert_allclose(m.coordinatereflection(na, nb, p), expected, atol=1e-15)
