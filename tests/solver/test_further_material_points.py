"""Further material-point routines against their closed forms."""
import numpy as np
import pytest

import _qwelta
from error_support import message
from elastic_support import orthotropic_stiffness

tl = _qwelta.toplevel
HUGE = 1.7976931348623157e308
ORTHO = np.array([140e3, 10e3, 9e3, 0.3, 0.28, 0.45, 5e3, 4.5e3, 3.5e3])  # E1 E2 E3 nu12 nu13 nu23 G12 G13 G23


def nye_stiffness(p):
    """The 6 x 6 orthotropic stiffness in Nye order by inverting the compliance."""
    e1, e2, e3, n12, n13, n23, g12, g13, g23 = p
    return orthotropic_stiffness(e1, e2, e3, n12, n13, n23, g12, g13, g23)


def umat(routine, stress, statev, stran, dstran, props, ndi=3, nshr=3, temp=293.0, dtemp=0.0, kinc=1,
         materl="FIBRE"):
    name = routine.__name__ if hasattr(routine, "__name__") else ""
    common = (stress, statev, 0.0, 0.0, 0.0, 0.0, np.zeros(len(stress)), np.zeros(len(stress)), 0.0, stran, dstran,
              np.zeros(2), 1.0, temp, dtemp, np.zeros(1), np.zeros(1), materl, ndi, nshr, props, np.zeros(3),
              np.eye(3), 1.0, 1.0, np.eye(3), np.eye(3), 1, 1, 1, 1)
    if routine is tl.umat_porosity:
        return routine(*common, kinc)
    return routine(*common, np.array([1, 0, 0, 0], dtype=np.int32), kinc)


@pytest.fixture
def rec(record):
    yield record
    _qwelta.datahandling.deallocall()


# --- umat_porosity -----------------------------------------------------------

@pytest.mark.parametrize("flag, factor", [(0.5, 1.0), (1.0, 1.0000000474974513e-3)])
def test_porosity_knocks_down_the_nonzero_stiffness(rec, flag, factor):
    c = np.diag([1000.0, 900.0, 800.0, 300.0, 200.0, 100.0])
    dstran = np.array([1e-3, 0, 0, 0, 0, 2e-3])
    stress, statev, ddsdde, sse, spd, scd, _ = umat(tl.umat_porosity, np.ones(6), np.array([flag]),
                                                    np.zeros(6), dstran, c.flatten(order="F"))
    np.testing.assert_array_equal(ddsdde, c * factor)
    assert ddsdde[0, 1] == 0.0
    np.testing.assert_allclose(stress, 1.0 + (c * factor) @ dstran, rtol=1e-15)
    assert (sse, spd, scd) == (0.0, 0.0, 0.0)
    if flag == 1.0:
        assert ddsdde[0, 0] == 1.0000000474974513


# --- umat_fiber --------------------------------------------------------------

def fibre_props(scale=1.0, xt=2000.0, xc=1500.0):
    return np.concatenate([ORTHO * scale, [xt, xc]])


def test_fibre_secant_stress_and_failure_index(rec):
    props = fibre_props()
    eps = np.array([-2 * 1500.0 / nye_stiffness(ORTHO)[0, 0], 0, 0, 0, 0, 0])
    statev = np.zeros(12)
    stress, statev, ddsdde, sse, *_ = umat(tl.umat_fiber, np.zeros(6), statev, np.zeros(6), eps, props)
    np.testing.assert_allclose(ddsdde, nye_stiffness(ORTHO), rtol=1e-12)
    np.testing.assert_allclose(stress, nye_stiffness(ORTHO) @ eps, rtol=1e-12)
    assert statev[2] == 1.0 and statev[11] == HUGE
    assert sse == pytest.approx(0.5 * stress @ eps)
    # the failed fibre keeps props(12) of its stiffness
    props12 = np.append(props, 0.1)
    _, statev2, ddsdde2, *_ = umat(tl.umat_fiber, np.zeros(6), statev, np.zeros(6), eps, props12, kinc=2)
    np.testing.assert_allclose(ddsdde2, nye_stiffness(ORTHO) * 0.1, rtol=1e-12)


