"""Transverse-shear coefficients (partial stiffness integrals, small-f matrices and
their section tables), ply shear stresses and the through-thickness normal stress."""
import numpy as np
import pytest

import _qwelta
from laminate_support import (BAD_PLY_VALUES, PLY_REFUSALS, assert_ply_refused, bending_shear_coefficients,
                              isotropic_ply, ply_refusal, section, section_points, simpson_through_plies, stack)
from mechanics_support import KS_PLY, recorded

la, lam = _qwelta.lamina, _qwelta.laminate

UNSYMMETRIC = stack([0.0, 45.0, 90.0, -30.0], [0.2e-3, 0.1e-3, 0.15e-3, 0.25e-3])
CROSS_PLY = stack([0.0, 90.0, 90.0, 0.0], 0.125e-3)
ANGLE_PLY = stack([30.0, -30.0], 1e-3)
SYMMETRIC_ANGLE_PLY = stack([30.0, -30.0, -30.0, 30.0], 0.5e-3)


def unpack(row):
    """The 2 x 2 matrix of a packed small-f row (packed by rows)."""
    return np.array([[row[0], row[1]], [row[2], row[3]]])


def equilibrium_small_f(plies, z):
    """tau = f r, f = [[F22, F31], [F32, F11]] with F the shear stresses per
    moment gradient from the equilibrium of the whole-ABD strain gradients."""
    f = bending_shear_coefficients(plies, z)
    return np.stack([np.stack([f[1, 1], f[2, 0]]), np.stack([f[2, 1], f[0, 0]])]).transpose(2, 0, 1)


def section_table(plies):
    return lam.getsectionfmatrix(*section(plies))[:, :, 0]


def coefficients(plies):
    a, b, d = (getattr(lam, f"get{x}matrix")(*plies) for x in "abd")
    fb = np.linalg.inv(d - b @ np.linalg.inv(a) @ b)
    return np.linalg.inv(a) @ b @ fb, fb


def test_partial_integrals_run_from_the_bottom_face():
    elastic, angles, thick = UNSYMMETRIC
    z = section_points(thick)
    n = len(angles)
    np.testing.assert_allclose(lam.getpartialamatrix(*UNSYMMETRIC, z[-1], n), lam.getamatrix(*UNSYMMETRIC),
                               rtol=1e-13)
    np.testing.assert_allclose(lam.getpartialbmatrix(*UNSYMMETRIC, z[-1], n), lam.getbmatrix(*UNSYMMETRIC),
                               rtol=1e-11, atol=1e-6)
    assert not lam.getpartialamatrix(*UNSYMMETRIC, z[0], 1).any()
    # Inside ply 3: the two plies below, then ply 3 up to its middle.
    qbar = [la.getnyeoffaxissc(t, KS_PLY, 3, 1) for t in angles]
    zm = z[5]
    a_exp = qbar[0] * thick[0] + qbar[1] * thick[1] + qbar[2] * (zm - z[4])
    b_exp = 0.5 * (qbar[0] * (z[2] ** 2 - z[0] ** 2) + qbar[1] * (z[4] ** 2 - z[2] ** 2)
                   + qbar[2] * (zm**2 - z[4] ** 2))
    np.testing.assert_allclose(lam.getpartialamatrix(*UNSYMMETRIC, zm, 3), a_exp, rtol=1e-13)
    np.testing.assert_allclose(lam.getpartialbmatrix(*UNSYMMETRIC, zm, 3), b_exp, rtol=1e-12, atol=1e-9)


