"""The time a routine sees under the USERMAT faces: the increment's start as its step time, and in the first
load step as its total time too, so that a fatigue step counts from the analysis's first increment at time 0
as the same point under the UMAT convention does."""
import numpy as np
import pytest

import _qwelta as q
from test_resin_point import R_CRIT, XT, end_job, resin_props, start_fatigue_job, uniaxial_strain, woehler_life
from support.shokrieh import ply_props, step_table
from support.umat_arguments import umat_args


HUGE = 1.7976931348623157e308
DNF = 50.0                                        # the host's global cycle increment (algorithm 4)


def usermat(routine, time, ldstep, kinc, stress, statev, strain, dstrain, prop, dtime=0.5):
    """One 3D call of a USERMAT face (cyclic order); stress and statev change in place."""
    return getattr(q.toplevel, routine)(
        1, 1, 1, 1, 1, ldstep, kinc, 3, 3, time, dtime, 300.0, 0.0, stress, statev, np.zeros(()), np.zeros(()),
        np.zeros(()), strain, dstrain, np.zeros(6), prop, np.zeros(3), 0.0, np.eye(3), np.eye(3), np.zeros(2),
        0, 0, 0, 0, 0, 0, 0, 0)


@pytest.mark.parametrize("ldstep, total", [(1, 1.25), (2, HUGE), (5, HUGE)])
def test_a_routine_under_the_usermat_adapter_sees_the_total_time_of_the_first_step(record, ldstep, total):
    """Step time and total time coincide in the first step; a later step's total time is not in the list."""
    seen = {}

    def umat(stress_3d, statev, ddsdde_3d, sse, spd, scd, rpl, ddsddt_3d, drplde_3d, drpldt, strain_3d,
             dstrain_3d, abq_time, *rest, **kw):
        ddsdde_3d[:] = np.eye(6)
        seen["time"] = tuple(abq_time)

    q.wrapper.abq_umat_to_ansys_usermat(
        umat, 1, 21, 2, 3, 4, ldstep, 6, 3, 3, 1.25, 0.1, 300.0, 0.0, np.zeros(6), np.zeros(2), np.zeros(()),
        np.zeros(()), np.zeros(()), np.zeros(6), np.zeros(6), np.zeros(6), np.array([1.0, 0.0]), np.zeros(3), 0.0,
        np.eye(3), np.eye(3), np.zeros(2), 0, 0, 0, 0, 0, 0, 0, 0)
    assert seen["time"] == (1.25, total)


# ---------------------------------------------------------------- a fatigue step counted from time 0

def start_job_of_algorithm(tmp_path, algorithm):
    """The example job with its first step a fatigue step of the step card (period 1, jumps of 10, permitted
    jump 10, largest cycle 1e12) of jump algorithm `algorithm` and resin law 1 with R = -1.5 from the material
    card, started as a host starts it; the host's global cycle increment DNF."""
    start_fatigue_job(tmp_path, f"0, 1, {algorithm}, 1.0, 1e6, 100, 10, 1e9, 10, 1e12")
    q.shokriehdata.dnf = DNF


@pytest.fixture
def fatigue_job(tmp_path):
    yield lambda algorithm: start_job_of_algorithm(tmp_path, algorithm)
    q.shokriehdata.dnf = 0.0
    end_job()


# Six periods of 0.06 -> 0.6 -> 0.06 Xt, two increments a period, the first call at the analysis's start.
LOW, HIGH = 0.06, 0.6
HISTORY = [(0.5 * k, HIGH if k % 2 else LOW) for k in range(13)]


def drive_resin(face):
    """The uniaxial history through umat_resin (time = (t, t)) or usermat_resin (time = t), stress, strain and
    state handed back: the state after each call."""
    stress, strain, state, states = np.zeros(6), np.zeros(6), np.zeros(22), []
    for kinc, (t, level) in enumerate(HISTORY, 1):
        target = uniaxial_strain(level * XT)
        if face == "umat_resin":
            args = umat_args(stress, state, strain, target - strain, resin_props(), time=(t, t), dtime=0.5,
                             kinc=kinc, jstep=(1, 1, 0, 0))
            state = q.toplevel.umat_resin(*args)[0]
            stress = args[0]
        else:
            usermat("usermat_resin", t, 1, kinc, stress, state, strain.copy(), target - strain, resin_props())
        assert q.errorhandling.errstat == 0
        strain = target
        states.append(state.copy())
    return states


