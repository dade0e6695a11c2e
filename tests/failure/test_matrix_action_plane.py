"""Matrix-cracking criteria searching the most critical plane parallel to the fibres."""
import math

import numpy as np
import pytest

import _qwelta as q
from error_support import message

mc = q.mccollection

YT, YC, SL, ST = 50.0, 200.0, 80.0, 60.0  # transverse strengths, in-plane and transverse shear
XT, XC = 1500.0, 1200.0  # fibre strengths
E11, E22, NU12 = 140e3, 9e3, 0.3


# Each searching criterion as a function of (s22, s33, s12, s13, s23, **options).
CRITERIA = {
    "larc05": lambda s22, s33, s12, s13, s23, **kw: mc.mcrcklarc05(s22, s33, s12, s13, s23, YT, YC, SL, **kw),
    # s11 below -xc22 takes the misaligned frame; G12 = Xc gives no initial misalignment
    "larc04": lambda s22, s33, s12, s13, s23, **kw: mc.mcrcklarc04(
        -2 * YC, s22, s33, s12, s13, s23, XT, XC, YT, YC, SL, E11, E22, XC, NU12, **kw),
    "vdi2014": lambda s22, s33, s12, s13, s23, **kw: mc.mcrckvdi2014(
        0.0, s22, s33, s12, s13, s23, XT, XC, YT, YC, SL, **kw),
    "spc3d": lambda s22, s33, s12, s13, s23, **kw: mc.mcrckspc3d(
        s22, s33, s12, s13, s23, XT, XC, YT, YC, YT, YC, SL, SL, ST, **kw),
    "camanho": lambda s22, s33, s12, s13, s23, **kw: mc.mcrckcamanho(s22, s33, s12, s13, s23, YT, YC, SL, ST, **kw),
    "wiegand": lambda s22, s33, s12, s13, s23, **kw: mc.mcrckwiegand(s22, s33, s12, s13, s23, YT, YC, SL, **kw),
    "puck": lambda s22, s33, s12, s13, s23, **kw: mc.mcrckpuck(s22, s33, s12, s13, s23, YT, YC, SL, **kw),
}

# Fracture angle of pure transverse compression, measured from the thickness
# direction as usual: LaRC by construction of its friction coefficient, Puck
# and VDI 2014 from cos^2 = 1 / (2 (1 + p⊥⊥−)).
COMPRESSION_ANGLE = {
    "larc05": 53.0,
    "larc04": 53.0,
    "puck": math.degrees(math.acos(math.sqrt(0.5 / 1.15))),
    "vdi2014": math.degrees(math.acos(math.sqrt(0.5 / 1.25))),
}


def plane_angle_from_ply_plane(alpha):
    """The library's plane turns from the ply plane: alpha from the thickness direction is 90 -/+ alpha."""
    return {90.0 - alpha, 90.0 + alpha}


@pytest.mark.parametrize("gsflag", [0, 1])
@pytest.mark.parametrize("name", sorted(CRITERIA))
@pytest.mark.parametrize("load", ["tension", "shear"])
def test_failure_at_transverse_tension_and_shear_strength(name, load, gsflag):
    s22, s12 = (YT, 0.0) if load == "tension" else (0.0, SL)
    rmc, outtheta = CRITERIA[name](s22, 0.0, s12, 0.0, 0.0, sainc=1.0, gsflag=gsflag)[:2]
    assert rmc == pytest.approx(1.0, rel=1e-12)
    if name == "larc04":
        assert outtheta == -1.0  # a closed form without a search when s22 >= 0
    elif rmc >= 1.0:
        assert math.degrees(outtheta) == pytest.approx(90.0, abs=1e-9)


@pytest.mark.parametrize("name", sorted(COMPRESSION_ANGLE))
def test_failure_at_transverse_compression_strength(name):
    # the parabolic estimate of the golden-section search ends close to the maximum
    rmc = CRITERIA[name](-YC, 0.0, 0.0, 0.0, 0.0, gsflag=1)[0]
    assert rmc == pytest.approx(1.0, rel=1e-7)


