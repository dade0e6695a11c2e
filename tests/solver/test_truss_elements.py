"""Two-node truss user elements, implicit and explicit."""
import numpy as np
import pytest

import _qwelta
from error_support import message

tl = _qwelta.toplevel
E, RHO, AREA = 200.0, 2.0, 0.5
P1 = np.array([1.0, -2.0, 0.5])
AXIS = np.array([3.0, 4.0, 12.0]) / 13.0
LENGTH = 13.0
PROPS = np.array([E, RHO, AREA])
K_AXIAL = E * AREA / LENGTH
MASS = 0.5 * RHO * AREA * LENGTH


def coords():
    return np.column_stack([P1, P1 + LENGTH * AXIS])   # (mcrd, nnode)


def reference_stiffness(k):
    b = np.concatenate([-AXIS, AXIS])                   # elongation per unit dof
    return k * np.outer(b, b)


def uel(lflags, u, du=None, svars=None, energy=None, nrhs=1, a=None, v=None, params=(0.0, 0.25, 0.5),
        jdltyp=((0,),), adlmag=((0.0,),), ddlmag=((0.0,),), ndload=0, dtime=0.1):
    du = np.zeros((6, nrhs)) if du is None else np.asarray(du, float).reshape(6, nrhs, order="F")
    return tl.uel_truss(
        np.zeros(12) if svars is None else svars, np.zeros(8) if energy is None else energy, nrhs, PROPS,
        coords(), np.asarray(u, float), du, np.zeros(6) if v is None else v, np.zeros(6) if a is None else a, 1,
        np.zeros(2), dtime, 1, 1, 7, np.asarray(params, float), ndload, np.array(jdltyp, dtype=np.int32),
        np.array(adlmag, float), np.zeros((2, 1, 2)), np.array(lflags, dtype=np.int32), np.array(ddlmag, float),
        1.0, np.zeros(1, dtype=np.int32), 0.0)


def stretched(delta):
    return np.concatenate([np.zeros(3), delta * AXIS])


def test_static_residual_and_stiffness(record):
    delta = 0.01
    rhs, amatrx, svars, energy, pnewdt = uel([1, 0, 1, 0, 0], stretched(delta))
    force = K_AXIAL * delta
    np.testing.assert_allclose(amatrx, reference_stiffness(K_AXIAL), rtol=1e-13, atol=1e-14)
    np.testing.assert_allclose(rhs[:, 0], np.concatenate([force * AXIS, -force * AXIS]), rtol=1e-13)
    assert energy[1] == pytest.approx(0.5 * force * delta, rel=1e-13)
    # A rigid-body translation carries no force.
    _, _, _, energy0, _ = uel([1, 0, 1, 0, 0], np.tile([0.3, -0.2, 0.1], 2))
    assert energy0[1] == pytest.approx(0.0, abs=1e-15)
    assert record.errstat == 0


def test_axial_load_with_two_right_hand_sides(record):
    p, q, d = 5.0, 2.0, 0.004
    du = np.zeros((6, 2), order="F")
    du[3:, 0] = d * AXIS
    rhs, _, _, energy, _ = uel([1, 0, 1, 0, 0], np.zeros(6), du=du, nrhs=2, jdltyp=[[1001]], adlmag=[[p]],
                               ddlmag=[[q]], ndload=1)
    np.testing.assert_allclose(rhs[:, 0], np.concatenate([np.zeros(3), p * AXIS]), atol=1e-13)
    np.testing.assert_allclose(rhs[:, 1], np.concatenate([np.zeros(3), q * AXIS]), atol=1e-13)
    assert energy[7] == pytest.approx((p - 0.5 * q) * d, rel=1e-13)


def test_load_of_another_type_is_ignored(record):
    rhs, *_ = uel([1, 0, 1, 0, 0], np.zeros(6), jdltyp=[[1002]], adlmag=[[5.0]], ndload=1)
    assert not rhs.any()


