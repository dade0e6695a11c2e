"""Point-in-figure tests in the plane and in a reference plane in space."""
import math

import numpy as np
import pytest

import _qwelta
from error_support import message

ip = _qwelta.imageprocessing

SQUARE_X, SQUARE_Y = (0.0, 1.0, 1.0, 0.0), (0.0, 0.0, 1.0, 1.0)


@pytest.mark.parametrize("px, py, expected", [
    (0.5, 0.5, 0.0), (2.0, 0.5, -1.0), (1.0, 0.5, 0.0), (0.25, 0.9, 0.0),
    (-0.5, 0.5, -1.0), (0.5, 1.5, -1.0), (0.5, -0.5, -1.0), (1.5, 1.5, -1.0)])
@pytest.mark.parametrize("reverse", [False, True])
def test_polygon_unit_square(px, py, expected, reverse):
    xs, ys = (SQUARE_X[::-1], SQUARE_Y[::-1]) if reverse else (SQUARE_X, SQUARE_Y)
    assert ip.polygon(px, py, xs, ys) == expected


def test_polygon_concave():
    # a U open at the top: the notch (1, 1.5) lies outside
    xs, ys = (0, 3, 3, 2, 2, 1, 1, 0), (0, 0, 2, 2, 1, 1, 2, 2)
    assert ip.polygon(1.5, 1.5, xs, ys) == -1.0
    assert ip.polygon(0.5, 1.5, xs, ys) == 0.0
    assert ip.polygon(1.5, 0.5, xs, ys) == 0.0


@pytest.mark.parametrize("args, expected", [((1.0, 0.0, 2.0, 1.0), 0.25), ((3.0, 1.0, 2.0, 1.0, (1.0, 1.0)), 1.0),
                                            ((0.0, 0.5, 2.0, 1.0), 0.25)])
def test_ellipse_level(args, expected):
    assert ip.ellipse(*args) == expected


@pytest.mark.parametrize("args, expected", [((1.0, -0.5, 2.0, 1.0), 0.5), ((3.0, 0.0, 2.0, 1.0), 1.5),
                                            ((0.0, 3.0, 2.0, 1.0, (0.0, 1.0)), 2.0), ((-1.5, -0.25, 2.0, 1.0), 0.75)])
def test_rectangle_level(args, expected):
    assert ip.rectangle(*args) == expected


A, B = (0.0, 0.0), (10.0, 0.0)


@pytest.mark.parametrize("p, kwargs, expected", [
    ((5.0, 0.0), {}, 0.0),
    ((5.0, 1.0), {}, 2.0),
    ((12.0, 0.0), {}, 3.0),
    ((-1.0, 0.0), {}, 2.0),
    ((5.0, 1.0), {"proximity": 2.0}, 1 / math.sqrt(26.0)),
    ((11.0, 0.0), {"proximity": 2.0}, 1 / 11.0),
    ((0.0, 0.0), {}, 0.0),                       # at the start itself
    ((0.375, 0.5), {"proximity": 0.5}, 2.0),      # exactly at the tolerance
    ((0.75, 1.0), {"proximity": 1.0}, 1.0),
    ((3.0, 4.0), {"proximity": 4.0}, 1 / 5.0),
])
def test_line_level(p, kwargs, expected):
    assert ip.line(*p, A, B, **kwargs) == pytest.approx(expected)


def test_line_level_of_points_on_an_oblique_segment_is_not_lost_to_rounding():
    a, b = (0.1, 0.7), (3.3, -2.9)
    for s in np.linspace(0.05, 0.95, 37):
        p = (a[0] + s * (b[0] - a[0]), a[1] + s * (b[1] - a[1]))
        level = ip.line(*p, a, b)
        assert 0.0 <= level < 1e-6


IDENTITY = np.eye(3)


def test_point_on_xy_plane_turns_with_the_axes():
    np.testing.assert_allclose(ip.getpointonxyplane((2.0, 1.0, 5.0), (1.0, 1.0, 0.0), IDENTITY, 90.0), (0.0, -1.0),
                               atol=1e-15)
    np.testing.assert_allclose(ip.getpointonxyplane((2.0, 1.0, 5.0), (1.0, 1.0, 0.0), IDENTITY, 0.0), (1.0, 0.0))