@pytest.mark.parametrize("name", sorted(COMPRESSION_ANGLE))
def test_fracture_angle_under_transverse_compression(name):
    out = CRITERIA[name](-1.001 * YC, 0.0, 0.0, 0.0, 0.0, gsflag=1)
    assert out[0] > 1.0
    theta = math.degrees(out[1])
    assert min(abs(theta - t) for t in plane_angle_from_ply_plane(COMPRESSION_ANGLE[name])) < 0.05


def compression_exposure(name, alpha):
    """The closed form on the plane at `alpha` (radians from the thickness direction) under sigma22 = -Yc alone."""
    sn, tau = -YC * math.cos(alpha) ** 2, YC * math.sin(alpha) * math.cos(alpha)
    if name == "puck":
        p = 0.15                                      # the default p⊥⊥-
        ra = YC / (2.0 * (1.0 + p))
        return math.hypot(tau / ra, p * sn / ra) + p * sn / ra
    a0 = math.radians(53.0)                           # LaRC's friction from the default fracture angle
    eta = -1.0 / math.tan(2.0 * a0)
    st = YC * math.cos(a0) * (math.sin(a0) + math.cos(a0) / math.tan(2.0 * a0))
    return (tau / (st - eta * sn)) ** 2


@pytest.mark.parametrize("name, shortfall", [("larc05", 0.0054), ("larc04", 0.0054), ("puck", 0.0011)])
def test_default_scan_reads_its_five_degree_planes_below_the_strength(name, shortfall):
    """At sigma22 = -Yc the default scan (steps of 5 degrees) misses the fracture plane and reads low; a fine
    scan reads the strength."""
    default = CRITERIA[name](-YC, 0.0, 0.0, 0.0, 0.0)[0]
    planes = np.radians(np.arange(0.0, 181.0, 5.0))
    assert default == pytest.approx(max(compression_exposure(name, a) for a in planes), rel=1e-12)
    assert 1.0 - default == pytest.approx(shortfall, abs=1e-4)
    assert CRITERIA[name](-YC, 0.0, 0.0, 0.0, 0.0, gsflag=0, sainc=0.01)[0] == pytest.approx(1.0, abs=1e-7)


def test_larc05_fine_scan_lands_on_the_fracture_plane():
    rmc, outtheta = mc.mcrcklarc05(-YC, 0.0, 0.0, 0.0, 0.0, YT, YC, SL, sainc=1.0)
    assert rmc == pytest.approx(1.0, rel=1e-12)
    assert math.degrees(outtheta) == pytest.approx(37.0, abs=1e-9)


def test_larc05_index_is_quadratic_and_other_fracture_angles_move_the_plane():
    half = mc.mcrcklarc05(0.0, 0.0, SL / 2, 0.0, 0.0, YT, YC, SL, sainc=1.0)[0]
    assert half == pytest.approx(0.25, rel=1e-12)
    rmc, outtheta = mc.mcrcklarc05(-YC, 0.0, 0.0, 0.0, 0.0, YT, YC, SL, a0=55.0, sainc=1.0)
    assert rmc == pytest.approx(1.0, rel=1e-12)
    assert min(abs(math.degrees(outtheta) - t) for t in plane_angle_from_ply_plane(55.0)) < 1e-9


@pytest.mark.parametrize("name", ["puck", "vdi2014", "spc3d"])
def test_exposures_scale_with_the_stress(name):
    # (the friction terms of LaRC, Camanho and Wiegand carry a constant part)
    state = (-70.0, 20.0, 35.0, -12.0, 18.0)
    one = CRITERIA[name](*state, gsflag=0, sainc=1.0)[0]
    two = CRITERIA[name](*(2 * s for s in state), gsflag=0, sainc=1.0)[0]
    assert two == pytest.approx(2 * one, rel=1e-12)


def test_larc05_all_stresses_zero():
    assert mc.mcrcklarc05(0.0, 0.0, 0.0, 0.0, 0.0, YT, YC, SL) == (0.0, -1.0)


@pytest.mark.parametrize("name", sorted(CRITERIA))
def test_fracture_angle_only_when_asked_and_failed(name):
    below = CRITERIA[name](0.9 * YT, 0.0, 0.0, 0.0, 0.0, sainc=1.0)
    assert below[1] == -1.0
    kept = CRITERIA[name](1.1 * YT, 0.0, 0.0, 0.0, 0.0, sainc=1.0, outtheta=0.5)
    assert kept[0] > 1.0 and kept[1] == 0.5


