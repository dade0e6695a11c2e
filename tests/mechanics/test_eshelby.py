"""Eshelby tensors, strain concentration tensors and phase averages."""
import numpy as np
import pytest

import _qwelta
from mechanics_support import recorded
from micromechanics_support import bulk, isotropic_stiffness, shear_modulus, sphere_eshelby

mm = _qwelta.micromechanic

NUS = [0.0, 0.2, 0.3, 0.35, 0.45]


def cylinder_reference(nu):
    """The Eshelby tensor of a circular cylinder along axis 1 in textbook form."""
    s = np.zeros((6, 6))
    s[1, 1] = s[2, 2] = (5 - 4 * nu) / (8 * (1 - nu))
    s[1, 2] = s[2, 1] = (4 * nu - 1) / (8 * (1 - nu))
    s[1, 0] = s[2, 0] = nu / (2 * (1 - nu))
    s[3, 3] = 2 * (3 - 4 * nu) / (8 * (1 - nu))
    s[4, 4] = s[5, 5] = 0.5
    return s


# ---- Eshelby tensors ---------------------------------------------------------------
@pytest.mark.parametrize("nu", NUS)
def test_sphere_and_circular_cylinder_in_closed_form(nu):
    np.testing.assert_allclose(mm.geteshelbytensor(0, 7.0, nu), sphere_eshelby(nu), rtol=1e-14, atol=1e-15)
    np.testing.assert_allclose(mm.geteshelbytensor(1, 1.0, nu), cylinder_reference(nu), rtol=1e-14, atol=1e-15)
    # a circular cylinder in an isotropic host given by its stiffness is the same tensor
    np.testing.assert_allclose(mm.geteshelbytensor(11, 1.0, 0.0, isotropic_stiffness(3.0, nu)),
                               cylinder_reference(nu), rtol=1e-13, atol=1e-15)
    assert recorded()[0] == 0


def test_worked_values():
    np.testing.assert_allclose(mm.geteshelbytensor(0, 0.0, 0.2), 0.5 * np.eye(6), atol=1e-16)
    et = mm.geteshelbytensor(1, 1.0, 0.3)
    assert et[1, 1] == pytest.approx((0.75 + 0.2) / 1.4) and et[2, 2] == pytest.approx((0.75 + 0.2) / 1.4)
    assert et[4, 4] == et[5, 5] == 0.5 and not et[0].any()


def test_elliptic_cylinder_axial_shear_terms_follow_the_aspect_ratio():
    et = mm.geteshelbytensor(1, 3.0, 0.3)
    assert (et[4, 4], et[5, 5]) == pytest.approx((0.75, 0.25))
    assert not et[0].any()
    # turning the cross-section by 90 degrees swaps axes 2 and 3
    turned = mm.geteshelbytensor(1, 1 / 3.0, 0.3)
    swap = [0, 2, 1, 3, 5, 4]
    np.testing.assert_allclose(turned, et[np.ix_(swap, swap)], rtol=1e-14)


@pytest.mark.parametrize("nu", [0.2, 0.35])
def test_prolate_spheroid_between_sphere_and_cylinder(nu):
    np.testing.assert_allclose(mm.geteshelbytensor(2, 1.0 + 1e-5, nu), sphere_eshelby(nu), atol=1e-4)
    np.testing.assert_allclose(mm.geteshelbytensor(2, 1e5, nu), cylinder_reference(nu), atol=1e-3)
    assert not np.isfinite(mm.geteshelbytensor(2, 1.0, nu)).all()


def test_penny_shape_at_zero_thickness():
    nu = 0.3
    expected = np.zeros((6, 6))
    expected[2, 2] = expected[3, 3] = expected[4, 4] = 1.0
    expected[2, 0] = expected[2, 1] = nu / (1 - nu)
    np.testing.assert_allclose(mm.geteshelbytensor(3, 0.0, nu), expected, atol=1e-16)


@pytest.mark.parametrize(
    "args, level, message",
    [
        ((11, 1.0, 0.3), -3, "Illegal host stiffness matrix in GetEshelbyTensor."),
        ((11, 1.0, 0.3, np.zeros((6, 6))), -3, "Illegal host stiffness matrix in GetEshelbyTensor."),
        ((4, 1.0, 0.3), -3, "Unknown kind of Eshelby tensor request, called by geteshelbytensor."),
        ((-1, 1.0, 0.3), -3, "Unknown kind of Eshelby tensor request, called by geteshelbytensor."),
    ],
)
def test_unusable_requests_are_recorded(args, level, message):
    et = mm.geteshelbytensor(*args)
    assert not et.any()
    assert recorded() == (level, message)


def test_a_nan_host_entry_counts_as_given():
    c = np.zeros((6, 6))
    c[5, 5] = np.nan
    mm.geteshelbytensor(11, 1.0, 0.3, c)
    assert recorded()[0] == 0


