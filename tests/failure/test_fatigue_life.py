"""Stress-life fatigue of a resin point: equivalent fatigue stress, cycles to failure and Miner's sum."""
import math

import numpy as np
import pytest

import _qwelta as q
from error_support import message

fat = q.fatigue


HUGE = 1.7976931348623157e308


@pytest.fixture
def r_crit():
    """Sets the critical stress ratio of the material card for one test."""
    def put(value):
        q.materialdata.r_crit = None if value is None else np.array([value], float)
    yield put
    q.materialdata.r_crit = None


def life_of(eq_min, eq_max, a=1.0, exponent=-0.1, dn=0.0, life=0.0, noel=0):
    nf, acc = np.array(-7.0), np.array(float(life))
    assert fat.getfatiguelife(eq_min, eq_max, a, exponent, 0.3, dn, nf, acc, noel) is None
    return float(nf), float(acc)


def amplitude(eq_min, eq_max, ratio):
    """Equivalent amplitude of the mean-stress correction, worked by hand from the Haigh lines."""
    m = (1 - ratio) / (1 + ratio)
    mean, amp = (eq_max + eq_min) / 2, (eq_max - eq_min) / 2
    if mean == 0:
        return m * amp / (m + amp)
    if amp / mean >= 0 or abs(amp / mean) >= abs(m):
        return m * amp / ((1 - mean) * m + amp)
    return m * abs(ratio) * amp / ((mean + abs(ratio)) * m - amp)


@pytest.mark.parametrize("ratio, eq_min, eq_max, f", [
    (0.1, 0.1, 0.5, 18 / 85),      # eq_m 0.3, eq_a 0.2 with m_crit 9/11
    (-1.5, -0.9, -0.1, 5 / 9),     # q = -0.8 inside |m_crit| = 5: compression line
    (0.1, -0.4, 0.4, (9 / 11 * 0.4) / (9 / 11 + 0.4)),   # fully reversed
    (-1.5, -0.9, 0.5, amplitude(-0.9, 0.5, -1.5)),       # q = -3.5 inside |m_crit| = 5
    (-1.5, -0.9, 2.0, amplitude(-0.9, 2.0, -1.5)),       # q = 2.9: tension line
    (0.1, -0.9, 0.1, amplitude(-0.9, 0.1, 0.1)),         # q = -1.25 beyond |m_crit| = 9/11
])
def test_cycles_to_failure_invert_the_woehler_curve(r_crit, ratio, eq_min, eq_max, f):
    r_crit(ratio)
    a, exponent = 2.0, -0.12
    nf, _ = life_of(eq_min, eq_max, a, exponent)
    assert f == pytest.approx(amplitude(eq_min, eq_max, ratio), rel=1e-14)
    assert nf == pytest.approx((f / a) ** (1 / exponent), rel=1e-12)
    assert a * nf ** exponent == pytest.approx(f, rel=1e-12)


def test_published_case(r_crit):
    r_crit(0.1)
    nf, _ = life_of(0.1, 0.5)
    assert nf == pytest.approx(5.514e6, rel=1e-3)


@pytest.mark.parametrize("life, dn, expected", [
    (0.0, 1000.0, None),     # Miner's share dn / nf
    (0.95, None, 1.0),       # share 0.2 caps at 1
    (0.4, -1000.0, 0.4),     # a negative share leaves the damage
])
def test_miners_sum(r_crit, life, dn, expected):
    r_crit(0.1)
    nf, _ = life_of(0.1, 0.5)
    if dn is None:
        dn = 0.2 * nf
    _, acc = life_of(0.1, 0.5, dn=dn, life=life)
    assert acc == pytest.approx(life + dn / nf if expected is None else expected, rel=1e-6)


def test_blocks_add_up(r_crit):
    r_crit(0.1)
    nf1, acc = life_of(0.1, 0.5, dn=2.0e5)
    nf2, acc = life_of(0.0, 0.6, dn=1.0e5, life=acc)
    assert acc == pytest.approx(2.0e5 / nf1 + 1.0e5 / nf2, rel=1e-6)


