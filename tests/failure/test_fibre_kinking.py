"""LaRC fibre criteria: tension ratio and fibre kinking under compression.

The reference below rebuilds the kinking model with 3 x 3 rotation matrices:
the stress turned by psi about the fibre, then by the misalignment phi about
the new axis 3, and the tractions on face 2 of the misaligned axes.
"""
import math

import numpy as np
import pytest

import _qwelta
from error_support import message

fb = _qwelta.fbcollection

# Carbon/epoxy ply (MPa).
XT, XC, YT, YC, SL, G12 = 2560.0, 1590.0, 73.0, 185.0, 90.0, 5290.0
E11, E22, NU12 = 171420.0, 9080.0, 0.32
A0 = 53.0
G_SINGLE = float(np.float32(0.35))   # the default toughness ratio, a single-precision constant
STEP_MESSAGE = "Unsupported angle step of the kink-plane search in "


def rot_x(a):
    c, s = math.cos(a), math.sin(a)
    return np.array([[1.0, 0.0, 0.0], [0.0, c, -s], [0.0, s, c]])


def rot_z(a):
    c, s = math.cos(a), math.sin(a)
    return np.array([[c, -s, 0.0], [s, c, 0.0], [0.0, 0.0, 1.0]])


def tensor(s11, s22, s33, s12, s13, s23):
    return np.array([[s11, s12, s13], [s12, s22, s23], [s13, s23, s33]])


def transverse_shear_strength(yc, a0):
    return yc * math.cos(a0) * (math.cos(a0) / math.tan(2 * a0) + math.sin(a0))


def kinking(a0, st, sl, xc, xc0, g12):
    """(eta_t, eta_l, phi0): friction and initial misalignment, the misalignment at -xc fixed by failure."""
    eta_t = -1.0 / math.tan(2 * a0)
    eta_l = sl * eta_t / st
    r = sl / xc
    phic = math.atan((1 - math.sqrt(1 - 4 * (r + eta_l) * r)) / (2 * (r + eta_l)))
    return eta_t, eta_l, phic - xc0 * phic / g12


def misaligned(stress, psi, phi0, g12):
    """(stress in the misaligned axes, phi)."""
    s11, s22, _, s12, _, _ = stress
    r = rot_x(psi)
    spsi = r.T @ tensor(*stress) @ r
    gamma_m = (phi0 * g12 + abs(s12)) / (g12 + s11 - s22) - phi0
    phi = math.copysign(1.0, spsi[0, 1]) * (gamma_m + phi0)
    m = rot_z(phi)
    return m.T @ spsi @ m, phi


def scan_angles(step_deg):
    """The angles of the stepped scan: 0, dx, 2 dx, ... up to pi, accumulated as the search does."""
    dx, x, angles = math.radians(step_deg), 0.0, []
    while x <= math.pi:
        angles.append(x)
        x += dx
    return angles


def larc05_reference(stress, angles, a0=A0, strengths=None):
    """Largest kink index over the angles; strengths = (xt22 or (yt, zt), sl or (s12, s13), st, xc, xc0)."""
    a0r = math.radians(a0)
    st = transverse_shear_strength(YC, a0r)
    eta_t, eta_l, phi0 = kinking(a0r, st, SL, XC, XC, G12)
    values = []
    for psi in angles:
        sm, phi = misaligned(stress, psi, phi0, G12)
        sn, tl, tt = sm[1, 1], sm[0, 1], sm[1, 2]
        values.append((tt / (st - eta_t * sn)) ** 2 + (tl / (SL - eta_l * sn)) ** 2 + (max(sn, 0.0) / YT) ** 2)
    return max(values)


def larc05(stress, **options):
    return fb.fblarc05(*stress, XT, XC, YT, YC, SL, G12, **options)


STATES = [
    (-900.0, -40.0, 0.0, 35.0, 0.0, 0.0),
    (-1200.0, 20.0, -30.0, -25.0, 15.0, 10.0),
    (-300.0, -60.0, 40.0, 50.0, -30.0, 25.0),
    (-1500.0, 0.0, 0.0, 0.0, 0.0, 0.0),
]


