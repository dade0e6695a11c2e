"""Shokrieh ply parameters at a temperature, fatigue life and allowable cycle jump."""
import math

import numpy as np
import pytest

import _qwelta as q
from error_support import message

ft = q.fatigue
L4 = math.log10(4.0)
NAMES = ("eprops", "xfprops", "epsfprops", "alpha_t", "alpha_c", "beta_t", "beta_c", "lambda", "gamma",
         "a", "b", "u", "v", "eta", "degr_fac")


def parameter_set(scale, temperature):
    """A 74-entry set with distinct, positive values (compressive strengths entered positive)."""
    s = np.array([scale * (1.0 + 0.01 * k) for k in range(1, 75)])
    s[73] = temperature
    return s


def props_of(set1, set2, degr_fac=0.05, law=None):
    p = np.concatenate([set1, set2, [0.0, degr_fac]])
    return p if law is None else np.concatenate([p, law])


def expected_outputs(s, degr_fac):
    """The outputs taken from one set, by the layout of the set (1-based entries)."""
    e = lambda k: s[k - 1]
    eprops = np.array([e(k) for k in range(1, 10)])
    xf = np.array([e(10), -e(13), e(11), -e(14), e(12), -e(15), e(16), e(17), e(18)])
    modulus = [1, 1, 2, 2, 3, 3, 4, 5, 6]
    return {
        "eprops": eprops, "xfprops": xf, "epsfprops": xf / eprops[[m - 1 for m in modulus]],
        "alpha_t": [e(k) for k in (19, 21, 23, 25, 26, 27)], "alpha_c": [e(k) for k in (20, 22, 24, 25, 26, 27)],
        "beta_t": [e(k) for k in (28, 30, 32, 34, 35, 36)], "beta_c": [e(k) for k in (29, 31, 33, 34, 35, 36)],
        "lambda": [e(k) for k in range(37, 43)], "gamma": [e(k) for k in range(43, 49)],
        "a": [e(k) for k in range(49, 60, 2)], "b": [e(k) for k in range(50, 61, 2)],
        "u": [e(k) for k in range(62, 68)], "v": [e(k) for k in range(68, 74)],
        "eta": e(61), "degr_fac": degr_fac,
    }


def properties(props, temp, **kw):
    return dict(zip(NAMES, ft.getshokriehproperties(props, temp, **kw)))


def assert_outputs(got, expected):
    for name in NAMES:
        np.testing.assert_allclose(got[name], expected[name], rtol=1e-14, err_msg=name)


COLD, HOT = parameter_set(100.0, 293.0), parameter_set(200.0, 353.0)
HALF = (COLD + HOT) / 2


@pytest.mark.parametrize("swap", [False, True])
@pytest.mark.parametrize("temp, source", [(323.0, HALF), (250.0, COLD), (400.0, HOT), (293.0, COLD),
                                          (353.0, HOT)])
def test_sets_are_interpolated_by_temperature_in_either_order(temp, source, swap):
    props = props_of(HOT, COLD) if swap else props_of(COLD, HOT)
    assert_outputs(properties(props, temp), expected_outputs(source, 0.05))


OTHER = parameter_set(300.0, 293.0)


@pytest.mark.parametrize("temp, source", [(250.0, OTHER), (293.0, OTHER), (400.0, COLD)])
def test_sets_of_one_temperature(temp, source):
    # Sets of one temperature are exchanged; at that temperature the first column serves, with no 0/0.
    assert_outputs(properties(props_of(COLD, OTHER), temp), expected_outputs(source, 0.05))


def test_compressive_strengths_and_failure_strains_are_negative():
    r = properties(props_of(COLD, HOT), 300.0)
    assert np.all(r["xfprops"][[1, 3, 5]] < 0) and np.all(r["epsfprops"][[1, 3, 5]] < 0)
    assert np.all(r["xfprops"][[0, 2, 4, 6, 7, 8]] > 0)


def law(q_=0.0, r_=0.0, s_=1.0, t_keep=0.0, tg=373.15, e_limit=0.5, e_exp=2.0, e3=0.8, m3=3.0):
    return np.array([q_, r_, s_, t_keep, tg, e_limit, e_exp, e3, m3])


