"""Transverse stresses of shell elements recovered from their nodal motion by equilibrium."""
import sys
from pathlib import Path

import numpy as np
import pytest

import _qwelta
from error_support import message

sys.path.insert(0, str(Path(__file__).parents[1] / "mechanics"))
from laminate_support import bending_shear_coefficients, stack  # noqa: E402
from mechanics_support import KS_PLY  # noqa: E402
from test_shell_kinematics import QUAD8

eh = _qwelta.elementhandling
lam = _qwelta.laminate

T = 2e-3                                                     # thickness of the single ply
E, NU = 70e9, 0.3
G = E / (2 * (1 + NU))
TRIA6 = [(0, 0), (1, 0), (0, 1), (0.5, 0), (0.5, 0.5), (0, 0.5)]
ESP = 3                                                      # section points per ply


class Case:
    """Two element slots of one section (a single isotropic ply unless plies are
    given); slot 1 an 8-node square of side 2."""

    def __init__(self, kind=4, natural=QUAD8, curvatures=(0.0, 0.0), plies=None):
        if plies is None:
            plies = (np.array([E, E, E, NU, NU, NU, G, G, G]).reshape(9, 1), np.zeros(1), np.full(1, T))
        elastic, angles, thick = plies
        nply = len(angles)
        self.sectionlist = np.arange(1, nply + 1, dtype=np.int32).reshape(nply, 1, order="F")
        self.plyorientation = np.asfortranarray(np.reshape(angles, (nply, 1)))
        self.plythickness = np.asfortranarray(np.reshape(thick, (nply, 1)))
        self.plyelastic = np.asfortranarray(np.reshape(elastic, (9, nply, 1)))
        self.plyzcoord = lam.getsectionzcoord(self.sectionlist, self.plythickness)
        self.sehmatrix = lam.getsectionhmatrix(self.sectionlist, self.plyorientation, self.plythickness,
                                               self.plyelastic)
        self.sefmatrix = lam.getsectionfmatrix(self.sectionlist, self.plyorientation, self.plythickness,
                                               self.plyzcoord, self.plyelastic)
        self.tnormal = np.zeros((2 * nply + 1, 2), order="F")
        self.tshear = np.zeros((ESP * nply, 2, 4, 2), order="F")
        self.coords = np.zeros((3, 8, 2), order="F")
        for k, (a, b) in enumerate(natural):
            self.coords[:2, k, 0] = (a, b)
        self.motion = np.zeros((6, 8, 2), order="F")
        self.sestress = np.zeros((6, ESP * nply, 4, 2), order="F")
        self.esp = np.full(2, ESP, np.int32)
        self.curv = np.zeros((2, 2), order="F")
        self.curv[:, 0] = curvatures
        self.kind = np.array([kind, 4], np.int32)
        self.n = len(natural)

    @property
    def h22(self):
        return self.sehmatrix[1, 1, 0]

    def move(self, field):
        """Nodal motion (u, v, w, theta1, theta2) from field(x, y) at the element's nodes."""
        for k in range(self.n):
            self.motion[:5, k, 0] = field(*self.coords[:2, k, 0])

    def run(self, gpid=1, itnsflag=1, itshrflag=1, elemid=1, **dims):
        self.tnormal, self.tshear = eh.getshelltransversestresses(
            self.tnormal, self.tshear, self.coords, self.motion, self.sestress, self.sehmatrix, self.sefmatrix,
            self.plyorientation, self.plythickness, self.plyzcoord, self.plyelastic, self.esp, self.curv, self.kind,
            self.sectionlist, elemid, gpid, 1, itnsflag, itshrflag, **dims)
        return self.tnormal, self.tshear


def bending(c):
    """w = c x^2 / 2 without rotations: gamma_xz = c x, so the shear force changes at the rate H22 c."""
    return lambda x, y: (0.0, 0.0, 0.5 * c * x * x, 0.0, 0.0)


def uniform_shear(gxz, gyz):
    """w = gxz x and theta1 = -gyz: constant transverse shear strains."""
    return lambda x, y: (0.0, 0.0, gxz * x, -gyz, 0.0)


