"""Curvature-corrected section coefficients: the partial inverse of the ABD matrix,
through-thickness integrals of Qbar z^n, their curvature combinations, second
integrals, per-point F/G products and the section table."""
import numpy as np
import pytest

import _qwelta
from laminate_support import (PLY_REFUSALS, bending_shear_coefficients, plane_stress_qbar, ply_refusal, section,
                              section_points, simpson_through_plies, stack)
from mechanics_support import KS_PLY, recorded

la, lam = _qwelta.lamina, _qwelta.laminate

UNSYMMETRIC = stack([0.0, 45.0, 90.0, -30.0], [0.2e-3, 0.1e-3, 0.15e-3, 0.25e-3])
CROSS_PLY = stack([0.0, 90.0, 90.0, 0.0], 0.125e-3)
UNSYMMETRIC_CROSS_PLIES = [stack([0.0, 90.0], [0.1e-3, 0.3e-3]),
                           stack([0.0, 90.0, 0.0, 90.0], [0.3e-3, 0.5e-3, 0.2e-3, 0.4e-3])]


def abd_of(plies):
    return [getattr(lam, f"get{x}matrix")(*plies) for x in "abd"]


def integrals(plies, expo, per_ply=2):
    """Z_expo at the points of a stack split into per_ply equal intervals per ply."""
    elastic, angles, thick = plies
    zb = np.concatenate([[0.0], np.cumsum(thick)]) - thick.sum() / 2
    z = np.concatenate([np.linspace(zb[k], zb[k + 1], per_ply + 1)[:-1] for k in range(len(thick))] + [[zb[-1]]])
    counts = np.full(len(angles), per_ply, np.int32)
    return lam.getarbitrarylaminateintegral(float(expo), elastic, angles, z, counts), z, counts


@pytest.mark.parametrize("plies", [UNSYMMETRIC, CROSS_PLY])
def test_partial_inverse_of_the_abd_matrix(plies):
    a, b, d = abd_of(plies)
    at, bt, dt = lam.getabdtilde(a, b, d)
    inverse = np.linalg.inv(np.block([[a, b], [b, d]]))
    scale = np.abs(inverse).max()
    np.testing.assert_allclose(at, inverse[:3, :3], atol=1e-9 * scale)
    np.testing.assert_allclose(-bt, inverse[3:, :3], atol=1e-9 * scale)
    np.testing.assert_allclose(dt, inverse[3:, 3:], atol=1e-9 * scale)


def test_partial_inverse_without_coupling():
    a, b, d = abd_of(CROSS_PLY)
    at, bt, dt = lam.getabdtilde(a, np.zeros((3, 3)), d)
    np.testing.assert_allclose(at, np.linalg.inv(a), rtol=1e-12)
    assert not bt.any()
    np.testing.assert_allclose(dt, np.linalg.inv(d), rtol=1e-12)


@pytest.mark.parametrize("per_ply", [2, 5])
def test_laminate_integrals_reach_a_b_and_d(per_ply):
    a, b, d = abd_of(UNSYMMETRIC)
    for expo, expected in ((1, a), (2, b), (3, d)):
        xint, z, _ = integrals(UNSYMMETRIC, expo, per_ply)
        assert not xint[:, :, 0].any()
        np.testing.assert_allclose(xint[:, :, -1], expected, rtol=1e-10, atol=1e-10 * np.abs(expected).max())
    # Every point holds the partial integral from the bottom face.
    x1, z, _ = integrals(UNSYMMETRIC, 1, per_ply)
    x2, _, _ = integrals(UNSYMMETRIC, 2, per_ply)
    for p in range(1, len(z)):
        iply = (p - 1) // per_ply + 1
        np.testing.assert_allclose(x1[:, :, p], lam.getpartialamatrix(*UNSYMMETRIC, z[p], iply), rtol=1e-10,
                                   atol=1e-3)
        np.testing.assert_allclose(x2[:, :, p], lam.getpartialbmatrix(*UNSYMMETRIC, z[p], iply), rtol=1e-9,
                                   atol=1e-6)