def test_law_keeps_the_lower_set_below_its_temperature():
    # 323 K lies between the sets, but the matrix moduli keep the lower set up to 330 K.
    r = properties(props_of(COLD, HOT, law=law(t_keep=330.0)), 323.0)
    np.testing.assert_array_equal(r["eprops"][1:6], COLD[1:6])
    np.testing.assert_allclose(r["eprops"][6:], HALF[6:9], rtol=1e-14)     # Poisson ratios interpolated


def law_moduli(set1, set2, lw, temp):
    """E1 .. G23 by the temperature law, written from its description: below 293 K the lower set up to
    props(154) (matrix) or its temperature (fibre), then the quadratic factor (matrix) or the line through
    both sets (fibre); from 293 K on each modulus falls from its 293 K value towards its limit (props(156)
    or e3 times set 1) as exp(-x^m), x = (T - 273.15)/(tg - 273.15), decays."""
    q_, r_, s_, t_keep, tg, e_limit, e_exp, e3, m3 = lw
    lo, hi = (set1, set2) if set2[73] > set1[73] else (set2, set1)
    t1, t2 = lo[73], hi[73]
    quadratic = lambda t: q_ * (t - 273.15) ** 2 + r_ * (t - 273.15) + s_
    line = lambda t: lo[0] + (hi[0] - lo[0]) * (t - t1) / (t2 - t1)
    decay = lambda t, m: np.exp(-((t - 273.15) / (tg - 273.15)) ** m)
    fall = lambda start, limit, m: limit + (start - limit) * decay(temp, m) / decay(293.0, m)
    if temp <= t_keep:
        matrix = lo[1:6]
    elif temp < 293.0:
        matrix = quadratic(temp) * set1[1:6]
    else:
        matrix = fall(quadratic(293.0), e_limit, e_exp) * set1[1:6]
    if temp <= t1:
        fibre = lo[0]
    elif temp <= 293.0:
        fibre = line(temp)
    else:
        fibre = fall(lo[0] if t1 >= 293.0 else line(293.0), e3 * set1[0], m3)
    return np.concatenate([[fibre], matrix])


SWEEP = np.concatenate([np.linspace(292.0, 294.0, 41), [293.0 - 1e-6, 293.0, 293.0 + 1e-6], np.linspace(295.0, 700.0, 28)])
LAWS = {
    "sets at 293 and 353 K": (COLD, HOT, law(q_=1e-4, r_=2e-3, s_=0.9, tg=373.15, e_limit=0.3, e3=0.8)),
    "sets exchanged": (HOT, COLD, law(q_=1e-4, r_=2e-3, s_=0.9, tg=400.0, e_limit=0.5, e_exp=1.5, e3=0.7, m3=2.0)),
    "lower set at 250 K": (parameter_set(100.0, 250.0), parameter_set(200.0, 350.0), law(q_=-2e-4, s_=1.05)),
}


@pytest.mark.parametrize("set1, set2, lw", LAWS.values(), ids=LAWS.keys())
def test_law_moduli_across_room_temperature(set1, set2, lw):
    props = props_of(set1, set2, law=lw)
    got = np.array([properties(props, t)["eprops"][:6] for t in SWEEP])
    expected = np.array([law_moduli(set1, set2, lw, t) for t in SWEEP])
    np.testing.assert_allclose(got, expected, rtol=1e-12)
    # No jump at 293 K, and above it each modulus only moves towards its limit, never past it.
    below, at, above = got[41:44]
    np.testing.assert_allclose(above, below, rtol=1e-7)
    np.testing.assert_allclose(at, below, rtol=1e-7)
    limits = np.concatenate([[lw[7] * set1[0]], lw[5] * set1[1:6]])
    distance = got[42:] - limits
    assert np.all(np.diff(np.abs(distance), axis=0) <= 0.0) and np.all(distance * distance[0] >= 0.0)


