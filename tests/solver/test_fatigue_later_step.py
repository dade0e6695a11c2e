"""A fatigue step that is not the job's first solver step: its periods count from its own first increment, as
those of a fatigue step that is, through the UMAT and the USERMAT face, for the resin and the Shokrieh point. The
step before is a static one that ends at a load (a set-up step, or a preload near the strength), or a fatigue step
itself; the counts are made by hand, the resin's life from the closed-form Woehler law with its mean-stress
correction, the Shokrieh ply's from an independent rewrite of its degradation."""
import itertools
import math
import shutil
import sys
from pathlib import Path

import numpy as np
import pytest

import _qwelta as q
from test_resin_point import EXAMPLE, R_CRIT, XT, end_job, resin_props, uniaxial_strain, woehler_life
from test_usermat_time import usermat
from support.umat_arguments import umat_args

sys.path.insert(0, str(Path(__file__).parents[1] / "failure"))
import fatigue_reference  # noqa: E402
from support.shokrieh import ply_props  # noqa: E402

HUGE = 1.7976931348623157e308
DNF = 50.0                                   # the host's global cycle increment (algorithm 4)
PERIODS = 6
LOW, HIGH = 0.06, 0.6


def history(increments):
    """Six periods of a triangle wave between LOW and HIGH, its peak at each whole step time and its bottom half a
    period after it, in `increments` equal increments a period: (step time of the call, level at its end), calls
    at step time 0, 1/increments, ..., 6."""
    def level(t):
        w = abs(2.0 * (t - math.floor(t)) - 1.0)     # 1 at a whole step time, 0 half a period after it
        return (1.0 - w) * LOW + w * HIGH
    return [(k / increments, level((k + 1) / increments)) for k in range(PERIODS * increments + 1)]


# Two increments a period: calls at step time 0, 0.5, ..., 6 ending at 0.06, 0.6, 0.06, ...
HISTORY = history(2)
assert HISTORY == [(0.5 * k, HIGH if k % 2 else LOW) for k in range(2 * PERIODS + 1)]
SET_UP = 1.0                                 # the length of a static step before the fatigue step
# Algorithm 2's growth curve (largest cycle, calculation time) and algorithm 3's cycle list.
GROWTH = (1e4, 7.0)
CYCLE_LIST = [5.0, 15.0, 30.0, 50.0, 80.0, 120.0, 170.0, 230.0, 300.0, 380.0]


def cycle_column(algorithm):
    """The step card's `+Cycle` column of a fatigue step: period 1, jumps of 10 (algorithm 1), the growth curve of
    algorithm 2, ten listed cycles for algorithm 3, permitted jump 10."""
    largest, calculation = GROWTH if algorithm == 2 else (1e12, 1e6)
    rows = 10 if algorithm == 3 else 100
    return f"0, 1, {algorithm}, 1.0, {calculation}, {rows}, 10, 1e9, 10, {largest}"


