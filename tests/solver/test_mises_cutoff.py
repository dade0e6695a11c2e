"""Mises plasticity with tabulated hardening and a hydrostatic cut-off.

The cut-off holds for the rest of the job once a call passes it; every call
that may set it runs in a fresh interpreter, so no other test sees it."""
import json
import subprocess
import sys
import textwrap

import numpy as np
import pytest

import _qwelta
from error_support import message

tl = _qwelta.toplevel
E, NU = 1000.0, 0.3
G = E / (2 * (1 + NU))
TABLE = [10.0, 0.0, 20.0, 1.0]            # (yield, plastic strain) rows: slope 10
# A table whose slope changes at every row: 10000, 1250 and 400/3 between the rows, and
# none beyond. Between rows the yield stress is linear, so the tangent must take the slope
# of the row interval the return lands in, not a slope smoothed across the rows.
ROWS = np.array([[250.0, 0.0], [350.0, 0.01], [400.0, 0.05], [420.0, 0.2]])
MULTI = [2e5, 0.3, 1.0, *ROWS.ravel()]
G_M, K_M = 2e5 / 2.6, 2e5 / (3 * 0.4)
# (11, 22, 33, 12, 13, 23): tensor index pairs of the stress and strain components.
PAIRS = [(0, 0), (1, 1), (2, 2), (0, 1), (0, 2), (1, 2)]


def hail(dstran, props, statev=None, stress=None, ndi=3):
    ntens = len(dstran)
    statev = np.zeros(2 * ntens + 1) if statev is None else statev
    stress = np.zeros(ntens) if stress is None else stress
    z = np.zeros(ntens)
    return tl.umat_hail(
        stress, statev, 0.0, 0.0, 0.0, 0.0, z, z, 0.0, z, np.asarray(dstran, float), np.zeros(2), 0.0, 0.0, 0.0,
        np.zeros(1), np.zeros(1), "hail", ndi, ntens - ndi, np.asarray(props, float), np.zeros(3), np.eye(3), 1.0,
        1.0, np.eye(3), np.eye(3), 1, 1, 1, 1, np.array([1, 0, 0, 0], np.int32), 1)


def mises(s):
    return np.sqrt(0.5 * ((s[0] - s[1])**2 + (s[1] - s[2])**2 + (s[2] - s[0])**2) + 3 * (s[3:]**2).sum())


def test_elastic_update_keeps_the_elastic_strains(record):
    statev = np.arange(1.0, 14.0)
    dstran = np.array([0.01, 0.02, -0.01, 0.003, 0.0, 0.001])
    stress0 = np.ones(6)
    stress, statev_new, ddsdde, sse, spd, scd, pnewdt = hail(dstran, [E, NU, 0.0, *TABLE], statev, stress0)
    c = _qwelta.lamina.getnyestiffnessmatrix([E, E, E, NU, NU, NU, G, G, G], 6)
    np.testing.assert_allclose(ddsdde, c, rtol=1e-14)
    np.testing.assert_allclose(stress, stress0 + c @ dstran, rtol=1e-14)
    np.testing.assert_allclose(statev_new[:6], statev[:6] + dstran, rtol=1e-15)
    np.testing.assert_array_equal(statev_new[6:], statev[6:])
    assert (sse, spd, scd, pnewdt) == (0.0, 0.0, 0.0, 1.0)


def test_radial_return_with_linear_hardening(record):
    dstran = np.array([0.05, -0.05, 0.0, 0.02, 0.0, 0.0])       # deviatoric: no hydrostatic stress
    props = [E, NU, 1.0, *TABLE]
    stress, statev, ddsdde, sse, spd, *_ = hail(dstran, props)
    trial = mises(2 * G * dstran * [1, 1, 1, 0.5, 0.5, 0.5])
    dp = (trial - 10.0) / (3 * G + 10.0)                           # closed form for a linear table
    assert statev[12] == pytest.approx(dp, rel=1e-10)
    assert mises(stress) == pytest.approx(10.0 + 10.0 * dp, rel=1e-10)
    assert stress[:3].sum() == pytest.approx(0.0, abs=1e-10)
    assert spd == pytest.approx(dp * (10.0 + 10.0 + 10.0 * dp) / 2, rel=1e-10)
    # Elastic plus plastic strain is the total strain.
    np.testing.assert_allclose(statev[:6] + statev[6:12], dstran, atol=1e-15)
    # The consistent tangent against central differences of the routine itself.
    h = 1e-7
    numeric = np.empty((6, 6))
    for j in range(6):
        e = np.zeros(6)
        e[j] = h
        numeric[:, j] = (hail(dstran + e, props)[0] - hail(dstran - e, props)[0]) / (2 * h)
    np.testing.assert_allclose(ddsdde, numeric, rtol=1e-5, atol=1e-3)
    assert record.errstat == 0