@pytest.mark.parametrize("s11, expected", [(0.0, 0.0), (500.0, 500.0 / XT), (XT, 1.0)])
def test_larc05_tension_is_the_linear_ratio(s11, expected):
    # the other stresses play no part in tension
    assert larc05((s11, 50.0, -20.0, 80.0, 30.0, 40.0)) == pytest.approx(expected, rel=1e-15)
    assert fb.fblarc05(500.0, 0.0, 0.0, 0.0, 0.0, 0.0, 2000.0, XC, YT, YC, SL, G12) == 0.25


@pytest.mark.parametrize("options", [{}, {"gsflag": 1, "sainc": 0.5}, {"sainc": 1.0}, {"a0": 50.0}])
def test_larc05_uniaxial_compression_fails_at_the_strength(options):
    # the misalignment at failure is calibrated on pure compression: the index is 1 at -Xc
    assert larc05((-XC, 0.0, 0.0, 0.0, 0.0, 0.0), **options) == pytest.approx(1.0, rel=1e-12)
    below = larc05((-0.9 * XC, 0.0, 0.0, 0.0, 0.0, 0.0), **options)
    above = larc05((-1.1 * XC, 0.0, 0.0, 0.0, 0.0, 0.0), **options)
    assert 0.0 < below < 1.0 < above


@pytest.mark.parametrize("step", [5.0, 1.0])
@pytest.mark.parametrize("stress", STATES)
def test_larc05_scan_against_the_rotation_reference(stress, step):
    assert larc05(stress, sainc=step) == pytest.approx(larc05_reference(stress, scan_angles(step)), rel=1e-12)


def test_larc05_fracture_angle_changes_the_friction():
    stress = STATES[0]
    assert larc05(stress, a0=50.0) == pytest.approx(larc05_reference(stress, scan_angles(5.0), a0=50.0), rel=1e-12)
    assert larc05(stress, a0=50.0) != larc05(stress)


@pytest.mark.parametrize("stress", STATES[:3])
def test_larc05_golden_search_finds_the_maximum(stress):
    fine = larc05_reference(stress, np.linspace(0.0, math.pi, 3601))
    assert larc05(stress, gsflag=1, sainc=0.01) == pytest.approx(fine, rel=1e-6)
    # the scan never exceeds the true maximum
    assert larc05(stress) <= fine * (1 + 1e-12)


@pytest.mark.parametrize("sainc", [0.0, -5.0, math.nan, 0.5])
def test_larc05_scan_step_must_end_within_200_angles(sainc, record):
    # a zero, negative or undefined step would never leave [0, pi]; 0.5 degrees needs 361 angles
    assert larc05(STATES[0], sainc=sainc) == 0.0
    assert record.errstat == -2
    assert message() == (STEP_MESSAGE + "FBLaRC05" if math.isfinite(sainc) else "sainc not finite in FBLaRC05.")


def test_larc05_smallest_scan_step_and_any_golden_step(record):
    assert larc05(STATES[0], sainc=180.0 / 199.0) > 0.0
    for sainc in (0.0, -1.0):
        # the golden-section search is bounded by its 200 points whatever its bracket width
        assert math.isfinite(larc05(STATES[0], gsflag=1, sainc=sainc))
    assert record.errstat == 0


# LaRC05 with in-situ strengths.

ST = transverse_shear_strength(YC, math.radians(A0))


def larc05_is(stress, **options):
    return fb.fblarc05_is(*stress, XT, XC, YT, ST, SL, G12, **options)


