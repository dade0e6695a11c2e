"""Impact user elements driven as an implicit or explicit host would."""
import math

import numpy as np
import pytest

import _qwelta
from error_support import message

tl = _qwelta.toplevel
G = 9.80665
HUGE = 1.7976931348623157e308

INIT, IMPACT = 1, 2          # solver steps: initialisation, impact
DYNAMIC = [11, 1, 1, 0, 0]   # implicit dynamics, normal request


@pytest.fixture
def job(record):
    """A started job with one impactor: step kinds (0, 3), nimp = 1."""
    _qwelta.datahandling.deallocall()
    _qwelta.impactdata.csvars = None       # not released with the other records
    _qwelta.jobdata.stepid = np.array([0, 3], dtype=np.int32)
    _qwelta.loaddata.nimp = 1
    yield record
    _qwelta.datahandling.deallocall()
    _qwelta.impactdata.csvars = None
    _qwelta.loaddata.nimp = 0


def props_for(mass=1.0, energy=0.5, t0=0.0, kc=1.0e6, p=1.0):
    """E1, nu1, E2, nu2, energy, mass, R1, R2, curvatures, t0/u0, k or acr, exponent."""
    return np.array([210e9, 0.3, 10e9, 0.3, energy, mass, 0.008, 0.004, 0.0, 0.0, t0, kc, p])


def eeff(e1=210e9, nu1=0.3, e2=10e9, nu2=0.3):
    return 1.0 / ((1 - nu1**2) / e1 + (1 - nu2**2) / e2)


class Element:
    """One implicit impact element: node 1 on the target, node 2 on the impactor axis."""

    def __init__(self, props, jprops, nsvars=20):
        self.props = props
        self.jprops = np.array(jprops, dtype=np.int32)
        self.svars = np.zeros(nsvars)
        self.energy = np.zeros(8)
        self.coords = np.array([[0.0, 0.0], [0.0, 0.0], [0.0, 1.0]])

    def call(self, cprops, kstep, kinc, dtime, elong=0.0, delong=0.0, time=0.0, params=(0.0, 0.25, 0.5),
             lflags=DYNAMIC):
        u = np.zeros(6)
        du = np.zeros((6, 1))
        u[5], du[5, 0] = elong, delong        # target displacement along the axis
        out = tl.uel_impact(self.svars, self.energy, 1, self.props, self.coords, u, du, np.zeros(6),
                            np.zeros(6), 1, np.array([time, time]), dtime, kstep, kinc, 1, np.array(params),
                            0, np.zeros((1, 1), dtype=np.int32), np.zeros((1, 1)), np.zeros((2, 1, 2)),
                            np.array(lflags, dtype=np.int32), np.zeros((1, 1)), 1.0, self.jprops, 0.0, cprops)
        rhs, amatrx, self.svars, self.energy, pnewdt, cprops = out
        return cprops, pnewdt


def fresh_cprops():
    c = np.zeros(20)
    c[5] = G          # job start: acceleration
    c[13] = 1.0       # impactor number
    c[14] = 1e-10
    return c


def increment_start(c):
    if c[0] < 0:
        c[[1, 2, 12]] = 0.0
    else:
        c[[0, 1, 2, 12]] = 0.0


def increment_end(c, dt, beta=0.25, gamma=0.5):
    """Newmark update of the point-mass impactor (alpha = 0) under gravity and the contact force."""
    f, m = c[0], c[6]
    u, v, a = c[3], c[4], c[5]
    a1 = G - f / m
    c[3] = u + dt * v + dt * dt * ((0.5 - beta) * a + beta * a1)
    c[4] = v + dt * ((1 - gamma) * a + gamma * a1)
    c[5] = a1
    c[10], c[11], c[12] = c[0], c[1], 0.0
    c[13] = max(c[13], c[0])
    c[14] = max(c[14], c[2])