@pytest.mark.parametrize("deg", [0.0, 30.0, -75.0])
def test_thermal_laminate_integral(deg):
    """Column 1 holds Qbar times the ply's expansion in laminate axes."""
    alpha1, alpha2, t = -0.5e-6, 30e-6, 0.4e-3
    props = np.concatenate([KS_PLY, [alpha1, alpha2]]).reshape(11, 1)
    z = np.array([-t / 2, 0.0, t / 2])
    xint = lam.getarbitrarylaminateintegral(1.0, props, np.array([deg]), z, np.array([2], np.int32), thflag=1)
    c, s = np.cos(np.radians(deg)), np.sin(np.radians(deg))
    expansion = [alpha1 * c * c + alpha2 * s * s, alpha1 * s * s + alpha2 * c * c, 2 * s * c * (alpha1 - alpha2)]
    np.testing.assert_allclose(xint[:, 0, 2], la.getnyeoffaxissc(deg, KS_PLY, 3, 1) @ expansion * t, rtol=1e-12)
    np.testing.assert_allclose(xint[:, 0, 1], xint[:, 0, 2] / 2, rtol=1e-12)
    assert not xint[:, 1:, :].any()


@pytest.mark.parametrize("nprops, thflag", [(8, 0), (10, 1)])
def test_laminate_integral_refuses_missing_properties(nprops, thflag):
    props = np.ones((nprops, 1))
    xint = lam.getarbitrarylaminateintegral(1.0, props, np.zeros(1), np.array([0.0, 0.5, 1.0]),
                                            np.array([2], np.int32), thflag=thflag)
    assert not xint.any()
    assert recorded()[0] == -2


@pytest.mark.parametrize("counts", [[2, 3], [5, -1]])
def test_laminate_integral_refuses_points_past_the_coordinates(counts):
    elastic, angles, thick = stack([0.0, 90.0])
    xint = lam.getarbitrarylaminateintegral(1.0, elastic, angles, np.linspace(-1e-4, 1e-4, 5),
                                            np.array(counts, np.int32))
    assert not xint.any()
    assert recorded()[0] == -2


def test_curvature_combination():
    rng = np.random.default_rng(3)
    p0, p1, p2 = rng.normal(size=(3, 3, 2, 4))
    np.testing.assert_array_equal(lam.getpartialabwithcurvature(p0, p1, p2, 0.0, 0.0), p0)
    np.testing.assert_allclose(lam.getpartialabwithcurvature(p0, p1, p2, 2.0, -3.0), p0 + p1 - 6.0 * p2, rtol=1e-14)


@pytest.mark.parametrize("per_ply", [2, 5])
def test_second_integrals_without_curvature(per_ply):
    """Fed with Z1 (cdflag 0) and Z2 (cdflag 1) the second integrals are the
    integrals of A(z) and B(z) through the thickness: h/2 A - B and h/2 B - D."""
    elastic, angles, thick = UNSYMMETRIC
    a, b, d = abd_of(UNSYMMETRIC)
    h = thick.sum()
    z1, z, counts = integrals(UNSYMMETRIC, 1, per_ply)
    z2, _, _ = integrals(UNSYMMETRIC, 2, per_ply)
    c0 = lam.getpartialcdwithcurvature(z1, elastic, angles, z, counts, 0.0, 0.0, 0)
    c1 = lam.getpartialcdwithcurvature(z2, elastic, angles, z, counts, 0.0, 0.0, 1)
    np.testing.assert_allclose(c0[:, :, -1], h / 2 * a - b, rtol=1e-9, atol=1e-9 * np.abs(h * a).max())
    np.testing.assert_allclose(c1[:, :, -1], h / 2 * b - d, rtol=1e-9, atol=1e-9 * np.abs(h * b).max())
    assert not c0[:, :, 0].any()