def test_point_on_an_oblique_plane_uses_its_axes():
    u = np.array([1.0, 0.0, 1.0]) / math.sqrt(2)
    v = np.array([0.0, 1.0, 0.0])
    frame = np.column_stack([u, v, np.cross(u, v)])
    origin = np.array([1.0, 2.0, 3.0])
    point = origin + 2.0 * u - 3.0 * v + 0.4 * frame[:, 2]
    np.testing.assert_allclose(ip.getpointonxyplane(point, origin, frame, 0.0), (2.0, -3.0), atol=1e-14)


@pytest.mark.parametrize("point, expected", [((1.5, 0.5, 7.0), (1, 1, 1, 1)), ((1.9, 0.9, 0.0), (0, 0, 1, 1)),
                                             ((0.0, 2.5, 0.0), (0, 0, 0, 0)), ((0.0, 1.5, 0.0), (1, 0, 1, 0))])
def test_projected_point_in_shape(point, expected):
    origin = (0.0, 0.0, 0.0)
    got = tuple(ip.projectedpointinshape(point, 2.0, 1.0, 0.0, origin, IDENTITY, code) for code in (0, 1, 2, 3))
    assert got == expected
    assert ip.projectedpointinshape(point, 2.0, 1.0, 0.0, origin, IDENTITY, 7) == expected[1]


def test_projected_point_in_a_turned_rectangle():
    # the 2 x 1 rectangle turned by 90 degrees stands upright
    origin = (1.0, 1.0, 0.0)
    assert ip.projectedpointinshape((1.5, 2.8, 0.0), 2.0, 1.0, 90.0, origin, IDENTITY, 3) == 1
    assert ip.projectedpointinshape((2.8, 1.5, 0.0), 2.0, 1.0, 90.0, origin, IDENTITY, 3) == 0


def test_projected_point_in_polygon():
    xypairs = np.array([[0.0, 0.0], [2.0, 0.0], [2.0, 1.0], [0.0, 1.0]])
    origin = (10.0, 0.0, 0.0)
    assert ip.projectedpointinpolygon((11.0, 0.5, 3.0), xypairs, 0.0, origin, IDENTITY) == 1
    assert ip.projectedpointinpolygon((12.0, 0.5, 3.0), xypairs, 0.0, origin, IDENTITY) == 1   # on the edge
    assert ip.projectedpointinpolygon((11.0, 1.5, 3.0), xypairs, 0.0, origin, IDENTITY) == 0
    # turned by 90 degrees the point (-0.5, 1.5) in plane axes becomes (1.5, 0.5)
    assert ip.projectedpointinpolygon((9.5, 1.5, 0.0), xypairs, 90.0, origin, IDENTITY) == 1
    assert ip.projectedpointinpolygon((9.5, 1.5, 0.0), xypairs, 0.0, origin, IDENTITY) == 0


def _set(values, place, v):
    values = np.array(values, float)
    values.T.flat[place - 1] = v
    return values


ORIGIN3 = np.array([10.0, 0.0, 0.0])
PAIRS = np.array([[0.0, 0.0], [2.0, 0.0], [2.0, 1.0], [0.0, 1.0]])