@pytest.mark.parametrize("name", sorted(CRITERIA))
@pytest.mark.parametrize("gsflag", [0, 1])
def test_an_infinite_request_for_the_fracture_angle_comes_back_as_it_came(record, name, gsflag):
    # -inf is no angle request: it used to be taken as one and answered with a plausible angle
    asked = CRITERIA[name](-2.0 * YC, 0.0, 0.0, 0.0, 0.0, sainc=1.0, gsflag=gsflag, outtheta=-1.0)
    assert asked[0] >= 1.0 and 0.0 <= asked[1] <= math.pi
    infinite = CRITERIA[name](-2.0 * YC, 0.0, 0.0, 0.0, 0.0, sainc=1.0, gsflag=gsflag, outtheta=-math.inf)
    assert infinite[0] == asked[0] and infinite[1] == -math.inf
    assert record.errstat == 0


@pytest.mark.parametrize("gsflag", [0, 1])
@pytest.mark.parametrize("state, sense", [
    ((-1.2 * YC, 0.0, 0.0, 0.0, 0.0), -1),
    ((1.2 * YT, 0.0, 0.0, 0.0, 0.0), 1),
    # tensile fracture at 90 degrees; the scan's last plane (180 degrees) is in compression
    ((1.2 * YT, -20.0, 0.0, 0.0, 0.0), 1),
    ((1.2 * YT, -150.0, 10.0, 0.0, 0.0), 1),
    ((-1.1 * YC, 30.0, 10.0, 0.0, 0.0), -1),
])
def test_puck_tcflag_is_the_sense_on_the_plane_of_the_maximum(state, sense, gsflag):
    rmc, outtheta, tcflag = mc.mcrckpuck(*state, YT, YC, SL, gsflag=gsflag)
    assert rmc > 1.0 and tcflag == sense
    sn = tractions(np.array(outtheta), *state)[0]
    assert np.sign(sn) == sense


def test_puck_tcflag_is_left_without_failure():
    assert mc.mcrckpuck(0.5 * YT, 0.0, 0.0, 0.0, 0.0, YT, YC, SL, tcflag=7)[2] == 7


def test_puck_parameter_default_reaches_the_routine():
    state = (-150.0, 0.0, 40.0, 0.0, 10.0, YT, YC, SL)
    given = mc.mcrckpuck(*state, gp=[0.3, 0.2, 0.15, 0.15])
    assert mc.mcrckpuck(*state) == given
    assert mc.mcrckpuck(*state, gp=[0.35, 0.3, 0.25, 0.25])[0] != given[0]


def test_spc3d_compressive_shear_strengths_default_to_the_tensile_ones():
    state = (-150.0, -30.0, 40.0, 25.0, 10.0, XT, XC, YT, YC, YT, YC, 70.0, 65.0, ST)
    explicit = mc.mcrckspc3d(*state, xcs=[70.0, 65.0, ST])
    assert mc.mcrckspc3d(*state) == explicit
    assert mc.mcrckspc3d(*state, xcs=[90.0, 85.0, 75.0])[0] < explicit[0]


def test_spc3d_python_steps_by_five_degrees_within_its_limits():
    # the scan starts at salims(1) = 2 degrees; 5-degree steps reach 87 and 92, never 90
    state = (YT, 0.0, 0.0, 0.0, 0.0, XT, XC, YT, YC, YT, YC, SL, SL, ST)
    rmc = mc.mcrckspc3d(*state)[0]
    assert rmc == mc.mcrckspc3d(*state, sainc=5.0)[0]
    assert rmc < 0.99
    assert mc.mcrckspc3d(YT, 0.0, 0.0, 0.0, 0.0, XT, XC, YT, YC, YT, YC, SL, SL, ST, sainc=2.0)[0] == \
        pytest.approx(1.0, rel=1e-12)
    # a range that leaves out the transverse plane
    assert mc.mcrckspc3d(YT, 0.0, 0.0, 0.0, 0.0, XT, XC, YT, YC, YT, YC, SL, SL, ST, salims=[0.0, 30.0])[0] < 0.5


