"""Polynomial (Tsai-Wu type) criteria: the reciprocal of the load factor to the failure surface."""
import numpy as np
import pytest

import _qwelta
from error_support import message

gp = _qwelta.gpcollection

XT, XC, YT, YC, ZT, ZC, S12, S13, S23 = 2000.0, 1200.0, 60.0, 200.0, 50.0, 240.0, 90.0, 80.0, 70.0
NEGATIVE_ROOT = "Note: Negative root during polynomial failureevaluation, called by gppolynomial."
COMPONENTS = ("s11", "s22", "s33", "s12", "s13", "s23")


def camanho(state, **options):
    s = [state.get(c, 0.0) for c in COMPONENTS]
    return gp.gppolycamanho(*s, XT, XC, YT, YC, S12, S13, S23, **options)


def polynomial(state, **options):
    s = [state.get(c, 0.0) for c in COMPONENTS]
    return gp.gppolynomial(*s, XT, XC, YT, YC, ZT, ZC, S12, S13, S23, **options)


def reciprocal_load_factor(a, b):
    """1/lambda for the positive root of b lambda^2 + a lambda - 1 (numpy's polynomial roots)."""
    roots = np.roots([b, a, -1.0]) if b != 0.0 else np.array([1.0 / a])
    return 1.0 / max(r.real for r in roots if abs(r.imag) < 1e-12 and r.real > 0.0)


# Camanho's criterion is transversely isotropic: axis 3 takes the transverse strengths.
CAMANHO_STRENGTHS = [{"s11": XT}, {"s11": -XC}, {"s22": YT}, {"s22": -YC}, {"s33": YT}, {"s33": -YC},
                     {"s12": S12}, {"s13": -S13}, {"s23": S23}]
POLYNOMIAL_STRENGTHS = [{"s11": XT}, {"s11": -XC}, {"s22": YT}, {"s22": -YC}, {"s33": ZT}, {"s33": -ZC},
                        {"s12": -S12}, {"s13": S13}, {"s23": S23}]


@pytest.mark.parametrize("state", CAMANHO_STRENGTHS)
def test_camanho_reaches_one_at_each_strength(state, record):
    assert camanho(state) == pytest.approx(1.0, rel=1e-14)
    assert record.errstat == 0


@pytest.mark.parametrize("ptype", [0, 1, 2])
@pytest.mark.parametrize("state", POLYNOMIAL_STRENGTHS)
def test_polynomial_reaches_one_at_each_strength(state, ptype):
    # ptype 1 takes the strength of each stress's sign, 0 and 2 the Tsai-Wu terms
    assert polynomial(state, ptype=ptype) == pytest.approx(1.0, rel=1e-14)


@pytest.mark.parametrize("routine", [camanho, polynomial])
@pytest.mark.parametrize("options", [{}, {"xint": -0.5}, {"xint": -0.5, "ptype": 1}, {"ptype": 2, "xint": 0.3}])
def test_stress_exposure_scales_with_the_stress(routine, options):
    state = {"s11": -400.0, "s22": 20.0, "s33": -15.0, "s12": 30.0, "s13": -10.0, "s23": 12.0}
    base = routine(state, **options)
    for k in (0.1, 2.5):
        assert routine({c: k * v for c, v in state.items()}, **options) == pytest.approx(k * base, rel=1e-13)


def test_tsai_wu_plane_stress_against_the_textbook_polynomial():
    # F1 s1 + F2 s2 + F11 s1^2 + F22 s2^2 + F66 t^2 + 2 F12 s1 s2 = 1, F12 = -sqrt(F11 F22)/2
    f1, f2 = 1 / XT - 1 / XC, 1 / YT - 1 / YC
    f11, f22, f66 = 1 / (XT * XC), 1 / (YT * YC), 1 / S12**2
    f12 = -0.5 * np.sqrt(f11 * f22)
    for s1, s2, t in [(500.0, 20.0, 30.0), (-700.0, -80.0, 10.0), (300.0, -150.0, -60.0)]:
        a = f1 * s1 + f2 * s2
        b = f11 * s1**2 + f22 * s2**2 + f66 * t**2 + 2 * f12 * s1 * s2
        state = {"s11": s1, "s22": s2, "s12": t}
        assert polynomial(state, xint=-0.5) == pytest.approx(reciprocal_load_factor(a, b), rel=1e-13)


