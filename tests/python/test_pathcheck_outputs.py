"""The path check drives what a point answers beside its stress (a plane-stress face's thickness strain, the counts
of a fatigue step), a woven ply, plane-stress plasticity and blocks of unlike points: a fault of each, planted
around a row's call, fails the row by the property that reads it, and the references meet closed forms."""
import dataclasses

import numpy as np
import pytest

import _qwelta as q

from pathcheck.drive import drive
from pathcheck.paths import T0, Segment, turn_matrix
from pathcheck.references.elastic import woven_level
from pathcheck.references.plane_stress import thickness_strain
from pathcheck.references.plasticity import plane_mises_reference
from pathcheck.references.resin import resin_cycle_life
from pathcheck.references.shokrieh import shokrieh_curve, shokrieh_life
from pathcheck.report import native_output_silenced
from pathcheck_support import examined, failed, planted, table  # noqa: F401
from support.frames import rotation, turned_strain, turned_stress


# ---- the thickness strain of the USERMAT faces ------------------------------------------------------------------
def thickness_with_nu12(args, out):
    """usermat_fiber's thickness strain taken with nu12 where nu13 belongs: -(nu12 / E1) s11 - (nu23 / E2) s22."""
    stress, statev, tangent = out
    props = args[0]
    statev = np.array(statev, float)
    statev[-1] = -(props[3] / props[0]) * stress[0] - (props[5] / props[1]) * stress[1]
    return stress, statev, tangent


def test_a_fibre_face_taking_nu12_for_nu13_in_its_thickness_strain_fails_the_thickness_property(table):
    """Its stress, tangent and state are untouched: only the thickness strain, against the one at which the 3D
    point's sigma33 vanishes, tells."""
    row = table["usermat_fiber, 3 components, all constants distinct"]
    props = row.props(1.0)
    assert props[3] != props[4] and props[1] != props[2]          # nu12 != nu13, E2 != E3
    assert failed(examined(row)) == set()
    out = examined(planted(row, "nu12 for nu13", after=thickness_with_nu12))
    assert failed(out) == {"thickness"}
    assert "off the level's" in out["thickness"][1]


def test_the_fibre_face_thickness_strain_is_the_closed_form_and_the_fault_is_off_it(table):
    """Uniaxial strain 2e-3 (and -0.3 of it across) in one increment: epszz = -(nu13 / E1) s11 - (nu23 / E2) s22,
    the zero of sigma33 of the 3D stiffness; with nu12 in its place a fifth larger."""
    row = table["usermat_fiber, 3 components, all constants distinct"]
    props = row.props(1.0)
    strain = np.array([2e-3, -6e-4, 0.0])
    args = (props, np.zeros(3), row.state(), np.zeros(3), strain, np.array([0.0, 0.0]), 1.0, T0, 0.0, 1)
    stress, statev, _ = row.call(*args)
    e1, e2, nu12, nu13, nu23 = props[0], props[1], props[3], props[4], props[5]
    want = thickness_strain(row.level, props, strain, T0)
    assert statev[-1] == pytest.approx(want, rel=1e-12)
    assert want == pytest.approx(-(nu13 / e1) * stress[0] - (nu23 / e2) * stress[1], rel=1e-12)
    wrong = thickness_with_nu12(args, (stress, statev, None))[1][-1]
    assert abs(wrong - want) > 0.1 * abs(want)


def test_every_usermat_face_has_its_thickness_strain_driven(table):
    faces = {r for p in table.values() if p.thickness is not None for r in p.routines if r.startswith("usermat_")}
    assert faces == {"usermat_lamina", "usermat_fiber", "usermat_shokrieh", "usermat_resin", "usermat_prony"}
    laws = {n for n, p in table.items() if p.thickness is not None and n.startswith("usermat_resin")}
    assert len(laws) == 8
    assert {p.ntens for p in table.values() if p.thickness is not None} == {3}