def larc05_is_reference(stress, x_is, angles):
    yt = x_is[1] or YT
    zt, xc = x_is[2] or yt, x_is[3] or XC
    s12 = x_is[6] or SL
    s13, s23 = x_is[7] or s12, x_is[8] or ST
    eta_t, eta_l, phi0 = kinking(math.radians(A0), ST, SL, XC, xc, G12)
    values = []
    for psi in angles:
        sm, phi = misaligned(stress, psi, phi0, G12)
        c2, s2 = math.cos(phi) ** 2, math.sin(phi) ** 2
        sn, tl, tt = sm[1, 1], sm[0, 1], sm[1, 2]
        values.append((tt / (s23 - eta_t * sn)) ** 2 + (tl / (s13 * c2 + s12 * s2 - eta_l * sn)) ** 2 +
                      (max(sn, 0.0) / (zt * c2 + yt * s2)) ** 2)
    return max(values) if abs(stress[0]) > 0.5 * xc else 0.0


def test_larc05_is_tension_takes_the_in_situ_strength():
    assert larc05_is((500.0, 0.0, 0.0, 0.0, 0.0, 0.0)) == pytest.approx(500.0 / XT)
    x_is = np.zeros(9)
    x_is[0] = 2500.0
    assert larc05_is((500.0, 0.0, 0.0, 0.0, 0.0, 0.0), x_is=x_is) == pytest.approx(0.2)


@pytest.mark.parametrize("stress", [state for state in STATES if abs(state[0]) > 0.5 * XC])
def test_larc05_is_with_standard_strengths_is_larc05(stress):
    # the transverse shear strength given as the one LaRC05 derives from YC and a0
    assert larc05_is(stress) == pytest.approx(larc05(stress), rel=1e-13)


def test_larc05_is_compression_up_to_half_the_strength_never_fails():
    assert larc05(STATES[2]) > 1.0
    assert larc05_is(STATES[2]) == 0.0
    assert larc05_is((-0.4 * XC, -150.0, 0.0, 200.0, 100.0, 80.0)) == 0.0
    assert larc05_is((-0.5 * XC, 0.0, 0.0, 85.0, 0.0, 0.0)) == 0.0
    assert larc05_is((-0.51 * XC, 0.0, 0.0, 85.0, 0.0, 0.0)) > 0.5
    # the half is taken of the in-situ compression strength
    x_is = np.zeros(9)
    x_is[3] = 2 * XC
    assert larc05_is((-0.8 * XC, 0.0, 0.0, 85.0, 0.0, 0.0), x_is=x_is) == 0.0


def test_larc05_is_blends_the_in_situ_strengths_with_the_misalignment():
    x_is = np.array([0.0, 95.0, 60.0, 1700.0, 0.0, 0.0, 110.0, 75.0, 80.0])
    for stress in [(-1100.0, 30.0, 0.0, 40.0, 0.0, 0.0), (-1000.0, -20.0, 25.0, -30.0, 20.0, 15.0)]:
        assert larc05_is(stress, x_is=x_is) == pytest.approx(
            larc05_is_reference(stress, x_is, scan_angles(5.0)), rel=1e-12)


def test_larc05_is_step(record):
    assert larc05_is(STATES[1], sainc=0.0) == 0.0
    assert record.errstat == -2
    assert message() == STEP_MESSAGE + "FBLaRC05_is"


# LaRC04: the kink plane from the principal direction of the transverse stresses.

def larc04(stress, **options):
    return fb.fblarc04(*stress, XT, XC, YT, YC, SL, E11, E22, G12, NU12, **options)


def larc04_reference(stress, g):
    s22, s33, s23 = stress[1], stress[2], stress[5]
    with np.errstate(divide="ignore"):
        psi = 0.0 if (s23 == 0 and s22 == s33) else 0.5 * np.arctan(np.float64(2 * s23) / np.float64(s22 - s33))
    a0 = math.radians(A0)
    _, eta_l, phi0 = kinking(a0, transverse_shear_strength(YC, a0), SL, XC, XC, G12)
    sm, _ = misaligned(stress, psi, phi0, G12)
    sn, t12, t13 = sm[1, 1], sm[0, 1], sm[0, 2]
    if sn < 0:
        return (t12 / (SL - eta_l * sn)) ** 2
    r = sn / YT
    # the transverse shear energy over the in-situ shear energy SL^2 / G12, as (t12 / SL)^2 is
    return (1 - g) * r + g * r**2 + (t12 / SL) ** 2 + (1 / E22 - NU12**2 / E11) * G12 * (t13 / SL) ** 2


