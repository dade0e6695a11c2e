"""Mean-field homogenisation schemes and the generalised Mori-Tanaka scheme."""
import numpy as np
import pytest

import _qwelta
from mechanics_support import recorded
from micromechanics_support import (FIBRE, GLASS, RESIN, bulk, fibre_constants, hill_moduli, isotropic_fibre,
                                    isotropic_stiffness, matrix_constants, plane_strain_bulk,
                                    shear_modulus, sphere_eshelby, stiffness_of)

mm = _qwelta.micromechanic

SCHEMES = ["dilute", "moritanaka", "chow", "lielens", "mura", "cscs", "reuss", "voigt"]
MT_FAMILY = ["moritanaka", "chow", "mura", "lielens", "voigt", "reuss"]


def scheme(name, *args, **kw):
    if name == "hashinshtrikman":
        return mm.hashinshtrikman(args[0], args[1], args[2], kw.pop("luflag", 0), *args[3:], **kw)
    return getattr(mm, name)(*args, **kw)


@pytest.mark.parametrize("name", SCHEMES + ["hashinshtrikman"])
def test_no_fibre_gives_the_matrix(name):
    np.testing.assert_allclose(scheme(name, FIBRE, RESIN, 0.0), matrix_constants(*RESIN), rtol=1e-12)


@pytest.mark.parametrize("name", MT_FAMILY + ["hashinshtrikman"])
def test_full_fibre_gives_the_fibre(name):
    np.testing.assert_allclose(scheme(name, FIBRE, RESIN, 1.0), fibre_constants(FIBRE), rtol=1e-10)


@pytest.mark.parametrize("vf", [0.2, 0.5, 0.7])
def test_mori_tanaka_forms_agree(vf):
    mt = mm.moritanaka(FIBRE, RESIN, vf)
    for other in (mm.chow(FIBRE, RESIN, vf), mm.mura(FIBRE, RESIN, vf), mm.hashinshtrikman(FIBRE, RESIN, vf, 0)):
        np.testing.assert_allclose(other, mt, rtol=1e-12)
    np.testing.assert_array_equal(mm.hashinshtrikman(FIBRE, RESIN, vf, -3), mm.hashinshtrikman(FIBRE, RESIN, vf, 0))
    np.testing.assert_array_equal(mm.hashinshtrikman(FIBRE, RESIN, vf, 4), mm.hashinshtrikman(FIBRE, RESIN, vf, 1))


@pytest.mark.parametrize("vf", [0.3, 0.6])
def test_isotropic_fibres_give_the_hashin_moduli(vf):
    """Plane-strain bulk and axial shear moduli of aligned cylinders (composite cylinder assemblage)."""
    ef, nuf = GLASS
    em, num = RESIN
    mt = mm.moritanaka(isotropic_fibre(ef, nuf), RESIN, vf)
    c = stiffness_of(mt)
    kf, km = plane_strain_bulk(ef, nuf), plane_strain_bulk(em, num)
    gf, gm = shear_modulus(ef, nuf), shear_modulus(em, num)
    k23 = km + vf / (1 / (kf - km) + (1 - vf) / (km + gm))
    g12 = gm * ((gf + gm) + vf * (gf - gm)) / ((gf + gm) - vf * (gf - gm))
    assert (c[1, 1] + c[1, 2]) / 2 == pytest.approx(k23, rel=1e-11)
    assert mt[5] == pytest.approx(g12, rel=1e-12)
    # E1 follows the rule of mixtures closely
    assert mt[0] == pytest.approx(vf * ef + (1 - vf) * em, rel=2e-3)


@pytest.mark.parametrize("vf", [0.1, 0.4, 0.65])
@pytest.mark.parametrize("name", ["moritanaka", "cscs"])
def test_voigt_and_reuss_bracket_the_schemes(name, vf):
    """Hill's bounds: C_voigt - C and C - C_reuss are positive semi-definite."""
    res = getattr(mm, name)(FIBRE, RESIN, vf)
    voigt, reuss = mm.voigt(FIBRE, RESIN, vf), mm.reuss(FIBRE, RESIN, vf)
    scale = stiffness_of(voigt).max()
    assert np.linalg.eigvalsh(stiffness_of(voigt) - stiffness_of(res)).min() > -1e-9 * scale
    assert np.linalg.eigvalsh(stiffness_of(res) - stiffness_of(reuss)).min() > -1e-9 * scale
    assert (reuss[:6] < res[:6]).all() and (res[:6] < voigt[:6]).all()
    assert res[0] == pytest.approx(vf * FIBRE[0] + (1 - vf) * RESIN[0], rel=1e-2)


