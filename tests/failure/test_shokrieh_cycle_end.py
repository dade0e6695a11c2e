"""The Shokrieh fatigue law at the end of a load cycle and at the start of a block of cycles."""
import math

import numpy as np
import pytest

import _qwelta as q
import fatigue_reference
from error_support import message
from support.shokrieh import DEGR_FAC, ELASTIC, HUGE, XC, XT, call, fresh_state, ply_props, step_table, stiffness



@pytest.fixture(autouse=True)
def shared_records(record):
    yield
    q.shokriehdata.cycleprops = None
    q.shokriehdata.cycles = None
    q.shokriehdata.dnfshok = 0.0
    q.debugdata.edebug = 0


def broken_fibre_state(n=10.0, njimp=5.0, factors=1.0):
    """A ply whose fibres have failed, so that a cycle end needs no gradual degradation."""
    s = fresh_state()
    s[0], s[43], s[44] = n, njimp, 1.0
    s[58:73] = factors
    s[19:25], s[25:31] = 0.3, 0.1        # peaks and bottoms of the cycle
    s[31:37], s[37:43] = 0.2, 0.05
    s[73], s[74] = 280.0, 320.0          # temperature range of the cycle
    return s


@pytest.mark.parametrize("t, dt, bottom", [
    (0.9, 0.1, True),
    (0.3, 0.1, False),          # before half a period
    (0.4, 0.1, False),          # -500 thousandths is no multiple of the period
    (1.5, 0.1, False),
    (1.9996, 0.0008, True),     # 2.0004 ends the second cycle to a thousandth
])
def test_cycle_ends_at_whole_periods(t, dt, bottom):
    step_table(algo=5, period=1.0)
    s = broken_fibre_state()
    r = call(np.zeros(6), statev=s, time=(t, t + 10.0), dtime=dt, temp=300.0)
    out = r["statev"]
    assert out[0] == 10.0 and out[43] == 5.0           # algorithm 5 asks for no jump at a cycle end
    if bottom:
        assert out[75] == 300.0                        # mean temperature of the cycle
        assert out[76] == HUGE                         # no component limits the jump
        np.testing.assert_array_equal(out[19:25], 0.0)  # the records restart
        np.testing.assert_array_equal(out[31:37], 0.0)
        np.testing.assert_array_equal(out[25:31], HUGE)
        np.testing.assert_array_equal(out[37:43], HUGE)
        assert (out[73], out[74]) == (300.0, 300.0)
    else:
        assert (out[75], out[76]) == (42.0, 42.0)
        np.testing.assert_array_equal(out[19:25], 0.3)
        assert (out[73], out[74]) == (280.0, 320.0)


@pytest.mark.parametrize("total", [0.4, 10.4])
def test_a_cycle_end_restarts_the_records_at_any_total_time(total):
    # The analysis's first cycle, ending at total time 0.5, as a later one: the next cycle collects its own
    # extremes. (The records once restarted only past total time 0.5, so that in the first solver step the
    # extremes of a first cycle cut in half-period increments reached the second cycle's degradation.)
    step_table(algo=5, period=0.5)
    r = call(np.zeros(6), statev=broken_fibre_state(), time=(0.4, total), dtime=0.1, temp=300.0)
    out = r["statev"]
    assert out[75] == 300.0                            # the cycle did end
    np.testing.assert_array_equal(out[19:25], 0.0)
    np.testing.assert_array_equal(out[25:31], HUGE)
    assert (out[73], out[74]) == (300.0, 300.0)


def test_spent_matrix_life_sets_the_matrix_flag():
    step_table(algo=5)
    s = broken_fibre_state()
    s[47] = 1.0                                        # life fraction of component 2
    out = call(np.zeros(6), statev=s, time=(0.9, 5.9), dtime=0.1)["statev"]
    assert out[45] == 1.0 and out[44] == 1.0


