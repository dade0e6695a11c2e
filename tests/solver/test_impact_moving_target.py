"""The explicit impact element on a target that moves, its state handed back by the host from call to call.

The impactors (1 kg at 1 m/s, a steel ball of radius 8 mm on a 10 GPa target) drop on one massless spring
target of compliance c, which the host moves by w = c * (the sum of the impactors' contact forces of the last
increment). The element measures the indentation against the target's displacement of its previous call,
which it keeps in its state: the host hands the returned `svars` back. The reference is the motion of the
impactors pressed by gravity and the Hertz force F = k (x - w)^1.5 into the target that carries all their
forces, m x_j'' = m g - k (x_j - w)^1.5 with w = c * sum_j k (x_j - w)^1.5, integrated by scipy."""
import math

import numpy as np
import pytest
from scipy.integrate import solve_ivp
from scipy.optimize import brentq

import _qwelta as q
import impact_job
from error_support import message

tl = q.toplevel
G = 9.80665
COMPLIANCE = 1e-8                  # m/N
DURATION = 0.9e-3                  # s: the contact lasts about 0.82 ms
#             E1,    nu1, E2,   nu2, energy, mass, R1,    R2,    curvatures, t0, acr
PROPS = np.array([210e9, 0.3, 10e9, 0.3, 0.5, 1.0, 0.008, 0.004, 0.0, 0.0, 0.0, 0.0])
JPROPS = np.array([1, 0, 0], np.int32)      # Hertz's law (exponent 3/2)
COORDS = np.array([[[0.0, 0.0, 0.0], [0.0, 0.0, 1.0]]])   # node 1 on the target, node 2 on the impactor's axis
E_STAR = 1.0 / ((1 - 0.3**2) / 210e9 + (1 - 0.3**2) / 10e9)
K_HERTZ = 4.0 / 3.0 * E_STAR * math.sqrt(0.008)


def deck(impactors):
    lines = ["*Heading"]
    for j in range(1, impactors + 1):
        lines += [f"*Instance, name=QWL_SENSORELEMENT-{j}, part=Ball", f"{j}.0, 0.0, 0.0", "*End Instance"]
    lines += ["*Step, name=Setup_QWL_INITIALIZATION", "*End Step", "*Step, name=Drop_QWL_IMPACT", "*End Step"]
    return "\n".join(lines) + "\n"


def explicit_drop(directory, impactors, compliance, dt, state=True):
    """A job of a set-up and an impact step, one vuel_impact block per impactor on the one target; the host
    hands each element its returned `svars` and `energy` back (`state`), or never passes them. Returns the
    contact forces, increment by increment and impactor by impactor, and the error status."""
    directory.mkdir(parents=True, exist_ok=True)
    (directory / "job.inp").write_text(deck(impactors))
    q.jobdata.jobfilepath, q.jobdata.joboutdir = str(directory / "job"), str(directory)
    impact_job.control(0)
    assert int(q.loaddata.nimp) == impactors
    svars = [np.zeros((1, 18)) for _ in range(impactors)]
    energy = [np.zeros((1, 12)) for _ in range(impactors)]

    def element(j, kstep, kinc, w):
        u, z = np.zeros((1, 6)), np.zeros((1, 6))
        u[0, 5] = w                                   # the element's elongation: the target's displacement
        handed = {"svars": svars[j], "energy": energy[j]} if state else {}
        out = tl.vuel_impact(18, PROPS, JPROPS, COORDS, u, z, z, z, 1, np.array([j + 1], np.int32),
                             np.full(2, kinc * dt), 0.0, dt, dt, kstep, kinc, np.array([17, 0, 2], np.int32),
                             np.ones(1), np.zeros((1, 2, 1, 2)), 0, np.zeros(1), q.impactdata.cprops[:, j],
                             overwrite_cprops=1, **handed)
        svars[j], energy[j] = out[3], out[4]

    try:
        for j in range(impactors):
            element(j, 1, 1, 0.0)
        impact_job.control(2, dt, 1, 1)
        forces, history = np.zeros(impactors), []
        for n in range(1, int(round(DURATION / dt)) + 1):
            impact_job.control(7, dt, 2, n)
            w = compliance * forces.sum()             # the target under the last increment's forces
            for j in range(impactors):
                element(j, 2, n, w)
            forces = q.impactdata.cprops[0, :impactors].copy()
            history.append(forces)
            impact_job.control(2, dt, 2, n)
        return np.array(history), int(q.errorhandling.errstat)
    finally:
        impact_job.control(3)