def test_more_loads_than_rows_are_refused(record):
    rhs, amatrx, *_ = uel([1, 0, 1, 0, 0], stretched(0.01), jdltyp=[[1001]], adlmag=[[5.0]], ndload=2)
    assert record.errstat == -2
    assert not rhs.any() and not amatrx.any()


def test_incremental_static_call(record):
    delta, d = 0.01, 0.002
    rhs, _, _, energy, _ = uel([1, 0, 1, 1, 0], stretched(delta), du=stretched(d))
    f, df = K_AXIAL * delta, K_AXIAL * d
    np.testing.assert_allclose(rhs[:, 0], np.concatenate([df * AXIS, -df * AXIS]), rtol=1e-13)
    assert energy[1] == pytest.approx(0.5 * f * d + 0.5 * df * delta + 0.5 * df * d, rel=1e-13)


def test_dynamic_call_uses_the_previous_state(record):
    delta, beta, dt = 0.01, 0.25, 0.1
    a = np.linspace(1.0, 2.0, 6)
    v = np.linspace(-1.0, 1.0, 6)
    rhs, amatrx, svars, energy, _ = uel([11, 0, 1, 0, 0], stretched(delta), a=a, v=v, params=(0.0, beta, 0.5),
                                        dtime=dt)
    force = K_AXIAL * delta
    sresid = np.concatenate([-force * AXIS, force * AXIS])
    np.testing.assert_allclose(rhs[:, 0], -MASS * a - sresid, rtol=1e-13)
    np.testing.assert_allclose(amatrx, reference_stiffness(K_AXIAL) + MASS / (beta * dt**2) * np.eye(6),
                               rtol=1e-13, atol=1e-12)
    np.testing.assert_allclose(svars[:6], sresid, rtol=1e-13)
    assert not svars[6:].any()
    assert energy[0] == pytest.approx(0.5 * MASS * v @ v, rel=1e-13)
    # The next call with alpha: state 1-6 moves to 7-12.
    alpha = -0.05
    rhs2, _, svars2, _, _ = uel([11, 0, 1, 0, 0], stretched(delta), svars=svars, params=(alpha, beta, 0.5))
    np.testing.assert_allclose(rhs2[:, 0], -((1 + alpha) * sresid - alpha * sresid), rtol=1e-13)
    np.testing.assert_allclose(svars2[6:], sresid, rtol=1e-13)


@pytest.mark.parametrize("request_, expected", [(2, "stiffness"), (4, "mass"), (6, "mass")])
def test_matrices_by_request(record, request_, expected):
    _, amatrx, *_ = uel([1, 0, request_, 0, 0], stretched(0.01))
    want = reference_stiffness(K_AXIAL) if expected == "stiffness" else MASS * np.eye(6)
    np.testing.assert_allclose(amatrx, want, rtol=1e-13, atol=1e-14)


def test_perturbation_clears_every_state_value(record):
    svars = np.full(15, 3.0)
    d = 0.002
    rhs, _, svars_new, _, _ = uel([1, 0, 100, 0, 0], np.zeros(6), du=stretched(d), svars=svars)
    df = K_AXIAL * d
    np.testing.assert_allclose(svars_new[:6], np.concatenate([df * AXIS, -df * AXIS]), rtol=1e-13)
    assert not svars_new[6:].any()


def test_frequency_perturbation_fills_two_columns(record):
    du = np.zeros((6, 3), order="F")
    du[3:, 0] = 0.002 * AXIS
    du[:3, 1] = 0.001 * AXIS
    du[3:, 2] = 0.5 * AXIS               # a third column is left alone
    rhs, _, svars, _, _ = uel([41, 0, 100, 0, 0], np.zeros(6), du=du, nrhs=3, svars=np.ones(12))
    for r, stretch in ((0, 0.002), (1, -0.001)):
        f = K_AXIAL * stretch
        np.testing.assert_allclose(rhs[:, r], np.concatenate([f * AXIS, -f * AXIS]), rtol=1e-13)
    assert not rhs[:, 2].any()
    np.testing.assert_allclose(svars[:6], rhs[:, 0], rtol=1e-15)
    assert not svars[6:].any()


