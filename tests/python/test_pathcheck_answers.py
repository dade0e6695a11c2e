"""The path check holds the points of its table to absolute answers: a fault of each kind it claims to catch,
planted around a row's call, fails the row by the property named for it, and its references meet closed forms."""
import dataclasses

import numpy as np
import pytest

import _qwelta as q

from pathcheck.drive import drive
from pathcheck.examination import examine
from pathcheck.paths import COMPONENTS, T0, Segment
from pathcheck.properties import PROPERTIES
from pathcheck.references.criteria import ha_index, puck_index, raghava_index, wiegand_index
from pathcheck.references.curing import prony_reference, shift_log10
from pathcheck.references.elastic import isotropic, stiffness
from pathcheck.references.plasticity import mises_reference
from pathcheck.references.resin import resin_set
from pathcheck.references.shokrieh import shokrieh_set
from pathcheck.references.tensors import PAIRS, tensor
from pathcheck.report import native_output_silenced
from pathcheck.rows import Excepted, Point
from pathcheck_support import examined, failed, planted, read_in_place_of, table  # noqa: F401
from support.elastic import orthotropic_stiffness


def too_stiff(factor):
    """Every stress and tangent the point answers a factor too large."""
    def after(args, out):
        stress, statev, tangent = out
        return np.asarray(stress) * factor, statev, None if tangent is None else np.asarray(tangent) * factor
    return after


# ---- elastic levels --------------------------------------------------------------------------------------------
def test_a_lamina_point_a_tenth_of_a_percent_too_stiff_fails_its_level_alone(table):
    """Scaled alike, its stress passes units, frames, cuts, tangents and loop work: only C eps tells."""
    row = table["umat_lamina"]
    assert failed(examined(row, PROPERTIES)) == set()
    out = examined(planted(row, "0.1 % too stiff", after=too_stiff(1.001)), PROPERTIES)
    assert failed(out) == {"level"}
    assert "off its elastic level" in out["level"][1]


@pytest.mark.parametrize("name", [
    "umat_resin law 1",                     # a softening law against its closed form
    "usermat_resin law 5, 3 components",    # built-in moduli, plane stress through the face's thickness search
    "usermat_shokrieh, 3 components",       # an orthotropic ply in plane stress
    "vumat_bogenfeld",                      # an explicit point below its first failure
    "umat_resin law 4",                     # a plastic point below yield
    "umat_fiber with two temperature sets, failed",     # constants interpolated in temperature
])
@pytest.mark.parametrize("factor", [1.001, 0.999])
def test_a_level_off_by_a_tenth_of_a_percent_fails(table, name, factor):
    row = table[name]
    assert examined(row, ("level",))["level"][0] == "passed"
    status, text = examined(planted(row, "off its level", after=too_stiff(factor)), ("level",))["level"]
    assert status == "failed", text


def test_every_row_names_its_elastic_level_or_why_it_has_none(table):
    assert [n for n, p in table.items() if p.level is None and not p.no_level] == []
    without = {n for n, p in table.items() if p.level is None}
    assert without <= {"umat_krause", "umat_prony", "usermat_prony", "usermat_prony, 3 components",
                       "usermat_prony, 4 components"}


# ---- failure onsets --------------------------------------------------------------------------------------------
ONSETS = {
    "umat_fiber with two temperature sets, failed": [9, 10, 21, 22],          # Xt, Xc of both sets
    "umat_shokrieh": [*range(9, 18), *range(83, 92)],                         # the strengths of both sets
    "usermat_shokrieh, 3 components": [*range(9, 18), *range(83, 92)],
    "usermat_shokrieh, 4 components": [*range(9, 18), *range(83, 92)],
    "umat_shokrieh, woven +-30 degrees, failed in its layers": [*range(9, 18), *range(83, 92)],
    "vumat_bogenfeld": [9, 10, 12, 13, 15, 16],
    "umat_resin law 2, failed by the criterion of Raghava": [3, 13],          # Xt of both sets (Xc follows)
    "umat_resin law 3, failed by the criterion of Ha": [3, 13],
}


def strengths_scaled(positions, factor):
    """The criteria of the point read strengths a factor off those of its properties."""
    def before(args):
        props = np.array(args[0], float)
        props[positions] *= factor
        return [props, *args[1:]]
    return before