def test_rigid_impactor_on_a_linear_contact_law_moves_as_a_spring_mass(job):
    m, kc, energy = 1.0, 1.0e6, 0.5           # v0 = 1, omega = 1000
    el = Element(props_for(mass=m, energy=energy, kc=kc, p=1.0), [2, 0, 2])
    c, _ = el.call(fresh_cprops(), INIT, 1, 1e-5)
    assert c[6] == m and c[4] == pytest.approx(1.0) and c[3] == 0.0 and el.svars[12] == G
    dt, vt = 2e-5, 1e-6                        # the target creeps away at vt
    omega, v0 = math.sqrt(kc / m), 1.0
    for n in range(1, 16):
        increment_start(c)
        e = vt * n * dt
        c, _ = el.call(c, IMPACT, n, dt, elong=e, delong=vt * dt, time=(n - 1) * dt)
        f = c[0]
        increment_end(c, dt)
        # the force is the spring's at the end of the increment, against the
        # target reference of the increment (the first increment starts from 0)
        assert f == pytest.approx(kc * (c[3] - (e if n > 1 else 0.0)), rel=1e-9, abs=1e-9)
        # and the contact radius and depth follow Hertz at that force
        assert c[1] == pytest.approx((3 * f * 0.008 / (4 * eeff())) ** (1 / 3), rel=1e-9)
        assert c[2] == pytest.approx((9 * f * f / (16 * 0.008 * eeff() ** 2)) ** (1 / 3), rel=1e-9)
        t = n * dt
        z = G / omega**2 * (1 - math.cos(omega * t)) + (v0 - vt) / omega * math.sin(omega * t)
        assert c[3] - e == pytest.approx(z, rel=1e-4)
    assert el.svars[16] == pytest.approx(c[13])   # peak force of the element


def test_before_the_start_time_no_force_and_no_integration_parameters(job):
    el = Element(props_for(t0=1.0), [2, 0, 2])
    c = fresh_cprops()
    c, _ = el.call(c, INIT, 1, 1e-5)
    c[0] = 7.0
    c, _ = el.call(c, IMPACT, 1, 1e-5, time=0.5)
    assert list(c[7:10]) == [0.0, 0.0, 0.0]
    assert c[0] == 7.0 and el.svars[14] == 0.0


def test_initialisation_with_kinc_zero_initialises_nothing(job):
    el = Element(props_for(), [2, 0, 2])
    c0 = fresh_cprops()
    c, _ = el.call(c0.copy(), INIT, 0, 1e-5)
    assert c[6] == 0.0 and c[4] == 0.0 and el.svars[12] == 0.0


def contact_setup(jprops, props=None):
    el = Element(props_for() if props is None else props, jprops)
    c, _ = el.call(fresh_cprops(), INIT, 1, 1e-5)
    return el, c


def hertz_k(flag):
    e_star = eeff() if flag == 0 else 1.0 / ((1 - 0.3**2) / 210e9 + 1 / 10e9)
    return 4.0 / 3.0 * e_star * math.sqrt(0.008), e_star


@pytest.mark.parametrize("jprops, flag", [([1, 0, 0], 0), ([2, 1, 3], 1)])
def test_hertz_force_solves_the_contact_law_with_exponent_three_halves(job, jprops, flag):
    el, c = contact_setup(jprops)
    dt = 1e-4
    c, _ = el.call(c, IMPACT, 1, dt)
    f = c[0]
    k, _ = hertz_k(flag)
    wi = 1.0 * dt + 0.25 * dt * dt * G + 0.25 * dt * dt * G
    wiun = 0.25 * dt * dt / 1.0
    assert f > 0
    assert f == pytest.approx(k * (wi - wiun * f) ** 1.5, rel=1e-4)
    assert job.errstat == 0          # selector 3 is the plain Hertz law, not an unknown one


def test_hertz_force_where_the_cubic_has_a_double_root(job):
    """The Hertz force F = k x^3 solves x^2 = delta - w F, a cubic in x = sqrt(indentation) (w the impactor's
    compliance, delta the approach). At delta = 4 / (27 w^2 k^2) the cubic has the double root -2 / (3 w k) and
    the simple root 1 / (3 w k), so F = 1 / (27 w^3 k^2) in closed form: the element takes the simple, largest
    root, as it does where the discriminant is clearly non-zero."""
    dt, mass = 1e-4, 1.0
    k, _ = hertz_k(0)
    compliance = 0.25 * dt * dt / mass
    approach = 4.0 / (27.0 * compliance**2 * k**2)
    v = (approach - 0.5 * dt * dt * G) / dt          # the approach predicted for no force
    el, c = contact_setup([1, 0, 0], props_for(mass=mass, energy=0.5 * mass * v * v))
    c, _ = el.call(c, IMPACT, 1, dt)
    assert c[0] == pytest.approx(1.0 / (27.0 * compliance**3 * k**2), rel=1e-10)
    assert job.errstat == 0


def test_an_unknown_root_finding_procedure_records_and_gives_no_force(job):
    el, c = contact_setup([5, 0, 0])
    c, _ = el.call(c, IMPACT, 1, 1e-4)
    assert job.errstat == -3 and message() == "Error: Invalid root finding procedure, called by uel_impact"
    assert c[0] == 0.0 and c[1] == 0.0


