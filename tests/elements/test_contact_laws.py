"""Hertzian contact laws of a rigid impactor: radius, depth, stiffness, the
contact-force residual and the nearest-element search."""
import math

import numpy as np
import pytest

import _qwelta
from error_support import message

ia = _qwelta.interaction
HUGE = 1.7976931348623157e308
EPS = 2.220446049250313e-16


def stiffness_args(r1=5.0, length=0.0, e1=210e3, nu1=0.3, kappa=0.0, e2=10e3, nu2=0.25,
                   p=0.0, fm=0.0, am=0.0, a0=0.0, force=0.0):
    """The 13 positions read by contactstiffness (position 6 unused)."""
    return np.array([r1, length, e1, nu1, kappa, 0.0, e2, nu2, p, fm, am, a0, force])


def law_args(k, wi, wiun=0.0, wpn=0.0, wpun=0.0, p=1.5, a0=0.0, table=()):
    return np.array([k, wi, wiun, wpn, wpun, p, a0, *table], dtype=float)


def hertz_modulus(e1, nu1, e2, nu2):
    return 1.0 / ((1 - nu1**2) / e1 + (1 - nu2**2) / e2)


# ---------------------------------------------------------------- radius and depth

@pytest.mark.parametrize("flag", [0, 1, 2, 3, 4])
def test_radius_of_a_sphere(flag):
    force, estar, radius = 1500.0, 9000.0, 8.0
    expected = (3 * force * radius / (4 * estar)) ** (1 / 3)
    assert ia.contactradius([force, estar, radius], flag) == pytest.approx(expected, rel=1e-14)


@pytest.mark.parametrize("flag", [5, 6])
def test_radius_of_a_cylinder_strip(flag):
    force, estar, radius, length = 1500.0, 9000.0, 8.0, 20.0
    expected = math.sqrt(4 * force * radius / (math.pi * length * estar))
    assert ia.contactradius([force, estar, radius, length], flag) == pytest.approx(expected, rel=1e-14)


@pytest.mark.parametrize("law, flag, text", [
    (ia.contactradius, 7, "Unknown contact radius flag, called by contactradius"),
    (ia.contactradius, -1, "Unknown contact radius flag, called by contactradius"),
    (ia.contactdepth, 3, "Unknown contact depth flag, called by contactdepth"),
    (ia.contactdepth, -1, "Unknown contact depth flag, called by contactdepth"),
])
def test_unknown_radius_and_depth_flags_give_the_largest_double(record, law, flag, text):
    assert law([1.0, 2.0, 3.0, 4.0], flag) == HUGE
    assert record.errstat == -3
    assert message() == text


@pytest.mark.parametrize("flag, expected", [
    (0, (9 * 1500.0**2 / (16 * 8.0 * 9000.0**2)) ** (1 / 3)),
    (1, 1500.0 / (2 * 8.0 * 9000.0)),
    (2, math.pi * 0.3 / 2),
])
def test_depth_laws(flag, expected):
    assert ia.contactdepth([1500.0, 8.0, 9000.0, 0.3], flag) == pytest.approx(expected, rel=1e-14)


def test_depth_flag_2_ignores_force_radius_and_modulus():
    assert ia.contactdepth([0.0, 0.0, 0.0, 2.0], 2) == pytest.approx(math.pi)


def test_hertz_radius_and_depth_agree_with_a_squared_over_r():
    # Hertz: the indentation of a sphere is a^2 / R.
    force, estar, radius = 700.0, 12e3, 6.35
    a = ia.contactradius([force, estar, radius], 0)
    assert ia.contactdepth([force, radius, estar], 0) == pytest.approx(a * a / radius, rel=1e-13)


@pytest.mark.parametrize("law, args, flag", [
    (ia.contactradius, [1.0, 2.0], 0),
    (ia.contactradius, [1.0, 2.0, 3.0], 5),
    (ia.contactradius, [], 0),
    (ia.contactdepth, [1.0, 2.0], 0),
    (ia.contactdepth, [1.0, 2.0, 3.0], 2),
    (ia.contactdepth, [], 1),
])
def test_too_short_argument_vectors_record_and_give_zero(record, law, args, flag):
    assert law(np.array(args, dtype=float), flag) == 0.0
    assert record.errstat == -2
    routine = "ContactRadius" if law is ia.contactradius else "ContactDepth"
    assert message() == f"Too few values in args of {routine}, the selected flag reads more."


