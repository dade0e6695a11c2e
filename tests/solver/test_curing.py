"""Curing thermoset: degree of cure, heat of reaction, cure strains and Prony viscoelasticity."""
import math

import numpy as np
import pytest

import _qwelta as q
from error_support import message
from support.curing_sets import (GEL, GLASSY_CTE, GLASSY_SHR, H, K_RATE, LAM, RUBBERY_CTE, RUBBERY_SHR, SHIFT, TG0,
                                 TGINF, cure_sets)
from support.umat_arguments import umat_args


@pytest.fixture(autouse=True)
def material(record):
    q.materialdata.cuprops = np.asfortranarray(cure_sets()[:, :, None, None])
    yield
    q.materialdata.cuprops = None
    q.sectiondata.secidlist = None
    q.sectiondata.nsec = 0


def alpha_max(t):
    return 1.0 / (math.exp(math.log(1 / 0.5 - 1) + 100.0 * 0.05 - (t - 273.15) * 0.05) + 1.0)


def implicit_cure(alpha0, amax, dt):
    """alpha1 = alpha0 + dt K (amax - alpha1), and the rate at alpha1."""
    a1 = (alpha0 + dt * K_RATE * amax) / (1 + dt * K_RATE)
    return a1, K_RATE * (amax - a1)


def tg(alpha):
    return (TGINF - TG0) * LAM * alpha / (1 - (1 - LAM) * alpha) + TG0 + 273.15


def hetval(svar, temp=373.15, dtime=0.2, name="RESIN"):
    svar_out, flux = q.toplevel.hetval_prony(name, [temp, 0.0], [1.0, 1.0], dtime, np.asarray(svar, float),
                                             np.zeros(1), np.zeros(1))
    return svar_out, flux


def test_heat_follows_the_cure_rate():
    svar, flux = hetval([0.1, 0, 0, 0])
    a1, rate = implicit_cure(0.1, 0.5, 0.2)
    assert svar[0] == pytest.approx(a1, rel=1e-6)
    assert svar[1] == pytest.approx(rate, rel=1e-5)
    assert svar[2] == pytest.approx(tg(svar[0]), rel=1e-12)
    assert svar[3] == pytest.approx(0.5)
    assert flux[0] == pytest.approx(H * svar[1], rel=1e-12)
    assert flux[1] == 0.0


def test_fully_cured_point_releases_no_heat():
    svar, flux = hetval([0.6, 0.7, 0, 0.6])
    assert svar[0] == 0.6 and svar[1] == 0.0 and flux[0] == 0.0
    assert svar[3] == 0.6                       # a cooler point keeps its reachable maximum


def test_ply_tag_selects_its_curing_data():
    sets = np.stack([cure_sets(), cure_sets()], axis=2)
    sets[0, 1, 1] = 2 * H
    q.materialdata.cuprops = np.asfortranarray(sets[:, :, :, None])
    _, f1 = hetval([0.1, 0, 0, 0])
    _, f2 = hetval([0.1, 0, 0, 0], name="RESIN_l@2@")
    assert f2[0] == pytest.approx(2 * f1[0])


def test_section_tag_is_looked_up_in_the_section_list():
    sets = np.stack([cure_sets(), cure_sets()], axis=2)
    sets[0, 1, 1] = 3 * H
    q.materialdata.cuprops = np.asfortranarray(sets[:, :, None, :])
    q.sectiondata.nsec = 2
    q.sectiondata.secidlist = np.array([7, 9], np.int32)
    _, f1 = hetval([0.1, 0, 0, 0])
    _, f9 = hetval([0.1, 0, 0, 0], name="RESIN_s@9@")
    _, f5 = hetval([0.1, 0, 0, 0], name="RESIN_s@5@")   # not listed: the first section
    assert f9[0] == pytest.approx(3 * f1[0]) and f5[0] == f1[0]


@pytest.mark.parametrize("svar", [np.zeros(3), np.zeros(4)])
def test_hetval_without_data_or_state_records_an_error(svar):
    if len(svar) == 4:
        q.materialdata.cuprops = None
    out, flux = hetval(svar)
    assert q.errorhandling.errstat == -2
    np.testing.assert_array_equal(out, 0.0)
    assert flux[0] == 0.0


