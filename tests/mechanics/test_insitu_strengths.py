"""In-situ strengths of embedded plies."""
import math

import numpy as np
import pytest

import _qwelta as q
from mechanics_support import recorded
from nonfinite_support import silent_cases

iss = q.isscollection

ELASTIC = [161e3, 11.38e3, 0.32, 5.17e3]  # E11, E22, nu12, G12 (MPa)
GXC = [0.2774, 0.7879]  # GIc, GIIc (N/mm)


def thin_ply(t, elastic=ELASTIC, gxc=GXC):
    """Fracture mechanics of a thin embedded ply (Camanho et al. 2006, Composites A 37, 165)."""
    e11, e22, nu12, g12 = elastic
    lambda22 = 2 * (1 / e22 - nu12**2 / e11)
    return np.array([math.sqrt(8 * gxc[0] / (math.pi * t * lambda22)), math.sqrt(8 * gxc[1] / (math.pi * t / g12))])


def thick_ply(xt22=62.3, x12=92.3):
    return np.array([1.12 * math.sqrt(2) * xt22, math.sqrt(2) * x12])


@pytest.mark.parametrize("t", [0.0005, 0.125, 0.3, 0.5, 0.7, np.nextafter(0.7, 1.0), 1.0, 5.0])
@pytest.mark.parametrize("tlim", [None, 0.0007, 0.7, 1e9])
def test_larc04_each_strength_is_the_larger_of_thin_and_thick_values(t, tlim):
    """The limit argument is accepted and does not decide: each strength is the
    larger of its own thin- and thick-ply values, at every thickness."""
    extra = {} if tlim is None else {"tlim": tlim}
    np.testing.assert_allclose(iss.insitularc04(ELASTIC, GXC, 62.3, 92.3, t, **extra),
                               np.maximum(thin_ply(t), thick_ply()), rtol=1e-8)


# (elastic scale, toughness scale, strength scale, length scale) from mm/MPa (toughness in N/mm)
UNIT_SYSTEMS = {"m, Pa": (1e6, 1e3, 1e6, 1e-3), "m, MPa": (1.0, 1e-3, 1.0, 1e-3), "mm, GPa": (1e-3, 1e-3, 1e-3, 1.0)}


@pytest.mark.parametrize("system", sorted(UNIT_SYSTEMS))
@pytest.mark.parametrize("t", [0.0625, 0.125, 0.25, 0.7, 2.0])
def test_larc04_strengths_are_the_same_in_any_unit_system(system, t):
    """A 0.125 mm ply in mm/MPa was thick under the default limit 0.0007
    (transverse 98.7) and thin in m/Pa (180.0)."""
    e, g, x, length = UNIT_SYSTEMS[system]
    mm = iss.insitularc04(ELASTIC, GXC, 62.3, 92.3, t)
    elastic = np.array(ELASTIC) * [e, e, 1.0, e]
    other = iss.insitularc04(elastic, np.array(GXC) * g, 62.3 * x, 92.3 * x, t * length)
    np.testing.assert_allclose(other / x, mm, rtol=1e-12)
    if t == 0.125:
        np.testing.assert_allclose(mm, [179.97, 288.07], atol=0.005)


def test_larc04_strengths_fall_steadily_with_thickness():
    """A fine sweep through both crossings: no jump and never a rise with the
    thickness (a 0.70001 mm ply was stronger than a 0.7 mm one under the limit
    0.7); each switches to the thick-ply value where its thin-ply value meets it."""
    thickness = np.geomspace(0.01, 5.0, 4001)
    ys = np.array([iss.insitularc04(ELASTIC, GXC, 62.3, 92.3, t) for t in thickness])
    assert np.all(np.diff(ys, axis=0) <= 0.0)
    assert np.abs(np.diff(ys, axis=0) / ys[1:]).max() < 2e-3    # relative steps of the grid: no jump
    e11, e22, nu12, g12 = ELASTIC
    crossing = [8 * GXC[0] / (math.pi * 2 * (1 / e22 - nu12**2 / e11) * thick_ply()[0] ** 2),
                8 * GXC[1] * g12 / (math.pi * thick_ply()[1] ** 2)]
    for k in range(2):
        below, above = thickness < crossing[k], thickness > crossing[k]
        np.testing.assert_allclose(ys[below, k], [thin_ply(t)[k] for t in thickness[below]], rtol=1e-12)
        np.testing.assert_allclose(ys[above, k], thick_ply()[k], rtol=1e-8)   # 1.12 sqrt(2) held to 1e-8
    # the two switch apart: the transverse strength at 0.416 mm, the shear strength at 0.609 mm
    assert crossing[0] == pytest.approx(0.4158, abs=5e-5) and crossing[1] == pytest.approx(0.6088, abs=5e-5)