@pytest.mark.parametrize("name", list(ONSETS))
@pytest.mark.parametrize("factor, when", [(1.005, "late"), (0.995, "early")])
def test_a_failure_half_a_percent_late_or_early_fails_the_onset(table, name, factor, when):
    row = table[name]
    status, text = examined(row, ("onset",))["onset"]
    assert status == "passed", text
    status, text = examined(planted(row, f"failing {when}", before=strengths_scaled(ONSETS[name], factor)),
                            ("onset",))["onset"]
    assert status == "failed"
    assert f"fails {when}" in text


def test_the_rows_with_a_failure_onset_are_driven_through_it(table):
    with_onsets = {n: {o.name for o in p.onsets} for n, p in table.items() if p.onsets}
    shokrieh = {"fibre tension", "fibre compression", "matrix tension", "matrix compression", "in-plane shear"}
    assert with_onsets["umat_shokrieh"] == with_onsets["usermat_shokrieh"] == shokrieh
    assert with_onsets["usermat_shokrieh, 4 components"] == shokrieh - {"in-plane shear"}      # no ply 12 there
    assert len(with_onsets["umat_shokrieh, woven +-30 degrees, failed in its layers"]) == 2
    assert with_onsets["vumat_bogenfeld"] == {"fibre tension", "fibre compression", "inter-fibre tension",
                                              "inter-fibre compression", "inter-fibre shear"}
    assert with_onsets["umat_fiber with two temperature sets, failed"] == {"fibre tension", "fibre compression"}
    assert {n for n in table if "failed by the criterion" in n} <= set(with_onsets)


# ---- tangents inside a segment ------------------------------------------------------------------------------
def elastic_tangent_where_it_first_yields(row):
    """umat_hail returning its elastic tangent in the increment where it first yields (and only there)."""
    def after(args, out):
        stress, statev, tangent = out
        n = len(stress)
        if args[2][2 * n] == 0 and statev[2 * n] > 0:
            props = args[0]
            c = stiffness(isotropic(props[0], props[1]))[np.ix_(COMPONENTS[n], COMPONENTS[n])]
            return stress, statev, c
        return out
    return planted(row, "elastic tangent at first yield", after=after)


@pytest.mark.parametrize("name", ["umat_hail", "umat_hail, 4 components", "umat_hail with a hardening table"])
def test_a_tangent_wrong_where_the_point_first_yields_fails(table, name):
    row = table[name]
    assert examined(row, ("tangent",))["tangent"][0] == "passed"
    status, text = examined(elastic_tangent_where_it_first_yields(row), ("tangent",))["tangent"]
    assert status == "failed"
    increment = int(text.split("increment ")[1].split(":")[0])
    assert increment % 10 != 0            # inside a segment of 10 increments: not at its end


def test_a_jump_of_the_update_within_the_difference_step_is_counted_not_compared():
    """A point that fails at once (its stiffness to a tenth) where sigma11 passes X, X met exactly at the end of an
    increment: the forward and the backward difference part there; a wrong tangent elsewhere still fails."""
    c = orthotropic_stiffness(3000, 3000, 3000, 0.3, 0.3, 0.3, *[3000 / 2.6] * 3)
    strain = np.array([1.0, -0.3, -0.3, 0, 0, 0]) * 1e-3
    fourth, fifth = strain * (4 / 10), strain * (5 / 10)             # the ends of the 4th and 5th of 10 increments
    limit = (c @ (fourth + (fifth - fourth)))[0]                      # sigma11 at the 5th, as the point forms it

    def point(wrong):
        def call(props, stress, statev, stran, dstran, time, dtime, temp, dtemp, kinc):
            eps = stran + dstran
            broken = statev[0] > 0 or (c @ eps)[0] > limit
            k = c * (0.1 if broken else 1.0)
            tangent = k * (1.01 if wrong and kinc == 3 else 1.0)
            return k @ eps, np.array([1.0 if broken else 0.0]), tangent
        return Point(name="breaking", routines=("umat_python",), call=call, props=lambda s: np.ones(1),
                          state=lambda: np.zeros(1), kind="path", amplitude=1e-3, elastic=1e-3, paths=("uniaxial",),
                          no_reference="a test point")
    status, text = examine(point(False), ("tangent",))["tangent"]
    assert status == "passed"
    assert text.endswith("over 9 increments (1 at a kink of the update)")
    assert examine(point(True), ("tangent",))["tangent"][0] == "failed"