@pytest.mark.parametrize("swap", [False, True])
def test_law_above_room_temperature_scales_set_one(swap):
    set1, set2 = (HOT, COLD) if swap else (COLD, HOT)
    lw = law(q_=1e-4, r_=2e-3, s_=0.9)
    temp = 323.0
    r = properties(props_of(set1, set2, law=lw), temp)
    e2 = 1e-4 * 19.85 ** 2 + 2e-3 * 19.85 + 0.9
    left = lambda m: math.exp(-((temp - 273.15) / 100.0) ** m) / math.exp(-(19.85 / 100.0) ** m)
    matrix = (0.5 + (e2 - 0.5) * left(2.0)) * set1[1:6]       # set 1, whatever its temperature
    fibre = 0.8 * set1[0] + (COLD[0] - 0.8 * set1[0]) * left(3.0)   # from the lower set, at 293 K
    np.testing.assert_allclose(r["eprops"][1:6], matrix, rtol=1e-13)
    np.testing.assert_allclose(r["eprops"][0], fibre, rtol=1e-13)
    # The failure strains follow the new moduli; the strengths do not.
    np.testing.assert_allclose(r["xfprops"], expected_outputs(HALF, 0.05)["xfprops"], rtol=1e-14)
    np.testing.assert_allclose(r["epsfprops"][[0, 2, 6]], r["xfprops"][[0, 2, 6]] / r["eprops"][[0, 1, 3]],
                               rtol=1e-14)


def test_law_below_room_temperature():
    lo, hi = parameter_set(100.0, 250.0), parameter_set(200.0, 350.0)
    lw = law(q_=1e-4, r_=-2e-3, s_=1.1, t_keep=260.0)
    temp = 280.0
    r = properties(props_of(lo, hi, law=lw), temp)
    dt = temp - 273.15
    np.testing.assert_allclose(r["eprops"][1:6], (1e-4 * dt * dt - 2e-3 * dt + 1.1) * lo[1:6], rtol=1e-13)
    line = lo[0] + (hi[0] - lo[0]) * (temp - 250.0) / 100.0      # the fibre modulus on the line of both sets
    np.testing.assert_allclose(r["eprops"][0], line, rtol=1e-14)


@pytest.mark.parametrize("extra", [-50, -1, 1, 8])
def test_short_property_vectors_are_refused(record, extra):
    props = np.ones(150 + extra)
    r = properties(props, 300.0)
    assert record.errstat == -2
    assert message() == "getshokriehproperties: Shokrieh props need 150 or at least 159 entries."
    for name in NAMES:
        assert np.all(np.asarray(r[name]) == 0.0), name


def test_more_than_159_entries_are_accepted(record):
    r = properties(np.concatenate([props_of(COLD, HOT, law=law()), [7.0, 7.0]]), 250.0)
    assert record.errstat == 0
    np.testing.assert_array_equal(r["eprops"][1:6], COLD[1:6])


# ---- fatigue life --------------------------------------------------------------------------------

def life_closed_form(lo, hi, c, u, v, a, b):
    lo, hi = (x if x != 0.0 else 1e-8 for x in (lo, hi))
    q_, z = (lo + hi) / 2, (hi - lo) / 2
    f = min(z / ((1 - q_) ** u * (c + q_) ** v), a * 10 ** b)
    return 10 ** (math.log10(f / a) / b)


@pytest.mark.parametrize("lo, hi, c, u, v, a, b", [
    (0.0, 0.5, 1.0, 0.0, 0.0, 1.0, -0.1),
    (0.1, 0.6, 0.8, 1.5, 0.7, 1.2, -0.08),
    (-0.3, 0.4, 1.4, 1.0, 1.0, 0.9, -0.12),
])
def test_fatigue_life_matches_the_constant_life_relation(lo, hi, c, u, v, a, b):
    got = ft.getfatiguelifeshokrieh(lo, hi, 0.0, 0.0, c, u, v, a, b, 0.0)
    assert got == pytest.approx(life_closed_form(lo, hi, c, u, v, a, b), rel=1e-12)


