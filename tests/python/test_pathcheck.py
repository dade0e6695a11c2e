"""The path check of the material points finds a fault planted in a small point written here."""
import dataclasses
import types

import numpy as np
import pytest

from pathcheck.drive import drive
from pathcheck.examination import examine, undriven
from pathcheck.findings import scale_of
from pathcheck.paths import HALF_TURNS, Segment
from pathcheck.properties import OUTPUT_PROPERTIES
from pathcheck.references import plasticity
from pathcheck.references.curing import prony_reference
from pathcheck.references.elastic import linear_level
from pathcheck.rows import Excepted, Point
from support.elastic import orthotropic_stiffness

E, NU = 3000.0, 0.3


def elastic_point(fault=None):
    """An isotropic linear elastic point updated by increments, with an optional planted fault.

    unit:    a shear modulus raised by 10, a constant that carries the stress unit
    frame:   a (symmetric) term that ties the 11 stress to the 12 shear strain
    tangent: a tangent 0.1 % too stiff
    cut:     a stiffness that depends on the time step of the increment
    energy:  a stiffness that is not symmetric (11 from 22 stiffer than 22 from 11)
    state:   the stress kept in the state over E, without its unit, where the table says it holds the stress
    level:   a stiffness (and its tangent) 0.1 % too stiff, alike in every unit, frame and cut
    """

    def stiffness(props):
        e, nu = props
        g = e / (2 * (1 + nu)) + (10.0 if fault == "unit" else 0.0)
        lam = e * nu / ((1 + nu) * (1 - 2 * nu))
        c = np.zeros((6, 6))
        c[:3, :3] = lam
        c[range(3), range(3)] += 2 * g
        c[range(3, 6), range(3, 6)] = g
        if fault == "frame":
            c[0, 3] += 0.01 * e
            c[3, 0] += 0.01 * e
        if fault == "energy":
            c[0, 1] += 0.05 * e
        return c * (1.001 if fault == "level" else 1.0)

    def call(props, stress, statev, stran, dstran, time, dtime, temp, dtemp, kinc):
        c = stiffness(props)
        if fault == "cut":
            c = c * (1 + 0.1 * dtime)
        step = c @ dstran
        tangent = c * (1.001 if fault == "tangent" else 1.0)
        kept = (stress + step) / (props[0] if fault == "state" else 1.0)
        return stress + step, np.concatenate([kept, [statev[6] + 1.0]]), tangent

    return Point(name=f"elastic {fault}", routines=("umat_python",), call=call,
                           props=lambda s: np.array([E * s, NU]), state=lambda: np.zeros(7), kind="elastic",
                           amplitude=1e-3, elastic=1e-3, state_scaled=(1, 2, 3, 4, 5, 6), level=ISOTROPIC)


# the level of an isotropic point (E, nu): the inverse of its compliance
ISOTROPIC = linear_level(lambda props, temp: [props[0]] * 3 + [props[1]] * 3 + [props[0] / (2 + 2 * props[1])] * 3)


# A stiffness that is wrong in any way but its tangent alone is off the point's level too.
@pytest.mark.parametrize("fault, found", [
    (None, set()),
    ("unit", {"units", "level"}),
    ("frame", {"frames", "level"}),
    ("tangent", {"tangent"}),
    ("cut", {"increments", "level"}),
    ("energy", {"energy", "frames", "level"}),
    ("state", {"units"}),
    ("level", {"level"}),
])
def test_a_planted_fault_fails_its_property_and_only_there(fault, found):
    out = examine(elastic_point(fault))
    assert {k for k, (status, _) in out.items() if status == "failed"} == found
    assert all(status == "passed" for k, (status, _) in out.items()
               if k not in found | {"onset", "healing", *OUTPUT_PROPERTIES})
    assert out["onset"][0] == out["healing"][0] == "n/a"          # it has no failure
    assert {out[k][0] for k in OUTPUT_PROPERTIES} == {"n/a"}  # nor outputs beside its stress, nor a block


def mises_reference():
    """The closed form of Mises plasticity with linear hardening on a path of one deviatoric direction."""
    return plasticity.mises_reference(lambda p: (p[0] / (2 * (1 + p[1])), p[0] / (3 * (1 - 2 * p[1]))),
                                lambda p, plastic: p[2] + p[3] * plastic)


