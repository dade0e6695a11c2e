"""Norms, distances, angles, error measures and the vector modal assurance
criterion."""
import math

import numpy as np
import pytest

import _qwelta as q

m = q.math
rng = np.random.default_rng(13)


def test_euclidean_norms_and_distance():
    x, y = rng.standard_normal(7), rng.standard_normal(7)
    assert m.vectornorm(x) == pytest.approx(np.linalg.norm(x), rel=1e-15)
    assert m.euclideandistance(x, y) == pytest.approx(np.linalg.norm(x - y), rel=1e-15)
    a = rng.standard_normal((3, 4))
    assert m.matrixnorm(a) == pytest.approx(np.linalg.norm(a), rel=1e-15)
    assert m.vectornorm(np.zeros(0)) == 0.0


def test_frobenius_norm_sums_row_by_row():
    # Squares 1, 1e16, 1, 0 row by row lose both ones to rounding; column by
    # column the ones meet first and survive.
    a = np.array([[1.0, 1e8], [1.0, 0.0]])
    assert m.matrixnorm(a) == math.sqrt(((1.0 + 1e16) + 1.0) + 0.0) != math.sqrt((1.0 + 1.0) + 1e16)


@pytest.mark.parametrize("p", [1.0, 2.0, 3.5])
def test_lp_norms(p):
    x = rng.standard_normal(6)
    assert m.lpvectornorm(x, p) == pytest.approx(np.sum(np.abs(x) ** p) ** (1 / p), rel=1e-14)
    a = rng.standard_normal((2, 3))
    assert m.lpmatrixnorm(a, p) == pytest.approx(np.sum(np.abs(a) ** p) ** (1 / p), rel=1e-14)


def test_lp_norm_exponent_floor():
    # p at or below 0 becomes the smallest normal double: |x|^q is 1 per
    # nonzero entry, and the 1/q power sends any sum above 1 to infinity.
    assert m.lpvectornorm([0.5, 0.0], 0.0) == 1.0
    assert m.lpvectornorm([0.5, 0.25], -2.0) == math.inf


@pytest.mark.parametrize(
    "x, y, angle",
    [([1.0, 0.0], [0.0, 1.0], math.pi / 2), ([1.0, 0.0], [0.0, 0.0], math.pi), ([1.0, 1.0], [2.0, 2.0], 0.0),
     ([1.0, 0.0], [-3.0, 0.0], math.pi)],
)
def test_euclidean_angle(x, y, angle):
    assert m.euclideanangle(x, y) == pytest.approx(angle, abs=1e-7)


def test_error_measures():
    x, y = rng.standard_normal(5), rng.standard_normal(5)
    assert m.rootmeansquareerror(x, y) == pytest.approx(np.sqrt(np.mean((x - y) ** 2)), rel=1e-14)
    assert m.meanabsoluteerror(x, y) == pytest.approx(np.mean(np.abs(x - y)), rel=1e-14)
    empty = np.zeros(0)
    assert math.isnan(m.rootmeansquareerror(empty, empty)) and math.isnan(m.meanabsoluteerror(empty, empty))


def test_vector_modal_assurance_criterion():
    a, b = rng.standard_normal(4), rng.standard_normal(4)
    assert m.vectormodalassurancecriterion(a, b) == pytest.approx((a @ b) ** 2 / ((a @ a) * (b @ b)), rel=1e-14)
    assert m.vectormodalassurancecriterion(a, -3 * a) == pytest.approx(1.0, rel=1e-15)
    assert math.isnan(m.vectormodalassurancecriterion(np.zeros(0), np.zeros(0)))
