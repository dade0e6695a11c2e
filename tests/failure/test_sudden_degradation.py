"""Sudden (ply discount) degradation of ply properties and its viscous variants."""
import math

import numpy as np
import pytest

import _qwelta as q
from error_support import message

dg = q.degradation

# Moduli first (E1, E2, E3, G12, G13, G23, nu12, nu13, nu23); strengths paired,
# compressive ones negative (Xt, Xc, Yt, Yc, Zt, Zc, S12, S13, S23).
PE = np.array([140e3, 10e3, 9e3, 5e3, 4.5e3, 3.5e3, 0.3, 0.28, 0.45])
PS = np.array([1500.0, -1200.0, 50.0, -200.0, 45.0, -180.0, 70.0, 65.0, 40.0])


def sudden(g_f=0.0, g_m=0.0, degrfac=0.1, ttol=(1.0, 1.0), de=None, df=None, degpe=None, degps=None, **kw):
    out = dg.suddendegradation(PE.copy() if degpe is None else degpe, PS.copy() if degps is None else degps,
                               PE, PS, np.ones(6) if de is None else de, np.ones(9) if df is None else df,
                               g_f, g_m, ttol, degrfac, **kw)
    return dict(zip(("degpe", "degps", "de", "df", "g_f", "g_m"), out))


@pytest.mark.parametrize("nm", [None, [-1.0] * 6])
def test_nothing_fails_without_failure(nm):
    r = sudden(**({} if nm is None else {"nm": nm}))
    np.testing.assert_array_equal(r["degpe"], PE)
    np.testing.assert_array_equal(r["degps"], PS)
    np.testing.assert_array_equal(r["de"], np.ones(6))
    np.testing.assert_array_equal(r["df"], np.ones(9))
    assert (r["g_f"], r["g_m"]) == (0.0, 0.0)


def test_fibre_failure_lowers_everything():
    r = sudden(g_f=1.2)
    assert (r["g_f"], r["g_m"]) == (1.0, 0.0)
    np.testing.assert_allclose(r["degpe"], 0.1 * PE, rtol=1e-15)   # the Poisson ratios follow de(1), de(2)
    np.testing.assert_allclose(r["degps"], 0.1 * PS, rtol=1e-15)   # the undamaged signs stay
    np.testing.assert_allclose(r["de"], 0.1, rtol=1e-15)
    np.testing.assert_allclose(r["df"], 0.1, rtol=1e-15)


@pytest.mark.parametrize("de1, nu1x", [(1.0, 1.0), (0.5, 0.5)])
def test_matrix_failure_keeps_the_fibre_values(de1, nu1x):
    de = np.ones(6)
    de[0] = de1
    r = sudden(g_m=1.0, de=de)
    assert (r["g_f"], r["g_m"]) == (0.0, 1.0)
    expected = PE.copy()
    expected[1:6] *= 0.1
    expected[6:8] *= nu1x          # nu12, nu13 follow only an earlier fibre ratio
    expected[8] *= 0.1             # nu23 follows de(2)
    np.testing.assert_allclose(r["degpe"], expected, rtol=1e-15)
    strengths = PS.copy()
    strengths[2:] *= 0.1
    np.testing.assert_allclose(r["degps"], strengths, rtol=1e-15)
    np.testing.assert_allclose(r["de"], [de1, *[0.1] * 5], rtol=1e-15)


@pytest.mark.parametrize("nm, fibre, matrix", [
    ([-1, -1, 2, -1, -1, -1], False, True),     # one mode index above ttol(2) is enough
    ([2, -1, -1, -1, -1, -1], True, False),
    ([0.5, 0.5, 0.5, 0.5, 0.5, 1.5], False, True),
    ([np.nan, -1, -1, -1, -1, -1], False, False),  # NaN makes nm count as given, but fails nothing
])
def test_mode_indices_trigger_failure(nm, fibre, matrix):
    r = sudden(nm=nm)
    assert (r["g_f"], r["g_m"]) == (float(fibre), float(matrix))
    assert r["degpe"][0] == (0.1 * PE[0] if fibre else PE[0])
    assert r["degpe"][1] == (PE[1] if not (fibre or matrix) else pytest.approx(0.1 * PE[1]))


