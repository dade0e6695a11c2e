"""Damage sites growing in relaxation steps, through the explicit and the implicit damage field.

The job: the example's deck and cards, a matrix criterion with the crack-band evolution, and the steps
Setup-QWL_INITIALIZATION (kind 0), Load (kind 1) and two Relax-QWL_RELAXATION (kind 4). Points of ply 1 fail
in the matrix under sigma_22 = 80 MPa in the load step (Yt = 40) and grow the damage sites in the relaxation
steps. Every zone of the records is compared with a hand count: the failed points' offsets from the centre of
the site they grow, in the axes of its zones (turned by the site angle plus twice the ply angle), their largest
magnitudes as half-axes, the damage card's zones kept where larger."""
import math
import pathlib
import shutil

import numpy as np
import pytest

import _qwelta as q

EXAMPLE = pathlib.Path(__file__).resolve().parents[2] / "examples" / "solver_job"
top, err, dd = q.toplevel, q.errorhandling, q.damagedata
LAYUP = [0.0, 45.0, -45.0, 90.0, 90.0, -45.0, 45.0, 0.0]
MATERIAL = "+Failure\n0,0,9,0,0\n+Failure, TYPE=EVOLUTION\n0,0,2,0,0\n+Fracture\n0, .25, .8, .6, .6\n"
STEPS = ("*Step, name=Setup-QWL_INITIALIZATION\n*Static\n*End Step\n*Step, name=Load\n*Static\n*End Step\n"
         "*Step, name=Relax-QWL_RELAXATION\n*Static\n*End Step\n*Step, name=Relax-QWL_RELAXATION\n*Static\n*End Step\n")
CARD_DELAMINATION = (8.0, 5.0)   # interface 4 of site 1
EYE = np.eye(3)
ZONES = ("generaldds", "fiberdds", "matrixdds", "delamdds", "coredds")


def reset():
    q.datahandling.deallocall()
    top.uexternaldb_iocontrol(3, 0, [0.0, 0.0], 0.0, 1, 1)
    err.rsxerr(1)


@pytest.fixture
def job(tmp_path):
    """The example's deck and cards with the matrix criterion and the four steps; records released around."""
    reset()
    where = tmp_path / "job"
    shutil.copytree(EXAMPLE, where)
    card = where / "MaterialCard.qwl"
    card.write_text(card.read_text().replace("++End Material", MATERIAL + "++End Material"))
    deck = (where / "plate.inp").read_text()
    (where / "plate.inp").write_text(deck[:deck.index("*Step")] + STEPS)
    yield where
    reset()


def second_site(where, centre, matrix=None):
    """A second damage block: its centre (x, y) and, when given, the matrix zone (a, b) of ply 1."""
    zone = f"+Abstraction, TYPE=Matrix\n1, {matrix[0]}, {matrix[1]}, 0\n" if matrix else ""
    with open(where / "DamageCard.qwl", "a") as card:
        card.write(f"++Begin Damage, DmgID=2\n+Position\n{centre[0]}, {centre[1]}, 0.0, 0.0\n{zone}++End Damage\n")


def site_angle(where, angle):
    card = where / "DamageCard.qwl"
    card.write_text(card.read_text().replace("50.0, 10.0, 0.0, 0.0", f"50.0, 10.0, 0.0, {angle}"))


class Explicit:
    """vusdfld_dmg: one point per block, its stress and strain in the table."""

    def start(self, where):
        q.jobdata.jobfilepath, q.jobdata.joboutdir = str(where / "plate"), str(where)
        top.vexternaldb_iocontrol(0, np.array([0, 0, 1, 0], np.int32), np.zeros(3))

    def call(self, state, kstep, ply, xy, s22):
        stress = np.array([[0.0, s22, 0.0, 0.0, 0.0, 0.0]])
        statenew, _ = top.vusdfld_dmg(3, 3, np.array([1], np.int32), 1, ply, 1, kstep, np.array([293.0]), 0.2, 1.0,
                                      0.1, "QI_CFRP", np.array([[*xy, 0.0]]), EYE[None], EYE[None],
                                      np.full((1, 3), 0.3), np.zeros(1), state[None], stress, stress / 10300.0,
                                      np.zeros((1, 7)))
        return statenew[0]