# ---- two shift groups, glassy and relaxed regimes -----------------------------------------------------------
def one_shift_group(row):
    """The curing point relaxing every block with the first group's factor: group 2 of the master curve read as a
    copy of group 1 during its call."""
    call = row.call

    def faulty(*args):
        cure = np.array(q.materialdata.cuprops)
        wrong = cure.copy()
        wrong[4:8, 7] = cure[0:4, 7]
        q.materialdata.cuprops = np.asfortranarray(wrong)
        try:
            return call(*args)
        finally:
            q.materialdata.cuprops = np.asfortranarray(cure)
    return dataclasses.replace(row, call=faulty, name=f"{row.name}, one shift group")


@pytest.mark.parametrize("name", ["umat_prony", "usermat_prony"])
def test_a_block_relaxed_with_the_wrong_shift_factor_fails_the_reference(table, name):
    row = table[name]
    assert examined(row, ("increments",))["increments"][0] == "passed"
    status, text = examined(one_shift_group(row), ("increments",))["increments"]
    assert status == "failed"
    listed = text.split("increments differ from it by ")[1].split(", ")[:4]
    assert float(listed[3].split()[0]) > 1e-2        # 1000 increments a segment, a percent and more off it


def test_the_curing_rows_read_two_groups_and_reach_the_glassy_and_the_relaxed_regime(table):
    from pathcheck.points.curing import SHIFTS, TG
    first, second = SHIFTS
    assert first != second
    for name in ("umat_prony", "usermat_prony"):
        temps = [seg.temp for segs in table[name].path_set().values() for seg in segs]
        assert min(temps) < 273.15 and max(temps) >= 573.15
    # where the regimes are met, the two groups shift apart
    assert abs(shift_log10(293.15, TG, first)
               - shift_log10(293.15, TG, second)) > 1.0


# ---- damage that must not heal ------------------------------------------------------------------------------
def state_not_read_back(entries, fresh, initialised=False):
    """The point handed, every call, a state whose damage entries are those of an undamaged point (initialised:
    every call after the first, which initialises the state)."""
    def before(args):
        if initialised and args[9] <= 1:
            return args
        statev = np.array(args[2], float)
        statev[entries] = fresh
        return [*args[:2], statev, *args[3:]]
    return before


# Shokrieh's layer 1: failure indices, flags and the residual factors of moduli and strengths; Bogenfeld's
# inter-fibre damage
HEALING = {"umat_shokrieh": ([2, 3, 45, 46, *range(59, 74)], [0, 0, 0, 0, *[1.0] * 15]),
           "usermat_shokrieh": ([2, 3, 45, 46, *range(59, 74)], [0, 0, 0, 0, *[1.0] * 15]),
           # the woven ply's second layer alone (position p of it at entry 78 + p), once the point has set it up
           "umat_shokrieh, woven +-30 degrees, failed in its layers": (
               [77 + p for p in (2, 3, 45, 46, *range(59, 74))], [0, 0, 0, 0, *[1.0] * 15], True),
           "vumat_bogenfeld": ([2], [0.0])}


@pytest.mark.parametrize("name", list(HEALING))
def test_damage_not_read_back_fails_the_healing_property(table, name):
    row = table[name]
    assert examined(row, ("healing",))["healing"][0] == "passed"
    status, text = examined(planted(row, "healing", before=state_not_read_back(*HEALING[name])),
                            ("healing",))["healing"]
    assert status == "failed"
    assert "heals" in text


def test_a_shokrieh_ply_whose_failure_is_not_read_back_answers_the_intact_stress_below_its_peak(table):
    """In-plane shear to 1.3 S12 / G12 and back to 5 % of it: failed, the ply answers a tenth of G12 times the strain
    from the peak down (its residual factor 0.1); handed an undamaged state every call, all of G12: ten times the
    stress, where the healing property fails it."""
    row = table["umat_shokrieh"]
    props = row.props(1.0)
    ply = shokrieh_set(props, T0)
    g12, s12, factor = ply[3], ply[15], props[149]
    peak = np.array([0, 0, 0, 1.3 * s12 / g12, 0, 0])
    healing = planted(row, "healing", before=state_not_read_back(*HEALING["umat_shokrieh"]))
    ends = {}
    with native_output_silenced(), row.context(1.0):
        for label, r in (("sound", row), ("healing", healing)):
            trace = drive(r, props, [Segment(peak), Segment(0.05 * peak)], 20)
            ends[label] = trace.stress[-1][3]
    unloaded = 0.05 * peak[3]
    assert ends["sound"] == pytest.approx(factor * g12 * unloaded, rel=1e-9)
    assert ends["healing"] == pytest.approx(g12 * unloaded, rel=1e-9)