def test_a_call_without_movement_stores_the_force_of_its_approach(job):
    """A call that sees no elongation change stores the Hertz force of the impactor's approach, as a call
    that sees the target move by a hair does; never the previous force negated."""
    el, c = contact_setup([1, 0, 0])
    dt = 1e-4
    c, _ = el.call(c, IMPACT, 1, dt)
    increment_end(c, dt)
    increment_start(c)
    moved = Element(el.props, el.jprops)
    moved.svars = el.svars.copy()
    c_moved, _ = moved.call(c.copy(), IMPACT, 2, dt, elong=1e-15, delong=1e-15)
    c, _ = el.call(c, IMPACT, 2, dt)                  # no elongation change
    k, _ = hertz_k(0)
    wi = c[3] + c[4] * dt + 0.25 * dt * dt * c[5] + 0.25 * dt * dt * G
    f = c[0]
    assert c[10] > 0 and f > 0
    assert f == pytest.approx(k * (wi - 0.25 * dt * dt * f) ** 1.5, rel=1e-4)
    assert f == pytest.approx(c_moved[0], rel=1e-9)
    assert c[1] == pytest.approx((3 * f * 0.008 / (4 * eeff())) ** (1 / 3), rel=1e-9)
    assert job.errstat == 0


def test_an_impactor_column_outside_the_job_is_recorded(job):
    el, c = contact_setup([1, 0, 0])
    el.svars[19] = 4.0                             # only one impactor
    c, _ = el.call(c, IMPACT, 1, 1e-4)
    assert job.errstat == -2
    assert _qwelta.impactdata.csvars is None       # no column past the impactors is created


def test_without_started_job_the_implicit_element_records(record):
    _qwelta.datahandling.deallocall()
    el = Element(props_for(), [1, 0, 0])
    c, _ = el.call(fresh_cprops(), 1, 1, 1e-4)
    assert record.errstat == -2
    assert list(c) == list(fresh_cprops())


def test_structural_response_records_a_table_of_five_responses(job):
    _qwelta.jobdata.stepid = np.array([0, 2, 3], dtype=np.int32)
    el = Element(props_for(), [1, 0, 0], nsvars=30)
    c, _ = el.call(fresh_cprops(), 1, 1, 1e-5)
    c[13], c[14] = 1.0, 1e-4                       # impactor 1, table down to 1e-4
    dt = 1e-3
    # the unit force is applied until the target answers
    c, p = el.call(c, 2, 1, dt)
    assert c[0] == 1.0
    responses = [2e-6, 3e-6, 4e-6, 5e-6, 6e-6]
    increments = np.linspace(dt, 1e-4, 5)
    pnewdts = []
    for r in responses:
        c, p = el.call(c, 2, 1, dt, elong=r)
        pnewdts.append(p)
    table = _qwelta.impactdata.csvars[:, 0]
    np.testing.assert_allclose(table[:5], increments)
    np.testing.assert_allclose(table[5:], responses)
    np.testing.assert_allclose(pnewdts[:4], increments[1:] / increments[:-1])
    assert pnewdts[4] == 0.8 and c[14] == HUGE and c[12] == dt
    np.testing.assert_allclose(el.svars[20:30], table)
    assert el.svars[19] == 1.0 and el.svars[13] == dt


class Block:
    """A block of one explicit impact element."""

    def __init__(self, props, jprops):
        self.props, self.jprops = props, np.array(jprops, dtype=np.int32)
        self.coords = np.zeros((1, 2, 3))
        self.coords[0, 1, 2] = 1.0

    def call(self, cprops, kstep, kinc, elong=0.0, time=0.0, dt=1e-6):
        u = np.zeros((1, 6))
        u[0, 5] = elong
        z = np.zeros((1, 6))
        out = tl.vuel_impact(18, self.props, self.jprops, self.coords, u, z, z, z, 1, np.array([1], np.int32),
                             np.array([time, time]), 0.0, dt, dt, kstep, kinc,
                             np.array([17, 0, 2], dtype=np.int32), np.ones(1), np.zeros((1, 2, 1, 2)), 0,
                             np.zeros(1), cprops)
        rhs, amass, dtst, svars, energy, cprops = out
        return cprops, svars


@pytest.mark.parametrize("wi", [1e-5, 1e-3])
def test_explicit_element_with_given_force_keeps_it(job, wi):
    b = Block(props_for(), [0, 0, 0])
    c = fresh_cprops()
    c[0], c[3], c[6] = 123.0, wi, 1.0     # the mass as an initialisation call leaves it
    c, svars = b.call(c, IMPACT, 3)
    assert c[0] == 123.0
    assert c[1] == pytest.approx((3 * 123.0 * 0.008 / (4 * eeff())) ** (1 / 3))
    assert list(c[7:10]) == [-1.0, -1.0, -1.0]