class Implicit:
    """usdfld_dmg: the ply stress in the damage state block, as the material point leaves it."""

    def start(self, where):
        q.jobdata.jobfilepath, q.jobdata.joboutdir = str(where / "plate"), str(where)
        top.uexternaldb_iocontrol(0, 0, [0.0, 0.0], 0.0, 1, 1)

    def call(self, state, kstep, ply, xy, s22):
        state = state.copy()
        state[1] = s22
        _, statev, _ = top.usdfld_dmg(np.zeros(7), state, 1.0, EYE, EYE, 0.3, np.zeros(2), 0.1, "QI_CFRP", "", 1, 1,
                                      ply, 1, kstep, 2, 3, 3, np.array([*xy, 0.0]), 0, 0, 0, 0)
        return statev


FRONTS = [Explicit(), Implicit()]


def fail_and_relax(front, points, ply=1):
    """Each point of `points` ({relaxation step: [(x, y), ...]}) through set-up and load (sigma_22 rising to 80),
    then one call in its relaxation step; the matrix flag of each after the load."""
    flags = []
    for kstep, where in points.items():
        for xy in where:
            state = front.call(np.zeros(40), 1, ply, xy, 0.0)
            for s22 in (20.0, 44.0, 60.0, 80.0):
                state = front.call(state, 2, ply, xy, s22)
            flags.append(state[8])
            front.call(state, kstep, ply, xy, 0.0)
    return flags


def records():
    return {name: getattr(dd, name)[:2].copy() for name in ZONES}


def assert_zones(got, expected):
    """Every zone of every kind, ply and site as the hand count has it (the grown ones within rounding)."""
    for name in ZONES:
        np.testing.assert_allclose(got[name], expected[name], rtol=1e-12, atol=1e-12, err_msg=name)


def card_zones(nsites=1):
    """The zones the damage card gives: the delamination of interface 4 of site 1."""
    zones = {name: np.zeros((2, 8, nsites)) for name in ZONES}
    zones["delamdds"] = np.zeros((2, 7, nsites))
    zones["delamdds"][:, 3, 0] = CARD_DELAMINATION
    return zones


def half_axes(points, centre, angle, start=(0.0, 0.0)):
    """The largest offsets of the points from the centre along the axes turned by `angle` degrees."""
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    a, b = start
    for x, y in points:
        dx, dy = x - centre[0], y - centre[1]
        a, b = max(a, abs(dx * c + dy * s)), max(b, abs(-dx * s + dy * c))
    return a, b


def matrix_flag_of_a_fresh_point(xy, ply=1):
    sdv = np.zeros(12)
    q.damage.getdamagefromdds(sdv, np.array([*xy, 0.0]), EYE, ply, 1)
    return sdv[2]


@pytest.mark.parametrize("front", FRONTS, ids=["explicit", "implicit"])
def test_relaxation_grows_the_sites_zones_from_its_centre_and_keeps_the_card_zones(job, front):
    """The failed points (56, 13), then (58, 9) and (49, 16) grow the matrix zone of ply 1 to their offsets from
    the site's centre (50, 10): [8, 6] (before: [58, 16], their offsets from the origin); the card's 8 x 5
    delamination between plies 4 and 5 stays (before: [0, 0] after the first growth)."""
    front.start(job)
    assert int(err.errstat) == 0 and q.jobdata.stepid.tolist() == [0, 1, 4, 4]
    points = {3: [(56.0, 13.0)], 4: [(58.0, 9.0), (49.0, 16.0)]}
    assert fail_and_relax(front, points) == [1.0, 1.0, 1.0]
    expected = card_zones()
    expected["matrixdds"][:, 0, 0] = half_axes([p for ps in points.values() for p in ps], (50.0, 10.0), 0.0)
    assert tuple(expected["matrixdds"][:, 0, 0]) == (8.0, 6.0)
    assert_zones(records(), expected)
    # the delaminations lie along the lower ply of their interface
    np.testing.assert_array_equal(dd.delamdds[2, :, 0], LAYUP[:7])
    assert int(err.errstat) == 0
    # the zone grown holds the points within [8, 6] of the centre, and no longer a point 40 mm away
    inside, outside = [(57.9, 10.0), (50.0, 15.9), (45.0, 6.0)], [(58.1, 10.0), (50.0, 16.1), (90.0, 15.0)]
    assert [matrix_flag_of_a_fresh_point(p) for p in inside + outside] == [1.0] * 3 + [0.0] * 3