def start_job(job, algorithm, fatigue_steps, nsteps=2):
    """The example job (two solver steps, or `nsteps` with static steps appended) with the steps `fatigue_steps`
    fatigue steps of the step card, resin law 1 with R = -1.5, started as a host starts it; the host's cycle
    increments DNF."""
    end_job()
    shutil.copytree(EXAMPLE, job)
    deck = (job / "plate.inp").read_text()
    names = {1: "Setup-QWL_INITIALIZATION", 2: "Tension-QWL_STRUCTRESPONSE"}
    extra = "".join(f"*Step, name=Load{step}-QWL_STRUCTRESPONSE\n*Static\n 1.0, 1.0\n*End Step\n"
                    for step in range(3, nsteps + 1))
    last = deck.rindex("*End Step\n") + len("*End Step\n")
    deck = deck[:last] + extra + deck[last:]
    names.update({step: f"Load{step}-QWL_STRUCTRESPONSE" for step in range(3, nsteps + 1)})
    for step in fatigue_steps:
        deck = deck.replace(names[step], f"Cycles{step}-QWL_FATIGUE")
    (job / "plate.inp").write_text(deck)
    columns = [cycle_column(algorithm) if step in fatigue_steps else ", ".join(["0"] * 10)
               for step in range(1, nsteps + 1)]
    lists = ""
    if algorithm == 3:
        lists = "+Cycle, TYPE=INDIVIDUAL\n" + "\n".join(", ".join(map(str, CYCLE_LIST)) for _ in fatigue_steps) + "\n"
    card = (job / "StepCard.qwl").read_text()
    (job / "StepCard.qwl").write_text(card.replace("++End Step", "+Cycle\n" + "\n".join(columns) + "\n" + lists
                                                   + "++End Step"))
    material = (job / "MaterialCard.qwl").read_text()
    (job / "MaterialCard.qwl").write_text(material.replace(
        "++End Material", f"+ModelID\n1\n+Calibration, TYPE=Ratio\n{R_CRIT}\n++End Material"))
    q.jobdata.jobfilepath, q.jobdata.joboutdir = str(job / "plate"), str(job)
    q.toplevel.uexternaldb_iocontrol(0, 0, [0.0, 0.0], 0.0, 1, 1)
    assert q.errorhandling.errstat == 0
    steps = range(1, nsteps + 1)
    assert q.jobdata.nsteps == nsteps
    assert [q.shokriehdata.cycleprops[1, k - 1] for k in steps] == [float(k in fatigue_steps) for k in steps]
    q.shokriehdata.dnf = q.shokriehdata.dnfshok = DNF


@pytest.fixture
def job(record, tmp_path):
    """Starts a job (ending the one before) in a folder of its own."""
    folders = (tmp_path / f"job{k}" for k in itertools.count())
    yield lambda algorithm, fatigue_steps, nsteps=2: start_job(next(folders), algorithm, fatigue_steps, nsteps)
    q.shokriehdata.dnf = q.shokriehdata.dnfshok = 0.0
    end_job()


class Point:
    """One integration point driven through a face as a host drives it: the UMAT face with time = (step time,
    total time), jstep(1) the step and kinc restarting at 1 in each step; the USERMAT face with the step time and
    ldstep. `strain_of(level, state)` is the total strain of a load level."""

    def __init__(self, routine, face, props, nstatev, strain_of):
        self.routine, self.face, self.props, self.strain_of = routine, face, props, strain_of
        self.stress, self.strain, self.state = np.zeros(6), np.zeros(6), np.zeros(nstatev)
        self.step, self.start, self.end = 0, 0.0, 0.0      # the step, its start and end in total time
        self.stresses = []                                 # the stress after each call

    def new_step(self, length):
        self.step, self.start, self.end = self.step + 1, self.end, self.end + length

    def call(self, t, kinc, level, dtime=0.5):
        target = self.strain_of(level, self.state)
        if self.face == "umat":
            args = umat_args(self.stress, self.state, self.strain, target - self.strain, self.props,
                             time=(t, self.start + t), dtime=dtime, kinc=kinc, jstep=(self.step, 1, 0, 0))
            out = getattr(q.toplevel, self.routine)(*args)
            if self.routine == "umat_resin":
                self.state, self.stress = out[0], args[0]
            else:
                self.stress, self.state = out[:2]
        else:
            usermat("usermat" + self.routine[4:], t, self.step, kinc, self.stress, self.state, self.strain.copy(),
                    target - self.strain, self.props, dtime)
        assert q.errorhandling.errstat == 0
        self.strain = target
        self.stresses.append(self.stress.copy())
        return self.state.copy()

    def static_step(self, level):
        """A static step of one increment, SET_UP long, that ends at `level`: the state after it."""
        self.new_step(SET_UP)
        return self.call(0.0, 1, level, dtime=SET_UP)

    def fatigue_step(self, increments=2):
        """The periods of `history(increments)` as the next step: the state after each call."""
        self.new_step(PERIODS)
        return [self.call(t, kinc, level, dtime=1.0 / increments)
                for kinc, (t, level) in enumerate(history(increments), 1)]


def resin_point(face):
    return Point("umat_resin", face, resin_props(), 22, lambda level, state: uniaxial_strain(level * XT))