def test_vdi2014_without_fibre_stress_applies_no_weakening():
    plain = mc.mcrckpuck(-120.0, 0.0, 30.0, 0.0, 0.0, YT, YC, SL, gp=[0.3, 0.3, 0.25, 0.25], gsflag=1)[0]
    assert mc.mcrckvdi2014(0.0, -120.0, 0.0, 30.0, 0.0, 0.0, XT, XC, YT, YC, SL, gsflag=1)[0] == \
        pytest.approx(plain, rel=1e-12)


def test_vdi2014_fibre_stress_weakens_the_matrix():
    state = (0.0, -120.0, 0.0, 30.0, 0.0, 0.0, XT, XC, YT, YC, SL)
    fiff = mc.mcrckvdi2014(*state, gsflag=1)[0]
    s11 = 1.2 * fiff * XT  # a = fIFF/fFF = 1/1.2 lies in [m, 1/s]
    weakened = mc.mcrckvdi2014(s11, *state[1:], gsflag=1)[0]
    a, m, s = 1 / 1.2, 0.5, 0.5
    c = (1 - s) / math.sqrt(1 - m * m)
    eta = a * (c * math.sqrt((c * c - s * s) * a * a + 1) + s) / ((c * a) ** 2 + 1)
    assert weakened == pytest.approx(fiff / eta, rel=1e-12)
    assert weakened > fiff
    # weakening switched off by a window that excludes a
    assert mc.mcrckvdi2014(s11, *state[1:], wp=[0.9, 0.5], gsflag=1)[0] == pytest.approx(fiff, rel=1e-12)


def test_larc04_tension_is_closed_form_and_never_searches():
    g = float(np.float32(0.35))
    rmc, outtheta = mc.mcrcklarc04(0.0, 30.0, 0.0, 40.0, 0.0, 20.0, XT, XC, YT, YC, SL, E11, E22, 5000.0, NU12)
    lam = 1 / E22 - NU12**2 / E11
    # the transverse shear energy lam s23^2 over the in-situ shear energy SL^2 / G12
    expected = (1 - g) * 30 / YT + g * (30 / YT) ** 2 + (40 / SL) ** 2 + lam * 5000.0 * (20 / SL) ** 2
    assert rmc == pytest.approx(expected, rel=1e-14)
    assert outtheta == -1.0
    # the toughness ratio from gc, 0.35 when an entry is zero
    with_gc = mc.mcrcklarc04(0.0, 30.0, 0.0, 40.0, 0.0, 20.0, XT, XC, YT, YC, SL, E11, E22, 5000.0, NU12, gc=[0.5, 0.0])
    assert with_gc[0] == rmc
    assert mc.mcrcklarc04(0.0, YT, 0.0, 0.0, 0.0, 0.0, XT, XC, YT, YC, SL, E11, E22, 5000.0, NU12,
                          gc=[0.2, 0.8], outtheta=-1.0)[0] == pytest.approx(1.0, rel=1e-15)


@pytest.mark.parametrize("stress", [(0.0, 30.0, 0.0, 40.0, 0.0, 20.0), (100.0, 10.0, -5.0, 0.0, 15.0, -45.0),
                                    (-900.0, 25.0, 25.0, 0.0, 0.0, 30.0), (0.0, 0.0, 0.0, 0.0, 0.0, 60.0)])
def test_larc04_tension_is_free_of_units(stress):
    """The same state and material in MPa and in Pa give the same index: the
    transverse shear term is a ratio of energies (Pinho et al. 2005, NASA/TM-2005-213530:
    the energies over the in-situ shear energy SL^2/G12 of linear shear)."""
    props = (XT, XC, YT, YC, SL, E11, E22, 5000.0)
    mpa = mc.mcrcklarc04(*stress, *props, NU12)[0]
    pa = mc.mcrcklarc04(*(1e6 * np.array(stress)), *(1e6 * np.array(props)), NU12)[0]
    assert pa == pytest.approx(mpa, rel=1e-13)
    if stress[1:5] == (0.0,) * 4:  # pure transverse shear: the energy ratio alone
        assert mpa == pytest.approx((1 / E22 - NU12**2 / E11) * 5000.0 * (stress[5] / SL) ** 2, rel=1e-14)