@pytest.mark.parametrize("u, svars, lflags", [
    (np.zeros(4), np.arange(1.0, 13.0), [1, 0, 1, 0, 0]),     # not six dofs
    (np.zeros(6), np.arange(1.0, 7.0), [11, 0, 1, 0, 0]),     # dynamic needs twelve state values
    (np.zeros(6), np.arange(1.0, 4.0), [1, 0, 100, 0, 0]),    # the perturbation needs six
])
def test_rejects_what_does_not_fit(record, u, svars, lflags):
    n = len(u)
    out = tl.uel_truss(svars, np.zeros(8), 1, PROPS, coords(), u, np.zeros((n, 1)), np.zeros(n), np.zeros(n),
                       1, np.zeros(2), 0.1, 1, 1, 7, np.zeros(3), 0, np.zeros((1, 1), np.int32), np.zeros((1, 1)),
                       np.zeros((2, 1, 2)), np.array(lflags, np.int32), np.zeros((1, 1)), 1.0,
                       np.zeros(1, np.int32), 0.0)
    rhs, amatrx, svars_new = out[:3]
    assert record.errstat == -2
    assert not rhs.any() and not amatrx.any()
    np.testing.assert_array_equal(svars_new, svars)


NAN, INF = float("nan"), float("inf")


def uel_inputs(**changes):
    """The arguments of a dynamic call (alpha -0.05) with state and energies from earlier increments; `changes`
    replaces any of them."""
    args = dict(lflags=[11, 0, 1, 0, 0], u=stretched(0.01), du=stretched(0.002), svars=np.arange(1.0, 13.0),
                energy=np.arange(1.0, 9.0), a=np.linspace(1.0, 2.0, 6), v=np.linspace(-1.0, 1.0, 6),
                params=[-0.05, 0.25, 0.5], dtime=0.1, coords=coords(), props=PROPS)
    args.update(changes)
    return args


def uel_call(args, jelem=7):
    a = dict(args)
    return tl.uel_truss(
        a["svars"].copy(), a["energy"].copy(), 1, np.asarray(a["props"], float), np.asarray(a["coords"], float),
        np.asarray(a["u"], float), np.asarray(a["du"], float).reshape(6, 1), a["v"], a["a"], 1, np.zeros(2),
        a["dtime"], 1, 1, jelem, np.asarray(a["params"], float), a.get("ndload", 0),
        np.array(a.get("jdltyp", [[0]]), np.int32), np.array(a.get("adlmag", [[0.0]]), float), np.zeros((2, 1, 2)),
        np.array(a["lflags"], np.int32), np.array(a.get("ddlmag", [[0.0]]), float), 1.0, np.zeros(1, np.int32), 0.0)


def with_entry(values, index, value):
    out = np.array(values, float)
    out[index] = value
    return out


def coincident():
    c = coords()
    c[:, 1] = c[:, 0]
    return c


STATIC, DYNAMIC, INCREMENTAL = [1, 0, 1, 0, 0], [11, 0, 1, 0, 0], [1, 0, 1, 1, 0]