def test_fatigue_life_worked_case():
    # f = 0.25 of a cycle from 0 to 0.5: about 1.05 million cycles.
    assert ft.getfatiguelifeshokrieh(0.0, 0.5, 0.0, 0.0, 1.0, 0.0, 0.0, 1.0, -0.1, 0.0) == \
        pytest.approx(10 ** (math.log10(0.25) / -0.1), rel=1e-6)   # the bottom of 0 counts as 1e-8


def test_fatigue_life_is_at_least_ten_cycles():
    assert ft.getfatiguelifeshokrieh(0.0, 1.9, 0.0, 0.0, 1.0, 0.0, 0.0, 1.0, -0.1, 0.0) == pytest.approx(10.0)


@pytest.mark.parametrize("u, v", [(1.5, 0.7), (2.0, 1.0), (1.0, 2.5)])
def test_fatigue_life_past_either_strength_is_the_floor(u, v):
    # Means swept through the tensile strength (q = 1) and, in compression,
    # through -c: short of them the relation's closed form, at and past them
    # the life of 10 cycles, never NaN, never rising with the mean.
    c, a, b, z = 0.8, 1.0, -0.1, 0.05
    means = np.concatenate([np.linspace(0.90, 1.30, 81), -np.linspace(0.70, 1.20, 101)])
    lives = np.array([ft.getfatiguelifeshokrieh(m - z, m + z, 0.0, 0.0, c, u, v, a, b, 0.0) for m in means])
    assert np.isfinite(lives).all()
    inside = (means < 1.0) & (means > -c)
    expect = [life_closed_form(m - z, m + z, c, u, v, a, b) for m in means[inside]]
    assert lives[inside] == pytest.approx(expect, rel=1e-12)
    assert lives[~inside] == pytest.approx(10.0, rel=1e-12)
    tension = lives[means > 0]
    assert (np.diff(tension) <= 0).all()


def test_fatigue_life_of_an_endless_curve_is_capped():
    # A nearly flat curve and a tiny amplitude: a life above the largest double.
    assert ft.getfatiguelifeshokrieh(0.1, 0.1000001, 0.0, 0.0, 1.0, 0.0, 0.0, 1.0, -1e-3, 0.0) == \
        1.7976931348623157e308


LIFE = dict(sbottom_t=0.1, speak_t=0.6, xctratio=0.8, u=1.5, v=0.7, a=1.2, b=-0.08)
LIFE_ORDER = ("sbottom_t", "speak_t", "xctratio", "u", "v", "a", "b")


def life(**kw):
    p = {**LIFE, **kw}
    return ft.getfatiguelifeshokrieh(p["sbottom_t"], p["speak_t"], 0.0, 0.0, *(p[k] for k in LIFE_ORDER[2:]), 0.0)


@pytest.mark.parametrize("argument, bad, text", [
    ("speak_t", math.nan, "Stress speak_t not a finite number"),       # gave 1.8e308 cycles, an endless life
    ("sbottom_t", -math.inf, "Stress sbottom_t not a finite number"),
    ("xctratio", 0.0, "Strength ratio xctratio not a positive finite number"),
    ("xctratio", math.nan, "Strength ratio xctratio not a positive finite number"),
    ("u", math.inf, "Exponent u not a finite number"),
    ("v", math.nan, "Exponent v not a finite number"),
    ("a", 0.0, "Life curve a not a positive finite number"),          # gave NaN
    ("a", -1.0, "Life curve a not a positive finite number"),
    ("b", 0.0, "Life curve b not a negative finite number"),          # gave 0 cycles
    ("b", 0.1, "Life curve b not a negative finite number"),          # gave 3.8e-9 cycles
    ("b", -math.inf, "Life curve b not a negative finite number"),
])
def test_fatigue_life_outside_the_relation_is_refused(record, argument, bad, text):
    assert life(**{argument: bad}) == 0.0
    assert record.errstat == -2
    assert message() == f"{text} in GetFatigueLifeShokrieh"


def test_fatigue_life_reads_a_negative_strength_ratio_as_its_magnitude(record):
    assert life(xctratio=-0.8) == life(xctratio=0.8) == pytest.approx(
        life_closed_form(0.1, 0.6, 0.8, 1.5, 0.7, 1.2, -0.08), rel=1e-12)
    assert record.errstat == 0