@pytest.mark.parametrize("s11, s22", [(0.0, 2 * YT), (-2 * YC, -2 * YC), (-XC, -2 * YC)])
def test_larc04_fcl_switches_the_evaluation_off_and_says_so(s11, s22, record):
    # Each state fails plainly; the 0 of a non-zero fcl is no verdict, so it comes with an error.
    args = (XT, XC, YT, YC, SL, E11, E22, 5000.0, NU12)
    assert mc.mcrcklarc04(s11, s22, 0.0, 0.0, 0.0, 0.0, *args, fcl=1.0) == (0.0, -1.0)
    assert record.errstat == -2
    assert message() == "Unsupported fcl in MCrckLaRC04: only fcl = 0 is evaluated"


def larc04_compression(theta, s22, s33, s12, s13, s23):
    """LaRC04's index on the planes theta under transverse compression: the shear terms of LaRC05."""
    sn, tl, tt = tractions(theta, s22, s33, s12, s13, s23)
    return larc05_index(sn, tl, tt) - (np.maximum(sn, 0) / YT) ** 2


PLY_PLANES = np.radians(np.arange(-180.0, 180.5, 1.0))     # the range of the ply-stress search
KINK_PLANES = np.radians(np.arange(0.0, 180.5, 1.0))       # the range in the misaligned frame


def test_larc04_fcl_outside_its_branches(record):
    args = (XT, XC, YT, YC, SL, E11, E22, 5000.0, NU12)
    # the ply-stress search from s11 = -xc22 on ignores fcl
    rmc = mc.mcrcklarc04(YC + 1, -2 * YC, 0.0, 0.0, 0.0, 0.0, *args, fcl=1.0, sainc=1.0)[0]
    assert rmc == pytest.approx(larc04_compression(PLY_PLANES, -2 * YC, 0.0, 0.0, 0.0, 0.0).max(), rel=1e-12)
    assert record.errstat == 0


def test_larc04_searches_the_misaligned_frame():
    g12, s11, s22 = 5000.0, -1.5 * YC, -YC
    a0 = math.radians(53.0)
    etat = -1 / math.tan(2 * a0)
    st = YC * math.cos(a0) * (math.cos(a0) / math.tan(2 * a0) + math.sin(a0))
    etal = SL * etat / st
    r = SL / XC
    phic = math.atan((1 - math.sqrt(1 - 4 * (r + etal) * r)) / (2 * (r + etal)))
    phi0 = phic - XC * phic / g12
    phi = (phi0 * g12) / (g12 + s11 - s22)  # gamma_m + phi0 without shear
    # the ply turned in its plane by phi, its planes searched over [0, 180] degrees
    c, s = math.cos(phi), math.sin(phi)
    expected = larc04_compression(KINK_PLANES, s11 * s * s + s22 * c * c, 0.0, (s22 - s11) * s * c, 0.0, 0.0).max()
    rmc = mc.mcrcklarc04(s11, s22, 0.0, 0.0, 0.0, 0.0, XT, XC, YT, YC, SL, E11, E22, g12, NU12, sainc=1.0)[0]
    assert rmc == pytest.approx(expected, rel=1e-12)
    assert abs(rmc - 1.0) > 1e-4


def test_larc04_equal_transverse_compression_is_well_defined():
    # s22 = s33 with no s23 leaves the principal direction open: the ply axes are taken
    rmc = mc.mcrcklarc04(-300.0, -100.0, -100.0, 30.0, 0.0, 0.0, XT, XC, YT, YC, SL, E11, E22, 5000.0, NU12)[0]
    assert math.isfinite(rmc) and rmc > 0.0