def uexpan(svar, temp, dtemp, time2=1.0, dtime=0.2):
    return q.toplevel.uexpan_prony([temp, dtemp], [1.0, time2], dtime, np.zeros(1), np.zeros(1),
                                   np.asarray(svar, float), "RESIN", 1)


def state(alpha, amax=0.0, size=510):
    s = np.zeros(size)
    s[0], s[3] = alpha, amax
    s[502:508] = 1.0                           # accumulated strains so far
    return s


@pytest.mark.parametrize("temp, alpha0, cte, shr", [
    (325.0, 0.05, GLASSY_CTE, GLASSY_SHR),     # below Tg(alpha) ~ 327 K
    (573.15, 0.35, RUBBERY_CTE, RUBBERY_SHR),  # above Tg, past the gel point
])
def test_expansion_of_glassy_and_rubbery_resin(temp, alpha0, cte, shr):
    dtemp = 2.0
    expan, dexpandt, svar = uexpan(state(alpha0), temp, dtemp)
    amax = alpha_max(temp + dtemp)
    a1, rate = implicit_cure(alpha0, amax, 0.2)
    assert svar[0] == pytest.approx(a1, rel=1e-6)
    assert temp < svar[2] if cte is GLASSY_CTE else temp >= svar[2]
    thermal = np.array(cte) * dtemp
    chemical = np.array(shr) * svar[1] * 0.2
    np.testing.assert_allclose(expan[:3], thermal + chemical, rtol=1e-12)
    np.testing.assert_array_equal(expan[3:], 0.0)
    np.testing.assert_array_equal(dexpandt, 0.0)
    np.testing.assert_allclose(svar[6:8], chemical[:2], rtol=1e-12)
    np.testing.assert_allclose(svar[502:505], 1.0 + thermal, rtol=1e-12)
    np.testing.assert_allclose(svar[505:508], 1.0 + chemical, rtol=1e-12)


def test_liquid_resin_does_not_expand():
    expan, _, svar = uexpan(state(0.05), 573.15, 5.0)
    assert svar[0] < GEL and 573.15 >= svar[2]
    np.testing.assert_array_equal(expan, 0.0)


def test_analysis_start_restarts_the_cure():
    s = state(0.4, amax=0.3)
    s[1], s[2] = 9.0, 9.0
    _, _, svar = uexpan(s, 373.15, 0.0, time2=0.0)
    a1, _ = implicit_cure(0.0, 0.5, 0.2)
    assert svar[0] == pytest.approx(a1, rel=1e-6)
    assert svar[3] == 0.5


def test_cured_point_has_no_chemical_strain():
    expan, _, svar = uexpan(state(0.8, amax=0.8), 300.0, 1.0)
    assert svar[0] == 0.8 and svar[1] == 0.0 and svar[3] == 0.8
    np.testing.assert_allclose(expan[:3], np.array(GLASSY_CTE) * 1.0)


def test_short_state_vector_is_refused():
    expan, _, svar = uexpan(state(0.1, size=509), 300.0, 1.0)
    assert q.errorhandling.errstat == -2 and "510" in message()
    np.testing.assert_array_equal(expan, 0.0)
    assert svar[0] == 0.1


# --- Prony viscoelasticity -------------------------------------------------------------------------
C0 = dict(c11=5000.0, c12=2000.0, c22=4000.0, c23=1500.0, c44=1200.0)


def stiffness(c11, c12, c22, c23, c44):
    c = np.zeros((6, 6))
    c[0, 0] = c11
    c[0, 1] = c[1, 0] = c[0, 2] = c[2, 0] = c12
    c[1, 1] = c[2, 2] = c22
    c[1, 2] = c[2, 1] = c23
    c[3, 3] = c[4, 4] = c44
    c[5, 5] = (c22 - c23) / 2
    return c


