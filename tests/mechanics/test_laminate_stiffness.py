"""A, B, D and ABD matrices, reduced bending stiffness, engineering constants and
lamination parameters of ply stacks."""
import numpy as np
import pytest

import _qwelta
from laminate_support import plane_stress_qbar
from mechanics_support import KS_PLY, recorded

la, lam = _qwelta.lamina, _qwelta.laminate


def stack(angles, t=1e-4, ply=KS_PLY):
    n = len(angles)
    return np.tile(ply.reshape(9, 1), (1, n)), np.asarray(angles, float), np.full(n, t)


def qbar(deg):
    return la.getnyeoffaxissc(deg, KS_PLY, 3, 1)


# Ten 0 degree plies at the bottom, ten 45 degree plies on top, 0.1 mm each.
KS_LAMINATE = stack([0.0] * 10 + [45.0] * 10)


def test_published_a_b_d_of_the_unsymmetric_laminate():
    a, b, d = (getattr(lam, f"get{x}matrix")(*KS_LAMINATE) for x in "abd")
    np.testing.assert_allclose(a / 1e6, [[194.52, 39.46, 34.79], [39.46, 55.36, 34.79], [34.79, 34.79, 42.74]],
                               atol=0.006)
    np.testing.assert_allclose(b / 1e3, [[-51.61, 16.82, 17.40], [16.82, 17.97, 17.40], [17.40, 17.40, 16.82]],
                               atol=0.006)
    np.testing.assert_allclose(d, [[64.84, 13.15, 11.60], [13.15, 18.45, 11.60], [11.60, 11.60, 14.25]], atol=0.006)


@pytest.mark.parametrize("deg", [0.0, 30.0, -45.0, 90.0])
def test_single_ply(deg):
    t = 0.25e-3
    plies = stack([deg], t)
    np.testing.assert_allclose(lam.getamatrix(*plies), qbar(deg) * t, rtol=1e-14, atol=1e-6)
    np.testing.assert_allclose(lam.getbmatrix(*plies), 0.0, atol=1e-9)
    np.testing.assert_allclose(lam.getdmatrix(*plies), qbar(deg) * t**3 / 12, rtol=1e-13, atol=1e-12)


def test_symmetric_layup_is_uncoupled():
    plies = stack([0.0, 45.0, -45.0, 90.0, 90.0, -45.0, 45.0, 0.0], 0.125e-3)
    a, b, d = (getattr(lam, f"get{x}matrix")(*plies) for x in "abd")
    assert np.abs(b).max() < 1e-9 * np.abs(a).max()
    np.testing.assert_allclose(lam.getreducedbendingstiffness(a, b, d), d, rtol=1e-12, atol=1e-9)


def test_reduced_bending_stiffness_is_the_inverse_of_the_bending_compliance():
    a, b, d = (getattr(lam, f"get{x}matrix")(*KS_LAMINATE) for x in "abd")
    abd = lam.getabdmatrix(a, b, d)
    np.testing.assert_array_equal(abd, np.block([[a, b], [b, d]]))
    np.testing.assert_allclose(lam.getreducedbendingstiffness(a, b, d), np.linalg.inv(np.linalg.inv(abd)[3:, 3:]),
                               rtol=1e-10)


def test_sublaminate_matrices():
    elastic, angles, thick = KS_LAMINATE
    upper = stack([45.0] * 10)
    for flag, name in (("A", "getamatrix"), ("B", "getbmatrix"), ("D", "getdmatrix")):
        got = lam.getsublaminatexmatrix(flag, elastic, angles, thick, np.array([11, 20], np.int32))
        np.testing.assert_allclose(got, getattr(lam, name)(*upper), rtol=1e-12, atol=1e-9)
    assert not lam.getsublaminatexmatrix("a", elastic, angles, thick, np.array([1, 20], np.int32)).any()


@pytest.mark.parametrize("bounds", [(0, 3), (3, 21), (5, 4)])
def test_sublaminate_outside_the_stack_is_rejected(bounds):
    got = lam.getsublaminatexmatrix("A", *KS_LAMINATE, np.array(bounds, np.int32))
    assert not got.any()
    assert int(_qwelta.errorhandling.errstat) == -2


def isotropic_stack(e, nu, t, n=1):
    ply = np.array([e, e, e, nu, nu, nu] + [e / (2 * (1 + nu))] * 3)
    return stack([0.0] * n, t / n, ply)


def test_effective_plate_stiffness_of_an_isotropic_plate():
    e, nu, t = 70e9, 0.33, 2e-3
    assert lam.geteffectiveplatestiffness(*isotropic_stack(e, nu, t, 4)) == pytest.approx(
        e * t**3 / (12 * (1 - nu**2)), rel=1e-12)


def test_engineering_constants_of_an_isotropic_layer():
    e, nu, t = 70e9, 0.33, 2e-3
    plies = isotropic_stack(e, nu, t)
    abd = lam.getabdmatrix(*(getattr(lam, f"get{x}matrix")(*plies) for x in "abd"))
    g = e / (2 * (1 + nu))
    np.testing.assert_allclose(lam.getengconstsfromabdmatrix(abd, t), [e, e, g, nu, e, e, g, nu], rtol=1e-12)
    e_ps = e / (1 - nu**2)
    np.testing.assert_allclose(lam.getengconstsfromabdmatrix(abd, t, 1), [e_ps, e_ps, g, 0, e_ps, e_ps, g, 0],
                               rtol=1e-12)