@pytest.mark.parametrize("vf", [0.3, 0.7])
def test_hashin_shtrikman_bounds_are_the_rigorous_bounds(vf):
    """Isotropic phases, glass in epoxy. The upper bound (the matrix embedded in
    the fibre) and the lower bound are Hashin's bounds on k23, G12 and G23
    (Hashin 1965, J. Mech. Phys. Solids 13, 119) and Hill's bounds on E1
    (Hill 1964, J. Mech. Phys. Solids 12, 199), with k the plane-strain bulk
    modulus; the upper bound's Eshelby tensor is that of the fibre host."""
    ef, nuf, em, num = 85.0, 0.2, 3.4, 0.3
    vm = 1 - vf
    kf, km = plane_strain_bulk(ef, nuf), plane_strain_bulk(em, num)
    gf, gm = shear_modulus(ef, nuf), shear_modulus(em, num)
    hill = lambda g: vf * ef + vm * em + 4 * vf * vm * (nuf - num) ** 2 / (vf / km + vm / kf + 1 / g)
    bounds = {
        1: dict(k23=kf + vm / (1 / (km - kf) + vf / (kf + gf)), g12=gf + vm / (1 / (gm - gf) + vf / (2 * gf)),
                g23=gf + vm / (1 / (gm - gf) + vf * (kf + 2 * gf) / (2 * gf * (kf + gf))), e1=hill(gf)),
        0: dict(k23=km + vf / (1 / (kf - km) + vm / (km + gm)), g12=gm + vf / (1 / (gf - gm) + vm / (2 * gm)),
                g23=gm + vf / (1 / (gf - gm) + vm * (km + 2 * gm) / (2 * gm * (km + gm))), e1=hill(gm)),
    }
    for luflag, b in bounds.items():
        hs = mm.hashinshtrikman(isotropic_fibre(ef, nuf), [em, num], vf, luflag)
        c = stiffness_of(hs)
        assert (c[1, 1] + c[1, 2]) / 2 == pytest.approx(b["k23"], rel=1e-11)
        assert hs[5] == pytest.approx(b["g12"], rel=1e-11)
        assert hs[3] == pytest.approx(b["g23"], rel=1e-11)
        assert hs[0] == pytest.approx(b["e1"], rel=1e-11)


def test_upper_bound_of_the_published_glass_fibre():
    """Glass (85, 85, 35.417, 35.417, 0.2) in epoxy (3.4, 0.3) at vf 0.7: the
    upper bound stays at Hashin's G23 16.344 and Hill's E1 60.554 (the matrix's
    Poisson ratio in the fibre host gave 17.357 and 60.629)."""
    hs = mm.hashinshtrikman([85.0, 85.0, 35.417, 35.417, 0.2], [3.4, 0.3], 0.7, 1)
    assert hs[3] == pytest.approx(16.344, abs=5e-4)
    assert hs[0] == pytest.approx(60.554, abs=5e-4)


def test_hashin_shtrikman_bounds_are_ordered():
    lower, upper = mm.hashinshtrikman(FIBRE, RESIN, 0.5, 0), mm.hashinshtrikman(FIBRE, RESIN, 0.5, 1)
    assert (lower[:6] < upper[:6]).all()
    li = mm.lielens(FIBRE, RESIN, 0.5)
    assert (lower[1:6] < li[1:6]).all() and (li[1:6] < upper[1:6]).all()
    # E1 of all three is the rule of mixtures to within a few parts in ten thousand
    assert li[0] == pytest.approx(upper[0], rel=1e-3) and lower[0] == pytest.approx(upper[0], rel=1e-3)