def prony_props(terms):
    """terms: per series (c11, c12, c22, c23, c44) a list of (g, tau)."""
    head = [len(t) for t in terms] + list(C0.values())
    return np.array(head + [v for t in terms for pair in t for v in pair], float)


def umat_prony(props, stran, dstran, temp, tg=330.0, stress=None, dtime=0.1):
    svar = np.zeros(510)
    svar[2] = tg
    args = umat_args(np.zeros(6) if stress is None else stress, svar, stran, dstran, props, temp=temp,
                     dtime=dtime, name="RESIN")
    out = q.toplevel.umat_prony(*args)
    return dict(zip(("stress", "svar", "ddsdde"), out[:3]))


def test_glassy_resin_is_linear_with_the_instantaneous_constants():
    props = prony_props([[(0.3, 1.0)], [], [], [], []])
    de = np.array([1e-3, 2e-4, 0, 1e-3, 0, 5e-4])
    r = umat_prony(props, np.zeros(6), de, temp=250.0, stress=np.ones(6))
    c = stiffness(**C0)
    np.testing.assert_allclose(r["ddsdde"], c)
    np.testing.assert_allclose(r["stress"], 1.0 + c @ de)
    assert r["svar"][500] == C0["c11"] and r["svar"][501] == C0["c22"]
    assert r["svar"][8] == 0.0 and r["svar"][508] == 0.0    # no internal variable and no shift


@pytest.mark.parametrize("temp", [573.15, 600.0])
def test_relaxed_resin_uses_the_long_term_constants(temp):
    g = 0.25
    props = prony_props([[], [(g, 1.0)], [], [], []])
    e = np.array([2e-3, 0, 0, 0, 0, 0])
    r = umat_prony(props, e / 2, e / 2, temp=temp)
    relaxed = dict(C0, c12=C0["c12"] * (1 - g))
    np.testing.assert_allclose(r["ddsdde"], stiffness(**relaxed))
    # c12, c13, c21, c31 blocks: strains e22, e33, e11, e11
    np.testing.assert_allclose(r["svar"][8:12], [0.0, 0.0, g * C0["c12"] * 2e-3, g * C0["c12"] * 2e-3])


def shift_factor(t, tg, c1, c2, a, dt):
    tref = tg + dt
    if t > tref:
        return 10 ** (-c1 * (t - tg) / (t - tg + c2))
    return 10 ** ((1 / t - 1 / tref) * a - c1 * (tref - tg) / (tref - tg + c2))


@pytest.mark.parametrize("temp, tau", [(273.15, 0.0), (300.0, 2.0), (400.0, 2.0)])
def test_viscoelastic_update_of_one_maxwell_element(temp, tau):
    g, dt, eps = 0.3, 0.1, 1e-3
    props = prony_props([[(g, tau)], [], [], [], []])
    r = umat_prony(props, np.zeros(6), np.array([eps, 0, 0, 0, 0, 0]), temp=temp, dtime=dt)
    a = shift_factor(temp, 330.0, *SHIFT)
    q11 = g * dt * C0["c11"] * eps / (tau * a + dt)
    assert r["svar"][8] == pytest.approx(q11, rel=1e-12)
    assert r["stress"][0] == pytest.approx(C0["c11"] * eps - q11, rel=1e-12)
    assert r["ddsdde"][0, 0] == pytest.approx(C0["c11"] - g * C0["c11"] * dt / (tau * a + dt), rel=1e-12)
    assert r["svar"][508] == pytest.approx(math.log10(a), rel=1e-12, abs=1e-300)
    if tau == 0.0:
        assert r["svar"][8] == pytest.approx(g * C0["c11"] * eps)  # relaxes within one increment


TWO_GROUPS = SHIFT + (8.0, 60.0, 600.0, -20.0)   # a second group: C22, C23 and C44 blocks shift apart


