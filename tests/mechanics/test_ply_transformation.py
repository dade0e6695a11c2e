"""Transformation matrices, off-axis stiffness, stress rotations, tractions and bases."""
import numpy as np
import pytest

import _qwelta
from mechanics_support import KS_PLY, from_nye, nye, recorded, rotation_z

la = _qwelta.lamina

ANGLES = [0.0, 0.3, -1.1, np.pi / 2, 2.5]
STRESS = (120.0, -30.0, 15.0, 40.0, -25.0, 10.0)  # s11, s22, s33, s12, s13, s23


def plane(v3):
    """(11, 22, 12) of a plane tensor as a 3 x 3 matrix."""
    return np.array([[v3[0], v3[2], 0.0], [v3[2], v3[1], 0.0], [0.0, 0.0, 0.0]])


# ---- transformation matrix -------------------------------------------------------
@pytest.mark.parametrize("tdim", [3, 6])
@pytest.mark.parametrize("theta", ANGLES)
def test_stress_form_expresses_stresses_in_turned_axes(tdim, theta):
    r = rotation_z(theta)
    t = la.getnyetransformationmatrix(theta, tdim, 0, 0)
    if tdim == 6:
        sigma = from_nye(STRESS)
        np.testing.assert_allclose(t @ np.array(STRESS), nye(r.T @ sigma @ r), atol=1e-12)
    else:
        v = np.array([5.0, -2.0, 3.0])
        turned = r.T @ plane(v) @ r
        np.testing.assert_allclose(t @ v, [turned[0, 0], turned[1, 1], turned[0, 1]], atol=1e-12)
    # strain form: the same for tensors whose shear is stored doubled
    e = la.getnyetransformationmatrix(theta, tdim, 0, 1)
    np.testing.assert_allclose(t @ e.T, np.eye(tdim), atol=1e-14)
    # the inverse type is the forward type of the opposite angle, and undoes it
    for tflag in (0, 1):
        inv = la.getnyetransformationmatrix(theta, tdim, 1, tflag)
        np.testing.assert_allclose(inv, la.getnyetransformationmatrix(-theta, tdim, 0, tflag), atol=1e-15)
        np.testing.assert_allclose(inv @ la.getnyetransformationmatrix(theta, tdim, 0, tflag), np.eye(tdim),
                                   atol=1e-14)


def test_transformation_errors():
    t = la.getnyetransformationmatrix(0.4, 4, 0, 0)
    assert t.shape == (4, 4) and not t.any()
    assert recorded() == (-2, "Unsupported dimension in GetNyeTransformationMatrix")
    _qwelta.errorhandling.rsxerr(1)
    # an unknown type is completed as the inverse
    np.testing.assert_array_equal(la.getnyetransformationmatrix(0.4, 6, 5, 0), la.getnyetransformationmatrix(0.4, 6, 1, 0))
    assert recorded() == (-2, "False input for TType in GetNyeTransformationMatrix")
    _qwelta.errorhandling.rsxerr(1)
    # an unknown form leaves the in-plane shear row and column empty
    t = la.getnyetransformationmatrix(0.4, 3, 0, 2)
    c, s = np.cos(0.4), np.sin(0.4)
    np.testing.assert_allclose(t, [[c * c, s * s, 0], [s * s, c * c, 0], [0, 0, 0]], rtol=1e-15)
    assert recorded() == (-2, "False input for TFlag in GetNyeTransformationMatrix")


# ---- off-axis stiffness and compliance --------------------------------------------
@pytest.mark.parametrize("ntens", [3, 6])
def test_zero_angle_gives_the_on_axis_matrices(ntens):
    np.testing.assert_allclose(la.getnyeoffaxissc(0.0, KS_PLY, ntens, 1), la.getnyestiffnessmatrix(KS_PLY, ntens),
                               rtol=1e-15)
    np.testing.assert_allclose(la.getnyeoffaxissc(0.0, KS_PLY, ntens, 0), la.getnyecompliancematrix(KS_PLY, ntens),
                               rtol=1e-15)


@pytest.mark.parametrize("deg", [25.0, 45.0, -70.0, 90.0])
def test_off_axis_stiffness_maps_global_strain_to_global_stress(deg):
    """Rotate the strain into ply axes, apply the on-axis law, rotate the stress back."""
    r = rotation_z(np.radians(deg))  # columns: the ply axes in global components
    c_on = la.getnyestiffnessmatrix(KS_PLY, 6)
    strain = np.array([1e-3, -4e-4, 2e-4, 6e-4, -3e-4, 1e-4])  # engineering shear
    tensor = from_nye(np.r_[strain[:3], strain[3:] / 2])
    ply = r.T @ tensor @ r
    ply_eng = np.r_[nye(ply)[:3], 2 * nye(ply)[3:]]
    expected = nye(r @ from_nye(c_on @ ply_eng) @ r.T)
    c_off = la.getnyeoffaxissc(deg, KS_PLY, 6, 1)
    np.testing.assert_allclose(c_off @ strain, expected, rtol=1e-10, atol=1e-3)
    np.testing.assert_allclose(c_off @ la.getnyeoffaxissc(deg, KS_PLY, 6, 0), np.eye(6), atol=1e-12)
    np.testing.assert_allclose(la.getnyeoffaxissc(deg, KS_PLY, 3, 1) @ la.getnyeoffaxissc(deg, KS_PLY, 3, 0),
                               np.eye(3), atol=1e-12)