def central_tangent(dstran, props, ndi, h=1e-7):
    """Central differences of the routine's own stress update."""
    n = len(dstran)
    numeric = np.empty((n, n))
    for j in range(n):
        e = np.zeros(n)
        e[j] = h
        plus = hail(dstran + e, props, ndi=ndi)[0]
        minus = hail(dstran - e, props, ndi=ndi)[0]
        numeric[:, j] = (plus - minus) / (2 * h)
    return numeric


@pytest.mark.parametrize("dstran, ndi", [
    ([0.02, -0.03, 0.01], 2),                      # plane stress, unequal direct strains
    ([0.05, -0.05, 0.02], 2),
    ([0.0, 0.0, 0.03], 2),                         # plane stress, pure shear
    ([0.02, -0.03, 0.0, 0.01], 3),                 # plane strain
])
def test_tangent_is_the_derivative_of_the_update(record, dstran, ndi):
    dstran = np.array(dstran)
    props = [E, NU, 1.0, *TABLE]
    stress, statev, ddsdde, *_ = hail(dstran, props, ndi=ndi)
    assert statev[2 * len(dstran)] > 0                             # plastic
    numeric = central_tangent(dstran, props, ndi)
    np.testing.assert_allclose(ddsdde, numeric, rtol=1e-5, atol=1e-4 * np.abs(numeric).max())
    assert record.errstat == 0


@pytest.mark.parametrize("props, target, strain, tol", [
    # Plane stress, uniaxial: the table hardens steeply enough that no iterate's trial mean
    # stress reaches the cut-off.
    ([E, NU, 1.0, 10.0, 0.0, 20.0, 0.01], [12.0, 0.0, 0.0], [0.012, -0.004, 0.0], 1e-12),
    # 3D, compression with shear: the iterates cross rows of the table; 1e-10 is some hundred
    # roundings of the stress.
    (MULTI, [-380.0, 0.0, 0.0, 60.0, 0.0, 0.0], [-0.01, 0.003, 0.003, 0.002, 0.0, 0.0], 1e-10),
])
def test_newton_converges_on_a_strain_target(record, props, target, strain, tol):
    # Solve for the strain that gives a prescribed stress state with the returned tangent, as
    # a solver's equilibrium iterations would: quadratic convergence.
    target, strain = np.array(target), np.array(strain)
    ndi = 2 if len(strain) == 3 else 3
    residuals = []
    for _ in range(12):
        stress, statev, ddsdde, *_ = hail(strain, props, ndi=ndi)
        r = stress - target
        residuals.append(np.abs(r).max())
        if residuals[-1] < tol:
            break
        strain = strain - np.linalg.solve(ddsdde, r)
    assert residuals[-1] < tol, residuals
    close = [(a, b) for a, b in zip(residuals, residuals[1:]) if a < 0.1 and b > 1e-15]
    assert close and all(b < a * a for a, b in close), residuals


# The plane-stress case of a steel-like table: (E, nu, switch, rows (250, 0), (350, 0.1), (400, 1)).
STEEL = [2e5, 0.3, 1.0, 250.0, 0.0, 350.0, 0.1, 400.0, 1.0]


def table_yield(props, p):
    rows = np.reshape(props[3:], (-1, 2))
    return np.interp(p, rows[:, 1], rows[:, 0])


def bisect(fun, lo, hi, steps=200):
    """A root of fun in [lo, hi] where fun changes sign."""
    flo = fun(lo)
    for _ in range(steps):
        mid = 0.5 * (lo + hi)
        if (fun(mid) > 0) == (flo > 0):
            lo, flo = mid, fun(mid)
        else:
            hi = mid
    return 0.5 * (lo + hi)


def plane_stress_by_thickness_strain(stress0, eqplas0, dstran, props):
    """The plane-stress update as a 3D radial return with the thickness strain an unknown
    chosen so that s33 = 0, written here independently: (s11, s22, s12) and the plastic strain."""
    e, nu = props[0], props[1]
    g, lam = e / (2 * (1 + nu)), e * nu / ((1 + nu) * (1 - 2 * nu))
    # The cut-off would end every later call of this process: the cases keep below it.
    q11, q12 = e / (1 - nu**2), e * nu / (1 - nu**2)
    assert stress0[0] + stress0[1] + (q11 + q12) * (dstran[0] + dstran[1]) < 3 * props[3]

    def radial_return(e33):
        eps = np.array([dstran[0], dstran[1], e33])
        s = np.array([stress0[0], stress0[1], 0.0]) + lam * eps.sum() + 2 * g * eps
        s12 = stress0[2] + g * dstran[2]
        dev = s - s.mean()
        trial = np.sqrt(1.5 * (dev @ dev) + 3 * s12**2)
        y0 = table_yield(props, eqplas0)
        if trial <= y0:
            return s, s12, 0.0
        dp = bisect(lambda x: trial - 3 * g * x - table_yield(props, eqplas0 + x), 0.0, trial / (3 * g))
        ratio = table_yield(props, eqplas0 + dp) / trial
        return s.mean() + ratio * dev, ratio * s12, dp

    e33 = bisect(lambda x: radial_return(x)[0][2], -0.1, 0.1)
    s, s12, dp = radial_return(e33)
    return np.array([s[0], s[1], s12]), dp