def moving_target(impactors, compliance):
    """The reference motion of identical impactors started together; returns its force at time t and its
    peak force (where the impactor turns)."""
    n = impactors

    def target(x):
        top = max(x.max(), 0.0)
        if top == 0.0:
            return 0.0
        return brentq(lambda w: w - compliance * sum(K_HERTZ * max(xj - w, 0.0) ** 1.5 for xj in x), 0.0, top,
                      xtol=1e-18, rtol=1e-15)

    def motion(t, y):
        x = y[:n]
        w = target(x)
        return np.concatenate([y[n:], [G - K_HERTZ * max(xj - w, 0.0) ** 1.5 for xj in x]])

    def turn(t, y):
        return y[n]
    turn.direction = -1

    sol = solve_ivp(motion, (0.0, DURATION), np.r_[np.zeros(n), np.ones(n)], method="DOP853", rtol=1e-12,
                    atol=1e-16, events=[turn], dense_output=True)

    def force(t):
        x = sol.sol(t)[:n]
        return K_HERTZ * max(x[0] - target(x), 0.0) ** 1.5

    return force, force(sol.t_events[0][0])


@pytest.mark.parametrize("impactors, peak", [(1, 4394.1), (2, 3980.5)])
def test_impactors_on_a_moving_target_follow_its_motion_when_the_host_hands_the_state_back(record, tmp_path,
                                                                                          impactors, peak):
    """The force history follows the reference within the staggered host's first-order error: the peak
    comes out high by an error that halves with the increment (2.6e-4 and 1.3e-4 of itself for one impactor
    at 0.1 and 0.05 us). Without the state the element kept measuring against a target at rest: 4993.0 N,
    13.6 % and 25.4 % too high."""
    force, reference_peak = moving_target(impactors, COMPLIANCE)
    assert reference_peak == pytest.approx(peak, abs=0.05)
    errors = []
    for dt in (1e-7, 5e-8):
        history, errstat = explicit_drop(tmp_path / f"dt{dt}", impactors, COMPLIANCE, dt)
        assert errstat == 0 and (history >= 0.0).all()
        for j in range(1, impactors):                 # the impactors share the target alike
            np.testing.assert_allclose(history[:, j], history[:, 0], rtol=1e-12)
        # the force of increment n is that of the impactor's displacement at its start, (n - 1) dt
        expected = np.array([force((n - 1) * dt) for n in range(1, len(history) + 1)])
        assert np.abs(history[:, 0] - expected).max() < 4e3 * dt * reference_peak
        errors.append(history[:, 0].max() / reference_peak - 1.0)
    assert 0.0 < errors[1] < 2e-4
    assert errors[0] / errors[1] == pytest.approx(2.0, rel=0.1)


def test_the_explicit_element_follows_the_implicit_one_on_the_moving_target(record, tmp_path):
    """The same drop on the same target, each element with its host's own integration (central differences,
    Newmark's average acceleration), both answering the force of the last increment: the peaks agree within
    the two schemes' first-order errors, and lie within them of the reference."""
    dt = 1e-7
    explicit, _ = explicit_drop(tmp_path / "explicit", 1, COMPLIANCE, dt)
    implicit = impact_job.drop(tmp_path / "implicit", dt, DURATION, COMPLIANCE)
    assert implicit["errstat"] == 0
    _, reference_peak = moving_target(1, COMPLIANCE)
    assert explicit.max() == pytest.approx(implicit["force"].max(), rel=5e-4)
    assert implicit["force"].max() == pytest.approx(reference_peak, rel=2e-4)


def test_without_its_state_the_element_measures_against_a_target_at_rest(record, tmp_path):
    """A host that never passes `svars` gets today's call: every call starts from a state of zeros, so the
    target's displacement never enters; the force history on the moving target is the one on a rigid target
    (compliance 0) bit for bit, its peak the fixed-target Hertz peak (4.5e-4 of itself high at 0.1 us, first
    order)."""
    dt = 1e-7
    moved, errstat = explicit_drop(tmp_path / "moved", 2, COMPLIANCE, dt, state=False)
    rigid, _ = explicit_drop(tmp_path / "rigid", 2, 0.0, dt, state=True)
    assert errstat == 0
    np.testing.assert_array_equal(moved, rigid)
    _, rigid_peak = moving_target(1, 0.0)
    assert rigid_peak == pytest.approx(4992.57, abs=0.01)
    assert moved.max() == pytest.approx(rigid_peak, rel=1e-3)