@pytest.mark.parametrize("ntens, scflag, message", [
    (4, 1, "Unsupported dimension in GetNyeStiffnessMatrixOff, called by getnyeoffaxissc"),
    (3, 2, "False input for TFlag in GetNyeTransformationMatrix, called by getnyeoffaxissc"),
])
def test_off_axis_errors_give_zeros(ntens, scflag, message):
    out = la.getnyeoffaxissc(30.0, KS_PLY, ntens, scflag)
    assert not out.any()
    assert recorded() == (-2, message)


# ---- stress rotation and tractions -------------------------------------------------
def rodrigues(axis, theta):
    k = np.array([[0, -axis[2], axis[1]], [axis[2], 0, -axis[0]], [-axis[1], axis[0], 0]])
    return np.eye(3) + np.sin(theta) * k + (1 - np.cos(theta)) * k @ k


AXES = [np.array([0.0, 0.0, 1.0]), np.array([1.0, 0.0, 0.0]), np.array([1.0, -2.0, 2.0]) / 3.0]


@pytest.mark.parametrize("axis", AXES)
@pytest.mark.parametrize("theta", [0.0, 0.7, -2.0])
def test_rotated_stresses(axis, theta):
    sigma = from_nye(STRESS)
    r = rodrigues(axis, theta)
    turned = r.T @ sigma @ r
    np.testing.assert_allclose(la.getrotatedstresses(theta, axis, *STRESS), nye(turned), atol=1e-12)
    np.testing.assert_allclose(la.getrotatedstresses(theta, axis, *STRESS, 1), la.voigtnotation(turned), atol=1e-12)
    np.testing.assert_allclose(la.getrotatedstresses(theta, axis, *STRESS, 2), la.cyclicnotation(turned), atol=1e-12)
    # turning back by -theta gives the input
    back = la.getrotatedstresses(-theta, axis, *la.getrotatedstresses(theta, axis, *STRESS))
    np.testing.assert_allclose(back, STRESS, atol=1e-12)
    # tractions on the faces of the turned axes
    for face, rows in ((1, [(0, 0), (0, 1), (0, 2)]), (2, [(1, 1), (0, 1), (1, 2)]), (3, [(2, 2), (0, 2), (1, 2)])):
        tv = la.gettvectorfromarbitraryrotation(theta, axis, *STRESS, face)
        np.testing.assert_allclose(tv, [turned[i, j] for i, j in rows], atol=1e-12)
    np.testing.assert_array_equal(la.gettvectorfromarbitraryrotation(theta, axis, *STRESS),
                                  la.gettvectorfromarbitraryrotation(theta, axis, *STRESS, 3))


@pytest.mark.parametrize("axis", [(1.0, 1.0, 0.0), (0.0, 0.0, 2.0), (-3.0, 0.0, 0.0), (1e-200, -2e-200, 2e-200),
                                  (4e300, 1e300, -8e300), (0.3, -1.7, 0.4)])
@pytest.mark.parametrize("theta", [np.pi / 2, 0.7, -2.0])
def test_an_axis_of_any_length_turns_about_its_direction(axis, theta):
    """The axis is a direction: the rotation is numpy's about the unit axis. Unnormalised, the axis (1, 1, 0)
    at 90 degrees turned the stress below (trace 25) into one of trace 71, and (0, 0, 2) into one of 220."""
    unit = np.array(axis) / np.max(np.abs(axis))
    unit = unit / np.linalg.norm(unit)
    stress = (10.0, 5.0, 10.0, 3.0, 2.0, 1.0)                 # trace 25
    r = rodrigues(unit, theta)
    turned = r.T @ from_nye(stress) @ r
    sv = la.getrotatedstresses(theta, np.array(axis), *stress)
    np.testing.assert_allclose(sv, nye(turned), rtol=0, atol=1e-13 * 25)
    assert sv[:3].sum() == pytest.approx(25.0, rel=1e-14)
    tv = la.gettvectorfromarbitraryrotation(theta, np.array(axis), *stress, 2)
    np.testing.assert_allclose(tv, [turned[1, 1], turned[0, 1], turned[1, 2]], rtol=0, atol=1e-13 * 25)
    assert recorded()[0] == 0