def test_upper_bound_of_a_transversely_isotropic_fibre_is_hills_bound_on_e1():
    """Carbon fibre in epoxy: E1 <= vf E1f + vm Em + 4 vf vm (nu12f - num)^2 /
    (vf/km + vm/kf + 1/G23f), k the plane-strain bulk moduli (Hill 1964, J. Mech.
    Phys. Solids 12, 199). The inverse scheme's cylinder in the fibre host meets it."""
    cf = stiffness_of(fibre_constants(FIBRE))
    kf, km = (cf[1, 1] + cf[1, 2]) / 2, plane_strain_bulk(*RESIN)
    for vf in (0.3, 0.5, 0.7):
        vm = 1 - vf
        hill = vf * FIBRE[0] + vm * RESIN[0] + 4 * vf * vm * (FIBRE[4] - RESIN[1]) ** 2 / (vf / km + vm / kf + 1 / FIBRE[3])
        assert mm.hashinshtrikman(FIBRE, RESIN, vf, 1)[0] == pytest.approx(hill, rel=1e-11)


def hill_e1_bounds(fibre, resin, vf):
    """Hill's bounds on E1 of aligned fibres (Hill 1964, J. Mech. Phys. Solids
    12, 199): vf E1f + vm Em + 4 vf vm (nu12f - num)^2 / (vf/km + vm/kf + 1/G),
    with G the smaller (lower bound) or larger (upper bound) of the phases'
    transverse shear moduli and k the plane-strain bulk moduli."""
    cf = stiffness_of(fibre_constants(fibre))
    kf, km = (cf[1, 1] + cf[1, 2]) / 2, plane_strain_bulk(*resin)
    gm, vm = shear_modulus(*resin), 1 - vf
    bound = lambda g: vf * fibre[0] + vm * resin[0] + 4 * vf * vm * (fibre[4] - resin[1]) ** 2 / (
        vf / km + vm / kf + 1 / g)
    return bound(min(gm, fibre[3])), bound(max(gm, fibre[3]))


PUBLISHED_GLASS = (np.array([85.0, 85.0, 35.417, 35.417, 0.2]), np.array([3.4, 0.3]))   # GPa


@pytest.mark.parametrize("fibre, resin", [(FIBRE, RESIN), PUBLISHED_GLASS, (isotropic_fibre(*GLASS), RESIN)],
                         ids=["carbon", "published glass", "glass"])
def test_lielens_lies_within_hills_bounds(fibre, resin):
    """E1 of Lielens' interpolation between the two Mori-Tanaka bounds lies
    within Hill's bounds at every fraction. Its inverse scheme once took the
    cylinder in the matrix's Poisson ratio and went above the upper bound from
    vf 0.5 (carbon 0.7: +73.9 MPa, the published glass 0.7: +0.0293 GPa)."""
    for vf in np.linspace(0.0, 0.7, 29):
        lower, upper = hill_e1_bounds(fibre, resin, vf)
        e1 = mm.lielens(fibre, resin, vf)[0]
        assert lower * (1 - 1e-12) <= e1 <= upper * (1 + 1e-12), vf
    e1 = mm.lielens(fibre, resin, 0.7)[0]
    assert e1 < hill_e1_bounds(fibre, resin, 0.7)[1] - 1e-5 * e1


@pytest.mark.parametrize("vf", [0.3, 0.5, 0.7])
def test_lielens_lies_within_hashins_bounds_for_isotropic_phases(vf):
    """Glass in epoxy: k23, G12 and G23 between Hashin's bounds (Hashin 1965,
    J. Mech. Phys. Solids 13, 119), written here for isotropic phases."""
    ef, nuf, em, num = 85.0, 0.2, 3.4, 0.3
    vm = 1 - vf
    kf, km = plane_strain_bulk(ef, nuf), plane_strain_bulk(em, num)
    gf, gm = shear_modulus(ef, nuf), shear_modulus(em, num)
    lower = dict(k23=km + vf / (1 / (kf - km) + vm / (km + gm)), g12=gm + vf / (1 / (gf - gm) + vm / (2 * gm)),
                 g23=gm + vf / (1 / (gf - gm) + vm * (km + 2 * gm) / (2 * gm * (km + gm))))
    upper = dict(k23=kf + vm / (1 / (km - kf) + vf / (kf + gf)), g12=gf + vm / (1 / (gm - gf) + vf / (2 * gf)),
                 g23=gf + vm / (1 / (gm - gf) + vf * (kf + 2 * gf) / (2 * gf * (kf + gf))))
    li = mm.lielens(isotropic_fibre(ef, nuf), [em, num], vf)
    c = stiffness_of(li)
    got = dict(k23=(c[1, 1] + c[1, 2]) / 2, g12=li[5], g23=li[3])
    for key in got:
        assert lower[key] < got[key] < upper[key], key