def test_fibre_failure_index_is_the_running_maximum(rec):
    statev = np.zeros(12)
    statev[2] = 0.7
    eps = np.array([1e-3, 0, 0, 0, 0, 0])
    stress, statev, *_ = umat(tl.umat_fiber, np.zeros(6), statev, np.zeros(6), eps, fibre_props())
    assert statev[2] == 0.7
    assert stress[0] / 2000.0 < 0.7


@pytest.mark.parametrize("t, weight", [(50.0, 0.5), (10.0, 0.0), (95.0, 1.0), (35.0, 0.25)])
def test_fibre_properties_between_two_temperatures(rec, t, weight):
    cold, hot = fibre_props(), fibre_props(0.5, 1000.0, 800.0)
    # the hotter set first: the routine orders them by temperature
    props = np.concatenate([hot, [80.0], cold, [20.0]])
    expected = nye_stiffness((1 - weight) * cold[:9] + weight * hot[:9])
    _, _, ddsdde, *_ = umat(tl.umat_fiber, np.zeros(6), np.zeros(12), np.zeros(6), np.zeros(6), props,
                            temp=t - 5.0, dtemp=5.0)
    np.testing.assert_allclose(ddsdde, expected, rtol=1e-12)


def test_fibre_warns_on_short_state_and_refuses_it(rec, capfd):
    """A state shorter than the twelve entries the point writes would lose the
    failure history: warned, recorded and refused, the state left alone."""
    statev0 = np.array([0.0, 0.0, 0.7, 9.9e34])
    stress, statev, ddsdde, *_ = umat(tl.umat_fiber, np.ones(6), statev0.copy(), np.zeros(6), np.full(6, 1e-3),
                                      fibre_props(), materl="CARBON")
    out = capfd.readouterr().out
    assert out == "****WARNING: To less nstatev allocated for material " + "CARBON".ljust(80) + "\n"
    assert rec.errstat == -2 and message() == "Too few state variables in umat_fiber."
    assert not stress.any() and not ddsdde.any()
    np.testing.assert_array_equal(statev, statev0)


def test_fibre_clears_the_marker_of_a_new_state(rec, capfd):
    statev = np.zeros(13)
    statev[12] = 9.9e34
    _, statev, *_ = umat(tl.umat_fiber, np.zeros(6), statev, np.zeros(6), np.zeros(6), fibre_props())
    assert statev[12] == 0.0 and statev[11] == HUGE
    assert capfd.readouterr().out == "" and rec.errstat == 0


def test_fibre_with_too_few_properties_records(rec):
    stress, statev, ddsdde, *_ = umat(tl.umat_fiber, np.ones(6), np.zeros(12), np.zeros(6), np.ones(6), ORTHO)
    assert rec.errstat == -2 and not ddsdde.any() and not stress.any()


# --- umat_hyper --------------------------------------------------------------

def test_hyper_secant_stress_and_tangent_from_constants(rec):
    eps0, deps = np.array([1e-3, -2e-4, 1e-4, 3e-4, 0, 1e-4]), np.full(6, 1e-5)
    stress, statev, ddsdde, sse, spd, scd, _ = umat(tl.umat_hyper, np.zeros(6), np.zeros(6), eps0, deps, ORTHO)
    c = nye_stiffness(ORTHO)
    np.testing.assert_allclose(stress, c @ (eps0 + deps), rtol=1e-12)
    np.testing.assert_allclose(ddsdde, c, rtol=1e-10, atol=1e-6)
    np.testing.assert_array_equal(statev, stress)
    assert sse == pytest.approx(0.5 * stress @ (eps0 + deps))