@pytest.mark.parametrize("changes, what, index", [
    (dict(coords=coincident()), "Coincident nodes", 0),
    (dict(coords=coincident(), lflags=STATIC), "Coincident nodes", 0),
    (dict(coords=coincident(), lflags=[1, 0, 4, 0, 0]), "Coincident nodes", 0),
    (dict(coords=with_entry(coords(), (1, 0), NAN)), "Non-finite coords", 2),
    (dict(coords=with_entry(coords(), (2, 1), INF), lflags=STATIC), "Non-finite coords", 6),
    (dict(props=with_entry(PROPS, 0, NAN)), "Non-finite props(1)", 1),
    (dict(props=with_entry(PROPS, 0, NAN), lflags=[1, 0, 2, 0, 0]), "Non-finite props(1)", 1),
    (dict(props=with_entry(PROPS, 1, NAN), lflags=[1, 0, 4, 0, 0]), "Non-finite props(2)", 2),
    (dict(u=with_entry(stretched(0.01), 4, NAN)), "Non-finite u", 5),
    (dict(u=with_entry(stretched(0.01), 0, NAN), lflags=STATIC), "Non-finite u", 1),
    (dict(du=with_entry(stretched(0.002), 3, NAN), lflags=INCREMENTAL), "Non-finite du", 4),
    (dict(a=with_entry(np.ones(6), 5, NAN)), "Non-finite a", 6),
    (dict(v=with_entry(np.ones(6), 2, INF)), "Non-finite v", 3),
    (dict(params=[NAN, 0.25, 0.5]), "Non-finite params(1)", 1),
    (dict(params=[NAN, 0.25, 0.5], lflags=[11, 0, 5, 0, 0]), "Non-finite params(1)", 1),
    (dict(params=[0.0, 0.0, 0.5]), "Newmark params(2) not positive", 2),
    (dict(dtime=0.0), "Time increment dtime not positive", 0),
    (dict(dtime=-0.1), "Time increment dtime not positive", 0),
    (dict(svars=with_entry(np.arange(1.0, 13.0), 3, NAN)), "Non-finite svars", 4),
    (dict(lflags=STATIC, ndload=1, jdltyp=[[1001]], adlmag=[[NAN]]), "Non-finite adlmag", 1),
])
def test_uel_refuses_what_it_cannot_compute(record, changes, what, index):
    """An element the request cannot be computed for used to answer NaN (an infinite matrix for dtime 0) with
    errstat 0, and the dynamic request wrote NaN into the state. Now it is refused: zero right-hand side and
    matrix, state and energies as they came, the message naming the argument and the element."""
    args = uel_inputs(**changes)
    rhs, amatrx, svars, energy, pnewdt = uel_call(args, jelem=7)
    assert record.errstat == -2
    assert message() == f"{what} in uel_truss, element 7."
    assert record.errintv.tolist()[:2] == [7, index]
    assert not rhs.any() and not amatrx.any()
    np.testing.assert_array_equal(svars, args["svars"])
    np.testing.assert_array_equal(energy, args["energy"])
    assert pnewdt == 1.0


@pytest.mark.parametrize("changes", [
    dict(v=np.full(6, NAN), a=np.full(6, NAN), params=[NAN, NAN, NAN], dtime=0.0, props=with_entry(PROPS, 1, NAN),
         svars=np.full(12, NAN), lflags=STATIC),                 # a static call reads none of these
    dict(props=with_entry(PROPS, 1, NAN), u=np.full(6, NAN), lflags=[1, 0, 2, 0, 0]),   # the stiffness alone
    dict(coords=coincident(), u=np.full(6, NAN), lflags=[1, 0, 3, 0, 0]),              # a request with no answer
])
def test_uel_refuses_only_what_the_request_reads(record, changes):
    args = uel_inputs(**changes)
    rhs, amatrx, *_ = uel_call(args)
    assert record.errstat == 0
    assert np.isfinite(rhs).all() and np.isfinite(amatrx).all()
    if args["lflags"][2] in (1, 2):
        np.testing.assert_allclose(amatrx, reference_stiffness(K_AXIAL), rtol=1e-13, atol=1e-14)


def test_uel_dynamic_history_runs_on_past_a_refused_increment(record):
    """The refused increment leaves the state as it came, so the next sound one continues the history as if the
    refused call had not been made: -m a - ((1 + alpha) r_n - alpha r_(n-1))."""
    alpha, a = -0.05, np.linspace(1.0, 2.0, 6)
    first = uel_call(uel_inputs(svars=np.zeros(12), u=stretched(0.01), a=a))
    refused = uel_call(uel_inputs(svars=first[2], u=stretched(0.02), a=a, dtime=0.0))
    assert record.errstat == -2
    np.testing.assert_array_equal(refused[2], first[2])
    record.rsxerr(1)
    rhs, _, svars, _, _ = uel_call(uel_inputs(svars=refused[2], u=stretched(0.02), a=a))
    r1, r2 = (np.concatenate([-K_AXIAL * d * AXIS, K_AXIAL * d * AXIS]) for d in (0.01, 0.02))
    np.testing.assert_allclose(rhs[:, 0], -MASS * a - ((1 + alpha) * r2 - alpha * r1), rtol=1e-13)
    np.testing.assert_allclose(svars[:6], r2, rtol=1e-13)
    np.testing.assert_allclose(svars[6:], r1, rtol=1e-13)
    assert record.errstat == 0