# How the step before the fatigue step ends: none (the fatigue step is solver step 1), at 0.3 Xt, at 0.9 Xt.
BEFORE = {"as step 1": None, "after a static step": 0.3, "after a preload near the strength": 0.9}


def resin_jumps(algorithm):
    """The jumps of algorithms 1-3 at the ends of periods 1 ... 6 (step time 1 ... 6), by hand."""
    if algorithm == 1:
        return [10.0] * PERIODS
    if algorithm == 2:
        # n = anint(largest cycle ** (t / (calculation time - period))), at least one cycle a period
        k = math.log(GROWTH[0]) / (GROWTH[1] - 1.0)
        grown = [math.floor(math.exp(k * t) + 0.5) for t in range(PERIODS + 1)]
        return [max(1.0, grown[t] - grown[t - 1]) for t in range(1, PERIODS + 1)]
    # the list's entry of the block after the period's end, less the cycle number reached
    reached, jumps = 1.0, []
    for t in range(1, PERIODS + 1):
        jumps.append(CYCLE_LIST[t] - reached)
        reached = CYCLE_LIST[t]
    return jumps


def resin_counts(algorithm):
    """(N, dN, cycles of life) after the fatigue step's six periods. The first period counts one cycle, each period
    after it the jump set at the end of the period before (algorithms 1-3) or taken within it (algorithm 4: a
    global jump of floor(DNF) + 1 in each period from the second on)."""
    if algorithm == 4:
        jump = math.floor(DNF) + 1
        return 1 + (PERIODS - 1) * jump, jump, 1 + (PERIODS - 1) * jump
    jumps = resin_jumps(algorithm)
    return 1 + sum(jumps), jumps[-1], 1 + sum(jumps[:-1])


@pytest.mark.parametrize("face", ["umat", "usermat"])
@pytest.mark.parametrize("before", BEFORE)
@pytest.mark.parametrize("algorithm", [1, 2, 3, 4])
def test_resin_fatigue_step_counts_its_own_periods(job, face, before, algorithm):
    """The step's first call (step time 0) completes no period and carries no extreme of the step before. The
    later step's first call used to complete a period with the extremes of the static step: after the set-up
    step algorithm 1 counted N 71 and 60 cycles of life (51 as step 1), algorithm 4 N 1, no global jump and 6
    cycles of life (256), after a static ramp to 0.3 Xt the first period's life came from a cycle 0.06-0.3."""
    preload = BEFORE[before]
    job(algorithm, [1] if preload is None else [2])
    point = resin_point(face)
    if preload is not None:
        point.static_step(preload)
    states = point.fatigue_step()
    first = states[0]
    assert (first[19], first[20], first[5]) == (1.0, 0.0, 0.0)     # no period, no global jump, no life used
    assert first[7] == first[18] == pytest.approx(LOW, rel=1e-12)   # its own equivalent stress only
    last = states[-1]
    assert (last[19], last[20]) == (PERIODS + 1, PERIODS)           # six periods, a global jump in each
    n, dn, cycles = resin_counts(algorithm)
    assert (last[0], last[8]) == (n, dn)
    nf = woehler_life(LOW, HIGH, R_CRIT)
    assert last[12] == pytest.approx(nf, rel=1e-9)
    assert last[5] == pytest.approx(cycles / nf, rel=1e-9)