@pytest.mark.parametrize("dstran", [
    [3e-3, -1.5e-3, 2e-3],                          # unequal direct strains with shear
    [1.2e-3, 1.2e-3, 0.0],                          # equibiaxial
    [2e-3, 0.0, 0.0],
    [0.0, 0.0, 8e-3],                               # pure shear
    [-6e-3, 2e-3, -1e-3],
])
def test_plane_stress_return_lands_on_the_yield_surface(record, dstran):
    stress, statev, ddsdde, sse, spd, *_ = hail(dstran, STEEL, ndi=2)
    eqplas = statev[6]
    assert eqplas > 0
    # The yield function on the returned stress, with s33 = 0: Mises = yield at the new plastic strain.
    s11, s22, s12 = stress
    mises_ps = np.sqrt(s11**2 - s11 * s22 + s22**2 + 3 * s12**2)
    assert mises_ps == pytest.approx(table_yield(STEEL, eqplas), rel=1e-10)
    # The same increment by a 3D radial return whose thickness strain keeps s33 zero.
    reference, dp = plane_stress_by_thickness_strain(np.zeros(3), 0.0, dstran, STEEL)
    np.testing.assert_allclose(stress, reference, rtol=1e-9, atol=1e-9 * np.abs(reference).max())
    assert eqplas == pytest.approx(dp, rel=1e-9)
    assert spd == pytest.approx(dp * (250.0 + table_yield(STEEL, dp)) / 2, rel=1e-9)
    # Elastic plus plastic strain is the total in-plane strain.
    np.testing.assert_allclose(statev[:3] + statev[3:6], dstran, atol=1e-15)
    numeric = central_tangent(np.array(dstran), STEEL, 2, h=1e-9)
    np.testing.assert_allclose(ddsdde, numeric, rtol=1e-5, atol=1e-5 * np.abs(numeric).max())
    assert record.errstat == 0


def test_plane_stress_path_with_unloading_stays_on_the_surface(record):
    # Load, unload, reload and reverse with the state carried, each plastic increment against
    # the independent thickness-strain return from the same start.
    path = np.array([[2e-3, -5e-4, 1e-3], [2e-3, -5e-4, 1e-3], [-1e-3, 0.0, 0.0], [1.5e-3, 0.0, 5e-4],
                     [-6e-3, 1e-3, -2e-3], [0.0, 3e-3, 0.0]])
    stress, statev = np.zeros(3), np.zeros(7)
    plastic = 0
    for dstran in path:
        stress0, eqplas0 = stress.copy(), statev[6]
        stress, statev, *_ = hail(dstran, STEEL, statev=statev.copy(), stress=stress.copy(), ndi=2)
        reference, dp = plane_stress_by_thickness_strain(stress0, eqplas0, dstran, STEEL)
        np.testing.assert_allclose(stress, reference, rtol=1e-9, atol=1e-9 * np.abs(reference).max())
        assert statev[6] == pytest.approx(eqplas0 + dp, rel=1e-9, abs=1e-15)
        if dp > 0:
            plastic += 1
            s11, s22, s12 = stress
            assert np.sqrt(s11**2 - s11 * s22 + s22**2 + 3 * s12**2) == pytest.approx(
                table_yield(STEEL, statev[6]), rel=1e-10)
    assert plastic >= 3 and record.errstat == 0


def landing_slope(p):
    """The slope of the piecewise linear yield stress on the interval a plastic strain lies in."""
    k = np.searchsorted(ROWS[:, 1], p, side="right")
    return 0.0 if k >= len(ROWS) else (ROWS[k, 0] - ROWS[k - 1, 0]) / (ROWS[k, 1] - ROWS[k - 1, 1])