# ---- a woven ply ------------------------------------------------------------------------------------------------
def both_layers_turned_plus(row):
    """The woven ply with its second layer turned +theta as its first: the answer of one layer at +theta, the
    ply's own point as a unidirectional ply (angle 0) on the strain turned into the layer's axes, its stress and
    tangent turned back."""
    def after(args, out):
        props = np.array(args[0], float)
        theta = np.radians(props[148])
        props[148] = 0.0
        r = rotation([0.0, 0.0, 1.0], theta)
        total = args[3] + args[4]
        stress, _, tangent = row.call(props, np.zeros(6), np.zeros(312), np.zeros(6), turned_strain(total, r),
                                      *args[5:9], 1)
        ts, te = turn_matrix(r.T, False), turn_matrix(r, True)
        return turned_stress(stress, r.T), out[1], ts @ tangent @ te
    return planted(row, "layer 2 turned +theta", after=after)


def test_a_woven_ply_with_both_layers_turned_the_same_way_fails_its_level(table):
    row = table["umat_shokrieh, woven +-30 degrees, below failure"]
    assert failed(examined(row)) == set()
    out = examined(both_layers_turned_plus(row))
    # one layer's way alone is no longer the same material under a half turn about axis 1 or 2
    assert failed(out) == {"level", "frames"}
    assert "off its elastic level" in out["level"][1]


def test_the_woven_level_has_no_shear_coupling_and_one_layer_has():
    """The mean of T(+-theta)^T C T eps: a normal strain gives no shear stress; one layer at +30 degrees does."""
    constants = np.array([140e3, 10e3, 9e3, 0.3, 0.25, 0.45, 5e3, 4.5e3, 3.5e3])
    woven = woven_level(lambda p: constants, lambda p: 30.0)
    one = woven_level(lambda p: constants, lambda p: 0.0)
    strain = np.array([1e-3, 0, 0, 0, 0, 0])
    s = woven(None, strain, T0)
    assert abs(s[3]) < 1e-12 * abs(s[0])
    r = rotation([0.0, 0.0, 1.0], np.radians(30.0))
    layer = turned_stress(one(None, turned_strain(strain, r), T0), r.T)
    assert abs(layer[3]) > 0.1 * abs(layer[0])
    # the mean of the two layers, the second the first mirrored in the 1-3 plane
    mirrored = turned_stress(one(None, turned_strain(strain, r.T), T0), r)
    np.testing.assert_allclose(s, (layer + mirrored) / 2, rtol=0, atol=1e-12 * abs(s[0]))


# ---- umat_hail in plane stress ---------------------------------------------------------------------------------
def plastic_strain_without_two_thirds(args, out):
    """The equivalent plastic strain increment stored 3/2 too large (without its 2/3)."""
    stress, statev, tangent = out
    statev = np.array(statev, float)
    old = args[2][6]
    statev[6] = old + 1.5 * (statev[6] - old)
    return stress, statev, tangent


def equibiaxial(row, props, cut=30, strain=0.03):
    with native_output_silenced(), row.context(1.0):
        trace = drive(row, props, [Segment(strain * np.array([1.0, 1.0, 0, 0, 0, 0]))], cut)
    return trace.stress[-1]


def test_plane_stress_plasticity_storing_its_plastic_strain_without_two_thirds_fails_the_reference(table):
    row = table["umat_hail, 3 components"]
    assert failed(examined(row)) == set()
    faulty = planted(row, "equivalent plastic strain without 2/3", after=plastic_strain_without_two_thirds)
    out = examined(faulty)
    assert failed(out) == {"increments"}
    assert "off the reference" in out["increments"][1] or "to the reference" in out["increments"][1]