def hardening_point(fault=None, reference=True):
    """Uniaxial-strain Mises plasticity with linear hardening, radial return (exact on a proportional path).

    The state holds the plastic strain (6) and the equivalent plastic strain. With the fault `yield`, the
    yield stress is a constant 50 written into the update instead of the property; with `count`, every call
    softens the yield stress a little, so a finer cut ends lower and the cuts do not converge; with `offset`,
    the stress returned is 0.3 % of the yield stress off in 11, the same at every cut. Its reference is the
    closed form of its model on the paths of one deviatoric direction (the cyclic path turns)."""

    def call(props, stress, statev, stran, dstran, time, dtime, temp, dtemp, kinc):
        e, nu, sy, h = props
        if fault == "yield":
            sy = 50.0
        if fault == "count":
            sy = sy * (1 - 1e-4 * kinc)
        g, k = e / (2 * (1 + nu)), e / (3 * (1 - 2 * nu))
        eps = stran + dstran
        ep, p = statev[:6], statev[6]
        ee = eps - ep
        tr = ee[:3].sum()
        dev = ee.copy()
        dev[:3] -= tr / 3
        s_trial = 2 * g * dev
        s_trial[3:] = g * dev[3:]
        q = np.sqrt(1.5 * (s_trial[:3] @ s_trial[:3] + 2 * s_trial[3:] @ s_trial[3:]))
        f = q - (sy + h * p)
        if f <= 0:
            s, new_ep, new_p = s_trial, ep, p
        else:
            dp = f / (3 * g + h)
            s = s_trial * (1 - 3 * g * dp / q)
            flow = 1.5 * s_trial / q
            flow[3:] *= 2                  # engineering shears
            new_ep, new_p = ep + dp * flow, p + dp
        s = s + k * tr * np.array([1, 1, 1, 0, 0, 0])
        if fault == "offset":
            s = s + np.array([0.003 * props[2], 0, 0, 0, 0, 0])
        return s, np.concatenate([new_ep, [new_p]]), None     # no tangent, as an explicit point

    return Point(name=f"mises {fault}", routines=("umat_python",), call=call,
                           props=lambda s: np.array([E * s, NU, 30.0 * s, 300.0 * s]), state=lambda: np.zeros(7),
                           kind="exact", amplitude=0.03, elastic=2e-3, level=ISOTROPIC,
                           reference=mises_reference() if reference else None,
                           no_reference="the cyclic path turns the deviatoric strain under plastic flow")


# A point whose update is not the model of its reference (a yield stress held at 50 instead of 30) leaves it too.
@pytest.mark.parametrize("fault, found", [(None, set()), ("yield", {"units", "increments"}),
                                          ("count", {"increments"})])
def test_a_fault_planted_in_a_plastic_update_fails_its_property(fault, found):
    out = examine(hardening_point(fault))
    assert {k for k, (status, _) in out.items() if status == "failed"} == found
    assert out["tangent"][0] == "n/a"


def test_an_exception_is_reported_with_its_reason_and_what_it_hides():
    point = elastic_point("frame")
    point.exceptions = {"frames": "the point is orthotropic by design"}
    status, text = examine(point, ("frames",))["frames"]
    assert status == "excepted"
    assert text.startswith("the point is orthotropic by design (where: every path) [fails: ")
    point = elastic_point()
    point.isotropic = False
    assert examine(point, ("frames",))["frames"][0] == "failed"     # no reason named


def secant(point, trace, i):
    return np.max(np.abs(trace.tangent[i] @ trace.strain[i] - trace.stress[i])) / scale_of(trace.stress)


@pytest.mark.parametrize("fault, holds, status", [
    (None, None, "passed"),                          # a linear point's tangent is its secant
    ("tangent", None, "failed"),                     # excepted everywhere, the secant it claims is off
    ("tangent", lambda point, trace, i: i < 5, "failed"),     # compared from the sixth increment of each path on
    (None, lambda point, trace, i: i < 5, "passed"),
])
def test_an_exception_holds_only_where_it_says_and_what_it_claims_is_checked_there(fault, holds, status):
    point = elastic_point(fault)
    point.exceptions = {"tangent": Excepted("a secant", "where the test says", holds=holds, claim=secant,
                                                 claimed="ddsdde eps = sigma")}
    got, text = examine(point, ("tangent",))["tangent"]
    assert got == status, text
    if holds is not None and status == "passed":
        assert "excepted (where the test says: a secant)" in text


def tangent_columns_off(columns):
    """The elastic point whose tangent is 0.1 % off in the columns named (strain components, from 0)."""
    point = elastic_point()
    call = point.call

    def faulty(*args):
        stress, statev, tangent = call(*args)
        tangent = tangent.copy()
        tangent[:, columns] *= 1.001
        return stress, statev, tangent
    return dataclasses.replace(point, call=faulty)