@pytest.mark.parametrize("temp", [300.0, 345.0, 400.0])
def test_viscoelastic_tangent_is_the_derivative_of_the_update(temp):
    """Central differences of the stress update, with every series relaxing and a history in the state."""
    q.materialdata.cuprops = np.asfortranarray(cure_sets(shift=TWO_GROUPS)[:, :, None, None])
    terms = [[(0.2, 30.0), (0.1, 1e3)], [(0.3, 1e3)], [(0.25, 30.0), (0.05, 3e3)], [(0.15, 1e3)], [(0.2, 30.0)]]
    props = prony_props(terms)
    rng = np.random.default_rng(7)
    svar = np.zeros(510)
    svar[2] = 330.0
    svar[8:8 + 2 + 4 + 8 + 4 + 2] = rng.normal(scale=0.5, size=20)     # internal variables of earlier increments
    stress0 = rng.normal(scale=5.0, size=6)
    stran, dstran = rng.normal(scale=1e-3, size=6), rng.normal(scale=2e-4, size=6)

    def update(de):
        args = umat_args(stress0.copy(), svar.copy(), stran, dstran + de, props, temp=temp, dtime=0.1, name="RESIN")
        return q.toplevel.umat_prony(*args)

    out = update(np.zeros(6))
    tangent = out[2]
    assert q.errorhandling.errstat == 0
    assert out[1][508] != pytest.approx(out[1][509])                  # the two shift factors differ
    h = 1e-7
    numeric = np.column_stack([(update(h * e)[0] - update(-h * e)[0]) / (2 * h) for e in np.eye(6)])
    np.testing.assert_allclose(tangent, numeric, rtol=0, atol=1e-7 * np.abs(numeric).max())
    assert abs(tangent[0, 1] - tangent[1, 0]) > 1e-3 * abs(tangent[0, 1])   # the blocks c12 and c21 differ
    np.testing.assert_allclose(out[1][500:502], [tangent[0, 0], tangent[1, 1]])


@pytest.mark.parametrize("ntens, terms", [
    (4, [[], [], [], [], []]),
    (6, [[(0.1, 1.0)] * 130, [], [(0.1, 1.0)] * 130, [], []]),   # block past entry 500
])
def test_prony_layout_errors(ntens, terms):
    props = prony_props(terms)
    svar = np.zeros(510)
    args = umat_args(np.ones(ntens), svar, np.zeros(ntens), np.zeros(ntens), props, temp=300.0, name="RESIN")
    out = q.toplevel.umat_prony(*args)
    assert q.errorhandling.errstat == -2
    np.testing.assert_array_equal(out[0], 0.0)
    np.testing.assert_array_equal(out[1], 0.0)


def test_glassy_prony_needs_no_curing_data():
    q.materialdata.cuprops = None
    r = umat_prony(prony_props([[], [], [], [], []]), np.zeros(6), np.array([1e-3, 0, 0, 0, 0, 0]), temp=250.0)
    np.testing.assert_allclose(r["stress"], stiffness(**C0)[:, 0] * 1e-3)
    assert q.errorhandling.errstat == 0


# The blocks of internal variables in storage order: (stress row, strain column, series, shift group, weight);
# series 0-4 are C11, C12, C22, C23, C44.
BLOCKS = [(0, 0, 0, 1, 1.0), (0, 1, 1, 2, 1.0), (0, 2, 1, 2, 1.0), (1, 0, 1, 1, 1.0), (1, 1, 2, 2, 1.0),
          (1, 2, 3, 2, 1.0), (2, 0, 1, 1, 1.0), (2, 1, 3, 2, 1.0), (2, 2, 2, 2, 1.0), (3, 3, 4, 2, 1.0),
          (4, 4, 4, 2, 1.0), (5, 5, 2, 2, 0.5), (5, 5, 3, 2, -0.5)]


def prony_closed_form(terms, q_old, strain, temp, dt, tg=330.0, shift=SHIFT):
    """The internal variables after one increment by the Prony update written out (none move below 273.15 K,
    all take g C e from 573.15 K on, the implicit Maxwell step in between, a term without memory relaxed at
    once), and the stress they hold, C0 e - sum q."""
    c0 = list(C0.values())
    a = shift_factor(temp, tg, *shift)
    q_new, stress, k = [], stiffness(**C0) @ strain, 0
    for row, col, series, _, weight in BLOCKS:
        for g, tau in terms[series]:
            target = g * c0[series] * weight * strain[col]
            if temp < 273.15:
                q = q_old[k]
            elif temp >= 573.15 or tau * a == 0.0:
                q = target
            else:
                q = (q_old[k] * tau * a + dt * target) / (tau * a + dt)
            q_new.append(q)
            stress[row] -= q
            k += 1
    return np.array(q_new), stress