def test_voigt_and_reuss_mix_the_reduced_phases():
    vf = 0.45
    sf, sm = mm.getphasereduction(FIBRE, RESIN, vf)
    np.testing.assert_allclose(mm.reuss(FIBRE, RESIN, vf), mm.getengconstsfromcompliancematrix(sm + vf * (sf - sm)),
                               rtol=1e-14)
    cv = np.linalg.inv(sm) + vf * (np.linalg.inv(sf) - np.linalg.inv(sm))
    np.testing.assert_allclose(mm.voigt(FIBRE, RESIN, vf), mm.getengconstsfromcompliancematrix(np.linalg.inv(cv)),
                               rtol=1e-12)
    assert mm.voigt(FIBRE, RESIN, vf)[0] == pytest.approx(vf * FIBRE[0] + (1 - vf) * RESIN[0], rel=5e-3)


def test_interphase_enters_the_inclusion_fraction():
    # an interphase of matrix material: fibre plus interphase is the inclusion, so
    # the bundle fraction grows by vint while the bundle itself is softer than the fibre
    res = mm.moritanaka(FIBRE, RESIN, 0.5, vint=0.1)
    assert mm.moritanaka(FIBRE, RESIN, 0.5)[0] == pytest.approx(res[0], rel=1e-6)
    np.testing.assert_array_equal(mm.voigt(FIBRE, RESIN, 0.9, vint=0.2), np.zeros(9))  # 1.1 > 1
    # the porosity is a share of the resin, not of the ply: 0.8 + 0.3 is a ply of a porous resin
    assert 0.8 * FIBRE[0] < mm.voigt(FIBRE, RESIN, 0.8, vvoid=0.3)[0] < mm.voigt(FIBRE, RESIN, 0.8)[0]


def test_voids_soften_the_matrix_phase():
    porous = mm.moritanaka(FIBRE, RESIN, 0.0, vvoid=0.1)
    spm = mm.getporousresincompliancematrix(np.linalg.inv(isotropic_stiffness(*RESIN)), 0.1, 0)
    np.testing.assert_allclose(porous, mm.getengconstsfromcompliancematrix(spm), rtol=1e-12)
    assert (mm.moritanaka(FIBRE, RESIN, 0.5, vvoid=0.05, voidtype=1)[:6] < mm.moritanaka(FIBRE, RESIN, 0.5)[:6]).all()


def test_elliptic_fibres_stiffen_the_direction_of_their_long_axis():
    res = mm.moritanaka(FIBRE, RESIN, 0.5, yzratio=3.0)
    assert res[1] > res[2]  # long semi-axis along 2
    np.testing.assert_array_equal(mm.moritanaka(FIBRE, RESIN, 0.5, yzratio=1.0), mm.moritanaka(FIBRE, RESIN, 0.5))


# ---- composite self-consistent scheme ----------------------------------------------
def test_cscs_iteration_controls():
    vf = 0.5
    for maxit in (0, -3):  # no round allowed: the matrix, and the request is refused
        np.testing.assert_allclose(mm.cscs(FIBRE, RESIN, vf, maxit=maxit), matrix_constants(*RESIN), rtol=1e-12)
        assert recorded() == (-2, "No rounds allowed: maxit not positive, called by cscs.")
        _qwelta.errorhandling.rsxerr(1)
    # a large threshold stops after the first round: the dilute estimate in the matrix
    np.testing.assert_allclose(mm.cscs(FIBRE, RESIN, vf, threshold=1e6), mm.dilute(FIBRE, RESIN, vf), rtol=1e-12)
    assert recorded()[0] == 0
    # one round is not a converged iteration
    np.testing.assert_allclose(mm.cscs(FIBRE, RESIN, vf, maxit=1), mm.dilute(FIBRE, RESIN, vf), rtol=1e-12)
    assert recorded() == (-1, "cscs: Self-consistent scheme not converged. The last estimate is returned.")


def test_cscs_converges_to_its_fixed_point():
    vf = 0.5
    converged = mm.cscs(FIBRE, RESIN, vf)
    np.testing.assert_allclose(mm.cscs(FIBRE, RESIN, vf, maxit=1000, threshold=1e-14), converged, rtol=1e-6)
    # a negative threshold never ends by the test; an unchanged tensor ends it all the same
    np.testing.assert_allclose(mm.cscs(FIBRE, RESIN, vf, maxit=2**31 - 1, threshold=-1.0), converged, rtol=1e-6)
    assert recorded()[0] == 0


