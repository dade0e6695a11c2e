"""Strains through the thickness and the bottom and top stresses of the plies."""
import numpy as np
import pytest

import _qwelta
from mechanics_support import recorded, rotation_z

lam = _qwelta.laminate

SE = np.array([1e-3, -5e-4, 2e-4, 0.8, -0.3, 0.5])  # mid-plane strains, curvatures (1/m)


def test_strain_is_linear_through_the_thickness():
    z = np.array([-1e-3, 0.0, 2.5e-4, 1e-3])
    got = lam.getplystrain(SE, z)
    np.testing.assert_allclose(got, SE[:3, None] + np.outer(SE[3:], z), rtol=1e-15)


def ply_axes(eps, deg):
    """Engineering strains (x, y, xy) expressed in axes turned by deg."""
    t = np.array([[eps[0], eps[2] / 2, 0], [eps[2] / 2, eps[1], 0], [0, 0, 0]])
    r = rotation_z(np.radians(deg))
    p = r.T @ t @ r
    return np.array([p[0, 0], p[1, 1], 2 * p[0, 1]])


@pytest.mark.parametrize("reference", [0.0, 1e-4])
def test_section_strain_in_ply_axes(reference):
    angles = np.array([0.0, 90.0, 45.0, -30.0])
    thick = np.array([1e-4, 2e-4, 1e-4, 1.5e-4])
    got = lam.getsectionstrain(SE, angles, thick, reference=reference)
    assert got.shape == (3, 12)
    edges = np.r_[0.0, np.cumsum(thick)] - thick.sum() / 2 - reference
    for k, deg in enumerate(angles):
        for j, z in enumerate((edges[k], (edges[k] + edges[k + 1]) / 2, edges[k + 1])):
            laminate = SE[:3] + z * SE[3:]
            np.testing.assert_allclose(got[:, 3 * k + j], ply_axes(laminate, deg), rtol=1e-12, atol=1e-18)
    # a 90 degree ply swaps the normal strains and turns the sign of the shear
    bottom90 = SE[:3] + (edges[1]) * SE[3:]
    np.testing.assert_allclose(got[:, 3], [bottom90[1], bottom90[0], -bottom90[2]], rtol=1e-12, atol=1e-18)


def test_bottom_and_top_stresses_of_the_plies():
    points = np.arange(1.0, 10.0)  # nine points: three per ply
    sestress = np.vstack([points * (c + 1) for c in range(6)])
    sbt = lam.getplybottomtopstress(sestress, np.array([3, 3, 3], np.int32))
    np.testing.assert_array_equal(sbt[0], [1, 3, 4, 6, 7, 9])
    np.testing.assert_array_equal(sbt[5], 6 * np.array([1, 3, 4, 6, 7, 9]))
    sbt = lam.getplybottomtopstress(sestress[:, :6], np.array([2, 4], np.int32))
    np.testing.assert_array_equal(sbt[0], [1, 2, 3, 6])


@pytest.mark.parametrize("counts, npoints", [([3, 0, 3], 6), ([3, 3], 9), ([3, 3, 3], 6), ([-1, 4], 3)])
def test_point_counts_that_do_not_fit_are_rejected(counts, npoints):
    sbt = lam.getplybottomtopstress(np.ones((6, npoints)), np.array(counts, np.int32))
    assert not sbt.any()
    assert recorded() == (-2, "Unsupported section points in GetPlyBottomTopStress")
