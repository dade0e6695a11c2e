"""Minors, cofactor signs, singular-value norms and the modal assurance
criterion of two matrices."""
import numpy as np
import pytest

import _qwelta as q

m = q.math
SM = np.array([[1.0, 2.0, 3.0], [4.0, 5.0, 6.0], [7.0, 8.0, 10.0]])


def recorded(E):
    return E.errstat, E.errstring[()].rstrip().decode()


@pytest.mark.parametrize("i", [1, 2, 3])
def test_principal_minors(i):
    assert m.getprincipleminor(SM, i) == pytest.approx(np.linalg.det(SM[:i, :i]), rel=1e-13)


def test_principal_minor_of_order_one_needs_no_factorisation(clean_errors):
    assert m.getprincipleminor(np.array([[0.0, 1.0], [1.0, 0.0]]), 1) == 0.0
    assert clean_errors.errstat == 0


@pytest.mark.parametrize("i, j", [(1, 1), (1, 3), (2, 2), (3, 1), (2, 3)])
def test_first_minors(i, j):
    rest = np.delete(np.delete(SM, i - 1, axis=0), j - 1, axis=1)
    assert m.getfirstminor(SM, i, j) == pytest.approx(np.linalg.det(rest), rel=1e-13)


def test_first_minor_and_cofactor_closed_form():
    assert m.getfirstminor(SM, 1, 1) == pytest.approx(5 * 10 - 6 * 8, rel=1e-14)
    assert m.getcofactor(2.0, 1, 2) == -2.0
    assert m.getcofactor(2.0, 2, 2) == 2.0


@pytest.mark.parametrize("i, j, sign", [(2**31 - 1, 1, 1.0), (2**31 - 1, 2**31 - 1, 1.0), (2**31 - 1, 2, -1.0),
                                        (-2**31, 1, -1.0), (-2**31, -2**31, 1.0)])
def test_cofactor_sign_of_indices_at_the_32_bit_limits(i, j, sign):
    # i + j leaves the 32-bit range; only its parity counts
    assert m.getcofactor(2.0, i, j) == 2.0 * sign


def test_singular_minor_records(clean_errors):
    assert m.getprincipleminor(np.ones((3, 3)), 2) == 0.0
    assert recorded(clean_errors) == (-2, "Singularity in LU-factorization computation, called by getprincipleminor")


@pytest.mark.parametrize(
    "call, routine",
    [
        (lambda: m.getprincipleminor(SM, 0), "getprincipleminor"),
        (lambda: m.getprincipleminor(SM, 4), "getprincipleminor"),
        (lambda: m.getfirstminor(SM, 0, 1), "getfirstminor"),
        (lambda: m.getfirstminor(SM, 2, 4), "getfirstminor"),
        (lambda: m.getfirstminor(SM, -1, -1), "getfirstminor"),
    ],
)
def test_minor_indices_out_of_range(call, routine, clean_errors):
    assert call() == 0.0
    assert recorded(clean_errors) == (-2, f"Minor index out of range, called by {routine}!")


@pytest.mark.parametrize("shape", [(4, 4), (3, 5), (6, 2)])
def test_singular_value_norms(shape):
    x = np.random.default_rng(sum(shape)).standard_normal(shape)
    sv = np.linalg.svd(x, compute_uv=False)
    assert m.spectralnorm(x) == pytest.approx(sv[0], rel=1e-13)
    assert m.nuclearnorm(x) == pytest.approx(sv.sum(), rel=1e-13)
    assert m.schattennorm(x, 1.0) == m.nuclearnorm(x)
    assert m.schattennorm(x, 3.0) == pytest.approx(np.sum(sv**3) ** (1 / 3), rel=1e-13)


def test_spectral_norm_of_diagonal_matrix():
    assert m.spectralnorm(np.diag([1.0, -7.0, 3.0])) == 7.0


def test_schatten_exponent_floor():
    # q = TINY: every nonzero singular value contributes 1, and (count)^(1/q) overflows.
    assert m.schattennorm(np.diag([0.5, 0.0]), 0.0) == 1.0
    assert m.schattennorm(np.diag([0.5, 2.0]), -1.0) == np.inf


def test_matrix_modal_assurance_criterion():
    rng = np.random.default_rng(3)
    a = rng.standard_normal((4, 4))
    a = a + a.T
    mac = m.matrixmodalassurancecriterion(a, a)
    np.testing.assert_allclose(np.diag(mac), 1.0, rtol=1e-13)
    np.testing.assert_allclose(mac, np.eye(4), atol=1e-12)  # orthogonal modes
    b = np.diag([1.0, 2.0, 3.0, 4.0])
    _, za = np.linalg.eigh(a)
    expected = (za.T @ np.eye(4)) ** 2  # modes of b are the unit vectors
    np.testing.assert_allclose(m.matrixmodalassurancecriterion(a, b), expected, atol=1e-12)
