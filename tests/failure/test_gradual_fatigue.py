"""Gradual fatigue degradation of one ply stress component over a block of cycles."""
import math

import numpy as np
import pytest

import _qwelta as q
from error_support import message
from fatigue_reference import cycles_at

HUGE = 1.7976931348623157e308
L4 = math.log10(4.0)

STATE = ("speak_t", "sbottom_t", "speak_c", "sbottom_c", "nm", "de", "df_t", "df_c", "cjump_nf")


def degrade(speak_t=0.5, sbottom_t=0.1, speak_c=None, sbottom_c=None, *, xctratio=1.0, a=1.0, b=-0.1, u=0.0,
            v=0.0, nm=0.0, n=1000.0, cjimp=1000.0, alpha_t=2.0, alpha_c=1.5, beta_t=3.0, beta_c=0.5, gamma=1.5,
            lam=0.7, de=1.0, df_t=1.0, df_c=1.0, degr_fac=0.1, dmgflag=1, isshear=0, noel=0, cjump_nf=-5.0,
            lim=0.05):
    """One call; returns the in-place arguments after it."""
    speak_c = speak_t if speak_c is None else speak_c
    sbottom_c = sbottom_t if sbottom_c is None else sbottom_c
    st = {k: np.array(float(x)) for k, x in zip(STATE, (speak_t, sbottom_t, speak_c, sbottom_c, nm, de, df_t,
                                                         df_c, cjump_nf))}
    assert q.degradation.gradualdegradation(
        st["speak_t"], st["sbottom_t"], st["speak_c"], st["sbottom_c"], xctratio, a, b, u, v, st["nm"], n, cjimp,
        alpha_t, alpha_c, beta_t, beta_c, gamma, lam, st["de"], st["df_t"], st["df_c"], degr_fac, dmgflag, isshear,
        noel, st["cjump_nf"], lim) is None
    return {k: float(x) for k, x in st.items()}


def life(z, qm, a=1.0, b=-0.1, u=0.0, v=0.0, c=1.0):
    """Cycles to failure from the constant-life relation and the power-law S-N curve f = a N**b."""
    f = min(z / ((1 - qm) ** u * (c + qm) ** v), a * 10 ** b)
    return (f / a) ** (1 / b)


def residual(cycles, nf, p, r, s):
    """Normalised residual curve: 1 at a quarter cycle, s at nf cycles."""
    x = (math.log10(cycles) + L4) / (math.log10(nf) + L4)
    return (1 - x ** r) ** (1 / p) * (1 - s) + s


def test_zero_stresses_are_guarded(record):
    r = degrade(0.0, 0.0, 0.0, 0.0, nm=0.2)
    assert [r[k] for k in STATE[:4]] == [1e-8] * 4
    assert record.errstat == 0


@pytest.mark.parametrize("peak, bottom, u, v, c", [
    (0.5, 0.1, 0.0, 0.0, 1.0),      # f = amplitude 0.2
    (0.5, 0.1, 1.0, 1.0, 1.5),      # mean-stress exponents
    (0.6, -0.2, 0.5, 2.0, 0.8),
])
def test_life_fraction_grows_by_the_block_over_the_life(peak, bottom, u, v, c):
    nf = life((peak - bottom) / 2, (peak + bottom) / 2, u=u, v=v, c=c)
    r = degrade(peak, bottom, u=u, v=v, xctratio=-c, nm=0.01, cjimp=1000.0)
    assert r["nm"] == pytest.approx(0.01 + 1000.0 / nf, rel=1e-12)


def test_life_is_at_least_ten_cycles():
    # f = 0.95 lies above the S-N value at 10 cycles, 10**-0.1.
    r = degrade(1.9, 0.0, cjimp=2.0)
    assert r["nm"] == pytest.approx(0.2, rel=1e-7)


def test_published_life():
    r = degrade(0.5, 0.0, cjimp=1.0)
    assert 1.0 / r["nm"] == pytest.approx(1.05e6, rel=1e-2)


@pytest.mark.parametrize("isshear", [0, 1])
def test_life_fraction_in_tension_follows_the_residual_curves(isshear):
    nf = life(0.2, 0.3)
    r = degrade(0.5, 0.1, nm=0.0, cjimp=5.0e5, df_c=0.99, isshear=isshear)
    s, rel = 0.5, 5.0e5
    df_t = residual(rel, nf, 2.0, 3.0, s)
    assert r["df_t"] == pytest.approx(df_t, rel=1e-12)
    assert r["de"] == pytest.approx(residual(rel, nf, 1.5, 0.7, s), rel=1e-12)
    assert r["df_c"] == (0.99 if isshear else pytest.approx(min(0.99, df_t), rel=1e-12))
    assert r["cjump_nf"] == -5.0