def test_explicit_hertz_force_and_initialisation(job):
    b = Block(props_for(mass=2.0, energy=4.0), [1, 0, 0, 2])
    c, svars = b.call(fresh_cprops(), INIT, 1, dt=1e-6)
    assert c[6] == 2.0 and c[4] == pytest.approx(2.0) and c[18] == pytest.approx(2.0 - 0.5e-6 * G)
    assert list(c[7:10]) == [-2.0, -2.0, -2.0] and c[19] == 1.0   # props(13) is the weight
    c[3] = 1e-4
    c, svars = b.call(c, IMPACT, 2, elong=2e-5)
    k, _ = hertz_k(0)
    assert c[0] == pytest.approx(k * (1e-4) ** 1.5)    # wpn is the elongation of the previous call
    assert svars[0, 14] == 2e-5 and svars[0, 16] == c[0]


def test_a_table_ending_in_a_zero_increment_ends_the_recording(job):
    """A lower table end of 0 leaves a zero among the increments: nothing is read before the table."""
    _qwelta.jobdata.stepid = np.array([0, 2, 3], dtype=np.int32)
    el = Element(props_for(), [1, 0, 0], nsvars=30)
    c, _ = el.call(fresh_cprops(), 1, 1, 1e-5)
    c[13], c[14] = 1.0, 0.0
    c, p = el.call(c, 2, 1, 1e-3)
    c, p = el.call(c, 2, 1, 1e-3, elong=2e-6)
    assert p == 0.8 and c[14] == HUGE and c[12] == 1e-3
    np.testing.assert_allclose(_qwelta.impactdata.csvars[:5, 0], np.linspace(1e-3, 0.0, 5))
    assert not _qwelta.impactdata.csvars[5:, 0].any()


def test_only_one_load_column_is_taken(job):
    el = Element(props_for(), [1, 0, 0])
    with pytest.raises(ValueError):
        tl.uel_impact(el.svars, el.energy, 1, el.props, el.coords, np.zeros(6), np.zeros((6, 1)), np.zeros(6),
                      np.zeros(6), 1, np.zeros(2), 1e-3, 1, 1, 1, np.zeros(3), 1, np.zeros((1, 0), np.int32),
                      np.zeros((1, 0)), np.zeros((2, 1, 2)), np.array([1, 1, 1, 0, 0], np.int32), np.zeros((1, 0)),
                      1.0, el.jprops, 0.0, fresh_cprops())


def test_explicit_element_without_step_kinds_only_measures_the_elongation(record):
    _qwelta.datahandling.deallocall()
    b = Block(props_for(), [1, 0, 0])
    c0 = fresh_cprops()
    c, svars = b.call(c0.copy(), 1, 1, elong=3e-5)
    assert svars[0, 15] == 3e-5
    np.testing.assert_array_equal(c, c0)
    assert record.errstat == 0


@pytest.mark.parametrize("wi, loaded", [(1e-4, False), (2e-3, True)])
def test_explicit_unloading_law_above_the_permanent_dent(job, wi, loaded):
    props = props_for()
    props[11] = 1e-4                                # critical indentation
    b = Block(props, [2, 0, 0])
    c = fresh_cprops()
    c[3], c[13], c[14], c[15] = wi, 500.0, 1e-3, 1.0   # peak force, peak indentation, rebound
    c[6] = 1.0                                          # the mass as an initialisation call leaves it
    c, svars = b.call(c, IMPACT, 3)
    a0 = 1e-3 * (1 - 0.1**0.4)
    k = 500.0 / (1e-3 - a0) ** 1.5                     # unloading stiffness, exponent 1.5 (peak not this element's)
    expected = k * (wi - a0) ** 1.5 if loaded else 0.0
    assert c[0] == pytest.approx(expected)
    assert not np.isnan(c[:3]).any()


def test_a_compliance_table_too_narrow_for_the_impactors_is_recreated(job):
    el, c = contact_setup([1, 0, 0])
    _qwelta.impactdata.csvars = np.zeros((1, 0))
    el.svars[19] = 1.0
    c[0], c[10] = -2e-9, 5.0                       # a marked compliance for impactor 1
    c, _ = el.call(c, IMPACT, 1, 1e-4)
    assert _qwelta.impactdata.csvars.shape == (1, 1)
    assert _qwelta.impactdata.csvars[0, 0] == 2e-9
    assert job.errstat == 0


# --- one job after another in the same process -------------------------------------------------------
FULL = ["QWL_INITIALIZATION", "QWL_STRUCTRESPONSE", "QWL_IMPACT"]


def alone(directory, compliance, nsvars, steps):
    """The job's results in a fresh interpreter."""
    import json
    import subprocess
    import sys
    from pathlib import Path
    here = Path(__file__).parent
    run = subprocess.run([sys.executable, str(here / "impact_job.py"), str(directory), repr(compliance),
                          str(nsvars), *steps], capture_output=True, text=True, check=True)
    return json.loads(run.stdout.splitlines()[-1])


