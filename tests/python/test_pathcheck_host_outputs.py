"""The path check holds what a host reads beside a point's stress (energies, pnewdt, keycut, tsstif, the
thickness strain increment of a plane-stress block, the state a point copies its stress into): a fault of each
kind, planted around a row's call, fails the row's outputs property alone (its stress, equal at every cut of every
path, passes the others), and the values the outputs are held to meet closed forms."""
import numpy as np
import pytest

from pathcheck.drive import Answer, Output, drive
from pathcheck.paths import T0, Segment
from pathcheck.points.calls import DENSITY, GIVEN
from pathcheck.points.outputs import face_outputs
from pathcheck.references.elastic import stiffness
from pathcheck.references.transverse import level_tangent, transverse_shear
from pathcheck.report import native_output_silenced
from pathcheck_support import examined, failed, planted, table  # noqa: F401


def answered(change):
    """A fault planted in what the call answers beside the stress: change(args, stress, statev, outputs) -> the
    outputs (name -> value answered) and the state the host receives."""
    def after(args, out):
        stress, statev, tangent = out
        values = {k: o.answered for k, o in out.outputs.items()}
        values, statev = change(args, np.asarray(stress), np.array(statev, float), values)
        outputs = {k: Output(o.given, values[k]) for k, o in out.outputs.items()}
        return Answer(stress, statev, tangent, outputs)
    return after


def output(name, fault):
    """The output `name` changed by fault(args, value, stress)."""
    def change(args, stress, statev, values):
        values[name] = fault(args, values[name], stress)
        return values, statev
    return answered(change)


def state(fault):
    def change(args, stress, statev, values):
        return values, fault(args, stress, statev)
    return answered(change)


def shear_in_entry_3(args, stress, statev):
    """The plane-stress shear copied into entry nd + 1 = 3, entry 4 left as handed in."""
    statev[2], statev[3] = stress[2], args[2][3]
    return statev


def old_state(args, stress, statev):
    """The Peridigm face's state not handed back: the new state is the old one."""
    return np.array(args[2], float)


def discount_cleared(args, stress, statev):
    statev[17] = 0.0
    return statev


FAULTS = {
    # an energy without its 1/2 (umat_lamina's sse 2 x 1/2 eps . sigma)
    "sse without its 1/2": ("umat_lamina", output("sse", lambda a, v, s: 2 * v), "sse"),
    # the internal energy without the old one handed in
    "enerinternnew without the old energy": ("vumat_lamina, orthotropic",
                                             output("enerinternnew", lambda a, v, s: v - GIVEN["enerinternnew"]),
                                             "enerinternnew"),
    # a damage point's stress power counting the shear strains once: less the shear work's half
    "enerinternnew without the shear's 2": ("vumat_cartesian", output(
        "enerinternnew", lambda a, v, s: v - 0.25 * float((a[1][3:] + s[3:]) @ a[4][3:]) / DENSITY),
        "enerinternnew"),
    # tsstif(1) taken from another shear term: G23 where G13 belongs
    "tsstif(1) = G23": ("usermat_lamina, orthotropic", output("tsstif(1)", lambda a, v, s: a[0][8]), "tsstif(1)"),
    # tsstif(2) not written with 4 components
    "tsstif(2) left with 4 components": ("usermat_lamina, 4 components",
                                         output("tsstif(2)", lambda a, v, s: GIVEN["tsstif(2)"]), "tsstif(2)"),
    # sedpl and epseq left as they came
    "epseq left as it came": ("usermat_shokrieh", output("epseq", lambda a, v, s: GIVEN["epseq"]), "epseq"),
    # keycut 1 on every call
    "keycut 1 on every call": ("usermat_fiber", output("keycut", lambda a, v, s: 1.0), "keycut"),
    # the thickness strain increment of a plane-stress block with its sign turned
    "thickness strain increment turned": ("vumat_lamina, plane stress, all constants distinct",
                                          output("straininc(3)", lambda a, v, s: -v), "straininc(3)"),
    # spd written where the point has no dissipation (the lamina's sse in it)
    "spd where there is no dissipation": ("umat_hyper", output("spd", lambda a, v, s: 0.5 * float(s @ (a[3] + a[4]))),
                                          "spd"),
    # pnewdt changed by a point that never asks for a cut
    "pnewdt reset to 1": ("umat_hail", output("pnewdt", lambda a, v, s: 1.0), "pnewdt"),
    # a state copy into the wrong entry
    "shear copied into entry 3": ("umat_lamina, 3 components", state(shear_in_entry_3), "state entry 3"),
    # a state not handed back
    "Peridigm state not handed back": ("upermat_lamina", state(old_state), "state entry 1"),
    # an input the state names (a ply record's discount, entry 18) written over
    "ply record's discount written over": ("umat_lamina, image-correlation step, its ply's record",
                                           state(discount_cleared), "state entry 18"),
    # a sensor's plane-stress block answering no sigma33, where its 3D law has one at the host's thickness strain
    "sensor sigma33 zeroed": ("vumat_sensor, plane stress", output("stressnew(3)", lambda a, v, s: 0.0),
                              "stressnew(3)"),
    # the elastic path of the damage ply taking an elastic energy out that it never formed
    "elastic path less an elastic energy": ("vumat_bogenfeld, plane stress", output(
        "enerinelasnew", lambda a, v, s: v - 0.5 * float(s @ (a[3] + a[4])) / DENSITY), "enerinelasnew"),
}


@pytest.mark.parametrize("fault", list(FAULTS))
def test_a_fault_in_what_a_host_reads_beside_the_stress_fails_the_outputs_property(table, fault):
    name, after, text = FAULTS[fault]
    row = table[name]
    assert examined(row, ("outputs",))["outputs"][0] == "passed"
    status, found = examined(planted(row, fault, after=after), ("outputs",))["outputs"]
    assert status == "failed"
    assert text in found