@pytest.mark.parametrize("s11, kinked", [
    (0.0, False), (100.0, False), (-0.5 * YC, False), (-YC, False),
    (-1.01 * YC, True), (-3 * YC, True),
])
def test_larc04_kinks_only_beyond_the_transverse_compression_strength(s11, kinked):
    # From s11 = -Yc up the planes of the ply stress itself are searched over
    # [-180, 180] degrees; below it the misaligned frame differs.
    state = (-150.0, -30.0, 40.0, 25.0, -20.0)
    ply_planes = larc04_compression(PLY_PLANES, *state).max()
    rmc = mc.mcrcklarc04(s11, *state, XT, XC, YT, YC, SL, E11, E22, 5000.0, NU12, sainc=1.0)[0]
    if kinked:
        assert abs(rmc - ply_planes) > 1e-3 * ply_planes
    else:
        assert rmc == pytest.approx(ply_planes, rel=1e-12)


@pytest.mark.parametrize("sainc", [0.0, -5.0, float("nan"), 1e-12])
def test_unusable_scan_step_is_refused(record, sainc):
    assert mc.mcrckpuck(-150.0, 0.0, 40.0, 0.0, 0.0, YT, YC, SL, sainc=sainc) == (0.0, -1.0, 0)
    assert record.errstat == -2
    assert message() == ("Unusable step in the fracture-plane scan, called by mcrckpuck."
                         if math.isfinite(sainc) else "sainc not finite in MCrckPuck.")


@pytest.mark.parametrize("gsflag", [0, 1])
@pytest.mark.parametrize("salims, end", [([float("nan"), 178.0], 1), ([-float("inf"), 178.0], 1),
                                         ([2.0, float("inf")], 2), ([0.0, float("nan")], 2)])
def test_unusable_spc3d_range_is_refused(record, salims, end, gsflag):
    # The golden-section search (gsflag 1) returned (NaN, -1) with errstat 0 for an end that is not finite.
    out = mc.mcrckspc3d(YT, 0.0, 0.0, 0.0, 0.0, XT, XC, YT, YC, YT, YC, SL, SL, ST, salims=salims, gsflag=gsflag)
    assert out == (0.0, -1.0)
    assert record.errstat == -2
    assert message() == f"Range end salims({end}) not a finite number in MCrckSPC3D"


def test_golden_search_accepts_any_step(record):
    # the golden-section search ends by its point count whatever the step
    rmc = mc.mcrckpuck(-YC, 0.0, 0.0, 0.0, 0.0, YT, YC, SL, sainc=0.0, gsflag=1)[0]
    assert rmc == pytest.approx(1.0, rel=1e-6)
    assert record.errstat == 0


@pytest.mark.parametrize("gsflag", [0, 1])
@pytest.mark.parametrize("name", sorted(CRITERIA))
def test_undefined_stresses_end_the_search(name, gsflag):
    # the search is bounded by its step count or its point count, whatever the values
    out = CRITERIA[name](float("nan"), 0.0, float("inf"), 0.0, 0.0, gsflag=gsflag)
    assert len(out) >= 2


# The plane searches against a fine scan (0.01 degree) of the same formulas,
# written here from the tractions of the stress tensor on the plane with
# normal (0, -sin t, cos t).

A0 = math.radians(53.0)


def tractions(theta, s22, s33, s12, s13, s23):
    """Normal stress, shear along the fibres and transverse shear on the planes theta."""
    c, s = np.cos(theta), np.sin(theta)
    sig = np.array([[0.0, s12, s13], [s12, s22, s23], [s13, s23, s33]])
    n = np.stack([np.zeros_like(c), -s, c])
    m = np.stack([np.zeros_like(c), c, s])
    t = np.tensordot(sig, n, axes=1)
    return (n * t).sum(0), t[0], (m * t).sum(0)


def larc05_index(sn, tl, tt):
    etat = -1 / math.tan(2 * A0)
    st = YC * math.cos(A0) * (math.cos(A0) / math.tan(2 * A0) + math.sin(A0))
    etal = SL * etat / st
    return (tt / (st - etat * sn)) ** 2 + (tl / (SL - etal * sn)) ** 2 + (np.maximum(sn, 0) / YT) ** 2


