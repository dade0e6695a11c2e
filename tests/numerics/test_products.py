"""Vector and matrix products, with the zero-skipping rule and the packed
symmetric product."""
import numpy as np
import pytest

import _qwelta as q

m = q.math


def recorded(E):
    return E.errstat, E.errstring[()].rstrip().decode()


rng = np.random.default_rng(11)


@pytest.mark.parametrize("l, n, mm", [(1, 1, 1), (3, 4, 2), (6, 6, 6), (7, 1, 5), (20, 9, 4)])
def test_matrix_products_agree_with_numpy(l, n, mm):
    a, b = rng.standard_normal((l, n)), rng.standard_normal((n, mm))
    np.testing.assert_allclose(m.matrixproduct(a, b), a @ b, rtol=1e-13, atol=1e-14)
    v, w = rng.standard_normal(n), rng.standard_normal(l)
    np.testing.assert_allclose(m.matrixvectorproduct(a, v), a @ v, rtol=1e-13, atol=1e-14)
    np.testing.assert_allclose(m.vectormatrixproduct(w, a), w @ a, rtol=1e-13, atol=1e-14)


@pytest.mark.parametrize("rows", [1, 20])  # small and large matrices take different loops
def test_matrix_vector_product_sums_in_column_order(rows):
    # 1e16 + 1 - 1e16 is 0 in this order, 1 in another: the order is part of the result.
    a = np.array([[1e16, 1.0, -1e16]])
    np.testing.assert_array_equal(m.matrixvectorproduct(np.repeat(a, rows, axis=0), [1.0, 1.0, 1.0]), np.zeros(rows))
    assert m.vectormatrixproduct([1.0, 1.0, 1.0], a.T)[0] == 0.0


def test_matrix_product_skips_zero_factors_of_b():
    a = np.array([[1.0, np.inf], [2.0, np.nan]])
    np.testing.assert_array_equal(m.matrixproduct(a, np.eye(2)[:, :1]), [[1.0], [2.0]])
    c = m.matrixproduct(a, np.eye(2))
    assert np.isnan(c[1, 1]) and c[0, 1] == np.inf and c[0, 0] == 1.0 and c[1, 0] == 2.0


def test_dot_dyad_and_kronecker():
    a, b = rng.standard_normal(5), rng.standard_normal(5)
    assert m.dotproduct(a, b) == pytest.approx(a @ b, rel=1e-14)
    assert m.dotproduct(np.zeros(0), np.zeros(0)) == 0.0
    np.testing.assert_array_equal(m.dyadenproduct(a[:3], b), np.outer(a[:3], b))
    x, y = rng.standard_normal((2, 2)), rng.standard_normal((3, 3))
    k = m.kroneckerproduct(x, y)
    np.testing.assert_array_equal(k, np.kron(x, y))
    np.testing.assert_array_equal(k[0:3, 3:6], x[0, 1] * y)
    np.testing.assert_array_equal(m.kroneckerproduct(rng.random((2, 3)), rng.random((4, 1))).shape, (8, 3))


def test_hadamard_product_and_division_give_zero_at_zeros():
    np.testing.assert_array_equal(m.hadamarddivision([[1.0, 2.0], [3.0, 4.0]], [[1.0, 0.0], [2.0, 0.0]]),
                                  [[1.0, 0.0], [1.5, 0.0]])
    np.testing.assert_array_equal(m.hadamardproduct([[np.inf, 0.0]], [[0.0, np.nan]]), [[0.0, 0.0]])
    c = m.hadamardproduct([[np.nan, 2.0]], [[1.0, 3.0]])  # not a number counts as nonzero
    assert np.isnan(c[0, 0]) and c[0, 1] == 6.0
    np.testing.assert_array_equal(m.hadamardproduct([[1.5, -2.0], [0.25, 4.0]], [[2.0, 3.0], [-4.0, 0.5]]),
                                  [[3.0, -6.0], [-1.0, 2.0]])


@pytest.mark.parametrize("n", [1, 2, 5])
def test_packed_symmetric_product(n):
    s = rng.standard_normal((n, n))
    s = s + s.T
    packed = np.concatenate([s[i, i:] for i in range(n)])  # upper triangle row by row
    b = rng.standard_normal(n)
    np.testing.assert_allclose(m.lumatrixvectorproduct(packed, b), s @ b, rtol=1e-13, atol=1e-14)


def test_packed_symmetric_product_small_case():
    np.testing.assert_array_equal(m.lumatrixvectorproduct([1.0, 2.0, 3.0], [1.0, 1.0]), [3.0, 5.0])


def test_packed_vector_too_short_records_and_returns_zeros(clean_errors):
    np.testing.assert_array_equal(m.lumatrixvectorproduct([1.0, 2.0], [1.0, 1.0]), [0.0, 0.0])
    assert recorded(clean_errors) == (-2, "Packed matrix shorter than its order requires, called by lumatrixvectorproduct!")
    assert list(clean_errors.errintv) == [2, 2]


def test_three_dimensional_products():
    a, b, c = rng.standard_normal(3), rng.standard_normal(3), rng.standard_normal(3)
    np.testing.assert_allclose(m.crossproduct(a, b), np.cross(a, b), rtol=1e-14)
    np.testing.assert_array_equal(m.crossproduct([1.0, 0.0, 0.0], [0.0, 1.0, 0.0]), [0.0, 0.0, 1.0])
    assert m.scalartripleproduct(a, b, c) == pytest.approx(np.linalg.det(np.array([a, b, c])), rel=1e-12)
    np.testing.assert_allclose(m.vectortripleproduct(a, b, c), b * (a @ c) - c * (a @ b), rtol=1e-12, atol=1e-14)