@pytest.mark.parametrize("vf", [0.3, 0.7])
def test_cscs_axial_shear_is_the_one_phase_self_consistent_modulus(vf):
    """Glass in epoxy (Ef 85, nuf 0.2, Em 3.4, num 0.3 GPa). Each phase a
    cylinder in the composite itself: sum v_r (G_r - G) / (G_r + G) = 0, the
    root of G**2 - (vf - vm)(Gf - Gm) G - Gf Gm = 0 (Hill 1965, J. Mech. Phys.
    Solids 13, 213). The three-phase composite cylinder gives Hashin's G12,
    far below it (6.168 against 16.458 at vf 0.7)."""
    ef, nuf, em, num = 85.0, 0.2, 3.4, 0.3
    gf, gm, vm = shear_modulus(ef, nuf), shear_modulus(em, num), 1 - vf
    b = (vf - vm) * (gf - gm)
    one_phase = (b + np.sqrt(b * b + 4 * gf * gm)) / 2
    composite_cylinder = gm * ((gf + gm) + vf * (gf - gm)) / ((gf + gm) - vf * (gf - gm))
    sc = mm.cscs(isotropic_fibre(ef, nuf), np.array([em, num]), vf)
    assert sc[5] == pytest.approx(one_phase, rel=1e-6) and sc[4] == pytest.approx(one_phase, rel=1e-6)
    assert sc[5] > 1.1 * composite_cylinder
    if vf == 0.7:
        assert (round(sc[5], 3), round(composite_cylinder, 3)) == (16.458, 6.168)


def host_eshelby(c):
    """Eshelby tensor of a circular cylinder along axis 1 in a transversely
    isotropic host of stiffness c (shear diagonal doubled)."""
    e = np.zeros((6, 6))
    c12, c22, c23 = c[0, 1], c[1, 1], c[1, 2]
    e[1, 0] = e[2, 0] = c12 / (2 * c22)
    e[1, 1] = e[2, 2] = (5 * c22 + c23) / (8 * c22)
    e[1, 2] = e[2, 1] = (3 * c23 - c22) / (8 * c22)
    e[3, 3] = (3 * c22 - c23) / (4 * c22)
    e[4, 4] = e[5, 5] = 0.5
    return e


SOFT = isotropic_fibre(100.0, 0.2)  # 35 times softer than the resin


def self_consistency(fibre, vf, res):
    """The largest entry of Cm + vf (Cf - Cm) A(C) - C, relative to C, with A
    the dilute concentration of a cylinder in the composite C itself."""
    c = stiffness_of(res)
    cf = stiffness_of(fibre_constants(fibre))
    cm = isotropic_stiffness(*RESIN)
    a = np.linalg.inv(np.eye(6) + host_eshelby(c) @ np.linalg.inv(c) @ (cf - c))
    return np.abs(cm + vf * (cf - cm) @ a - c).max() / np.abs(c).max()


@pytest.mark.parametrize("fibre, vf", [(FIBRE, 0.5), (isotropic_fibre(*GLASS), 0.6),
                                       (isotropic_fibre(1000.0, 0.3), 0.3), (isotropic_fibre(1000.0, 0.3), 0.7),
                                       (SOFT, 0.2), (SOFT, 0.4), (SOFT, 0.6), (SOFT, 0.8),
                                       (np.array([2000.0, 500.0, 300.0, 200.0, 0.3]), 0.6)])
def test_cscs_result_is_self_consistent(fibre, vf):
    """The composite is its own host: C = Cm + vf (Cf - Cm) A(C) with A the dilute
    concentration of a cylinder in C, a positive definite stiffness. Soft fibres
    make the plain substitution overshoot; the damped iteration reaches the
    same equation."""
    res = mm.cscs(fibre, RESIN, vf)
    assert recorded()[0] == 0
    assert self_consistency(fibre, vf, res) < 1e-6
    assert np.linalg.eigvalsh(stiffness_of(res)).min() > 0