# ---------------------------------------------------------------- stiffness

@pytest.mark.parametrize("kappa", [0.0, 0.01])
def test_hertz_stiffness(kappa):
    args = stiffness_args(kappa=kappa)
    estar = hertz_modulus(210e3, 0.3, 10e3, 0.25)
    reff = 1 / (1 / 5.0 + kappa)
    k, eeff = ia.contactstiffness(args, 0)
    assert eeff == pytest.approx(estar, rel=1e-14)
    assert k == pytest.approx(4 / 3 * estar * math.sqrt(reff), rel=1e-14)


def test_hertz_stiffness_with_a_plain_target_modulus():
    estar = 1 / ((1 - 0.3**2) / 210e3 + 1 / 10e3)
    k, eeff = ia.contactstiffness(stiffness_args(), 1)
    assert (k, eeff) == pytest.approx((4 / 3 * estar * math.sqrt(5.0), estar), rel=1e-14)


def test_power_law_unloading_stiffness_leaves_the_modulus_zero():
    k, eeff = ia.contactstiffness(stiffness_args(p=2.5, fm=4000.0, am=0.4, a0=0.1), 2)
    assert k == pytest.approx(4000.0 / 0.3**2.5, rel=1e-14)
    assert eeff == 0.0


def test_stiffness_flag_3():
    p, fm, am, a0 = 1.5, 4000.0, 0.4, 0.1
    k, eeff = ia.contactstiffness(stiffness_args(p=p, fm=fm, am=am, a0=a0), 3)
    assert k == pytest.approx(fm ** (p - 0.5) * am ** (1 - p) / a0 ** (p + 1), rel=1e-13)
    assert eeff == pytest.approx(1 / ((1 - 0.3**2) / 210e3 + 1 / 10e3), rel=1e-14)


@pytest.mark.parametrize("force, used", [(2500.0, 2500.0), (0.0, EPS), (-3.0, EPS)])
def test_cylinder_stiffness_bounds_the_force(force, used):
    """Line contact of a cylinder of length L: k = pi L E* / (ln(L/b) + 1.886)
    with the half width b = sqrt(4 F R / (pi L E*)) of the contact strip."""
    length = 30.0
    estar = hertz_modulus(210e3, 0.3, 10e3, 0.25)
    b = math.sqrt(4 * 5.0 * used / (math.pi * length * estar))
    k, eeff = ia.contactstiffness(stiffness_args(length=length, force=force), 6)
    assert k == pytest.approx(math.pi * length * estar / (math.log(length / b) + 1.886), rel=1e-13)
    assert eeff == pytest.approx(estar, rel=1e-14)


@pytest.mark.parametrize("force, length", [(2500.0, 30.0), (40.0, 12.0), (1e5, 80.0)])
def test_cylinder_stiffness_changes_with_the_units_as_a_stiffness(force, length):
    """The same contact in N, mm, MPa and in N, m, Pa: a force per length is
    1000 times larger in N/m; ln(L/b) is a pure number and does not change."""
    mm = stiffness_args(r1=5.0, length=length, e1=210e3, e2=10e3, force=force)
    m = stiffness_args(r1=5e-3, length=length * 1e-3, e1=210e9, e2=10e9, force=force)
    k_mm, e_mm = ia.contactstiffness(mm, 6)
    k_m, e_m = ia.contactstiffness(m, 6)
    assert k_m == pytest.approx(1000.0 * k_mm, rel=1e-13)
    assert e_m == pytest.approx(1e6 * e_mm, rel=1e-14)
    # The half width the stiffness uses is the strip half width of contactradius.
    b = ia.contactradius([force, e_mm, 5.0, length], 6)
    assert k_mm == pytest.approx(math.pi * length * e_mm / (math.log(length / b) + 1.886), rel=1e-13)


@pytest.mark.parametrize("flag, text", [
    (4, "Goldsmith is not implemented so far, called by contactstiffness."),
    (5, "Goldsmith + Sun et. al is not implemented so far, called by contactstiffness."),
    (7, "Unknown contact stiffness flag, called by contactstiffness"),
    (-1, "Unknown contact stiffness flag, called by contactstiffness"),
])
def test_unsupported_stiffness_flags(record, flag, text):
    assert ia.contactstiffness(stiffness_args(), flag) == (0.0, 0.0)
    assert record.errstat == -3
    assert message() == text