# every series relaxing, with times far beyond the increments: only heating past 573.15 K relaxes them
SLOW = [[(0.4, 1e6)], [(0.3, 1e6)], [(0.25, 1e6), (0.1, 1e7)], [(0.2, 1e6)], [(0.5, 1e6)]]


def test_stress_stays_what_the_internal_variables_hold_through_a_cure_cycle():
    """Strain applied at 300 K, held while the point is heated past 573.15 K, cooled to 400 K and below
    273.15 K, then strained again: after every increment the stress is C0 e - sum q of the state, and once
    relaxed the long-term stiffness times the strain. The relaxed regime used to add C_inf de to the old
    stress, so the fall of the internal variables never reached it: 67 % too high for good after 600 K."""
    props = prony_props(SLOW)
    c_inst = stiffness(**C0)
    c_inf = stiffness(**{k: v * (1 - sum(g for g, _ in t)) for (k, v), t in zip(C0.items(), SLOW)})
    e1 = np.array([1e-3, -2e-4, 3e-4, 4e-4, -1e-4, 2e-4])
    e2 = e1 + np.array([2e-4, 1e-4, 0, -3e-4, 0, 1e-4])
    history = [                                  # temperature, strain, the stress of a relaxed history
        (300.0, e1, None),
        (600.0, e1, c_inf @ e1),
        (400.0, e1, c_inf @ e1),                 # cooled again: it stays relaxed
        (250.0, e1, c_inf @ e1),
        (250.0, e2, c_inf @ e1 + c_inst @ (e2 - e1)),   # glassy: the instantaneous stiffness on the increment
        (573.15, e2, c_inf @ e2),
        (300.0, e2, c_inf @ e2),
    ]
    n = sum(len(SLOW[series]) for _, _, series, _, _ in BLOCKS)      # internal variables from entry 9 on
    svar, stress, strain = np.zeros(510), np.zeros(6), np.zeros(6)
    svar[2] = 330.0
    for temp, target, relaxed in history:
        q_expected, stress_expected = prony_closed_form(SLOW, svar[8:8 + n], target, temp, 0.1)
        args = umat_args(stress, svar, strain, target - strain, props, temp=temp, dtime=0.1, name="RESIN")
        stress, svar = q.toplevel.umat_prony(*args)[:2]
        strain = target
        assert q.errorhandling.errstat == 0
        np.testing.assert_allclose(svar[8:8 + n], q_expected, rtol=1e-12, atol=1e-15)
        np.testing.assert_allclose(stress, stress_expected, rtol=1e-12, atol=1e-12)
        if relaxed is not None:
            np.testing.assert_allclose(stress, relaxed, rtol=1e-12, atol=1e-12)
    assert not svar[8 + n:500].any()


@pytest.mark.parametrize("tau, dtime, relaxed", [
    (0.0, 0.0, True),       # a term without memory is relaxed, also over a zero increment (was 0/0: NaN)
    (0.0, 0.1, True),
    (2.0, 0.0, False),      # a term with memory does not move in no time: the instantaneous response
])
def test_zero_time_increment(tau, dtime, relaxed):
    props = np.array([1, 0, 0, 0, 0, *C0.values(), 0.3, tau])
    de = np.array([1e-3, 0, 0, 0, 0, 0])
    r = umat_prony(props, np.zeros(6), de, temp=340.0, dtime=dtime)
    assert q.errorhandling.errstat == 0
    c11 = C0["c11"] * (0.7 if relaxed else 1.0)
    np.testing.assert_allclose(r["stress"], [c11 * 1e-3, 2.0, 2.0, 0, 0, 0], rtol=1e-15, atol=0)
    assert r["ddsdde"][0, 0] == pytest.approx(c11, rel=1e-15)
    assert r["svar"][8] == pytest.approx(0.3 * C0["c11"] * 1e-3 if relaxed else 0.0, rel=1e-15)