def test_an_action_plane_ply_whose_inter_fibre_damage_is_not_read_back_answers_a_higher_stress_below_its_peak(table):
    """Transverse tension past the inter-fibre onset and back to 5 %: the damage it reached stays (state 3), the
    stress falls along the secant of the peak; handed no damage each call, the ply answers more than that."""
    row = table["vumat_bogenfeld"]
    props = row.props(1.0)
    onset = next(o for o in row.onsets if o.name == "inter-fibre tension")
    peak = 1.3 * onset.direction(props)
    healing = planted(row, "healing", before=state_not_read_back(*HEALING["vumat_bogenfeld"]))
    got = {}
    with native_output_silenced(), row.context(1.0):
        for label, r in (("sound", row), ("healing", healing)):
            trace = drive(r, props, [Segment(peak), Segment(0.05 * peak)], 20)
            got[label] = (trace.stress[19], trace.stress[-1], trace.statev[19][2], trace.statev[-1][2])
    top, unloaded, damage_top, damage_unloaded = got["sound"]
    assert damage_top > 0.5 and damage_unloaded == damage_top
    np.testing.assert_allclose(unloaded, 0.05 * top, rtol=0, atol=1e-9 * np.max(np.abs(top)))
    assert np.max(np.abs(got["healing"][1] - unloaded)) > 0.1 * np.max(np.abs(unloaded))


def test_the_damage_rows_fail_each_mode_named_for_them(table):
    modes = {n: {o.name for o in p.damage.modes} for n, p in table.items() if p.damage}
    assert modes["umat_shokrieh"] == modes["usermat_shokrieh"] == {"fibre tension", "fibre compression",
                                                                    "matrix tension", "matrix compression",
                                                                    "in-plane shear"}
    assert "inter-fibre tension" in modes["vumat_bogenfeld"]
    assert table["umat_shokrieh"].damage.degraded is not None


# ---- references against closed forms ------------------------------------------------------------------------
XT, XC, YT, YC, S12 = 80.0, 120.0, 50.0, 200.0, 70.0


@pytest.mark.parametrize("index, stress", [
    (raghava_index(XT, XC), [XT, 0, 0, 0, 0, 0]),
    (raghava_index(XT, XC), [0, -XC, 0, 0, 0, 0]),
    (ha_index(XT, XC, 1.0), [0, 0, XT, 0, 0, 0]),
    (ha_index(XT, XC, 1.7), [-XC, 0, 0, 0, 0, 0]),
    (puck_index(YT, YC, S12), [0, YT, 0, 0, 0, 0]),
    (puck_index(YT, YC, S12), [0, 0, 0, S12, 0, 0]),
    (puck_index(YT, YC, S12), [0, -YC, 0, 0, 0, 0]),      # its pressure term calibrated by Yc
    (puck_index(YT, YC, S12), [0, 0, YT, 0, 0, 0]),       # transversely isotropic: 33 as 22
    (wiegand_index(YT, YC, S12), [0, YT, 0, 0, 0, 0]),
    (wiegand_index(YT, YC, S12), [0, 0, 0, 0, S12, 0]),   # 13 as 12
])
def test_each_criterion_of_the_references_is_1_on_its_strengths(index, stress):
    assert index(np.array(stress, float)) == pytest.approx(1.0, abs=1e-8)


def test_the_mises_reference_of_a_turning_path_meets_the_closed_form_of_perfect_plasticity():
    """Yielded along one deviatoric direction a, then strained along an orthogonal one b: on the surface the
    deviator turns as y = R tanh(2 G x / R) along b and R sech(2 G x / R) along a (R the tensor norm of the
    deviator at yield, x the tensor length strained along b)."""
    e, nu, sy = 3000.0, 0.3, 30.0
    g, k = e / (2 * (1 + nu)), e / (3 * (1 - 2 * nu))
    reference = mises_reference(lambda p: (g, k), lambda p, plastic: sy, substeps=1000)
    first = 0.02 * np.array([1.0, -0.5, -0.5, 0, 0, 0])            # isochoric, well past yield
    turn = 0.004 * np.array([0, 0, 0, 2.0, 0, 0])                  # a shear: orthogonal deviator
    ends, tol = reference(np.zeros(1), [Segment(first), Segment(first + turn)])
    r = np.sqrt(2 / 3) * sy
    a = tensor(first) / np.linalg.norm(tensor(first))
    b = tensor(turn) / np.linalg.norm(tensor(turn))
    x = np.linalg.norm(tensor(turn))
    s = r * np.tanh(2 * g * x / r) * b + r / np.cosh(2 * g * x / r) * a
    want = np.array([s[i, j] for i, j in PAIRS])
    np.testing.assert_allclose(ends[1], want, rtol=0, atol=1e-6 * sy)
    assert 1e-6 < tol < 1e-3                 # a first-order return at 1000 increments a segment is this far off


