"""Delamination onset criteria at a ply interface."""
import math

import pytest

import _qwelta as q

dc = q.delcollection

ZT, ZC, YT, YC, ILSS = 45.0, 190.0, 50.0, 200.0, 70.0


# Each one-ply criterion as (s33, s13, s23) -> rdel, with the normal strengths (tension, compression) it uses.
ONE_PLY = {
    "lee": (lambda s33, s13, s23: dc.dellee(s33, 0.0, s13, ZT, ZC, ILSS), (ZT, ZC)),
    "ochoaengblom": (lambda s33, s13, s23: dc.delochoaengblom(s33, s13, s23, ZT, ZC, ILSS), (ZT, ZC)),
    "hashin": (lambda s33, s13, s23: dc.delhashin(s33, s13, s23, YT, YC, ILSS), (YT, YC)),
    "puck": (lambda s33, s13, s23: dc.delpuck(s33, s13, s23, YT, YC, ILSS), (YT, YC)),
}


@pytest.mark.parametrize("name", sorted(ONE_PLY))
def test_failure_at_normal_tension_and_interlaminar_shear_strength(name):
    f, (tension, _) = ONE_PLY[name]
    assert f(tension, 0.0, 0.0) == pytest.approx(1.0, rel=1e-15)
    assert f(0.0, ILSS, 0.0) == pytest.approx(1.0, rel=1e-15)
    assert f(0.0, -ILSS, 0.0) == pytest.approx(1.0, rel=1e-15)


@pytest.mark.parametrize("name", ["ochoaengblom", "hashin"])
def test_compression_counts_with_the_compressive_strength(name):
    f, (_, compression) = ONE_PLY[name]
    assert f(-compression, 0.0, 0.0) == pytest.approx(1.0, rel=1e-15)
    # a zero normal stress takes the compressive strength: the shear part alone
    assert f(0.0, 30.0, 40.0 if name != "lee" else 0.0) == pytest.approx(50.0 / ILSS, rel=1e-15)


@pytest.mark.parametrize("name", sorted(ONE_PLY))
def test_exposures_scale_with_the_stress(name):
    f = ONE_PLY[name][0]
    for state in [(20.0, 30.0, -25.0), (-60.0, 30.0, -25.0)]:
        assert f(*(3 * s for s in state)) == pytest.approx(3 * f(*state), rel=1e-13)


def test_lee_compression_never_governs():
    assert dc.dellee(-50.0, 0.0, 0.0, ZT, ZC, ILSS) == pytest.approx(-50.0 / ZC, rel=1e-15)
    assert dc.dellee(-50.0, 30.0, 40.0, ZT, ZC, ILSS) == pytest.approx(50.0 / ILSS, rel=1e-15)
    # shear by magnitude: the in-plane and the interlaminar shear add as a vector
    assert dc.dellee(10.0, -30.0, -40.0, ZT, ZC, ILSS) == dc.dellee(10.0, 30.0, 40.0, ZT, ZC, ILSS)


def test_puck_normal_stress_alone():
    assert dc.delpuck(40.0, 0.0, 0.0, YT, YC, ILSS) == pytest.approx(40.0 / YT, rel=1e-15)
    assert dc.delpuck(-40.0, 0.0, 0.0, YT, YC, ILSS) == 0.0


def test_puck_on_the_interface_matches_the_matrix_criterion_on_that_plane():
    # the ply plane (theta = 0) of the matrix criterion carries (s33, s13, s23)
    s33, s13, s23 = -60.0, 30.0, 25.0
    ra = 0.5 * YC / 1.15
    p_perp, p_par = 0.15, 0.2
    t = s13**2 + s23**2
    p = (p_perp * s23**2 / ra + p_par * s13**2 / ILSS) * s33 / t
    expected = math.sqrt((s23 / ra) ** 2 + p * p + (s13 / ILSS) ** 2) + p
    assert dc.delpuck(s33, s13, s23, YT, YC, ILSS) == pytest.approx(expected, rel=1e-14)
    # the parameters reach the routine
    assert dc.delpuck(s33, s13, s23, YT, YC, ILSS, gp=[0.3, 0.2, 0.15, 0.15]) == dc.delpuck(s33, s13, s23, YT, YC, ILSS)
    assert dc.delpuck(s33, s13, s23, YT, YC, ILSS, gp=[0.3, 0.3, 0.25, 0.25]) != dc.delpuck(s33, s13, s23, YT, YC, ILSS)


def test_choichang_default_factor():
    # each ratio 0.5
    rdel = dc.delchoichang(0.5 * YT, 0.5 * 60.0, 0.5 * 80.0, YT, YC, 60.0, 80.0)
    assert rdel == pytest.approx(math.sqrt(1.8 * 0.75), rel=1e-15)
    assert dc.delchoichang(-YC, 0.0, 0.0, YT, YC, 60.0, 80.0, da=1.0) == pytest.approx(1.0, rel=1e-15)
    # a zero transverse stress takes the compressive strength (it contributes nothing either way)
    assert dc.delchoichang(0.0, 60.0, 0.0, YT, YC, 60.0, 80.0, da=1.0) == pytest.approx(1.0, rel=1e-15)


def test_chai_weights_and_non_positive_sum():
    rdel = dc.delchai(YT, 0.0, 0.0, YT, YC, 55.0, 60.0, 1.0, 1.0, 1.0)
    assert rdel == pytest.approx(1.0, rel=1e-15)
    assert dc.delchai(0.0, 60.0, 0.0, YT, YC, 55.0, 60.0, 1.0, 1.0, 1.0) == pytest.approx(math.sqrt(1.875), rel=1e-15)
    assert dc.delchai(-YC, 0.0, 55.0, YT, YC, 55.0, 60.0, 0.25, 0.75, 0.0) == pytest.approx(1.0, rel=1e-15)
    assert dc.delchai(-YC, 30.0, 55.0, YT, YC, 55.0, 60.0, -1.0, 0.0, 0.0) == 0.0