def test_second_integrals_with_point_counts_that_differ_from_ply_to_ply():
    """Counts (2, 3, 1, 2): every point holds the integral of A(z) from the bottom
    face, written out ply by ply (A(z) is linear inside each ply)."""
    elastic, angles, thick = UNSYMMETRIC
    counts = np.array([2, 3, 1, 2], np.int32)
    zb = np.concatenate([[0.0], np.cumsum(thick)]) - thick.sum() / 2
    z = np.concatenate([np.linspace(zb[k], zb[k + 1], c + 1)[:-1] for k, c in enumerate(counts)] + [[zb[-1]]])
    z1 = lam.getarbitrarylaminateintegral(1.0, elastic, angles, z, counts)
    got = lam.getpartialcdwithcurvature(z1, elastic, angles, z, counts, 0.0, 0.0, 0)
    qs = [plane_stress_qbar(elastic[:, k], angles[k]) for k in range(len(angles))]

    def integral_of_a(x):
        total = np.zeros((3, 3))
        for k, q in enumerate(qs):
            t = thick[k]
            if x >= zb[k + 1]:
                total += q * (t * t / 2 + t * (x - zb[k + 1]))
            elif x > zb[k]:
                total += q * (x - zb[k]) ** 2 / 2
        return total

    expected = np.stack([integral_of_a(x) for x in z], axis=2)
    np.testing.assert_allclose(got, expected, rtol=1e-10, atol=1e-10 * np.abs(expected).max())
    assert recorded()[0] == 0


def test_second_integral_thermal_form_uses_the_expansion_vector():
    alpha = [1e-6, 20e-6]
    props = np.concatenate([KS_PLY, alpha]).reshape(11, 1)
    z = np.array([-1e-4, 0.0, 1e-4])
    counts = np.array([2], np.int32)
    q = lam.getarbitrarylaminateintegral(1.0, props, np.array([20.0]), z, counts, thflag=1)[:, 0, 2] / 2e-4
    pij = np.zeros((3, 1, 3))
    got = lam.getpartialcdwithcurvature(pij, props, np.array([20.0]), z, counts, 0.0, 0.0, 0)
    np.testing.assert_allclose(got[:, 0, 2], q * (2e-4) ** 2 / 2, rtol=1e-12)


@pytest.mark.parametrize("ndim, counts", [(2, [2, 2]), (3, [2, 3]), (3, [-1, 2])])
def test_second_integral_refuses_other_layouts(ndim, counts):
    elastic, angles, thick = stack([0.0, 90.0])
    got = lam.getpartialcdwithcurvature(np.ones((3, ndim, 5)), elastic, angles, np.linspace(-1e-4, 1e-4, 5),
                                        np.array(counts, np.int32), 1.0, 1.0, 0)
    assert not got.any()
    assert recorded()[0] == -2


def test_partial_fg_products():
    rng = np.random.default_rng(5)
    p1, p2 = rng.normal(size=(2, 3, 3, 4))
    t1, t2 = rng.normal(size=(2, 3, 3))
    plus = lam.getpartialfg(p1, p2, t1, t2, 1)
    expected = np.einsum("ijp,jk->ikp", p1, t1) - np.einsum("ijp,jk->ikp", p2, t2)
    np.testing.assert_allclose(plus, expected, rtol=1e-12, atol=1e-14)
    np.testing.assert_array_equal(lam.getpartialfg(p1, p2, t1, t2, -1), -plus)
    np.testing.assert_array_equal(lam.getpartialfg(p1, p2, t1, t2, 0), -plus)