C0 = (5000.0, 2000.0, 4000.0, 1500.0, 1200.0)
CURING_TERMS = [(0.3, 0.9), (0.2, 40.0)]      # each constant's Prony terms (g, tau)


def curing_props():
    return np.array([2] * 5 + list(C0) + [v for t in CURING_TERMS for v in t] * 5)


def stiffness_of(c11, c12, c22, c23, c44):
    c = np.zeros((6, 6))
    c[0, 0], c[1, 1] = c11, c22
    c[2, 2] = c22
    c[0, 1] = c[1, 0] = c[0, 2] = c[2, 0] = c12
    c[1, 2] = c[2, 1] = c23
    c[3, 3] = c[4, 4] = c44
    c[5, 5] = (c22 - c23) / 2
    return c


def test_the_curing_reference_holds_the_glassy_and_the_relaxed_stiffness_where_the_regimes_are_met():
    """Cooled unstrained and strained in the glassy regime it answers C0 eps; heated strained through the
    viscoelastic range into the
    relaxed regime, C_inf eps (each constant times 1 - sum g) and so after cooling again; strained once more in the
    glassy regime, C_inf eps1 + C0 (eps2 - eps1)."""
    reference = prony_reference([(17.4, 51.6, 1000.0, 10.0), (12.0, 40.0, 800.0, 5.0)], 330.0)
    e1 = 2e-3 * np.array([0.8, -0.2, 0.1, 0.6, -0.4, 0.3])
    e2 = 2e-3 * np.array([1.0, -0.3, -0.3, 0.0, 0.2, 0.0])
    c0 = stiffness_of(*C0)
    c_inf = stiffness_of(*(np.array(C0) * (1 - sum(g for g, _ in CURING_TERMS))))
    segments = [Segment(0 * e1, 253.15), Segment(e1, 253.15), Segment(e1, 600.0),
                Segment(e1, 600.0), Segment(e1, 253.15), Segment(e2, 253.15)]
    got = reference(curing_props(), segments)
    want = [0 * e1, c0 @ e1, c_inf @ e1, c_inf @ e1, c_inf @ e1, c_inf @ e1 + c0 @ (e2 - e1)]
    np.testing.assert_allclose(got, want, rtol=0, atol=1e-9 * np.max(np.abs(want)))


@pytest.mark.parametrize("component", [0, 1])
def test_the_curing_reference_shifts_the_blocks_of_e11_with_the_first_group_and_the_others_with_the_second(component):
    """A ramp of one strain over a time unit held for one more at 293.15 K: each constant C it drives ends at
    C (e (1 - sum g) + sum g r tau a (1 - x) x), x = exp(-1 / (tau a)), with a1 for e11 and a2 for e22."""
    groups = [(17.4, 51.6, 1000.0, 10.0), (12.0, 40.0, 800.0, 5.0)]
    reference = prony_reference(groups, 330.0)
    strain = np.zeros(6)
    strain[component] = 2e-3
    got = reference(curing_props(), [Segment(strain), Segment(strain)])[1]
    a = 10.0 ** shift_log10(T0, 330.0, groups[component])
    relaxed = sum(g * tau * a * (1 - np.exp(-1 / (tau * a))) * np.exp(-1 / (tau * a)) for g, tau in CURING_TERMS)
    part = strain[component] * (1 - sum(g for g, _ in CURING_TERMS)) + strain[component] * relaxed
    c11, c12, c22, c23, _ = C0
    want = [c11 * part, c12 * part, c12 * part] if component == 0 else [c12 * part, c22 * part, c23 * part]
    np.testing.assert_allclose(got[:3], want, rtol=1e-10)