def test_values_only_fall():
    first = sudden(g_f=2.0, degrfac=0.2)
    again = sudden(g_f=0.0, degrfac=0.5, degpe=first["degpe"].copy(), degps=first["degps"].copy(),
                   de=first["de"].copy(), df=first["df"].copy())
    for key in ("degpe", "degps", "de", "df"):
        np.testing.assert_array_equal(again[key], first[key])
    lower = sudden(g_f=2.0, degrfac=0.5, degpe=first["degpe"].copy(), degps=first["degps"].copy(),
                   de=first["de"].copy(), df=first["df"].copy())
    np.testing.assert_array_equal(lower["degpe"], first["degpe"])


def test_not_a_number_ratios_keep_their_old_values(record):
    pe = PE.copy()
    pe[2] = 0.0                      # a zero undamaged modulus: 0/0 keeps de(3)
    de = np.full(6, 0.7)
    out = dg.suddendegradation(pe.copy(), PS.copy(), pe, PS, de, np.ones(9), 1.0, 0.0, (1.0, 1.0), 0.1)
    assert out[2][2] == 0.7
    assert out[1][0] == pytest.approx(0.1 * PS[0])
    assert record.errstat == 0
    # a NaN strength is refused: the carried state stays as it came
    degps = PS.copy()
    degps[0] = np.nan
    out = dg.suddendegradation(PE.copy(), degps, PE, PS, de, np.ones(9), 1.0, 0.0, (1.0, 1.0), 0.1)
    assert math.isnan(out[1][0]) and out[1][1:].tolist() == PS[1:].tolist() and out[4] == 1.0
    assert record.errstat == -2
    assert message() == "degpsprops not finite in SuddenDegradation."


def test_state_arrays_are_updated_in_place_and_returned():
    state = [PE.copy(), PS.copy(), np.ones(6), np.ones(9)]
    out = dg.suddendegradation(*state[:2], PE, PS, *state[2:], 5.0, 0.0, (1.0, 1.0), 0.1)
    np.testing.assert_allclose(state[0], 0.1 * PE)
    np.testing.assert_allclose(state[3], 0.1)
    for returned, kept in zip(out[:4], state):
        np.testing.assert_array_equal(returned, kept)
    with pytest.raises(TypeError):
        dg.suddendegradation(list(PE), PS.copy(), PE, PS, np.ones(6), np.ones(9), 5.0, 0.0, (1.0, 1.0), 0.1)


# --- viscous regularisation -------------------------------------------------

@pytest.mark.parametrize("dold, dnew, eta, dt, expected", [
    (0.0, 1.0, 1.0, 1.0, 0.5),
    (0.2, 0.8, 0.0, 0.1, 0.8),      # no viscosity: the new value
    (0.2, 0.8, 0.0, 0.0, 0.8),      # ... also over a zero time step (once 0/0: not-a-number)
    (0.2, 0.8, 0.0, -0.0, 0.8),
    (0.2, 0.8, 3.0, 1.0, 0.35),     # (1*0.8 + 3*0.2)/4
    (0.5, 0.5, 7.0, 0.01, 0.5),
])
def test_viscouse_regularisation(dold, dnew, eta, dt, expected):
    assert dg.viscouseregularisation(dold, dnew, eta, dt) == pytest.approx(expected, rel=1e-15)


def viscous(degr_old, g_f=0.0, g_m=0.0, degrfac=0.1, eta=1.0, dt=1.0, de=None):
    out = dg.suddendegradation_viscouse(PE.copy(), PS.copy(), PE, PS, np.ones(6) if de is None else de,
                                        np.ones(9), g_f, g_m, (1.0, 1.0), degrfac, degr_old, eta, dt)
    return dict(zip(("degpe", "degps", "de", "df", "g_f", "g_m"), out))


def test_viscous_variant_writes_its_factors_on_every_call(capfd):
    degr_old = np.array(1.0)
    r = viscous(degr_old)
    lines = capfd.readouterr().out.splitlines()
    assert lines[0] == " Get regularised degradation factor"
    assert lines[1].startswith(" Viskose degradation for FF") and float(lines[1].split()[-1]) == pytest.approx(0.55)
    assert lines[2].startswith(" Viskose degradation for IFF") and float(lines[2].split()[-1]) == pytest.approx(0.55)
    assert len(lines) == 3
    assert float(degr_old) == pytest.approx(0.55)        # updated in place
    # Nothing failed, yet de(2..6) and nu23 follow the regularised matrix factor.
    np.testing.assert_allclose(r["de"], [1.0, *[0.55] * 5])
    np.testing.assert_array_equal(r["degpe"][:8], PE[:8])
    assert r["degpe"][8] == pytest.approx(0.55 * PE[8])