@pytest.mark.parametrize("nsvars, first_steps", [
    (20, FULL),                  # the first job's impact step leaves a compliance column behind
    (30, FULL[:2]),              # the first job leaves a finished response table of the same size
])
def test_a_job_records_its_own_target_response_after_another_job(record, tmp_path, nsvars, first_steps):
    import impact_job
    _qwelta.datahandling.deallocall()
    _qwelta.impactdata.csvars = None
    try:
        impact_job.run(tmp_path / "first", 4e-6, nsvars, first_steps)
        second = impact_job.run(tmp_path / "second", 1e-6, nsvars, FULL)
    finally:
        _qwelta.datahandling.deallocall()
        _qwelta.impactdata.csvars = None
        _qwelta.loaddata.nimp = 0
    assert second == alone(tmp_path / "alone", 1e-6, nsvars, FULL)
    assert second["errstat"] == 0 and max(second["force"]) > 0.0
    if nsvars == 20:
        # the compliance is the target's answer to the unit force of the first attempt
        assert second["svars"][13] == pytest.approx(impact_job.response(1e-6, 1e-3), rel=1e-12)
    else:
        increments = np.linspace(1e-3, 1e-10, 5)
        np.testing.assert_allclose(second["svars"][25:30], impact_job.response(1e-6, increments), rtol=1e-12)


# --- the impactor dropped on a target, against the Hertz contact integrated by scipy -------------------
def hertz_contact(compliance):
    """The impactor of impact_job (1 kg at 1 m/s, steel ball of radius 8 mm on a 10 GPa target) pressed by
    gravity and the Hertz force F = k a^1.5 of its indentation a into a target whose massless spring of the
    given compliance c carries the same force: m x'' = m g - F with x = a + c F, integrated in a by
    scipy until the contact ends. Returns k, the solution and its events (contact end, peak)."""
    from scipy.integrate import solve_ivp
    k = 4.0 / 3.0 * eeff() * math.sqrt(0.008)

    def motion(t, y):
        a = max(y[0], 0.0)
        return [y[1] / (1.0 + 1.5 * compliance * k * math.sqrt(a)), G - k * a**1.5]

    def apart(t, y):
        return y[0] if t > 0.0 else 1.0
    apart.terminal, apart.direction = True, -1

    def peak(t, y):
        return y[1]

    sol = solve_ivp(motion, (0.0, 2e-3), [0.0, 1.0], method="DOP853", rtol=1e-12, atol=[1e-16, 1e-13],
                    events=[apart, peak], dense_output=True)
    return k, sol


def contact_figures(history, dt, k, compliance, t_apart):
    """Peak force and indentation, contact time (increments with a force), the velocity at the end of the
    contact (the run's last velocity taken back over a free flight under gravity since t_apart) and the
    largest departure of the energy from the impact energy along the run."""
    f, u, v = history["force"], history["displacement"], history["velocity"]
    touching = np.nonzero(f > 0)[0]
    t_contact = (touching[-1] + 1) * dt
    indentation = (f / k) ** (2.0 / 3.0)
    energy = 0.5 * v**2 - G * u + 0.4 * f * indentation + 0.5 * compliance * f**2
    return {"peak": f.max(), "depth": history["depth"].max(), "time": t_contact, "touching": touching,
            "rebound": v[-1] - G * (len(f) * dt - t_apart), "energy": np.abs(energy - 0.5).max() / 0.5}


@pytest.mark.parametrize("dt", [2e-6, 1e-6, 5e-7, 2.5e-7, 6.25e-8])
def test_impactor_on_a_fixed_target_follows_the_hertz_contact(record, tmp_path, dt):
    """u = du = 0 in every increment: the element's force and the increment end's motion follow the Hertz
    contact (peak 4992.6 N, 0.2516 mm, contact 0.740 ms, rebound at -1 m/s) within the scheme's error. Short
    increments give Hertz's cubic two small roots 1e7-1e8 times smaller than the third (the first 4 increments
    of 0.25 us, and 4138 of 62.5 ns, had no force; that run's peak came out 59 % too high)."""
    import impact_job
    k, ref = hertz_contact(0.0)
    history = impact_job.drop(tmp_path, dt, 0.9e-3)
    t_end, a_peak = ref.t_events[0][0], ref.y_events[1][0][0]
    fig = contact_figures(history, dt, k, 0.0, t_end)
    assert history["errstat"] == 0 and (history["force"] >= 0).all()
    assert fig["peak"] == pytest.approx(k * a_peak**1.5, rel=1e-4)
    assert fig["depth"] == pytest.approx(a_peak, rel=1e-4)
    assert abs(fig["time"] - t_end) <= 2 * dt
    np.testing.assert_array_equal(fig["touching"], np.arange(len(fig["touching"])))   # one contact, then apart
    assert fig["rebound"] == pytest.approx(ref.y_events[0][0][1], abs=1e-5)
    assert fig["energy"] < 1e-4
    # the whole history, increment by increment
    t = dt * np.arange(1, len(history["force"]) + 1)
    a = ref.sol(np.minimum(t, t_end))[0]
    in_contact = t < t_end
    assert np.abs(history["force"][in_contact] - k * a[in_contact] ** 1.5).max() < 1e-4 * fig["peak"]
    assert np.abs(history["displacement"][in_contact] - a[in_contact]).max() < 1e-4 * a_peak


