"""Paris laws of growth rate and growth onset."""
import numpy as np
import pytest

import _qwelta

d = _qwelta.delisio


@pytest.mark.parametrize("g, cf, nf, rate", [(2.0, 3.0, 2.0, 12.0), (0.5, 1e-3, 3.0, 1.25e-4), (4.0, 2.0, 0.5, 4.0)])
def test_growth_rate(g, cf, nf, rate):
    assert d.growthrateparis(g, cf, nf) == pytest.approx(rate, rel=1e-15)


@pytest.mark.parametrize("g", [0.0, -6.8e-14, -2.0])
@pytest.mark.parametrize("nf", [2.0, 2.5, 3.0, -1.0])
def test_a_release_rate_at_or_below_zero_grows_nothing(g, nf):
    """(-6.8e-14)^2.5 was NaN, (-2)^3 a shrinking rate, 0^-1 infinite."""
    assert d.growthrateparis(g, 1e-3, nf) == 0.0


def test_onset_cycles_and_onset_rate_are_inverse():
    g, n = np.array(2.0), np.array(-1.0)
    d.growthinitiationparis(g, n, 8.0, 2.0)
    assert (float(g), float(n)) == (2.0, 16.0)
    d.growthinitiationparis(g, n, 8.0, 2.0)
    assert (float(g), float(n)) == (32.0, 16.0)


@pytest.mark.parametrize("cycles, c1, c2, rate", [(1e3, 2.0, 3.0, 20.0), (1e6, 0.5, 6.0, 5.0), (0.0, 3.0, 2.0, 0.0)])
def test_onset_rate_for_a_life(cycles, c1, c2, rate):
    g, n = np.array(-7.0), np.array(cycles)
    d.growthinitiationparis(g, n, c1, c2)
    assert (float(g), float(n)) == (pytest.approx(rate, rel=1e-14), cycles)


def test_onset_life_for_a_rate():
    g, n = np.array(0.25), np.array(-3.0)
    d.growthinitiationparis(g, n, 1.0, 3.0)
    assert (float(g), float(n)) == (0.25, pytest.approx(64.0, rel=1e-15))