def vuel(lflags, u, coords_block, jdltyp=0, adlmag=None, nsvars=2, **state):
    """A block call; `state` the `svars` and `energy` handed back, by keyword."""
    nblock = u.shape[0]
    return tl.vuel_truss(
        nsvars, PROPS, np.zeros(1, np.int32), coords_block, u, np.zeros_like(u), np.zeros_like(u), np.zeros_like(u),
        1, np.arange(1, nblock + 1, dtype=np.int32), np.zeros(2), 0.0, 1e-6, 1e-6, 1, 1,
        np.array(lflags, np.int32), np.ones(nblock), np.zeros((nblock, 2, 1)), jdltyp,
        np.zeros(nblock) if adlmag is None else adlmag, **state)


def block_coords(n):
    c = np.zeros((n, 2, 3))
    c[:, 0, :] = P1
    c[:, 1, :] = P1 + LENGTH * AXIS
    return c


def test_vuel_internal_force_and_stable_increment(record):
    u = np.zeros((3, 6))
    u[0, 3:] = 0.5 * AXIS                         # stretched by 0.5
    u[1, 3:] = -LENGTH * AXIS                     # shortened to zero length
    u[2, 3:] = 0.5 * AXIS
    rhs, amass, dtimestable, svars, energy = vuel([17, 0, 2], u, block_coords(3))
    length = LENGTH + 0.5
    area = AREA * LENGTH / length
    force = E * area * np.log(length / LENGTH)
    k = E * area / length
    for i in (0, 2):                              # the collapsed neighbour changes nothing
        np.testing.assert_allclose(rhs[i], np.concatenate([-force * AXIS, force * AXIS]), rtol=1e-13)
        assert dtimestable[i] == pytest.approx(np.sqrt(2 * MASS / k) * 0.99, rel=1e-13)
        assert svars[i].tolist() == pytest.approx([length, force], rel=1e-13)
        # from rest: the work of the force over the elongation by the trapezoidal rule
        assert energy[i, 2] == pytest.approx(0.5 * force * 0.5, rel=1e-13)
    assert not np.delete(energy, 2, axis=1).any()
    # The collapsed element has no axis nor finite strain: refused, with zero
    # force and stable increment, its state and energy as they came (zero).
    # It used to answer a force of 3e25 along the reference axis, unrecorded.
    assert record.errstat == -2 and message() == "Current length not positive in vuel_truss, element 2."
    assert record.errintv.tolist()[:2] == [2, 2]
    assert not rhs[1].any() and dtimestable[1] == 0.0 and not svars[1].any() and not energy[1].any()


@pytest.mark.parametrize("stretch", [1e-3, -1e-3, 0.05])
def test_vuel_one_call_from_rest_stores_the_work_over_the_elongation(record, stretch):
    """A state of zeros is no earlier call: the bar starts unloaded at its
    reference length. The energy used to be half the force times the whole
    current length (about 1000 times the work at a stretch of 1e-3)."""
    u = np.concatenate([np.zeros(3), stretch * LENGTH * AXIS])[None, :]
    energy = vuel([17, 0, 2], u, block_coords(1))[4][0, 2]
    elongation = stretch * LENGTH
    # the elastic work of a linear spring k = E A / L0 over the elongation; the
    # logarithmic strain at constant volume differs from it by 1.5 |stretch|
    # relative, to first order
    work = 0.5 * (E * AREA / LENGTH) * elongation**2
    assert energy == pytest.approx(work, rel=2.0 * abs(stretch))
    assert energy > 0.0