@pytest.mark.parametrize("held", [300, 1200])    # loading, unloading
def test_a_held_target_changes_no_force_history(record, tmp_path, held):
    """A compliant target (c = 1e-8 m/N) that answers the force of the last increment and, in one increment,
    stays where it was (an elongation change of exactly 0): the force history is that of the same run with
    the target moved by 1e-15 m in that increment, and follows the Hertz contact on the compliant target
    within the staggered host's first-order error."""
    import impact_job
    compliance, dt = 1e-8, 5e-7
    k, ref = hertz_contact(compliance)
    held_run = impact_job.drop(tmp_path / "held", dt, 0.9e-3, compliance, held=held)
    moved_run = impact_job.drop(tmp_path / "moved", dt, 0.9e-3, compliance, held=held, nudge=1e-15)
    assert held_run["errstat"] == 0 and (held_run["force"] >= 0).all()
    np.testing.assert_allclose(held_run["force"], moved_run["force"], rtol=1e-9, atol=1e-9)
    t_end, a_peak = ref.t_events[0][0], ref.y_events[1][0][0]
    fig = contact_figures(held_run, dt, k, compliance, t_end)
    assert fig["peak"] == pytest.approx(k * a_peak**1.5, rel=1e-3)
    assert abs(fig["time"] - t_end) <= 2 * dt
    np.testing.assert_array_equal(fig["touching"], np.arange(len(fig["touching"])))
    assert fig["rebound"] == pytest.approx(ref.y_events[0][0][1], abs=2e-3)
    assert fig["energy"] < 3e-3


# --- an impactor that cannot exist, and values that are not numbers ----------------------------------
def shared_column():
    """The impactor's column of the shared record after the job start, and a compliance table."""
    _qwelta.impactdata.cprops = fresh_cprops().reshape(20, 1)
    _qwelta.impactdata.csvars = np.full((1, 1), 3e-9)
    return _qwelta.impactdata.cprops[:, 0]


def assert_records_as_they_came(column, csvars=((3e-9,),)):
    np.testing.assert_array_equal(_qwelta.impactdata.cprops[:, 0], column)
    np.testing.assert_array_equal(_qwelta.impactdata.csvars, csvars)


def implicit_arguments(el, cprops):
    """The argument list of a first (initialisation) call, by name, for one value to be spoiled."""
    return dict(svars=np.zeros(20), energy=np.zeros(8), nrhs=1, props=el.props, coords=el.coords.copy(),
                u=np.zeros(6), du=np.zeros((6, 1)), v=np.zeros(6), a=np.zeros(6), jtype=1, time=np.zeros(2),
                dtime=1e-5, kstep=INIT, kinc=1, jelem=1, params=np.array([0.0, 0.25, 0.5]), ndload=0,
                jdltyp=np.zeros((1, 1), np.int32), adlmag=np.zeros((1, 1)), predef=np.zeros((2, 1, 2)),
                lflags=np.array(DYNAMIC, np.int32), ddlmag=np.zeros((1, 1)), pnewdt=1.0, jprops=el.jprops,
                period=0.0, cprops=cprops)


def spoil(args, name, index, value):
    if index is None:
        args[name] = value
    else:
        args[name] = np.array(args[name], dtype=float)
        args[name].flat[index] = value


REFUSED_PROPS = [   # property (from 1), value, the message's start
    (1, 0.0, "Impactor modulus props(1) not positive"),
    (3, -10e9, "Target modulus props(3) not positive"),
    (2, 1.0, "Poisson ratio props(2) outside (-1, 1)"),
    (4, -1.5, "Poisson ratio props(4) outside (-1, 1)"),
    (5, -0.5, "Impact energy props(5) negative"),
    (6, 0.0, "Impactor mass props(6) not positive"),
    (6, -1.0, "Impactor mass props(6) not positive"),
    (7, 0.0, "Impactor radius props(7) not positive"),
    (6, np.nan, "Non-finite props(6)"),
    (12, np.inf, "Non-finite props(12)"),
]


