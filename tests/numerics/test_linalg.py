"""Dense linear algebra: inverse, determinants, eigen and singular values,
Cholesky, the general product, power iteration, conjugate gradients and the
Householder reflector. numpy is the independent reference on random
well-conditioned matrices; closed forms elsewhere."""
import itertools
import math

import numpy as np
import pytest

import _qwelta as q

m = q.math
HUGE = 1.7976931348623157e308


def recorded(E):
    return E.errstat, E.errstring[()].rstrip().decode()


def well_conditioned(n, seed):
    rng = np.random.default_rng(seed)
    return np.asfortranarray(rng.standard_normal((n, n)) + n * np.eye(n))


def spd(n, seed):
    rng = np.random.default_rng(seed)
    x = rng.standard_normal((n, n))
    return np.asfortranarray(x @ x.T + n * np.eye(n))


# ---- inverse and determinants ----------------------------------------------------

@pytest.mark.parametrize("n", [1, 2, 3, 6, 9, 70])
def test_inverse_agrees_with_numpy(n, clean_errors):
    a = well_conditioned(n, n)
    keep = a.copy()
    ainv = m.matrixinverse(a)
    np.testing.assert_allclose(ainv, np.linalg.inv(keep), rtol=1e-10, atol=1e-12)
    np.testing.assert_allclose(ainv @ keep, np.eye(n), atol=1e-10)
    np.testing.assert_array_equal(a, keep)
    assert clean_errors.errstat == 0


def test_inverse_of_zero_matrix_keeps_first_record(clean_errors):
    np.testing.assert_array_equal(m.matrixinverse(np.zeros((2, 2))), np.zeros((2, 2)))
    assert recorded(clean_errors) == (-2, "Matrix inverse becomes numerically singular, called by matrixinverse!")
    m.matrixinverse(well_conditioned(3, 1))
    assert recorded(clean_errors) == (-2, "Matrix inverse becomes numerically singular, called by matrixinverse!")


def test_inverse_of_singular_matrix_returns_lu_factors(clean_errors):
    # rows (1, 2), (2, 4): pivot on row 2, multiplier 1/2, U = ((2, 4), (0, 0))
    ainv = m.matrixinverse(np.array([[1.0, 2.0], [2.0, 4.0]]))
    np.testing.assert_array_equal(ainv, [[2.0, 4.0], [0.5, 0.0]])
    assert clean_errors.errstat == -2


def test_inverse_of_empty_matrix(clean_errors):
    assert m.matrixinverse(np.zeros((0, 0))).shape == (0, 0)
    assert clean_errors.errstat == 0


@pytest.mark.parametrize("n", [1, 3, 6, 12, 80])
def test_lu_determinant_agrees_with_numpy(n, clean_errors):
    a = well_conditioned(n, 10 + n)
    assert m.lufactdeterminant(a) == pytest.approx(np.linalg.det(a), rel=1e-10)


@pytest.mark.parametrize(
    "a, det",
    [
        ([[0.0, 1.0], [1.0, 0.0]], -1.0),  # one pivot swap
        ([[2.0, 0.0, 0.0], [0.0, 3.0, 0.0], [0.0, 0.0, -1.0]], -6.0),
        (np.zeros((0, 0)), 1.0),
    ],
)
def test_lu_determinant_closed_forms(a, det, clean_errors):
    assert m.lufactdeterminant(np.array(a, dtype=float)) == det
    assert clean_errors.errstat == 0


def test_lu_determinant_of_singular_matrix(clean_errors):
    assert m.lufactdeterminant(np.array([[1.0, 2.0], [2.0, 4.0]])) == 0.0
    assert recorded(clean_errors) == (-2, "Singularity in LU-factorization computation, called by lufactdeterminant")


def cofactor_expansion(a, flag):
    """The expansion along the first row, literally."""
    n = a.shape[0]
    if n == 1:
        return a[0, 0]
    pd, f = 0.0, 1
    for i in range(n):
        minor = np.delete(a[1:, :], i, axis=1)
        pd = pd + (f * a[0, i]) * cofactor_expansion(minor, flag)
        f = f * flag
    return pd


@pytest.mark.parametrize("flag", [-1, 1, 2, -3])
def test_determinant_reproduces_the_expansion_bit_for_bit(flag):
    a = np.asfortranarray(np.random.default_rng(flag + 7).standard_normal((7, 7)))
    assert m.determinant(a, pdflag=flag) == cofactor_expansion(a, flag)


@pytest.mark.parametrize(
    "a, flag, expected",
    [
        ([[1.0, 2.0], [3.0, 4.0]], -1, -2.0),
        ([[1.0, 2.0], [3.0, 4.0]], 1, 10.0),  # permanent
        ([[5.0]], -1, 5.0),
        (np.ones((5, 5)), 1, 120.0),  # permanent of ones: n!
        (np.ones((4, 4)), 2, 1 * 3 * 7 * 15),  # sum of 2^inversions: [4]_2!
        (np.zeros((0, 0)), -1, 0.0),
    ],
)
def test_determinant_closed_forms(a, flag, expected):
    assert m.determinant(np.array(a, dtype=float), pdflag=flag) == expected