# ---- exceptions hold where their reasons do ------------------------------------------------------------------
LAW7_FAILED = "umat_resin law 7, failed by the criterion of Raghava"


def undegraded_tangent_once_failed(row):
    """Resin law 7 answering, once failed (its flag, state 18, set), the tangent of its undegraded properties: the
    degraded one over the residual factor degr (position 21), the stress as it was."""
    def after(args, out):
        stress, statev, tangent = out
        if statev[17] >= 1.0:
            return stress, statev, np.asarray(tangent) / args[0][20]
        return out
    return planted(row, "undegraded tangent once failed", after=after)


def test_resin_law_7_once_failed_answers_the_tangent_of_its_degraded_isotropic_properties(table):
    """Failed, it is isotropic at degr E: C11 = degr E (1 - nu) / ((1 + nu)(1 - 2 nu)) = 2366.48 (E 2850, nu 0.3575,
    a quarter of the way from the first set, E 3000, nu 0.35, to the second, E 2400, nu 0.38; degr 0.5); intact,
    its secant times the strain is its stress."""
    row = table[LAW7_FAILED]
    props = row.props(1.0)
    (e, nu), degr = resin_set(props, T0)[:2], props[20]
    c11 = degr * e * (1 - nu) / ((1 + nu) * (1 - 2 * nu))
    assert c11 == pytest.approx(2366.48, abs=0.01)
    with native_output_silenced(), row.context(1.0):
        trace = drive(row, props, [Segment(0.04 * np.array([1.0, 1.0, 1.0, 0, 0, 0]))], 20)
    failed = [i for i, sv in enumerate(trace.statev) if sv[17] >= 1.0]
    assert 0 < failed[0] < len(trace.stress) - 1
    for i in range(failed[0]):
        np.testing.assert_allclose(trace.tangent[i] @ trace.strain[i], trace.stress[i], rtol=0, atol=1e-9 * 80)
    for i in failed[1:]:
        assert trace.tangent[i][0, 0] == pytest.approx(c11, rel=1e-6)
        assert trace.tangent[i][0, 1] == pytest.approx(degr * e * nu / ((1 + nu) * (1 - 2 * nu)), rel=1e-6)


def test_resin_law_7_with_its_undegraded_tangent_once_failed_fails_the_tangent(table):
    row = table[LAW7_FAILED]
    status, text = examined(row, ("tangent",))["tangent"]
    assert status == "passed", text
    assert "excepted (the intact increments" in text
    compared = int(text.split(" over ")[1].split(" increments")[0])
    assert compared > 0                     # the failed increments are compared with central differences
    status, text = examined(undegraded_tangent_once_failed(row), ("tangent",))["tangent"]
    assert status == "failed"
    assert "differs from central differences" in text


def tangent_off(factor):
    """A tangent a factor off, the stress as it was."""
    def after(args, out):
        stress, statev, tangent = out
        return stress, statev, np.asarray(tangent) * factor
    return after


# the rows whose tangent is excepted as a secant: what the exception claims, ddsdde eps = sigma, is checked there
@pytest.mark.parametrize("name", ["umat_resin law 0", "umat_resin law 5", "umat_resin law 7", LAW7_FAILED,
                                  "usermat_resin law 7, 3 components"])
def test_a_secant_tangent_a_tenth_of_a_percent_off_fails_where_its_exception_holds(table, name):
    row = table[name]
    status, text = examined(row, ("tangent",))["tangent"]
    assert status == "passed", text
    status, text = examined(planted(row, "secant off", after=tangent_off(1.001)), ("tangent",))["tangent"]
    assert status == "failed"
    assert "misses what the exception claims (ddsdde eps = sigma)" in text


def test_every_exception_of_the_table_says_where_its_reason_holds(table):
    for name, row in table.items():
        for prop, exc in row.exceptions.items():
            assert isinstance(exc, Excepted), (name, prop)
            assert exc.reason and exc.scope, (name, prop)
            # an exception that holds everywhere and claims nothing names the property that checks its reason
            assert not exc.whole() or exc.claimed, (name, prop)


