"""The path check of the material points finds a fault planted in a small point written here."""
import pathlib
import sys
import types

import numpy as np
import pytest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "scripts"))
import pathcheck  # noqa: E402

E, NU = 3000.0, 0.3


def elastic_point(fault=None):
    """An isotropic linear elastic point updated by increments, with an optional planted fault.

    unit:    a shear modulus raised by 10, a constant that carries the stress unit
    frame:   a (symmetric) term that ties the 11 stress to the 12 shear strain
    tangent: a tangent 0.1 % too stiff
    cut:     a stiffness that depends on the time step of the increment
    energy:  a stiffness that is not symmetric (11 from 22 stiffer than 22 from 11)
    state:   the stress kept in the state over E, without its unit, where the table says it holds the stress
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
        return c

    def call(props, stress, statev, stran, dstran, time, dtime, temp, dtemp, kinc):
        c = stiffness(props)
        if fault == "cut":
            c = c * (1 + 0.1 * dtime)
        step = c @ dstran
        tangent = c * (1.001 if fault == "tangent" else 1.0)
        kept = (stress + step) / (props[0] if fault == "state" else 1.0)
        return stress + step, np.concatenate([kept, [statev[6] + 1.0]]), tangent

    return pathcheck.Point(name=f"elastic {fault}", routines=("umat_python",), call=call,
                           props=lambda s: np.array([E * s, NU]), state=lambda: np.zeros(7), kind="elastic",
                           amplitude=1e-3, elastic=1e-3, state_scaled=(1, 2, 3, 4, 5, 6))


@pytest.mark.parametrize("fault, found", [
    (None, set()),
    ("unit", {"units"}),
    ("frame", {"frames"}),
    ("tangent", {"tangent"}),
    ("cut", {"increments"}),
    ("energy", {"energy", "frames"}),
    ("state", {"units"}),
])
def test_a_planted_fault_fails_its_property_and_only_there(fault, found):
    out = pathcheck.examine(elastic_point(fault))
    assert {k for k, (status, _) in out.items() if status == "failed"} == found
    assert all(status == "passed" for k, (status, _) in out.items() if k not in found)


def hardening_point(fault=None):
    """Uniaxial-strain Mises plasticity with linear hardening, radial return (exact on a proportional path).

    The state holds the plastic strain (6) and the equivalent plastic strain. With the fault `yield`, the
    yield stress is a constant 50 written into the update instead of the property; with `count`, every call
    softens the yield stress a little, so a finer cut ends lower and the cuts do not converge."""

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
        return s, np.concatenate([new_ep, [new_p]]), None     # no tangent, as an explicit point

    return pathcheck.Point(name=f"mises {fault}", routines=("umat_python",), call=call,
                           props=lambda s: np.array([E * s, NU, 30.0 * s, 300.0 * s]), state=lambda: np.zeros(7),
                           kind="exact", amplitude=0.03, elastic=2e-3)


@pytest.mark.parametrize("fault, found", [(None, set()), ("yield", {"units"}), ("count", {"increments"})])
def test_a_fault_planted_in_a_plastic_update_fails_its_property(fault, found):
    out = pathcheck.examine(hardening_point(fault))
    assert {k for k, (status, _) in out.items() if status == "failed"} == found
    assert out["tangent"][0] == "n/a"


def test_an_exception_is_reported_with_its_reason_and_what_it_hides():
    point = elastic_point("frame")
    point.exceptions = {"frames": "the point is orthotropic by design"}
    status, text = pathcheck.examine(point, ("frames",))["frames"]
    assert status == "excepted"
    assert text.startswith("the point is orthotropic by design [fails: ")
    point = elastic_point()
    point.isotropic = False
    assert pathcheck.examine(point, ("frames",))["frames"][0] == "failed"     # no reason named


def test_a_material_point_of_the_namespace_that_no_row_drives_is_named():
    namespace = types.SimpleNamespace(umat_python=1, vumat_other=2, usermat_face=3, getstress=4)
    assert pathcheck.undriven([elastic_point()], namespace) == ["usermat_face", "vumat_other"]


def planted(point, fault):
    """A row of the table with a fault planted around its point's call.

    yield:  the first yield stress held at a constant 10 whatever the unit of the other properties
    frame:  a stress 11 that picks up 1 % of E times the 12 shear strain"""
    import dataclasses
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
    import pathcheck_points
    hail = next(p for p in pathcheck_points.POINTS if p.name == "umat_hail")
    assert pathcheck.examine(hail, (found,))[found][0] == "passed"
    status, text = pathcheck.examine(planted(hail, fault), (found,))[found]
    assert status == "failed", text


def test_the_table_drives_every_material_point_of_toplevel(q):
    import pathcheck_points
    assert pathcheck.undriven(pathcheck_points.POINTS, q.toplevel) == []