NORMAL, SHEARS = [0, 1, 2], [3, 4, 5]


# An exception that names the columns its reason concerns hides a fault there and nowhere else: the other columns
# are compared with central differences where it holds, and the whole tangent where it does not.
@pytest.mark.parametrize("off, named, holds, status", [
    (SHEARS, NORMAL, None, "failed"),                                  # the shears compared where it holds
    (NORMAL, NORMAL, None, "passed"),
    ([3], [0, 1, 2, 4, 5], None, "failed"),
    (NORMAL, NORMAL, lambda point, trace, i: i < 5, "failed"),         # whole from the sixth increment on
    (None, NORMAL, lambda point, trace, i: i < 5, "passed"),
])
def test_a_tangent_exception_naming_columns_compares_the_others(off, named, holds, status):
    point = elastic_point() if off is None else tangent_columns_off(off)
    point.exceptions = {"tangent": Excepted("a kink in the normal strains", "where the test says", holds=holds,
                                            columns=lambda point, trace, i: named)}
    got, text = examine(point, ("tangent",))["tangent"]
    assert got == status, text
    if status == "passed":
        assert "in part" in text


@pytest.mark.parametrize("fault, status", [(None, "passed"), ("frame", "failed")])
def test_a_point_excepted_from_general_turns_is_still_turned_by_its_symmetries(fault, status):
    """Orthotropic, it is the same material under half turns about its axes, which flip the sign of two shears:
    a stress 11 from the 12 shear strain changes sign with them."""
    point = elastic_point(fault)
    point.isotropic = False
    point.exceptions = {"frames": Excepted("orthotropic", "every turn but the half turns",
                                                symmetries=HALF_TURNS, claimed="the level")}
    got, text = examine(point, ("frames",))["frames"]
    assert got == status, text


def test_a_material_point_of_the_namespace_that_no_row_drives_is_named():
    namespace = types.SimpleNamespace(umat_python=1, vumat_other=2, usermat_face=3, getstress=4)
    assert undriven([elastic_point()], namespace) == ["usermat_face", "vumat_other"]


def planted(point, fault):
    """A row of the table with a fault planted around its point's call.

    yield:  the first yield stress held at a constant 10 whatever the unit of the other properties
    frame:  a stress 11 that picks up 1 % of E times the 12 shear strain"""
    call = point.call

    def faulty(props, stress, statev, stran, dstran, *rest):
        if fault == "yield":
            props = props.copy()
            props[3] = 10.0
        new_stress, new_statev, tangent = call(props, stress, statev, stran, dstran, *rest)
        if fault == "frame":
            new_stress = new_stress.copy()
            new_stress[0] += 0.01 * props[0] * (stran + dstran)[3]
        return new_stress, new_statev, tangent
    return dataclasses.replace(point, call=faulty, name=f"{point.name} {fault}")


@pytest.mark.parametrize("fault, found", [("yield", "units"), ("frame", "frames")])
def test_a_fault_planted_around_a_point_of_the_table_fails_it(fault, found):
    from pathcheck.points import POINTS
    hail = next(p for p in POINTS if p.name == "umat_hail")
    assert examine(hail, (found,))[found][0] == "passed"
    status, text = examine(planted(hail, fault), (found,))[found]
    assert status == "failed", text


def test_the_table_drives_every_material_point_of_toplevel(q):
    from pathcheck.points import POINTS
    assert undriven(POINTS, q.toplevel) == []


@pytest.mark.parametrize("reference, status", [(True, "failed"), (False, "passed")])
def test_an_error_the_same_at_every_cut_fails_against_a_reference_only(reference, status):
    """Against its finest cut alone a stress off by the same amount at every cut converges."""
    out = examine(hardening_point("offset", reference=reference), ("increments",))
    assert out["increments"][0] == status, out["increments"][1]
    if reference:
        # 0.09 over a largest stress of about 52, at every cut
        assert "differ from it by 1.7e-03, 1.7e-03, 1.7e-03, 1.7e-03" in out["increments"][1]


def test_a_path_dependent_row_that_names_neither_a_reference_nor_why_it_has_none_fails():
    point = dataclasses.replace(hardening_point(reference=False), no_reference="")
    status, text = examine(point, ("increments",))["increments"]
    assert status == "failed"
    assert "names neither a reference nor why it has none" in text