@pytest.mark.parametrize("terms, text, series, term", [
    ([[(0.3, -10.0)], [], [], [], []], "umat_prony: negative relaxation time in term 1 of C11.", 1, 1),
    ([[], [(0.2, 1.0), (-0.1, 5.0)], [], [], []], "umat_prony: negative weight in term 2 of C12.", 2, 2),
    ([[], [], [(0.9, 1.0), (0.6, 5.0)], [], []], "umat_prony: weights above 1 in term 2 of C22.", 3, 2),
    ([[(0.1, 1.0)], [], [], [], [(0.5, 1.0), (0.5, 2.0), (0.1, 3.0)]],
     "umat_prony: weights above 1 in term 3 of C44.", 5, 3),
])
@pytest.mark.parametrize("temp", [250.0, 340.0, 600.0])
def test_series_no_material_has_are_refused_in_every_regime(terms, text, series, term, temp):
    props = prony_props(terms)
    svar = np.arange(1.0, 511.0)
    args = umat_args(np.ones(6), svar.copy(), np.full(6, 1e-4), np.full(6, 1e-4), props, temp=temp, name="RESIN")
    stress, svar_out, ddsdde = q.toplevel.umat_prony(*args)[:3]
    assert (q.errorhandling.errstat, message()) == (-2, text)
    assert q.errorhandling.errintv[:2].tolist() == [series, term]
    np.testing.assert_array_equal(svar_out, svar)
    assert not stress.any() and not ddsdde.any()


def test_weights_summing_to_one_are_taken():
    # 0.1 + 0.2 + 0.7 is 1 + 2.2e-16 in binary: a series that relaxes fully, not one that relaxes past zero
    props = prony_props([[(0.1, 1.0), (0.2, 2.0), (0.7, 3.0)], [], [], [], []])
    r = umat_prony(props, np.zeros(6), np.array([1e-3, 0, 0, 0, 0, 0]), temp=600.0)
    assert q.errorhandling.errstat == 0
    assert r["ddsdde"][0, 0] == pytest.approx(0.0, abs=1e-12 * C0["c11"])
    assert r["stress"][0] == pytest.approx(0.0, abs=1e-15)


# --- cure temperature and time refused --------------------------------------------------------------
def cure_history_state(size):
    """A point cured to 0.4 in a hot step, the reachable maximum 0.9 kept, strains accumulated."""
    s = np.zeros(size)
    s[:4] = 0.4, 0.01, 330.0, 0.9
    if size >= 510:
        s[502:508] = 1e-3
    return s


@pytest.mark.parametrize("temp, dtime, text", [
    (-10.0, 0.2, "hetval_prony: temperature -10 K at or below absolute zero."),    # a Celsius value
    (-40.0, 0.2, "hetval_prony: temperature -40 K at or below absolute zero."),
    (0.0, 0.2, "hetval_prony: temperature 0 K at or below absolute zero."),
    (373.15, -45.0, "Negative time increment in hetval_prony."),
    (np.inf, 0.2, "Non-finite temperature in hetval_prony."),
])
def test_hetval_refuses_a_temperature_the_cure_law_cannot_take_and_a_negative_time(temp, dtime, text):
    """At -10 K the rate and flux were infinite (and stored), at -40 K the cure jumped to the kept maximum 0.9
    in one increment; a negative dtime returned a flux with a note only."""
    s = cure_history_state(4)
    svar, flux = hetval(s.copy(), temp=temp, dtime=dtime)
    assert (q.errorhandling.errstat, message()) == (-2, text)
    np.testing.assert_array_equal(svar, s)
    assert flux[0] == 0.0


