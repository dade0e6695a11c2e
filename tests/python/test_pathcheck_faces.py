"""The path check drives the faces and component counts a host drives: explicit points in a plane-stress block,
the lamina reading its constants from its ply's record in and outside an image-correlation step, USERMAT faces in 4
components; and the explicit and fibre points through each failure mode, probed past it. A fault of each kind,
planted around a row's call, fails the row by the property that reads it; the references meet closed forms."""
import contextlib
import dataclasses

import numpy as np
import pytest

import _qwelta as q

from pathcheck.points.lamina import NAMED
from pathcheck.points.sensor import sensor_thickness
from pathcheck.references.elastic import isotropic, stiffness
from pathcheck.references.explicit import (CARTESIAN_CAPS, cartesian_stiffness_damage, matzenmiller,
                                           plane_degraded)
from pathcheck.references.lamina import REMOVED, degradation_matrix, reduced_stiffness, tape_factors
from pathcheck.references.plane_stress import thickness_strain
from pathcheck_support import examined, failed, planted, table  # noqa: F401
from support.elastic import orthotropic_stiffness


# ---- explicit points in a plane-stress block ---------------------------------------------------------------------
def thickness_not_written(args, out):
    """The host reads back the thickness strain increment it handed (0): the point did not write its own."""
    stress, statev, tangent = out
    statev = np.array(statev, float)
    statev[-1] = 0.0
    return stress, statev, tangent


def host_thickness_kept(constants):
    """The block answered as a 3D point at the host's zero thickness strain: sigma11, sigma22 and sigma12 of the 3D
    stiffness of its constants(props) (E1 .. G23) times the strain with e33 = 0."""
    def after(args, out):
        stress, statev, tangent = out
        c = stiffness(constants(args[0]))[np.ix_([0, 1, 3], [0, 1, 3])]
        return c @ (args[3] + args[4]), statev, tangent
    return after


PLANE_STRESS = {"vumat_lamina, plane stress, all constants distinct": lambda p: p[:9],
                "vumat_bogenfeld, plane stress": lambda p: p[[0, 1, 2, 6, 7, 8, 3, 4, 5]]}


@pytest.mark.parametrize("name", list(PLANE_STRESS))
def test_a_plane_stress_block_answered_as_another_fails_the_property_that_reads_it(table, name):
    """Its thickness strain not written: the thickness property alone; its stress that of the host's zero thickness
    strain: the level."""
    row = table[name]
    assert failed(examined(row, ("level", "thickness"))) == set()
    out = examined(planted(row, "thickness not written", after=thickness_not_written), ("level", "thickness"))
    assert failed(out) == {"thickness"}
    out = examined(planted(row, "host's thickness", after=host_thickness_kept(PLANE_STRESS[name])), ("level",))
    assert failed(out) == {"level"}


def test_every_explicit_point_that_takes_a_plane_stress_block_is_driven_in_one(table):
    """All but the continuum damage ply, which takes 3D blocks alone (it refuses any other)."""
    driven = {r for p in table.values() if p.thickness is not None for r in p.routines if r.startswith("vumat_")}
    assert driven == {"vumat_lamina", "vumat_bogenfeld", "vumat_sensor"}


def test_a_plane_stress_sensor_answers_the_thickness_strain_of_its_stresses():
    """-nu / E (sigma11 + sigma22) of the 3D tangent on the in-plane strain: -nu / ((1 + nu)(1 - 2 nu)) (e11 + e22),
    some sixteen times the strain for nu = 0.49 (outside the bracket of ten times the strain first tried)."""
    e = np.array([1e-3, -3e-4, 5e-4])
    nu = 0.49
    assert thickness_strain(sensor_thickness, None, e, 293.15) == pytest.approx(
        -nu / ((1 + nu) * (1 - 2 * nu)) * (e[0] + e[1]), rel=1e-12)


# ---- the lamina's ply record and the step kinds --------------------------------------------------------------------
IMAGE_CORRELATION = ["umat_lamina, image-correlation step, its ply's record",
                     "umat_lamina, image-correlation step, its ply's record, 4 components",
                     "umat_lamina, image-correlation step, its ply's record, 3 components"]


def state_entry(entry, value):
    def before(args):
        statev = np.array(args[2], float)
        statev[entry - 1] = value
        return [*args[:2], statev, *args[3:]]
    return before


@pytest.mark.parametrize("name", IMAGE_CORRELATION)
@pytest.mark.parametrize("entry, value", [(21, 2.0), (22, 1.0), (21, 4.2)])     # another ply, section; rounded
def test_a_lamina_reading_another_plys_or_sections_record_fails_its_level(table, name, entry, value):
    row = table[name]
    assert failed(examined(row, ("level",))) == set()
    assert failed(examined(planted(row, "another record", before=state_entry(entry, value)), ("level",))) == {"level"}


