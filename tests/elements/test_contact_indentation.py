"""Permanent indentation (dent depth) after an impact."""
import pytest

import _qwelta

pc = _qwelta.permcollection


@pytest.mark.parametrize("tges, delarea", [(4.0, 300.0), (1.0, 50.0), (2.5, 0.0)])
def test_orvane(tges, delarea):
    assert pc.piorvane(tges, delarea) == pytest.approx(0.0009 * delarea * tges**-0.81, rel=1e-14)


@pytest.mark.parametrize("amax, acr, ksc, expected", [
    (0.5, 0.2, 0.4, 0.12),
    (0.2, 0.2, 0.4, 0.0),
    (0.1, 0.2, 0.4, 0.0),
])
def test_tan_sun_linear(amax, acr, ksc, expected):
    assert pc.pitansunlinear(amax, acr, ksc) == pytest.approx(expected, rel=1e-14)


@pytest.mark.parametrize("amax, acr", [(0.5, 0.2), (1.0, 0.001), (0.2, 0.2), (0.1, 0.2)])
def test_tan_sun_nonlinear(amax, acr):
    expected = amax * (1 - (acr / amax) ** 0.4) if amax > acr else 0.0
    assert pc.pitansunnonlinear(amax, acr) == pytest.approx(expected, rel=1e-14)


@pytest.mark.parametrize("amax, acr, kcce, lbnds, llesscrit, expected", [
    (0.5, 0.2, 0.6, 0, 1, ((1 - 0.6) * 0.3, -1.0)),
    (0.5, 0.2, 0.6, 0, 0, (0.0, -1.0)),
    (0.1, 0.2, 0.6, 0, 1, (0.0, -1.0)),
    (0.5, 0.2, 0.6, 1, 1, ((1 - 0.667) * 0.3, 0.3)),
    (0.5, 0.2, 0.6, 1, 0, (0.0, 0.0)),
    (0.1, 0.2, 0.6, 1, 1, (0.0, 0.0)),
])
def test_suresh(amax, acr, kcce, lbnds, llesscrit, expected):
    assert pc.pisuresh(amax, acr, kcce, lbnds, llesscrit) == pytest.approx(expected, rel=1e-14)
