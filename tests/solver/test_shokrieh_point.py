"""The Shokrieh fatigue law as an implicit user material."""
import sys
from pathlib import Path

import numpy as np
import pytest

import _qwelta as q
from error_support import message
from umat_argument_list import umat_args

sys.path.insert(0, str(Path(__file__).parents[1] / "failure"))
from shokrieh_support import ELASTIC, HUGE, ply_props, step_table, stiffness  # noqa: E402

NSTATV = 312


@pytest.fixture(autouse=True)
def shared_records(record):
    step_table(fatigue=False, algo=5)
    yield
    q.shokriehdata.cycleprops = None
    q.debugdata.edebug = 0


def woven_props(angle):
    p = ply_props()
    p[148] = angle
    return p


def umat(strain, statev=None, stress=None, dstrain=None, props=None, kinc=1, jstep=(1, 0, 0, 0), **kw):
    n = len(strain)
    statev = np.zeros(NSTATV) if statev is None else statev
    args = umat_args(np.zeros(n) if stress is None else stress, statev, strain,
                     np.zeros(n) if dstrain is None else dstrain, ply_props() if props is None else props,
                     kinc=kinc, jstep=jstep, **kw)
    out = q.toplevel.umat_shokrieh(*args)
    return dict(zip(("stress", "statev", "ddsdde", "sse", "spd", "scd", "pnewdt"), out))


def law_alone(strain, dstrain, kinc=1):
    """The law itself on a block initialised as the material point initialises it."""
    block = np.zeros(77)
    block[0] = block[43] = 1.0
    block[3] = -1.0                     # no fracture angle yet
    block[25:31] = block[37:43] = HUGE  # cycle bottoms
    block[58:73] = 1.0
    out = q.fatigue.getshokrieh(np.zeros(6), block, strain, dstrain, ply_props(), (0.5, 0.5), 0.1, 300.0, 0.0,
                                1, [1, 0, 0, 0], kinc, 1, 0, block.copy())
    return dict(zip(("stress", "ddsdde", "statev", "backup"), out))


def test_first_increment_is_the_law_itself():
    strain, dstrain = np.array([0.002, -0.001, 0.0, 0.001, 0.0, 0.0005]), np.full(6, 1e-4)
    r = umat(strain, dstrain=dstrain)
    ref = law_alone(strain, dstrain)
    np.testing.assert_allclose(r["stress"], ref["stress"], rtol=1e-13)
    np.testing.assert_allclose(r["ddsdde"], ref["ddsdde"], rtol=1e-13)
    np.testing.assert_allclose(r["statev"][1:77], ref["statev"][:76], rtol=1e-13)
    np.testing.assert_allclose(r["statev"][157:234], ref["backup"], rtol=1e-13)
    # energy: mean of old and new stress times the increment
    assert r["sse"] == pytest.approx(0.5 * r["stress"] @ dstrain)


def test_initialisation_and_layer_two_untouched():
    r = umat(np.array([0.001, 0, 0, 0, 0, 0]))
    s = r["statev"]
    assert s[1] == s[44] == s[78] == s[121] == 1.0
    np.testing.assert_array_equal(s[59:74], 1.0)
    np.testing.assert_array_equal(s[136:151], 1.0)
    # layer 2 (entry 78 + position) and its backup (entry 234 + position) as initialised:
    # no fracture angle, bottoms at the largest double, peaks and lives at 0
    for first in (78, 234):
        block = s[first:first + 77]
        assert block[3] == -1.0
        np.testing.assert_array_equal(block[25:31], HUGE)
        np.testing.assert_array_equal(block[37:43], HUGE)
        np.testing.assert_array_equal(block[19:25], 0.0)
        np.testing.assert_array_equal(block[31:37], 0.0)
        np.testing.assert_array_equal(block[46:52], 0.0)
    assert s[77] == HUGE and s[154] == HUGE          # entries 78 and 155
    later = umat(np.array([0.002, 0, 0, 0, 0, 0]), statev=s.copy(), kinc=2)["statev"]
    np.testing.assert_array_equal(later[78:154], s[78:154])


TENSION = np.array([1500.0, 50.0, 50.0, 70.0, 70.0, 70.0])       # Xt, Yt, Zt, S12, S13, S23 of the ply
COMPRESSION = np.array([1200.0, 200.0, 200.0, 70.0, 70.0, 70.0])


