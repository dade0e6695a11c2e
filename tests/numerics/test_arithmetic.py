"""In-place arithmetic, shrinkage, matrix forms and sequences."""
import numpy as np
import pytest

import _qwelta as q

m = q.math
rng = np.random.default_rng(12)


@pytest.mark.parametrize(
    "routine, args, expected",
    [
        ("matrixsum", ([[1.0, 2.0]], [[3.0, 5.0]]), [[4.0, 7.0]]),
        ("matrixsub", ([[1.0, 2.0]], [[3.0, 5.0]]), [[-2.0, -3.0]]),
        ("vectorsum", ([1.0, 2.0], [3.0, 5.0]), [4.0, 7.0]),
        ("vectorsub", ([1.0, 2.0], [3.0, 5.0]), [-2.0, -3.0]),
        ("matrixscalarmultiplication", ([[1.0, 2.0]], [[3.0, 5.0]], 2.0), [[7.0, 12.0]]),
        ("vectorscalarmultiplication", ([1.0, 2.0], [3.0, 5.0], -1.0), [-2.0, -3.0]),
        ("matrixamplify", ([[0.0, 2.0]], np.inf), [[0.0, np.inf]]),
        ("matrixamplify", ([[1.5, -2.0], [0.25, 4.0]], -2.0), [[-3.0, 4.0], [-0.5, -8.0]]),
        ("vectoramplify", ([0.0, -2.0, 3.0], 0.5), [0.0, -1.0, 1.5]),
    ],
)
def test_in_place_arithmetic(routine, args, expected):
    np.testing.assert_array_equal(getattr(m, routine)(*args), expected)


def test_in_place_routines_work_on_a_copy_unless_told():
    a = np.asfortranarray(rng.random((2, 3)))
    keep = a.copy()
    out = m.matrixsum(a, np.ones((2, 3)))
    np.testing.assert_array_equal(a, keep)
    out2 = m.matrixsum(a, np.ones((2, 3)), overwrite_a=1)
    assert out2 is a
    np.testing.assert_array_equal(a, out)


@pytest.mark.parametrize("alpha, pick", [(1.5, "a"), (1.0, "a"), (-1.0, "b"), (0.0, "b")])
def test_shrinkage_clamps_alpha(alpha, pick):
    a, b = rng.random((2, 2)), rng.random((2, 2))
    np.testing.assert_array_equal(m.matrixshrinkage(a, b, alpha), a if pick == "a" else b)


def test_shrinkage_mixes_and_skips_zeros():
    a = np.array([[2.0, 0.0]])
    b = np.array([[0.0, 4.0]])
    np.testing.assert_array_equal(m.matrixshrinkage(a, b, 0.25), [[0.5, 3.0]])


def test_symmetrize_transpose_trace():
    a = rng.random((4, 4))
    np.testing.assert_array_equal(m.matrixsymmetrize(a), (a + a.T) * 0.5)
    r = rng.random((2, 5))
    np.testing.assert_array_equal(m.matrixtranspose(r), r.T)
    assert m.trace(a) == pytest.approx(np.trace(a), rel=1e-15)


@pytest.mark.parametrize("k", [-2, -1, 0, 1, 2, 3])
def test_matrix_diagonal(k):
    a = np.arange(9.0).reshape(3, 3)
    np.testing.assert_array_equal(m.matrixdiagonal(a, k), np.diagonal(a, k))


def test_normalize():
    np.testing.assert_array_equal(m.vectornormalize([2.0, 4.0, 3.0]), [0.0, 1.0, 0.5])
    z = m.vectornormalize([2.0, np.nan, 4.0])
    assert z[0] == 0.0 and np.isnan(z[1]) and z[2] == 1.0
    assert np.isnan(m.vectornormalize([3.0, 3.0])).all()
    x = rng.random((3, 2))
    np.testing.assert_allclose(m.matrixnormalize(x), (x - x.min()) / (x.max() - x.min()), rtol=1e-15)


def test_cumulative_sum_and_product():
    np.testing.assert_array_equal(m.cumulativesum([1.0, 2.0, 3.0]), [1.0, 3.0, 6.0])
    np.testing.assert_array_equal(m.cumulativesum([1.0, 2.0, 3.0], seed=10.0), [11.0, 13.0, 16.0])
    np.testing.assert_array_equal(m.cumulativeproduct([1.0, 2.0, 3.0]), [0.0, 0.0, 0.0])
    np.testing.assert_array_equal(m.cumulativeproduct([1.0, 2.0, 3.0], seed=2.0), [2.0, 4.0, 12.0])


@pytest.mark.parametrize(
    "x, code",
    [
        ([1.0, 2.0, 3.0], 2),
        ([1.0, 1.0, 2.0], 1),
        ([2.0, 2.0, 2.0], -1),
        ([3.0, 3.0, 1.0], -1),
        ([3.0, 2.0, 1.0], -2),
        ([1.0, 3.0, 2.0], 0),
        ([5.0], -2),
        ([1.0, np.nan, 2.0], 0),
    ],
)
def test_monoticity(x, code):
    assert m.monoticity(x) == code