@pytest.mark.parametrize("flag, n", [(0, 7), (2, 11), (6, 12)])
def test_stiffness_with_too_few_arguments(record, flag, n):
    assert ia.contactstiffness(stiffness_args()[:n], flag) == (0.0, 0.0)
    assert record.errstat == -2


# ---------------------------------------------------------------- contact law

@pytest.mark.parametrize("delta", [1e-4, 0.01, 0.05, 0.2, 1.0])
def test_hertzian_force_at_a_given_indentation(delta):
    k, _ = ia.contactstiffness(stiffness_args(), 0)
    fx, dfx = ia.contactlaw(0.0, law_args(k, wi=delta), 0)
    assert fx == pytest.approx(k * delta**1.5, rel=1e-14)
    assert dfx == -1.0


@pytest.mark.parametrize("flag", [0, 2])
def test_residual_and_derivative_with_compliant_bodies(flag):
    k, wi, wiun, wpn, wpun, p, a0, force = 2.0e4, 0.5, 1e-5, 0.02, -3e-5, 1.5, 0.01, 800.0
    fx, dfx = ia.contactlaw(force, law_args(k, wi, wiun, wpn, wpun, p, a0), flag)
    c = abs(wiun + wpun)
    delta = wi - wpn - a0 - force * c
    assert fx == pytest.approx(k * delta**p - force, rel=1e-14)
    assert dfx == pytest.approx(-p * c * k * delta ** (p - 1) - 1, rel=1e-14)


def test_contact_force_found_by_bdsafe_satisfies_the_hertz_law(record):
    k, wi, wiun, wpun = 3.0e4, 0.3, 2e-5, 4e-5
    args = law_args(k, wi, wiun=wiun, wpun=wpun)
    upper = wi / (wiun + wpun)  # no indentation left at this force
    force, _ = _qwelta.math.bdsafe(ia.contactlaw._cpointer, 0.0, upper, args, 1e-9, 100, 0)
    assert record.errstat == 0
    assert force == pytest.approx(k * (wi - force * (wiun + wpun)) ** 1.5, rel=1e-9)


def test_loading_unloading_and_permanent_indentation():
    # Load along Hertz to the peak, leave a permanent dent, unload along F = k_u (alpha - a0)^2.5.
    k, _ = ia.contactstiffness(stiffness_args(), 0)
    amax, acr = 0.25, 0.05
    fmax = k * amax**1.5
    a0 = _qwelta.permcollection.pitansunnonlinear(amax, acr)
    assert a0 == pytest.approx(amax * (1 - (acr / amax) ** 0.4), rel=1e-14)
    ku, _ = ia.contactstiffness(stiffness_args(p=2.5, fm=fmax, am=amax, a0=a0), 2)

    loading, _ = ia.contactlaw(fmax, law_args(k, wi=amax), 0)
    unloading_at_peak, _ = ia.contactlaw(fmax, law_args(ku, wi=amax, p=2.5, a0=a0), 0)
    assert loading == pytest.approx(0.0, abs=1e-9 * fmax)
    assert unloading_at_peak == pytest.approx(0.0, abs=1e-9 * fmax)
    for alpha in (a0 + 0.01, 0.5 * (a0 + amax), amax - 0.01):
        f_unload, _ = ia.contactlaw(0.0, law_args(ku, wi=alpha, p=2.5, a0=a0), 0)
        f_load, _ = ia.contactlaw(0.0, law_args(k, wi=alpha), 0)
        assert f_unload == pytest.approx(fmax * ((alpha - a0) / (amax - a0)) ** 2.5, rel=1e-12)
        assert f_unload < f_load  # the unloading branch lies below the loading one
    # At the permanent dent the unloaded force is zero.
    assert ia.contactlaw(0.0, law_args(ku, wi=a0, p=2.5, a0=a0), 0)[0] == 0.0


def test_negative_indentation_gives_no_force_and_unit_slope(record):
    assert ia.contactlaw(10.0, law_args(1e4, wi=0.1, wiun=0.1, p=1.5), 0) == (0.0, -1.0)
    assert record.errstat == 0