def impactor_with(prop, value):
    props = props_for()
    props[prop - 1] = value
    return props


@pytest.mark.parametrize("prop, value, text", REFUSED_PROPS)
def test_an_impactor_that_cannot_exist_is_refused_by_the_implicit_element(job, prop, value, text):
    column = shared_column()
    before = column.copy()
    args = implicit_arguments(Element(impactor_with(prop, value), [1, 0, 0]), column)
    args.update(svars=np.full(20, 0.5), energy=np.ones(8))
    rhs, amatrx, svars, energy, pnewdt, cprops = tl.uel_impact(**args, overwrite_cprops=1)
    assert job.errstat == -2 and message() == text + " in UEL_Impact."
    assert not rhs.any() and not amatrx.any()
    np.testing.assert_array_equal(svars, args["svars"])
    np.testing.assert_array_equal(energy, args["energy"])
    assert pnewdt == 1.0
    np.testing.assert_array_equal(cprops, before)
    assert_records_as_they_came(before)


@pytest.mark.parametrize("prop, value, text", REFUSED_PROPS[::2])
def test_an_impactor_that_cannot_exist_is_refused_by_the_explicit_element(job, prop, value, text):
    column = shared_column()
    before = column.copy()
    b = Block(impactor_with(prop, value), [1, 0, 0])
    u, z = np.zeros((1, 6)), np.zeros((1, 6))
    rhs, amass, dtst, svars, energy, cprops = tl.vuel_impact(
        18, b.props, b.jprops, b.coords, u, z, z, z, 1, np.array([1], np.int32), np.zeros(2), 0.0, 1e-6, 1e-6,
        INIT, 1, np.array([17, 0, 2], np.int32), np.ones(1), np.zeros((1, 2, 1, 2)), 0, np.zeros(1), column,
        overwrite_cprops=1)
    assert job.errstat == -2 and message() == text + " in VUEL_Impact."
    assert not rhs.any() and not amass.any() and not dtst.any() and not svars.any()
    np.testing.assert_array_equal(cprops, before)
    assert_records_as_they_came(before)


@pytest.mark.parametrize("name, index, value, text", [
    ("dtime", None, -1e-6, "Negative time increment dtime"),
    ("dtime", None, 0.0, "Time increment dtime zero"),            # a dynamic call divides by it
    ("dtime", None, np.nan, "Non-finite time increment dtime"),
    ("params", 1, 0.0, "Integration parameter params(2) not positive"),
    ("params", 0, -1.0, "Integration parameter params(1) not above -1"),
    ("params", 2, np.inf, "Non-finite params(3)"),
    ("time", 0, np.nan, "Non-finite time(1)"),
    ("coords", 5, np.nan, "Non-finite coords(6)"),
    ("u", 5, np.inf, "Non-finite u(6)"),
    ("du", 5, np.nan, "Non-finite du(6)"),
    ("svars", 14, np.nan, "Non-finite svars(15)"),
    ("cprops", 3, np.nan, "Non-finite cprops(4)"),
])
def test_a_call_of_the_implicit_element_with_a_value_it_cannot_take_is_refused(job, name, index, value, text):
    el = Element(props_for(), [1, 0, 0])
    args = implicit_arguments(el, fresh_cprops())
    spoil(args, name, index, value)
    came = {key: np.copy(val) for key, val in args.items()}
    rhs, amatrx, svars, energy, pnewdt, cprops = tl.uel_impact(**args)
    assert job.errstat == -2 and message() == text + " in UEL_Impact."
    assert not rhs.any() and not amatrx.any()
    np.testing.assert_array_equal(svars, came["svars"])
    np.testing.assert_array_equal(cprops, came["cprops"])
    np.testing.assert_array_equal(energy, came["energy"])


def test_a_time_increment_of_zero_is_taken_outside_dynamic_calls(job):
    el = Element(props_for(), [1, 0, 0])
    args = implicit_arguments(el, fresh_cprops())
    args.update(dtime=0.0, lflags=np.array([1, 1, 1, 0, 0], np.int32))    # static: nothing divides by dt
    rhs, amatrx, svars, energy, pnewdt, cprops = tl.uel_impact(**args)
    assert job.errstat == 0 and np.isfinite(amatrx).all() and cprops[6] == 1.0


def test_an_impact_step_without_the_impactor_mass_in_the_record_is_refused(job):
    """No initialisation step put the mass into the impactor's record: nothing to move by the force."""
    el = Element(props_for(), [1, 0, 0])
    args = implicit_arguments(el, fresh_cprops())
    args.update(kstep=IMPACT, kinc=2, dtime=1e-4)
    rhs, amatrx, svars, energy, pnewdt, cprops = tl.uel_impact(**args)
    assert job.errstat == -2 and message() == "Impactor mass cprops(7) not positive in UEL_Impact."
    np.testing.assert_array_equal(cprops, fresh_cprops())