def test_vuel_state_handed_back_accumulates_the_work_of_the_force(record):
    """Three bars stretched to 1.2, 0.8 and 1.01 of their length in 100 equal calls, each handed the state
    and energies the last returned: the energy is the work ∫F dL = E A0 L0 (ln λ)^2 / 2 of the force at
    constant volume, F = E A0 L0 ln(L/L0) / L, less the trapezoidal rule's error, whose leading term
    h^2/12 (F'(L) - F'(L0)) it matches to 1e-5 of itself (one call from rest is 8.6 % low at 1.2). Taken back
    to their length in 100 calls more, the bars hold no energy."""
    stretch = np.array([1.2, 0.8, 1.01])
    n = 100
    svars, energy = np.zeros((3, 2)), np.zeros((3, 12))

    def call(k):
        u = np.zeros((3, 6))
        u[:, 3:] = ((stretch - 1.0) * LENGTH * k / n)[:, None] * AXIS
        return vuel([17, 0, 2], u, block_coords(3), svars=svars, energy=energy)

    for k in range(1, n + 1):
        svars, energy = call(k)[3:]
    work = E * AREA * LENGTH * np.log(stretch) ** 2 / 2
    h = (stretch - 1.0) * LENGTH / n

    def slope(length):                                   # dF/dL
        return E * AREA * LENGTH * (1.0 - np.log(length / LENGTH)) / length**2

    trapezoid_error = h**2 / 12 * (slope(stretch * LENGTH) - slope(LENGTH))
    np.testing.assert_allclose((energy[:, 2] - work) / trapezoid_error, 1.0, rtol=1e-5)
    np.testing.assert_allclose(svars[:, 0], stretch * LENGTH, rtol=1e-14)
    assert not np.delete(energy, 2, axis=1).any()
    for k in range(n - 1, -1, -1):
        svars, energy = call(k)[3:]
    assert np.abs(energy[:, 2]).max() < 1e-12 * work.max()
    assert record.errstat == 0


def rotation(axis, degrees):
    """Rodrigues' rotation matrix about a unit axis."""
    k = np.asarray(axis, float) / np.linalg.norm(axis)
    kx = np.array([[0, -k[2], k[1]], [k[2], 0, -k[0]], [-k[1], k[0], 0]])
    t = np.radians(degrees)
    return np.eye(3) + np.sin(t) * kx + (1 - np.cos(t)) * kx @ kx


@pytest.mark.parametrize("degrees, about, stretch", [
    (30.0, [0.0, 0.0, 1.0], 1.0),            # rigid rotations: no force
    (90.0, [1.0, -1.0, 0.5], 1.0),
    (180.0, [4.0, -3.0, 0.0], 1.0),
    (30.0, [0.0, 0.0, 1.0], 1.2),            # rotated and stretched
    (90.0, [0.0, 0.0, 1.0], 1.2),
    (60.0, [1.0, 2.0, 3.0], 0.7),
])
@pytest.mark.parametrize("shift", [np.zeros(3), np.array([0.3, -0.7, 1.1])])
def test_vuel_force_from_the_current_length(record, degrees, about, stretch, shift):
    # Node 2 at P1 + stretch R (X2 - P1): the bar turned about node 1 and
    # stretched, then both nodes shifted by the same translation.
    r = rotation(about, degrees)
    x1 = P1 + shift
    x2 = x1 + stretch * r @ (LENGTH * AXIS)
    u = np.concatenate([x1 - P1, x2 - (P1 + LENGTH * AXIS)])[None, :]
    rhs, amass, dtimestable, svars, energy = vuel([17, 0, 2], u, block_coords(1))
    length = stretch * LENGTH
    force = E * AREA * LENGTH / length * np.log(stretch)
    assert svars[0, 0] == pytest.approx(length, rel=1e-14)
    assert svars[0, 1] == pytest.approx(force, rel=1e-12, abs=1e-12 * E * AREA)
    k = E * AREA * LENGTH / length**2
    assert dtimestable[0] == pytest.approx(np.sqrt(2 * MASS / k) * 0.99, rel=1e-13)
    # The force acts along the current axis, from node 1 to node 2, equal
    # and opposite at the two nodes.
    current = (x2 - x1) / np.linalg.norm(x2 - x1)
    np.testing.assert_allclose(rhs[0], np.concatenate([-force * current, force * current]), rtol=1e-12,
                               atol=1e-12 * E * AREA)
    np.testing.assert_allclose(rhs[0, :3], -rhs[0, 3:], rtol=1e-15, atol=1e-15 * E * AREA)


