"""The Shokrieh fatigue law as an implicit user material."""
import math

import numpy as np
import pytest

import _qwelta as q
from error_support import message
from support.shokrieh import DEGR_FAC, ELASTIC, HUGE, XC, ply_props, step_table, stiffness
from support.umat_arguments import umat_args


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


def test_compressive_records_keep_the_sign_of_the_stress():
    """The reference's figure through the point: a fibre stress of -0.06 Xc leaves -0.06 as the fibre's smallest
    compressive record (layer entry 38; |stress / Xc| would be +0.06), its largest (entry 32) at the cycle's
    start value 0."""
    strain = np.linalg.solve(stiffness(ELASTIC), [-0.06 * XC[0], 0.0, 0.0, 0.0, 0.0, 0.0])
    s = umat(strain)["statev"]
    assert s[38] == pytest.approx(-0.06, rel=1e-9) and s[32] == 0.0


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


def fatigue_step_run(level, jumps=(1.0, 1e9), max_blocks=60, unit=1.0, component=0, beyond=0):
    """Load cycles between level and 0.1 level times the tensile strength of one stress component (fibre 0,
    transverse 1; the other stresses 0), one period of two increments each, algorithm 6, with moduli and
    strengths in `unit` times MPa. Each increment is stress-controlled: Newton from the strain at the
    increment's start, every iteration from the state at the increment's start, on the tangent that the
    peak increment returns (the one that ends a cycle returns the tangent of the next cycle, with the damage
    of the block; its stress is that of the cycle). Returns per completed cycle the state entries of layer
    1: cycle number after the jump, block size, permitted jump, consumed life fraction, fibre failure flag
    and, of the loaded component, the stiffness and tension strength factors. The run ends at the first call
    that flags fibre or matrix failure, with the state it returns: the cycle number of the record before it
    is the cycle in which the ply failed; with `beyond`, that many cycles after it."""
    step_table(algo=6, jumps=jumps, calc=1e6, maxcycle=1e14)
    props = ply_props()
    for first in (0, 74):
        props[first:first + 6] /= unit                   # moduli
        props[first + 9:first + 18] /= unit               # strengths
    strength = TENSION[component] / unit
    state, stress, strain = np.zeros(NSTATV), np.zeros(6), np.zeros(6)
    kinc, t, blocks, failed_in = 0, 0.0, [], None

    def record(s):
        i = component + 1                                # Nye component, 1-based
        blocks.append(dict(n=s[1], block=s[44], permitted=s[77], nm=s[46 + i], failed=s[45],
                           de=s[58 + i], df=s[64 + (2 * i - 1 if i <= 3 else i + 3)]))

    for _ in range(max_blocks):
        for peak, target in ((True, level), (False, 0.1 * level)):
            kinc += 1
            want = np.zeros(6)
            want[component] = target * strength
            d = np.zeros(6)
            for _ in range(50):
                out = q.toplevel.umat_shokrieh(*umat_args(stress.copy(), state.copy(), strain, d, props,
                                                          time=(t, t), dtime=0.5, kinc=kinc, jstep=(1, 1, 0, 0)))
                if failed_in is None and (out[1][45] == 1.0 or out[1][46] == 1.0):
                    failed_in = len(blocks)
                    if not beyond:
                        record(out[1])
                        return blocks
                if peak:
                    tangent = out[2]
                if np.max(np.abs(want - out[0])) < 1e-13 * strength:
                    break
                d = d + np.linalg.solve(tangent, want - out[0])
            else:
                pytest.fail(f"no equilibrium at increment {kinc}")
            stress, state, strain = out[0], out[1], strain + d
            t += 0.5
        record(state)
        if failed_in is not None and len(blocks) - failed_in >= beyond:
            return blocks
    pytest.fail("the ply did not fail")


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


def puck_transverse_tension(s22, yt, yc):
    """Puck's action-plane exposure of a transverse tension s22 alone, on the planes 1 degree apart that the
    failure rules look at: on the plane at theta the normal stress s22 cos^2 and the transverse shear
    -s22 sin cos, resisted by RA = yc / (2 (1 + p_perp-)), with Puck's inclinations p_perp+- = 0.15."""
    theta = np.radians(np.arange(181.0))
    sn, tnt = s22 * np.cos(theta) ** 2, -s22 * np.sin(theta) * np.cos(theta)
    ra = yc / (2.0 * 1.15)
    p = 0.15 / ra
    return np.max(p * sn + np.sqrt(((1.0 / yt - p) * sn) ** 2 + (tnt / ra) ** 2))


