"""Nye, Voigt, cyclic and Cauchy notations, the order flips and fourth-order tensors."""
import numpy as np
import pytest

import _qwelta
from mechanics_support import KS_PLY, recorded

la = _qwelta.lamina

# Upper triangle q12 = 4, q13 = 5, q23 = 6; the lower triangle holds other values.
Q = np.array([[1.0, 4.0, 5.0], [-4.0, 2.0, 6.0], [-5.0, -6.0, 3.0]])


@pytest.mark.parametrize("routine, expected", [("nyenotation", [1, 2, 3, 4, 5, 6]),
                                               ("voigtnotation", [1, 2, 3, 6, 5, 4]),
                                               ("cyclicnotation", [1, 2, 3, 4, 6, 5])])
def test_vectors_from_a_matrix_read_the_upper_triangle(routine, expected):
    np.testing.assert_array_equal(getattr(la, routine)(Q), expected)


def test_cauchy_and_voigt_are_inverse():
    m = la.cauchynotation(np.arange(1.0, 7.0))
    np.testing.assert_array_equal(m, [[1, 6, 5], [6, 2, 4], [5, 4, 3]])
    np.testing.assert_array_equal(la.voigtnotation(m), np.arange(1.0, 7.0))


def test_voigt_nye_flip_is_an_involution():
    rng = np.random.default_rng(1)
    for q in (rng.standard_normal((6, 1)), rng.standard_normal((6, 6))):  # an unsymmetric matrix too
        once = la.flipvoigtnyenotation(q)
        np.testing.assert_array_equal(la.flipvoigtnyenotation(once), q)
    # the flip turns the Voigt vector of a tensor into its Nye vector
    np.testing.assert_array_equal(la.flipvoigtnyenotation(la.voigtnotation(Q).reshape(6, 1)).ravel(),
                                  la.nyenotation(Q))


def test_cyclic_flip_directions():
    voigt, cyclic = la.voigtnotation(Q).reshape(6, 1), la.cyclicnotation(Q).reshape(6, 1)
    np.testing.assert_array_equal(la.flipvoigtcyclicnotation(cyclic, 1), voigt)
    np.testing.assert_array_equal(la.flipvoigtcyclicnotation(voigt, 2), cyclic)
    np.testing.assert_array_equal(la.flipvoigtcyclicnotation(voigt, -1), cyclic)
    for d in (0, 3):
        np.testing.assert_array_equal(la.flipvoigtcyclicnotation(voigt, d), voigt)
    m = np.random.default_rng(2).standard_normal((6, 6))
    np.testing.assert_array_equal(la.flipvoigtcyclicnotation(la.flipvoigtcyclicnotation(m, 1), 2), m)
    p = [0, 1, 2, 4, 5, 3]  # cyclic to Voigt: new 4, 5, 6 = old 5, 6, 4
    np.testing.assert_array_equal(la.flipvoigtcyclicnotation(m, 1), m[np.ix_(p, p)])


@pytest.mark.parametrize("routine, args, message", [
    ("flipvoigtnyenotation", (), "Unsupported extents of Q in FlipVoigtNyeNotation"),
    ("flipvoigtcyclicnotation", (1,), "Unsupported extents of Q inFlipVoigtCyclicNotation"),
])
def test_flips_reject_other_extents(routine, args, message):
    out = getattr(la, routine)(np.ones((6, 2)), *args)
    assert not out.any()
    assert recorded() == (-2, message)


def rotate4(c, r):
    return np.einsum("ia,jb,kc,ld,abcd->ijkl", r, r, r, r, c)


def test_tensor_and_voigt_stiffness_round_trip():
    c6 = la.getnyestiffnessmatrix(KS_PLY, 6)
    voigt = la.flipvoigtnyenotation(c6)
    c4 = la.gettensorfromvoigtstiffness(voigt)
    # both minor symmetries and the major one
    np.testing.assert_array_equal(c4, c4.transpose(1, 0, 2, 3))
    np.testing.assert_array_equal(c4, c4.transpose(0, 1, 3, 2))
    np.testing.assert_array_equal(c4, c4.transpose(2, 3, 0, 1))
    assert c4[0, 0, 1, 1] == c6[0, 1] and c4[1, 2, 1, 2] == c6[5, 5] and c4[0, 1, 1, 0] == c6[3, 3]
    np.testing.assert_array_equal(la.getvoigtstiffnessfromtensor(c4), voigt)


def test_isotropic_tensor_is_unchanged_by_any_rotation():
    iso = la.getgeneralizednyeonaxissc(np.array([70e9, 0.3]), 6, 1)
    c4 = la.gettensorfromvoigtstiffness(la.flipvoigtnyenotation(iso))
    axis = np.array([1.0, 2.0, -0.5]) / np.linalg.norm([1.0, 2.0, -0.5])
    k = np.array([[0, -axis[2], axis[1]], [axis[2], 0, -axis[0]], [-axis[1], axis[0], 0]])
    r = np.eye(3) + np.sin(0.7) * k + (1 - np.cos(0.7)) * k @ k
    np.testing.assert_allclose(rotate4(c4, r), c4, rtol=1e-12, atol=1e-3)