def puck_exposure(s2, t21, xc22, x12, pnlc, pntc):
    """Puck's inter-fibre exposure of a compressive sigma2 with in-plane shear,
    modes B and C (Puck & Schuermann 2002, Compos. Sci. Technol. 62, 1633):
    B  (sqrt(t21^2 + (p s2)^2) + p s2) / R,
    C  ((t21 / (2 (1 + pntc) R))^2 + (s2 / Yc)^2) Yc / (-s2),
    mode B while |s2 / t21| <= RA / t21c, RA = Yc / (2 (1 + pntc)),
    t21c = R sqrt(1 + 2 pntc)."""
    ra = xc22 / (2 * (1 + pntc))
    if abs(s2 / t21) <= ra / (x12 * math.sqrt(1 + 2 * pntc)):
        return (math.sqrt(t21**2 + (pnlc * s2) ** 2) + pnlc * s2) / x12, True
    return ((t21 / (2 * (1 + pntc) * x12)) ** 2 + (s2 / xc22) ** 2) * xc22 / -s2, False


def puck_reference(xc11, xc22, x12, theta, pnlc=0.2, pntc=0.15):
    """Off-axis compression: the fibre's xc11 / cos^2, or the uniaxial stress X
    whose ply stresses sigma2 = -X sin^2, tau21 = X sin cos reach Puck's
    exposure 1, found by bisection (the exposure is linear in X)."""
    th = math.radians(theta)
    fibre = xc11 / math.cos(th) ** 2
    s, c = math.sin(th), math.cos(th)
    _, mode_b = puck_exposure(-s * s, s * c, xc22, x12, pnlc, pntc)
    lo, hi = 0.0, 1e6
    for _ in range(200):
        mid = 0.5 * (lo + hi)
        if puck_exposure(-mid * s * s, mid * s * c, xc22, x12, pnlc, pntc)[0] < 1.0:
            lo = mid
        else:
            hi = mid
    return min(fibre, 0.5 * (lo + hi)), mode_b


def test_puck_off_axis_compression_ends_and_modes():
    xc11, xc22, x12 = 1200.0, 200.0, 80.0
    assert iss.insitupuckps(xc11, xc22, x12, 0.0) == xc11
    assert iss.insitupuckps(xc11, xc22, x12, 90.0) == pytest.approx(xc22, rel=1e-12)
    modes = set()
    for theta in (5.0, 30.0, 45.0, 60.0, 75.0):
        expected, mode_b = puck_reference(xc11, xc22, x12, theta)
        modes.add(mode_b)
        assert iss.insitupuckps(xc11, xc22, x12, theta) == pytest.approx(expected, rel=1e-11)
    assert modes == {True, False}
    # the first and third inclination parameters are not read
    expected, _ = puck_reference(xc11, xc22, x12, 60.0, pnlc=0.3, pntc=0.25)
    assert iss.insitupuckps(xc11, xc22, x12, 60.0, [9.0, 0.3, 9.0, 0.25]) == pytest.approx(expected, rel=1e-11)
    # a fibre strength below the matrix strength governs
    assert iss.insitupuckps(10.0, xc22, x12, 5.0) == pytest.approx(10.0 / math.cos(math.radians(5.0)) ** 2)


