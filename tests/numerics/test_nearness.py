"""Matrix nearness: projected, nearest positive definite and nearest
correlation matrices, the distance to the nearest positive definite matrix and
the definiteness test."""
import numpy as np
import pytest

import _qwelta as q

m = q.math
EPS = 2.220446049250313e-16


def recorded(E):
    return E.errstat, E.errstring[()].rstrip().decode()


def correlation(n, seed):
    rng = np.random.default_rng(seed)
    x = rng.standard_normal((n, 3 * n))
    c = np.corrcoef(x)
    return np.asfortranarray(c)


def is_positive_definite(a):
    try:
        np.linalg.cholesky(a)
        return True
    except np.linalg.LinAlgError:
        return False


# ---- projection and nearest SPD --------------------------------------------------------

def test_projection_clips_negative_eigenvalues():
    np.testing.assert_allclose(m.getprojectedspd(np.diag([1.0, -1.0])), np.diag([1.0, 0.0]), atol=1e-15)


def test_projection_of_a_semidefinite_matrix_returns_it():
    v = np.random.default_rng(1).standard_normal((4, 2))
    a = v @ v.T  # rank 2
    np.testing.assert_allclose(m.getprojectedspd(a), a, atol=1e-12)


def test_projection_works_on_the_symmetric_part():
    rng = np.random.default_rng(2)
    a = rng.standard_normal((5, 5))
    s = (a + a.T) / 2
    w, z = np.linalg.eigh(s)
    expected = z @ np.diag(np.maximum(w, 0.0)) @ z.T
    np.testing.assert_allclose(m.getprojectedspd(a), expected, atol=1e-12)


def test_nearest_spd_of_an_spd_matrix_returns_it(clean_errors):
    a = correlation(5, 3) + 0.5 * np.eye(5)
    np.testing.assert_allclose(m.getnearestspd(a), a, atol=1e-12)
    assert clean_errors.errstat == 0


def test_nearest_spd_is_positive_definite_and_close():
    rng = np.random.default_rng(4)
    a = rng.standard_normal((6, 6))
    pd = m.getnearestspd(a)
    assert is_positive_definite(pd)
    np.testing.assert_allclose(pd, pd.T, atol=0)
    # The symmetric part projected onto the semidefinite cone is the nearest
    # semidefinite matrix; the result lies within a tiny shift of it.
    s = (a + a.T) / 2
    w, z = np.linalg.eigh(s)
    psd = z @ np.diag(np.maximum(w, 0)) @ z.T
    np.testing.assert_allclose(pd, psd, atol=1e-10)


def test_nearest_spd_stops_after_the_shift_limit(clean_errors):
    # Smallest eigenvalue exactly 0: every shift is eps, which 4 + eps rounds
    # away, so the factorisation would fail for ever.
    a = np.full((2, 2), 4.0)
    np.testing.assert_array_equal(m.getnearestspd(a), a)
    assert recorded(clean_errors) == (-1, "No positive definite matrix within the shift limit, called by getnearestspd!")
    assert list(clean_errors.errintv) == [100, 0]


@pytest.mark.parametrize("bad", [np.nan, np.inf, -np.inf])
def test_nearest_spd_of_non_finite_matrix_ends(bad, clean_errors):
    a = np.eye(3)
    a[0, 1] = a[1, 0] = bad
    assert m.getnearestspd(a).shape == (3, 3)
    assert recorded(clean_errors) == (-2, "SVD of a matrix with non-finite entries, called by getnearestspd!")


def test_nearest_pd_norm():
    a = correlation(4, 5)
    assert m.getnearestpdnorm(a) == 0.0
    b = np.array([[1.0, 2.0], [2.0, 1.0]])  # eigenvalues 3 and -1: nearest PSD is (1.5, 1.5; 1.5, 1.5)
    assert m.getnearestpdnorm(b) == pytest.approx(np.linalg.norm(b - m.getnearestspd(b)), rel=1e-14)
    assert m.getnearestpdnorm(b) == pytest.approx(1.0, rel=1e-6)


def test_nearest_pd_norm_ends_at_the_shift_limit(clean_errors):
    assert m.getnearestpdnorm(np.full((2, 2), 4.0)) == 0.0
    assert clean_errors.errstat == -1


# ---- nearest correlation matrix -----------------------------------------------------------