def test_life_fraction_in_compression_follows_the_residual_curves():
    nf = life(0.2, -0.3)
    # peak -0.1, bottom -0.5: stress ratio 5, trough 0.5 of the compressive strength
    r = degrade(-0.1, -0.5, nm=0.0, cjimp=5.0e5, df_t=0.99)
    s, rel = 0.5, 5.0e5
    df_c = residual(rel, nf, 1.5, 0.5, s)
    assert r["df_c"] == pytest.approx(df_c, rel=1e-12)
    assert r["de"] == pytest.approx(residual(rel, nf, 1.5, 0.7, s), rel=1e-12)
    assert r["df_t"] == pytest.approx(min(0.99, df_c), rel=1e-12)


# A shear stress has no sign: a shear cycle ages as its mirror image, through the tensile curves.
MIRRORED = [((0.5, 0.0), (0.0, -0.5)), ((0.5, 0.1), (-0.1, -0.5)), ((0.4, -0.2), (0.2, -0.4)),
            ((0.3, -0.3), (0.3, -0.3))]


@pytest.mark.parametrize("dmgflag", [1, 2])
@pytest.mark.parametrize("cycle, mirror", MIRRORED)
def test_shear_cycles_of_either_sign_age_alike(dmgflag, cycle, mirror):
    # Tensile and compressive exponents differ (alpha 2.0 / 1.5, beta 3.0 / 0.5) and u != v: a sign would show.
    kw = dict(isshear=1, dmgflag=dmgflag, u=0.5, v=1.5, nm=0.05, n=4.0e4, cjimp=2.0e4, de=0.95, df_t=0.9, df_c=0.9)
    keys = ("nm", "de", "df_t", "df_c", "cjump_nf")
    r, m = degrade(*cycle, **kw), degrade(*mirror, **kw)
    assert [r[k] for k in keys] == [m[k] for k in keys]


def test_a_negative_shear_cycle_degrades_its_one_strength_at_its_own_level():
    # 0 -> -0.5 over the shear strength, first block: the tensile curves at 0.5, and the strength
    # of the other sense is no second factor of a shear component.
    s, cj = 0.5, 2.0e4
    nf = life((s - 1e-8) / 2, (s + 1e-8) / 2)              # a zero extreme stands for 1e-8
    r = degrade(0.0, -0.5, dmgflag=2, n=cj, cjimp=cj, isshear=1)
    assert r["nm"] == pytest.approx(cj / nf, rel=1e-12)
    assert r["df_t"] == pytest.approx(residual(cj, nf, 2.0, 3.0, s), rel=1e-12)
    assert r["de"] == pytest.approx(residual(cj, nf, 1.5, 0.7, s), rel=1e-12)
    assert r["df_c"] == 1.0


@pytest.mark.parametrize("peak, bottom", [(0.5, 0.1), (-0.1, -0.5)])   # tension, compression
@pytest.mark.parametrize("start, expected", [
    ((0.5, 0.6, 0.05), (0.1, 0.1, 0.05)),     # a lower stiffness is kept in both senses
    ((0.05, 0.07, 0.5), (0.05, 0.07, 0.1)),   # so are lower strengths
    ((1.0, 1.0, 1.0), (0.1, 0.1, 0.1)),
])
def test_consumed_life_degrades_fully_and_no_factor_rises(peak, bottom, start, expected):
    df_t, df_c, de = start
    r = degrade(peak, bottom, nm=1.0, cjimp=10.0, de=de, df_t=df_t, df_c=df_c, degr_fac=0.1)
    assert r["nm"] > 1.0
    assert (r["df_t"], r["df_c"], r["de"]) == expected


def test_reversed_cycle_is_governed_by_the_larger_side():
    # peak 0.3, bottom -0.2 in tension; the compression-normalised trough 0.45 governs
    nf = life(0.25, 0.05)
    r = degrade(0.3, -0.2, 0.2, -0.45, nm=0.0, cjimp=1.0e3)
    assert r["df_c"] == pytest.approx(residual(1.0e3, nf, 1.5, 0.5, 0.45), rel=1e-12)


def test_constant_stress_changes_nothing():
    r = degrade(0.5, 0.5, nm=0.3, de=0.9, df_t=0.8, df_c=0.7)
    assert (r["nm"], r["de"], r["df_t"], r["df_c"]) == (0.3, 0.9, 0.8, 0.7)


# Equivalent-cycle method