def test_larc04_tension_is_the_linear_ratio():
    assert larc04((0.0, 40.0, 0.0, 60.0, 0.0, 0.0)) == 0.0
    assert larc04((1280.0, 40.0, 0.0, 60.0, 0.0, 0.0)) == pytest.approx(0.5)


def test_larc04_uniaxial_compression_fails_at_the_strength():
    # s22 = s33 and s23 = 0: the principal direction is undefined (0/0); the ply plane is taken
    assert larc04((-XC, 0.0, 0.0, 0.0, 0.0, 0.0)) == pytest.approx(1.0, rel=1e-12)
    assert larc04((-XC, 0.0, 0.0, 20.0, 0.0, 0.0)) > 1.0
    assert larc04((-0.5 * XC, -30.0, -30.0, 0.0, 10.0, 0.0)) < 1.0


@pytest.mark.parametrize("stress", [
    (-800.0, -30.0, 10.0, 40.0, 0.0, 15.0),     # compression on the kink plane
    (-100.0, 30.0, 0.0, 20.0, 10.0, 0.0),       # tension on the kink plane
    (-600.0, 10.0, -20.0, -15.0, 25.0, 15.0),   # psi = pi/8
    (-500.0, 5.0, 5.0, 30.0, 20.0, 12.0),       # s22 = s33: psi = pi/4 from atan(inf)
])
def test_larc04_against_the_rotation_reference(stress):
    assert larc04(stress) == pytest.approx(larc04_reference(stress, G_SINGLE), rel=1e-12)


@pytest.mark.parametrize("stress", [
    (-800.0, 30.0, 0.0, 5.0, 60.0, 0.0),        # kink plane in tension with the shear term
    (-600.0, 10.0, -20.0, -15.0, 25.0, 15.0),
    (-100.0, 30.0, 0.0, 20.0, 0.0, 0.0),        # no shear term
    (-900.0, -40.0, -10.0, 30.0, 20.0, 5.0),    # kink plane in compression
])
def test_larc04_index_is_the_same_in_any_unit_system(stress):
    """Stresses, strengths and moduli in MPa, GPa, kPa and Pa give one index:
    the kink-band tension term is a ratio of energies (Pinho et al. 2005,
    NASA/TM-2005-213530). A compliance times (t13/SL)^2 made the first state
    0.5531 in MPa and 0.6016 in GPa; it is 0.8100 in both."""
    mpa = larc04(stress)
    assert mpa == pytest.approx(larc04_reference(stress, G_SINGLE), rel=1e-12)
    if stress[0] == -800.0:
        assert mpa == pytest.approx(0.8100, abs=5e-5)
    for scale in (1e-3, 1e3, 1e6):
        scaled = fb.fblarc04(*(scale * np.array(stress)), *(scale * np.array([XT, XC, YT, YC, SL, E11, E22, G12])),
                             NU12)
        assert scaled == pytest.approx(mpa, rel=1e-12)


def test_larc04_toughness_ratio():
    stress = (-100.0, 30.0, 0.0, 20.0, 10.0, 0.0)
    default = larc04(stress)
    # a zero entry leaves the single-precision 0.35
    assert larc04(stress, gc=[0.5, 0.0]) == default
    assert larc04(stress, gc=[0.0, 0.5]) == default
    assert larc04(stress, gc=[0.35, 1.0]) == pytest.approx(larc04_reference(stress, 0.35), rel=1e-13)
    assert larc04(stress, gc=[0.35, 1.0]) != default
    assert larc04(stress, gc=[0.2, 0.8]) == pytest.approx(larc04_reference(stress, 0.25), rel=1e-13)


@pytest.mark.parametrize("criterion, name", [(larc05, "FBLaRC05"), (larc05_is, "FBLaRC05_is"),
                                             (larc04, "FBLaRC04")])
