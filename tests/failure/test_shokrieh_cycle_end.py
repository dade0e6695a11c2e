"""The Shokrieh fatigue law at the end of a load cycle and at the start of a block of cycles."""
import math

import numpy as np
import pytest

import _qwelta as q
from error_support import message
from shokrieh_support import DEGR_FAC, ELASTIC, HUGE, XC, XT, call, fresh_state, step_table, stiffness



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


def test_early_cycle_end_keeps_the_records():
    step_table(algo=5, period=0.5)
    r = call(np.zeros(6), statev=broken_fibre_state(), time=(0.4, 0.4), dtime=0.1, temp=300.0)
    out = r["statev"]
    assert out[75] == 300.0                            # the cycle did end
    np.testing.assert_array_equal(out[19:25], 0.3)
    assert (out[73], out[74]) == (280.0, 320.0)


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