def test_first_block_and_permitted_jump_in_tension():
    nf = life(0.2, 0.3)
    s, cj = 0.5, 2.0e4
    r = degrade(0.5, 0.1, dmgflag=2, n=cj, cjimp=cj, lim=0.05)
    assert r["nm"] == pytest.approx(cj / nf, rel=1e-12)
    assert r["df_t"] == pytest.approx(residual(cj, nf, 2.0, 3.0, s), rel=1e-12)
    assert r["df_c"] == pytest.approx(residual(cj, nf, 1.5, 0.5, 0.1), rel=1e-12)   # at the trough 0.1
    assert r["de"] == pytest.approx(residual(cj, nf, 1.5, 0.7, s), rel=1e-12)
    # After the permitted jump the tensile strength has fallen by lim.
    reached = cj + r["cjump_nf"]
    assert residual(reached, nf, 2.0, 3.0, s) == pytest.approx(r["df_t"] - 0.05, rel=1e-10)


def test_first_block_in_compression_with_matched_exponents():
    nf = life(0.2, -0.3)
    s, cj = 0.5, 2.0e4
    r = degrade(-0.1, -0.5, dmgflag=2, n=cj, cjimp=cj, gamma=2.0, lam=3.0, lim=0.05)
    df_c = residual(cj, nf, 1.5, 0.5, s)
    df_t = residual(cj, nf, 2.0, 3.0, 0.1)
    assert (r["df_c"], r["df_t"]) == (pytest.approx(df_c, rel=1e-12), pytest.approx(df_t, rel=1e-12))
    assert r["de"] == pytest.approx((df_t + df_c) / 2, rel=1e-12)   # stiffness exponents equal the tensile ones
    assert residual(cj + r["cjump_nf"], nf, 1.5, 0.5, s) == pytest.approx(df_c - 0.05, rel=1e-10)


def test_later_block_continues_from_the_equivalent_cycles():
    nf = life(0.2, 0.3)
    first = degrade(0.5, 0.1, dmgflag=2, n=3.0e4, cjimp=3.0e4)
    r = degrade(0.5, 0.1, dmgflag=2, n=5.0e4, cjimp=2.0e4, df_t=first["df_t"], df_c=first["df_c"], de=first["de"])
    assert r["nm"] == pytest.approx(5.0e4 / nf, rel=1e-9)
    assert r["df_t"] == pytest.approx(residual(5.0e4, nf, 2.0, 3.0, 0.5), rel=1e-10)


def test_consumed_life_keeps_its_value_when_the_peak_drops():
    cj = 2.0e4
    first = degrade(0.5, 0.1, dmgflag=2, n=cj, cjimp=cj)
    # A block at the lower peak 0.3: its equivalent cycles from the present tensile strength.
    nf = life(0.1, 0.2)
    n_eq = cycles_at(first["df_t"], nf, 2.0, 3.0, 0.3)
    assert (n_eq + cj) / nf < first["nm"]                       # recomputed, the fraction would fall
    r = degrade(0.3, 0.1, dmgflag=2, n=2 * cj, cjimp=cj, nm=first["nm"], de=first["de"], df_t=first["df_t"],
                df_c=first["df_c"])
    assert r["nm"] == first["nm"]
    assert r["df_t"] == pytest.approx(residual(n_eq + cj, nf, 2.0, 3.0, 0.3), rel=1e-10)
    assert r["df_t"] < first["df_t"]


@pytest.mark.parametrize("cycle", [(0.5, 0.1), (-0.1, -0.5)])
def test_consumed_life_never_falls_under_constant_amplitude(cycle):
    st = dict(nm=0.0, de=1.0, df_t=1.0, df_c=1.0)
    for k in range(1, 30):
        r = degrade(*cycle, dmgflag=2, n=k * 1.0e4, cjimp=1.0e4, **st)
        assert r["nm"] >= st["nm"]
        assert r["df_t"] <= st["df_t"] and r["df_c"] <= st["df_c"] and r["de"] <= st["de"]
        st = {key: r[key] for key in st}
    assert st["nm"] == pytest.approx(29 * 1.0e4 / life(0.2, 0.3 if cycle[0] > 0 else -0.3), rel=1e-9)


def test_a_spent_life_fraction_is_not_lowered():
    r = degrade(dmgflag=2, nm=1.3, df_t=0.1)
    assert (r["nm"], r["cjump_nf"]) == (1.3, HUGE)


def test_first_block_caps_the_life_fraction():
    r = degrade(0.5, 0.1, dmgflag=2, n=1e9, cjimp=1e9, de=0.9, df_t=0.9, df_c=0.9)
    assert r["nm"] == 1.0
    assert (r["df_t"], r["de"], r["df_c"]) == (0.1, 0.1, 0.9)


