"""The Shokrieh fatigue law as an implicit user material."""
import sys
from pathlib import Path

import numpy as np
import pytest

import _qwelta as q
from error_support import message
from umat_argument_list import umat_args

sys.path.insert(0, str(Path(__file__).parents[1] / "failure"))
from shokrieh_support import DEGR_FAC, ELASTIC, HUGE, ply_props, step_table, stiffness  # noqa: E402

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


def test_static_step_softens_the_ply_at_its_first_matrix_failure():
    """A step whose cycle column is static: the call that fails the matrix answers with the degraded ply."""
    compliance = np.linalg.inv(stiffness(ELASTIC))
    below = umat(compliance @ np.array([0.0, 0.98 * 50.0, 0.0, 0.0, 0.0, 0.0]))
    np.testing.assert_allclose(below["ddsdde"], stiffness(ELASTIC), rtol=1e-12, atol=1e-9)
    strain = compliance @ np.array([0.0, 1.02 * 50.0, 0.0, 0.0, 0.0, 0.0])   # just past Yt
    r = umat(strain)
    degraded = ELASTIC.copy()
    degraded[1:6] *= DEGR_FAC          # E2, E3, G12, G13, G23
    degraded[8] *= DEGR_FAC            # nu23
    np.testing.assert_allclose(r["ddsdde"], stiffness(degraded), rtol=1e-12, atol=1e-9)
    np.testing.assert_allclose(r["stress"], stiffness(degraded) @ strain, rtol=1e-12, atol=1e-12)
    assert r["statev"][46] == 1.0 and r["statev"][45] == 0.0   # matrix failed, fibre not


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


# ---- A fatigue step driven as a host drives it ------------------------------------------------------
import fatigue_reference as ref  # noqa: E402

XCT = COMPRESSION[0] / TENSION[0]
LIFE_CURVE = (1.0, -0.1, 1.0, 1.0)        # a, b, u, v of every component of the ply
STRENGTH_EXP, STIFFNESS_EXP = (1.5, 2.0), (1.2, 3.0)


def fatigue_step_run(level, jumps=(1.0, 1e9), max_blocks=60, unit=1.0):
    """Load cycles between level and 0.1 level times Xt (uniaxial fibre stress, the other stresses 0), one
    period of two increments each, algorithm 6, with moduli and strengths in `unit` times MPa. Each
    increment is stress-controlled: a strain predicted by the last accepted tangent, then Newton on the
    returned tangent, every iteration from the state at the increment's start. Returns per completed cycle
    the state entries of layer 1: cycle number after the jump, block size, permitted jump, consumed life
    fraction and fibre failure flag."""
    step_table(algo=6, jumps=jumps, calc=1e6, maxcycle=1e12)
    props = ply_props()
    for first in (0, 74):
        props[first:first + 6] /= unit                   # moduli
        props[first + 9:first + 18] /= unit               # strengths
    state, stress, strain, tangent = np.zeros(NSTATV), np.zeros(6), np.zeros(6), None
    kinc, t, blocks = 0, 0.0, []
    for _ in range(max_blocks):
        for target in (level, 0.1 * level):
            kinc += 1
            want = np.array([target * TENSION[0] / unit, 0, 0, 0, 0, 0])
            d = np.zeros(6) if tangent is None else np.linalg.solve(tangent, want - stress)
            for _ in range(20):
                out = q.toplevel.umat_shokrieh(*umat_args(stress.copy(), state.copy(), strain, d, props,
                                                          time=(t, t), dtime=0.5, kinc=kinc, jstep=(1, 1, 0, 0)))
                if np.max(np.abs(want - out[0])) < 1e-9 * TENSION[0] / unit:
                    break
                d = d + np.linalg.solve(out[2], want - out[0])
            else:
                pytest.fail(f"no equilibrium at increment {kinc}")
            stress, state, tangent, strain = out[0], out[1], out[2], strain + d
            t += 0.5
        blocks.append(dict(n=state[1], block=state[44], permitted=state[77], nm=state[47], failed=state[45]))
        if state[45] == 1.0:
            return blocks
    pytest.fail("the fibre life was not spent")


def second_block(level):
    """The permitted jump after the first cycle (a block of one cycle) by the constant-life relation and the
    residual strength and stiffness curves: the cycles until either has fallen to 90 % of its value after
    that cycle, less the one cycle used."""
    nf = ref.fatigue_life(level, 0.1 * level, XCT, *LIFE_CURVE)
    df_t = ref.curve(1.0, nf, *STRENGTH_EXP, level)
    de = ref.curve(1.0, nf, *STIFFNESS_EXP, level)
    n_strength = ref.cycles_at(0.9 * df_t, nf, *STRENGTH_EXP, level)
    n_stiffness = ref.cycles_at(0.9 * de, nf, *STIFFNESS_EXP, level)
    return min(n_strength, n_stiffness) - 1.0


@pytest.mark.parametrize("level", [0.3, 0.6, 0.9, 0.99])
def test_algorithm_6_spends_the_constant_life_in_tens_of_blocks(record, level):
    blocks = fatigue_step_run(level)
    nf = ref.fatigue_life(level, 0.1 * level, XCT, *LIFE_CURVE)
    # The second block is the permitted jump of the first cycle, in whole cycles; no block jumps by less
    # than nothing.
    assert blocks[0]["permitted"] == pytest.approx(second_block(level), rel=1e-9)
    assert blocks[0]["block"] == np.floor(second_block(level))
    assert all(b["permitted"] >= 0.0 for b in blocks)
    # The life is spent by the cycle the relation gives, within a few percent (or the last cycle of one).
    spent = blocks[-2]["n"]                                # the cycle count at the end of the failing block
    assert abs(spent - nf) <= max(0.05 * nf, 1.0)
    assert len(blocks) < 30
    assert record.errstat == 0


def test_algorithm_6_jumps_less_as_the_load_rises():
    # About 1,720, 282, 119 and 23 cycles in the second block at 0.3, 0.6, 0.9 and 0.99 Xt.
    jumps = [fatigue_step_run(level)[0]["block"] for level in (0.3, 0.6, 0.9, 0.99)]
    assert all(a > b for a, b in zip(jumps, jumps[1:]))


@pytest.mark.parametrize("smallest, spent", [(1.0, 121.0), (100.0, 220.0)])
def test_algorithm_6_keeps_the_step_smallest_jump(smallest, spent):
    # At 0.9 Xt the first cycle permits 119 more; after that block nothing is left, so the step's smallest
    # jump takes the next block.
    blocks = fatigue_step_run(0.9, jumps=(smallest, 1e9))
    assert [b["block"] for b in blocks[:2]] == [119.0, smallest]
    assert blocks[-2]["n"] == spent


def test_algorithm_6_jumps_alike_in_another_stress_unit():
    # The same ply and load in GPa: stress over strength and the factors do not change, nor may the jumps.
    mpa, gpa = fatigue_step_run(0.6), fatigue_step_run(0.6, unit=1e3)
    assert [b["block"] for b in gpa] == [b["block"] for b in mpa]
    for a, b in zip(mpa, gpa):
        assert b["permitted"] == pytest.approx(a["permitted"], rel=1e-6)
        assert b["nm"] == pytest.approx(a["nm"], rel=1e-6)