def test_vuel_small_motion_is_first_order_in_the_axial_displacement(record):
    # A small transverse motion changes the length only to second order.
    normal = np.cross(AXIS, [0.0, 0.0, 1.0])
    normal /= np.linalg.norm(normal)
    for delta in (1e-4, 1e-3):
        u = np.concatenate([np.zeros(3), 1e-3 * AXIS + delta * normal])[None, :]
        svars = vuel([17, 0, 2], u, block_coords(1))[3]
        exact = np.hypot(LENGTH + 1e-3, delta)
        assert svars[0, 0] == pytest.approx(exact, rel=1e-14)
        assert svars[0, 0] - (LENGTH + 1e-3) == pytest.approx(delta**2 / (2 * LENGTH), rel=1e-3)


def test_vuel_lumped_mass(record):
    _, amass, *_ = vuel([17, 0, 1], np.zeros((2, 6)), block_coords(2))
    for i in range(2):
        np.testing.assert_allclose(amass[i], MASS * np.eye(6), rtol=1e-13)


@pytest.mark.parametrize("jdltyp, loaded", [(123, True), (124, False)])
def test_vuel_external_force(record, jdltyp, loaded):
    rhs, *_ = vuel([17, 0, 3], np.zeros((1, 6)), block_coords(1), jdltyp=jdltyp, adlmag=np.array([4.0]))
    want = np.concatenate([np.zeros(3), 4.0 * AXIS]) if loaded else np.zeros(6)
    np.testing.assert_allclose(rhs[0], want, atol=1e-14)


def test_vuel_acts_only_in_explicit_dynamics(record):
    rhs, amass, dtimestable, svars, energy = vuel([1, 0, 1], np.zeros((1, 6)), block_coords(1))
    assert not amass.any() and not rhs.any()


def test_vuel_massless_element_has_a_zero_stable_increment(record):
    props = np.array([E, 0.0, AREA])
    u = np.zeros((1, 6))
    out = tl.vuel_truss(2, props, np.zeros(1, np.int32), block_coords(1), u, u, u, u, 1, np.ones(1, np.int32),
                        np.zeros(2), 0.0, 1e-6, 1e-6, 1, 1, np.array([17, 0, 2], np.int32), np.ones(1),
                        np.zeros((1, 2, 1)), 0, np.zeros(1))
    assert out[2][0] == 0.0


@pytest.mark.parametrize("operation, entry", [(1, 1), (1, 2), (2, 0), (2, 1), (3, 2)])
def test_vuel_non_finite_property_refuses_the_block(record, operation, entry):
    """A property the operation reads that is not a number refuses every element of the block (it used to answer
    NaN forces or masses with errstat 0); the external load reads none."""
    props = with_entry(PROPS, entry, NAN)
    u = np.zeros((2, 6))
    u[:, 3:] = 0.1 * AXIS
    out = tl.vuel_truss(2, props, np.zeros(1, np.int32), block_coords(2), u, u, u, u, 1, np.array([4, 5], np.int32),
                        np.zeros(2), 0.0, 1e-6, 1e-6, 1, 1, np.array([17, 0, operation], np.int32), np.ones(2),
                        np.zeros((2, 2, 1)), 123, np.ones(2))
    rhs, amass, dtimestable, svars, energy = out
    if operation == 3:
        assert record.errstat == 0 and rhs.any()
        return
    assert record.errstat == -2 and message() == f"Non-finite props({entry + 1}) in vuel_truss."
    assert not rhs.any() and not amass.any() and not dtimestable.any() and not svars.any() and not energy.any()


