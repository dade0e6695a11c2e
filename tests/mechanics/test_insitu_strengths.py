"""In-situ strengths of embedded plies."""
import math

import numpy as np
import pytest

import _qwelta as q

iss = q.isscollection

ELASTIC = [161e3, 11.38e3, 0.32, 5.17e3]  # E11, E22, nu12, G12 (MPa)
GXC = [0.2774, 0.7879]  # GIc, GIIc (N/mm)


def thin_ply(t):
    e11, e22, nu12, g12 = ELASTIC
    lambda22 = 2 * (1 / e22 - nu12**2 / e11)
    return [math.sqrt(8 * GXC[0] / (math.pi * t * lambda22)), math.sqrt(8 * GXC[1] / (math.pi * t / g12))]


@pytest.mark.parametrize("t, tlim", [(0.125, 0.7), (0.7, 0.7), (0.0005, None), (0.0007, None)])
def test_larc04_thin_plies_use_fracture_mechanics(t, tlim):
    extra = {} if tlim is None else {"tlim": tlim}
    np.testing.assert_allclose(iss.insitularc04(ELASTIC, GXC, 62.3, 92.3, t, **extra), thin_ply(t), rtol=1e-14)


@pytest.mark.parametrize("t, tlim", [(np.nextafter(0.7, 1.0), 0.7), (0.001, None)])
def test_larc04_thick_plies_use_the_factors(t, tlim):
    extra = {} if tlim is None else {"tlim": tlim}
    np.testing.assert_allclose(iss.insitularc04(ELASTIC, GXC, 62.3, 92.3, t, **extra),
                               [1.5839191966013624 * 62.3, math.sqrt(2) * 92.3], rtol=1e-15)
    # the library's transverse factor is 1.12 sqrt(2) as a single-precision root gives it
    assert 1.5839191966013624 == pytest.approx(1.12 * math.sqrt(2), rel=1e-8)


def puck_reference(xc11, xc22, x12, theta, pnlc=0.2, pntc=0.15):
    """Off-axis compression by the fibre and the Puck inter-fibre modes B and C."""
    th = math.radians(theta)
    fibre = xc11 / math.cos(th) ** 2
    ra = xc22 / (2 * (1 + pntc))
    tauc = x12 * math.sqrt(1 + 2 * pntc)
    tan = math.tan(th)
    s2, c2 = math.sin(2 * th), math.cos(2 * th)
    if ra / tauc >= tan:
        matrix = 2 * x12 / (math.sqrt(s2**2 + (pnlc * (1 - c2)) ** 2) + pnlc * (1 - c2))
    else:
        k = xc22 / (2 * (1 + pntc) * x12)
        matrix = 2 * tan * xc22 / ((k**2 + tan**2) * s2)
    return min(fibre, matrix), ra / tauc >= tan


def test_puck_off_axis_compression_ends_and_modes():
    xc11, xc22, x12 = 1200.0, 200.0, 80.0
    assert iss.insitupuckps(xc11, xc22, x12, 0.0) == xc11
    assert iss.insitupuckps(xc11, xc22, x12, 90.0) == pytest.approx(xc22, rel=1e-12)
    modes = set()
    for theta in (5.0, 30.0, 45.0, 60.0, 75.0):
        expected, mode_b = puck_reference(xc11, xc22, x12, theta)
        modes.add(mode_b)
        assert iss.insitupuckps(xc11, xc22, x12, theta) == pytest.approx(expected, rel=1e-12)
    assert modes == {True, False}
    # the first and third inclination parameters are not read
    expected, _ = puck_reference(xc11, xc22, x12, 60.0, pnlc=0.3, pntc=0.25)
    assert iss.insitupuckps(xc11, xc22, x12, 60.0, [9.0, 0.3, 9.0, 0.25]) == pytest.approx(expected, rel=1e-12)
    # a fibre strength below the matrix strength governs
    assert iss.insitupuckps(10.0, xc22, x12, 5.0) == pytest.approx(10.0 / math.cos(math.radians(5.0)) ** 2)


def test_chang_lessard():
    np.testing.assert_array_equal(iss.insituchanglessard(50.0, 70.0, 2.0, 0.0), [50.0, 70.0])
    ys = iss.insituchanglessard(50.0, 70.0, 2.0, 90.0)
    np.testing.assert_allclose(ys, [50.0 * (1 + 1.3 / 2.0**0.7), 70.0])
    ys = iss.insituchanglessard(50.0, 70.0, 4.0, 30.0, [1.0, 0.5, 2.0, 1.0])
    np.testing.assert_allclose(ys, [50.0 * (1 + 0.5 / 2.0), 70.0 * (1 + 2.0 * 0.5 / 4.0)])