def radial_return_tangent(stress0, eqplas0, dstran):
    """Radial return in 3D written independently: the returned stress and d(stress)/d(strain)
    in engineering shear, from sigma = p 1 + (Y(p0 + dp) / q) s_trial with
    dp = (q - Y(p0 + dp)) / 3G, so d(dp)/dq = 1 / (3G + H) and dq = 3G s_trial : d(eps) / q."""
    n = len(dstran)
    eps, s0 = np.zeros((3, 3)), np.zeros((3, 3))
    for k, (i, j) in enumerate(PAIRS[:n]):
        eps[i, j] = eps[j, i] = dstran[k] if i == j else dstran[k] / 2
        s0[i, j] = s0[j, i] = stress0[k]
    p = np.trace(s0) / 3 + K_M * np.trace(eps)
    s_trial = s0 - np.trace(s0) / 3 * np.eye(3) + 2 * G_M * (eps - np.trace(eps) / 3 * np.eye(3))
    q = np.sqrt(1.5 * np.sum(s_trial**2))
    yield_of = lambda x: np.interp(x, ROWS[:, 1], ROWS[:, 0])
    dp = bisect(lambda x: q - 3 * G_M * x - yield_of(eqplas0 + x), 0.0, q / (3 * G_M))
    y, h = yield_of(eqplas0 + dp), landing_slope(eqplas0 + dp)
    i3 = np.eye(3)
    unit = np.einsum("ik,jl->ijkl", i3, i3) / 2 + np.einsum("il,jk->ijkl", i3, i3) / 2
    ones = np.einsum("ij,kl->ijkl", i3, i3)
    c = (K_M * ones + 2 * G_M * y / q * (unit - ones / 3)
         + 3 * G_M * (h / (3 * G_M + h) - y / q) * np.einsum("ij,kl->ijkl", s_trial, s_trial) / q**2)
    sigma = p * i3 + y / q * s_trial
    stress = np.array([sigma[i, j] for i, j in PAIRS[:n]])
    return stress, eqplas0 + dp, np.array([[c[i, j, k, l] for k, l in PAIRS[:n]] for i, j in PAIRS[:n]])


def rotated_strain(strain, angles):
    """Engineering-shear components of a principal strain tensor turned by three angles."""
    r = np.eye(3)
    for axis, a in enumerate(angles):
        c, s = np.cos(a), np.sin(a)
        turn = np.eye(3)
        i, j = [k for k in range(3) if k != axis]
        turn[i, i], turn[i, j], turn[j, i], turn[j, j] = c, -s, s, c
        r = turn @ r
    t = r @ np.diag(strain) @ r.T
    return np.array([t[i, j] * (1 if i == j else 2) for i, j in PAIRS])


def relative_difference(a, b):
    return np.linalg.norm(a - b) / np.linalg.norm(b)


# Central differences with h = 1e-7 against increments of 1e-2 and more: the truncation error
# is of relative order (h / 1e-2)^2 = 1e-10; the rounding of stresses up to 5e3 gives
# 2.2e-16 * 5e3 / h = 1e-5 in entries of order 1e5, 1e-10 relative; the Newton iteration's
# residual (below 1e-6 of the yield stress, contracted once more) is smaller still.
@pytest.mark.parametrize("start, dstran", [
    (0.0, [0.02, -0.01, -0.01, 0.0, 0.0, 0.0]),                 # uniaxial, lands between rows 2 and 3
    (0.0, [-0.03, 0.0, 0.0, 0.0, 0.0, 0.0]),                    # uniaxial strain in compression
    (0.0, [0.0, 0.0, 0.0, 0.03, 0.0, 0.0]),                     # pure shear
    (0.0, [0.0, 0.0, 0.0, 0.0, 0.0, 0.2]),                      # pure shear, between rows 3 and 4
    (0.0, [0.01, -0.008, -0.003, 0.012, -0.006, 0.003]),        # mixed
    (0.0, rotated_strain([0.02, -0.01, -0.01], [0.3, -0.7, 1.1])),    # uniaxial, turned
    (0.0, rotated_strain([0.015, 0.0, -0.018], [1.2, 0.4, -0.5])),    # turned, three principal values
    ([0.004, -0.002, -0.002, 0.0, 0.0, 0.0], [0.0, 0.01, -0.01, 0.015, 0.0, 0.0]),  # from a hardened state
    (0.0, [0.02, -0.02, 0.0, 0.01]),                            # plane strain (ntens 4)
])
def test_3d_tangent_is_the_derivative_of_the_returned_stress(record, start, dstran):
    dstran = np.asarray(dstran, float)
    n = len(dstran)
    stress0, statev0 = np.zeros(n), np.zeros(2 * n + 1)
    if np.ndim(start):
        stress0, statev0, *_ = hail(np.asarray(start), MULTI)
    # The trial mean stress stays below the cut-off, which would end every later call of the process.
    assert stress0[:3].mean() + K_M * (dstran[:3].sum() + 2e-7) < 250.0
    stress, statev, ddsdde, *_ = hail(dstran, MULTI, statev=statev0.copy(), stress=stress0.copy())
    assert statev[-1] > statev0[-1]
    reference, eqplas, tangent = radial_return_tangent(stress0, statev0[-1], dstran)
    np.testing.assert_allclose(stress, reference, rtol=1e-9, atol=1e-9 * np.abs(reference).max())
    assert statev[-1] == pytest.approx(eqplas, rel=1e-9)
    h = 1e-7
    numeric = np.empty((n, n))
    for j in range(n):
        e = np.zeros(n)
        e[j] = h
        plus = hail(dstran + e, MULTI, statev=statev0.copy(), stress=stress0.copy())[0]
        minus = hail(dstran - e, MULTI, statev=statev0.copy(), stress=stress0.copy())[0]
        numeric[:, j] = (plus - minus) / (2 * h)
    assert relative_difference(ddsdde, numeric) < 1e-6
    assert relative_difference(ddsdde, tangent) < 1e-9
    assert record.errstat == 0