@pytest.mark.parametrize("dn", [123456789.0, 1000000.3])
def test_block_size_is_kept_in_double(r_crit, dn):
    # (single precision would hold 123456792 and 1000000.3125)
    r_crit(0.1)
    nf, acc = life_of(0.1, 0.5, exponent=-0.05, dn=dn)
    assert nf == pytest.approx((18 / 85) ** -20, rel=1e-12)
    assert acc == dn / nf
    assert acc != float(np.float32(dn)) / nf


def test_constant_stress_adds_no_damage(r_crit):
    r_crit(0.1)
    nf, acc = life_of(0.3, 0.3, dn=1e6, life=0.25)
    assert nf == math.inf and acc == 0.25


@pytest.mark.parametrize("ratio, eq_min, eq_max", [
    (-1.5, 0.9, 1.1),        # tension-governed: (1 - 1.0) + 0.1/-5 < 0
    (-1.5, 1.1, 1.3),
    (-1.5, 1.0, 1.0),        # a constant stress at the strength lies on the line
    (-1.5, -1.62, -1.42),    # compression-governed: (-1.52 + 1.5) + 0.1/5 = 0
    (-1.5, -5.0, 5.0),       # fully reversed: 1 + 5/-5 = 0
    (0.1, -0.4, -0.2),       # a positive R: (-0.3 + 0.1) - 0.1/(9/11) < 0
    (0.1, 8.0, 40.0),        # stresses in MPa, not over the strength: (1 - 24) + 16/(9/11) < 0
    (0.1, -8.5, 11.5),       # a mean past the strength, (1 - 1.5) + 10/(9/11) > 0: the amplitude hides it
    (-1.5, -5.0, 1.0),       # compression-governed, a mean -2 past -|R|: (-2 + 1.5) - 3/-5 > 0
])
@pytest.mark.parametrize("exponent", [-0.1, -0.08])
def test_a_cycle_on_or_past_the_woehler_line_uses_the_whole_life(r_crit, ratio, eq_min, eq_max, exponent):
    """On the line the equivalent amplitude grows without bound and a cycle just inside it lasts a fraction of a
    cycle; past it the formula gives a negative amplitude, whose life was not a number (exponent -0.08) or
    rose with the load (-0.1: a positive power of a negative number). No cycles to failure there."""
    r_crit(ratio)
    nf, acc = life_of(eq_min, eq_max, exponent=exponent, dn=1.0, life=0.25)
    assert (nf, acc) == (0.0, 1.0)


def test_cycles_to_failure_fall_as_the_mean_reaches_the_line(r_crit):
    # R = -1.5, amplitude 0.1: the tension-governed denominator (1 - s_m) - 0.02 reaches zero at s_m = 0.98
    r_crit(-1.5)
    means = [0.9, 0.95, 0.97, 0.979, 0.981, 1.0, 1.2]
    nfs = [life_of(m - 0.1, m + 0.1)[0] for m in means]
    for m, nf in zip(means, nfs):
        d = (1 - m) - 0.02
        assert nf == (pytest.approx((0.1 / d) ** -10, rel=1e-9) if d > 0 else 0.0)
    assert all(b <= a for a, b in zip(nfs, nfs[1:]))


@pytest.mark.parametrize("ratio", [0.1, 0.5, -1.5])
def test_life_never_rises_with_the_load(r_crit, ratio):
    """On a grid of tensile means and amplitudes the cycles to failure never rise as the amplitude or the mean
    grows: a heavier cycle never lasts longer than a lighter one, past the strength (mean 1) too."""
    r_crit(ratio)
    means = np.linspace(0.0, 4.0, 81) + 0.0123     # off the strength (mean 1), where the life drops to none
    amps = np.linspace(0.0, 12.0, 241)[1:]
    nf = np.array([[life_of(m - a, m + a, noel=-7)[0] for a in amps] for m in means])
    assert not np.isnan(nf).any()
    assert (np.diff(nf, axis=1) <= 1e-9 * nf[:, :-1]).all()
    assert (np.diff(nf, axis=0) <= 1e-9 * nf[:-1]).all()
    assert (nf[means >= 1.0] == 0.0).all()