@pytest.mark.parametrize("face", ["umat_resin", "usermat_resin"])
@pytest.mark.parametrize("algorithm, n, dn, cycles_used", [
    # jumps of 10 after each period from the second on: 1 + 6 x 10; the first period counts 1 cycle of life,
    # the five after it 10 each
    (1, 1 + 6 * 10, 10, 1 + 5 * 10),
    # a global jump of floor(DNF) + 1 = 51 cycles in each period from the second on, stored from there;
    # the first period counts 1 cycle, the five after it 51 each
    (4, 1 + 5 * 51, 51, 1 + 5 * 51),
])
def test_a_fatigue_step_from_time_0_counts_alike_through_both_faces(fatigue_job, face, algorithm, n, dn,
                                                                     cycles_used):
    """The call at time 0 completes no period; the periods end at t = 1 ... 6. Through the USERMAT face the
    call at time 0 used to complete a period (state 20 at 2 after it): algorithm 1 counted 60 cycles of life
    and N 71, and algorithm 4 never took its global jump (N 1, 6 cycles of life)."""
    fatigue_job(algorithm)
    states = drive_resin(face)
    assert (states[0][19], states[0][20]) == (1.0, 0.0)       # no period, no global jump at time 0
    last = states[-1]
    assert (last[19], last[20]) == (7.0, 6.0)                 # 6 periods completed, one global jump in each
    assert (last[0], last[8]) == (n, dn)
    nf = woehler_life(LOW, HIGH, R_CRIT)
    assert last[12] == pytest.approx(nf, rel=1e-9)
    assert last[5] == pytest.approx(cycles_used / nf, rel=1e-9)
    assert last[11] == pytest.approx((1.0 - cycles_used / nf) * nf, rel=1e-9)


@pytest.fixture
def shokrieh_fatigue_step(record):
    """A fatigue step of period 1 with jump algorithm 4 and the host's block size DNF."""
    step_table(fatigue=True, algo=4)
    q.jobdata.nsteps = 1
    q.shokriehdata.dnfshok = DNF
    yield
    q.shokriehdata.cycleprops = None
    q.shokriehdata.dnfshok = 0.0
    q.jobdata.nsteps = 0


def test_a_shokrieh_fatigue_step_from_time_0_counts_alike_through_both_faces(shokrieh_fatigue_step):
    """Algorithm 4 starts a block at each period's start after the analysis's first increment: the USERMAT
    face used to start one at time 0 as well, a block of cycles that the UMAT face does not count."""
    strain_step = np.array([0.0, 0.5 * 50.0 / 10e3, 0.0, 0.0, 0.0, 0.0])   # 0.5 Yt transverse, Nye = cyclic
    umat_stress, umat_state = np.zeros(6), np.zeros(312)
    face_stress, face_state = np.zeros(6), np.zeros(312)
    strain = np.zeros(6)
    for kinc, (t, level) in enumerate(HISTORY, 1):
        target = (level / HIGH) * strain_step
        args = umat_args(umat_stress, umat_state, strain, target - strain, ply_props(), time=(t, t), dtime=0.5,
                         kinc=kinc)
        umat_stress, umat_state = q.toplevel.umat_shokrieh(*args)[:2]
        usermat("usermat_shokrieh", t, 1, kinc, face_stress, face_state, strain.copy(), target - strain,
                ply_props())
        assert q.errorhandling.errstat == 0
        np.testing.assert_allclose(face_state, umat_state, rtol=1e-12, atol=0.0)
        np.testing.assert_allclose(face_stress, umat_stress, rtol=1e-12, atol=1e-12)
        strain = target
    assert face_state[1] > 1.0                        # blocks of cycles were counted