def failure_life(level, component):
    """The cycle at which the failure rules fail the ply under the cycles of fatigue_step_run, on the closed
    curves of the loaded component at the life of the constant-life relation: the first cycle at which a
    strength or stiffness factor falls to DEGR_FAC (both senses: the compressive factor follows its own curve
    at the cycle's smallest compression ratio), the fibre index |s11| / (Xt df_t) or Puck's matrix index with
    the residual Yt and Yc reaches 1, or the life ends."""
    xct = COMPRESSION[component] / TENSION[component]
    nf = ref.fatigue_life(level, 0.1 * level, xct, *LIFE_CURVE)
    level_c = 0.1 * level / xct

    def margin(log_n):
        n = 10.0 ** log_n
        df_t, df_c = ref.curve(n, nf, *STRENGTH_EXP, level), ref.curve(n, nf, *STRENGTH_EXP, level_c)
        de = ref.curve(n, nf, *STIFFNESS_EXP, level)
        if component == 0:
            index = level / df_t
        else:
            index = puck_transverse_tension(level * TENSION[1], TENSION[1] * df_t, COMPRESSION[1] * df_c)
        return max(index - 1.0, DEGR_FAC - min(df_t, df_c, de))

    low, high = 0.0, math.log10(nf)
    if margin(high) <= 0.0:
        return nf
    for _ in range(200):
        mid = 0.5 * (low + high)
        low, high = (low, mid) if margin(mid) >= 0.0 else (mid, high)
    return 10.0 ** high


def own_jump(level, component, b):
    """The jump the loaded component permits after the block b, by its tension strength and stiffness
    factors and consumed life; 1e8 once the strength is fully degraded or the life spent."""
    if b["df"] <= DEGR_FAC or b["nm"] >= 1.0:
        return 1e8
    nf = ref.fatigue_life(level, 0.1 * level, COMPRESSION[component] / TENSION[component], *LIFE_CURVE)
    return ref.permitted_jump(level, nf, b["df"], b["de"], b["nm"], STRENGTH_EXP, STIFFNESS_EXP)


@pytest.mark.parametrize("level", [0.3, 0.6, 0.9, 0.99])
def test_algorithm_6_spends_the_constant_life_in_tens_of_blocks(record, level):
    blocks = fatigue_step_run(level)
    life = failure_life(level, 0)
    # The second block is the permitted jump of the first cycle, in whole cycles; no block jumps by less
    # than nothing.
    assert blocks[0]["permitted"] == pytest.approx(second_block(level), rel=1e-9)
    assert blocks[0]["block"] == np.floor(second_block(level))
    assert all(b["permitted"] >= 0.0 for b in blocks)
    # The life is spent by the cycle at which the failure rules fail the fibres: at the end of the
    # constant-life relation's life, or at 0.3 Xt and 0.6 Xt earlier, when the compressive factor reaches
    # DEGR_FAC (a few percent, or the last cycle of one).
    spent = blocks[-2]["n"]                                # the cycle count at the end of the failing block
    assert abs(spent - life) <= max(0.05 * life, 1.0)
    assert len(blocks) < 30
    assert record.errstat == 0


@pytest.mark.parametrize("component, level, smallest, largest", [
    (1, 0.6, 1.0, 1e8), (1, 0.6, 1.0, 1e9), (1, 0.6, 1.0, 1e12), (1, 0.6, 1e3, 1e12),
    (0, 0.3, 1.0, 1e6), (0, 0.3, 1.0, 1e7), (0, 0.3, 1.0, 1e12), (0, 0.3, 1e3, 1e12)])
def test_algorithm_6_ends_the_life_where_the_failure_rules_do(record, component, level, smallest, largest):
    """Transverse tension at 0.6 Yt fails the matrix by Puck's index with the residual strengths at 0.28 of
    the constant-life relation's life (5.83e9 of 2.05e10 cycles); fibre tension at 0.3 Xt fails the fibres as
    the compressive factor reaches DEGR_FAC at 0.85 of it (4.89e7 of 5.74e7). Whatever the largest jump, the
    ply fails within a few smallest jumps of that cycle. A jump that stops short of it is the component's own
    permitted jump; the one that would pass it stops short, and the smallest jumps go across."""
    life = failure_life(level, component)
    blocks = fatigue_step_run(level, jumps=(smallest, largest), max_blocks=200, component=component)
    spent = blocks[-2]["n"]
    assert life - 1e-9 * life <= spent <= life + 4.0 * smallest
    for b in blocks[:-1]:
        start = b["n"] - b["block"]                        # the cycle of the factors the block ends with
        jump = min(max(math.floor(own_jump(level, component, b)), smallest), largest)
        if start + jump < life - 10.0 * smallest:
            assert b["block"] == jump
            assert b["permitted"] == pytest.approx(own_jump(level, component, b), rel=1e-9)
        else:
            assert b["block"] == smallest or b["n"] <= life + 1e-9 * life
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


def test_algorithm_6_jumps_on_after_the_matrix_has_failed(record):
    # The failed matrix is not approached again: its components are fully degraded and permit 1e8 cycles
    # each, the unloaded fibre limits nothing, so the blocks after the failure are 1e8, not the smallest jump.
    blocks = fatigue_step_run(0.6, jumps=(1.0, 1e12), max_blocks=30, component=1, beyond=5)
    assert [b["block"] for b in blocks[-4:]] == [1e8] * 4
    assert blocks[-1]["n"] == pytest.approx(failure_life(0.6, 1) + 5e8, abs=4.0)
    assert record.errstat == 0