def test_cycle_end_tangent_keeps_the_poisson_ratios():
    step_table(algo=5)
    s = broken_fibre_state(factors=DEGR_FAC)
    s[1] = 1.0
    eps = np.array([1e-3, -2e-4, 3e-4, 1e-3, 0.0, 2e-4])
    r = call(eps, statev=s, time=(0.9, 5.9), dtime=0.1)
    damaged = DEGR_FAC * ELASTIC
    moduli_only = np.concatenate([damaged[:6], ELASTIC[6:]])
    np.testing.assert_allclose(r["ddsdde"], stiffness(moduli_only), rtol=1e-12)
    np.testing.assert_allclose(r["stress"], stiffness(damaged) @ eps, rtol=1e-10, atol=1e-9)  # not recomputed


@pytest.mark.parametrize("jumps, jump", [
    ((1.0, 1e5), 1e5),          # held to the largest jump
    ((1.0, 1e9), 1e8),          # the permitted jump itself
    ((2e8, 1e9), 2e8),          # raised to the smallest jump
])
def test_algorithm_6_jumps_by_its_permitted_cycles(record, jumps, jump):
    # Every strength factor is at degr_fac, so each component permits 1e8 cycles; the next block is that
    # jump within the step's bounds, with no call of the cycle counter (which knows no algorithm 6).
    step_table(algo=6, jumps=jumps)
    s = broken_fibre_state(factors=DEGR_FAC)
    s[1] = 1.0
    out = call(np.zeros(6), statev=s, time=(0.9, 5.9), dtime=0.1)["statev"]
    assert out[76] == 1e8
    assert out[43] == jump and out[0] == 10.0 + jump
    assert record.errstat == 0


def test_algorithm_7_advances_once_per_block(record):
    # The cycle end leaves the cycle number to the block start, which advances it by the shared increment.
    step_table(algo=7, rows=11)
    q.shokriehdata.dnfshok = 2.3
    end = call(np.zeros(6), statev=broken_fibre_state(), time=(0.9, 5.9), dtime=0.1)["statev"]
    assert end[75] == 300.0 and end[0] == 10.0 and end[43] == 5.0
    start = call(np.zeros(6), statev=end, time=(1.0, 6.0), dtime=0.1)["statev"]
    assert start[0] == 13.0 and start[43] == 3.0
    assert record.errstat == 0


@pytest.mark.parametrize("algo, dnf, jump", [(7, 2.3, 3.0), (4, 2.7, 3.0)])
def test_block_start_takes_the_shared_increment(algo, dnf, jump):
    step_table(algo=algo, rows=11)
    q.shokriehdata.dnfshok = dnf
    out = call(np.zeros(6), statev=broken_fibre_state(), time=(1.0, 3.0), dtime=0.1)["statev"]
    assert out[43] == jump and out[0] == 10.0 + jump


def test_no_block_start_at_total_time_zero():
    step_table(algo=7)
    q.shokriehdata.dnfshok = 2.3
    out = call(np.zeros(6), statev=broken_fibre_state(), time=(0.0, 0.0), dtime=0.1)["statev"]
    assert out[43] == 5.0 and out[0] == 10.0


def test_algorithm_4_asks_for_no_jump_at_a_cycle_end():
    step_table(algo=4)
    q.shokriehdata.dnfshok = 2.7
    out = call(np.zeros(6), statev=broken_fibre_state(), time=(0.9, 5.9), dtime=0.1)["statev"]
    assert out[75] == 300.0
    assert out[0] == 10.0 and out[43] == 5.0


def test_residual_moduli_follow_the_stiffness_factors_after_a_cycle():
    step_table(algo=5)
    s = fresh_state()
    s[0], s[43] = 10.0, 5.0
    s[19:25], s[25:31] = 0.3, 0.1
    s[31:37], s[37:43] = 0.2, 0.05
    s[73], s[74] = 290.0, 310.0
    out = call(np.zeros(6), statev=s, time=(0.9, 5.9), dtime=0.1)["statev"]
    assert out[75] == 300.0
    np.testing.assert_allclose(out[13:19], ELASTIC[:6] * out[58:64], rtol=1e-15)


def test_cycle_end_traces(capfd):
    step_table(algo=5)
    q.debugdata.edebug = 3
    call(np.zeros(6), statev=broken_fibre_state(), time=(0.9, 5.9), dtime=0.1, noel=3)
    out = [line[1:] for line in capfd.readouterr().out.splitlines()]
    at = out.index("Bottom of cycle?")
    assert out[at + 1].startswith("Bottom of cycle?") and out[at + 1].endswith(" T")
    assert out[at + 2:at + 4] == ["GetShokriehProperties", "Apply sudden cyclic degradation"]
    assert out[at + 4].startswith("Used Properties for DDSDDE")        # the tangent of the next cycle
    assert out[-1] == "Update State variables"