def test_table_stiffness_is_interpolated_at_the_trial_force():
    # k(F) linear in F: the monotone cubic Hermite interpolant reproduces it.
    forces = np.linspace(0.0, 1000.0, 6)
    ks = 5e3 + 2.0 * forces
    force, wi = 430.0, 0.2
    fx, dfx = ia.contactlaw(force, law_args(1.0, wi=wi, table=[*forces, *ks]), 1)
    k = 5e3 + 2.0 * force
    assert fx == pytest.approx(k * wi**1.5 - force, rel=1e-12)
    assert dfx == -1.0


def test_table_stiffness_not_positive_falls_back_to_the_first_value():
    table = [0.0, 100.0, -5.0, -5.0]
    fx, _ = ia.contactlaw(50.0, law_args(7e3, wi=0.1, table=table), 1)
    assert fx == pytest.approx(7e3 * 0.1**1.5 - 50.0, rel=1e-14)


def test_table_with_falling_forces_records_and_falls_back(record):
    # The interpolation package cannot take such a table; the call must not end the process.
    table = [100.0, 0.0, 3e3, 4e3]
    fx, _ = ia.contactlaw(50.0, law_args(7e3, wi=0.1, table=table), 1)
    assert fx == pytest.approx(7e3 * 0.1**1.5 - 50.0, rel=1e-14)
    assert record.errstat == -2


@pytest.mark.parametrize("flag", [3, -1])
def test_unknown_contact_law_flag(record, flag):
    assert ia.contactlaw(1.0, law_args(1e4, wi=0.1), flag) == (0.0, 0.0)
    assert record.errstat == -3
    assert message() == "Unknown contact law flag, called by contactlaw"


def test_contact_law_with_too_few_arguments(record):
    assert ia.contactlaw(1.0, [1e4, 0.1, 0.0], 0) == (0.0, 0.0)
    assert record.errstat == -2


# ---------------------------------------------------------------- inputs that are not finite

TABLE = [*np.linspace(0.0, 1000.0, 4), *(5e3 + 2.0 * np.linspace(0.0, 1000.0, 4))]


# (law, valid arguments, position in args (from 0) or "xold", native name): each entry the flag reads
NOT_FINITE_CASES = [
    *[("contactradius", ([1500.0, 9000.0, 8.0], 0), k, "ContactRadius") for k in range(3)],
    *[("contactradius", ([1500.0, 9000.0, 8.0, 20.0], 6), k, "ContactRadius") for k in range(4)],
    *[("contactdepth", ([1500.0, 8.0, 9000.0], flag), k, "ContactDepth") for flag in (0, 1) for k in range(3)],
    ("contactdepth", ([0.0, 0.0, 0.0, 2.0], 2), 3, "ContactDepth"),
    *[("contactstiffness", (stiffness_args(kappa=0.01), 0), k, "ContactStiffness") for k in (0, 2, 3, 4, 6, 7)],
    *[("contactstiffness", (stiffness_args(), 1), k, "ContactStiffness") for k in (0, 2, 3, 4, 6)],
    *[("contactstiffness", (stiffness_args(p=2.5, fm=4000.0, am=0.4, a0=0.1), 2), k, "ContactStiffness")
      for k in (8, 9, 10, 11)],
    *[("contactstiffness", (stiffness_args(p=1.5, fm=4000.0, am=0.4, a0=0.1), 3), k, "ContactStiffness")
      for k in (2, 3, 6, 8, 9, 10, 11)],
    *[("contactstiffness", (stiffness_args(length=20.0, force=1500.0), 6), k, "ContactStiffness")
      for k in (0, 1, 2, 3, 6, 7, 12)],   # an infinite force was bounded to the largest double
    *[("contactlaw", (law_args(1e4, 0.2, 1e-5, 0.01, 2e-5, 1.5, 0.02), flag), k, "ContactLaw")
      for flag in (0, 2) for k in ("xold", 0, 1, 2, 3, 4, 5, 6)],
    *[("contactlaw", (law_args(1.0, 0.2, table=TABLE), 1), k, "ContactLaw") for k in ("xold", 0, 7, 10, 14)],
]