@pytest.mark.parametrize("temp, dtime, text", [
    ([-10.0, 0.0], 0.2, "uexpan_prony: temperature -10 K at or below absolute zero."),
    ([5.0, -15.0], 0.2, "uexpan_prony: temperature -10 K at or below absolute zero."),  # temp(1) + temp(2)
    ([5.0, -5.0], 0.2, "uexpan_prony: temperature 0 K at or below absolute zero."),
    ([373.15, 0.0], -45.0, "Negative time increment in uexpan_prony."),   # was a swelling of +8.1e-5
    ([373.15, np.nan], 0.2, "Non-finite temperature increment in uexpan_prony."),
])
def test_uexpan_refuses_a_temperature_the_cure_law_cannot_take_and_a_negative_time(temp, dtime, text):
    s = cure_history_state(510)
    expan, dexpandt, svar = q.toplevel.uexpan_prony(temp, [1.0, 1.0], dtime, np.zeros(1), np.zeros(1), s.copy(),
                                                    "RESIN", 1)
    assert (q.errorhandling.errstat, message()) == (-2, text)
    np.testing.assert_array_equal(svar, s)
    assert not expan.any() and not dexpandt.any()


@pytest.mark.parametrize("time2", [np.nan, np.inf, -np.inf])
def test_uexpan_refuses_a_total_time_not_finite(time2):
    """The total time tells the analysis start, which clears the cure: a NaN one was no start."""
    s = cure_history_state(510)
    expan, dexpandt, svar = uexpan(s.copy(), 373.15, 1.0, time2=time2)
    assert (q.errorhandling.errstat, message()) == (-2, "Non-finite input in uexpan_prony.")
    np.testing.assert_array_equal(svar, s)
    assert not expan.any() and not dexpandt.any()


def test_uexpan_reads_the_temperature_at_the_end_of_the_increment():
    # temp(1) below 0 K with an increment that ends at 5 K: the cure law reads 5 K, the point is taken
    expan, _, svar = q.toplevel.uexpan_prony([-5.0, 10.0], [1.0, 1.0], 0.2, np.zeros(1), np.zeros(1),
                                             cure_history_state(510), "RESIN", 1)
    assert q.errorhandling.errstat == 0
    assert svar[3] == 0.9 and np.isfinite(expan).all()


@pytest.mark.parametrize("n", [1, 10, 100])
def test_held_strain_relaxes_at_first_order_in_the_increment(n):
    """A strain held over one shifted relaxation time, cut into n increments.

    Each increment is a backward-Euler step of the internal variable, so after
    n steps of dt = tau*a/n the relaxed fraction is 1 - (1 + 1/n)^-n, against
    1 - 1/e for the series itself: 20.90 %, 2.79 % and 0.290 % short of it.
    """
    g, eps, temp = 0.3, 1e-3, 400.0
    a = shift_factor(temp, 330.0, *SHIFT)
    props = prony_props([[(g, 1.0 / a)], [], [], [], []])
    svar = np.zeros(510)
    svar[2] = 330.0
    stress, strain = np.zeros(6), np.zeros(6)
    step = np.array([eps, 0, 0, 0, 0, 0])
    for k in range(n):
        args = umat_args(stress, svar, strain, step if k == 0 else np.zeros(6), props, temp=temp,
                         dtime=1.0 / n, name="RESIN", kinc=k + 1)
        stress, svar = q.toplevel.umat_prony(*args)[:2]
        strain = strain + (step if k == 0 else 0)
    relaxed = (C0["c11"] * eps - stress[0]) / (g * C0["c11"] * eps)
    assert relaxed == pytest.approx(1 - (1 + 1 / n) ** -n, rel=1e-9)
    assert 1 - relaxed / (1 - math.exp(-1)) == pytest.approx([0.2090, 0.02794, 0.002898][[1, 10, 100].index(n)], rel=1e-3)


# --- the pole of the shift function ------------------------------------------------------------------
POLE = (17.4, 51.6, 1000.0, -60.0)        # dT < -C2: the WLF pole T = Tg - C2 = 278.4 K lies above Tref = 270 K