def shokrieh_curve(cycles, life, p, r, level):
    """Normalised residual property after `cycles` of `life` cycles at the stress level `level`:
    (1 - rho^r)^(1/p) (1 - level) + level, rho = (log10 N + log10 4) / (log10 N_f + log10 4)."""
    rho = (math.log10(cycles) + math.log10(4.0)) / (math.log10(life) + math.log10(4.0))
    return (1.0 - rho ** r) ** (1.0 / p) * (1.0 - level) + level


def test_first_block_degrades_the_fibre_direction_along_the_shokrieh_curves():
    step_table(algo=5)
    s = fresh_state()
    s[0], s[43] = 5.0, 5.0                     # the first block: 5 cycles
    s[19], s[25] = 0.5, 0.05                   # fibre direction: tension-dominated cycle
    s[31], s[37] = 0.4, 0.1
    s[73], s[74] = 290.0, 310.0
    eps = np.linalg.solve(stiffness(ELASTIC), [0.3 * XT[0], 0, 0, 0, 0, 0])
    out = call(eps, statev=s, time=(0.9, 5.9), dtime=0.1, temp=300.0)["statev"]

    # Constant-life relation: amplitude 0.225, mean 0.275, c = Xc/Xt, u = v = 1, f = N^-0.1.
    f = 0.225 / ((1 - 0.275) * (XC[0] / XT[0] + 0.275))
    life = 10 ** (math.log10(f) / -0.1)
    assert out[46] == pytest.approx(5.0 / life, rel=1e-12)                              # life fraction
    df_t = shokrieh_curve(5.0, life, 1.5, 2.0, 0.5)
    df_c = shokrieh_curve(5.0, life, 1.5, 2.0, 0.1)
    de = shokrieh_curve(5.0, life, 1.2, 3.0, 0.5)
    assert (out[64], out[65], out[58]) == pytest.approx((df_t, df_c, de), rel=1e-12)
    assert out[13] == pytest.approx(ELASTIC[0] * de, rel=1e-12)                       # residual modulus
    assert out[0] == 5.0 and out[45] == 0.0 and out[44] == 0.0
    # The residual strengths follow the factors from the next increment on.
    nxt = call(eps, statev=out, time=(1.0, 6.0), dtime=0.1, temp=300.0)["statev"]
    assert nxt[4] == pytest.approx(XT[0] * df_t, rel=1e-12)
    assert nxt[5] == pytest.approx(-XC[0] * df_c, rel=1e-12)


# ---- Multi-cycle runs against an independent rewrite of the degradation --------------------------

# Component 2 gets compressive exponents of its own, so that the sense a cycle is degraded in shows.
ALPHA_2C, BETA_2C = 2.5, 1.2
EXPONENTS = dict(alpha_t=1.5, beta_t=2.0, gamma=1.2, lam=3.0)
STRENGTH_T = np.array([XT[0], XT[1], XT[2], 70.0, 70.0, 70.0])
STRENGTH_C = np.array([XC[0], XC[1], XC[2], 70.0, 70.0, 70.0])
# (tension, compression) entries of the strength factors per component, counted from 0 in statev(65:73).
FACTOR = [(64, 65), (66, 67), (68, 69), (70, 70), (71, 71), (72, 72)]


def own_exponent_props():
    props = ply_props()
    for offset in (0, 74):
        props[offset + 21], props[offset + 30] = ALPHA_2C, BETA_2C     # alpha and beta of 2c
    return props


def degraded_elastic(s):
    de = s[58:64]
    return ELASTIC * np.concatenate([de, [de[0], de[0], de[1]]])


