"""Criteria of an isotropic resin with a damage value capped at 1."""
import math

import numpy as np
import pytest

import _qwelta

gp = _qwelta.gpcollection

XT, XC = 60.0, 120.0


def uniaxial(s):
    return np.array([s, 0.0, 0.0, 0.0, 0.0, 0.0])


def drucker_prager(stress, xt, xc, d):
    d = np.array(d)
    di1 = np.array(0.0)
    gp.gpdruckerprager(np.asarray(stress, float), xt, xc, d, di1)
    return float(d), float(di1)


def bauwens(stress, xt, xc, d):
    d = np.array(d)
    gp.gpbauwens(np.asarray(stress, float), xt, xc, d)
    return float(d)


@pytest.mark.parametrize("s", [XT, -XC])
def test_drucker_prager_cone_passes_through_both_strengths(s):
    d, di1 = drucker_prager(uniaxial(s), XT, XC, 0.0)
    assert di1 == pytest.approx(0.0, abs=1e-12)
    assert d == 1.0


def test_drucker_prager_distance_under_shear():
    # pure shear t: I1 = 0, mises = sqrt(3) t, so di1 = 2 xt xc/(sqrt(3)(xt + xc)) - t
    t = 20.0
    _, di1 = drucker_prager([0.0, 0.0, 0.0, t, 0.0, 0.0], XT, XC, 0.0)
    assert di1 == pytest.approx(2 * XT * XC / (math.sqrt(3) * (XT + XC)) - t, rel=1e-14)


@pytest.mark.parametrize("d_in, x, d_out", [
    (0.4, 5.0 * math.sqrt(3), 0.4),    # inside the cone: d kept
    (0.4, 0.5 * math.sqrt(3), 0.4),    # however close the unloaded state's distance di1 = 0.5
    (-2.0, 5.0 * math.sqrt(3), 0.0),   # negative d raised to 0
])
def test_drucker_prager_keeps_the_damage_inside_the_cone(d_in, x, d_out):
    # unloaded, xt = xc = x: di1 = x/sqrt(3)
    d, di1 = drucker_prager(np.zeros(6), x, x, d_in)
    assert di1 == pytest.approx(x / math.sqrt(3), rel=1e-14)
    assert d == d_out


def drucker_prager_index(stress, xt, xc):
    """The cone's index, 1 at both uniaxial strengths: ((xt + xc) mises - (xt - xc) I1) / (2 xt xc)."""
    s = np.asarray(stress, float)
    mises = math.sqrt(0.5 * ((s[0] - s[1]) ** 2 + (s[1] - s[2]) ** 2 + (s[2] - s[0]) ** 2)
                      + 3 * (s[3] ** 2 + s[4] ** 2 + s[5] ** 2))
    return ((xt + xc) * mises - (xt - xc) * s[:3].sum()) / (2 * xt * xc)


STATES = [uniaxial(k * XT) for k in (0.5, 0.99, 1.01, 1.5, 3.0)] + \
         [uniaxial(-k * XC) for k in (0.99, 1.01, 2.0)] + \
         [np.array([30.0, -20.0, 5.0, 25.0, -10.0, 8.0]), np.array([70.0, 40.0, 10.0, 30.0, 0.0, 0.0]),
          np.array([-60.0, -60.0, -60.0, 0.0, 0.0, 0.0]), np.array([0.0, 0.0, 0.0, 36.0, 0.0, 0.0])]


@pytest.mark.parametrize("stress", STATES, ids=range(len(STATES)))
@pytest.mark.parametrize("d_in", [0.4, -2.0])
def test_drucker_prager_fails_on_and_outside_the_cone_in_any_unit_system(stress, d_in):
    """d = 1 exactly where the cone's index reaches 1, with stresses and
    strengths in MPa, kPa, Pa and GPa alike. A band of +-1 stress unit on the
    distance flagged 0.99 Xt in MPa only and 1.5 Xt in none."""
    index = drucker_prager_index(stress, XT, XC)
    assert abs(index - 1.0) > 1e-3                       # no state on the cone's rounding edge
    expected = 1.0 if index > 1.0 else max(d_in, 0.0)
    for scale in (1.0, 1e3, 1e6, 1e-3):
        d, di1 = drucker_prager(scale * stress, scale * XT, scale * XC, d_in)
        assert d == expected
        # the distance is positive inside, scales as a stress and vanishes on the cone
        k = 2 * XT * XC / (math.sqrt(3) * (XT + XC))
        assert di1 == pytest.approx(scale * k * (1.0 - index), rel=1e-12, abs=1e-12 * scale * k)


def test_drucker_prager_radial_path_fails_once_and_stays_failed():
    # A fine sweep along uniaxial tension and a combined path: d is 0 below the cone, 1 from it on.
    direction = np.array([1.0, -0.3, 0.2, 0.5, -0.1, 0.2])
    onset = 1.0 / drucker_prager_index(direction, XT, XC)     # the index is linear along the path
    for path, at_one in ((uniaxial(1.0), XT), (direction, onset)):
        loads = np.linspace(0.0, 3.0 * at_one, 3001)
        loads = loads[np.abs(loads / at_one - 1.0) > 1e-9]
        flags = [drucker_prager(t * path, XT, XC, 0.0)[0] for t in loads]
        assert flags == [1.0 if t > at_one else 0.0 for t in loads]


@pytest.mark.parametrize("s", [XT, -XC])
def test_bauwens_and_raghava_reach_one_at_both_strengths(s):
    assert bauwens(uniaxial(s), XT, XC, 0.0) == pytest.approx(1.0, rel=1e-14)
    assert gp.gpraghava(uniaxial(s), XT, XC) == pytest.approx(1.0, rel=1e-14)