def puck_exposure(sn, tl, tt, gp=(0.3, 0.2, 0.15, 0.15)):
    ra = 0.5 * YC / (1 + gp[3])
    shear = tt**2 + tl**2
    safe = np.where(shear > 0, shear, 1.0)
    pc = np.where(shear > 0, (gp[1] * tl**2 / SL + gp[3] * tt**2 / ra) * sn / safe, 0.0)
    pt = np.where(shear > 0, (gp[0] * tl**2 / SL + gp[2] * tt**2 / ra) / safe, 0.0)
    compression = np.sqrt(tt**2 / ra**2 + pc**2 + tl**2 / SL**2) + pc
    tension = pt * sn + np.sqrt((1 / YT - pt) ** 2 * sn**2 + tt**2 / ra**2 + tl**2 / SL**2)
    return np.where(sn < 0, compression, tension)


def camanho_exposure(sn, tl, tt):
    eta = -1 / (2 * math.tan(2 * A0))
    etal = SL * eta / ST
    k = (ST**2 - YT**2) / (YT * ST)
    m = 2 * etal * ST / SL - k
    a, b = sn / ST, tl / SL
    compression = np.sqrt((tl / (SL - etal * sn)) ** 2 + (tt / (ST - eta * sn)) ** 2)
    tension = np.sqrt(np.maximum(a * a + b * b + (tt / ST) ** 2 + m * a * b * b + k * a, 0.0))
    return np.where(sn <= 0, compression, tension)


def wiegand_exposure(sn, tl, tt):
    eta = -1 / (2 * math.tan(2 * A0))
    st = YC / (2 * math.tan(A0))
    etal = SL * eta / st
    shear = (tt / (st - eta * sn)) ** 2 + (tl / (SL - etal * sn)) ** 2
    return np.sqrt(np.where(sn < 0, shear, shear + (sn / YT) ** 2))


def spc3d_exposure(sn, tl, tt, theta):
    """SPC3D with the strengths CRITERIA passes: xt22 = xt33 = YT, xc22 = xc33 = YC, xt12 = xt13 = SL,
    xt23 = ST, the compression shear strengths equal to them and gp = (0.3, -0.3)."""
    c, s, k = np.cos(theta), np.sin(theta), np.abs(np.sin(2 * theta))
    along = tl / (np.abs(s) * SL + np.abs(c) * SL)
    sig_t = sn / (s * s * YT + c * c * YT + k * ST)
    tension = 0.3 * sig_t + np.sqrt(0.49 * sig_t**2 + (tt / (2 * YT * k + ST)) ** 2 + along**2)
    sig_c = -0.3 * sn / (c * c * YC + s * s * YC + k * ST)
    compression = np.sqrt(sig_c**2 + (tt / (2 * YC * k + ST)) ** 2 + along**2) + sig_c
    return np.where(sn >= 0, tension, compression)


def spc3d_on(theta, state):
    return spc3d_exposure(*tractions(theta, *state), theta)


FORMULAS = {"larc05": larc05_index, "puck": puck_exposure, "camanho": camanho_exposure,
            "wiegand": wiegand_exposure}

# Random 3D states (about one in eight has an exposure with two peaks that a
# golden-section search over the whole range can miss), and the example of a
# two-peaked LaRC05 state.
SEARCH_STATES = [tuple(s) for s in np.round(np.random.default_rng(1).uniform(-60.0, 60.0, (24, 5)), 1)] + \
    [tuple(s) for s in np.round(np.random.default_rng(7).uniform(-150.0, 150.0, (24, 5)), 1)] + \
    [(-8.0, -36.2, 5.7, 33.9, -25.1)]
FINE = np.radians(np.arange(18001) / 100.0)
SCAN_5 = np.radians(np.arange(37) * 5.0)


def number_of_peaks(values):
    # local maxima on the periodic range [0, 180) degrees
    v = values[:-1]
    return int(np.sum((v > np.roll(v, 1)) & (v >= np.roll(v, -1))))


def test_search_states_include_two_peaked_exposures():
    peaks = [number_of_peaks(larc05_index(*tractions(FINE, *s))) for s in SEARCH_STATES]
    assert sum(p >= 2 for p in peaks) >= 10