@pytest.fixture
def impact_step(record):
    """A started job (step kinds 0, 3) with one impactor that a set-up call gave its mass."""
    q.datahandling.deallocall()
    q.jobdata.stepid = np.array([0, 3], dtype=np.int32)
    q.loaddata.nimp = 1
    yield record
    q.datahandling.deallocall()
    q.loaddata.nimp = 0


def column(displacement):
    c = np.zeros(20)
    c[3], c[5], c[6], c[13], c[14] = displacement, G, 1.0, 1.0, 1e-10
    return c


def one_call(c, elongation, **state):
    u, z = np.zeros((1, 6)), np.zeros((1, 6))
    u[0, 5] = elongation
    return tl.vuel_impact(18, PROPS, JPROPS, COORDS, u, z, z, z, 1, np.array([1], np.int32), np.zeros(2), 0.0,
                          1e-6, 1e-6, 2, 3, np.array([17, 0, 2], np.int32), np.ones(1), np.zeros((1, 2, 1, 2)), 0,
                          np.zeros(1), c, **state)


def test_the_second_call_measures_the_impactor_against_the_elongation_of_the_first(impact_step):
    """Impactor displacement 1e-4 m, the target moved 5e-5 m along the element: the first call, from rest,
    gives k (1e-4)^1.5 = 1250.947 N and keeps the elongation in svars(15); handed that state, the second
    gives k (1e-4 - 5e-5)^1.5 = 442.277 N. Without it, the second call is the first again."""
    first = one_call(column(1e-4), 5e-5, svars=np.zeros((1, 18)), energy=np.zeros((1, 12)))
    assert first[5][0] == pytest.approx(K_HERTZ * 1e-4**1.5, rel=1e-12)
    assert first[5][0] == pytest.approx(1250.947, abs=5e-4)
    assert first[3][0, 14] == 5e-5 and first[3][0, 16] == first[5][0]
    second = one_call(column(1e-4), 5e-5, svars=first[3], energy=first[4])
    assert second[5][0] == pytest.approx(K_HERTZ * 5e-5**1.5, rel=1e-12)
    assert second[5][0] == pytest.approx(442.277, abs=5e-4)
    assert second[3][0, 16] == first[5][0]            # the element's peak force is kept
    for call in (one_call(column(1e-4), 5e-5), one_call(column(1e-4), 5e-5)):
        for left_out, from_zeros in zip(call, first):
            np.testing.assert_array_equal(left_out, from_zeros)
    assert impact_step.errstat == 0


@pytest.mark.parametrize("entry", [1, 15, 17])
def test_a_state_that_is_no_number_refuses_its_entry(impact_step, entry):
    """A state value the call reads (the truss's length, the stored elongation, the peak force) that is
    not a number: the entry gives no force and keeps its state and energies as they came; the column is
    the other entry's, as alone."""
    coords = np.repeat(COORDS, 2, axis=0)
    u, z = np.zeros((2, 6)), np.zeros((2, 6))
    svars, energy = np.zeros((2, 18)), np.full((2, 12), 0.25)
    svars[1, entry - 1] = np.nan

    def run(nb):
        return tl.vuel_impact(18, PROPS, JPROPS, coords[:nb], u[:nb], z[:nb], z[:nb], z[:nb], 1,
                              np.arange(1, nb + 1, dtype=np.int32), np.zeros(2), 0.0, 1e-6, 1e-6, 2, 3,
                              np.array([17, 0, 2], np.int32), np.ones(nb), np.zeros((nb, 2, 1, 2)), 0,
                              np.zeros(nb), column(1e-4), svars=svars[:nb], energy=energy[:nb])
    block = run(2)
    assert impact_step.errstat == -2 and message() == f"Non-finite svars({entry}) of entry 2 in VUEL_Impact."
    assert impact_step.errintv.tolist()[:2] == [2, entry]
    rhs, amass, dtimestable, svars_out, energy_out, cprops = block
    assert not rhs[1].any() and dtimestable[1] == 0.0
    np.testing.assert_array_equal(svars_out[1], svars[1])
    np.testing.assert_array_equal(energy_out[1], energy[1])
    impact_step.rsxerr(1)
    alone = run(1)
    assert impact_step.errstat == 0
    for out_block, out_alone in zip(block, alone):
        np.testing.assert_allclose(out_block[0], out_alone[0], rtol=1e-15)
    assert cprops[0] == pytest.approx(K_HERTZ * 1e-4**1.5, rel=1e-12)