def run_cycles(stresses, block, unload=0.0):
    """One cycle per stress: loaded to it, unloaded to `unload` times it, each cycle a block of `block`
    cycles. The strain is chosen for the stress with the ply's present stiffness. Returns the state after
    each cycle."""
    step_table(algo=5, period=1.0)
    props, s, states = own_exponent_props(), fresh_state(), []
    for k, sigma in enumerate(stresses, 1):
        s[0], s[43] = k * block, block
        for kinc, (t, level) in enumerate([(0.0, 1.0), (0.5, unload)], 1):
            eps = np.linalg.solve(stiffness(degraded_elastic(s)), level * np.asarray(sigma))
            s = call(eps, statev=s, time=(t, 10.0 + k + t), dtime=0.5, kinc=kinc, props=props)["statev"]
        states.append(s.copy())
    return states


def rewrite(stresses, block, i, unload=0.0):
    """The states of component i (0-based) after each cycle, by the independent rewrite. A cycle's
    records start at a peak of 0 and a bottom of HUGE; a shear stress counts by its magnitude."""
    exps = dict(EXPONENTS, alpha_c=ALPHA_2C if i == 1 else 1.5, beta_c=BETA_2C if i == 1 else 2.0)
    xct = STRENGTH_C[i] / STRENGTH_T[i]
    state, out = dict(nm=0.0, de=1.0, df_t=1.0, df_c=1.0), []
    for k, sigma in enumerate(stresses, 1):
        levels = [sigma[i], unload * sigma[i]]
        if i >= 3:
            levels = [abs(x) for x in levels]
        t = [x / STRENGTH_T[i] for x in levels]
        c = [x / STRENGTH_C[i] for x in levels]
        extremes = (max(t + [0.0]), min(t), max(c + [0.0]), min(c))
        state = fatigue_reference.block(extremes, xct, (1.0, -0.1, 1.0, 1.0), exps, state, k * block, block,
                                        shear=i >= 3)
        out.append(state)
    return out


def component(s, i):
    return dict(nm=s[46 + i], de=s[58 + i], df_t=s[FACTOR[i][0]], df_c=s[FACTOR[i][1]])


def assert_run_matches(states, expected, i):
    for s, want in zip(states, expected):
        got = component(s, i)
        assert got == pytest.approx(want, rel=1e-9)
        assert s[1] < 1.0 and s[2] < 1.0 and s[44] == s[45] == 0.0      # no failure: gradual degradation only


def assert_never_recovers(states, i):
    life = [component(s, i) for s in states]
    for before, after in zip(life, life[1:]):
        assert after["nm"] >= before["nm"]
        assert after["de"] <= before["de"] and after["df_t"] <= before["df_t"] and after["df_c"] <= before["df_c"]


def test_a_compressive_cycle_degrades_the_compressive_strength():
    # 0 -> -0.6 Yc: the compressive strength and the stiffness fall along the compressive curve at 0.6;
    # the tensile strength follows the tensile curve at the cycle's (zero) tensile level.
    stresses = [np.array([0.0, -0.6 * XC[1], 0.0, 0.0, 0.0, 0.0])] * 4
    states = run_cycles(stresses, 1e5)
    expected = rewrite(stresses, 1e5, 1)
    assert_run_matches(states, expected, 1)
    assert_never_recovers(states, 1)
    last = component(states[-1], 1)
    assert 0.6 < last["df_c"] < 0.9 and last["df_t"] < last["df_c"]


@pytest.mark.parametrize("tau", [30.0, -30.0])
def test_a_shear_cycle_of_either_sign_ages_alike(tau):
    stresses = [np.array([0.0, 0.0, 0.0, tau, 0.0, 0.0])] * 4
    states = run_cycles(stresses, 1e5)
    assert_run_matches(states, rewrite([abs(x) for x in stresses], 1e5, 3), 3)
    assert_never_recovers(states, 3)


@pytest.mark.parametrize("sign", [1.0, -1.0])
@pytest.mark.parametrize("i", [3, 4, 5])
def test_a_shear_cycle_clear_of_zero_ages_by_its_magnitude(i, sign):
    # tau between 0.1 and 1 times 35 (never through zero), either sign: a cycle of stress ratio 0.1 by the
    # independent rewrite of the magnitudes. Turning the ply half a turn about the fibre flips tau12 and
    # tau13: the same state, so both signs must age the ply alike.
    stresses = []
    for x in (30.0, 25.0, 30.0, 35.0):
        sigma = np.zeros(6)
        sigma[i] = sign * x
        stresses.append(sigma)
    states = run_cycles(stresses, 1e5, unload=0.1)
    assert_run_matches(states, rewrite(stresses, 1e5, i, unload=0.1), i)
    assert_never_recovers(states, i)
    for s in states:
        assert s[19 + i] == 0.0 and s[25 + i] == HUGE          # reset for the next cycle