@pytest.mark.parametrize("operation, place, what", [
    (1, "coords", "Non-finite coords"),
    (2, "coords", "Non-finite coords"),
    (2, "u", "Non-finite u"),
    (2, "svars", "Non-finite svars"),
    (3, "coords", "Non-finite coords"),
    (3, "coincident", "Coincident nodes"),
])
def test_vuel_refuses_one_element_alone(record, operation, place, what):
    """Element 2 of three carries the fault: it alone is refused (named by its label), its neighbours answer
    the closed forms; its state and energies are as they came (zeros, or the state handed back)."""
    c = block_coords(3)
    u = np.zeros((3, 6))
    u[:, 3:] = 0.5 * AXIS
    state = {}
    if place == "coords":
        c[1, 1, 2] = NAN
    elif place == "u":
        u[1, 4] = INF
    elif place == "svars":
        state = {"svars": np.zeros((3, 2)), "energy": np.full((3, 12), 0.25)}
        state["svars"][1, 1] = NAN                   # the force of the last call
    else:
        c[1, 1] = c[1, 0]
    rhs, amass, dtimestable, svars, energy = vuel([17, 0, operation], u, c, jdltyp=123, adlmag=np.full(3, 4.0),
                                                  **state)
    assert record.errstat == -2 and message() == f"{what} in vuel_truss, element 2."
    assert record.errintv.tolist()[:2] == [2, 2]
    assert not rhs[1].any() and not amass[1].any() and dtimestable[1] == 0.0
    np.testing.assert_array_equal(svars[1], state["svars"][1] if state else 0.0)
    np.testing.assert_array_equal(energy[1], state["energy"][1] if state else 0.0)
    length = LENGTH + 0.5
    force = E * AREA * LENGTH / length * np.log(length / LENGTH)
    for i in (0, 2):
        if operation == 1:
            np.testing.assert_allclose(amass[i], MASS * np.eye(6), rtol=1e-13)
        elif operation == 2:
            np.testing.assert_allclose(rhs[i], np.concatenate([-force * AXIS, force * AXIS]), rtol=1e-13)
        else:
            np.testing.assert_allclose(rhs[i], np.concatenate([np.zeros(3), 4.0 * AXIS]), atol=1e-14)


@pytest.mark.parametrize("element", ["uel_truss", "vuel_truss"])
def test_too_few_properties_name_the_sizes_to_check(element, record):
    """The refusal says which of the caller's sizes to check, beside the element called."""
    props = PROPS[:2]
    if element == "uel_truss":
        tl.uel_truss(np.zeros(12), np.zeros(8), 1, props, coords(), np.zeros(6), np.zeros((6, 1)), np.zeros(6),
                     np.zeros(6), 1, np.zeros(2), 0.1, 1, 1, 7, np.array([0.0, 0.25, 0.5]), 0,
                     np.zeros((1, 1), np.int32), np.zeros((1, 1)), np.zeros((2, 1, 2)),
                     np.array([1, 0, 1, 0, 0], np.int32), np.zeros((1, 1)), 1.0, np.zeros(1, np.int32), 0.0)
        sizes = "ndofel, mcrd, nnode, nprops"
    else:
        u = np.zeros((1, 6))
        tl.vuel_truss(2, props, np.zeros(1, np.int32), block_coords(1), u, u, u, u, 1, np.ones(1, np.int32),
                      np.zeros(2), 0.0, 1e-6, 1e-6, 1, 1, np.array([17, 0, 2], np.int32), np.ones(1),
                      np.zeros((1, 2, 1)), 0, np.zeros(1))
        sizes = "ndofel, ncrd, nnode, nprops"
    assert record.errstat == -2
    assert message() == f"{element}: Unsupported element dimensions. Check {sizes}."