def test_a_tsstif_from_another_shear_term_fails_the_outputs_property_alone(table):
    """Its stress, tangent and state untouched, equal at every cut of every path: only what the host reads beside
    them tells."""
    name, after, _ = FAULTS["tsstif(1) = G23"]
    row = table[name]
    assert failed(examined(row)) == set()
    assert failed(examined(planted(row, "tsstif(1) = G23", after=after))) == {"outputs"}


def test_a_fault_planted_around_a_call_that_drops_the_outputs_leaves_the_property_without_them(table):
    """A plain (stress, statev, tangent) from a fault planted around the call tells nothing beside the stress."""
    row = table["umat_lamina"]
    out = examined(planted(row, "plain", after=lambda args, out: tuple(out)), ("outputs",))["outputs"]
    assert out == ("n/a", "its call answers nothing beside its stress")


def test_every_output_of_every_face_is_held_on_some_row(table):
    held = {(r, name) for p in table.values() if p.outputs and (not p.only or "outputs" in p.only)
            for r in p.routines for name in p.outputs}
    for face, names in {
            "umat_lamina": ("sse", "spd", "scd", "pnewdt", "state"), "umat_resin": ("pnewdt",),
            "usermat_lamina": ("sedel", "sedpl", "epseq", "keycut", "tsstif(1)", "tsstif(2)", "epszz", "state"),
            "usermat_fiber": ("tsstif(2)",), "vumat_lamina": ("enerinternnew", "enerinelasnew", "straininc(3)"),
            "vumat_cartesian": ("enerinelasnew",), "vumat_bogenfeld": ("enerinelasnew",),
            "upermat_lamina": ("state",)}.items():
        assert {(face, n) for n in names} <= held
    # the rows that drive a face's outputs where the others do not: a plane-stress block, 4 components, a cut
    assert {p.ntens for p in table.values() if p.routines == ("vumat_lamina",)} >= {3, 6}
    assert {p.ntens for p in table.values() if p.routines == ("usermat_fiber",)} >= {3, 4, 6}
    assert any(p.outputs.get("keycut") and "1 where" in p.outputs["keycut"].what for p in table.values())


def test_the_lamina_energy_is_half_eps_c_eps_and_its_state_copies_the_stress(table):
    """eps11 1e-3 of the isotropic row (E 3000, nu 0.3): sse = 1/2 C11 1e-6 (C11 = E (1 - nu) / (1 + nu)(1 - 2 nu)),
    the direct stresses in entries 1-3 and the shears in 4-6; in plane stress sse = 1/2 E / (1 - nu^2) 1e-6 and the
    shear at entry 4, entry 3 left."""
    c11 = 3000.0 * 0.7 / (1.3 * 0.4)
    for name, want in (("umat_lamina", 0.5 * c11 * 1e-6), ("umat_lamina, 3 components", 0.5 * 3000.0 / 0.91 * 1e-6)):
        row = table[name]
        held = row.outputs["sse"]
        with native_output_silenced(), row.context(1.0):
            trace = drive(row, row.props(1.0), [Segment(np.array([1e-3, 0, 0, 0, 0, 0]))], 1)
        assert held.value(row, row.props(1.0), trace, 0, GIVEN["sse"]) == pytest.approx(want, rel=1e-12)
        assert trace.outputs[0]["sse"].answered == pytest.approx(want, rel=1e-12)
        copies = row.outputs["state"].copied(row, trace, 0)
        assert sorted(copies) == ([1, 2, 4] if row.ntens == 3 else [1, 2, 3, 4, 5, 6])


def test_the_transverse_shear_moduli_are_those_of_the_constants():
    """An orthotropic stiffness's compliance has 1 / G13 and 1 / G23 on its 13 and 23 diagonal: the reference
    returns G13 1200 and G23 1000 of the distinct set, from the matrix and from central differences of C eps."""
    constants = np.array([6000.0, 3000.0, 2400.0, 0.3, 0.2, 0.35, 1400.0, 1200.0, 1000.0])
    c = stiffness(constants)
    np.testing.assert_allclose(transverse_shear(c), (1200.0, 1000.0), rtol=1e-13)
    tangent = level_tangent(lambda p, e, t: c @ e, None, np.full(6, 1e-3), T0, 1e-8)
    np.testing.assert_allclose(transverse_shear(tangent), (1200.0, 1000.0), rtol=1e-9)


def test_the_resin_asks_for_half_the_period_over_an_increment_of_its_fatigue_step(table):
    """Increments of 0.8 periods (period 1): pnewdt 0.5 / 0.8 = 0.625 and the USERMAT face's keycut 1; increments of
    0.2: pnewdt as handed in, keycut 0."""
    for name, key, want in (("umat_resin law 1 in a fatigue step, increments over half a period", "pnewdt",
                             [0.625] * 10 + [GIVEN["pnewdt"]] * 10),
                            ("usermat_resin law 1 in a fatigue step, increments over half a period", "keycut",
                             [1.0] * 10 + [0.0] * 10)):
        row = table[name]
        with native_output_silenced(), row.context(1.0):
            segs = next(iter(row.path_set().values()))
            trace = drive(row, row.props(1.0), segs, 10)
        np.testing.assert_allclose([o[key].answered for o in trace.outputs], want, rtol=1e-15)


def test_a_face_of_no_outputs_is_not_examined_for_them():
    class Row:
        routines, ntens, thickness = ("umat_python",), 6, None
    assert face_outputs(Row()) == {}