def test_correlation_of_a_correlation_matrix_returns_it(clean_errors):
    c = correlation(5, 6)
    np.testing.assert_allclose(m.getnearestcorrelationmatrix(c), c, atol=1e-10)
    assert clean_errors.errstat == 0


def test_correlation_of_an_indefinite_matrix():
    a = np.array([[1.0, 0.9, 0.7], [0.9, 1.0, -0.9], [0.7, -0.9, 1.0]])
    corr = m.getnearestcorrelationmatrix(a)
    np.testing.assert_allclose(np.diag(corr), 1.0, atol=1e-12)
    np.testing.assert_allclose(corr, corr.T, atol=1e-14)
    assert is_positive_definite(corr)
    assert np.abs(corr - a).max() < 0.4


def test_correlation_iteration_limit_gives_zeros_without_record(clean_errors):
    a = np.array([[1.0, 0.9, 0.7], [0.9, 1.0, -0.9], [0.7, -0.9, 1.0]])
    np.testing.assert_array_equal(m.getnearestcorrelationmatrix(a, maxiter=1), np.zeros((3, 3)))
    assert clean_errors.errstat == 0


@pytest.mark.parametrize("maxiter", [0, -5])
def test_correlation_performs_at_least_one_iteration(maxiter):
    c = np.eye(3)
    np.testing.assert_allclose(m.getnearestcorrelationmatrix(c, maxiter=maxiter), c, atol=1e-14)


@pytest.mark.parametrize("tol, same_as", [(0.0, 3 * EPS), (-1.0, 3 * EPS), (1e-20, EPS)])
def test_correlation_tolerance_floor(tol, same_as):
    a = np.array([[1.0, 0.9, 0.7], [0.9, 1.0, -0.9], [0.7, -0.9, 1.0]])
    np.testing.assert_array_equal(m.getnearestcorrelationmatrix(a, tol=tol),
                                  m.getnearestcorrelationmatrix(a, tol=same_as))


def test_correlation_weights():
    a = np.array([[1.0, 0.9, 0.7], [0.9, 1.0, -0.9], [0.7, -0.9, 1.0]])
    ones = m.getnearestcorrelationmatrix(a)
    np.testing.assert_array_equal(m.getnearestcorrelationmatrix(a, weights=[-1.0, -1.0, -1.0]), ones)
    np.testing.assert_array_equal(m.getnearestcorrelationmatrix(a, weights=[1.0, 1.0, 1.0]), ones)
    weighted = m.getnearestcorrelationmatrix(a, weights=[1.0, 1.0, 4.0])
    assert np.abs(weighted - ones).max() > 1e-3
    # A negative weight beside positive ones makes sqrt(w_i w_j) not a number:
    # the iteration cannot converge.
    np.testing.assert_array_equal(m.getnearestcorrelationmatrix(a, weights=[1.0, 1.0, -1.0]), np.zeros((3, 3)))


@pytest.mark.parametrize("cflag", [1, 2])
def test_rank_correlation_conversion_of_the_identity(cflag):
    np.testing.assert_allclose(m.getnearestcorrelationmatrix(np.eye(3), cflag=cflag), np.eye(3), atol=1e-14)


def test_spearman_conversion():
    c = np.array([[1.0, 0.5], [0.5, 1.0]])
    corr = m.getnearestcorrelationmatrix(c, cflag=1)
    assert corr[0, 1] == pytest.approx(2 * np.sin(np.pi * 0.5 / 6), rel=1e-10)


# ---- definiteness ------------------------------------------------------------------------------

@pytest.mark.parametrize(
    "x, tolerance, expected",
    [
        (np.eye(3), None, 1),
        (np.diag([1.0, 1e-9]), None, 0),
        (np.diag([1.0, 1e-9]), 1e-10, 1),
        (np.diag([1.0, -2.0]), None, 0),
        (np.array([[2.0, 1.0], [1.0, 2.0]]), None, 1),
    ],
)
def test_is_positive_definite(x, tolerance, expected, clean_errors):
    args = {} if tolerance is None else {"tolerance": tolerance}
    assert m.ispositivedefinite(x, **args) == expected
    assert clean_errors.errstat == 0


def test_is_positive_definite_of_zero_matrix(clean_errors):
    assert m.ispositivedefinite(np.zeros((2, 2))) == 0
    assert recorded(clean_errors) == (-2, "Singularity in LU-factorization computation, called by ispositivedefinite")