def test_viscous_fibre_failure_uses_the_lagged_factor(capfd):
    degr_old = np.array(1.0)
    r = viscous(degr_old, g_f=1.5, eta=3.0, dt=1.0)
    # damage lags: 1 - (1*0.9 + 3*0) / 4 = 0.775
    np.testing.assert_allclose(r["degpe"][:6], 0.775 * PE[:6])
    np.testing.assert_allclose(r["degps"], 0.775 * PS)
    assert float(degr_old) == pytest.approx(0.775)
    capfd.readouterr()


@pytest.mark.parametrize("g_f, g_m", [(1.5, 0.0), (0.0, 1.5), (1.5, 1.5)])
def test_viscous_variant_without_viscosity_is_the_sudden_one(g_f, g_m, capfd):
    r = viscous(np.array(1.0), g_f=g_f, g_m=g_m, degrfac=0.2, eta=0.0, dt=0.5)
    s = sudden(g_f=g_f, g_m=g_m, degrfac=0.2)
    for key in s:
        np.testing.assert_allclose(r[key], s[key], rtol=1e-15)
    capfd.readouterr()


# --- isotropic degradation ----------------------------------------------------

@pytest.mark.parametrize("d, life, degr, modulus, poisson", [
    (0.5, 0.9, 0.2, 1.0, 1.0),      # below 1: undamaged
    (1.0, 0.0, 0.2, 0.2, 0.0),
    (0.0, 1.7, 0.2, 0.2, 0.0),      # the larger of life and d counts
    (1.0, 0.0, 1.0, 1.0, 1.0),      # degr 1 keeps the Poisson ratio
    # a failed material keeps its residual modulus degr E however far past failure
    (2.5, 0.0, 0.5, 0.5, 0.0),
    (2.5, 0.0, 0.2, 0.2, 0.0),
    (0.0, 3.0, 0.9, 0.9, 0.0),
    (1e6, 0.0, 0.5, 0.5, 0.0),
    (2.0, 7.0, 1.0, 1.0, 1.0),
    (-1.5, -1.2, 0.5, 1.0, 1.0),    # negative values never raise a property
])
def test_isotropic_degradation(d, life, degr, modulus, poisson):
    pe = np.array([3500.0, 0.35, 99.0])
    out = dg.isotropicdegradation(pe, d, life, degr)
    np.testing.assert_allclose(out, [modulus * pe[0], poisson * pe[1], 0.0], rtol=1e-15, atol=1e-15)


@pytest.mark.parametrize("d", [1.0, 1.5, 2.5, 40.0])
def test_failed_resin_keeps_its_residual_modulus(d):
    # E 3000, degr 0.2: residual modulus 0.2 * 3000 = 600 from failure on, whatever the damage count
    out = dg.isotropicdegradation(np.array([3000.0, 0.35, 0.0]), d, 0.0, 0.2)
    assert out[0] == pytest.approx(600.0, rel=1e-15)
    assert out[1] == 0.0


@pytest.mark.parametrize("degr, eta, dt, degr_v, poisson", [
    (0.2, 0.0, 1.0, 0.2, 0.0),      # no viscosity
    (0.2, 1.0, 1.0, 0.1, 0.0),      # 1 - (0.8 + 1) / 2: the old factor is 0 from Python
    (1.0, 1.0, 1.0, 0.5, 1.0),      # the Poisson test sees the unregularised degr
])
def test_isotropic_viscous_degradation(degr, eta, dt, degr_v, poisson):
    pe = np.array([3500.0, 0.35, 0.0])
    out, degr_old = dg.isotropicdegradation_viscouse(pe, 1.0, 0.0, degr, eta, dt)
    assert degr_old == pytest.approx(degr_v)
    np.testing.assert_allclose(out, [degr_v * pe[0], poisson * pe[1], 0.0], rtol=1e-14)
    # two whole steps lower nothing further: the residual modulus stays degr_v E
    out, _ = dg.isotropicdegradation_viscouse(pe, 2.0, 0.0, degr, eta, dt)
    np.testing.assert_allclose(out, [degr_v * pe[0], poisson * pe[1], 0.0], rtol=1e-14)