@pytest.mark.parametrize("bad", [math.nan, math.inf, -math.inf])
@pytest.mark.parametrize("law, call, position, native", NOT_FINITE_CASES)
def test_inputs_not_finite_are_refused(record, law, call, position, native, bad):
    """A contact force, a modulus or a radius that is not finite gave a plausible number (a residual
    that is not a number became 0 and -1; an infinite modulus a radius of 0)."""
    args, flag = call
    args = np.array(args, dtype=float)
    xold = [430.0] if law == "contactlaw" else []
    assert np.all(np.isfinite(getattr(ia, law)(*xold, args, flag))) and record.errstat == 0
    if position == "xold":
        xold = [bad]
    else:
        args[position] = bad
    out = getattr(ia, law)(*xold, args, flag)
    assert record.errstat == -2
    assert message() == ("xold" if position == "xold" else "args") + f" not finite in {native}."
    assert record.errintv.tolist()[0] == (1 if position == "xold" else position + 1)
    assert np.all(np.asarray(out) == 0.0)


@pytest.mark.parametrize("law, args, flag", [
    ("contactdepth", [math.nan, math.inf, -math.inf, 2.0], 2),
    ("contactstiffness", stiffness_args(length=math.nan, force=math.inf), 0),   # 2 and 13 are the cylinder's
    ("contactstiffness", stiffness_args(p=2.5, fm=4000.0, am=0.4, a0=0.1, r1=math.nan, e1=math.inf), 2),
    ("contactlaw", [1e4, 0.2, 0.0, 0.0, 0.0, 1.5, 0.0, math.nan, math.inf], 0),   # a table only flag 1 reads
])
def test_entries_a_flag_does_not_read_may_hold_anything(record, law, args, flag):
    xold = [0.0] if law == "contactlaw" else []
    assert np.all(np.isfinite(getattr(ia, law)(*xold, np.array(args, dtype=float), flag)))
    assert record.errstat == 0


# ---------------------------------------------------------------- nearest element

def impactors(*positions, recorded=None):
    """Impactor columns; `recorded` gives (label, distance) of an element already recorded."""
    d = np.zeros((12, len(positions)), order="F")
    for k, pos in enumerate(positions):
        d[1:4, k] = pos
    if recorded is not None:
        d[4:6, :] = np.array(recorded, float).reshape(2, 1)
    return d


def test_first_element_is_recorded_with_its_label_and_lengths():
    d = ia.contactarea(impactors((0, 0, 0), (3, 4, 0)), [0.0, 0.0, 0.0], 17, elemlength=[2.0, 4.0, 0.0])
    np.testing.assert_array_equal(d[4], [17.0, 17.0])
    np.testing.assert_array_equal(d[5], [0.0, 5.0])
    np.testing.assert_array_equal(d[7:11, 0], [1.0, 2.0, 1.0, 2.0])


@pytest.mark.parametrize("visits, nearest", [
    # (label, coordinate) in the order the elements are met; the impactor sits at the origin
    ([(17, (0.0, 0.0, 0.0)), (18, (1.0, 0.0, 0.0)), (19, (2.0, 0.0, 0.0))], (17, 0.0)),   # first is nearest, at 0
    ([(17, (0.5, 0.0, 0.0)), (18, (1.0, 0.0, 0.0)), (19, (0.0, 0.0, 0.0))], (19, 0.0)),
    ([(17, (3.0, 4.0, 0.0)), (18, (0.0, 2.0, 0.0)), (19, (2.0, 0.0, 0.0))], (18, 2.0)),   # tie keeps 18
])
def test_nearest_element_over_an_increment(visits, nearest):
    d = impactors((0, 0, 0))
    for label, coord in visits:
        d = ia.contactarea(d, list(coord), label, elemlength=[2.0, 4.0, 0.0])
    assert (d[4, 0], d[5, 0]) == nearest


def test_nearer_element_is_recorded_with_half_lengths():
    d = impactors((0, 0, 0), recorded=(8, 5.0))
    d = ia.contactarea(d, [1.0, 2.0, 2.0], 42, elemlength=[2.0, 4.0, 9.0])
    assert d[4, 0] == 42.0 and d[5, 0] == 3.0
    np.testing.assert_array_equal(d[7:11, 0], [1.0, 2.0, 1.0, 2.0])