def test_determinant_default_flag_is_the_determinant():
    a = well_conditioned(8, 3)
    assert m.determinant(a) == pytest.approx(np.linalg.det(a), rel=1e-9)


def test_determinant_refuses_orders_beyond_the_expansion_table(clean_errors):
    assert m.determinant(np.eye(21)) == 0.0
    assert recorded(clean_errors) == (-2, "Matrix too large for a cofactor expansion, called by determinant!")
    assert list(clean_errors.errintv) == [21, 20]


# ---- symmetric eigenproblems -------------------------------------------------------

@pytest.mark.parametrize("n", [1, 2, 6, 40])
def test_eigenvectors_agree_with_numpy_and_read_the_upper_triangle(n):
    rng = np.random.default_rng(n)
    a = np.asfortranarray(rng.standard_normal((n, n)))  # lower triangle is noise
    z, w = m.matrixeigenvectors(a)
    ref_w = np.linalg.eigvalsh(a, UPLO="U")
    np.testing.assert_allclose(w, ref_w, atol=1e-10)
    upper = np.triu(a) + np.triu(a, 1).T
    np.testing.assert_allclose(upper @ z, z * w, atol=1e-9)
    np.testing.assert_allclose(z.T @ z, np.eye(n), atol=1e-10)


def test_eigenvalues_returned_only_when_every_entry_is_negative():
    a = spd(3, 1)
    _, w = m.matrixeigenvectors(a, eigvals=[-1.0, 0.0, -1.0])
    np.testing.assert_array_equal(w, [-1.0, 0.0, -1.0])
    _, w = m.matrixeigenvectors(a, eigvals=[-5.0, -1e-300, -2.0])
    np.testing.assert_allclose(w, np.linalg.eigvalsh(a), rtol=1e-12)


@pytest.mark.parametrize("n", [1, 3, 6, 50])
def test_eigenvalues_agree_with_numpy(n):
    a = np.asfortranarray(np.random.default_rng(n + 1).standard_normal((n, n)))
    np.testing.assert_allclose(m.matrixeigenvalues(a), np.linalg.eigvalsh(a, UPLO="U"), atol=1e-10)


def test_eigen_routines_accept_empty_matrices(clean_errors):
    z, w = m.matrixeigenvectors(np.zeros((0, 0)))
    assert z.shape == (0, 0) and w.shape == (0,)
    assert m.matrixeigenvalues(np.zeros((0, 0))).shape == (0,)
    assert clean_errors.errstat == 0


# ---- singular values and Cholesky ------------------------------------------------------

@pytest.mark.parametrize("shape", [(3, 2), (2, 3), (5, 5), (1, 4), (30, 7)])
def test_singular_value_decomposition(shape):
    a = np.asfortranarray(np.random.default_rng(sum(shape)).standard_normal(shape))
    u, s, v = m.singularvaluedecomposition(a)
    mm, nn = shape
    assert u.shape == (mm, mm) and s.shape == (mm, nn) and v.shape == (nn, nn)
    k = min(shape)
    np.testing.assert_allclose(np.diag(s)[:k], np.linalg.svd(a, compute_uv=False), rtol=1e-12)
    assert not s[~np.eye(mm, nn, dtype=bool)].any()
    np.testing.assert_allclose(u @ s @ v, a, atol=1e-12)
    np.testing.assert_allclose(u.T @ u, np.eye(mm), atol=1e-12)
    np.testing.assert_allclose(v @ v.T, np.eye(nn), atol=1e-12)


@pytest.mark.parametrize("shape", [(0, 3), (3, 0), (0, 0)])
def test_singular_value_decomposition_of_empty_matrix(shape, clean_errors):
    u, s, v = m.singularvaluedecomposition(np.zeros(shape))
    assert s.shape == shape and not u.any() and not v.any()
    assert clean_errors.errstat == 0


def test_cholesky_keeps_the_strictly_lower_entries():
    c = m.choleskyfactorization(np.array([[4.0, 2.0], [2.0, 3.0]]))
    np.testing.assert_allclose(c, [[2.0, 1.0], [2.0, math.sqrt(2.0)]], rtol=1e-15)


def test_cholesky_agrees_with_numpy():
    a = spd(7, 3)
    c = m.choleskyfactorization(a)
    np.testing.assert_allclose(np.triu(c), np.linalg.cholesky(a).T, rtol=1e-12)
    np.testing.assert_array_equal(np.tril(c, -1), np.tril(a, -1))


def test_cholesky_failure_marker(clean_errors):
    c = m.choleskyfactorization(np.array([[1.0, 0.0], [0.0, -1.0]]))
    np.testing.assert_array_equal(c, np.full((2, 2), -HUGE))
    assert clean_errors.errstat == 0


# ---- general product ---------------------------------------------------------------------