@pytest.mark.parametrize("ntens", [6, 3])
@pytest.mark.parametrize("gamma, eqplas0, slope", [
    (0.01, 0.0, 10000.0), (0.03, 0.0, 1250.0), (0.1, 0.0, 400.0 / 3),
    (0.01, 0.25, 0.0),                                                  # from beyond the table
])
def test_pure_shear_tangent_is_shear_modulus_and_hardening_in_series(record, ntens, gamma, eqplas0, slope):
    # tau = Y / sqrt3 and gamma = tau / G + sqrt3 dp, so d(tau)/d(gamma) = G H / (3 G + H).
    dstran = np.zeros(ntens)
    shear = 3 if ntens == 6 else 2
    dstran[shear] = gamma
    statev0 = np.zeros(2 * ntens + 1)
    statev0[-1] = eqplas0
    stress, statev, ddsdde, *_ = hail(dstran, MULTI, statev=statev0, ndi=3 if ntens == 6 else 2)
    assert statev[-1] > eqplas0
    assert landing_slope(statev[-1]) == pytest.approx(slope, rel=1e-12)
    expected = G_M * slope / (3 * G_M + slope)
    assert ddsdde[shear, shear] == pytest.approx(expected, rel=1e-9, abs=1e-9 * G_M)
    assert record.errstat == 0


def one_sided_tangent(dstran, props, ndi, side, row, h):
    """Second-order one-sided differences, each column stepping to the side of the row
    strain that the return lands on, so that no evaluation crosses the row."""
    n = len(dstran)
    base = hail(dstran, props, ndi=ndi)[0]
    numeric = np.empty((n, n))
    for j in range(n):
        for sign in (1.0, -1.0):
            e = np.zeros(n)
            e[j] = sign * h
            one, statev1, *_ = hail(dstran + e, props, ndi=ndi)
            two, statev2, *_ = hail(dstran + 2 * e, props, ndi=ndi)
            if np.sign(statev1[-1] - row) == side and np.sign(statev2[-1] - row) == side:
                numeric[:, j] = (-3 * base + 4 * one - two) / (2 * sign * h)
                break
        else:
            raise AssertionError(f"column {j} crosses the row either way")
    return numeric


@pytest.mark.parametrize("kind", ["uniaxial", "shear", "plane stress shear"])
@pytest.mark.parametrize("row", [1, 2])
@pytest.mark.parametrize("side", [1, -1])
def test_tangent_across_a_row_takes_the_slope_of_the_side_landed_on(record, kind, row, side):
    # Land 1e-8 above or below a row strain, where the slope jumps: central differences would
    # straddle the row, so one-sided ones of second order are taken on the landing side. Their
    # step of 1e-6 keeps the truncation error near (1e-6 / 1e-2)^2 = 1e-8 and the Newton
    # iteration's residual, about 1e-8 in the stress near a row, below 1e-7 after division.
    target = ROWS[row, 1] + side * 1e-8
    q = 3 * G_M * target + np.interp(target, ROWS[:, 1], ROWS[:, 0])     # trial Mises stress
    if kind == "uniaxial":
        dstran, ndi = q / (3 * G_M) * np.array([1.0, -0.5, -0.5, 0.0, 0.0, 0.0]), 3
    else:
        dstran = np.zeros(6 if kind == "shear" else 3)
        dstran[3 if kind == "shear" else 2] = q / (np.sqrt(3) * G_M)
        ndi = 3 if kind == "shear" else 2
    stress, statev, ddsdde, *_ = hail(dstran, MULTI, ndi=ndi)
    assert np.sign(statev[-1] - ROWS[row, 1]) == side
    numeric = one_sided_tangent(dstran, MULTI, ndi, side, ROWS[row, 1], 1e-6)
    assert relative_difference(ddsdde, numeric) < 1e-6
    if kind != "plane stress shear":
        assert relative_difference(ddsdde, radial_return_tangent(np.zeros(6), 0.0, dstran)[2]) < 1e-9
    assert record.errstat == 0