@pytest.mark.parametrize("fcl", [1, -3])
def test_a_non_zero_fcl_is_not_evaluated_and_says_so(criterion, name, fcl, record):
    # Kinking at the compression strength: 0 is no verdict on failure, so it comes with an error.
    assert criterion((-XC, -30.0, 10.0, 40.0, 0.0, 15.0), fcl=fcl) == 0.0
    assert record.errstat == -2
    assert message() == f"Unsupported fcl in {name}: only fcl = 0 is evaluated"


@pytest.mark.parametrize("criterion", [larc05, larc05_is, larc04])
def test_fcl_leaves_the_tension_ratio_alone(criterion, record):
    assert criterion((800.0, 0.0, 0.0, 0.0, 0.0, 0.0), fcl=1) == pytest.approx(800.0 / XT)
    assert criterion((-XC, -30.0, 10.0, 40.0, 0.0, 15.0), fcl=0) > 0.5
    assert record.errstat == 0


def random_compressions(seed, count):
    rng = np.random.default_rng(seed)
    states = np.round(rng.uniform(-80.0, 80.0, (count, 6)), 1)
    states[:, 0] = -np.round(rng.uniform(200.0, 1500.0, count), 1)
    return [tuple(s) for s in states]


def test_larc05_default_golden_search_finds_the_global_kink_plane():
    # The kink index over psi often has two peaks; among these states a golden
    # search over the whole range missed the higher one by up to 12 %.
    fine = np.radians(np.arange(3601) / 20.0)
    for stress in random_compressions(3, 30):
        reference = larc05_reference(stress, fine)
        assert larc05(stress, gsflag=1) == pytest.approx(reference, rel=1e-4), stress
        assert larc05(stress, gsflag=1) >= larc05(stress) * (1 - 1e-12)   # never below the 5-degree scan


# Past the misalignment's pole. The kink misalignment (phi0 G12 + |s12|)/(G12 + s11 - s22)
# grows without bound as the compression s22 - s11 reaches G12, where the fibres lose their
# shear stability: such a state has kinked. Up to 0.8 G12 the index is the state's own; past
# it the index continues from the state where the load ray crossed 0.8 G12.

# The strengths of the guide's example (MPa): the index is 1 at s11 = -Xc = -1200.
GXT, GXC, GYT, GYC, GSL, GG12 = 2000.0, 1200.0, 50.0, 200.0, 80.0, 5000.0
GST = transverse_shear_strength(GYC, math.radians(A0))
POLE_CRITERIA = {
    "fblarc05": lambda s: fb.fblarc05(*s, GXT, GXC, GYT, GYC, GSL, GG12),
    "fblarc05 golden": lambda s: fb.fblarc05(*s, GXT, GXC, GYT, GYC, GSL, GG12, gsflag=1),
    "fblarc05_is": lambda s: fb.fblarc05_is(*s, GXT, GXC, GYT, GST, GSL, GG12),
    "fblarc04": lambda s: fb.fblarc04(*s, GXT, GXC, GYT, GYC, GSL, 140000.0, 10000.0, GG12, 0.3),
}
POLE_RAYS = [
    (-1.0, 0.0, 0.0, 0.0, 0.0, 0.0),            # pure fibre compression
    (-1.0, 0.02, -0.05, 0.05, 0.03, 0.02),      # with every component
    (-1.0, -0.3, -0.1, 0.02, 0.01, 0.03),       # transverse compression
    (-1.0, 0.1, 0.0, 0.0, 0.0, 0.0),            # transverse tension moves the pole nearer
    (-1.0, -0.5, -0.5, 0.0, 0.0, 0.0),          # a pressure whose friction holds the index below 1 up to the pole
]