def test_partial_integrals_of_a_deep_stack_sum_every_ply_below():
    """300 plies of random angles and thicknesses: at the middle of each ply the integrals equal the plies below
    summed in numpy, then the ply's own part."""
    rng = np.random.default_rng(7)
    n = 300
    plies = stack(rng.uniform(-90.0, 90.0, n), rng.uniform(0.05e-3, 0.3e-3, n))
    elastic, angles, thick = plies
    z = section_points(thick)
    qbar = np.array([la.getnyeoffaxissc(t, KS_PLY, 3, 1) for t in angles])
    whole_a = np.concatenate([np.zeros((1, 3, 3)), np.cumsum(qbar * thick[:, None, None], axis=0)])
    whole_b = np.concatenate([np.zeros((1, 3, 3)),
                              np.cumsum(qbar * (z[2::2] ** 2 - z[:-2:2] ** 2)[:, None, None], axis=0)]) / 2
    scale_a, scale_b = np.abs(whole_a[-1]).max(), np.abs(qbar).max() * z[-1] ** 2
    for k in range(1, n + 1, 7):
        zm, zb = z[2 * k - 1], z[2 * k - 2]
        a_exp = whole_a[k - 1] + qbar[k - 1] * (zm - zb)
        b_exp = whole_b[k - 1] + qbar[k - 1] * (zm**2 - zb**2) / 2
        np.testing.assert_allclose(lam.getpartialamatrix(*plies, zm, k), a_exp, rtol=0, atol=1e-13 * scale_a)
        np.testing.assert_allclose(lam.getpartialbmatrix(*plies, zm, k), b_exp, rtol=0, atol=1e-13 * scale_b)


@pytest.mark.parametrize("name", ["getpartialamatrix", "getpartialbmatrix"])
@pytest.mark.parametrize("iply", [0, 5])
def test_partial_integrals_refuse_a_ply_outside_the_stack(name, iply):
    assert not getattr(lam, name)(*UNSYMMETRIC, 0.0, iply).any()
    assert recorded()[0] == -2


@pytest.mark.parametrize("deg", [0.0, 30.0, 90.0])
def test_small_f_of_a_single_ply_is_the_parabolic_shear_profile(deg):
    t = 2e-3
    plies = stack([deg], t, KS_PLY)
    fa, fb = coefficients(plies)
    for z in (-t / 2, -0.3 * t, 0.0, 0.45 * t):
        f = lam.getsmallfmatrix(*plies, z, fa, fb, 1)
        np.testing.assert_allclose(f, 6 * (t**2 / 4 - z**2) / t**3 * np.eye(2), rtol=1e-9, atol=1e-9 / t)


@pytest.mark.parametrize("plies", [UNSYMMETRIC, CROSS_PLY, stack([30.0, -30.0, 30.0], 0.2e-3), ANGLE_PLY,
                                   SYMMETRIC_ANGLE_PLY])
def test_section_table_carries_the_shear_force(plies):
    """f vanishes at both faces, integrates to the identity through the
    thickness (the shear stresses carry the shear force) and is the
    equilibrium recovery at every section point, couplings included."""
    table = section_table(plies)
    z = section_points(plies[2])
    f = [unpack(row) for row in table]
    scale = 1 / (z[-1] - z[0])
    np.testing.assert_allclose(f[0], 0.0, atol=1e-12 * scale)
    np.testing.assert_allclose(f[-1], 0.0, atol=1e-9 * scale)
    np.testing.assert_allclose(simpson_through_plies(f, z), np.eye(2), atol=1e-9)
    np.testing.assert_allclose(f, equilibrium_small_f(plies, z), atol=1e-9 * scale)


def test_antisymmetric_angle_ply_under_a_shear_force():
    """[30/-30] under Qx alone: tau_xz at z = -h/4, 0, h/4 from the table (the
    middle of ply 1, the interface, the middle of ply 2) is the equilibrium
    profile, symmetric about the mid-plane."""
    plies = ANGLE_PLY
    h = plies[2].sum()
    table = section_table(plies)
    z = section_points(plies[2])
    r = np.array([0.0, 1.0])                              # (Qy, Qx)
    tau = np.array([unpack(table[p]) @ r for p in (1, 2, 3)]) * h
    expected = np.array([f @ r for f in equilibrium_small_f(plies, z[1:4])]) * h
    np.testing.assert_allclose(tau, expected, atol=1e-9)
    assert tau[0, 1] == pytest.approx(tau[2, 1], rel=1e-9)
    assert tau[1, 1] < tau[0, 1]