@pytest.mark.parametrize("vf", [0.2, 0.4, 0.6, 0.8])
@pytest.mark.parametrize("maxit", [200, 2**31 - 1])
def test_cscs_of_soft_fibres_is_the_self_consistent_estimate(vf, maxit):
    """Isotropic phases: the self-consistent axial shear modulus of aligned
    cylinders solves G^2 + (1 - 2 vf)(Gf - Gm) G - Gf Gm = 0 (Hill 1965,
    J. Mech. Phys. Solids 13, 189), and the estimate lies within Hill's bounds."""
    gf, gm = shear_modulus(100.0, 0.2), shear_modulus(*RESIN)
    b = (1 - 2 * vf) * (gf - gm)
    g12 = (-b + np.sqrt(b * b + 4 * gf * gm)) / 2
    res = mm.cscs(SOFT, RESIN, vf, maxit=maxit)
    assert recorded()[0] == 0
    assert res[5] == pytest.approx(g12, rel=1e-6)
    voigt, reuss = mm.voigt(SOFT, RESIN, vf), mm.reuss(SOFT, RESIN, vf)
    scale = stiffness_of(voigt).max()
    assert np.linalg.eigvalsh(stiffness_of(voigt) - stiffness_of(res)).min() > -1e-9 * scale
    assert np.linalg.eigvalsh(stiffness_of(res) - stiffness_of(reuss)).min() > -1e-9 * scale


OUTSIDE_THE_BOUNDS = "Result of CSCS more than 5% outside the Reuss-Voigt bounds"


@pytest.mark.parametrize("maxit", [2, 3, 6, 20])
def test_cscs_cut_short(maxit):
    """Too few rounds for soft fibres at a high fraction. The early iterates lie
    far outside the Reuss and Voigt bounds (E2 below the compliance average): no
    estimate of the composite, refused with zeros. Twenty rounds reach a
    positive definite host within the bounds, returned with the note."""
    vf = 0.6
    res = mm.cscs(SOFT, RESIN, vf, maxit=maxit)
    if maxit < 20:
        assert recorded() == (-2, OUTSIDE_THE_BOUNDS)
        assert not res.any()
        return
    assert recorded() == (-1, "cscs: Self-consistent scheme not converged. The last estimate is returned.")
    low, high = hill_moduli(SOFT, RESIN, vf)
    assert (res[:6] >= 0.95 * low).all() and (res[:6] <= 1.05 * high).all()
    assert np.linalg.eigvalsh(stiffness_of(res)).min() > 0


NEARLY_VOID = isotropic_fibre(1e-3, 0.0)  # 3.5 million times softer than the resin


def self_consistent_transverse(fibre, matrix, vf):
    """G23 and the 2D bulk modulus k of the self-consistent equations of aligned circular cylinders of two
    isotropic phases (E, nu), each in the composite itself, solved by scipy:
        sum_r v_r (k_r - k) / (k_r + m) = 0,   sum_r v_r (mu_r - m) / (mu_r + m*) = 0,   m* = k m / (k + 2 m),
    k_r = lambda_r + mu_r the plane-strain bulk moduli, m = G23. The first gives k for each m (a mean of the
    k_r with positive weights); the second, a function of m alone then, changes sign between the phases'
    shear moduli and is solved there by brentq."""
    from scipy.optimize import brentq
    k_r = np.array([plane_strain_bulk(*fibre), plane_strain_bulk(*matrix)])
    mu_r = np.array([shear_modulus(*fibre), shear_modulus(*matrix)])
    v = np.array([vf, 1.0 - vf])

    def k_of(m):
        w = v / (k_r + m)
        return (w * k_r).sum() / w.sum()

    def shear_equation(m):
        k = k_of(m)
        return (v * (mu_r - m) / (mu_r + k * m / (k + 2 * m))).sum()

    m = brentq(shear_equation, mu_r.min(), mu_r.max(), xtol=1e-300, rtol=1e-15)
    return m, k_of(m)


STIFF_RATIOS = [10.0, 30.0, 100.0, 250.0, 1000.0]


