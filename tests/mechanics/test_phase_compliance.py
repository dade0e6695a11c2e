"""Transversely isotropic compliance, engineering constants and the phase reduction."""
import numpy as np
import pytest

import _qwelta
from mechanics_support import recorded
from micromechanics_support import (FIBRE, GLASS, RESIN, bulk, fibre_constants, isotropic_compliance,
                                    isotropic_fibre, matrix_constants, shear_modulus)

mm = _qwelta.micromechanic


def test_compliance_and_constants_are_inverse():
    s = mm.getvoigtcompliancematrix(FIBRE)
    e1, e2, g12, g23, nu12 = FIBRE
    expected = np.zeros((6, 6))
    expected[0, 0], expected[1, 1], expected[2, 2] = 1 / e1, 1 / e2, 1 / e2
    expected[0, 1:3] = expected[1:3, 0] = -nu12 / e1
    expected[1, 2] = expected[2, 1] = -(e2 / (2 * g23) - 1) / e2
    expected[3, 3], expected[4, 4], expected[5, 5] = 1 / g23, 1 / g12, 1 / g12
    np.testing.assert_allclose(s, expected, rtol=1e-15)
    np.testing.assert_allclose(mm.getengconstsfromcompliancematrix(s), fibre_constants(FIBRE), rtol=1e-14)
    np.testing.assert_allclose(mm.getengconstsfromcompliancematrix(isotropic_compliance(*RESIN)),
                               matrix_constants(*RESIN), rtol=1e-13)


def test_zero_diagonal_gives_infinite_constants_without_record():
    with np.errstate(divide="ignore"):
        eng = mm.getengconstsfromcompliancematrix(np.zeros((6, 6)))
    assert np.isinf(eng[:6]).all() and np.isnan(eng[6:]).all()
    assert recorded()[0] == 0


# ---- fibre bundle and porous resin -------------------------------------------------
def test_interphase_of_fibre_material_leaves_the_fibre():
    sf = isotropic_compliance(*GLASS)
    np.testing.assert_allclose(mm.getfiberbundlecompliancematrix(sf, sf, 0.6, 0.1), sf, rtol=1e-12, atol=1e-20)


def test_bundle_without_fibre_or_interphase_is_refused():
    """Neither phase present: the fibre's share of the bundle is 0/0, which came back as a NaN matrix."""
    sfb = mm.getfiberbundlecompliancematrix(isotropic_compliance(*GLASS), isotropic_compliance(*RESIN), 0.0, 0.0)
    np.testing.assert_array_equal(sfb, 0.0)
    assert recorded() == (-2, "Volume fractions vf + vinter zero, called by getfiberbundlecompliancematrix.")


def test_soft_interphase_softens_the_fibre_within_the_bounds():
    sf, si = mm.getvoigtcompliancematrix(FIBRE), isotropic_compliance(*RESIN)
    sfb = mm.getfiberbundlecompliancematrix(sf, si, 0.6, 0.05)
    d = np.diag(sfb)
    c = 0.6 / 0.65
    assert (d > np.diag(sf)).all()
    assert (1 / d[0]) == pytest.approx(c * FIBRE[0] + (1 - c) * RESIN[0], rel=1e-2)


@pytest.mark.parametrize("vv", [0.02, 0.1, 0.3])
def test_spherical_voids_give_the_mori_tanaka_moduli(vv):
    em, nu = RESIN
    km, gm = bulk(em, nu), shear_modulus(em, nu)
    k = 4 * km * gm * (1 - vv) / (4 * gm + 3 * vv * km)
    g = gm * (1 - vv) / (1 + vv * (6 * km + 12 * gm) / (9 * km + 8 * gm))
    spm = mm.getporousresincompliancematrix(isotropic_compliance(em, nu), vv, 0)
    np.testing.assert_allclose(np.linalg.inv(spm)[0, :3].sum() / 3, k, rtol=1e-12)
    np.testing.assert_allclose(1 / spm[3, 3], g, rtol=1e-12)


def test_void_families_give_an_isotropic_resin_softer_than_spheres():
    sm = isotropic_compliance(*RESIN)
    families = mm.getporousresincompliancematrix(sm, 0.05, 1)
    spheres = mm.getporousresincompliancematrix(sm, 0.05, 0)
    eng = mm.getengconstsfromcompliancematrix(families)
    np.testing.assert_allclose(eng[:3], eng[0], rtol=1e-14)
    np.testing.assert_allclose(eng[3:6], eng[3], rtol=1e-14)
    assert eng[0] < 1 / spheres[0, 0] < RESIN[0]


def test_void_free_resin():
    sm = isotropic_compliance(*RESIN)
    np.testing.assert_allclose(mm.getporousresincompliancematrix(sm, 0.0, 0), sm, rtol=1e-13, atol=1e-20)
    # the void families make an anisotropic resin isotropic even without voids
    aniso = mm.getvoigtcompliancematrix(FIBRE)
    iso = mm.getporousresincompliancematrix(aniso, 0.0, 1)
    e = 3 / np.trace(aniso[:3, :3])
    g = 3 / np.trace(aniso[3:, 3:])
    nu = -(aniso[:3, :3].sum() - np.trace(aniso[:3, :3])) * e / 6
    np.testing.assert_allclose(iso, mm.getvoigtcompliancematrix([e, e, g, g, nu]), rtol=1e-12)


# ---- phase reduction ----------------------------------------------------------------
def test_plain_phases_pass_through():
    sf, sm = mm.getphasereduction(FIBRE, RESIN, 0.6)
    np.testing.assert_allclose(sf, mm.getvoigtcompliancematrix(FIBRE), rtol=0)
    np.testing.assert_allclose(sm, isotropic_compliance(*RESIN), rtol=1e-13)


def test_interphase_and_voids_are_reduced_by_their_routines():
    inter = np.array([1.2e3, 0.4])
    sf, sm = mm.getphasereduction(FIBRE, RESIN, 0.55, 0.03, 0.05, inter, 1)
    np.testing.assert_allclose(
        sf, mm.getfiberbundlecompliancematrix(mm.getvoigtcompliancematrix(FIBRE), isotropic_compliance(*inter), 0.55, 0.05),
        rtol=1e-12)
    np.testing.assert_allclose(sm, mm.getporousresincompliancematrix(isotropic_compliance(*RESIN), 0.03, 1), rtol=1e-12)
    # void types above 1 select the families too; without interphase data the matrix stands in
    np.testing.assert_array_equal(mm.getphasereduction(FIBRE, RESIN, 0.55, 0.03, voidtype=7)[1], sm)
    np.testing.assert_array_equal(mm.getphasereduction(FIBRE, RESIN, 0.55, vint=0.05)[0],
                                  mm.getphasereduction(FIBRE, RESIN, 0.55, vint=0.05, interprops=RESIN)[0])


def test_fractions_above_one_give_zeros_and_a_record():
    sf, sm = mm.getphasereduction(FIBRE, RESIN, 0.7, 0.2, 0.35)
    assert not sf.any() and not sm.any()
    assert recorded() == (-2, "Volume fractions vf + vint above 1 in GetPhaseReduction")
    # a fraction above 1 alone is refused as well, not taken for a full fibre
    _qwelta.errorhandling.rsxerr(1)
    sf, sm = mm.getphasereduction(FIBRE, RESIN, 1.4)
    assert not sf.any() and not sm.any()
    assert recorded() == (-2, "Volume fraction vf not within [0, 1] in GetPhaseReduction")