def test_section_table_rows_are_the_small_f_at_the_section_points():
    table = section_table(UNSYMMETRIC)
    z = section_points(UNSYMMETRIC[2])
    fa, fb = coefficients(UNSYMMETRIC)
    for p, zp in enumerate(z):
        iply = min(p // 2 + 1, 4)
        np.testing.assert_allclose(unpack(table[p]), lam.getsmallfmatrix(*UNSYMMETRIC, zp, fa, fb, iply),
                                   rtol=1e-7, atol=1e-6)


def test_section_tables_of_several_sections():
    """Each section from its own plies; a shorter section leaves its rows past
    its top zero; an all-fill column and a section without constants stay zero."""
    fill = 2147483647
    lst = np.array([[1, 1, fill, 1], [2, 2, fill, 2], [3, fill, fill, 3]], np.int32)
    elastic, angles, thick = stack([0.0, 45.0, 90.0], [0.2e-3, 0.1e-3, 0.3e-3])
    ang = np.tile(angles.reshape(3, 1), (1, 4))
    th = np.tile(thick.reshape(3, 1), (1, 4))
    el = np.tile(elastic.reshape(9, 3, 1), (1, 1, 4))
    el[:, :, 3] = 0.0
    z = lam.getsectionzcoord(lst, th)
    got = lam.getsectionfmatrix(lst, ang, th, z, el)
    np.testing.assert_allclose(got[:, :, 0], section_table((elastic, angles, thick)), rtol=1e-12, atol=1e-9)
    np.testing.assert_allclose(got[:5, :, 1], section_table(stack([0.0, 45.0], [0.2e-3, 0.1e-3])), rtol=1e-12,
                               atol=1e-9)
    assert not got[5:, :, 1].any() and not got[:, :, 2].any() and not got[:, :, 3].any()
    assert recorded()[0] == 0


@pytest.mark.parametrize("entry, value", [(0, 0.0), (1, 0.0), (6, 0.0), (3, np.nan), (8, np.nan)])
@pytest.mark.parametrize("routine", ["sectionf", "fg"])
def test_section_tables_refuse_nan_or_zero_moduli(entry, value, routine):
    """A ply of section 2 with a NaN constant or a zero E1, E2 or G12: that
    section's block stays zero and the failure is recorded; section 1 is formed."""
    lst = np.array([[1, 1], [2, 2], [3, 3]], np.int32)
    elastic, angles, thick = stack([0.0, 45.0, 90.0], [0.2e-3, 0.1e-3, 0.3e-3])
    ang, th = np.tile(angles.reshape(3, 1), (1, 2)), np.tile(thick.reshape(3, 1), (1, 2))
    el = np.tile(elastic.reshape(9, 3, 1), (1, 1, 2))
    el[entry, 1, 1] = value
    z = lam.getsectionzcoord(lst, th)
    if routine == "sectionf":
        got = lam.getsectionfmatrix(lst, ang, th, z, el)
        good = section_table((elastic, angles, thick))
        name = "getsectionfmatrix"
    else:
        got = lam.getarbitrarysectionfg(lst, ang, th, z, el, 1, 1)
        good = lam.getarbitrarysectionfg(*section((elastic, angles, thick)), 1, 1)[:, :, 0]
        name = "getarbitrarysectionfg"
    np.testing.assert_allclose(got[:, :, 0], good, rtol=1e-12, atol=1e-9)
    assert not got[:, :, 1].any()
    assert recorded() == (-2, f"Ply elastic constants NaN or E1, E2, G12 zero, called by {name}.")


def test_interpolated_small_f_is_exact_inside_a_ply():
    table = section_table(UNSYMMETRIC)
    z = section_points(UNSYMMETRIC[2])
    fa, fb = coefficients(UNSYMMETRIC)
    for p in range(len(z)):
        iply = min(p // 2 + 1, 4)
        np.testing.assert_array_equal(lam.getarbitrarysmallf(iply, z[p], z, table), unpack(table[p]))
    zq = z[4] + 0.3 * (z[6] - z[4])  # inside ply 3; f is quadratic in z there
    np.testing.assert_allclose(lam.getarbitrarysmallf(3, zq, z, table),
                               lam.getsmallfmatrix(*UNSYMMETRIC, zq, fa, fb, 3), rtol=1e-6, atol=1e-3)
    assert recorded()[0] == 0


def test_interpolated_small_f_outside_its_ply_is_reported_and_extrapolated():
    table = section_table(UNSYMMETRIC)
    z = section_points(UNSYMMETRIC[2])
    fa, fb = coefficients(UNSYMMETRIC)
    got = lam.getarbitrarysmallf(2, z[6], z, table)  # the top of ply 3 lies above ply 2
    assert recorded() == (-2, "Error during the calculation of f(z), called by getarbitrarysmallf")
    np.testing.assert_allclose(got, lam.getsmallfmatrix(*UNSYMMETRIC, z[6], fa, fb, 2), rtol=1e-6, atol=1e-3)


@pytest.mark.parametrize("iply", [0, 5])
def test_interpolated_small_f_refuses_a_ply_outside_the_table(iply):
    table = section_table(UNSYMMETRIC)
    z = section_points(UNSYMMETRIC[2])
    assert not lam.getarbitrarysmallf(iply, 0.0, z, table).any()
    assert recorded()[0] == -2


def test_shear_stress_of_a_single_isotropic_ply():
    t = 2e-3
    plies = stack([0.0], t, isotropic_ply())
    tau = lam.getext2dshearstress(np.array([1.0, 0.0]), plies[1], section_table(plies), 3)
    np.testing.assert_allclose(tau, [[0.0, 0.0], [1.5 / t, 0.0], [0.0, 0.0]], atol=1e-9 / t)


# Rows of a synthetic two-ply table: row p holds f = [[p, 10 p], [10 p, 100 p]].
SYNTHETIC = np.array([[p, 10 * p, 10 * p, 100 * p] for p in range(1, 6)], float)


@pytest.mark.parametrize("nspt, rows", [(1, [3, 5]), (2, [1, 3, 3, 5]), (3, [1, 2, 3, 3, 4, 5]),
                                        (4, [1, 2, 2, 3, 3, 4, 4, 5])])
def test_shear_stress_section_points_and_ply_rotation(nspt, rows):
    r = np.array([2.0, -1.0])
    angles = np.array([0.0, 90.0])
    tau = lam.getext2dshearstress(r, angles, SYNTHETIC, nspt)
    turn = {0.0: np.eye(2), 90.0: np.array([[0.0, -1.0], [1.0, 0.0]])}
    expected = [turn[angles[i // nspt]] @ (unpack(SYNTHETIC[p - 1]) @ r) for i, p in enumerate(rows)]
    np.testing.assert_allclose(tau, expected, atol=1e-12)


RD = [(np.array([3.0, 0.0]), np.array([0.0, 0.0])), (np.array([0.0, 2.0]), np.array([0.0, 0.0])),
      (np.array([0.0, 0.0]), np.array([-5.0, 0.0])), (np.array([1.5, -0.5]), np.array([0.7, 2.5]))]


@pytest.mark.parametrize("rdx, rdy", RD)
@pytest.mark.parametrize("plies", [stack([0.0], 2e-3, isotropic_ply()), UNSYMMETRIC, CROSS_PLY])
def test_normal_stress_balances_the_shear_force_derivatives(rdx, rdy, plies):
    """From 0 at the bottom face the transverse normal stress reaches
    -(rdy(1) + rdx(2)) at the top; integrating down from that value gives the same profile."""
    table = section_table(plies)
    z = section_points(plies[2])
    s33 = lam.getnormalstressfrombottom(rdx, rdy, z, table)
    assert s33[0] == 0.0
    np.testing.assert_allclose(s33[-1], -(rdy[0] + rdx[1]), atol=1e-9)
    np.testing.assert_allclose(lam.getnormalstressfromtop(rdx, rdy, s33[-1], z, table), s33, atol=1e-9)


def test_normal_stress_of_a_single_isotropic_ply_is_cubic():
    t = 2e-3
    plies = stack([0.0], t, isotropic_ply())
    z = section_points(plies[2])
    s33 = lam.getnormalstressfrombottom(np.array([0.0, 4.0]), np.array([0.0, 0.0]), z, section_table(plies))
    expected = -4.0 * 6 / t**3 * (t**2 / 4 * (z + t / 2) - (z**3 + t**3 / 8) / 3)
    np.testing.assert_allclose(s33, expected, atol=1e-9)


def test_normal_stress_without_load():
    table = section_table(UNSYMMETRIC)
    z = section_points(UNSYMMETRIC[2])
    zero = np.zeros(2)
    assert not lam.getnormalstressfrombottom(zero, zero, z, table).any()
    np.testing.assert_array_equal(lam.getnormalstressfromtop(zero, zero, -7.5, z, table), -7.5)


THREE = np.full(3, 3, np.int32)


def membrane_integral(sbt, z, ki, kj):
    """-ki * integral from the bottom face of sigma (1 - kj zeta), sigma linear in each ply,
    over (1 - ki z)(1 - kj z), by exact polynomial integration."""
    out = np.zeros(len(z))
    total = 0.0
    for k in range(len(z) // 2):
        zb, zt = z[2 * k], z[2 * k + 2]
        sigma = np.polynomial.Polynomial.fit([zb, zt], [sbt[2 * k], sbt[2 * k + 1]], 1).convert()
        integrand = (sigma * np.polynomial.Polynomial([1.0, -kj])).integ()
        for p in (2 * k + 1, 2 * k + 2):
            out[p] = total - ki * (integrand(z[p]) - integrand(zb))
        total = out[2 * k + 2]
    return out / ((1 - ki * z) * (1 - kj * z))


@pytest.mark.parametrize("ki, kj", [(0.0, 0.0), (0.0, 5.0), (2.0, 0.0), (4.0, -3.0)])
def test_membrane_normal_stress_integral(ki, kj):
    z = section_points([0.2e-3, 0.3e-3, 0.1e-3])
    sbt = np.array([100.0, 140.0, -20.0, 60.0, 35.0, 35.0]) * 1e6
    got = lam.getintegralofmembranenormalstress(sbt, z, THREE, ki, kj)
    np.testing.assert_allclose(got, membrane_integral(sbt, z, ki, kj), rtol=1e-10, atol=1e-6)
    if ki == 0.0:
        assert not got.any()


def test_membrane_normal_stress_integral_of_a_constant_stress():
    z = section_points([0.2e-3, 0.3e-3])
    ki, sigma = 3.0, 50e6
    got = lam.getintegralofmembranenormalstress(np.full(4, sigma), z, THREE[:2], ki, 0.0)
    np.testing.assert_allclose(got, -ki * sigma * (z - z[0]) / (1 - ki * z), rtol=1e-12)


@pytest.mark.parametrize("counts, npoints", [([3, 3], 7), ([3, 4], 5), ([2, 3], 5)])
def test_membrane_normal_stress_integral_refuses_other_section_points(counts, npoints):
    got = lam.getintegralofmembranenormalstress(np.ones(4), np.linspace(-1e-3, 1e-3, npoints),
                                                np.array(counts, np.int32), 1.0, 1.0)
    assert not got.any()
    assert recorded()[0] == -2


SHEAR_COEFFICIENT_ROUTINES = {
    "GetPartialAMatrix": lambda e, a, t: lam.getpartialamatrix(e, a, t, 0.0, 2),
    "GetPartialBMatrix": lambda e, a, t: lam.getpartialbmatrix(e, a, t, 0.0, 2),
    "GetSmallFMatrix": lambda e, a, t: lam.getsmallfmatrix(e, a, t, 0.0, np.eye(3), np.eye(3), 2),
}


@pytest.mark.parametrize("routine", sorted(SHEAR_COEFFICIENT_ROUTINES))
@pytest.mark.parametrize("what, ply, bad", BAD_PLY_VALUES + [("thickness", 4, np.inf)])
def test_a_bad_ply_thickness_or_angle_is_refused(routine, what, ply, bad):
    """A NaN angle gave NaN coefficients with errstat 0."""
    assert_ply_refused(routine, SHEAR_COEFFICIENT_ROUTINES[routine], UNSYMMETRIC, what, ply, bad)


def two_sections_with_a_bad_ply(plies, ply, bad, what="thickness"):
    """Section 1 the stack, section 2 the same with one bad thickness or angle (coordinates of the good stack)."""
    lst, angles, thick, z, elastic = section(plies)
    both = [np.concatenate([x, x], axis=-1) for x in (lst, angles, thick, z, elastic)]
    both[PLY_REFUSALS[what][0]][ply - 1, 1] = bad
    return both


@pytest.mark.parametrize("what, bad", [("thickness", -0.1e-3), ("angle", np.nan)])
def test_section_table_refuses_a_section_with_a_bad_ply_alone(what, bad):
    args = two_sections_with_a_bad_ply(UNSYMMETRIC, 3, bad, what)
    table = lam.getsectionfmatrix(*args)
    assert recorded() == (-2, ply_refusal(what, 3, "GetSectionFMatrix", " (section 2)"))
    assert not table[:, :, 1].any()
    np.testing.assert_allclose(table[:, :, 0], lam.getsectionfmatrix(*section(UNSYMMETRIC))[:, :, 0],
                               rtol=1e-15, atol=0.0)