@pytest.mark.parametrize("name", sorted(FORMULAS))
def test_golden_search_finds_the_global_maximum(name):
    for state in SEARCH_STATES:
        values = FORMULAS[name](*tractions(FINE, *state))
        rmc, outtheta = CRITERIA[name](*state, gsflag=1)[:2]
        # the refined maximum matches the fine scan (a peak on the kink where the normal
        # stress changes sign is found to about 1e-5), never falls below the 5-degree
        # scan and is the value of the formula on the plane it reports
        assert rmc == pytest.approx(values.max(), rel=1e-4), state
        assert rmc >= FORMULAS[name](*tractions(SCAN_5, *state)).max() * (1 - 1e-12), state
        if rmc >= 1.0:
            assert FORMULAS[name](*tractions(np.array(outtheta), *state)) == pytest.approx(rmc, rel=1e-12)


def test_golden_search_of_larc04_over_a_full_turn():
    # The planes of the ply stress span [-180, 180] degrees, where each peak shows twice. In the
    # example the higher peak lies between the scan's samples, below both copies of the other one.
    turn = np.radians(np.arange(-18000, 18001) / 100.0)
    args = (XT, XC, YT, YC, SL, E11, E22, 5000.0, NU12)
    for s22, *rest in SEARCH_STATES + [(-76.7, 56.4, -25.8, -1.4, -9.8)]:
        state = (-abs(s22), *rest)     # transverse compression: the search
        rmc = mc.mcrcklarc04(0.0, *state, *args, gsflag=1)[0]
        assert rmc == pytest.approx(larc04_compression(turn, *state).max(), rel=1e-4), state


def test_golden_search_of_the_two_peaked_larc05_example():
    state = (-8.0, -36.2, 5.7, 33.9, -25.1)
    rmc = mc.mcrcklarc05(*state, 50.0, 200.0, 70.0, gsflag=1)[0]
    fine = mc.mcrcklarc05(*state, 50.0, 200.0, 70.0, gsflag=0, sainc=0.01)[0]
    assert rmc == pytest.approx(0.2953424, rel=1e-6)
    assert rmc >= fine * (1 - 1e-12)   # never below a scan of 0.01 degree steps


# ---- the ends of a stepwise scan --------------------------------------------------
# Uniaxial tension of 120 on the plane at 160 degrees: within SPC3D's range [30, 150] degrees the exposure
# rises up to the end plane, which fails.
_END = math.radians(160.0)
END_STATE = (120.0 * math.sin(_END) ** 2, 120.0 * math.cos(_END) ** 2, 0.0, 0.0,
             -120.0 * math.sin(_END) * math.cos(_END))


@pytest.mark.parametrize("gsflag", [0, 1])
@pytest.mark.parametrize("sainc", [120.0, 200.0, 1e300])
def test_step_as_large_as_the_range_evaluates_both_ends(sainc, gsflag, record):
    end = spc3d_on(np.radians(150.0), END_STATE)
    fine = spc3d_on(np.radians(np.arange(3000, 15001) / 100.0), END_STATE)
    assert end > 1.0 and fine.argmax() == fine.size - 1  # the end plane is the critical one of the range
    rmc, outtheta = CRITERIA["spc3d"](*END_STATE, salims=[30.0, 150.0], sainc=sainc, gsflag=gsflag)
    assert rmc == pytest.approx(end, rel=1e-12)
    assert math.degrees(outtheta) == pytest.approx(150.0, abs=1e-9)
    assert record.errstat == 0


@pytest.mark.parametrize("salims, sainc", [
    ((2.0, 178.0), 5.0),    # the Python default: 2, 7, ..., 177, then 178
    ((2.0, 178.0), 2.0),    # the library's default: the rounded steps end at 176
    ((30.0, 150.0), 50.0),
    ((0.0, 100.0), 7.0),
    ((30.0, 150.0), 120.0),  # a step that lands on the end
])
def test_scan_samples_its_steps_and_the_end_plane(salims, sainc):
    lo, hi = salims
    steps = int((hi - lo) / sainc + 1e-9)
    planes = np.radians(np.append(lo + sainc * np.arange(steps + 1), hi))
    for state in SEARCH_STATES[:16] + [END_STATE]:
        rmc = CRITERIA["spc3d"](*state, salims=list(salims), sainc=sainc)[0]
        assert rmc == pytest.approx(max(0.0, spc3d_on(planes, state).max()), rel=1e-12), state