def test_plane_stress_plasticity_meets_the_equibiaxial_closed_form(table):
    """E 1000, nu 0.3, yield 10 + 10 p, equibiaxial to 0.03 in 30 increments: e = s (1 - nu) / E + p / 2 with
    s = 10 + 10 p gives s 10.4536; stored without its 2/3 the plastic strain hardens the point to 10.666."""
    row = table["umat_hail, 3 components"]
    props = row.props(1.0)
    p = (0.03 - 10 * 0.7 / 1000) / (0.5 + 10 * 0.7 / 1000)
    s = 10 + 10 * p
    assert s == pytest.approx(10.4536, abs=5e-5)
    got = equibiaxial(row, props)
    np.testing.assert_allclose(got, [s, s, 0.0], rtol=0, atol=1e-9 * s)
    reference = plane_mises_reference(lambda pr: (pr[0], pr[1]),
                                           lambda pr, plastic: 10 + 10 * plastic)
    ends = reference(props, [Segment(0.03 * np.array([1.0, 1.0, 0, 0, 0, 0]))])
    assert ends[-1][0] == pytest.approx(s, rel=1e-12)
    faulty = planted(row, "without 2/3", after=plastic_strain_without_two_thirds)
    assert equibiaxial(faulty, props)[0] == pytest.approx(10.666, abs=1e-3)


# ---- blocks of unlike points -------------------------------------------------------------------------------------
def second_reads_first_state(row):
    """Point 2 of the block handed point 1's old state."""
    call = row.block.call

    def faulty(props, stresses, statevs, *rest):
        statevs = np.array(statevs, float)
        statevs[1] = statevs[0]
        return call(props, stresses, statevs, *rest)
    return dataclasses.replace(row, block=dataclasses.replace(row.block, call=faulty),
                               name=f"{row.name}, point 2 reading point 1's state")


@pytest.mark.parametrize("name", ["vumat_bogenfeld", "vumat_cartesian"])
def test_a_block_point_reading_another_points_state_fails_the_blocks_property(table, name):
    row = table[f"{name}, a block of three unlike points"]
    assert examined(row, ("blocks",))["blocks"][0] == "passed"
    status, text = examined(second_reads_first_state(row), ("blocks",))["blocks"]
    assert status == "failed"
    assert "point 2 of the block" in text


def test_every_explicit_and_peridigm_point_is_driven_as_a_block_of_unlike_points(table):
    explicit = {r for p in table.values() for r in p.routines if r.startswith(("vumat_", "upermat_"))}
    blocks = {r for p in table.values() if p.block is not None for r in p.routines}
    assert blocks == explicit
    for p in table.values():
        if p.block is not None:
            assert len(p.block.strains) >= 2
            assert len({m.tobytes() for m in p.block.strains}) == len(p.block.strains)


# ---- fatigue counted by hand -------------------------------------------------------------------------------------
def life_counted_twice(args, out):
    """A resin period whose life is counted twice: the life a completed period adds, added again."""
    stress, statev, tangent = out
    old = args[2]
    statev = np.array(statev, float)
    if statev[19] > old[19]:
        statev[5] += statev[5] - old[5]
    return stress, statev, tangent


def test_a_resin_period_whose_life_is_counted_twice_fails_the_counts(table):
    row = table["umat_resin law 1 in a fatigue step, counted by hand"]
    assert examined(row, ("counts",))["counts"][0] == "passed"
    status, text = examined(planted(row, "life counted twice", after=life_counted_twice), ("counts",))["counts"]
    assert status == "failed"
    assert text.startswith("life used")


def test_the_resin_life_of_a_cycle_meets_the_woehler_law():
    """R = -1.5 (m = -5): a cycle 0.06 to 0.6, mean 0.33, amplitude 0.27, f = 0.27 / (0.67 - 0.054); A 1,
    exponent -0.1: N = f^-10."""
    f = 0.27 / (0.67 - 0.27 / 5)
    assert resin_cycle_life(0.06, 0.6, -1.5, 1.0, -0.1) == pytest.approx(f ** -10, rel=1e-12)
    assert resin_cycle_life(0.9, 1.2, -1.5, 1.0, -0.1) == 0.0            # a mean past the Woehler line