# (call with the bad value v in place, routine, argument, place of v in it)
NOT_FINITE = [
    (lambda v: ip.polygon(v, 0.5, SQUARE_X, SQUARE_Y), "Polygon", "px", 1),
    (lambda v: ip.polygon(0.5, v, SQUARE_X, SQUARE_Y), "Polygon", "py", 1),
    (lambda v: ip.polygon(0.5, 0.5, _set(SQUARE_X, 3, v), SQUARE_Y), "Polygon", "xx", 3),
    (lambda v: ip.polygon(0.5, 0.5, SQUARE_X, _set(SQUARE_Y, 4, v)), "Polygon", "yy", 4),
    (lambda v: ip.ellipse(1.0, 0.0, v, 1.0), "Ellipse", "a", 1),
    (lambda v: ip.ellipse(1.0, 0.0, 2.0, v), "Ellipse", "b", 1),
    (lambda v: ip.rectangle(1.0, -0.5, v, 1.0), "Rectangle", "a", 1),
    (lambda v: ip.rectangle(1.0, -0.5, 2.0, v), "Rectangle", "b", 1),
    (lambda v: ip.line(5.0, 1.0, A, B, proximity=v), "Line", "proximity", 1),
    (lambda v: ip.line(v, 1.0, A, B), "Line", "x", 1),
    (lambda v: ip.line(5.0, 1.0, _set(A, 2, v), B), "Line", "a", 2),
    (lambda v: ip.line(5.0, 1.0, A, _set(B, 1, v)), "Line", "b", 1),
    (lambda v: ip.projectedpointinpolygon(_set((11.0, 0.5, 3.0), 1, v), PAIRS, 0.0, ORIGIN3, IDENTITY),
     "ProjectedPointInPolygon", "point", 1),
    (lambda v: ip.projectedpointinpolygon((11.0, 0.5, 3.0), _set(PAIRS, 5, v), 0.0, ORIGIN3, IDENTITY),
     "ProjectedPointInPolygon", "xypairs", 5),
    (lambda v: ip.projectedpointinpolygon((11.0, 0.5, 3.0), PAIRS, v, ORIGIN3, IDENTITY),
     "ProjectedPointInPolygon", "theta", 1),
    (lambda v: ip.projectedpointinpolygon((11.0, 0.5, 3.0), PAIRS, 0.0, _set(ORIGIN3, 2, v), IDENTITY),
     "ProjectedPointInPolygon", "refcoords", 2),
    (lambda v: ip.projectedpointinpolygon((11.0, 0.5, 3.0), PAIRS, 0.0, ORIGIN3, _set(IDENTITY, 9, v)),
     "ProjectedPointInPolygon", "refcos", 9),
    (lambda v: ip.projectedpointinshape(_set((1.5, 0.5, 7.0), 2, v), 2.0, 1.0, 0.0, ORIGIN3 * 0, IDENTITY, 1),
     "ProjectedPointInShape", "point", 2),
    (lambda v: ip.projectedpointinshape((1.5, 0.5, 7.0), v, 1.0, 0.0, ORIGIN3 * 0, IDENTITY, 0),
     "ProjectedPointInShape", "a", 1),
    (lambda v: ip.projectedpointinshape((1.5, 0.5, 7.0), 2.0, v, 0.0, ORIGIN3 * 0, IDENTITY, 3),
     "ProjectedPointInShape", "b", 1),
    (lambda v: ip.projectedpointinshape((1.5, 0.5, 7.0), 2.0, 1.0, v, ORIGIN3 * 0, IDENTITY, 2),
     "ProjectedPointInShape", "theta", 1),
    (lambda v: ip.projectedpointinshape((1.5, 0.5, 7.0), 2.0, 1.0, 0.0, _set((0, 0, 0), 1, v), IDENTITY, 1),
     "ProjectedPointInShape", "refcoords", 1),
    (lambda v: ip.projectedpointinshape((1.5, 0.5, 7.0), 2.0, 1.0, 0.0, ORIGIN3 * 0, _set(IDENTITY, 5, v), 1),
     "ProjectedPointInShape", "refcos", 5),
]


@pytest.mark.parametrize("bad", [np.nan, np.inf, -np.inf])
@pytest.mark.parametrize("call, routine, argument, place", NOT_FINITE)
def test_a_value_that_is_not_finite_is_refused(record, call, routine, argument, place, bad):
    """The answers are comparisons: a NaN point was "outside", a NaN half-axis "outside", an
    infinite half-width put every point inside, all with no error."""
    assert call(bad) == 0
    assert record.errstat == -2
    assert message() == f"{argument} not finite in {routine}."
    assert int(record.errintv[0]) == place


@pytest.mark.parametrize("bad", [np.nan, np.inf, -np.inf])
@pytest.mark.parametrize("level", [ip.ellipse, ip.rectangle])
def test_a_point_or_origin_that_is_not_finite_gives_a_level_that_is_not_finite(record, level, bad):
    assert not math.isfinite(level(bad, 0.5, 2.0, 1.0))
    assert not math.isfinite(level(1.0, 0.5, 2.0, 1.0, (0.0, bad)))
    assert record.errstat == 0