def test_tsai_hill_with_sign_dependent_strengths():
    # ptype 1, xint -0.5: (s1/X)^2 - (1/X^2 + 1/Y^2 - 1/Z^2) s1 s2 + (s2/Y)^2 + (t/S)^2, a pure square root;
    # s33 = 0 takes the side of s22 (Zt with Yt, Zc with Yc)
    for s1, s2, t in [(800.0, 25.0, 40.0), (-500.0, -100.0, 20.0), (-900.0, -30.0, -70.0), (600.0, -80.0, 30.0)]:
        x = XT if s1 >= 0 else XC
        y, z = (YT, ZT) if s2 >= 0 else (YC, ZC)
        index2 = (s1 / x) ** 2 + (s2 / y) ** 2 - (1 / x**2 + 1 / y**2 - 1 / z**2) * s1 * s2 + (t / S12) ** 2
        assert polynomial({"s11": s1, "s22": s2, "s12": t}, xint=-0.5, ptype=1) == pytest.approx(
            np.sqrt(index2), rel=1e-13)


# A transversely isotropic ply (MPa): Zt = Yt, Zc = Yc.
TI = dict(xt11=1500.0, xc11=1200.0, xt22=40.0, xc22=246.0, xt33=40.0, xc33=246.0, x12=68.0, x13=68.0, x23=50.0)


def tsai_hill_plane_stress(s1, s2, t):
    """(s1/X)^2 - s1 s2/X^2 + (s2/Y)^2 + (t/S)^2, its square root; X, Y by the sign of each stress."""
    x = TI["xt11"] if s1 >= 0 else TI["xc11"]
    y = TI["xt22"] if s2 >= 0 else TI["xc22"]
    return np.sqrt((s1 / x) ** 2 - s1 * s2 / x**2 + (s2 / y) ** 2 + (t / TI["x12"]) ** 2)


def tsai_hill(s11, s22, s33, s12, s13=0.0, s23=0.0):
    return gp.gppolynomial(s11, s22, s33, s12, s13, s23, **TI, xint=-0.5, ptype=1)


@pytest.mark.parametrize("s1, s2, t, expected", [
    (500.0, -100.0, 30.0, 0.702),    # gave 0 with a "Negative root" note: Zt for s33 = 0 beside Yc
    (800.0, -150.0, 0.0, 0.842),     # gave 0
    (-600.0, -100.0, 30.0, 0.754),   # gave 6.09
    (500.0, 20.0, 30.0, 0.7425),
    (-600.0, 20.0, 30.0, 0.8384),
])
def test_tsai_hill_plane_stress_in_every_sign_quadrant(s1, s2, t, expected, record):
    # A zero s33 takes the side of s22, so plane stress is the textbook form in all four quadrants
    assert tsai_hill(s1, s2, 0.0, t) == pytest.approx(tsai_hill_plane_stress(s1, s2, t), rel=1e-13)
    assert tsai_hill(s1, s2, 0.0, t) == pytest.approx(expected, abs=6e-4)
    # the same state in the 1-3 plane: a zero s22 takes the side of s33
    assert tsai_hill(s1, 0.0, s2, 0.0, t) == pytest.approx(tsai_hill(s1, s2, 0.0, t), rel=1e-13)
    assert record.errstat == 0


@pytest.mark.parametrize("s2", [-100.0, 20.0])
def test_zero_transverse_stress_is_the_limit_from_its_partners_side(s2):
    # s33 split by 1e-12 MPa on the side of s22 gives the same index as s33 = 0
    side = np.copysign(1e-12, s2)
    for s1 in (500.0, -600.0):
        assert tsai_hill(s1, s2, 0.0, 30.0) == pytest.approx(tsai_hill(s1, s2, side, 30.0), rel=1e-12)
        assert tsai_hill(s1, 0.0, s2, 30.0) == pytest.approx(tsai_hill(s1, side, s2, 30.0), rel=1e-12)