@pytest.mark.parametrize("face", ["umat", "usermat"])
@pytest.mark.parametrize("before", [b for b in BEFORE if BEFORE[b] is not None])
@pytest.mark.parametrize("algorithm", [1, 4])
def test_resin_later_step_equals_a_fresh_first_step(job, face, before, algorithm):
    """The resin point's periods (driven by their strain) as solver step 2 and alone as step 1 of a fresh job:
    call by call the same stress and state within rounding. Not compared: the strain energy (entry 10), which
    holds the static step's work too, and the jump (entry 9) until step 1 stores one: step 1 leaves it at 0 and a
    later step of algorithm 4 sets it at the one cycle the step's first period stands for (both count one)."""
    job(algorithm, [2])
    point = resin_point(face)
    point.static_step(BEFORE[before])
    later = point.fatigue_step()
    job(algorithm, [1])
    alone = resin_point(face)
    fresh = alone.fatigue_step()
    for k, (got, want) in enumerate(zip(later, fresh)):
        np.testing.assert_allclose(point.stresses[k + 1], alone.stresses[k], rtol=1e-12, atol=1e-12 * XT)
        skip = [8, 9] if want[8] == 0.0 else [9]      # 0-based: entry 10 and, before step 1 stores a jump, 9
        np.testing.assert_allclose(np.delete(got, skip), np.delete(want, skip), rtol=1e-12, atol=0.0,
                                   err_msg=f"call {k + 1}")
        assert want[8] != 0.0 or got[8] in (0.0, 1.0)
    assert fresh[-1][5] > 0.0 and fresh[-1][19] == PERIODS + 1


# Solver steps of a job: F a fatigue step of the six periods, S a static step to 0.3 Xt, P a preload to 0.9 Xt.
LAYOUTS = ["FF", "FSF", "FPF", "FFF", "FSFPF"]
BETWEEN = {"S": 0.3, "P": 0.9}


@pytest.mark.parametrize("face", ["umat", "usermat"])
@pytest.mark.parametrize("layout", LAYOUTS)
@pytest.mark.parametrize("algorithm", [1, 4])
def test_resin_fatigue_step_after_a_fatigue_step(job, face, layout, algorithm):
    """Two and three fatigue steps, back to back or with a static step or a preload between: each later step's
    periods, global jumps and extremes restart with it; cycle number and life go on. Each step counts what step 1
    counts, by hand: its first period one cycle, then a jump in each period (algorithm 4: floor(DNF) + 1 = 51,
    five of them; algorithm 1: 10 set at each period's end, the block the next period, in this step or the next,
    stands for). With algorithm 4 N equals the cycles of life at every step's end (256 a step) and, as in step
    1, counts the cycle a step's first period stands for from the step's first call on (257 in step 2). With
    algorithm 1 N is one block ahead of the life, by design (step 1: N 61 with 51 cycles). The counters used to
    go on from step 1's (no global jump in step 2), and then N fell one behind with algorithm 4 (511 against 512
    cycles of life over two steps)."""
    fatigue_steps = [k for k, kind in enumerate(layout, 1) if kind == "F"]
    job(algorithm, fatigue_steps, len(layout))
    nf = woehler_life(LOW, HIGH, R_CRIT)
    point = resin_point(face)
    counted = 0                                         # cycles of life before the step, by hand
    for kind in layout:
        if kind != "F":
            static = point.static_step(BETWEEN[kind])
            assert static[0] == (counted if algorithm == 4 else counted + 10)   # the step changes no count
            continue
        states = point.fatigue_step()
        first, last = states[0], states[-1]
        assert (first[19], first[20]) == (1.0, 0.0)
        assert first[5] == pytest.approx(counted / nf, rel=1e-9)
        if algorithm == 4:
            assert first[0] == counted + 1                      # the cycle the first period stands for
            assert first[8] == (1.0 if counted else 0.0)        # step 1 stores no jump before its second period
            counted += 1 + (PERIODS - 1) * 51
            assert (last[0], last[8]) == (counted, 51)
        else:
            assert first[0] == (counted + 10 if counted else 1.0)
            counted += (10 if counted else 1) + (PERIODS - 1) * 10
            assert (last[0], last[8]) == (counted + 10, 10)
        assert (last[19], last[20]) == (PERIODS + 1, PERIODS)
        assert last[5] == pytest.approx(counted / nf, rel=1e-9)
    fatigue = len(fatigue_steps)
    assert counted == (fatigue * (1 + 5 * 51) if algorithm == 4 else 1 + (6 * fatigue - 1) * 10)


# --- the Shokrieh ply ------------------------------------------------------------------------------------
S12, G12 = 70.0, 5e3                         # the suite's ply: in-plane shear strength and modulus
BLOCK = 1                                    # the entries of the ply's block in the point's state: position + 0
SHEAR = 3                                    # component 12, counted from 0
EXPONENTS = dict(alpha_t=1.5, beta_t=2.0, alpha_c=1.5, beta_c=2.0, gamma=1.2, lam=3.0)