def undegraded(args, out):
    """The image-correlation step answered with the whole stiffness of the ply's record."""
    stress, statev, tangent = out
    strain = args[3] + args[4]
    n = len(strain)
    c = reduced_stiffness(NAMED) if n == 3 else stiffness(NAMED)[:n, :n]
    return c @ strain, statev, c


@pytest.mark.parametrize("name", IMAGE_CORRELATION)
def test_an_image_correlation_step_answered_whole_fails_its_level(table, name):
    assert "level" in failed(examined(planted(table[name], "whole", after=undegraded), ("level",)))


@contextlib.contextmanager
def every_step_an_image_correlation(records, s):
    with records(s):
        q.jobdata.stepid = np.array([5, 5], np.int32)
        yield


def test_a_lamina_degraded_outside_an_image_correlation_step_fails_its_level(table):
    """Solver step 1 read as an image correlation: its flags, all set, degrade the stiffness where they must not."""
    row = table["umat_lamina, structural step, every damage flag set"]
    assert failed(examined(row, ("level",))) == set()
    wrong = dataclasses.replace(row, records=lambda s: every_step_an_image_correlation(row.records, s))
    assert failed(examined(wrong, ("level",))) == {"level"}


def test_the_tape_factors_of_each_flag_are_those_of_its_description():
    eps = REMOVED
    np.testing.assert_array_equal(tape_factors(np.zeros(10), 0.5), np.ones(9))
    fibre = np.array([0.5, 0.5, 1, eps, 1, eps, 0.5, 1, 1])
    np.testing.assert_array_equal(tape_factors([1, 0, 0, 0, 0, 0, 0, 0, 0, 0], 0.5), fibre)
    np.testing.assert_array_equal(tape_factors([1, 0, 0, 0, 0, 0, 0, 1, 0, 0], 0.6), fibre * 0.6)
    np.testing.assert_array_equal(tape_factors([1, 0, 0, 0, 0, 0, 0, 1, 0, 0], 1.0), fibre)      # no discount
    np.testing.assert_array_equal(tape_factors([0, 0, 1, 0, 0, 0, 0, 0, 0, 0], 0.5),
                                  [1, eps, eps, eps, eps, 1, 1, eps, 1])
    np.testing.assert_array_equal(tape_factors([0, 0, 0, 0, 0.5, 0, 0.999, 0, 0, 0], 0.5), np.ones(9))  # not 1
    np.testing.assert_array_equal(tape_factors([0, 0, 0, 0, 0, 0, 1, 0, 0, 0], 0.5), np.full(9, eps))


@pytest.mark.parametrize("ntens", [6, 4, 3])
def test_the_degradation_matrix_scales_each_entry_by_its_factor(ntens):
    f = np.arange(2.0, 11.0)            # de11, de12, de22, dg12, dg13, dg23, de13, de23, de33
    d = degradation_matrix(f, ntens)
    np.testing.assert_array_equal(d, d.T)
    expected = {6: {(0, 0): 2, (0, 1): 3, (1, 1): 4, (3, 3): 5, (4, 4): 6, (5, 5): 7, (0, 2): 8, (1, 2): 9, (2, 2): 10},
                4: {(0, 0): 2, (0, 1): 3, (1, 1): 4, (3, 3): 5, (0, 2): 8, (1, 2): 9, (2, 2): 10},
                3: {(0, 0): 2, (0, 1): 3, (1, 1): 4, (2, 2): 5}}[ntens]
    for (i, j), v in expected.items():
        assert d[i, j] == v
    assert np.sum(d != 1.0) == sum(2 if i != j else 1 for i, j in expected)


# ---- USERMAT faces in 4 components -------------------------------------------------------------------------------
def plane_stress_terms(args, out):
    """4 components answered with the plane-stress terms: no 33 stiffness, the in-plane ones reduced."""
    stress, statev, tangent = out
    props, strain = args[0], args[3] + args[4]
    e1, e2, nu12, g12 = props[0], props[1], props[3], props[6]
    qd = 1 - nu12 * nu12 * e2 / e1
    c = np.zeros((4, 4))
    c[0, 0], c[0, 1], c[1, 0], c[1, 1], c[3, 3] = e1 / qd, nu12 * e2 / qd, nu12 * e2 / qd, e2 / qd, g12
    return c @ strain, statev, c