@pytest.mark.parametrize("factors", [(0.1, 1.0, 1.0), (1.0, 0.05, 1.0), (1.0, 1.0, 0.1)])
def test_fully_damaged_component_is_left_alone(factors):
    de, df_t, df_c = factors
    r = degrade(dmgflag=2, nm=0.3, de=de, df_t=df_t, df_c=df_c)
    assert (r["nm"], r["cjump_nf"]) == (1.0, HUGE)
    assert (r["de"], r["df_t"], r["df_c"]) == factors


def test_fatigue_limit_allows_any_jump():
    nf = life(0.001, 0.101)
    r = degrade(0.102, 0.1, dmgflag=2, nm=0.3)
    assert nf >= 1e20
    assert r["cjump_nf"] == pytest.approx(nf, rel=1e-9)
    assert (r["nm"], r["de"], r["df_t"], r["df_c"]) == (0.3, 1.0, 1.0, 1.0)


def test_jump_of_zero_means_unlimited():
    # A strength rise instead of a drop lies in the past: no cycles left, returned as unlimited.
    r = degrade(0.5, 0.1, dmgflag=2, lim=-0.01)
    assert r["cjump_nf"] == HUGE


def test_drop_beyond_the_remaining_strength_permits_the_rest_of_the_life():
    # The strength 0.5 + (df_t - 0.5) cannot fall by lim before the life ends at nf.
    nf = life(0.2, 0.3)
    cj = 0.3 * nf
    r = degrade(0.5, 0.1, dmgflag=2, n=cj, cjimp=cj, lim=0.45)
    assert r["df_t"] - 0.45 < 0.5
    assert r["cjump_nf"] == pytest.approx(nf - cj, rel=1e-9)


def test_constant_stress_permits_any_jump():
    r = degrade(0.5, 0.5, dmgflag=2, nm=0.3, u=1.0, v=1.0, xctratio=0.5)
    assert (r["nm"], r["de"], r["df_t"], r["df_c"], r["cjump_nf"]) == (0.3, 1.0, 1.0, 1.0, HUGE)


@pytest.mark.parametrize("dmgflag", [0, 3, -1])
def test_unknown_method_records_an_error(record, dmgflag):
    r = degrade(0.5, 0.0, dmgflag=dmgflag, nm=0.3, de=0.9, df_t=0.8, df_c=0.7)
    assert record.errstat == -2
    # The documented text with its advice is longer than the record: the description whole (a native caller
    # keeps the first 80 characters, "... Please check your input pa").
    assert message() == "Error: Default case in subroutine GradualDegradation."
    assert r == {**dict(zip(STATE, (0.5, 1e-8, 0.5, 1e-8, 0.3, 0.9, 0.8, 0.7, -5.0)))}


def test_traces_for_the_debug_element(capfd):
    q.debugdata.edebug = 9
    try:
        degrade(dmgflag=2, noel=8)
        assert capfd.readouterr().out == ""
        r = degrade(dmgflag=2, noel=9, isshear=1)
    finally:
        q.debugdata.edebug = 0
    lines = capfd.readouterr().out.splitlines()
    assert lines[0] == " New Implementation for stiffness degradation"
    assert lines[1].split() == ["DmgFlag", "2"]
    assert lines[6] == " isShear T"
    assert lines[12].startswith(" a") and float(lines[12].split()[-1]) == pytest.approx(0.2)
    assert lines[28].startswith(" lim") and len(lines) == 29 + 8 + 9
    branch = [line.rsplit(None, 1)[0].strip() if i else line.strip() for i, line in enumerate(lines[29:37])]
    assert branch == ["T-T or T-dominated", "(n_eq+cjimp)", "NM", "log_cjump_nf", "cjump_nf", "dF n", "dF n",
                      "dF nach cjump_nf"]
    closing = lines[37:]
    assert closing[0] == " Updated results in GradualDegradation"
    assert [line.rsplit(None, 1)[0].strip() for line in closing[1:]] == [
        "n_eq", "(n_eq+cjimp)", "Nf", "new NM", "cjump_nf", "new dE", "new dF_t", "new dF_c"]
    assert float(closing[4].split()[-1]) == r["nm"] and float(closing[7].split()[-1]) == r["df_t"]


def test_closing_trace_on_the_error_path(capfd, record):
    q.debugdata.edebug = 9
    try:
        degrade(dmgflag=5, noel=9)
    finally:
        q.debugdata.edebug = 0
    lines = capfd.readouterr().out.splitlines()
    assert len(lines) == 29 + 9 and lines[29] == " Updated results in GradualDegradation"