@pytest.mark.parametrize("dt, text", [(-1e-6, "Negative time increment dtimecur"),
                                      (np.inf, "Non-finite time increment dtimecur")])
def test_the_explicit_element_refuses_a_time_increment_that_runs_backwards(job, dt, text):
    column = shared_column()
    before = column.copy()
    b = Block(props_for(), [1, 0, 0])
    z = np.zeros((1, 6))
    out = tl.vuel_impact(18, b.props, b.jprops, b.coords, z, z, z, z, 1, np.array([1], np.int32), np.zeros(2),
                         0.0, dt, dt, INIT, 1, np.array([17, 0, 2], np.int32), np.ones(1), np.zeros((1, 2, 1, 2)),
                         0, np.zeros(1), column, overwrite_cprops=1)
    assert job.errstat == -2 and message() == text + " in VUEL_Impact."
    assert not out[0].any() and not out[2].any()
    assert_records_as_they_came(before)


@pytest.mark.parametrize("operation, spoiled", [(2, "u"), (1, "coords")])    # internal forces, mass
def test_an_entry_of_an_explicit_block_that_is_no_number_is_refused_alone(job, operation, spoiled):
    """Entry 2 of a block has a displacement or a coordinate that is not a number: it answers nothing,
    entry 1 answers as if alone."""
    props = props_for()
    jprops = np.array([1, 0, 0], np.int32)
    coords = np.zeros((2, 2, 3))
    coords[:, 1, 2] = 1.0
    u = np.zeros((2, 6))
    u[0, 5] = 2e-5
    if spoiled == "u":
        u[1, 5] = np.nan
    else:
        coords[1, 1, 2] = np.nan
    c0 = fresh_cprops()
    c0[3], c0[6] = 1e-4, 1.0

    def run(nb):
        z = np.zeros((nb, 6))
        return tl.vuel_impact(18, props, jprops, coords[:nb], u[:nb], z, z, z, 1,
                              np.arange(1, nb + 1, dtype=np.int32), np.zeros(2), 0.0, 1e-6, 1e-6, IMPACT, 2,
                              np.array([17, 0, operation], np.int32), np.ones(nb), np.zeros((nb, 2, 1, 2)), 0,
                              np.zeros(nb), c0.copy())
    block = run(2)
    assert _qwelta.errorhandling.errstat == -2
    assert message() == "Non-finite coords or u of entry 2 in VUEL_Impact."
    _qwelta.errorhandling.rsxerr(1)
    alone = run(1)
    assert _qwelta.errorhandling.errstat == 0
    for out_block, out_alone in zip(block, alone):     # rhs, amass, dtimestable, svars, energy, cprops
        np.testing.assert_allclose(out_block[0], out_alone[0], rtol=1e-15)
    for out in block[:5]:
        assert not np.asarray(out[1]).any()
    if operation == 2:
        k, _ = hertz_k(0)
        assert block[5][0] == pytest.approx(k * (1e-4) ** 1.5, rel=1e-12)


@pytest.mark.parametrize("dt, text", [(-1e-6, "Negative time increment dtime"),
                                      (np.nan, "Non-finite time increment dtime")])
def test_the_increment_end_refuses_to_move_the_impactor_backwards(record, tmp_path, dt, text):
    import impact_job
    _qwelta.datahandling.deallocall()
    (tmp_path / "job.inp").write_text(impact_job.deck(["QWL_IMPACT"]))
    _qwelta.jobdata.jobfilepath = str(tmp_path / "job")
    _qwelta.jobdata.joboutdir = str(tmp_path)
    try:
        impact_job.control(0)
        cp = _qwelta.impactdata.cprops
        cp[[0, 3, 4, 6, 7, 8, 9], 0] = [100.0, 1e-4, 1.0, 1.0, 0.0, 0.25, 0.5]
        before = cp.copy()
        impact_job.control(2, dt, 1, 1)
        assert record.errstat == -2 and message() == text + " in UEXTERNALDB_IOControl."
        np.testing.assert_array_equal(_qwelta.impactdata.cprops, before)
        _qwelta.errorhandling.rsxerr(1)
        impact_job.control(2, 1e-6, 1, 1)                  # the same increment end, forwards
        assert record.errstat == 0 and _qwelta.impactdata.cprops[4, 0] == pytest.approx(1.0 + 1e-6 * (G - 50.0), rel=1e-12)
    finally:
        impact_job.control(3)