def test_woven_shear_layers_age_alike_under_a_cycle_clear_of_zero():
    # The +45 and -45 layers of a woven ply under a uniaxial load cycle (R = 0.1) see tau and -tau.
    runs = [run_cycles([np.array([0.0, 0.0, 0.0, sign * 30.0, 0.0, 0.0])] * 4, 1e5, unload=0.1)
            for sign in (1.0, -1.0)]
    for a, b in zip(*runs):
        assert component(a, 3) == pytest.approx(component(b, 3), rel=1e-12)


def test_mirror_shear_layers_age_identically():
    # The two layers of a woven ply at 45 degrees see tau and -tau; alternating signs change nothing either.
    runs = [run_cycles([np.array([0.0, 0.0, 0.0, sign * x, 0.0, 0.0]) for sign, x in zip(signs, [30, 30, 25, 35])],
                       1e5)
            for signs in ([1, 1, 1, 1], [-1, -1, -1, -1], [1, -1, 1, -1])]
    for other in runs[1:]:
        for a, b in zip(runs[0], other):
            assert component(a, 3) == component(b, 3)


def test_consumed_life_keeps_its_value_when_the_peak_drops():
    # Two blocks at 0.255 Yt, then two at 0.101 Yt: recomputed at the lower level the consumed life would
    # fall; it keeps its value while the strength goes on along the equivalent cycles of the lower level.
    stresses = [np.array([0.0, p * XT[1], 0.0, 0.0, 0.0, 0.0]) for p in (0.255, 0.255, 0.101, 0.101)]
    states = run_cycles(stresses, 3e13)
    expected = rewrite(stresses, 3e13, 1)
    assert_run_matches(states, expected, 1)
    assert_never_recovers(states, 1)
    assert component(states[2], 1)["nm"] == component(states[1], 1)["nm"]
    assert component(states[3], 1)["df_t"] < component(states[1], 1)["df_t"]


STIFFNESS_EXP = (1.2, 3.0)   # gamma, lambda of the ply


def test_algorithm_6_takes_a_tensile_cycle_in_tension(record):
    # Fibre cycle 0.5 Xt -> 0.55 Xt: tension-dominated, though its bottom over Xc (0.625) exceeds its peak
    # over Xt (0.55). The fibre's compressive exponents differ, so a compressive reading would show. The
    # jump is that of the fibre's own life and its factors after the block of 1e3 cycles; the unloaded
    # components have no amplitude and limit nothing.
    step_table(algo=6, jumps=(1.0, 1e9))
    props = ply_props()
    for offset in (0, 74):
        props[offset + 19], props[offset + 28] = 3.0, 0.8           # alpha and beta of 1c
    s = fresh_state()
    s[0], s[43] = 1e3, 1e3
    for t, level in ((0.0, 0.55), (0.5, 0.5)):
        eps = np.linalg.solve(stiffness(ELASTIC), [level * XT[0], 0, 0, 0, 0, 0])
        s = call(eps, statev=s, time=(t, 11.0 + t), dtime=0.5, kinc=1 if t == 0.0 else 2, props=props)["statev"]
    life = fatigue_reference.fatigue_life(0.55, 0.5, XC[0] / XT[0], 1.0, -0.1, 1.0, 1.0)
    df_t = fatigue_reference.curve(1e3, life, 1.5, 2.0, 0.55)
    de = fatigue_reference.curve(1e3, life, 1.2, 3.0, 0.55)
    expected = fatigue_reference.permitted_jump(0.55, life, df_t, de, 1e3 / life, (1.5, 2.0), STIFFNESS_EXP)
    assert s[76] == pytest.approx(expected, rel=1e-9)
    assert s[43] == math.floor(s[76]) and s[0] == 1e3 + s[43]
    assert record.errstat == 0