@pytest.mark.parametrize("h", [0.0, -2e-3, np.nan, np.inf])
@pytest.mark.parametrize("tcflag", [0, 1])
def test_engineering_constants_of_a_laminate_without_a_thickness_are_refused(h, tcflag):
    """A thickness of 0 gave infinite moduli, -1 negative ones, with errstat 0."""
    plies = isotropic_stack(70e9, 0.33, 2e-3)
    abd = lam.getabdmatrix(*(getattr(lam, f"get{x}matrix")(*plies) for x in "abd"))
    assert not lam.getengconstsfromabdmatrix(abd, h, tcflag).any()
    assert recorded() == (-2, "Thickness h not positive and finite, called by getengconstsfromabdmatrix.")


def test_membrane_constants_of_a_cross_ply_are_those_of_its_compliance():
    plies = stack([0.0, 90.0, 90.0, 0.0])
    h = 4e-4
    a = lam.getamatrix(*plies)
    abd = lam.getabdmatrix(a, lam.getbmatrix(*plies), lam.getdmatrix(*plies))
    s = np.linalg.inv(a) * h  # membrane compliance of the laminate as a material
    eng = lam.getengconstsfromabdmatrix(abd, h)
    np.testing.assert_allclose(eng[:4], [1 / s[0, 0], 1 / s[1, 1], 1 / s[2, 2], -s[0, 1] / s[0, 0]], rtol=1e-10)


def test_lamination_parameters():
    v = lam.getvmatrix(np.array([0.0]), np.array([1e-3]))
    np.testing.assert_allclose(v, [[1, 0, 1], [1, 0, 1], [0, 0, 0], [0, 0, 0]], atol=1e-15)
    # the angles enter as radians; an unsymmetric pair of plies
    th = np.array([0.3, -0.9])
    t = np.array([1e-3, 2e-3])
    z = np.array([-1.5e-3, -0.5e-3, 1.5e-3])
    h = t.sum()
    for c, amp in ((1, 1.0), (2, 2.0), (3, 4.0)):
        dz = z[1:] ** c - z[:-1] ** c
        expected = [amp / h**c * np.sum(f(k * th) * dz) for f, k in
                    ((np.cos, 2), (np.cos, 4), (np.sin, 2), (np.sin, 4))]
        np.testing.assert_allclose(lam.getvmatrix(th, t)[:, c - 1], expected, rtol=1e-12, atol=1e-15)


@pytest.mark.parametrize("angles, expected", [
    ([0.0, 90.0, -90.0, 180.0, 30.0], 0.0),
    ([30.0, 60.0, 60.0], 60.0),
    ([45.0, 0.0, -45.0, 90.0, 30.0], 45.0),  # a tie: the first collected
    ([10.0, 20.0, -70.0, 110.0], 20.0),
    ([25.0], 25.0),
])
def test_dominant_ply_angle(angles, expected):
    assert lam.getdecoupangle(*stack(angles)) == expected


def test_dominant_ply_angle_weighs_thickness_and_anisotropy():
    elastic, angles, thick = stack([0.0, 60.0, 60.0])
    thick[0] = 3e-4  # one thick 0 ply outweighs two thin 60 plies
    assert lam.getdecoupangle(elastic, angles, thick) == 0.0
    elastic[:, 0] = [10e9, 10e9, 10e9, 0.3, 0.3, 0.3, 4e9, 4e9, 4e9]  # now isotropic: no weight
    assert lam.getdecoupangle(elastic, angles, thick) == 60.0


def written_out_abd(angles, thick):
    """A, B and D from Qbar written out and the ply faces z from the mid-plane."""
    z = np.concatenate([[0.0], np.cumsum(thick)]) - np.sum(thick) / 2
    mats = [np.zeros((3, 3)) for _ in range(3)]
    for k, deg in enumerate(angles):
        q = plane_stress_qbar(KS_PLY, deg)
        for p in range(3):
            mats[p] += q * (z[k + 1] ** (p + 1) - z[k] ** (p + 1)) / (p + 1)
    return mats


@pytest.mark.parametrize("angles, thick", [
    ([0.0, 90.0], [1e-4, 2e-4]),
    ([30.0, 0.0, -45.0], [2e-4, 0.0, 1.5e-4]),        # a ply of zero thickness adds nothing
    ([0.0, 90.0, 45.0, 90.0], [0.0, 1e-4, 1e-4, 0.0]),
    ([45.0, -45.0], [0.0, 0.0]),                       # no thickness at all: zero matrices
])
def test_a_b_d_against_the_stack_written_out(angles, thick):
    plies = np.tile(KS_PLY.reshape(9, 1), (1, len(angles))), np.array(angles), np.array(thick)
    expected = written_out_abd(angles, thick)
    for name, want in zip(("getamatrix", "getbmatrix", "getdmatrix"), expected):
        got = getattr(lam, name)(*plies)
        np.testing.assert_allclose(got, want, rtol=1e-12, atol=1e-12 * np.abs(want).max())
    assert int(_qwelta.errorhandling.errstat) == 0
