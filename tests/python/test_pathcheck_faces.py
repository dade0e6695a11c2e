"""The path check drives the faces a host drives: explicit points in a plane-stress block. A fault of each kind,
planted around a row's call, fails the row by the property that reads it; the references meet closed forms."""
import numpy as np
import pytest

from pathcheck.points.sensor import sensor_thickness
from pathcheck.references.elastic import stiffness
from pathcheck.references.plane_stress import thickness_strain
from pathcheck_support import examined, failed, planted, table  # noqa: F401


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
