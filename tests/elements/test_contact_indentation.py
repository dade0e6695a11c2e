"""Permanent indentation (dent depth) after an impact."""
import numpy as np
import pytest

import _qwelta
from error_support import message

pc = _qwelta.permcollection


@pytest.mark.parametrize("tges, delarea", [(4.0, 300.0), (1.0, 50.0), (2.5, 0.0)])
def test_orvane(tges, delarea):
    assert pc.piorvane(tges, delarea) == pytest.approx(0.0009 * delarea * tges**-0.81, rel=1e-14)


@pytest.mark.parametrize("amax, acr, ksc, expected", [
    (0.5, 0.2, 0.4, 0.12),
    (0.2, 0.2, 0.4, 0.0),
    (0.1, 0.2, 0.4, 0.0),
    (0.3, 0.0, 0.4, 0.12),
    (0.0, 0.0, 0.4, 0.0),
])
def test_tan_sun_linear(record, amax, acr, ksc, expected):
    assert pc.pitansunlinear(amax, acr, ksc) == pytest.approx(expected, rel=1e-14)
    assert record.errstat == 0


@pytest.mark.parametrize("amax, acr", [(0.5, 0.2), (1.0, 0.001), (0.2, 0.2), (0.1, 0.2), (0.3, 0.0), (0.0, 0.0)])
def test_tan_sun_nonlinear(record, amax, acr):
    expected = amax * (1 - (acr / amax) ** 0.4) if amax > acr else 0.0
    assert pc.pitansunnonlinear(amax, acr) == pytest.approx(expected, rel=1e-14)
    assert record.errstat == 0


DEPTH = "Indentation depth negative or not finite in PITanSunNonLinear."
LINEAR = "Indentation depth negative or not finite in PITanSunLinear."
SURESH = "Indentation depth negative or not finite in PISuresh."
AREA = "Delaminated area negative or not finite in PIOrvane."
INF, NAN = float("inf"), float("nan")


@pytest.mark.parametrize("law, args, text", [
    (pc.pitansunnonlinear, (0.0, -1.0), DEPTH),
    (pc.pitansunnonlinear, (-0.5, 0.2), DEPTH),
    (pc.pitansunnonlinear, (NAN, 0.2), DEPTH),
    (pc.pitansunnonlinear, (INF, 0.2), DEPTH),
    (pc.pitansunnonlinear, (0.5, INF), DEPTH),
    (pc.pitansunnonlinear, (0.5, -INF), DEPTH),
    (pc.pitansunlinear, (INF, 0.2, 0.4), LINEAR),
    (pc.pitansunlinear, (NAN, 0.2, 0.4), LINEAR),
    (pc.pitansunlinear, (0.5, -0.2, 0.4), LINEAR),
    (pc.pitansunlinear, (0.5, NAN, 0.4), LINEAR),
    (pc.pisuresh, (INF, 0.2, 0.6, 1, 1), SURESH),
    (pc.pisuresh, (INF, 0.2, 0.6, 0, 1), SURESH),
    (pc.pisuresh, (NAN, 0.2, 0.6, 0, 1), SURESH),
    (pc.pisuresh, (-0.5, 0.2, 0.6, 1, 0), SURESH),
    (pc.pisuresh, (0.5, -INF, 0.6, 0, 1), SURESH),
    (pc.piorvane, (0.0, 300.0), "Laminate thickness not positive in PIOrvane."),
    (pc.piorvane, (-2.0, 300.0), "Laminate thickness not positive in PIOrvane."),
    (pc.piorvane, (4.0, -300.0), AREA),
    (pc.piorvane, (4.0, INF), AREA),
    (pc.piorvane, (4.0, -INF), AREA),
    (pc.piorvane, (4.0, NAN), AREA),
    (pc.piorvane, (INF, 300.0), "tges not finite in PIOrvane."),   # its power was 0: no dent
])
def test_depth_laws_outside_their_domain_record(record, law, args, text):
    assert np.all(np.asarray(law(*args)) == 0.0)   # every result, a0 and Suresh's a1
    assert record.errstat == -2
    assert message() == text


@pytest.mark.parametrize("amax, acr, kcce, lbnds, llesscrit, expected", [
    (0.5, 0.2, 0.6, 0, 1, ((1 - 0.6) * 0.3, -1.0)),
    (0.5, 0.2, 0.6, 0, 0, (0.0, -1.0)),
    (0.1, 0.2, 0.6, 0, 1, (0.0, -1.0)),
    (0.5, 0.2, 0.6, 1, 1, ((1 - 0.667) * 0.3, 0.3)),
    (0.5, 0.2, 0.6, 1, 0, (0.0, 0.0)),
    (0.1, 0.2, 0.6, 1, 1, (0.0, 0.0)),
    (0.3, 0.0, 0.6, 1, 1, ((1 - 0.667) * 0.3, 0.3)),
    (0.0, 0.0, 0.6, 0, 1, (0.0, -1.0)),
])
def test_suresh(record, amax, acr, kcce, lbnds, llesscrit, expected):
    assert pc.pisuresh(amax, acr, kcce, lbnds, llesscrit) == pytest.approx(expected, rel=1e-14)
    assert record.errstat == 0
