"""Through-thickness coordinates, sublaminate stacks, ply angle steps and the
interface factors."""
import numpy as np
import pytest

import _qwelta
from laminate_support import assert_ply_refused, ply_refusal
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


# Every lamination routine that takes a ply-thickness list, called on a three-ply stack (0, 45, 90 degrees).
SE = np.array([1e-3, -2e-4, 5e-4, 0.3, -0.1, 0.2])
THICKNESS_ROUTINES = {
    "GetAMatrix": lambda e, a, t: lam.getamatrix(e, a, t),
    "GetBMatrix": lambda e, a, t: lam.getbmatrix(e, a, t),
    "GetDMatrix": lambda e, a, t: lam.getdmatrix(e, a, t),
    "GetSubLaminateXMatrix": lambda e, a, t: lam.getsublaminatexmatrix("D", e, a, t, np.array([1, 3], np.int32)),
    "GetEffectivePlateStiffness": lambda e, a, t: lam.geteffectiveplatestiffness(e, a, t),
    "GetVMatrix": lambda e, a, t: lam.getvmatrix(a, t),
    "GetDecoupAngle": lambda e, a, t: lam.getdecoupangle(e, a, t),
    "GetPlyZCoord": lambda e, a, t: lam.getplyzcoord(t, 1, 2),
    "GetSubLaminateStack": lambda e, a, t: lam.getsublaminatestack(t, 1),
    "GetSectionStrain": lambda e, a, t: lam.getsectionstrain(SE, a, t),
    "GetSectionZCoord": lambda e, a, t: lam.getsectionzcoord(np.arange(1, 4, dtype=np.int32).reshape(3, 1),
                                                             t.reshape(3, 1)),
}


def three_plies(thick):
    return np.tile(KS_PLY.reshape(9, 1), (1, 3)), np.array([0.0, 45.0, 90.0]), np.array(thick, float)


@pytest.mark.parametrize("routine", sorted(THICKNESS_ROUTINES))
@pytest.mark.parametrize("ply, bad", [(1, -1e-4), (2, np.nan), (3, np.inf), (2, -np.inf), (3, -1e-300)])
def test_a_negative_or_non_finite_ply_thickness_is_refused(routine, ply, bad):
    """A negative thickness turned a ply's stiffness around ([0/90] with (0.1, -0.1) gave A22 < 0 and A66 = 0
    with errstat 0) and a NaN one spread through every result: refused naming the ply, the result zero."""
    thick = [1e-4, 2e-4, 1.5e-4]
    thick[ply - 1] = bad
    got = THICKNESS_ROUTINES[routine](*three_plies(thick))
    section = " (section 1)" if routine == "GetSectionZCoord" else ""
    assert recorded() == (-2, ply_refusal("thickness", ply, routine, section))
    assert not np.any(np.asarray(got))


ANGLE_ROUTINES = sorted(set(THICKNESS_ROUTINES) - {"GetPlyZCoord", "GetSubLaminateStack", "GetSectionZCoord"})


@pytest.mark.parametrize("routine", ANGLE_ROUTINES)
@pytest.mark.parametrize("ply, bad", [(1, np.nan), (2, np.inf), (3, -np.inf)])
def test_a_non_finite_ply_angle_is_refused(routine, ply, bad):
    """A NaN angle gave a NaN A matrix, and a dominant direction of 0 degrees, with errstat 0."""
    assert_ply_refused(routine, THICKNESS_ROUTINES[routine], three_plies([1e-4, 2e-4, 1.5e-4]), "angle", ply, bad)


# The lamination parameters divide by h, h^2 and h^3, the plate stiffness by sqrt(D11 D22) and the dominant
# direction weighs each ply by its share t_k / h: a stack without thickness has none of them.
ZERO_TOTAL_ROUTINES = ["GetVMatrix", "GetEffectivePlateStiffness", "GetDecoupAngle"]


@pytest.mark.parametrize("routine", ZERO_TOTAL_ROUTINES)
def test_a_laminate_of_zero_thickness_is_refused(routine):
    got = THICKNESS_ROUTINES[routine](*three_plies([0.0, -0.0, 0.0]))
    assert recorded() == (-2, f"Laminate of zero thickness, called by {routine.lower()}.")
    assert not np.any(np.asarray(got))


def test_stiffness_integrals_of_a_laminate_of_zero_thickness_are_zero():
    for routine in ("GetAMatrix", "GetBMatrix", "GetDMatrix", "GetSubLaminateXMatrix"):
        assert not THICKNESS_ROUTINES[routine](*three_plies([0.0, 0.0, 0.0])).any()
    assert recorded()[0] == 0


@pytest.mark.parametrize("routine", sorted(THICKNESS_ROUTINES))
@pytest.mark.parametrize("thick", [[1e-4, 0.0, 2e-4], [0.0, 1e-4, -0.0]])
def test_a_zero_ply_thickness_stays_accepted(routine, thick):
    got = THICKNESS_ROUTINES[routine](*three_plies(thick))
    assert recorded()[0] == 0
    assert np.all(np.isfinite(np.asarray(got)))


def test_the_refusal_names_the_ply_in_the_whole_stack_and_its_section():
    """Only the plies a routine uses are checked, and named by their place in the list it was given."""
    elastic, angles, _ = three_plies([0.0] * 3)
    thick = np.array([1e-4, 2e-4, np.nan])
    np.testing.assert_array_equal(lam.getsublaminatexmatrix("A", elastic, angles, thick, np.array([1, 2], np.int32)),
                                  lam.getamatrix(elastic[:, :2], angles[:2], thick[:2]))
    assert recorded()[0] == 0
    assert not lam.getsublaminatexmatrix("A", elastic, angles, thick, np.array([2, 3], np.int32)).any()
    assert recorded() == (-2, "Thickness of ply 3 < 0 or not finite, called by getsublaminatexmatrix.")


def test_section_coordinates_refuse_a_ply_of_a_later_section():
    """The positions past a section's last ply are not read; a bad ply of section 2 zeroes every section."""
    fill = 2**31 - 1
    lists = np.array([[1, 1, fill], [4, 5, 6]], np.int32).T
    thick = np.array([[0.2, 0.3, np.nan], [0.1, 0.1, 0.2]]).T
    z = lam.getsectionzcoord(lists, thick)
    assert recorded()[0] == 0
    np.testing.assert_allclose(z[:, 0], [-0.25, -0.15, -0.05, 0.1, 0.25, 0, 0], atol=1e-15)
    thick[1, 1] = -0.1
    assert not lam.getsectionzcoord(lists, thick).any()
    assert recorded() == (-2, "Thickness of ply 2 (section 2) < 0 or not finite, called by getsectionzcoord.")