def test_camanho_interaction_only_for_xint_up_to_one():
    state = {"s11": 900.0, "s22": 40.0, "s33": 10.0}
    without = camanho(state, xint=0.0)
    assert camanho(state) == without  # the default 1.5 switches the interaction off
    assert camanho(state, xint=1.0000001) == without
    # xint = 1 (the bound is inclusive): C12 = 2 sqrt(F11 F22) on s11 s22 and s11 s33
    f1, f2 = 1 / XT - 1 / XC, 1 / YT - 1 / YC
    f11, f22 = 1 / (XT * XC), 1 / (YT * YC)
    f23 = f22 - 0.5 / S23**2
    c12 = 2 * np.sqrt(f11 * f22)
    s1, s2, s3 = 900.0, 40.0, 10.0
    a = f1 * s1 + f2 * (s2 + s3)
    b = f11 * s1**2 + f22 * (s2**2 + s3**2) + c12 * s1 * (s2 + s3) + 2 * f23 * s2 * s3
    assert camanho(state, xint=1.0) == pytest.approx(reciprocal_load_factor(a, b), rel=1e-13)
    assert camanho(state, xint=-1.0) != without


@pytest.mark.parametrize("ptype, transverse", [(2, 0.0), (7, 0.0), (1, 1.0)])
def test_camanho_quadratic_rows(ptype, transverse):
    # rows 1, 2 and others: no linear terms, tension strengths squared; F33 is F22 only in row 1
    s3 = 30.0
    assert camanho({"s33": s3}, ptype=ptype) == pytest.approx(np.sqrt(transverse) * s3 / YT, rel=1e-14)
    assert camanho({"s11": -XT}, ptype=ptype) == pytest.approx(1.0, rel=1e-14)
    # row 2 keeps no out-of-plane shear terms
    expected_s13 = 0.0 if ptype == 2 else 1.0
    assert camanho({"s13": S13}, ptype=ptype) == pytest.approx(expected_s13, abs=1e-15)


def test_negative_discriminant_records_a_note_and_gives_zero(record):
    # equal tension and compression strengths (no linear part) and a negative quadratic part
    s = [100.0, 10.0, 0.0, 0.0, 0.0, 0.0]
    rgp = gp.gppolynomial(*s, 1000.0, 1000.0, 100.0, 100.0, 100.0, 100.0, S12, S13, S23, xint=-2.0)
    assert rgp == 0.0
    assert record.errstat == -1
    assert message() == NEGATIVE_ROOT
    # the first note stays
    camanho({"s11": 1.0})
    assert record.errstat == -1


@pytest.mark.parametrize("routine", [camanho, polynomial])
def test_unloaded_ply_gives_zero(routine, record):
    # A = B = 0: the quotient 2B/(sqrt(D) - A) would be 0/0
    assert routine({}) == 0.0
    assert routine({}, xint=-0.5, ptype=1) == 0.0
    assert record.errstat == 0


def test_linear_part_alone_gives_its_own_reciprocal_load_factor(record):
    # xint -1 makes B a perfect square: B = 0 where sqrt(F11) s11 = sqrt(F22) s22, leaving A lambda = 1
    f11, f22 = 1 / (XT * XC), 1 / (YT * YC)
    s11 = 100.0
    s22 = s11 * np.sqrt(f11 / f22)
    a = (1 / XT - 1 / XC) * s11 + (1 / YT - 1 / YC) * s22
    assert a > 0.0
    assert polynomial({"s11": s11, "s22": s22}, xint=-1.0) == pytest.approx(a, rel=1e-9)
    # the opposite linear part never reaches the surface
    assert polynomial({"s11": -s11, "s22": -s22}, xint=-1.0) == pytest.approx(0.0, abs=1e-9)
    assert record.errstat == 0