@pytest.mark.parametrize("plies", [CROSS_PLY] + UNSYMMETRIC_CROSS_PLIES)
def test_section_table_without_curvature_is_the_small_f_of_a_cross_ply(plies):
    """Uncurved, csflag 1, fgflag 1: for a cross-ply, coupled or not, the table
    equals the small-f coefficients; the 31 and 32 terms vanish."""
    args = section(plies)
    fg = lam.getarbitrarysectionfg(*args, 1, 1)[:, :, 0]
    smallf = lam.getsectionfmatrix(*args)[:, :, 0]
    scale = np.abs(smallf).max()
    np.testing.assert_allclose(fg[:, 0], smallf[:, 0], atol=1e-9 * scale)
    np.testing.assert_allclose(fg[:, 3], smallf[:, 3], atol=1e-9 * scale)
    np.testing.assert_allclose(fg[:, 1:3], 0.0, atol=1e-9 * scale)
    np.testing.assert_array_equal(lam.getarbitrarysectionfg(*args, 1, 1, xycurv=np.zeros(2))[:, :, 0], fg)


@pytest.mark.parametrize("plies", [UNSYMMETRIC, stack([30.0, -30.0], 1e-3), stack([30.0, -30.0, -30.0, 30.0], 0.5e-3),
                                   stack([0.0, 45.0], 0.5e-3)])
def test_flat_small_f_table_is_the_limit_of_the_curved_one(plies):
    """The small-f table of a flat section and the bending table of a section of
    vanishing curvature: the same coefficients in the same layout, the
    couplings of the two shear planes included."""
    args = section(plies)
    smallf = lam.getsectionfmatrix(*args)[:, :, 0]
    scale = np.abs(smallf).max()
    for curv in (np.zeros(2), np.array([1e-6, -2e-6])):
        fg = lam.getarbitrarysectionfg(*args, 1, 1, xycurv=curv)[:, :, 0]
        np.testing.assert_allclose(smallf, fg, atol=1e-8 * scale)
    assert np.abs(smallf[:, 1] - smallf[:, 2]).max() > 1e-3 * scale  # the couplings differ


@pytest.mark.parametrize("plies", [UNSYMMETRIC, stack([30.0, -45.0, 60.0, 0.0], [0.3e-3, 0.5e-3, 0.2e-3, 0.4e-3])]
                         + UNSYMMETRIC_CROSS_PLIES)
def test_bending_coefficients_of_unsymmetric_stacks_keep_equilibrium(plies):
    """Uncurved, csflag 1, fgflag 1: the shear stresses per moment gradient are the
    integrated equilibrium of the whole-ABD strain gradients with N' = 0; they
    vanish at both faces and integrate to the shear forces (identity)."""
    args = section(plies)
    z = args[3][:, 0]
    fg = lam.getarbitrarysectionfg(*args, 1, 1)[:, :, 0]
    f = bending_shear_coefficients(plies, z)
    expected = np.stack([f[1, 1], f[2, 0], f[2, 1], f[0, 0]], axis=1)
    scale = np.abs(expected).max()
    np.testing.assert_allclose(fg, expected, atol=1e-9 * scale)
    np.testing.assert_allclose(fg[[0, -1]], 0.0, atol=1e-12 * scale)
    np.testing.assert_allclose(simpson_through_plies(fg, z), [1.0, 0.0, 0.0, 1.0], atol=1e-9)


def uncurved_w(plies, csflag, fgflag, ki, kj):
    """W of one curvature pair built from the public pieces."""
    elastic, angles, _ = plies
    at, bt, dt = lam.getabdtilde(*abd_of(plies))
    zs = [integrals(plies, e)[0] for e in (1, 2, 3, 4)]
    _, z, counts = integrals(plies, 1)
    pab = lam.getpartialabwithcurvature(zs[0], zs[1], zs[2], ki, kj)
    pbb = lam.getpartialabwithcurvature(zs[1], zs[2], zs[3], ki, kj)
    if csflag == 0:
        pab = lam.getpartialcdwithcurvature(pab, elastic, angles, z, counts, ki, kj, 0)
        pbb = lam.getpartialcdwithcurvature(pbb, elastic, angles, z, counts, ki, kj, 1)
    t1, t2 = (bt.T, dt) if fgflag > 0 else (at, bt)
    return lam.getpartialfg(pab, pbb, t1, t2, fgflag), z


