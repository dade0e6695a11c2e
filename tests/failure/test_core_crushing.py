"""Crushing criteria of a sandwich core at its upper, middle and lower positions."""
import pytest

import _qwelta as q

cc = q.cccollection

XC33, X13, X23 = 3.0, 1.2, 0.8
NO_SHEAR = [0.0, 0.0]


def test_petras_sums_the_ratios_of_the_most_crushed_position():
    rcc = cc.ccpetras(-1.0, -0.5, 2.0, [0.2, -0.3], [0.4, 0.0], [5.0, 5.0], XC33, X13, X23)
    upper = 1.0 / XC33 + 0.2 / X23 + 0.3 / X13
    middle = 0.5 / XC33 + 0.4 / X23
    assert rcc == pytest.approx(max(upper, middle), rel=1e-15)


@pytest.mark.parametrize("position", range(3))
def test_failure_at_the_crushing_strength(position):
    normal = [1.0, 1.0, 1.0]
    normal[position] = -XC33
    assert cc.ccpetras(*normal, NO_SHEAR, NO_SHEAR, NO_SHEAR, XC33, X13, X23) == pytest.approx(1.0, rel=1e-15)
    assert cc.ccbesant(*normal, NO_SHEAR, NO_SHEAR, NO_SHEAR, XC33, X13, X23, 2.0) == pytest.approx(1.0, rel=1e-15)


def test_no_position_under_compression():
    shear = [0.5, 0.5]
    assert cc.ccpetras(0.1, 0.2, 0.3, shear, shear, shear, XC33, X13, X23) == 1e-20
    assert cc.ccbesant(0.1, 0.2, 0.3, shear, shear, shear, XC33, X13, X23, 2.0) == 1e-20


def test_zero_normal_stress_counts_as_crushing():
    assert cc.ccpetras(0.0, 1.0, 1.0, [0.4, 0.0], NO_SHEAR, NO_SHEAR, XC33, X13, X23) == pytest.approx(0.5, rel=1e-15)


def test_besant_norm():
    args = (-1.5, 1.0, 1.0, [0.4, 0.6], NO_SHEAR, NO_SHEAR, XC33, X13, X23)
    assert cc.ccbesant(*args, 2.0) == pytest.approx((0.5**2 + 0.5**2 + 0.5**2) ** 0.5, rel=1e-15)
    assert cc.ccbesant(*args, 1.0) == pytest.approx(cc.ccpetras(*args), rel=1e-15)