def test_without_critical_ratio_records_an_error(record, r_crit):
    # an endless life (no cycles to failure would read as instant failure), the damage kept
    r_crit(None)
    assert life_of(0.1, 0.5, dn=10.0, life=0.3) == (HUGE, 0.3)
    assert record.errstat == -2
    assert message() == "No critical stress ratio in GetFatigueLife. Please check the material card."
    record.rsxerr(1)
    q.materialdata.r_crit = np.zeros(0)
    assert life_of(0.1, 0.5, dn=10.0, life=0.3) == (HUGE, 0.3)
    assert record.errstat == -2


def test_traces_for_the_debug_element(capfd, r_crit):
    r_crit(0.1)
    q.debugdata.edebug = 12
    try:
        life_of(0.1, 0.5, noel=13)
        assert capfd.readouterr().out == ""
        nf, _ = life_of(0.1, 0.5, noel=12)
    finally:
        q.debugdata.edebug = 0
    lines = capfd.readouterr().out.splitlines()
    labels = [line.split()[0] for line in lines]
    values = [float(line.split()[1]) for line in lines]
    assert labels == ["R_crit", "eq_min", "eq_max", "eq_m", "eq_a", "m_crit", "f", "Nf"]
    assert values == pytest.approx([0.1, 0.1, 0.5, 0.3, 0.2, 9 / 11, 18 / 85, nf], rel=1e-15)


def mises(s):
    return math.sqrt(0.5 * ((s[0] - s[1]) ** 2 + (s[1] - s[2]) ** 2 + (s[2] - s[0]) ** 2)
                     + 3 * (s[3] ** 2 + s[4] ** 2 + s[5] ** 2))


def equivalent(stress, xt=100.0, xc=150.0, np_=2.0):
    eq = np.array(-99.0)
    assert fat.getequivalentfatiguestress(np.array(stress, float), xt, xc, np_, eq) is None
    return float(eq)


def tension_value(stress, r):
    """Positive root of the pressure-sensitive paraboloid, worked by hand."""
    i1 = sum(stress[:3])
    return ((r - 1) * i1 + math.sqrt((r - 1) ** 2 * i1 ** 2 + 4 * r * mises(stress) ** 2)) / (2 * r)


@pytest.mark.parametrize("stress, expected", [
    ([100, 0, 0, 0, 0, 0], 100.0),                 # uniaxial tension reaches xt
    ([-150, 0, 0, 0, 0, 0], -150.0),               # uniaxial compression reaches -xc
    ([0, 0, 0, 0, 0, 0], 0.0),
    ([-30, -30, -30, 0, 0, 0], 0.0),               # hydrostatic compression
    ([50, 20, -10, 5, 3, 1], tension_value([50, 20, -10, 5, 3, 1], 1.5)),
    ([-50, -20, 10, 5, 3, 1], -1.5 * tension_value([-50, -20, 10, 5, 3, 1], 1.5)),
])
@pytest.mark.parametrize("xc", [150.0, -150.0])
def test_equivalent_fatigue_stress(record, stress, expected, xc):
    # The ratio is |xc/xt|, so xc may come with its sign: the value of |xc|, no error. (A signed xc
    # once reached the resin criterion, which refused it: -150 with -2 for the uniaxial tension.)
    assert equivalent(stress, xc=xc) == pytest.approx(expected, rel=1e-13, abs=1e-12)
    assert record.errstat == 0


def test_published_equivalent_stress():
    assert equivalent([50, 20, -10, 5, 3, 1]) == pytest.approx(54.38, abs=0.005)


@pytest.mark.parametrize("xc", [120.0, -120.0])
@pytest.mark.parametrize("stress", [[30, -10, 5, 7, 0, 2], [-80, 0, 0, 0, 0, 0], [0, 0, 0, 0, 40, 0]])
def test_equal_strengths_give_the_mises_stress(record, stress, xc):
    assert equivalent(stress, 120.0, xc) == pytest.approx(mises(stress), rel=1e-13)
    assert record.errstat == 0