@pytest.mark.parametrize("csflag, fgflag", [(1, 1), (0, 1), (1, -1), (0, 0)])
@pytest.mark.parametrize("curv", [(0.0, 0.0), (40.0, 15.0)])
def test_section_table_assembles_the_curvature_pairs(csflag, fgflag, curv):
    k1, k2 = curv
    fg = lam.getarbitrarysectionfg(*section(UNSYMMETRIC), csflag, fgflag, xycurv=np.array(curv))[:, :, 0]
    w22, z = uncurved_w(UNSYMMETRIC, csflag, fgflag, k2, k2)
    w21, _ = uncurved_w(UNSYMMETRIC, csflag, fgflag, k2, k1)
    w11, _ = uncurved_w(UNSYMMETRIC, csflag, fgflag, k1, k1)
    m1, m2 = 1 - z * k1, 1 - z * k2
    if csflag:
        b, c = 1 / (m2 * m2 * m1), 1 / (m2 * m1 * m1)
    else:
        b = c = 1 / (m1 * m2)
    if curv == (0.0, 0.0):
        np.testing.assert_array_equal(b, 1.0)
    expected = np.stack([w21[1, 1] * c, w11[2, 0] * c, w22[2, 1] * b, w21[0, 0] * b], axis=1)
    np.testing.assert_allclose(fg, expected, rtol=1e-9, atol=1e-9 * np.abs(expected).max())


def test_section_table_of_several_sections():
    fill = 2147483647
    lst = np.array([[1, fill, 1], [2, fill, fill]], np.int32)
    elastic, angles, thick = stack([0.0, 45.0], [0.2e-3, 0.3e-3])
    ang, th = np.tile(angles.reshape(2, 1), (1, 3)), np.tile(thick.reshape(2, 1), (1, 3))
    el = np.tile(elastic.reshape(9, 2, 1), (1, 1, 3))
    z = lam.getsectionzcoord(lst, th)
    curv = np.array([10.0, 5.0])
    got = lam.getarbitrarysectionfg(lst, ang, th, z, el, 1, 1, xycurv=curv)
    np.testing.assert_allclose(got[:, :, 0], lam.getarbitrarysectionfg(*section((elastic, angles, thick)), 1, 1,
                                                                       xycurv=curv)[:, :, 0], rtol=1e-12)
    assert not got[:, :, 1].any() and not got[3:, :, 2].any()
    np.testing.assert_allclose(got[:3, :, 2], lam.getarbitrarysectionfg(*section(stack([0.0], [0.2e-3])), 1, 1,
                                                                        xycurv=curv)[:, :, 0], rtol=1e-12)
    assert recorded()[0] == 0


@pytest.mark.parametrize("what, bad", [("thickness", -0.1e-3), ("thickness", np.nan), ("angle", np.nan)])
def test_section_table_refuses_a_section_with_a_bad_ply_alone(what, bad):
    lst, angles, thick, z, elastic = section(UNSYMMETRIC)
    args = [np.concatenate([x, x], axis=-1) for x in (lst, angles, thick, z, elastic)]
    args[PLY_REFUSALS[what][0]][1, 1] = bad
    fg = lam.getarbitrarysectionfg(*args, 1, 1)
    assert recorded() == (-2, ply_refusal(what, 2, "GetArbitrarySectionFG", " (section 2)"))
    assert not fg[:, :, 1].any()
    np.testing.assert_allclose(fg[:, :, 0], lam.getarbitrarysectionfg(*section(UNSYMMETRIC), 1, 1)[:, :, 0],
                               rtol=1e-15, atol=0.0)