@pytest.mark.parametrize("front", FRONTS, ids=["explicit", "implicit"])
@pytest.mark.parametrize("angle, ply", [(30.0, 1), (0.0, 2), (30.0, 2), (-75.0, 4)])
def test_growth_measures_in_the_axes_in_which_the_zone_is_tested(job, front, angle, ply):
    """With a site angle and a ply angle the half-axes lie along the zone's axes, the site's axes turned by the
    site angle plus twice the ply angle (before: turned by twice the ply angle only, whatever the site angle)."""
    site_angle(job, angle)
    front.start(job)
    points = {3: [(56.0, 13.0), (47.0, 4.0)], 4: [(53.0, 17.0)]}
    assert fail_and_relax(front, points, ply) == [1.0] * 3
    turned = angle + 2.0 * LAYUP[ply - 1]
    a, b = half_axes([p for ps in points.values() for p in ps], (50.0, 10.0), turned)
    got = records()
    np.testing.assert_allclose(got["matrixdds"][:, ply - 1, 0], [a, b], rtol=1e-12)
    got["matrixdds"][:, ply - 1, 0] = 0.0
    assert_zones(got, card_zones())
    assert int(err.errstat) == 0
    # the zone is tested along the same axes: just within and just beyond each half-axis along its axis
    c, s = math.cos(math.radians(turned)), math.sin(math.radians(turned))
    ends = [(r * c, r * s) for r in (0.99 * a, 1.01 * a, -0.99 * a)] + [(-r * s, r * c) for r in (0.99 * b, 1.01 * b)]
    flags = [matrix_flag_of_a_fresh_point((50.0 + x, 10.0 + y), ply) for x, y in ends]
    assert flags == [1.0, 0.0, 1.0, 1.0, 0.0]


@pytest.mark.parametrize("front", FRONTS, ids=["explicit", "implicit"])
def test_with_two_sites_a_point_grows_the_nearest_site_unless_a_zone_of_its_kind_holds_it(job, front):
    """Site 1 at (50, 10) without a matrix zone, site 2 at (80, 10) with a 20 x 4 matrix zone in ply 1.
    (56, 13) grows site 1 (6.7 mm away, 24.2 from site 2): [6, 3]. (62, 10), nearer site 1, lies in site 2's
    zone: nothing grows. (65, 15), 15.8 mm from both centres, grows the lower site number, site 1: [15, 5].
    (85, 16), nearest site 2 and outside its zone, grows it: [20, 6]. Before, every point grew site 1 from the
    origin."""
    second_site(job, (80.0, 10.0), matrix=(20.0, 4.0))
    front.start(job)
    assert int(err.errstat) == 0 and int(dd.ndmg) == 2
    fail_and_relax(front, {3: [(56.0, 13.0), (62.0, 10.0)], 4: [(65.0, 15.0), (85.0, 16.0)]})
    expected = card_zones(2)
    expected["matrixdds"][:, 0, 0] = half_axes([(56.0, 13.0), (65.0, 15.0)], (50.0, 10.0), 0.0)
    expected["matrixdds"][:, 0, 1] = half_axes([(85.0, 16.0)], (80.0, 10.0), 0.0, start=(20.0, 4.0))
    np.testing.assert_array_equal(expected["matrixdds"][:, 0, :].T, [[15.0, 5.0], [20.0, 6.0]])
    assert_zones(records(), expected)
    assert int(err.errstat) == 0


@pytest.mark.parametrize("front", FRONTS, ids=["explicit", "implicit"])
def test_a_point_of_a_site_far_from_the_origin_grows_only_its_own_site(job, front):
    """Two sites 2 m apart, each with failed points about it: each site's zone is its own points' offsets from its
    centre, in either order of the points."""
    second_site(job, (2050.0, 1010.0))
    front.start(job)
    near_1 = [(53.0, 12.0), (46.0, 9.0)]
    near_2 = [(2054.0, 1007.0), (2049.0, 1015.0)]
    fail_and_relax(front, {3: [near_2[0], near_1[0]], 4: [near_1[1], near_2[1]]})
    expected = [half_axes(near_1, (50.0, 10.0), 0.0), half_axes(near_2, (2050.0, 1010.0), 0.0)]
    assert expected == [(4.0, 2.0), (4.0, 5.0)]
    np.testing.assert_allclose(dd.matrixdds[:2, 0, :].T, expected, rtol=1e-12)
    assert int(err.errstat) == 0