@pytest.mark.parametrize("name", ["usermat_fiber, 4 components", "usermat_fiber, 4 components, orthotropic"])
def test_a_fibre_face_answering_4_components_in_plane_stress_fails_its_level(table, name):
    row = table[name]
    assert failed(examined(row, ("level",))) == set()
    assert "level" in failed(examined(planted(row, "plane stress terms", after=plane_stress_terms), ("level",)))


def test_the_curing_face_in_4_components_is_turned_by_half_turns_about_the_3_axis(table):
    """Transversely isotropic about axis 1, it is another material in a general turn about 3 (where the frames
    property of a 4-component row turns it): the exception turns it by a half turn, which it passes."""
    row = table["usermat_prony, 4 components"]
    assert row.exceptions["frames"].symmetries
    assert examined(row, ("frames",))["frames"][0] == "passed"
    assert examined(dataclasses.replace(row, exceptions={}, isotropic=True), ("frames",))["frames"][0] == "failed"


# ---- failure modes probed past their onset ------------------------------------------------------------------------
def whole_shear_once_failed(component, failed_when):
    """A failed explicit ply answering its undegraded shear modulus on one shear (Nye component 3, 4 or 5)."""
    def after(args, out):
        stress, statev, tangent = out
        if failed_when(statev):
            props, strain = args[0], args[3] + args[4]
            stress = np.array(stress, float)
            stress[component] = props[component] * strain[component]     # G12, G13, G23 at 3, 4, 5
        return stress, statev, tangent
    return after


def one_mode(row, mode):
    """The row whose healing property loads one of its modes."""
    damage = row.damage
    return dataclasses.replace(row, damage=dataclasses.replace(
        damage, modes=tuple(o for o in damage.modes if o.name == mode)))


@pytest.mark.parametrize("name, mode, component, failed_when", [
    ("vumat_bogenfeld", "fibre tension", 4, lambda sv: sv[0] > 0),          # G13 whole once the fibres failed
    ("vumat_bogenfeld", "fibre compression", 3, lambda sv: sv[1] > 0),      # G12 whole
    ("vumat_bogenfeld", "inter-fibre tension", 3, lambda sv: sv[2] > 0),    # G12 whole on the fracture plane
    ("vumat_cartesian", "fibre tension", 4, lambda sv: sv[9] > 0),          # G13 whole (mode damage 1, state 10)
    ("vumat_cartesian", "shear 12", 5, lambda sv: sv[15] > 0),              # G23 whole (mode damage 7, state 16)
])
def test_a_failed_explicit_ply_keeping_a_shear_modulus_whole_fails_the_healing_property(table, name, mode, component,
                                                                                      failed_when):
    """The stress is the same however the path is cut (the increments property cannot tell) and falls along the
    secant of the mode's own path: only a probe that shears the failed point shows it."""
    row = one_mode(table[name], mode)
    assert examined(row, ("healing",))["healing"][0] == "passed"
    fault = planted(row, "a shear whole", after=whole_shear_once_failed(component, failed_when))
    out = examined(fault, ("increments", "healing"))
    assert out["increments"][0] == "passed"
    assert out["healing"][0] == "failed"
    assert f"{mode}: increment" in out["healing"][1] and "off that of the damage held" in out["healing"][1]


def test_a_failed_fibre_point_keeping_its_shear_moduli_whole_fails_the_healing_property(table):
    """The residual factor on E1, E2, E3 alone: the mode's own path (a fibre stress) sees the normal terms only."""
    row = one_mode(table["umat_fiber with two temperature sets, failed"], "fibre compression")

    def after(args, out):
        stress, statev, tangent = out
        if args[2][2] >= 1.0:
            props, strain = args[0], args[3] + args[4]
            stress = np.array(stress, float)
            stress[3:] = props[6:9] * strain[3:]
        return stress, statev, tangent
    out = examined(planted(row, "shears whole", after=after), ("healing",))["healing"]
    assert out[0] == "failed"
    assert "probes" in out[1] and "off that of the damage held" in out[1]


def test_the_explicit_plies_are_driven_through_every_failure_mode(table):
    modes = {n: {o.name for o in table[n].onsets} for n in ("vumat_bogenfeld", "vumat_cartesian")}
    assert modes["vumat_bogenfeld"] == {"fibre tension", "fibre compression", "inter-fibre tension",
                                        "inter-fibre compression", "inter-fibre shear"}
    assert len(modes["vumat_cartesian"]) == 9
    for name in ("vumat_bogenfeld", "vumat_cartesian", "umat_fiber with two temperature sets, failed"):
        damage = table[name].damage
        assert {o.name for o in damage.modes} == {o.name for o in table[name].onsets}
        assert damage.probes is not None