@pytest.mark.parametrize("ray", POLE_RAYS)
@pytest.mark.parametrize("name", list(POLE_CRITERIA))
def test_kink_index_never_falls_back_below_one_past_the_pole(name, ray):
    # A fine scan to 3 times the pole's load: the index that has reached 1 stays there,
    # and from 0.8 G12 on it rises with the load. Pure compression gave 38.4 at -4000,
    # 0.755 at -4800, 0 (NaN for fblarc04) at the pole -5000.
    criterion, ray = POLE_CRITERIA[name], np.array(ray)
    pole = GG12 / (ray[1] - ray[0])
    loads = np.linspace(0.0, 3.0 * pole, 3001)
    index = np.array([criterion(tuple(load * ray)) for load in loads])
    assert np.all(np.isfinite(index))
    first = np.argmax(index >= 1.0)
    assert index[first] >= 1.0 and np.all(index[first:] >= 1.0)
    past = index[loads >= 0.8 * pole]
    assert np.all(np.diff(past) >= -1e-12 * past[1:])
    assert index[loads >= pole].min() >= 1.0    # at and past the pole the ply has kinked
    assert criterion(tuple(pole * ray)) >= 1.0


@pytest.mark.parametrize("s11", [-600.0, -500.0])
@pytest.mark.parametrize("name", list(POLE_CRITERIA))
def test_bisection_of_the_load_factor_finds_the_compression_strength(name, s11):
    # The guide's plain bisection for a criterion of no fixed degree, on [0, 16]: for
    # s11 = -600 its first midpoint 8 lies at -4800, which gave 0.755 and a factor of 8.10.
    criterion = POLE_CRITERIA[name]
    lo, hi = 0.0, 16.0
    while hi - lo > 1e-10:
        mid = 0.5 * (lo + hi)
        lo, hi = (mid, hi) if criterion((mid * s11, 0.0, 0.0, 0.0, 0.0, 0.0)) < 1.0 else (lo, mid)
    assert lo == pytest.approx(GXC / abs(s11), abs=1e-8)


PAST_LIMIT = [
    (-4600.0, 0.0, 0.0, 0.0, 0.0, 0.0),
    (-5290.0, 0.0, 0.0, 0.0, 0.0, 0.0),          # at the pole
    (-7000.0, -40.0, 30.0, 60.0, -20.0, 25.0),   # past it
    (-4000.0, 500.0, 0.0, 40.0, 0.0, 0.0),       # transverse tension beyond the limit
]


def kinked(reference, stress):
    """The continuation from the limit state on the stress's ray: q^2 f there, at least 4 (q - 1)."""
    q = (stress[1] - stress[0]) / (0.8 * G12)
    assert q > 1.0
    return max(q * q * reference(tuple(np.array(stress) / q)), 4.0 * (q - 1.0))


@pytest.mark.parametrize("stress", PAST_LIMIT)
def test_index_past_the_limit_continues_from_the_limit_state(stress):
    # The rotation references evaluated on the ray's state at s22 - s11 = 0.8 G12.
    assert larc05(stress) == pytest.approx(kinked(lambda s: larc05_reference(s, scan_angles(5.0)), stress),
                                           rel=1e-10)
    assert larc04(stress) == pytest.approx(kinked(lambda s: larc04_reference(s, G_SINGLE), stress), rel=1e-10)
    assert larc05_is(stress) == pytest.approx(kinked(lambda s: larc05_is_reference(s, np.zeros(9), scan_angles(5.0)),
                                                     stress), rel=1e-10)


@pytest.mark.parametrize("criterion, reference", [
    (larc05, lambda s: larc05_reference(s, scan_angles(5.0))),
    (larc04, lambda s: larc04_reference(s, G_SINGLE)),
])
@pytest.mark.parametrize("base", [(0.0, 0.0, 0.0, 0.0, 0.0, 0.0), (0.0, 30.0, -20.0, 40.0, 15.0, 10.0)])
def test_limit_is_continuous_and_keeps_the_states_below_it(criterion, reference, base):
    # s22 - s11 = 0.8 G12 exactly keeps the state's own index; split by 1e-12 either side gives it too
    s11 = base[1] - 0.8 * G12
    at = (s11,) + base[1:]
    assert criterion(at) == pytest.approx(reference(at), rel=1e-12)
    for split in (-1e-12, 1e-12):
        near = (s11 * (1 + split),) + base[1:]
        assert criterion(near) == pytest.approx(criterion(at), rel=1e-9)