# ---- allowable cycle jump ------------------------------------------------------------------------

def curve_crossing(start, floor, target, p, r, log_nf):
    """The cycle count at which (1 - rho^r)^(1/p) (start - floor) + floor falls to target,
    rho = (log10 N + L4)/(log_nf + L4), found by bisection on log10 N."""
    value = lambda lg: (1 - ((lg + L4) / (log_nf + L4)) ** r) ** (1 / p) * (start - floor) + floor
    lo, hi = -L4, log_nf
    for _ in range(200):
        mid = (lo + hi) / 2
        lo, hi = (mid, hi) if value(mid) > target else (lo, mid)
    return 10 ** ((lo + hi) / 2)


JUMP = dict(ft=1.0, fc=1.2, f0=1.0, e0=1.0, eps_f=1.0, a=1.0, b=-0.1, u=1.0, v=1.0, nm=0.0,
            alpha=1.5, beta=2.0, gamma=1.2, lambda_=3.0, x_n=0.95, e_n=0.97, de=0.5, df=0.8, degr_fac=0.1,
            njimp_dtol=0.9)


def jump(speak, sbottom, **kw):
    p = {**JUMP, **kw}
    args = [p[k] for k in ("ft", "fc", "f0", "e0", "eps_f", "a", "b", "u", "v", "nm", "alpha", "beta", "gamma",
                           "lambda_", "x_n", "e_n", "de", "df", "degr_fac", "njimp_dtol")]
    sb = np.array(sbottom)
    return ft.allowablecyclejump(speak, sb, *args), sb


@pytest.mark.parametrize("speak, sbottom, nm", [(0.6, 0.1, 0.0), (0.4, -0.3, 2e-7), (0.8, 0.5, 1e-3)])
def test_jump_below_unit_peak_uses_a_life_of_1e8(speak, sbottom, nm):
    cj, _ = jump(speak, sbottom, nm=nm)
    smax = max(abs(speak), abs(sbottom))
    n_strength = curve_crossing(1.0, smax, 0.9 * 0.95, 1.5, 2.0, 8.0)
    n_stiffness = curve_crossing(1.0, smax, 0.9 * 0.97, 1.2, 3.0, 8.0)
    assert cj == pytest.approx(min(n_strength, n_stiffness) - max(1.0, 1e8 * nm), rel=1e-9)


@pytest.mark.parametrize("speak, sbottom, ft_, fc, log_nf", [
    # amplitude 0.15 and mean 1.35 over ft = 2 (c = 1): f = 0.075 / (0.325 * 1.675), a long life
    (1.5, 1.2, 2.0, 2.0, math.log10(0.075 / (0.325 * 1.675)) / -0.1),
    # amplitude 1.35, mean 0.15, c = 1.2: f = 1.35 / (0.85 * 1.35) lies above 10^b, the curve at 10 cycles
    (1.5, -1.2, 1.0, 1.2, 1.0),
])
def test_jump_above_unit_peak_takes_the_smaller_of_f_and_the_ten_cycle_value(speak, sbottom, ft_, fc, log_nf):
    nm = 0.05
    cj, _ = jump(speak, sbottom, ft=ft_, fc=fc, f0=2.0, e0=3.0, eps_f=1.5, x_n=1.9, e_n=2.9, nm=nm)
    smax = max(abs(speak), abs(sbottom))
    n_strength = curve_crossing(2.0, smax, 0.9 * 1.9, 1.5, 2.0, log_nf)
    n_stiffness = curve_crossing(3.0, smax / 1.5, 0.9 * 2.9, 1.2, 3.0, log_nf)
    assert cj == pytest.approx(min(n_strength, n_stiffness) - max(1.0, 10**log_nf * nm), rel=1e-9)


def test_fully_degraded_component_allows_1e8_cycles():
    cj, sb = jump(0.6, 0.0, df=0.1, degr_fac=0.1, a=-1.0)
    assert cj == 1e8
    assert sb == 0.0          # returned before the zero guard


def test_zero_bottom_is_written_back():
    _, sb = jump(0.6, 0.0)
    assert sb == 1e-8