def test_hyper_from_a_packed_triangle_and_from_the_material_record(rec):
    c = nye_stiffness(ORTHO)
    packed = np.concatenate([c[i, : i + 1] for i in range(6)])
    eps = np.array([1e-3, 0, 0, 0, 2e-3, 0])
    stress, *_ = umat(tl.umat_hyper, np.zeros(6), np.zeros(6), np.zeros(6), eps, packed)
    np.testing.assert_allclose(stress, c @ eps, rtol=1e-12)
    # one property: the constants of ply statev(21) in section statev(22)
    pe = np.zeros((9, 2, 1))
    pe[:, 1, 0] = ORTHO
    _qwelta.materialdata.peprops = pe
    statev = np.zeros(40)
    statev[20], statev[21] = 2, 1
    stress, statev, ddsdde, *_ = umat(tl.umat_hyper, np.zeros(6), statev, np.zeros(6), eps, np.ones(1))
    np.testing.assert_allclose(stress, c @ eps, rtol=1e-12)
    assert rec.errstat == 0
    statev[20] = 3                    # no such ply
    umat(tl.umat_hyper, np.zeros(6), statev, np.zeros(6), eps, np.ones(1))
    assert rec.errstat == -2


# --- umat_krause -------------------------------------------------------------

KRAUSE = np.array([3000.0, 0.2, 0.35, 1500.0, 40.0, 100.0, 80.0, 60.0, 40.0, 20.0, 10.0])


def krause(stran, dstran, statev, stress=None, dtime=1.0):
    """One increment of umat_krause from the given state (left untouched) with time step dtime."""
    stress = np.zeros(6) if stress is None else stress
    args = list((stress.copy(), statev.copy(), 0.0, 0.0, 0.0, 0.0, np.zeros(6), np.zeros(6), 0.0,
                 np.asarray(stran, float), np.asarray(dstran, float), np.zeros(2), dtime, 293.0, 0.0, np.zeros(1),
                 np.zeros(1), "RESIN", 3, 3, KRAUSE, np.zeros(3), np.eye(3), 1.0, 1.0, np.eye(3), np.eye(3), 1, 1,
                 1, 1, np.array([1, 0, 0, 0], dtype=np.int32), 1))
    return tl.umat_krause(*args)


def relaxed_state():
    """The state after a strain history, so that the plastic part and every Maxwell element carry stress."""
    statev = np.zeros(42)
    stran = np.zeros(6)
    for d in ([2e-3, -5e-4, 0, 1e-3, 0, 0], [1e-3, 0, 2e-4, 0, 5e-4, -2e-4]):
        statev = krause(stran, d, statev)[1]
        stran = stran + d
    return stran, statev


def test_krause_update_is_the_endochronic_law(rec):
    stran, dstran = np.array([1e-3, 2e-4, 0, 5e-4, 0, 0]), np.array([1e-4, 0, 0, 0, 0, 1e-5])
    statev0 = np.zeros(42)
    stress, statev, ddsdde, *_ = umat(tl.umat_krause, np.zeros(6), statev0, stran, dstran, KRAUSE)
    ref, ref_state = _qwelta.resin.endochroneviscoplasticity(stran, dstran, KRAUSE, np.zeros(6), statev0, 1.0,
                                                             True, True)
    np.testing.assert_allclose(stress, ref, rtol=1e-14)
    np.testing.assert_allclose(statev, ref_state, rtol=1e-14)
    assert rec.errstat == 0


@pytest.mark.parametrize("dtime", [0.05, 1.0, 30.0])
def test_krause_tangent_is_the_derivative_of_the_update(rec, dtime):
    # Central differences of the whole update, from the same start state and with the same time
    # step: the Maxwell elements relax over the increment in both.
    stran, statev = relaxed_state()
    dstran = np.array([8e-4, -3e-4, 1e-4, 6e-4, -2e-4, 3e-4])
    _, new_state, ddsdde, *_ = krause(stran, dstran, statev, dtime=dtime)
    assert np.abs(new_state - statev).max() > 0          # the point carries a changing state
    numeric = np.empty((6, 6))
    for i in range(6):
        h = np.zeros(6)
        h[i] = 1e-7
        numeric[:, i] = (krause(stran, dstran + h, statev, dtime=dtime)[0]
                         - krause(stran, dstran - h, statev, dtime=dtime)[0]) / 2e-7
    np.testing.assert_allclose(ddsdde, numeric, rtol=1e-5, atol=1e-5 * np.abs(numeric).max())
    assert rec.errstat == 0