@pytest.mark.parametrize("factor, plastic", [(1.0000005, False), (1.0000015, True)])
def test_yield_detection_factor(record, factor, plastic):
    gamma = 1e-3
    trial = np.sqrt(3) * G * gamma                                 # pure shear
    props = [E, NU, 1.0, trial / factor, 0.0]
    stress, statev, *_ = hail([0, 0, 0, gamma, 0, 0], props)
    assert (statev[12] > 0) == plastic


def test_one_row_table_is_ideally_plastic(record):
    stress, statev, *_ = hail([0, 0, 0, 0.1, 0, 0], [E, NU, 1.0, 10.0, 0.0])
    assert mises(stress) == pytest.approx(10.0, rel=1e-12)
    stress2, statev2, *_ = hail([0, 0, 0, 0.1, 0, 0], [E, NU, 1.0, 10.0, 0.0], statev=statev.copy())
    assert mises(stress2) == pytest.approx(10.0, rel=1e-12)


def test_newton_without_convergence_warns_and_goes_on(record, capfd):
    zigzag = [10, 0, 5, 0.01, 500, 0.02, 5, 0.03, 500, 0.04, 5, 0.05]
    stress, statev, *_ = hail([0, 0, 0, 0.1, 0, 0], [E, NU, 1.0, *zigzag])
    out = capfd.readouterr().out
    assert out == "\n\n" + " " * 30 + "***WARNING - PLASTICITY ALGORITHM DID NOT CONVERGE AFTER  10 ITERATIONS\n"
    assert statev[12] != 0 and record.errstat == 0


def test_near_incompressible_tangent_uses_the_capped_ratio(record):
    # The direct block of the plastic tangent sums to 3 E / (1 - 2 nu').
    stress, statev, ddsdde, *_ = hail([0, 0, 0, 0.1, 0, 0], [E, 0.49995, 1.0, *TABLE])
    assert statev[12] > 0
    assert ddsdde[:3, :3].sum() == pytest.approx(3 * E / 0.001999974250793457, rel=1e-12)


@pytest.mark.parametrize("nstatv, props", [(12, [E, NU, 0.0]), (13, [E, NU, 1.0, 10.0]), (13, [E])])
def test_rejects_what_does_not_fit(record, nstatv, props):
    stress, statev, ddsdde, *_ = hail(np.full(6, 0.01), props, statev=np.ones(nstatv))
    assert record.errstat == -2
    assert not stress.any() and not ddsdde.any()
    np.testing.assert_array_equal(statev, np.ones(nstatv))


def isotropic_stiffness(e, nu):
    lam, mu = e * nu / ((1 + nu) * (1 - 2 * nu)), e / (2 * (1 + nu))
    c = np.zeros((6, 6))
    c[:3, :3] = lam
    c[np.arange(3), np.arange(3)] += 2 * mu
    c[np.arange(3, 6), np.arange(3, 6)] = mu
    return c


@pytest.mark.parametrize("props", [[E, NU, 1.0, 10.0, 0.0, 20.0], [E, NU, 1.0, *TABLE, 30.0],
                                   [E, NU, 1.0, *TABLE, 30.0, 2.0, 40.0]])
def test_half_a_hardening_row_is_refused(record, props):
    statev = np.linspace(1e-4, 1e-3, 13)
    stress0 = np.full(6, 2.0)
    stress, statev_out, ddsdde, *_ = hail(np.full(6, 1e-4), props, statev=statev.copy(), stress=stress0.copy())
    assert record.errstat == -2
    assert message() == f"Half a hardening row in {len(props)} properties of umat_hail."
    assert record.errintv[:2].tolist() == [len(props), 0]
    assert not stress.any() and not ddsdde.any()
    np.testing.assert_array_equal(statev_out, statev)


@pytest.mark.parametrize("props", [[E, NU, 1.0, 10.0, 0.0], [E, NU, 1.0, *TABLE],
                                   [E, NU, 0.0, 10.0, 0.0, 20.0]])   # no plasticity: the table is not read
def test_whole_rows_or_no_plasticity_update_elastically(record, props):
    dstran = np.array([1e-4, -2e-5, 0.0, 1e-5, 0.0, -3e-5])
    stress, statev, ddsdde, *_ = hail(dstran, props)
    assert record.errstat == 0
    np.testing.assert_allclose(stress, isotropic_stiffness(E, NU) @ dstran, rtol=1e-12, atol=1e-15)