@pytest.mark.parametrize("shift, group", [
    (POLE, 1),
    ((17.4, 51.6, 1000.0, -51.6), 1),      # dT = -C2: the pole at Tref itself, and 0/0 in the Arrhenius branch
    (SHIFT + (8.0, 60.0, 600.0, -75.0), 2),
    ((17.4, np.nan, 1000.0, 10.0), 1),
])
@pytest.mark.parametrize("temp", [279.0, 278.4, 278.0, 300.0])
def test_a_shift_group_with_its_pole_in_range_is_refused(shift, group, temp):
    """Within 2.8 K above the pole the factor overflowed (stress not-a-number, errstat 0); just below it,
    log10 of the vanished factor put -inf into state 509 and the next call refused the point's own state. Such
    a group has its pole in range whatever Tg: refused at every temperature that reads the master curve."""
    q.materialdata.cuprops = np.asfortranarray(cure_sets(shift=shift)[:, :, None, None])
    props = prony_props([[(0.3, 2.0)], [], [], [], []])
    svar = np.zeros(510)
    svar[2] = 330.0
    svar[8] = 0.5
    args = umat_args(np.ones(6), svar.copy(), np.full(6, 1e-4), np.full(6, 1e-4), props, temp=temp, name="RESIN")
    stress, svar_out, ddsdde = q.toplevel.umat_prony(*args)[:3]
    what = "not finite" if np.isnan(shift).any() else "has its pole in range (dT <= -C2)"
    assert (q.errorhandling.errstat, message()) == (-2, f"umat_prony: shift group {group} of curing set 8 {what}.")
    assert q.errorhandling.errintv[:2].tolist() == [8, group]
    np.testing.assert_array_equal(svar_out, svar)
    assert not stress.any() and not ddsdde.any()


@pytest.mark.parametrize("shift, temp, x", [
    ((17.4, 51.6, 1e6, 10.0), 274.0, (1 / 274.0 - 1 / 340.0) * 1e6 - 17.4 * 10.0 / 61.6),   # 10^525: overflows
    ((1000.0, 51.6, 1000.0, 10.0), 500.0, -1000.0 * 170.0 / 221.6),                       # 10^-767: vanishes
])
def test_a_shift_factor_beyond_the_doubles_is_taken_as_its_limit(shift, temp, x):
    """Far from any pole a factor can still leave the doubles: an infinite one holds a term with memory over
    the increment (its relaxation time is infinite), a vanished one relaxes it at once. The state keeps log10
    of the factor, finite; it once held -inf, or the stress not-a-number."""
    q.materialdata.cuprops = np.asfortranarray(cure_sets(shift=shift)[:, :, None, None])
    terms = [[(0.3, 2.0), (0.1, 0.0)], [], [], [], []]
    props = prony_props(terms)
    g, eps, q_old, dt = 0.3, 1e-3, 0.5, 0.1
    svar = np.zeros(510)
    svar[2] = 330.0
    svar[8] = q_old
    de = np.array([eps, 0, 0, 0, 0, 0])
    args = umat_args(np.zeros(6), svar.copy(), np.zeros(6), de, props, temp=temp, dtime=dt, name="RESIN")
    stress, svar_out, ddsdde = q.toplevel.umat_prony(*args)[:3]
    assert q.errorhandling.errstat == 0 and np.isfinite(svar_out).all()
    assert svar_out[508] == pytest.approx(x, rel=1e-12) and svar_out[509] == pytest.approx(x, rel=1e-12)
    held = x > 0
    q11 = q_old if held else g * C0["c11"] * eps                # the limits of (q tau a + dt g C e)/(tau a + dt)
    assert svar_out[8] == pytest.approx(q11, rel=1e-12)
    assert svar_out[9] == pytest.approx(0.1 * C0["c11"] * eps, rel=1e-12)      # no memory: relaxed either way
    assert stress[0] == pytest.approx(C0["c11"] * eps - (q11 - q_old) - 0.1 * C0["c11"] * eps, rel=1e-12)
    assert ddsdde[0, 0] == pytest.approx(C0["c11"] * (1 - 0.1 - (0.0 if held else g)), rel=1e-12)