def test_chang_lessard():
    np.testing.assert_array_equal(iss.insituchanglessard(50.0, 70.0, 2.0, 0.0), [50.0, 70.0])
    ys = iss.insituchanglessard(50.0, 70.0, 2.0, 90.0)
    np.testing.assert_allclose(ys, [50.0 * (1 + 1.3 / 2.0**0.7), 70.0])
    ys = iss.insituchanglessard(50.0, 70.0, 4.0, 30.0, [1.0, 0.5, 2.0, 1.0])
    np.testing.assert_allclose(ys, [50.0 * (1 + 0.5 / 2.0), 70.0 * (1 + 2.0 * 0.5 / 4.0)])


# Puck's parameters of a carbon/epoxy of the T300/914C kind, with pntc = pnlc RA / x12
# so that modes B and C meet; the fibres kept out of the way.
PUCK_GP = [0.35, 0.30, 0.2906, 0.2906]


def test_puck_mode_b_is_strengthened_by_compression():
    """At 15 degrees (mode B) the compressive sigma2 adds friction: 346.8 MPa,
    the closed form X = 2 x12 / (sqrt(sin^2 2t + (p (1 - cos 2t))^2) - p (1 - cos 2t)),
    where the sign of the friction term was reversed before (295.3 MPa)."""
    xc = iss.insitupuckps(1e9, 200.0, 80.0, 15.0, PUCK_GP)
    t = math.radians(15.0)
    friction = 0.30 * (1 - math.cos(2 * t))
    assert xc == pytest.approx(2 * 80.0 / (math.sqrt(math.sin(2 * t) ** 2 + friction**2) - friction), rel=1e-13)
    assert xc == pytest.approx(346.8, abs=0.05)
    assert xc == pytest.approx(puck_reference(1e9, 200.0, 80.0, 15.0, 0.30, 0.2906)[0], rel=1e-11)
    # on the same ply stress Puck's action-plane criterion is at its limit (fracture plane at 0 degrees)
    s, c = math.sin(t), math.cos(t)
    rmc, *_ = q.mccollection.mcrckpuck(-xc * s * s, 0.0, xc * s * c, 0.0, 0.0, 50.0, 200.0, 80.0,
                                       gp=PUCK_GP, sainc=0.5)
    assert rmc == pytest.approx(1.0, rel=1e-9)


def test_puck_curve_is_continuous_across_the_mode_boundary():
    """With coupled parameters the strength over the off-axis angle has no jump
    where mode B gives way to mode C (tan t = RA / t21c) and falls steadily."""
    ra = 200.0 / (2 * (1 + PUCK_GP[3]))
    boundary = math.degrees(math.atan(ra / (80.0 * math.sqrt(1 + 2 * PUCK_GP[3]))))
    below = iss.insitupuckps(1e9, 200.0, 80.0, boundary - 1e-7, PUCK_GP)
    above = iss.insitupuckps(1e9, 200.0, 80.0, boundary + 1e-7, PUCK_GP)
    assert below == pytest.approx(above, rel=1e-4)
    thetas = np.linspace(1.0, 89.0, 881)
    curve = np.array([iss.insitupuckps(1e9, 200.0, 80.0, th, PUCK_GP) for th in thetas])
    assert (np.diff(curve) < 0).all()


NAN, INF = math.nan, math.inf


def larc04(elastic=ELASTIC, gxc=GXC, xt22=62.3, x12=92.3, t=0.125):
    return iss.insitularc04(elastic, gxc, xt22, x12, t)