@pytest.mark.parametrize("natural, kind, gpid", [(QUAD8, 4, 1), (QUAD8, 5, 3), (TRIA6, 8, 2)])
def test_shear_stress_of_a_single_ply_is_parabolic(natural, kind, gpid):
    case = Case(kind, natural)
    case.move(uniform_shear(1e-4, 3e-4))
    _, tshear = case.run(gpid=gpid, itnsflag=0)
    ryz, rxz = case.sehmatrix[:, :, 0] @ [3e-4, 1e-4]
    # Bottom, middle and top of the ply: zero at the faces, 3/2 of the mean in the middle.
    np.testing.assert_allclose(tshear[:, :, gpid - 1, 0], [[0, 0], [1.5 * ryz / T, 1.5 * rxz / T], [0, 0]],
                               atol=1e-9 * abs(rxz) / T)
    assert not np.any(np.delete(tshear, gpid - 1, axis=2))
    assert not np.any(case.tnormal)


@pytest.mark.parametrize("itnsflag", [1, 2])
def test_normal_stress_balances_the_shear_force_change(itnsflag):
    case = Case()
    c = 0.01
    case.move(bending(c))
    tnormal, tshear = case.run(itnsflag=itnsflag, itshrflag=0)
    # Zero at the bottom face, -dQx/dx at the top and half of it in the middle of a single ply.
    np.testing.assert_allclose(tnormal[:, 0], [0.0, -0.5 * case.h22 * c, -case.h22 * c], rtol=1e-9, atol=1e-12)
    assert not np.any(tnormal[:, 1]) and not np.any(tshear)


def test_slightly_curved_element_approaches_the_flat_profile():
    flat, curved = Case(), Case(curvatures=(1e-9, -2e-9))
    for case in (flat, curved):
        case.move(bending(0.01))
        case.sestress[:2] = 5e6                          # membrane stresses of every slot
        case.run(gpid=2)
    np.testing.assert_allclose(curved.tnormal, flat.tnormal, rtol=1e-6, atol=1e-6 * flat.h22 * 0.01)
    np.testing.assert_allclose(curved.tshear, flat.tshear, rtol=1e-6, atol=1e-3)


ANGLE_PLY_SECTIONS = [stack(angles, t, KS_PLY) for angles, t in (([30.0, -30.0], 1e-3),
                                                                  ([30.0, -30.0, -30.0, 30.0], 0.5e-3),
                                                                  ([0.0, 45.0], 1e-3))]


@pytest.mark.parametrize("plies", ANGLE_PLY_SECTIONS)
def test_angle_ply_shear_stress_is_the_equilibrium_recovery(plies):
    """Uniform transverse shear strains on a flat element: at the bottom, middle
    and top of every ply the ply-axis shear stresses are the equilibrium
    recovery written in the test, turned by the ply angle; an element of
    vanishing curvature gives the same."""
    flat, curved = Case(plies=plies), Case(plies=plies, curvatures=(1e-6, -2e-6))
    for case in (flat, curved):
        case.move(uniform_shear(1e-4, 3e-4))
        case.run(gpid=2, itnsflag=0)
    r = flat.sehmatrix[:, :, 0] @ [3e-4, 1e-4]          # (Qy, Qx)
    z = flat.plyzcoord[:, 0]
    f = bending_shear_coefficients(plies, z)
    expected = []
    for k, deg in enumerate(plies[1]):
        c, s = np.cos(np.radians(deg)), np.sin(np.radians(deg))
        for p in (2 * k, 2 * k + 1, 2 * k + 2):
            tau = np.array([[f[1, 1, p], f[2, 0, p]], [f[2, 1, p], f[0, 0, p]]]) @ r
            expected.append(np.array([[c, -s], [s, c]]) @ tau)
    scale = np.abs(r).max() / z[-1]
    np.testing.assert_allclose(flat.tshear[:, :, 1, 0], expected, atol=1e-8 * scale)
    np.testing.assert_allclose(curved.tshear, flat.tshear, atol=1e-5 * scale)