def run_fresh(code):
    prelude = textwrap.dedent("""
        import numpy as np, _qwelta
        def hail(dstran, props):
            n = len(dstran)
            z = np.zeros(n)
            return _qwelta.toplevel.umat_hail(
                np.zeros(n), np.zeros(2 * n + 1), 0.0, 0.0, 0.0, 0.0, z, z, 0.0, z, np.asarray(dstran, float),
                np.zeros(2), 0.0, 0.0, 0.0, np.zeros(1), np.zeros(1), "hail", 3 if n > 3 else 2,
                3 if n == 6 else 1, np.asarray(props, float), np.zeros(3), np.eye(3), 1.0, 1.0, np.eye(3),
                np.eye(3), 1, 1, 1, 1, np.array([1, 0, 0, 0], np.int32), 1)[0].tolist()
        """)
    done = subprocess.run([sys.executable, "-c", prelude + textwrap.dedent(code)], capture_output=True, text=True,
                          check=True)
    return done.stdout


def test_cutoff_holds_for_every_later_call_of_the_job():
    out = run_fresh("""
        props = [1000.0, 0.3, 1.0, 10.0, 0.0, 20.0, 1.0]
        print(hail([0.01, 0.01, 0.01, 0, 0, 0], props))     # hydrostatic 25 > 10
        print(hail([1e-6, 0, 0, 0, 0, 0], props))           # elastic, later
        print(hail([1e-6, 0, 0], props))                    # plane stress: the shear stays free of it
        print(hail([1e-6, 0, 0, 0, 0, 0], props[:2] + [0.0] + props[3:]))   # without plasticity
        """).splitlines()
    assert out[0] == out[1] == str([10.0, 10.0, 10.0, 0.0, 0.0, 0.0])
    assert out[2] == str([10.0, 10.0, 0.0])
    assert out[3] != out[0]


def test_cutoff_is_not_set_below_the_first_yield_stress():
    out = run_fresh("""
        props = [1000.0, 0.3, 1.0, 10.0, 0.0, 20.0, 1.0]
        print(hail([0.002, 0.002, 0.002, 0, 0, 0], props))   # hydrostatic 5
        print(hail([1e-3, 0, 0, 0, 0, 0], props))
        """).splitlines()
    first, second = (np.array(eval(line)) for line in out)
    np.testing.assert_allclose(first, [5.0, 5.0, 5.0, 0, 0, 0], atol=1e-12)
    assert second[0] != 10.0 and second[3:].tolist() == [0.0, 0.0, 0.0]


JOB_B = """
        for dstran in ([1e-3, 0, 0, 0, 0, 0], [0.02, -0.02, 0, 0.01, 0, 0], [1e-3, 2e-3, 0]):
            print(hail(dstran, [1000.0, 0.3, 1.0, 10.0, 0.0, 20.0, 1.0]))
        """


@pytest.mark.parametrize("end", [
    "_qwelta.toplevel.uexternaldb_iocontrol(3, 0, np.zeros(2), 0.0, 1, 1)",
    "_qwelta.toplevel.uaccess_iocontrol(3, 0.0)",
])
def test_job_end_clears_the_cutoff(end):
    job_a = f"""
        props = [1000.0, 0.3, 1.0, 10.0, 0.0, 20.0, 1.0]
        print(hail([0.01, 0.01, 0.01, 0, 0, 0], props))     # passes the cut-off
        {end}
        """
    both = run_fresh(textwrap.dedent(job_a) + textwrap.dedent(JOB_B)).splitlines()
    alone = run_fresh(JOB_B).splitlines()
    assert both[0] == str([10.0, 10.0, 10.0, 0.0, 0.0, 0.0])
    assert both[1:] == alone
    assert alone[0] != both[0]


def test_job_start_clears_the_cutoff_of_a_job_that_never_ended(tmp_path):
    (tmp_path / "job.inp").write_text("*Step, name=Load\n*End Step\n")
    job_a = f"""
        props = [1000.0, 0.3, 1.0, 10.0, 0.0, 20.0, 1.0]
        print(hail([0.01, 0.01, 0.01, 0, 0, 0], props))     # passes the cut-off; the job ends without its end call
        _qwelta.jobdata.jobfilepath = {str(tmp_path / "job")!r}
        _qwelta.jobdata.joboutdir = {str(tmp_path)!r}
        _qwelta.toplevel.uexternaldb_iocontrol(0, 0, np.zeros(2), 0.0, 1, 1)
        """
    both = run_fresh(textwrap.dedent(job_a) + textwrap.dedent(JOB_B)).splitlines()
    alone = run_fresh(JOB_B).splitlines()
    assert both[0] == str([10.0, 10.0, 10.0, 0.0, 0.0, 0.0])
    assert both[-len(alone):] == alone                     # whatever the job start writes comes before


