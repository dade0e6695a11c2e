"""Through-thickness coordinates, sublaminate stacks, ply angle steps and the
interface factors."""
import numpy as np
import pytest

import _qwelta
from mechanics_support import KS_PLY, recorded

la, lam = _qwelta.lamina, _qwelta.laminate

THICK = np.array([0.2, 0.3, 0.1, 0.4])


@pytest.mark.parametrize("iply, zpos, expected", [
    (1, 0, -0.5), (1, 1, -0.4), (1, 2, -0.3), (2, 1, -0.15), (3, 2, 0.1), (4, 2, 0.5), (4, 7, 0.1), (4, -1, 0.1),
])
def test_ply_coordinates(iply, zpos, expected):
    assert lam.getplyzcoord(THICK, iply, zpos) == pytest.approx(expected, abs=1e-15)
    assert lam.getplyzcoord(THICK, iply, zpos, refoffset=0.25) == pytest.approx(expected - 0.25, abs=1e-15)


def test_single_ply_coordinates():
    assert [lam.getplyzcoord(np.array([2.0]), 1, z) for z in (0, 1, 2)] == [-1.0, 0.0, 1.0]


@pytest.mark.parametrize("iply", [0, 5, -3])
def test_ply_index_outside_the_stack_is_rejected(iply):
    assert lam.getplyzcoord(THICK, iply, 1) == 0.0
    assert recorded() == (-2, "Unsupported ply index in GetPlyZCoord")


def test_section_coordinates():
    fill = 2**31 - 1
    lists = np.array([[1, 1, fill], [4, 5, 6], [fill, fill, fill], [fill, 7, 8]], np.int32).T
    thick = np.array([[0.2, 0.3, 9.0], [0.1, 0.1, 0.2], [1.0, 1.0, 1.0], [5.0, 0.5, 0.5]]).T
    z = lam.getsectionzcoord(lists, thick)
    assert z.shape == (7, 4)
    np.testing.assert_allclose(z[:, 0], [-0.25, -0.15, -0.05, 0.1, 0.25, 0, 0], atol=1e-15)
    np.testing.assert_allclose(z[:, 1], [-0.2, -0.15, -0.1, -0.05, 0.0, 0.1, 0.2], atol=1e-15)
    assert not z[:, 2].any() and not z[:, 3].any()  # empty, and led by the fill value
    z = lam.getsectionzcoord(np.array([[1, 2], [0, 9]], np.int32), np.ones((2, 2)), defint=0)
    np.testing.assert_allclose(z[:, 0], [-0.5, 0.0, 0.5, 0.0, 0.0])
    np.testing.assert_allclose(z[:, 1], [-1.0, -0.5, 0.0, 0.5, 1.0])


@pytest.mark.parametrize("thick, intface, expected", [
    ([0.1, 0.1], 1, (2, 2)),       # equal: the plies above
    ([0.1, 0.3], 1, (1, 1)),       # thicker upper side: the plies below
    ([0.375, 0.125, 0.125, 0.125], 1, (2, 4)),
    ([0.1, 0.1, 0.1, 0.3], 2, (1, 2)),
])
def test_thinner_side_of_an_interface(thick, intface, expected):
    assert tuple(lam.getsublaminatestack(np.array(thick), intface)) == expected


def test_interface_outside_the_stack_is_rejected():
    assert not lam.getsublaminatestack(THICK, 7).any()
    assert recorded()[0] == -2


@pytest.mark.parametrize("luflag, iply, expected", [(0, 1, 0.0), (0, 3, -90.0), (1, 2, 90.0), (1, 4, 0.0)])
def test_angle_step_to_a_neighbour(luflag, iply, expected):
    assert lam.getdangle(np.array([0.0, 45.0, -45.0, 90.0]), luflag, iply) == expected
    assert recorded()[0] == 0


def test_angle_step_errors():
    assert lam.getdangle(np.array([0.0, 45.0]), 2, 1) == 0.0
    assert recorded() == (-3, "Error: Default case in GetdAngle. Please check your input parameters.")
    _qwelta.errorhandling.rsxerr(1)
    assert lam.getdangle(np.array([0.0, 45.0]), 0, 3) == 0.0
    assert recorded() == (-2, "Unsupported ply index in GetdAngle")


def test_interface_factors():
    q = la.getnyestiffnessmatrix(KS_PLY, 3)
    g13, g23 = 4.55e9, 3.3e9
    # equal plies without an angle step: no mismatch, unit shear factors
    np.testing.assert_allclose(lam.getchaidelamfactors(q, q, 0.0, 1e-4, 1e-4, g23, g23, g13, g13), [0, 1, 1],
                               atol=1e-15)
    # a 90 degree step turns the upper 11-stiffness into its 22-stiffness
    f = lam.getchaidelamfactors(q, q, 90.0, 1e-4, 2e-4, g23, g23, g13, g13)
    np.testing.assert_allclose(f, [0.5, 0.5 * (1 + g23 / g13), 0.5 * (1 + g13 / g23)], rtol=1e-12)
    # 45 degrees: the turned 11-stiffness of the upper ply is its off-axis one
    f = lam.getchaidelamfactors(q, q, 45.0, 1e-4, 1e-4, g23, g23, g13, g13)
    u11 = la.getnyeoffaxissc(45.0, KS_PLY, 3, 1)[0, 0]
    assert f[0] == pytest.approx((q[0, 0] - u11) / (q[0, 0] - q[1, 1]), rel=1e-12)
    # an upper 22-stiffness equal to the lower 11-stiffness gives 0
    qu = q.copy()
    qu[1, 1] = q[0, 0]
    assert lam.getchaidelamfactors(q, qu, 30.0, 1e-4, 1e-4, g23, g23, g13, g13)[0] == 0.0