# ---- a viscoelastic point of the curing resin ------------------------------------------------------------------
C0 = (5000.0, 2000.0, 4000.0, 1500.0, 1200.0)     # c11 c12 c22 c23 c44; (c22 - c23)/2 = 1250 apart from c44
G_TERM, TAU = 0.3, 0.88
# (stress, driving strain, constant, weight) of each block of internal variables: c11 c12 c13 c21 c22 c23 c31
# c32 c33 c44 c55 and the 23 shear's (c22 - c23)/2 as two halves
BLOCKS = [(0, 0, 0, 1.0), (0, 1, 1, 1.0), (0, 2, 1, 1.0), (1, 0, 1, 1.0), (1, 1, 2, 1.0), (1, 2, 3, 1.0),
          (2, 0, 1, 1.0), (2, 1, 3, 1.0), (2, 2, 2, 1.0), (3, 3, 4, 1.0), (4, 4, 4, 1.0), (5, 5, 2, 0.5),
          (5, 5, 3, -0.5)]
# the same model as the reference of the table reads it: one term a series, no shift of its relaxation time
PRONY_REFERENCE = prony_reference([(0.0, 1.0, 0.0, 0.0)], 300.0)


def prony_point(fault=None):
    """A curing resin's viscoelastic point as the library's: transversely isotropic about axis 1, each of its
    five constants relaxing by one Maxwell term (g 0.3, tau 0.88), an internal variable a block driven by the
    total strain, q = (g C e dt + q tau) / (tau + dt), and the stress C0 eps - sum q.

    modulus: the 23 shear modulus taken as c44 instead of (c22 - c23)/2
    drive:   the internal variables driven by the strain increment instead of the total strain
    """
    blocks = BLOCKS[:-2] + [(5, 5, 4, 1.0)] if fault == "modulus" else BLOCKS

    def call(props, stress, statev, stran, dstran, time, dtime, temp, dtemp, kinc):
        c, g, tau = props[:5], props[5], props[6]
        driving = dstran if fault == "drive" else stran + dstran
        stress, q = stress.copy(), statev.copy()
        tangent = np.zeros((6, 6))
        for b, (i, j, k, w) in enumerate(blocks):
            q[b] = (g * c[k] * w * driving[j] * dtime + statev[b] * tau) / (tau + dtime)
            stress[i] += w * c[k] * dstran[j] - (q[b] - statev[b])
            tangent[i, j] += w * c[k] * (1 - g * dtime / (tau + dtime))
        return stress, q, tangent

    def reference(props, segments):
        return PRONY_REFERENCE(np.array([1, 1, 1, 1, 1, *props[:5], *[props[5], props[6]] * 5]), segments)

    return Point(name=f"prony {fault}", routines=("umat_python",), call=call,
                           props=lambda s: np.array([*np.multiply(C0, s), G_TERM, TAU]),
                           state=lambda: np.zeros(len(blocks)), kind="path", amplitude=2e-3, elastic=2e-3,
                           isotropic=False, axis1=True, general_turns="transversely isotropic about axis 1",
                           reference=reference, reference_tol=3e-4, no_level="viscoelastic from the origin")


@pytest.mark.parametrize("fault, found", [(None, None), ("modulus", "frames"), ("drive", "increments")])
def test_a_fault_planted_in_a_viscoelastic_point_fails_its_property(fault, found):
    out = examine(prony_point(fault))
    failed = {k for k, (status, _) in out.items() if status == "failed"}
    if found is None:
        assert failed == set(), out
        assert out["frames"][1].startswith("about axis 1")
    else:
        assert found in failed, out


def test_the_curing_reference_of_a_ramp_and_hold_is_its_closed_form():
    """e11 ramped to 2e-3 over one time unit, then held one more: each constant C relaxes by one term
    (g 0.3, tau 0.88), so sigma = C (0.7 e + g r tau (1 - x)) at the ramp's end and C (0.7 e + g r tau (1 - x) x)
    at the hold's, x = exp(-1/tau), r the ramp's rate; sigma11 = 7.575397 at the end (c11 5000)."""
    strain = np.array([2e-3, 0, 0, 0, 0, 0])
    segments = [Segment(strain), Segment(strain)]
    got = PRONY_REFERENCE(np.array([1, 1, 1, 1, 1, *C0, *[G_TERM, TAU] * 5]), segments)
    x = np.exp(-1 / TAU)
    for end, memory in ((0, 1 - x), (1, (1 - x) * x)):
        f = (1 - G_TERM) * 2e-3 + G_TERM * 2e-3 * TAU * memory
        np.testing.assert_allclose(got[end], [C0[0] * f, C0[1] * f, C0[1] * f, 0, 0, 0], rtol=1e-13, atol=1e-15)
    assert got[1][0] == pytest.approx(7.575397, abs=1e-6)


