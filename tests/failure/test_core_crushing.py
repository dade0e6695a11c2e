"""Crushing criteria of a sandwich core at its upper, middle and lower positions."""
import numpy as np
import pytest

import _qwelta as q

cc = q.cccollection

XC33, X13, X23 = 3.0, 1.2, 0.8
NO_SHEAR = [0.0, 0.0]


def test_petras_sums_the_ratios_of_the_most_loaded_position():
    rcc = cc.ccpetras(-1.0, -0.5, 2.0, [0.2, -0.3], [0.4, 0.0], [0.1, 0.2], XC33, X13, X23)
    upper = 1.0 / XC33 + 0.2 / X23 + 0.3 / X13
    middle = 0.5 / XC33 + 0.4 / X23
    lower = 0.1 / X23 + 0.2 / X13        # under tension: no crushing term, the shear still counts
    assert upper > middle > lower
    assert rcc == pytest.approx(upper, rel=1e-15)
    # a larger shear at the position under tension governs
    rcc = cc.ccpetras(-1.0, -0.5, 2.0, [0.2, -0.3], [0.4, 0.0], [0.5, -0.6], XC33, X13, X23)
    assert rcc == pytest.approx(0.5 / X23 + 0.6 / X13, rel=1e-15)


@pytest.mark.parametrize("position", range(3))
def test_failure_at_the_crushing_strength(position):
    normal = [1.0, 1.0, 1.0]
    normal[position] = -XC33
    assert cc.ccpetras(*normal, NO_SHEAR, NO_SHEAR, NO_SHEAR, XC33, X13, X23) == pytest.approx(1.0, rel=1e-15)
    assert cc.ccbesant(*normal, NO_SHEAR, NO_SHEAR, NO_SHEAR, XC33, X13, X23, 2.0) == pytest.approx(1.0, rel=1e-15)


def test_no_position_under_compression():
    # Core tension drops the crushing term alone: the shear terms still count.
    shear = [0.5, -0.4]
    assert cc.ccpetras(0.1, 0.2, 0.3, shear, shear, shear, XC33, X13, X23) == pytest.approx(
        0.5 / X23 + 0.4 / X13, rel=1e-15)
    assert cc.ccbesant(0.1, 0.2, 0.3, shear, shear, shear, XC33, X13, X23, 2.0) == pytest.approx(
        ((0.5 / X23) ** 2 + (0.4 / X13) ** 2) ** 0.5, rel=1e-15)
    # without shear nothing loads the core: the least effort
    assert cc.ccpetras(0.1, 0.2, 0.3, NO_SHEAR, NO_SHEAR, NO_SHEAR, XC33, X13, X23) == 1e-20
    assert cc.ccbesant(0.1, 0.2, 0.3, NO_SHEAR, NO_SHEAR, NO_SHEAR, XC33, X13, X23, 2.0) == 1e-20


def petras(s33, tao):
    """The sum of the ratios; the crushing ratio only under compression."""
    return (abs(s33) / XC33 if s33 <= 0 else 0.0) + abs(tao[0]) / X23 + abs(tao[1]) / X13


def besant(s33, tao, p):
    crushing = (abs(s33) / XC33) ** p if s33 <= 0 else 0.0
    return (crushing + (abs(tao[0]) / X23) ** p + (abs(tao[1]) / X13) ** p) ** (1 / p)


def test_efforts_pass_continuously_from_compression_to_tension():
    """A fine sweep of the normal stress across 0 at all three positions: the
    crushing term fades to 0 and the shear terms stay, so no jump at s33 = 0
    (the shear effort of 30 used to fall to 1e-20 at s33 = +1e-9)."""
    tao = [0.6, -0.3]
    sweep = np.concatenate([np.linspace(-0.3, 0.3, 601), [-1e-9, 0.0, 1e-9, 5e-324]])
    for s33 in sweep:
        assert cc.ccpetras(s33, s33, s33, tao, tao, tao, XC33, X13, X23) == pytest.approx(petras(s33, tao), rel=1e-15)
        for p in (1.5, 2.0, 3.0):
            assert cc.ccbesant(s33, s33, s33, tao, tao, tao, XC33, X13, X23, p) == pytest.approx(
                besant(s33, tao, p), rel=1e-14)
    values = [cc.ccpetras(s33, s33, s33, tao, tao, tao, XC33, X13, X23) for s33 in np.linspace(-0.3, 0.3, 601)]
    assert np.abs(np.diff(values)).max() <= 0.001 / XC33 * (1 + 1e-12)   # steps of 0.001 in s33
    assert cc.ccpetras(1e-9, 1e-9, 1e-9, [30.0, 0.0], [30.0, 0.0], [30.0, 0.0], 3.0, 1.0, 1.0) == 30.0


def test_zero_normal_stress_counts_as_crushing():
    assert cc.ccpetras(0.0, 1.0, 1.0, [0.4, 0.0], NO_SHEAR, NO_SHEAR, XC33, X13, X23) == pytest.approx(0.5, rel=1e-15)


def test_besant_norm():
    args = (-1.5, 1.0, 1.0, [0.4, 0.6], NO_SHEAR, NO_SHEAR, XC33, X13, X23)
    assert cc.ccbesant(*args, 2.0) == pytest.approx((0.5**2 + 0.5**2 + 0.5**2) ** 0.5, rel=1e-15)
    assert cc.ccbesant(*args, 1.0) == pytest.approx(cc.ccpetras(*args), rel=1e-15)