# ---- the references of degraded stiffness --------------------------------------------------------------------------
CONSTANTS = dict(moduli=(150e3, 10e3, 9e3), poisson=(0.3, 0.28, 0.4), shear=(5e3, 4.5e3, 3.5e3))


def test_matzenmiller_is_the_inverse_of_the_compliance_of_the_damaged_moduli():
    dnorm, dshear = (0.3, 0.6, 0.1), (0.2, 0.5, 0.7)
    c = matzenmiller(CONSTANTS["moduli"], CONSTANTS["poisson"], CONSTANTS["shear"], dnorm, dshear)
    e = [m * (1 - d) for m, d in zip(CONSTANTS["moduli"], dnorm)]
    g = [m * (1 - d) for m, d in zip(CONSTANTS["shear"], dshear)]
    # the damaged compliance keeps the off-diagonal terms of the undamaged one: -nu12 / E1 and so on
    s = np.linalg.inv(orthotropic_stiffness(*CONSTANTS["moduli"], *CONSTANTS["poisson"], *CONSTANTS["shear"]))
    s[range(3), range(3)] = 1 / np.array(e)
    s[range(3, 6), range(3, 6)] = 1 / np.array(g)
    np.testing.assert_allclose(c, np.linalg.inv(s), rtol=1e-12, atol=1e-9)
    undamaged = matzenmiller(CONSTANTS["moduli"], CONSTANTS["poisson"], CONSTANTS["shear"], (0, 0, 0), (0, 0, 0))
    np.testing.assert_allclose(undamaged, orthotropic_stiffness(*CONSTANTS["moduli"], *CONSTANTS["poisson"],
                                                                *CONSTANTS["shear"]), rtol=1e-12)


@pytest.mark.parametrize("modes, maximum, summed", [
    ((1, 0, 0, 0, 0, 0, 0, 0, 0), (1, 0.5, 0, 0, 0, 0, 1, 0, 1), (1, 0.5, 0, 0, 0, 0, 1, 0, 1)),
    ((0, 0, 0, 1, 0, 1, 0, 0, 0), (0, 0, 1, 1 / 3, 0, 1 / 3, 0.5, 1, 0.5), (0, 0, 1.5, 2 / 3, 0, 2 / 3, 1, 2, 1)),
])
def test_the_mode_damages_map_to_stiffness_damages_as_described(modes, maximum, summed):
    props = np.zeros(39)
    props[37] = 1                       # the stiffness degrades
    props[36] = 1                       # by the largest
    np.testing.assert_allclose(cartesian_stiffness_damage(props, modes), np.minimum(maximum, CARTESIAN_CAPS))
    props[36] = 0
    np.testing.assert_allclose(cartesian_stiffness_damage(props, modes), np.minimum(summed, CARTESIAN_CAPS))
    props[37] = 0
    np.testing.assert_array_equal(cartesian_stiffness_damage(props, modes), np.zeros(9))


def test_the_fracture_plane_degradation_lowers_the_terms_of_the_crack_normal():
    c = orthotropic_stiffness(*CONSTANTS["moduli"], *CONSTANTS["poisson"], *CONSTANTS["shear"])
    np.testing.assert_allclose(plane_degraded(c, 0.7, 0.0, False), c, rtol=1e-12, atol=1e-9)
    # the plane normal to axis 2 (no turn, or a half turn): the terms with an index 2 fall by 1 - d, open; a closed
    # crack keeps 22, 12 and 23 of the normal block
    d = 0.4
    for angle in (0.0, np.pi):
        open_ = plane_degraded(c, angle, d, False)
        closed = plane_degraded(c, angle, d, True)
        factor = np.ones((6, 6))
        factor[1, :3] = factor[:3, 1] = 1 - d
        factor[3, 3] = factor[5, 5] = 1 - d          # G12, G23
        np.testing.assert_allclose(open_, c * factor, rtol=1e-12, atol=1e-9)
        factor[1, :3] = factor[:3, 1] = 1.0
        np.testing.assert_allclose(closed, c * factor, rtol=1e-12, atol=1e-9)
    # an isotropic stiffness turned about the fibre keeps its form: degraded on a plane at 90 degrees, the crack
    # normal is axis 3
    iso = stiffness(isotropic(3000.0, 0.3))
    turned = plane_degraded(iso, np.pi / 2, d, False)
    factor = np.ones((6, 6))
    factor[2, :3] = factor[:3, 2] = 1 - d
    factor[4, 4] = factor[5, 5] = 1 - d              # G13, G23
    np.testing.assert_allclose(turned, iso * factor, rtol=1e-12, atol=1e-9)