def shear_strain(level, state):
    """The shear strain at which the ply carries level * S12 with its present shear stiffness: the cycle's
    extremes are level * S12 whatever the degradation."""
    factor = state[59 + SHEAR] if state[59 + SHEAR] else 1.0       # stiffness factor of G12 (1 before the start)
    strain = np.zeros(6)
    strain[SHEAR] = level * S12 / (G12 * factor)
    return strain


def held_shear_strain(level, state):
    """The shear strain of level * S12 on the undamaged ply, whatever the degradation: strain control, so that a
    cycle's extremes fall with the shear stiffness, to level * S12 times its factor."""
    strain = np.zeros(6)
    strain[SHEAR] = level * S12 / G12
    return strain


# How the host drives the ply: to the stress of a level (its strain from the present stiffness) or to its strain.
CONTROL = {"stress": shear_strain, "strain": held_shear_strain}


def shokrieh_counts(algorithm, control="stress"):
    """(N, block size, life, stiffness factor, strength factor) of the shear component after the six periods. A
    cycle ends with each period; algorithm 1 jumps by 10 at each cycle end, algorithm 4 starts a block of
    floor(DNF) + 1 cycles at each period's start after the step's first (step time 1 ... 6). Each cycle degrades the
    ply by the block it stands for (1 cycle for the first), by the independent rewrite, at its own extremes: under
    strain control LOW and HIGH times the stiffness factor that the cycle before left."""
    jump = 10 if algorithm == 1 else math.floor(DNF) + 1
    state, n = dict(nm=0.0, de=1.0, df_t=1.0, df_c=1.0), 1
    for k in range(PERIODS):
        cycles = 1 if k == 0 else jump
        n = 1 if k == 0 else n + jump
        scale = state["de"] if control == "strain" else 1.0
        extremes = (HIGH * scale, LOW * scale, HIGH * scale, LOW * scale)
        state = fatigue_reference.block(extremes, 1.0, (1.0, -0.1, 1.0, 1.0), EXPONENTS, state, n, cycles,
                                        shear=True)
    return 1 + PERIODS * jump, jump, state


def shear_component(state):
    """Life used, stiffness and strength factors of the shear component in the point's state."""
    return dict(nm=state[BLOCK + 46 + SHEAR], de=state[BLOCK + 58 + SHEAR], df_t=state[BLOCK + 70],
                df_c=state[BLOCK + 70])


@pytest.mark.parametrize("control", CONTROL)
@pytest.mark.parametrize("face", ["umat", "usermat"])
@pytest.mark.parametrize("before", BEFORE)
@pytest.mark.parametrize("algorithm", [1, 4])
def test_shokrieh_fatigue_step_counts_its_own_periods(job, face, before, algorithm, control):
    """A shear cycle of 0.06 to 0.6 S12 in each period (under strain control, times the stiffness left). The
    later step's first call used to start a block of cycles (algorithm 4: N 358 against 307) and its first cycle
    took the peak of the step before (0.9 S12 after the preload) into its degradation; under strain control the
    first step's second cycle took the first cycle's peak, unlike a later step's."""
    preload = BEFORE[before]
    job(algorithm, [1] if preload is None else [2])
    point = Point("umat_shokrieh", face, ply_props(), 312, CONTROL[control])
    if preload is not None:
        point.static_step(preload)
    states = point.fatigue_step()
    first = states[0]
    assert (first[BLOCK], first[BLOCK + 43]) == (1.0, 1.0)          # no block started
    assert first[BLOCK + 19 + SHEAR] == pytest.approx(LOW, rel=1e-12)   # the peak of its own stress only
    last = states[-1]
    n, block, reference = shokrieh_counts(algorithm, control)
    assert (last[BLOCK], last[BLOCK + 43]) == (n, block)
    got = shear_component(last)
    assert got == pytest.approx(reference, rel=1e-9)
    assert 0.0 < got["nm"] < 0.01 and (last[BLOCK + 44], last[BLOCK + 45]) == (0.0, 0.0)   # no failure