def test_algorithm_6_takes_a_compressive_cycle_on_the_compressive_strength(record):
    # 0 -> -0.6 Yc, a first block of one cycle: the transverse component's jump follows its compressive
    # strength factor (exponents of its own, which fall first here) at the level 0.6 on the life of the
    # cycle; the other components carry no load and limit nothing.
    step_table(algo=6, jumps=(1.0, 1e12))
    s = fresh_state()
    s[0], s[43] = 1.0, 1.0
    for kinc, (t, level) in enumerate([(0.0, 1.0), (0.5, 0.0)], 1):
        eps = np.linalg.solve(stiffness(ELASTIC), [0.0, -0.6 * XC[1] * level, 0.0, 0.0, 0.0, 0.0])
        s = call(eps, statev=s, time=(t, 11.0 + t), dtime=0.5, kinc=kinc, props=own_exponent_props())["statev"]
    exps = dict(EXPONENTS, alpha_c=ALPHA_2C, beta_c=BETA_2C)
    extremes = (0.0, -0.6 * XC[1] / XT[1], 0.0, -0.6)
    state = fatigue_reference.block(extremes, XC[1] / XT[1], (1.0, -0.1, 1.0, 1.0), exps,
                                    dict(nm=0.0, de=1.0, df_t=1.0, df_c=1.0), 1.0, 1.0, shear=False)
    life = fatigue_reference.fatigue_life(1e-8, -0.6 * XC[1] / XT[1], XC[1] / XT[1], 1.0, -0.1, 1.0, 1.0)
    expected = fatigue_reference.permitted_jump(0.6, life, state["df_c"], state["de"], state["nm"],
                                                (ALPHA_2C, BETA_2C), STIFFNESS_EXP)
    assert component(s, 1) == pytest.approx(state, rel=1e-9)
    assert s[76] == pytest.approx(expected, rel=1e-9)
    assert s[43] == math.floor(s[76]) and s[0] == 1.0 + s[43]
    assert record.errstat == 0


@pytest.mark.parametrize("n, block", [(1e6, 1e5), (4.8e7, 1e6), (4.88e7, 1e5)])
def test_algorithm_6_stops_short_of_the_compressive_factor_reaching_degr_fac(capfd, record, n, block):
    # Fibre cycles 0.3 Xt -> 0.03 Xt, the factors on their curves after n cycles. The compressive factor
    # follows its own curve at the cycle's smallest compression ratio, 0.0375, and reaches DEGR_FAC at 0.85
    # of the life, where the failure rules fail the fibres. The jump is the fibre's own permitted jump where
    # that stops short of it, else the cycles up to it; the degradation traces the six components of the
    # debug element once, and none of the blocks it tries.
    step_table(algo=6, jumps=(1.0, 1e12))
    q.debugdata.edebug = 3
    level, level_c, exps = 0.3, 0.03 * XT[0] / XC[0], (1.5, 2.0)
    life = fatigue_reference.fatigue_life(level, 0.1 * level, XC[0] / XT[0], 1.0, -0.1, 1.0, 1.0)
    s = fresh_state()
    s[0], s[43], s[46] = n, block, (n - block) / life
    s[64] = fatigue_reference.curve(n - block, life, *exps, level)
    s[65] = fatigue_reference.curve(n - block, life, *exps, level_c)
    for kinc, (t, stress) in enumerate([(0.0, level), (0.5, 0.1 * level)], 1):
        eps = np.linalg.solve(stiffness(ELASTIC), [stress * XT[0], 0, 0, 0, 0, 0])
        s = call(eps, statev=s, time=(t, 11.0 + t), dtime=0.5, kinc=kinc, noel=3)["statev"]
    own = fatigue_reference.permitted_jump(level, life, fatigue_reference.curve(n, life, *exps, level),
                                           fatigue_reference.curve(n, life, *STIFFNESS_EXP, level), n / life,
                                           exps, STIFFNESS_EXP)
    to_failure = fatigue_reference.cycles_at(DEGR_FAC, life, *exps, level_c) - n
    assert s[76] == pytest.approx(min(own, to_failure), rel=1e-9, abs=1.0)
    assert s[43] == math.floor(s[76]) and s[0] == n + s[43]
    assert capfd.readouterr().out.count("New Implementation for stiffness degradation") == 6
    assert record.errstat == 0