def g12_factor_written_as_the_fibres(args, out):
    """Shokrieh fatigue writing the fibre's residual stiffness factor (E1's) as G12's own."""
    stress, statev, tangent = out
    statev = np.array(statev, float)
    statev[62] = statev[59]
    return stress, statev, tangent


def g12_modulus_by_the_fibres_factor():
    """Shokrieh fatigue lowering G12 by the fibre's residual stiffness factor (E1's) within a cycle, its own factor
    kept: the point handed E1's factor in the place of G12's, and its own factor (as a cycle's end lowers it) handed
    back."""
    own = {}

    def before(args):
        if args[9] <= 1:                # the first call sets the state up
            own["g12"] = 1.0
            return args
        statev = np.array(args[2], float)
        own["g12"] = statev[62]
        statev[62] = statev[59]
        return [*args[:2], statev, *args[3:]]

    def after(args, out):
        stress, statev, tangent = out
        statev = np.array(statev, float)
        statev[62] = min(own["g12"], statev[62])
        return stress, statev, tangent
    return dict(before=before, after=after)


def block_as_one_cycle():
    """Shokrieh fatigue degrading each block as one cycle: the point handed a block size of 1, the size the cycle
    count set handed back."""
    size = {}

    def before(args):
        if args[9] <= 1:                # the first call sets the state up
            size["block"] = None
            return args
        statev = np.array(args[2], float)
        size["block"] = statev[44]
        statev[44] = 1.0
        return [*args[:2], statev, *args[3:]]

    def after(args, out):
        stress, statev, tangent = out
        statev = np.array(statev, float)
        if size["block"] is not None and statev[44] == 1.0:
            statev[44] = size["block"]
        return stress, statev, tangent
    return dict(before=before, after=after)


@pytest.mark.parametrize("fault, plant, after", [
    # the factor itself off its curve from the first cycle's end (segment 2)
    ("G12's factor written as E1's", lambda: dict(after=g12_factor_written_as_the_fibres), 1),
    # the factor right, the modulus of the next cycles undegraded: their shear stress, and so their level, too high
    ("G12 lowered by E1's factor", g12_modulus_by_the_fibres_factor, 2),
    # the blocks after the first (segments 4 and 6) counted as one cycle each
    ("a block as one cycle", block_as_one_cycle, 3),
])
def test_a_shokrieh_fatigue_count_slip_fails_the_counts(table, fault, plant, after):
    """In-plane shear cycles at one level (each cycle's strain raised by the factor the cycles before left), blocks
    of 1, 10 and 10 cycles: E1's factor stays 1 while G12's falls along its residual stiffness curve. Each slip
    takes G12's factor off its curve once it shows (its worst segment end named), and none before."""
    row = table["umat_shokrieh in a fatigue step, counted by hand"]
    status, text = examined(row, ("counts",))["counts"]
    assert status == "passed"
    assert "G12's stiffness factor 0.98" in text and "cycle number 31" in text
    status, text = examined(planted(row, fault, **plant()), ("counts",))["counts"]
    assert status == "failed"
    head = "G12's stiffness factor at the end of segment "
    assert text.startswith(head)
    assert int(text[len(head):].split(":")[0]) > after


def test_the_shokrieh_life_and_residual_curves_meet_their_closed_forms():
    """A 1, B -0.1, u = v = 0, a cycle from 0 to 0.5: f = 0.25, N = 0.25^-10 = 1.05e6; the residual curves start
    at 1 at a quarter cycle and end at the level at the life."""
    assert shokrieh_life(0.5, 0.0, 1.0, 1.0, -0.1, 0.0, 0.0) == pytest.approx(0.25 ** -10, rel=1e-12)
    assert shokrieh_curve(0.25, 1.05e6, 1.5, 2.0, 0.6) == pytest.approx(1.0, rel=1e-15)
    assert shokrieh_curve(1.05e6, 1.05e6, 1.5, 2.0, 0.6) == pytest.approx(0.6, rel=1e-12)
