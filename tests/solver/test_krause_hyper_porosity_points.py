"""The endochronic, hyperelastic and porosity material points against their closed forms."""
import numpy as np
import pytest

import _qwelta
from error_support import message
from point_call_support import ORTHO, nye_stiffness, rec, tl, umat  # noqa: F401 (rec is a fixture)


# --- umat_porosity -----------------------------------------------------------

POROUS = float(np.float32(0.001))      # the knock-down: 0.001 held in single precision


@pytest.mark.parametrize("flag, factor", [(0.5, 1.0), (1.0, POROUS)])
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
        # the single-precision factor, not the double 0.001
        assert ddsdde[0, 0] == 1000.0 * POROUS != 1000.0 * 0.001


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


def split(v):
    """The deviator (shear entries as they are) and the trace of a strain or stress."""
    tr = v[:3].sum()
    dev = v.copy()
    dev[:3] -= tr / 3
    return dev, tr


def moduli(e, nu):
    """2 G and 3 K of an isotropic modulus and Poisson ratio."""
    return e / (1 + nu), e / (1 - 2 * nu)


def relaxed_step(sig, dstrain, e, nu, rate):
    """sigma' = C(e, nu) eps' - rate sigma over one step by the trapezoidal rule, the deviator and the
    trace apart: the plastic part (rate c^ dz) and each Maxwell element (rate dt / tau)."""
    two_g, three_k = moduli(e, nu)
    (de, tr_d), (s, tr_s) = split(dstrain), split(sig)
    d = 1 + rate / 2
    new = sig + (two_g * de - rate * s) / d
    new[:3] += (three_k * tr_d - rate * tr_s) / (3 * d)
    return new


def endochronic(stran, dstran, statev, dtime):
    """The endochronic viscoplastic law written out: the softened elastic part of the total strain, the
    endochronic plastic part and six Maxwell elements (relaxation times 0.1 ... 10000) in parallel. The
    point takes engineering shear strains: halved, they are the tensor strains of the law (2 G eps = G gamma)."""
    e, b, nu, ep, c = KRAUSE[:5]
    tensor = np.array([1, 1, 1, 0.5, 0.5, 0.5])
    stran, dstran = stran * tensor, dstran * tensor
    two_g, three_k = moduli(e, nu)
    dev, tr = split(stran + dstran)
    norm = np.sqrt((dev[:3] ** 2).sum() + 2 * (dev[3:] ** 2).sum())
    elastic = two_g * dev / np.exp(b * norm / (np.sqrt(2 / 3) * (1 + nu)))
    elastic[:3] += three_k / 3 * tr / np.exp(b * abs(tr) / (1 - 2 * nu))
    dz = np.sqrt((dstran[:3] ** 2).sum() + 2 * (dstran[3:] ** 2).sum())
    parts = [relaxed_step(statev[:6], dstran, ep, nu, c / np.sqrt(1 + 2 * nu ** 2) * dz)]
    for m, em in enumerate(KRAUSE[5:11], start=1):
        parts.append(relaxed_step(statev[6 * m:6 * m + 6], dstran, em, nu, dtime / 10.0 ** (m - 2)))
    return elastic + sum(parts), np.concatenate(parts)


@pytest.mark.parametrize("start, dtime", [("zero", 1.0), ("loaded", 0.05), ("loaded", 30.0)])
def test_krause_update_is_the_endochronic_law(rec, start, dtime):
    """From a zero state (the plastic part and each Maxwell element answer C(E_m, nu) de / D_m) and
    from a state that carries stress in every part, against the law written out in numpy."""
    if start == "zero":
        stran, statev = np.array([1e-3, 2e-4, 0, 5e-4, 0, 0]), np.zeros(42)
    else:
        stran, statev = relaxed_state()
    dstran = np.array([1e-4, 0, -3e-5, 0, 2e-5, 1e-5])
    stress, new_state, *_ = krause(stran, dstran, statev, dtime=dtime)
    expected, expected_state = endochronic(stran, dstran, statev, dtime)
    np.testing.assert_allclose(stress, expected, rtol=1e-12, atol=1e-12 * np.abs(expected).max())
    np.testing.assert_allclose(new_state, expected_state, rtol=1e-12, atol=1e-12 * np.abs(expected_state).max())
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


# --- elastic constants of no elastic body -------------------------------------

NONDEFINITE = np.diag([1000.0, 900.0, -800.0, 300.0, 200.0, 100.0])


@pytest.mark.parametrize("name, props, text, value", [
    ("umat_krause", np.r_[KRAUSE[:2], 0.5, KRAUSE[3:]], "Poisson ratio (property 3) outside -1 < nu < 0.5",
     (3, 0.5)),                                                 # once NaN stress with errstat 0
    ("umat_krause", np.r_[KRAUSE[:2], -1.0, KRAUSE[3:]], "Poisson ratio (property 3) outside -1 < nu < 0.5",
     (3, -1.0)),
    ("umat_porosity", np.r_[0.0, ORTHO[1:]], "Modulus E1 not positive", (0, 0.0)),    # once NaN stress, tangent
    ("umat_porosity", np.r_[ORTHO[:8], -1.0], "Modulus G23 not positive", (0, 0.0)),
    ("umat_porosity", np.array([1000.0, 0.5]), "Elastic constants give no positive definite stiffness", (0, 0.0)),
    ("umat_porosity", np.r_[ORTHO[:5], 1.1, ORTHO[6:]], "Elastic constants give no positive definite stiffness",
     (0, 0.0)),                                                 # nu23 = 1.1: nu23 nu32 above 1
    ("umat_porosity", NONDEFINITE.flatten(order="F"), "Stiffness matrix not positive definite", (0, 0.0)),
])
def test_constants_of_no_elastic_body_are_refused(rec, name, props, text, value):
    """An elastic stiffness that is singular or not positive definite: the point is refused, naming the
    constant, with zero stress and tangent and the state as it came."""
    statev = np.linspace(0.5, 2.0, 42)
    stress, new_statev, ddsdde, *_ = umat(getattr(tl, name), np.full(6, 3.0), statev.copy(), np.zeros(6),
                                          np.array([1e-3, 0, 0, 2e-4, 0, 0]), props)
    assert (rec.errstat, message()) == (-2, f"{text} in {name}.")
    assert (rec.errintv[0], rec.errrealv[0]) == value
    assert not stress.any() and not ddsdde.any()
    np.testing.assert_array_equal(new_statev, statev)