def test_the_curing_reference_over_a_temperature_ramp_meets_its_closed_form_at_a_held_temperature():
    """Integrated by scipy where the temperature changes, in closed form where it is held: a ramp of 1e-6 K
    changes the shift factor by some 1e-8, far below the integration's tolerance."""
    reference = prony_reference([(17.4, 51.6, 1000.0, 10.0)], 330.0)
    props = np.array([1, 1, 1, 1, 1, *C0, *[0.3, 150.0] * 5])
    mixed = np.array([0.8, -0.2, 0.1, 0.6, -0.4, 0.3]) * 2e-3
    held = [Segment(mixed, 300.0), Segment(0.5 * mixed, 300.0, 2.0)]
    ramped = [Segment(mixed, 300.0), Segment(0.5 * mixed, 300.0 + 1e-6, 2.0)]
    held_ends, ramped_ends = reference(props, held), reference(props, ramped)
    np.testing.assert_allclose(ramped_ends, held_ends, rtol=0, atol=1e-7 * np.max(np.abs(held_ends)))


def test_the_mises_reference_of_a_uniaxial_strain_is_its_closed_form():
    """An isochoric uniaxial strain e (1, -1/2, -1/2) has the equivalent strain e: with linear hardening
    3G (e - p) = sy + h p, and sigma11 = 2/3 of the yield stress reached (the mean stress 0)."""
    e, nu, sy, h = E, NU, 30.0, 300.0
    g = e / (2 * (1 + nu))
    strain = 0.03 * np.array([1.0, -0.5, -0.5, 0, 0, 0])
    got = mises_reference()(np.array([e, nu, sy, h]), [Segment(strain)])
    p = (3 * g * 0.03 - sy) / (3 * g + h)
    np.testing.assert_allclose(got[0], [2 / 3 * (sy + h * p), -1 / 3 * (sy + h * p), -1 / 3 * (sy + h * p), 0, 0, 0],
                               rtol=1e-12)


def test_every_path_dependent_row_of_the_table_names_its_reference_or_why_it_has_none():
    from pathcheck.points import POINTS
    rows = [p for p in POINTS if p.kind != "elastic"]
    assert [p.name for p in rows if p.reference is None and not p.no_reference] == []
    named = {p.name for p in rows if p.reference is not None}
    assert {"umat_prony", "usermat_prony", "umat_krause", "umat_hail", "umat_resin law 4",
            "umat_fiber with two temperature sets, failed"} <= named


def test_the_table_turns_its_transversely_isotropic_points_about_axis_1():
    from pathcheck.points import POINTS
    turned = {p.name for p in POINTS if p.axis1 and not p.isotropic and p.general_turns}
    assert {"umat_prony", "usermat_prony", "umat_lamina, transversely isotropic",
            "umat_fiber with two temperature sets, failed", "umat_shokrieh, transversely isotropic, below failure",
            "vumat_bogenfeld, transversely isotropic, below failure"} <= turned


@pytest.mark.parametrize("cut", [1, 10, 100])
@pytest.mark.parametrize("start_time", [0.0, 1.0])
def test_the_action_plane_point_from_total_time_0_loses_its_first_call_strain(cut, start_time):
    """vumat_bogenfeld below its first failure, along two segments: from a total time above 0 the stress is
    C eps at every cut; its first call at total time 0 returns its own trial stress but leaves the state as it
    came, so every later call misses that call's strain, 1/cut of the first segment's."""
    from pathcheck.points import POINTS
    row = next(p for p in POINTS if p.name.startswith("vumat_bogenfeld, transversely"))
    row = dataclasses.replace(row, start_time=start_time)
    props = row.props(1.0)
    e1, e2, e3, g12, g13, g23, nu12, nu13, nu23 = props[:9]
    c = orthotropic_stiffness(e1, e2, e3, nu12, nu13, nu23, g12, g13, g23)
    first = 1e-3 * np.array([1.0, -0.3, -0.3, 0, 0, 0])
    second = 1e-3 * np.array([1.0, -0.3, -0.3, 0.8, 0.2, 0.4])
    trace = drive(row, props, [Segment(first), Segment(second)], cut)
    ends = [trace.stress[i] for i in trace.segment_ends]
    lost = first / cut if start_time == 0.0 else 0.0 * first
    np.testing.assert_allclose(ends[0], c @ (first - (lost if cut > 1 else 0.0)), rtol=1e-12, atol=1e-12)
    np.testing.assert_allclose(ends[1], c @ (second - lost), rtol=1e-12, atol=1e-12)