@pytest.mark.parametrize("face", ["umat", "usermat"])
@pytest.mark.parametrize("before", [b for b in BEFORE if BEFORE[b] is not None])
@pytest.mark.parametrize("algorithm", [1, 4])
def test_shokrieh_strain_controlled_later_step_equals_a_fresh_first_step(job, face, before, algorithm):
    """The strain-controlled periods as solver step 2 and the same periods alone as step 1 of a fresh job:
    call by call the same stress and state within rounding, but the largest failure indices so far, which keep
    the static step's. Step 2 used to differ by 6.5e-5 in life after six periods (algorithm 1: 2.660471e-4
    against 2.660644e-4 as step 1), the first step's second cycle carrying the first cycle's peak."""
    job(algorithm, [2])
    point = Point("umat_shokrieh", face, ply_props(), 312, held_shear_strain)
    static = point.static_step(BEFORE[before])
    later = point.fatigue_step()
    later_stresses = point.stresses[1:]
    job(algorithm, [1])
    alone = Point("umat_shokrieh", face, ply_props(), 312, held_shear_strain)
    fresh = alone.fatigue_step()
    indices = [BLOCK + 1, BLOCK + 2]                  # largest fibre and matrix failure index so far
    for k, (got, want) in enumerate(zip(later, fresh)):
        np.testing.assert_allclose(later_stresses[k], alone.stresses[k], rtol=1e-12, atol=1e-12 * S12)
        np.testing.assert_allclose(np.delete(got, indices), np.delete(want, indices), rtol=1e-12, atol=0.0,
                                   err_msg=f"call {k + 1}")
        np.testing.assert_allclose(got[indices], np.maximum(want[indices], static[indices]), rtol=1e-12)
    # a pure shear below the strength exposes the matrix by tau / S12: the preload's 0.9 outlasts the periods
    assert static[BLOCK + 2] == pytest.approx(BEFORE[before], rel=1e-9)
    assert later[-1][BLOCK + 2] == max(fresh[-1][BLOCK + 2], static[BLOCK + 2])


@pytest.mark.parametrize("face", ["umat", "usermat"])
@pytest.mark.parametrize("increments", [2, 4, 8])
@pytest.mark.parametrize("algorithm", [1, 4])
def test_shokrieh_strain_controlled_cycles_count_alike_in_any_cut(job, algorithm, increments, face):
    """The first solver step's periods under strain control in 2, 4 and 8 increments a period, each meeting the
    peak and the bottom of the wave, through both faces (the USERMAT face in load step 1): every cycle degrades
    the ply by its own extremes, as the count by hand does; with algorithm 1 the shear component uses
    2.6604713e-4 of its life, the reference's figure. A first cycle that ended by total time 0.5 (two increments
    a period) used to keep its records into the second, whose block then took the undamaged peak: life
    2.660644e-4 against 2.660471e-4 in four increments."""
    job(algorithm, [1])
    point = Point("umat_shokrieh", face, ply_props(), 312, held_shear_strain)
    last = point.fatigue_step(increments)[-1]
    n, block, reference = shokrieh_counts(algorithm, "strain")
    assert (last[BLOCK], last[BLOCK + 43]) == (n, block)
    got = shear_component(last)
    assert got == pytest.approx(reference, rel=1e-9)
    if algorithm == 1:
        assert got["nm"] == pytest.approx(2.6604713e-4, abs=5e-12)


@pytest.mark.parametrize("face", ["umat", "usermat"])
def test_shokrieh_fatigue_step_after_a_fatigue_step(job, face):
    """Algorithm 4 starts no block at the later step's time 0: the block started at the last period's start of
    step 1 is the one step 2's first period stands for, and two steps of six periods count as one of twelve."""
    job(4, [1, 2])
    point = Point("umat_shokrieh", face, ply_props(), 312, shear_strain)
    point.fatigue_step()
    last = point.fatigue_step()[-1]
    assert (last[BLOCK], last[BLOCK + 43]) == (1 + 2 * PERIODS * 51, 51)