# ---- constants that tell each other apart ---------------------------------------------------------------------
# (meant, read) positions of the strengths in both sets (Xt, Yt, Zt at 9-11, Xc, Yc, Zc at 12-14, S12, S13, S23 at
# 15-17), the mode a criterion reading the one for the other meets early or late
SHOKRIEH_MIXUPS = {
    "S23 for S12": ([(15, 17), (89, 91)], "in-plane shear: fails early"),       # S12 70, S23 40
    "Xt for Xc": ([(12, 9), (86, 83)], "fibre compression: fails late"),        # Xc 1200, Xt 1500
    # Yc 200, Yt 50: Yc calibrates the action plane's resistance to shear across the fibres, which transverse
    # tension loads too, so that the matrix already fails early there
    "Yt for Yc": ([(13, 10), (87, 84)], "matrix tension: fails early"),
}


@pytest.mark.parametrize("name, mixup", [
    *[(name, m) for name in ("umat_shokrieh", "usermat_shokrieh", "usermat_shokrieh, 3 components")
      for m in SHOKRIEH_MIXUPS],
    *[("usermat_shokrieh, 4 components", m) for m in ("Xt for Xc", "Yt for Yc")],
])
def test_a_shokrieh_criterion_reading_one_strength_for_another_fails_the_onset_of_its_mode(table, name, mixup):
    row = table[name]
    props = row.props(1.0)
    assert props[15] == 70.0 and props[17] == 40.0 and props[16] == 60.0
    pairs, text = SHOKRIEH_MIXUPS[mixup]
    assert all(props[meant] != props[read] for meant, read in pairs)
    out = examined(row, ("onset",))["onset"]
    assert out[0] == "passed", out
    status, got = examined(planted(row, mixup, before=read_in_place_of(pairs)), ("onset",))["onset"]
    assert status == "failed"
    assert text in got


# (meant, read) positions: nu13 read as nu12, E3 as E2, G13 as G12 (both sets of the two-set fibre row)
MIXUPS = {"nu12 for nu13": [(4, 3), (16, 15)], "E2 for E3": [(2, 1), (14, 13)], "G12 for G13": [(7, 6), (19, 18)]}


@pytest.mark.parametrize("mixup", list(MIXUPS))
@pytest.mark.parametrize("name", ["umat_lamina, orthotropic", "usermat_fiber, orthotropic", "vumat_lamina, orthotropic",
                                  "umat_fiber with two temperature sets, failed, orthotropic"])
def test_a_constant_read_in_the_place_of_another_fails_the_level(table, name, mixup):
    row = table[name]
    pairs = MIXUPS[mixup] if "two temperature" in name else MIXUPS[mixup][:1]
    assert examined(row, ("level",))["level"][0] == "passed"
    status, text = examined(planted(row, mixup, before=read_in_place_of(pairs)), ("level",))["level"]
    assert status == "failed", text
    assert "off its elastic level" in text


def test_a_shokrieh_ply_reading_nu12_for_nu13_fails_its_level(table):
    """Moduli first in its sets: nu12 at position 7, nu13 at 8 (and 81, 82 in the second)."""
    row = table["umat_shokrieh"]
    status, text = examined(planted(row, "nu12 for nu13", before=read_in_place_of([(7, 6), (81, 80)])),
                            ("level",))["level"]
    assert status == "failed", text


# ---- two temperature sets, interpolated between their temperatures ------------------------------------------------
SHOKRIEH_ROWS = ["umat_shokrieh", "usermat_shokrieh", "usermat_shokrieh, 3 components", "usermat_shokrieh, 4 components",
                 "umat_shokrieh, transversely isotropic, below failure",
                 "usermat_shokrieh, 3 components, all constants distinct, below failure"]


@pytest.mark.parametrize("name", SHOKRIEH_ROWS)
def test_the_shokrieh_rows_drive_two_sets_unlike_through_a_temperature_history(table, name):
    """Every parameter of the set at 353 K differs from the one at 293 K but the coefficient of the nonlinear shear
    law (0 in both, the ply linear below failure) and, in the transversely isotropic ply, nu23 (with which G23 =
    E2 / 2(1 + nu23) interpolates as the sets do)."""
    row = table[name]
    p = row.props(1.0)
    same = set(np.flatnonzero(p[0:73] == p[74:147]))
    assert same == ({60, 8} if "transversely" in name else {60})
    assert (p[73], p[147]) == (293.0, 353.0)
    assert row.temperature and "temperature" in row.path_set()


def weight_turned(args):
    """The point weighting its higher set by (t2 - T) instead of (T - t1) between the sets: the set of the
    temperature t1 + t2 - T handed to it there."""
    props, temp, dtemp = np.asarray(args[0], float), args[7], args[8]
    t1, t2 = sorted((props[73], props[147]))
    end = temp + dtemp
    if t1 <= end <= t2:
        dtemp = t1 + t2 - end - temp
    return [*args[:8], dtemp, *args[9:]]