def stored(op, letter):
    """Storage of a factor whose op() is `op`, shaped as the routine declares it."""
    if letter in "Nn":
        return np.asfortranarray(op)
    return np.reshape(np.asfortranarray(op.T), op.shape, order="F")


@pytest.mark.parametrize("sa, sb", list(itertools.product("NnTtCc", "NTc")))
def test_general_product_all_transpose_letters(sa, sb):
    rng = np.random.default_rng(5)
    mm, nn, kk = 4, 3, 5
    opa, opb, c = rng.random((mm, kk)), rng.random((kk, nn)), rng.random((mm, nn))
    d = m.generalmatrixproduct(1.5, stored(opa, sa), stored(opb, sb), -0.5, c, sa, sb)
    np.testing.assert_allclose(d, 1.5 * opa @ opb - 0.5 * c, rtol=1e-13)


def test_general_product_with_alpha_zero_returns_c():
    c = np.random.default_rng(1).random((3, 2))
    d = m.generalmatrixproduct(0.0, np.full((3, 4), np.inf), np.ones((4, 2)), 1.0, c, "N", "N")
    np.testing.assert_array_equal(d, c)


def test_general_product_with_empty_inner_extent():
    # k = 0 with a transposed a: BLAS would refuse the leading dimension 0.
    c = np.ones((2, 3))
    d = m.generalmatrixproduct(1.0, np.zeros((2, 0)), np.zeros((0, 3)), 2.0, c, "T", "N")
    np.testing.assert_array_equal(d, 2.0 * c)


@pytest.mark.parametrize("sa, sb", [("X", "N"), ("N", "q"), ("", "N"), (" ", "T")])
def test_general_product_unknown_letter_records_and_returns_zeros(sa, sb, clean_errors):
    d = m.generalmatrixproduct(1.0, np.ones((2, 2)), np.ones((2, 2)), 1.0, np.ones((2, 2)), sa, sb)
    np.testing.assert_array_equal(d, np.zeros((2, 2)))
    assert recorded(clean_errors) == (-2, "Unrecognised transpose flag in matrix product, called by generalmatrixproduct!")


# ---- iterations and the reflector --------------------------------------------------------

def test_power_iteration_finds_a_negative_dominant_eigenvalue(clean_errors):
    val, vec = m.poweriteration(np.diag([1.0, -3.0]), startvec=[1.0, 1.0])
    assert val == pytest.approx(-3.0, abs=1e-9)
    assert abs(vec[0]) < 1e-9 and abs(abs(vec[1]) - 1.0) < 1e-9
    assert clean_errors.errstat == 0


def test_power_iteration_agrees_with_numpy():
    a = spd(6, 8)
    val, vec = m.poweriteration(a)
    w, z = np.linalg.eigh(a)
    assert val == pytest.approx(w[-1], rel=1e-9)
    assert abs(abs(vec @ z[:, -1]) - 1.0) < 1e-8


def test_power_iteration_limit_records(clean_errors):
    m.poweriteration(np.diag([1.0, -3.0]), maxiter=1, startvec=[1.0, 1.0])
    assert recorded(clean_errors) == (-2, "No convergence in von Mises eigenvalue computation, called by poweriteration")


def test_power_iteration_without_iterations_gives_the_start_rayleigh_sum(clean_errors):
    val, vec = m.poweriteration(np.diag([2.0, 3.0]), maxiter=0, startvec=[1.0, 2.0])
    assert val == 2.0 + 12.0
    np.testing.assert_array_equal(vec, [1.0, 2.0])
    assert clean_errors.errstat == -2


def test_conjugate_gradient_solves_in_at_most_n_steps():
    a = spd(3, 4)
    b = np.array([1.0, -2.0, 0.5])
    x0 = np.array([0.3, 0.0, -0.1])
    xgrad = m.conjucategradient(a, b, x0)
    np.testing.assert_allclose(x0 + xgrad, np.linalg.solve(a, b), rtol=1e-10)


def test_conjugate_gradient_from_the_exact_solution_divides_zero_by_zero():
    a = np.diag([2.0, 4.0, 8.0])
    x = np.array([1.0, 1.0, 1.0])
    assert np.isnan(m.conjucategradient(a, a @ x, x)).all()


def test_conjugate_gradient_refuses_a_rectangular_matrix(clean_errors):
    xgrad = m.conjucategradient(np.ones((3, 2)), np.ones(2), np.zeros(2))
    np.testing.assert_array_equal(xgrad, np.zeros(2))
    assert recorded(clean_errors) == (-2, "Conjugate gradients need a square matrix, called by conjucategradient!")


def test_householder_reflector():
    np.testing.assert_array_equal(m.gethouseholdertransformationmatrix([1.0, 0.0]), [[-1.0, 0.0], [0.0, 1.0]])
    v = np.random.default_rng(2).standard_normal(5)
    v /= np.linalg.norm(v)
    h = m.gethouseholdertransformationmatrix(v)
    np.testing.assert_allclose(h @ h, np.eye(5), atol=1e-14)
    np.testing.assert_allclose(h @ v, -v, atol=1e-14)