def test_first_increment_starts_the_cycle_extremes_from_its_own_stress():
    """Bottoms start at the largest double, so one increment makes them its own stress ratios, as the peaks."""
    r = umat(np.array([0.002, -0.001, 0.0005, 0.001, -0.0004, 0.0005]))
    s, stress = r["statev"], r["stress"]
    assert s[46] == 0.0 and s[45] == 0.0                     # no failure: the extremes are those of one stress
    # A shear stress has no sign: the shear components (a negative s13 here) count by magnitude.
    tracked = np.concatenate([stress[:3], np.abs(stress[3:])])
    np.testing.assert_allclose(s[20:26], np.maximum(tracked / TENSION, 0.0), rtol=1e-14)
    np.testing.assert_allclose(s[26:32], tracked / TENSION, rtol=1e-14)
    # The compressive ratios keep the normal stress's sign, so a compressive cycle shows as one.
    np.testing.assert_allclose(s[32:38], np.maximum(tracked / COMPRESSION, 0.0), rtol=1e-14)
    np.testing.assert_allclose(s[38:44], tracked / COMPRESSION, rtol=1e-14)


def test_first_matrix_failure_records_its_fracture_angle_once():
    """Uniaxial transverse compression beyond Yc fails the matrix on an inclined plane; the angle then stays."""
    compliance = np.linalg.inv(stiffness(ELASTIC))
    first = umat(compliance @ np.array([0.0, -250.0, 0.0, 0.0, 0.0, 0.0]))["statev"]
    assert first[3] == 1.0 and first[46] == 1.0              # matrix index and flag
    assert 0.0 < first[4] < np.pi / 2                        # radians, no longer the unset -1
    later = umat(compliance @ np.array([0.0, -100.0, 0.0, 60.0, 0.0, 0.0]), statev=first.copy(), kinc=2)["statev"]
    assert later[4] == first[4]


@pytest.mark.parametrize("procedure, start", [(6, 0.0), (7, 0.0), (1, 1.0)])
def test_procedure_type_sets_initial_flags(procedure, start):
    """Layer 2 is left to itself by a unidirectional ply, so it shows the initial values."""
    s = umat(np.zeros(6), jstep=(1, procedure, 0, 0))["statev"]
    assert [s[78], s[121], s[234], s[277]] == [start] * 4


def test_nonzero_state_without_marker_is_kept():
    s = np.zeros(NSTATV)
    s[5] = 3.0
    out = umat(np.zeros(6), statev=s.copy())["statev"]
    assert out[1] == 0.0 and out[44] == 0.0          # not initialised
    s[-1] = 9.9e34                                   # the marker initialises
    assert umat(np.zeros(6), statev=s.copy())["statev"][1] == 1.0


def test_plane_stress_element():
    r3 = umat(np.array([0.001, 0.0, 0.0]), ndi=2)
    assert r3["ddsdde"].shape == (3, 3)
    assert r3["stress"][0] > 0 and np.isfinite(r3["stress"]).all()


def test_woven_ply_is_symmetric_and_averages_the_layers():
    """A +/-theta pair responds to a normal strain with no shear coupling."""
    r = umat(np.array([0.001, 0, 0, 0, 0, 0]), props=woven_props(30.0))
    c = r["ddsdde"]
    np.testing.assert_allclose(c, c.T, rtol=1e-6, atol=1e-3)
    assert abs(c[0, 3]) < 1e-6 * c[0, 0]             # 11-12 coupling cancels
    assert r["stress"][0] > 0 and abs(r["stress"][3]) < 1e-9 * r["stress"][0]
    assert r["statev"][0] == 30.0


@pytest.mark.parametrize("nstatv, nprops, ntens", [(311, 150, 6), (312, 100, 6), (312, 150, 5)])
def test_short_arrays_are_refused(nstatv, nprops, ntens):
    strain = np.zeros(ntens)
    args = list(umat_args(np.ones(ntens), np.zeros(nstatv), strain, strain, ply_props()[:nprops], kinc=1))
    out = q.toplevel.umat_shokrieh(*args)
    assert q.errorhandling.errstat == -2 and "umat_shokrieh needs" in message()
    np.testing.assert_array_equal(out[0], 0.0)
    np.testing.assert_array_equal(out[1], 0.0)


def test_trace_of_the_debug_element(capfd):
    q.debugdata.edebug = 5
    umat(np.array([0.001, 0, 0, 0, 0, 0]), noel=5, jstep=(1, 6, 0, 0))
    out = capfd.readouterr().out
    for label in ("START TopLevel", "THIS IS AN DC ANALYSIS", "SET INITIAL VALUES", "Solid elements",
                  "Rewritten strains", "SDV 78", "SDV 155", " -- Stress output"):
        assert label in out
    umat(np.array([0.001, 0, 0, 0, 0, 0]), noel=6)
    assert "START TopLevel" not in capfd.readouterr().out