def test_second_length_zero_takes_the_first():
    d = ia.contactarea(impactors((0, 0, 0), recorded=(8, 5.0)), [1.0, 0.0, 0.0], 3, elemlength=[2.0, 0.0, 0.0])
    np.testing.assert_array_equal(d[7:11, 0], [1.0, 1.0, 1.0, 1.0])


def test_tie_and_farther_points_keep_the_recorded_element():
    d = impactors((0, 0, 0), recorded=(8, 5.0))
    for coord in ([3.0, 4.0, 0.0], [6.0, 0.0, 0.0]):
        d = ia.contactarea(d, coord, 99, elemlength=[2.0, 4.0, 0.0])
        assert d[4, 0] == 8.0 and d[5, 0] == 5.0
        assert not d[7:11].any()


def test_lengths_left_out_are_not_written():
    d = ia.contactarea(impactors((0, 0, 0), recorded=(8, 5.0)), [1.0, 0.0, 0.0], 4)
    assert d[4, 0] == 4.0 and d[5, 0] == 1.0
    assert not d[7:11].any()


def test_rows_outside_the_search_are_untouched():
    d = impactors((0, 0, 0), recorded=(8, 5.0))
    d[[0, 6, 11], 0] = (2.0, 7.0, 12.0)
    d = ia.contactarea(d, [1.0, 0.0, 0.0], 4, elemlength=[2.0, 2.0, 2.0])
    np.testing.assert_array_equal(d[[0, 6, 11], 0], (2.0, 7.0, 12.0))


@pytest.mark.parametrize("bad", [math.nan, math.inf, -math.inf])
@pytest.mark.parametrize("name, entry", [("coord", 0), ("coord", 2), ("elemlength", 0), ("elemlength", 1),
                                         ("dprops", (1, 1)), ("dprops", (3, 1)), ("dprops", (4, 1)),
                                         ("dprops", (5, 1))])
def test_values_not_finite_are_refused_and_leave_the_record(record, name, entry, bad):
    """A point or a held distance that is not a number failed the comparison with the distance held, and an
    infinite one never won it, so the element went unrecorded in silence. The point and the lengths are
    refused whole; a held impactor column that is not finite is refused and kept, the other columns go on."""
    d = impactors((0, 0, 0), (3, 4, 0), recorded=(8, 5.0))
    args = {"coord": np.array([1.0, 0.0, 0.0]), "elemlength": np.array([2.0, 4.0, 0.0])}
    if name == "dprops":
        d[entry] = bad
    else:
        args[name][entry] = bad
    before = d.copy()
    out = ia.contactarea(d, args["coord"], 42, elemlength=args["elemlength"])
    assert record.errstat == -2 and message() == f"{name} not finite in ContactArea."
    place = np.ravel_multi_index(entry, d.shape, order="F") if name == "dprops" else entry
    assert record.errintv.tolist()[0] == place + 1
    np.testing.assert_array_equal(out[:, 1], before[:, 1])   # the refused column, or all columns, as they came
    if name == "dprops":   # the first impactor, 1 away, records element 42
        assert (out[4, 0], out[5, 0]) == (42.0, 1.0)
    else:
        np.testing.assert_array_equal(out, before)


def test_impactor_count_beyond_the_record_is_refused():
    with pytest.raises(_qwelta.__qwelta_error):
        ia.contactarea(impactors((0, 0, 0)), [1.0, 0.0, 0.0], 4, nimp=2)


# ---------------------------------------------------------------- Hugoniot limit

@pytest.mark.parametrize("yc, nu, expected", [(1.0, 0.25, 3.0), (200.0, 0.0, 200.0), (50.0, 0.3, 50 * 0.7 / 0.16)])
def test_hugoniot_elastic_limit(record, yc, nu, expected):
    assert ia.gethugonoitelasticlimit(yc, nu) == pytest.approx(expected, rel=1e-14)
    assert record.errstat == 0


@pytest.mark.parametrize("nu", [0.5, 0.7, -1.0, -3.0, float("nan")])
def test_hugoniot_elastic_limit_outside_the_poisson_range(record, nu):
    assert ia.gethugonoitelasticlimit(1.0, nu) == 0.0
    assert record.errstat == -2
    assert message() == "Poisson ratio outside -1 < nu < 0.5 in GetHugonoitElasticLimit."