REFUSED = [
    # strains not rising: a repeated strain below the plastic strain, two rows at one strain (once yielding
    # at 350 unrefused), rows out of order (once refused, yet answering the trial pressure)
    ([E, NU, 1.0, 10.0, 0.1, 20.0, 0.1], "Hardening table strains not strictly increasing in umat_hail.", (0, 0.0)),
    ([E, NU, 1.0, 250.0, 0.0, 350.0, 0.0], "Hardening table strains not strictly increasing in umat_hail.", (0, 0.0)),
    ([E, NU, 1.0, 100.0, 0.0, 300.0, 0.05, 200.0, 0.02],
     "Hardening table strains not strictly increasing in umat_hail.", (0, 0.0)),
    # a first yield stress that is not positive (it is also the job's cut-off; at 0, from a blank field, the
    # return never converged, the stress was 0 and the cut-off set), a negative later one
    ([E, NU, 1.0, -10.0, 0.0, 20.0, 1.0], "First yield stress (property 4) not positive in umat_hail.", (4, -10.0)),
    ([2e5, 0.3, 1.0, 0.0, 0.0, 350.0, 0.1], "First yield stress (property 4) not positive in umat_hail.", (4, 0.0)),
    ([2e5, 0.3, 1.0, -0.0, 0.0, 350.0, 0.1], "First yield stress (property 4) not positive in umat_hail.", (4, 0.0)),
    ([E, NU, 1.0, 10.0, 0.0, -20.0, 1.0], "Negative yield stress (property 6) in umat_hail.", (6, -20.0)),
    # an elastic stiffness that is singular or not positive definite, with plasticity on or off
    ([E, 0.5, 1.0, *TABLE], "Poisson ratio (property 2) outside -1 < nu < 0.5 in umat_hail.", (2, 0.5)),
    ([E, 0.50005, 1.0, *TABLE], "Poisson ratio (property 2) outside -1 < nu < 0.5 in umat_hail.", (2, 0.50005)),
    ([E, -1.0, 0.0], "Poisson ratio (property 2) outside -1 < nu < 0.5 in umat_hail.", (2, -1.0)),
    ([0.0, NU, 1.0, *TABLE], "Modulus (property 1) not positive in umat_hail.", (1, 0.0)),
    # a step of the update that the table cannot serve: one row above the plastic strain reached
    ([E, NU, 1.0, 10.0, 0.01], "Unsupported hardening table in GetHardeningFromTable, called by umat_hail", (0, 0.0)),
]


@pytest.mark.parametrize("props, text, value", REFUSED)
def test_refused_point_answers_nothing_and_leaves_the_job_alone(props, text, value):
    """A refused point answers zero stress and tangent and leaves its state as it came; the sound point the
    job calls next answers as if alone. A negative first yield stress, or an unsorted or repeated-strain
    table, once set the process-wide cut-off, and the next sound point returned (250, 250, 250, 0, 0, 0) or
    (300, 300, 300, 0, 0, 0) instead of C de."""
    out = run_fresh(f"""
        import json
        statev = np.linspace(1e-4, 1e-3, 13)
        n = 6
        z = np.zeros(n)
        stress, new_statev, ddsdde, *_ = _qwelta.toplevel.umat_hail(
            np.full(n, 40.0), statev.copy(), 0.0, 0.0, 0.0, 0.0, z, z, 0.0, z, np.array([0.05, 0.02, 0.02, 0.01, 0, 0]),
            np.zeros(2), 0.0, 0.0, 0.0, np.zeros(1), np.zeros(1), "hail", 3, 3, np.array({props!r}), np.zeros(3),
            np.eye(3), 1.0, 1.0, np.eye(3), np.eye(3), 1, 1, 1, 1, np.array([1, 0, 0, 0], np.int32), 1)
        eh = _qwelta.errorhandling
        print(json.dumps([int(eh.errstat), bytes(np.asarray(eh.errstring).item()).decode().rstrip(),
                          int(eh.errintv[0]), float(eh.errrealv[0]), stress.tolist(), ddsdde.tolist(),
                          (new_statev == statev).all().item()]))
        eh.rsxerr(1)
        print(hail([0.02, 0, 0, 0, 0, 0], [1000.0, 0.3, 1.0, 250.0, 0.0, 350.0, 0.1]))
        print(int(eh.errstat))
        """).splitlines()
    level, recorded, place, real, stress, ddsdde, state_kept = json.loads(out[0])
    assert (level, recorded) == (-2, text)
    assert (place, real) == value
    assert not np.any(stress) and not np.any(ddsdde) and state_kept
    np.testing.assert_allclose(eval(out[1]), isotropic_stiffness(1000.0, 0.3) @ [0.02, 0, 0, 0, 0, 0], rtol=1e-14)
    assert out[2] == "0"