@pytest.mark.parametrize("nuf", [0.22, 0.2])
@pytest.mark.parametrize("ratio", STIFF_RATIOS)
@pytest.mark.parametrize("vf", [0.5, 0.6, 0.65, 0.7, 0.75])
def test_cscs_of_stiff_fibres_is_the_self_consistent_solution(ratio, vf, nuf):
    """Isotropic fibres 10 to 1000 times as stiff as the matrix (3500, 0.35): boron, SiC, alumina in epoxy.
    The substitution into Cm + vf (Cf - Cm) A ran off its branch there: from vf 0.7 (350 GPa, nuf 0.22) it was
    refused far outside the bounds, at Ef/Em 250 and vf 0.6 noted with G23 3140.5, 75 % below the solution.
    G23 is the root of the self-consistent equations, and G12 that of Hill's axial shear equation
    sum v_r (G_r - G)/(G_r + G) = 0, G^2 - (vf - vm)(Gf - Gm) G - Gf Gm = 0."""
    matrix = (3500.0, 0.35)
    fibre = (ratio * 3500.0, nuf)
    sc = mm.cscs(isotropic_fibre(*fibre), np.array(matrix), vf)
    assert recorded()[0] == 0
    g23, _ = self_consistent_transverse(fibre, matrix, vf)
    assert sc[3] == pytest.approx(g23, rel=1e-6)
    gf, gm = shear_modulus(*fibre), shear_modulus(*matrix)
    b = (2 * vf - 1) * (gf - gm)
    assert sc[5] == pytest.approx((b + np.sqrt(b * b + 4 * gf * gm)) / 2, rel=1e-6)


def test_cscs_of_a_stiff_fibre_at_vf_07_by_the_numbers():
    """350 GPa (nuf 0.22) in 3500 MPa (0.35) at vf 0.7: G23 27485.5, well inside Hill's bounds
    [4231.8, 100798.7] (was refused as more than 5 % outside them)."""
    fibre = isotropic_fibre(350e3, 0.22)
    sc = mm.cscs(fibre, np.array([3500.0, 0.35]), 0.7)
    assert recorded()[0] == 0
    assert round(sc[3], 1) == 27485.5
    low, high = hill_moduli(fibre, np.array([3500.0, 0.35]), 0.7)
    assert (round(low[3], 1), round(high[3], 1)) == (4231.8, 100798.7)


@pytest.mark.parametrize("vf", [0.7, 0.8, 0.9])
def test_cscs_of_nearly_void_fibres_is_the_self_consistent_solution(vf):
    """Nearly void fibres at a high fraction: every damped step of the substitution left the positive definite
    hosts until the damping was spent, and the result was refused far outside the Reuss and Voigt bounds,
    whatever the round limit. The self-consistent solution exists there (G23 below 1e-3): found."""
    g23, _ = self_consistent_transverse((1e-3, 0.0), RESIN, vf)
    for maxit in (200, 10000):
        res = mm.cscs(NEARLY_VOID, RESIN, vf, maxit=maxit)
        assert recorded()[0] == 0
        assert res[3] == pytest.approx(g23, rel=1e-6)
        _qwelta.errorhandling.rsxerr(1)


def test_cscs_without_a_finite_first_estimate_is_refused():
    """A fibre at the largest double: its dilute tensor in the matrix overflows."""
    res = mm.cscs(isotropic_fibre(1.7e308, 0.2), RESIN, 0.6)
    assert recorded() == (-2, "No finite self-consistent estimate, called by cscs. Check the phase properties.")
    np.testing.assert_allclose(res, matrix_constants(*RESIN), rtol=1e-12)


# ---- generalised Mori-Tanaka -----------------------------------------------------
def test_one_phase_generalised_mori_tanaka_is_the_scheme():
    vf = 0.55
    sf, sm = mm.getphasereduction(FIBRE, RESIN, vf)
    cf, cm = np.linalg.inv(sf), np.linalg.inv(sm)
    esh = mm.geteshelbytensor(1, 1.0, RESIN[1])
    cmt = mm.generalizedmoritanaka(cf[:, :, None], esh[:, :, None], [vf], cm)
    np.testing.assert_allclose(mm.getengconstsfromcompliancematrix(np.linalg.inv(cmt)),
                               mm.moritanaka(FIBRE, RESIN, vf), rtol=1e-11)
    # one phase split in two is the same composite
    two = mm.generalizedmoritanaka(np.dstack([cf, cf]), np.dstack([esh, esh]), [0.2, vf - 0.2], cm)
    np.testing.assert_allclose(two, cmt, rtol=1e-11, atol=1e-9)


def test_generalised_mori_tanaka_of_matrix_material_is_the_matrix():
    cm = isotropic_stiffness(*RESIN)
    esh = mm.geteshelbytensor(0, 1.0, RESIN[1])
    cmt = mm.generalizedmoritanaka(cm[:, :, None], esh[:, :, None], [0.4], cm)
    np.testing.assert_allclose(cmt, cm, rtol=1e-12, atol=1e-12)
    # no phases at all
    np.testing.assert_allclose(mm.generalizedmoritanaka(np.zeros((6, 6, 0)), np.zeros((6, 6, 0)), np.zeros(0), cm),
                               cm, rtol=1e-13)