def test_krause_uniaxial_stress_newton_converges_fast(rec):
    # Uniaxial stress as a solver finds it: the lateral strains by Newton iteration with the
    # returned tangent, increment by increment with the state carried.
    stran, statev = np.zeros(6), np.zeros(42)
    lateral = [1, 2]
    for step in range(4):
        dstran = np.array([1.5e-3, -5e-4, -5e-4, 0, 0, 0])
        residuals = []
        for _ in range(12):
            stress, new_state, ddsdde, *_ = krause(stran, dstran, statev, dtime=0.5)
            r = stress[lateral]
            residuals.append(np.abs(r).max() / abs(stress[0]))
            if residuals[-1] < 1e-11:
                break
            dstran[lateral] -= np.linalg.solve(ddsdde[np.ix_(lateral, lateral)], r)
        assert residuals[-1] < 1e-11, residuals
        # Each step gains far more than a constant factor: at least super-linear.
        steps = [(a, b) for a, b in zip(residuals, residuals[1:]) if b > 1e-13]
        assert all(b < 1e-2 * a for a, b in steps), residuals
        assert len(residuals) <= 5, residuals
        stran, statev = stran + dstran, new_state
    assert rec.errstat == 0


def test_krause_needs_three_dimensional_points(rec):
    stress, statev, ddsdde, *_ = umat(tl.umat_krause, np.ones(4), np.zeros(42), np.zeros(4), np.ones(4),
                                      KRAUSE, nshr=1)
    assert rec.errstat == -2 and not ddsdde.any() and not stress.any()


# --- usermat_fiber -----------------------------------------------------------

def usermat(ncomp, ndirect, dstrain, prop, stress=None):
    stress = np.zeros(ncomp) if stress is None else stress
    state = np.zeros(1)
    scalars = [np.zeros(1) for _ in range(4)]          # sedel, sedpl, epseq, var0
    tsstif = np.zeros(2)
    var = [np.zeros(1) for _ in range(8)]
    keycut, dsdepl, epszz = tl.usermat_fiber(1, 1, 1, 1, 1, 1, 1, ndirect, ncomp - ndirect, 0.0, 1.0, 293.0, 0.0,
                                             stress, state, scalars[0], scalars[1], scalars[2], np.zeros(ncomp),
                                             dstrain, np.zeros(ncomp), prop, np.zeros(3), scalars[3], np.eye(3),
                                             np.eye(3), tsstif, *var)
    return keycut, dsdepl, epszz, stress, scalars[0][0], tsstif


def test_usermat_three_dimensional_tangent_in_cyclic_order(rec):
    d = np.array([1e-3, 0, 0, 2e-3, 3e-3, 4e-3])
    keycut, dsdepl, epszz, stress, sedel, tsstif = usermat(6, 3, d, ORTHO, stress=np.ones(6))
    nye = nye_stiffness(ORTHO)
    cyclic = [0, 1, 2, 3, 5, 4]                       # (11, 22, 33, 12, 23, 31) from Nye
    np.testing.assert_allclose(dsdepl, nye[np.ix_(cyclic, cyclic)], rtol=1e-12)
    np.testing.assert_allclose(stress, 1.0 + dsdepl @ d, rtol=1e-12)
    assert sedel == pytest.approx(0.5 * (stress + 1.0) @ d)
    assert keycut == 0 and epszz == 0.0
    assert list(tsstif) == [ORTHO[7], 0.0]


def test_usermat_plane_stress_through_thickness_strain(rec):
    d = np.array([1e-3, 5e-4, 2e-4])
    keycut, dsdepl, epszz, stress, sedel, tsstif = usermat(3, 2, d, ORTHO)
    e1, e2, e3, n12, n13, n23 = ORTHO[:6]
    q = 1 - n12 * n12 * e2 / e1
    np.testing.assert_allclose(dsdepl, [[e1 / q, n12 * e2 / q, 0], [n12 * e2 / q, e2 / q, 0], [0, 0, ORTHO[6]]],
                               rtol=1e-12)
    nu31, nu32 = e3 * n13 / e1, e3 * n23 / e2
    assert epszz == pytest.approx(-(nu31 / e3) * stress[0] - (nu32 / e3) * stress[1], rel=1e-12)
    assert list(tsstif) == [ORTHO[7], ORTHO[8]]