@pytest.mark.parametrize("plies", ANGLE_PLY_SECTIONS)
def test_angle_ply_normal_stress_of_a_flat_and_a_slightly_curved_element(plies):
    flat, curved = Case(plies=plies), Case(plies=plies, curvatures=(1e-6, -2e-6))
    for case in (flat, curved):
        case.move(lambda x, y: (0.0, 0.0, 0.005 * x * x + 0.003 * x * y, 0.0, 0.0))
        case.run(itshrflag=0)
    scale = np.abs(flat.tnormal).max()
    assert scale > 0.0
    np.testing.assert_allclose(curved.tnormal, flat.tnormal, atol=1e-5 * scale)


def test_filled_stores_are_kept():
    case = Case()
    case.move(bending(0.01))
    first, _ = case.run(itshrflag=0)
    first = first.copy()
    case.move(bending(0.05))
    again, _ = case.run(itshrflag=0)
    np.testing.assert_array_equal(again, first)


def unchanged(case, **kw):
    before_n, before_s = case.tnormal.copy(), case.tshear.copy()
    tnormal, tshear = case.run(**kw)
    return np.array_equal(tnormal, before_n) and np.array_equal(tshear, before_s)


@pytest.mark.parametrize("kind", [7, 9, 11, 0, 6])
def test_other_element_kinds_are_left_alone(kind):
    case = Case(kind)
    case.move(bending(0.01))
    assert unchanged(case)


def test_four_node_shell_recovered_only_with_mid_side_nodes_and_motion():
    case = Case(kind=1)
    case.move(uniform_shear(1e-4, 0.0))
    case.motion[:, 4:, 0] = 0.0
    assert unchanged(case)                               # no mid-side motion
    case.move(uniform_shear(1e-4, 0.0))
    saved = case.coords[:, 4:, 0].copy()
    case.coords[:, 4:, 0] = 0.0
    assert unchanged(case)                               # no mid-side nodes
    case.coords[:, 4:, 0] = saved
    _, tshear = case.run()
    assert tshear[1, 1, 0, 0] > 0.0


def test_zero_motion_leaves_the_stores():
    assert unchanged(Case())


@pytest.mark.parametrize("kw", [dict(elemid=3), dict(elemid=-1), dict(gpid=5), dict(gpid=0)])
def test_slots_outside_the_tables_are_recorded(record, kw):
    case = Case()
    case.move(bending(0.01))
    assert unchanged(case, **({"itnsflag": 0} if "gpid" in kw else {}), **kw)
    assert record.errstat == -2
    assert message() == ("getshelltransversestresses: Element, section or dimensions outside the tables."
                         if "elemid" in kw else
                         "getshelltransversestresses: Integration or section points outside the tables.")


def test_element_slot_zero_ends_silently(record):
    case = Case()
    case.move(bending(0.01))
    assert unchanged(case, elemid=0)
    assert record.errstat == 0


def test_ply_count_that_does_not_fit_the_section_points_is_recorded(record):
    case = Case()
    case.move(bending(0.01))
    # Two plies against three section points (a two-ply section has five).
    case.sectionlist = np.ones((2, 1), np.int32, order="F")
    case.plyorientation = np.zeros((2, 1), order="F")
    case.plythickness = np.full((2, 1), T / 2, order="F")
    case.plyelastic = np.asfortranarray(np.repeat(case.plyelastic, 2, axis=1))
    assert unchanged(case)
    assert record.errstat == -2


@pytest.mark.parametrize("bad", [np.nan, np.inf, -np.inf])
@pytest.mark.parametrize("place", [1, 2])
def test_a_curvature_that_is_not_finite_is_refused_and_the_stores_kept(record, place, bad):
    """A NaN curvature made the element count as flat, or was lost in the ordering of the
    pair: finite stresses with no error. Its place is within the element's own pair."""
    curvatures = [1e-9, -2e-9]
    curvatures[place - 1] = bad
    case = Case(curvatures=curvatures)
    case.move(bending(0.01))
    assert unchanged(case)
    assert record.errstat == -2
    assert message() == "elemcurvatures not finite in GetShellTransverseStresses."
    assert int(_qwelta.errorhandling.errintv[0]) == place