@pytest.mark.parametrize("d_in, s, d_out", [
    (0.7, 0.2 * XT, 0.7),   # f = 0.2 below the incoming value: kept
    (0.7, 3.0 * XT, 1.0),   # f = 3: capped
    (-0.5, 0.2 * XT, 0.2),  # the incoming value is the floor, not 0
    (0.0, -0.3 * XC, 0.3),
])
def test_bauwens_keeps_the_larger_value(d_in, s, d_out):
    # uniaxial: f = s/xt in tension and |s|/xc in compression
    assert bauwens(uniaxial(s), XT, XC, d_in) == pytest.approx(d_out, rel=1e-14)


def test_bauwens_negative_value_above_the_floor():
    # hydrostatic compression p: f = -1.5 p (1/xt - 1/xc) < 0 replaces a lower incoming value
    p = 10.0
    f = -1.5 * p * (1 / XT - 1 / XC)
    assert bauwens([-p, -p, -p, 0.0, 0.0, 0.0], XT, XC, -0.5) == pytest.approx(f, rel=1e-14)
    assert bauwens([-p, -p, -p, 0.0, 0.0, 0.0], XT, XC, 0.0) == 0.0


def test_raghava_closed_form_and_floor():
    # f = (1/xt - 1/xc) I1 + mises^2/(xt xc)
    stress = np.array([20.0, -10.0, 5.0, 8.0, -4.0, 3.0])
    i1 = stress[:3].sum()
    mises2 = 0.5 * ((20 + 10) ** 2 + (-10 - 5) ** 2 + (5 - 20) ** 2) + 3 * (64 + 16 + 9)
    assert gp.gpraghava(stress, XT, XC) == pytest.approx((1 / XT - 1 / XC) * i1 + mises2 / (XT * XC), rel=1e-14)
    # hydrostatic compression gives a negative f: the damage starts at 0 and stays there
    assert gp.gpraghava(np.array([-10.0, -10.0, -10.0, 0.0, 0.0, 0.0]), XT, XC) == 0.0


@pytest.mark.parametrize("n", [1.5, 2.0, 3.0])
@pytest.mark.parametrize("s", [XT, -XC])
def test_ha_reaches_one_at_both_strengths(n, s):
    d, di1, dmises, i1cr, misescr, life = gp.gpha(uniaxial(s), XT, XC, n)
    assert dmises + di1 == pytest.approx(1.0, rel=1e-13)
    assert d == pytest.approx(1.0, rel=1e-13)
    r = XC / XT
    assert misescr == pytest.approx(XT * ((r**n + r) / (r + 1)) ** (1 / n), rel=1e-14)
    assert i1cr == pytest.approx(XT * (r**n + r) / (r**n - 1), rel=1e-14)
    assert dmises == pytest.approx((abs(s) / misescr) ** n, rel=1e-13)
    assert di1 == pytest.approx(s / i1cr, rel=1e-14)


def test_ha_life_only_once_damage_reaches_one():
    assert gp.gpha(uniaxial(0.5 * XT), XT, XC, 2.0)[5] == 0.0
    d, *_, life = gp.gpha(uniaxial(1.5 * XT), XT, XC, 2.0)
    assert (d, life) == (1.0, 1.0)


def test_ha_equal_strengths_have_no_volumetric_part():
    d, di1, dmises, i1cr, misescr, life = gp.gpha(uniaxial(30.0), 50.0, 50.0, 2.0)
    assert math.isinf(i1cr) and di1 == 0.0
    assert misescr == pytest.approx(50.0, rel=1e-15)
    assert d == pytest.approx((30.0 / 50.0) ** 2, rel=1e-14)
    assert life == 0.0


def test_resin_criteria_refuse_a_short_stress_vector():
    with pytest.raises(ValueError, match="dimension must be fixed to 6 but got 4"):
        gp.gpraghava(np.zeros(4), XT, XC)


@pytest.mark.parametrize("n", [math.nan, math.inf, -math.inf])
def test_ha_exponent_not_finite_is_refused(clean_errors, n):
    """An infinite exponent took every power to 0, 1 or infinity: a finite index."""
    assert np.all(np.isfinite(gp.gpha(uniaxial(30.0), XT, XC, 2.0))) and clean_errors.errstat == 0
    assert gp.gpha(uniaxial(30.0), XT, XC, n) == (0.0,) * 6
    assert clean_errors.errstat == -2
    assert clean_errors.errstring.item().rstrip().decode() == "np not finite in GPHa."


@pytest.mark.parametrize("bad", [math.nan, math.inf, -math.inf])
@pytest.mark.parametrize("stress", [uniaxial(30.0), uniaxial(200.0)])   # inside the cone, and beyond it
def test_a_damage_that_is_not_finite_is_refused(clean_errors, bad, stress):
    """The damage passed in was raised, clamped and capped: +inf came back 1 and -inf the index or 0, with a
    clear record. It is refused and left as it came; the distance di1 is 0."""
    err = _qwelta.errorhandling
    d, di1 = np.array(bad), np.array(7.0)
    gp.gpdruckerprager(stress, XT, XC, d, di1)
    assert (int(err.errstat), err.errstring.item().rstrip().decode()) == (-2, "d not finite in GPDruckerPrager.")
    assert float(d) == bad or math.isnan(bad) and math.isnan(d)
    assert float(di1) == 0.0
    err.rsxerr(1)
    d = np.array(bad)
    gp.gpbauwens(stress, XT, XC, d)
    assert (int(err.errstat), err.errstring.item().rstrip().decode()) == (-2, "d not finite in GPBauwens.")
    assert float(d) == bad or math.isnan(bad) and math.isnan(d)