@pytest.mark.parametrize("axis", [(0.0, 0.0, 0.0), (np.nan, 0.0, 1.0), (0.0, np.inf, 0.0), (1.0, 1.0, -np.inf)])
def test_an_axis_without_a_direction_is_refused(axis):
    sv = la.getrotatedstresses(0.5, np.array(axis), *STRESS)
    assert np.isnan(sv).all()
    assert recorded() == (-2, "Rotation axis nrot zero or not finite, called by getrotatedstresses.")
    _qwelta.errorhandling.rsxerr(1)
    tv = la.gettvectorfromarbitraryrotation(0.5, np.array(axis), *STRESS)
    assert np.isnan(tv).all()
    assert recorded() == (-2, "gettvectorfromarbitraryrotation: Rotation axis nrot zero or not finite.")


def test_unknown_face_is_recorded():
    assert not la.gettvectorfromarbitraryrotation(0.3, AXES[0], *STRESS, 4).any()
    assert recorded() == (-2, "Unknown PFlag in GetTVectorFromArbitraryRotation")


@pytest.mark.parametrize("theta", [0.0, np.pi / 2, 0.9, -0.4])
def test_traction_on_plane_turned_about_the_fibres(theta):
    s11, s22, s33, s12, s13, s23 = STRESS
    c, s = np.cos(theta), np.sin(theta)
    normal, along_plane = np.array([0.0, -s, c]), np.array([0.0, c, s])
    t = from_nye(STRESS) @ normal
    expected = [normal @ t, t[0], along_plane @ t]
    np.testing.assert_allclose(la.gettvectoronrotatedxyplane(theta, s22, s33, s12, s13, s23), expected, atol=1e-12)
    if theta == np.pi / 2:
        np.testing.assert_allclose(expected, [s22, -s12, -s23], atol=1e-12)


# ---- arbitrary base --------------------------------------------------------------
C_NYE = la.getnyestiffnessmatrix(KS_PLY, 6)


@pytest.mark.parametrize("scflag", [0, 1])
@pytest.mark.parametrize("ntflag", [0, 1, 2])
def test_identity_base_changes_nothing(scflag, ntflag):
    np.testing.assert_allclose(la.getarbitrarybasesc(C_NYE, np.eye(3), scflag, ntflag), C_NYE, rtol=1e-15)


@pytest.mark.parametrize("deg", [30.0, -50.0])
def test_base_turned_about_the_thickness_axis(deg):
    base = rotation_z(np.radians(deg))  # columns are the new axes
    np.testing.assert_allclose(la.getarbitrarybasesc(C_NYE, base, 1, 1), la.getnyeoffaxissc(-deg, KS_PLY, 6, 1),
                               rtol=1e-10, atol=1e-3)
    s_nye = la.getnyecompliancematrix(KS_PLY, 6)
    np.testing.assert_allclose(la.getarbitrarybasesc(s_nye, base, 0, 1), la.getnyeoffaxissc(-deg, KS_PLY, 6, 0),
                               rtol=1e-10, atol=1e-25)


def test_base_exchanging_axes_2_and_3():
    base = np.array([[1.0, 0, 0], [0, 0, 1.0], [0, 1.0, 0]])  # columns e1, e3, e2
    p = [0, 2, 1, 4, 3, 5]  # (11, 33, 22, 13, 12, 23)
    np.testing.assert_allclose(la.getarbitrarybasesc(C_NYE, base, 1, 1), C_NYE[np.ix_(p, p)], rtol=1e-15)
    cyc = la.flipvoigtcyclicnotation(la.flipvoigtnyenotation(C_NYE), 2)
    np.testing.assert_allclose(la.flipvoigtcyclicnotation(la.getarbitrarybasesc(cyc, base, 1, 2), 1),
                               la.flipvoigtnyenotation(C_NYE[np.ix_(p, p)]), rtol=1e-15)


@pytest.mark.parametrize("phixy, expected", [(0.0, np.pi / 2), (np.pi / 6, 2 * np.pi / 3),
                                             (5 * np.pi / 6, np.pi / 3), (-0.4, np.arccos(-np.sin(0.4)))])
@pytest.mark.parametrize("clockwise", [0, 1])
def test_plane_angle_from_the_xz_plane(phixy, expected, clockwise):
    assert la.getphimeasuredfromxzplane(phixy, clockwise) == pytest.approx(expected, abs=1e-12)


def test_compliance_in_a_base_stays_the_inverse_of_the_stiffness():
    base = rodrigues(AXES[2], 0.8)
    s_nye = la.getnyecompliancematrix(KS_PLY, 6)
    c_base = la.getarbitrarybasesc(C_NYE, base, 1, 1)
    s_base = la.getarbitrarybasesc(s_nye, base, 0, 1)
    np.testing.assert_allclose(c_base @ s_base, np.eye(6), atol=1e-12)