def test_generalised_mori_tanaka_with_spheres_and_cylinders():
    cm, ci = isotropic_stiffness(*RESIN), isotropic_stiffness(*GLASS)
    sphere, cyl = mm.geteshelbytensor(0, 1.0, RESIN[1]), mm.geteshelbytensor(1, 1.0, RESIN[1])
    cmt = mm.generalizedmoritanaka(np.dstack([ci, ci]), np.dstack([sphere, cyl]), [0.1, 0.2], cm)
    np.testing.assert_allclose(cmt, cmt.T, rtol=1e-10, atol=1e-10)  # two phases of one matrix keep symmetry
    assert (np.linalg.eigvalsh(cmt - cm) > 0).all()


@pytest.mark.parametrize("phases", [[(GLASS, 0.3)], [(GLASS, 0.15), ((400e3, 0.2), 0.25)],
                                    [((1.0e3, 0.3), 0.2), (GLASS, 0.1)]])
def test_generalised_mori_tanaka_with_spheres_is_the_standard_scheme(phases):
    """Standard Mori-Tanaka with isotropic spheres in closed form: each phase's
    bulk and shear moduli weighted by its dilute factor in the matrix,
    K = (v0 K0 + sum v K a) / (v0 + sum v a), a = (K0 + 4/3 G0) / (K + 4/3 G0),
    and likewise G with G0 + f0, f0 = G0 (9 K0 + 8 G0) / (6 (K0 + 2 G0)).
    For one stiffer phase it is the Hashin-Shtrikman lower bound, above the matrix."""
    e0, nu0 = RESIN
    k0, g0 = bulk(e0, nu0), shear_modulus(e0, nu0)
    f0 = g0 * (9 * k0 + 8 * g0) / (6 * (k0 + 2 * g0))
    v0 = 1 - sum(v for _, v in phases)
    kn, kd, gn, gd = v0 * k0, v0, v0 * g0, v0
    for (e, nu), v in phases:
        k, g = bulk(e, nu), shear_modulus(e, nu)
        ak, ag = (k0 + 4 * g0 / 3) / (k + 4 * g0 / 3), (g0 + f0) / (g + f0)
        kn, kd, gn, gd = kn + v * k * ak, kd + v * ak, gn + v * g * ag, gd + v * ag
    k_mt, g_mt = kn / kd, gn / gd
    expected = np.zeros((6, 6))
    expected[:3, :3] = k_mt - 2 * g_mt / 3
    expected[np.arange(3), np.arange(3)] = k_mt + 4 * g_mt / 3
    expected[np.arange(3, 6), np.arange(3, 6)] = g_mt

    cinc = np.dstack([isotropic_stiffness(*props) for props, _ in phases])
    esh = np.dstack([sphere_eshelby(nu0)] * len(phases))
    cmt = mm.generalizedmoritanaka(cinc, esh, [v for _, v in phases], isotropic_stiffness(e0, nu0))
    np.testing.assert_allclose(cmt, expected, rtol=1e-11, atol=1e-11 * expected.max())
    if all(props[0] > e0 for props, _ in phases):
        assert (np.linalg.eigvalsh(cmt - isotropic_stiffness(e0, nu0)) > 0).all()


@pytest.mark.parametrize("fibre, onset", [
    (isotropic_fibre(72e3, 0.22), 0.460),                       # E-glass
    (isotropic_fibre(89e3, 0.26), 0.459),                       # basalt
    (np.array([276e3, 19e3, 27e3, 7e3, 0.2]), 0.491),           # IM7
    (FIBRE, 0.512),                                             # T300
], ids=["glass", "basalt", "im7", "t300"])
def test_dilute_is_refused_for_ordinary_plies_from_the_fraction_the_reference_gives(fibre, onset):
    """The onsets the reference quotes: answered just below, refused just above."""
    _qwelta.errorhandling.rsxerr(1)
    mm.dilute(fibre, RESIN, onset - 0.002)
    assert recorded()[0] == 0
    mm.dilute(fibre, RESIN, onset + 0.0005)
    assert recorded() == (-2, "Result of Dilute more than 5% outside the Reuss-Voigt bounds")
    _qwelta.errorhandling.rsxerr(1)