# ---- strain concentration --------------------------------------------------------
EM, NUM, EI, NUI = 3.5, 0.35, 70.0, 0.2
CM, CI = isotropic_stiffness(EM, NUM), isotropic_stiffness(EI, NUI)
KM, GM, KI, GI = bulk(EM, NUM), shear_modulus(EM, NUM), bulk(EI, NUI), shear_modulus(EI, NUI)
HYDRO = np.array([1.0, 1.0, 1.0, 0.0, 0.0, 0.0])
SHEAR = np.array([0.0, 0.0, 0.0, 1.0, 0.0, 0.0])


def test_dilute_sphere_concentrates_volume_and_shear_strain_in_closed_form():
    a = mm.getstrainconcentrationtensor(mm.geteshelbytensor(0, 1.0, NUM), CI, CM, 0.3)
    alpha = (1 + NUM) / (3 * (1 - NUM))
    beta = 2 * (4 - 5 * NUM) / (15 * (1 - NUM))
    np.testing.assert_allclose(a @ HYDRO, HYDRO / (1 + alpha * (KI - KM) / KM), rtol=1e-13)
    np.testing.assert_allclose(a @ SHEAR, SHEAR / (1 + beta * (GI - GM) / GM), rtol=1e-13)


@pytest.mark.parametrize("c", [0.0, 0.25, 0.6, 1.0])
def test_mori_tanaka_spheres_give_the_hashin_shtrikman_bulk_modulus(c):
    et = mm.geteshelbytensor(0, 1.0, NUM)
    a = mm.getstrainconcentrationtensor(et, CI, CM, c, 3)
    cmt = mm.getaveragescfromdualequation(a, CI, CM, c)
    k = KM + c * (KI - KM) * (3 * KM + 4 * GM) / (3 * KM + 4 * GM + 3 * (1 - c) * (KI - KM))
    np.testing.assert_allclose(cmt @ HYDRO, 3 * k * HYDRO, rtol=1e-12, atol=1e-12)


def test_mori_tanaka_variants_agree_and_reduce_to_dilute():
    et = mm.geteshelbytensor(1, 1.0, NUM)
    mt = [mm.getstrainconcentrationtensor(et, CI, CM, 0.55, t) for t in (1, 3, 4)]
    np.testing.assert_allclose(mt[1], mt[0], rtol=0, atol=0)
    np.testing.assert_allclose(mt[2], mt[0], rtol=1e-12, atol=1e-14)
    dilute = mm.getstrainconcentrationtensor(et, CI, CM, 0.55)
    np.testing.assert_allclose(mm.getstrainconcentrationtensor(et, CI, CM, 0.0, 3), dilute, rtol=1e-13, atol=1e-15)
    # the inclusion alone has the identity as its concentration tensor; a fraction above 1 is refused
    np.testing.assert_allclose(mm.getstrainconcentrationtensor(et, CI, CM, 1.0, 3), np.eye(6), atol=1e-13)
    assert not mm.getstrainconcentrationtensor(et, CI, CM, 1.7, 3).any()
    assert recorded() == (-2, "Volume fraction vinc not within [0, 1] in GetStrainConcentrationTensor")


def test_lielens_lies_between_mori_tanaka_and_its_inverse():
    et = mm.geteshelbytensor(0, 1.0, NUM)
    c = 0.4
    moduli = []
    for atype in (1, 5, 2):
        a = mm.getstrainconcentrationtensor(et, CI, CM, c, atype)
        moduli.append((mm.getaveragescfromdualequation(a, CI, CM, c) @ HYDRO)[0])
    assert moduli[0] < moduli[1] < moduli[2]
    # at c = 1 the interpolation weight is 1: the inverse Mori-Tanaka tensor, here the identity
    np.testing.assert_allclose(mm.getstrainconcentrationtensor(et, CI, CM, 1.0, 5), np.eye(6), atol=1e-12)


@pytest.mark.parametrize("atype", [-1, 6])
def test_unknown_atype_is_recorded(atype):
    a = mm.getstrainconcentrationtensor(mm.geteshelbytensor(0, 1.0, NUM), CI, CM, 0.3, atype)
    assert not a.any()
    assert recorded() == (-2, "Unknown AType. Please check your input, called by getstrainconcentrationtensor")


def test_phase_average_of_stiffness_and_compliance():
    a = mm.getstrainconcentrationtensor(mm.geteshelbytensor(0, 1.0, NUM), CI, CM, 0.3, 3)
    np.testing.assert_array_equal(mm.getaveragescfromdualequation(a, CI, CM, 0.0), CM)
    np.testing.assert_allclose(mm.getaveragescfromdualequation(a, CI, CM, 0.3), CM + 0.3 * (CI - CM) @ a)
    # with the identity on compliances it is the compliance mixture; fractions outside [0, 1] are refused
    si, sm = np.linalg.inv(CI), np.linalg.inv(CM)
    np.testing.assert_allclose(mm.getaveragescfromdualequation(np.eye(6), si, sm, 0.25), 0.75 * sm + 0.25 * si)
    np.testing.assert_allclose(mm.getaveragescfromdualequation(np.eye(6), si, sm, 1.0), si)
    for vinc in (-2.0, 3.0):
        assert not mm.getaveragescfromdualequation(np.eye(6), si, sm, vinc).any()
        assert recorded()[0] == -2