# (arguments changed from a valid call, message): each gave inf or NaN with errstat 0, or a strength from
# the other formula alone.
LARC04_REFUSALS = [
    ({"t": 0.0}, "Ply thickness t not positive in InSituLaRC04."),
    ({"t": -0.125}, "Ply thickness t not positive in InSituLaRC04."),
    ({"gxc": [-0.2774, 0.7879]}, "Negative toughness gxc(1) in InSituLaRC04."),
    ({"gxc": [0.2774, -0.7879]}, "Negative toughness gxc(2) in InSituLaRC04."),
    ({"elastic": [161e3, 11.38e3, 0.32, -5.17e3]}, "Modulus not positive: elastic(4) in InSituLaRC04."),
    ({"elastic": [161e3, 0.0, 0.32, 5.17e3]}, "Modulus not positive: elastic(2) in InSituLaRC04."),
    ({"elastic": [161e3, 11.38e3, 4.0, 5.17e3]}, "Compliance 1/E22 - nu12^2/E11 not positive in InSituLaRC04."),
    ({"xt22": -62.3}, "Negative strength xt22 in InSituLaRC04."),
    ({"x12": -92.3}, "Negative strength x12 in InSituLaRC04."),
    ({"t": NAN}, "t not finite in InSituLaRC04."),
    ({"xt22": NAN}, "xt22 not finite in InSituLaRC04."),       # gave the thin-ply value alone
    ({"elastic": [INF, 11.38e3, 0.32, 5.17e3]}, "elastic not finite in InSituLaRC04."),
]


@pytest.mark.parametrize("changed, text", LARC04_REFUSALS)
def test_larc04_refuses_what_no_ply_has(changed, text):
    np.testing.assert_array_equal(larc04(**changed), [0.0, 0.0])
    assert recorded() == (-2, text)


def test_larc04_takes_a_toughness_of_zero_as_the_thick_ply_values():
    np.testing.assert_allclose(larc04(gxc=[0.0, 0.0]), thick_ply(), rtol=1e-8)   # 1.12 sqrt(2) held to 1e-8
    assert recorded()[0] == 0


@pytest.mark.parametrize("call, args, text", [
    (iss.insituchanglessard, (50.0, 70.0, 0.0, 30.0), "Thickness ratio tratio not positive in InSituChangLessard."),
    (iss.insituchanglessard, (50.0, 70.0, -2.0, 30.0), "Thickness ratio tratio not positive in InSituChangLessard."),
    (iss.insituchanglessard, (50.0, 70.0, INF, 30.0), "tratio not finite in InSituChangLessard."),  # gave (50, 70)
    (iss.insitupuckps, (1200.0, 200.0, 80.0, NAN), "theta not finite in InSituPuckPS."),  # gave the matrix value
    (iss.insitupuckps, (1200.0, INF, 80.0, 30.0), "xc22 not finite in InSituPuckPS."),
])
def test_other_models_refuse_ratios_and_values_that_no_ply_has(call, args, text):
    np.testing.assert_array_equal(call(*args), 0.0)
    assert recorded() == (-2, text)


CALLS = [
    (iss.insitularc04, (np.array(ELASTIC), np.array(GXC), 62.3, 92.3, 0.125)),   # thin-ply values govern
    (iss.insitularc04, (np.array(ELASTIC), np.array(GXC), 62.3, 92.3, 2.0)),     # thick-ply values govern
    (iss.insitupuckps, (1200.0, 200.0, 80.0, 0.0)),
    (iss.insitupuckps, (1200.0, 200.0, 80.0, 30.0)),
    (iss.insitupuckps, (1200.0, 200.0, 80.0, 60.0, np.array(PUCK_GP))),
    (iss.insitupuckps, (1200.0, 200.0, 80.0, 90.0)),
    (iss.insitupuckps, (10.0, 200.0, 80.0, 5.0)),
    (iss.insituchanglessard, (50.0, 70.0, 2.0, 30.0)),
    (iss.insituchanglessard, (50.0, 70.0, 4.0, 30.0, np.array([1.0, 0.5, 2.0, 1.0]))),
]


@pytest.mark.parametrize("call, args", CALLS, ids=lambda v: getattr(v, "__name__", ""))
def test_strengths_never_answer_a_non_finite_input_with_a_plausible_number(call, args):
    """The larger (LaRC04) or smaller (Puck) of two strengths passed over a NaN; an infinite modulus, thickness
    or ratio reached a limit as a finite strength."""
    assert silent_cases(call, args) == []