@pytest.mark.parametrize("name", ["umat_shokrieh", "usermat_shokrieh, 4 components"])
def test_a_shokrieh_ply_whose_temperature_weight_is_turned_fails_its_level(table, name):
    """Equal at every cut of a path (the same constants however it is cut): only the level, the constants
    interpolated at each increment's temperature, tells."""
    row = table[name]
    assert examined(row, ("level",))["level"][0] == "passed"
    status, text = examined(planted(row, "weight turned", before=weight_turned), ("level",))["level"]
    assert status == "failed"
    assert "off its elastic level" in text


def plane_strain_positions(args, out):
    """A face of 4 components answering the ply's 22 and 33 in its own 22 and 33 (plane-strain positions), where
    the axisymmetric face exchanges them: its stress and tangent with components 2 and 3 exchanged."""
    stress, statev, tangent = out
    p = [0, 2, 1, 3]
    return np.asarray(stress)[p], statev, np.asarray(tangent)[np.ix_(p, p)]


def test_a_shokrieh_face_of_4_components_in_plane_strain_positions_fails_its_level(table):
    """E2 10e3 and E3 9e3 (and unlike Poisson ratios): the exchanged components are another stress."""
    row = table["usermat_shokrieh, 4 components"]
    assert failed(examined(row)) == set()
    status, text = examined(planted(row, "plane-strain positions", after=plane_strain_positions), ("level",))[
        "level"]
    assert status == "failed"
    assert "off its elastic level" in text


def test_the_shokrieh_sets_interpolate_linearly_between_their_temperatures_and_hold_outside():
    low, high = np.arange(74.0), 2.0 * np.arange(74.0) + 1.0
    low[73], high[73] = 293.0, 353.0
    props = np.concatenate([low, high, [0.0, 0.1]])
    w = (323.15 - 293.0) / 60.0
    np.testing.assert_allclose(shokrieh_set(props, 323.15)[:73], (1 - w) * low[:73] + w * high[:73], rtol=1e-14)
    np.testing.assert_array_equal(shokrieh_set(props, 250.0), low)
    np.testing.assert_array_equal(shokrieh_set(props, 400.0), high)
    swapped = np.concatenate([high, low, [0.0, 0.1]])          # given in the other order: ordered by temperature
    np.testing.assert_allclose(shokrieh_set(swapped, 323.15), shokrieh_set(props, 323.15), rtol=1e-15)


def test_the_transversely_isotropic_rows_hide_such_a_mix_up_which_the_orthotropic_ones_show(table):
    """With nu12 = nu13 a point reading one for the other answers the same stress."""
    row = table["umat_lamina, transversely isotropic"]
    status, _ = examined(planted(row, "nu12 for nu13", before=read_in_place_of([(4, 3)])), ("level",))["level"]
    assert status == "passed"


# ---- records that never fall --------------------------------------------------------------------------------------
@pytest.mark.parametrize("name, entries, fresh", [
    (LAW7_FAILED, [2, 17], [0.0, 0.0]),          # Raghava's index and the failure flag of law 7
    ("vumat_bogenfeld", [17], [0.0]),             # the largest fibre tension index reached
])
def test_a_record_newly_held_not_read_back_fails_the_healing_property(table, name, entries, fresh):
    row = table[name]
    status, text = examined(row, ("healing",))["healing"]
    assert status == "passed", text
    status, text = examined(planted(row, "healing", before=state_not_read_back(entries, fresh)), ("healing",))[
        "healing"]
    assert status == "failed"
    assert "heals" in text


def test_the_damage_entries_of_the_shokrieh_ply_cover_both_layers(table):
    """A woven ply keeps its second layer at positions 78 on: its flags and factors are read as the first's."""
    row = table["umat_shokrieh"]
    statev = np.zeros(312)
    statev[77 + 45] = 1.0           # layer 2's fibre flag
    statev[77 + 59] = 0.4           # layer 2's E1 factor
    healed = statev.copy()
    healed[77 + 45], healed[77 + 59] = 0.0, 1.0
    before, after = row.damage.entries(statev), row.damage.entries(healed)
    assert (before - after > 0).sum() == 2          # both fall when healed
