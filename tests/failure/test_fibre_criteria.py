"""Closed-form fibre criteria: Chang-Chang, Hashin, Christensen and the four-mode criterion with friction."""
import math

import numpy as np
import pytest

import _qwelta
from error_support import message

fb = _qwelta.fbcollection

XT, XC, S12, S13 = 2000.0, 1200.0, 90.0, 80.0


@pytest.mark.parametrize("s11, s12", [(XT, 0.0), (-XC, 0.0), (0.0, S12), (0.0, -S12), (-0.0, S12)])
def test_chang_chang_reaches_one_at_each_strength(s11, s12):
    assert fb.fbchangchang(s11, s12, XT, XC, S12) == pytest.approx(1.0, rel=1e-15)


@pytest.mark.parametrize("s11, s12, s13", [(XT, 0.0, 0.0), (-XC, 0.0, 0.0), (0.0, -S12, 0.0), (0.0, 0.0, S13)])
def test_hashin_reaches_one_at_each_strength(s11, s12, s13):
    assert fb.fbhashin(s11, s12, s13, XT, XC, S12, S13) == pytest.approx(1.0, rel=1e-15)


def test_hashin_and_chang_chang_closed_forms():
    for s11 in (800.0, -800.0):
        x = XT if s11 >= 0 else XC
        assert fb.fbchangchang(s11, 50.0, XT, XC, S12) == pytest.approx(math.hypot(s11 / x, 50 / S12), rel=1e-15)
        # the shear part counts for both signs of s11, weighted by alpha
        expected = math.sqrt(0.25 * ((50 / S12) ** 2 + (30 / S13) ** 2) + (s11 / x) ** 2)
        assert fb.fbhashin(s11, 50.0, 30.0, XT, XC, S12, S13, alpha=0.25) == pytest.approx(expected, rel=1e-15)


@pytest.mark.parametrize("k", [0.2, 4.0])
def test_fibre_criteria_scale_with_the_stress(k):
    s11, s22, s33, s12, s13 = -700.0, 30.0, -10.0, 40.0, 25.0
    assert fb.fbchangchang(k * s11, k * s12, XT, XC, S12) == pytest.approx(
        k * fb.fbchangchang(s11, s12, XT, XC, S12), rel=1e-14)
    assert fb.fbhashin(k * s11, k * s12, k * s13, XT, XC, S12, S13) == pytest.approx(
        k * fb.fbhashin(s11, s12, s13, XT, XC, S12, S13), rel=1e-14)
    assert fb.fbchristensen(k * s11, k * s22, k * s33, XT, XC) == pytest.approx(
        k * fb.fbchristensen(s11, s22, s33, XT, XC), rel=1e-14)


@pytest.mark.parametrize("s11", [XT, -XC])
def test_christensen_reaches_one_at_both_strengths(s11, record):
    assert fb.fbchristensen(s11, 0.0, 0.0, XT, XC) == pytest.approx(1.0, rel=1e-14)
    assert record.errstat == 0


def test_christensen_transverse_coupling():
    # B = s11^2/(Xt Xc) - (1/Xt + 1/Xc)^2 s11 (s22 + s33)/4; 1/lambda of B lambda^2 + A lambda = 1
    s11, s22, s33 = 900.0, -40.0, -20.0
    a = (1 / XT - 1 / XC) * s11
    b = s11**2 / (XT * XC) - 0.25 * (1 / XT + 1 / XC) ** 2 * s11 * (s22 + s33)
    lam = max(r.real for r in np.roots([b, a, -1.0]) if r.real > 0)
    assert fb.fbchristensen(s11, s22, s33, XT, XC) == pytest.approx(1 / lam, rel=1e-13)


def test_christensen_zero_stress_notes_the_division_by_zero(record):
    assert fb.fbchristensen(0.0, 50.0, 20.0, XT, XC) == 0.0
    assert record.errstat == -1
    assert message() == "fbchristensen: Note: Division by Zero during Christensen failureevaluation."


def test_christensen_negative_discriminant_notes_and_gives_zero(record):
    # equal strengths (A = 0) and transverse tension large enough for B < 0
    assert fb.fbchristensen(100.0, 2000.0, 0.0, 1000.0, 1000.0) == 0.0
    assert record.errstat == -1
    assert message() == "fbchristensen: Note: Negative root during Christensen failureevaluation."


# The four-mode criterion: longitudinal and transverse strengths, friction mu.
XL, XTN, SL, ST, MU = 1500.0, 50.0, 70.0, 60.0, 0.3


def bahei(stress, **options):
    return fb.fbbahei(np.asarray(stress, float), XL, XTN, SL, ST, MU, **options)


@pytest.mark.parametrize("stress, mode", [
    ([0.0, XTN, 0.0, 0.0, 0.0, 0.0], 4),    # transverse tension
    ([0.0, 0.0, XTN, 0.0, 0.0, 0.0], 4),
    ([0.0, 0.0, 0.0, SL, 0.0, 0.0], 2),     # longitudinal shear, no normal stress on its plane
    ([0.0, 0.0, 0.0, 0.0, -SL, 0.0], 2),
])
def test_bahei_reaches_one_at_each_strength(stress, mode):
    rfb, failmode = bahei(stress)
    assert rfb == pytest.approx(1.0, rel=1e-15)
    assert failmode == mode


def test_bahei_transverse_shear_mode():
    # pure s23 = t: transverse shear effort t/ST, transverse tension t/XTN; ST > XTN's share here
    rfb, failmode = fb.fbbahei(np.array([0.0, 0.0, 0.0, 0.0, 0.0, 40.0]), XL, 100.0, SL, 40.0, MU)
    assert (rfb, failmode) == (pytest.approx(1.0, rel=1e-15), 3)


def test_bahei_fibre_mode_only_above_the_strength():
    rfb, failmode = bahei([1.001 * XL, 30.0, 0.0, 20.0, 0.0, 0.0])
    assert (rfb, failmode) == (pytest.approx(1.001, rel=1e-15), 1)
    # at the strength itself the test s11 > xlnorm fails and the matrix modes count
    rfb, failmode = bahei([XL, 0.0, 0.0, 0.0, 0.0, 0.0])
    assert (rfb, failmode) == (0.0, -1)


def test_bahei_friction_from_compression_on_the_shear_plane():
    t, p = 60.0, 40.0
    # longitudinal shear s12 with compression s22 on its plane
    rfb, _ = bahei([0.0, -p, 0.0, t, 0.0, 0.0])
    assert rfb == pytest.approx(max((t - MU * p) / SL, p * (1 - MU) / 2 / ST), rel=1e-15)
    # the normal stress of the resultant shear plane of (s12, s13)
    s22, s33, s12, s13, s23 = -30.0, -50.0, 30.0, 40.0, 0.0
    sigman = (s12**2 * s22 + s13**2 * s33 + 2 * s12 * s13 * s23) / (s12**2 + s13**2)
    longitudinal = (50.0 + MU * sigman) / SL
    rfb, failmode = bahei([0.0, s22, s33, s12, s13, s23])
    assert rfb == pytest.approx(longitudinal, rel=1e-15)
    # tension on the plane adds no friction
    rfb, _ = bahei([0.0, 20.0, 0.0, t, 0.0, 0.0])
    assert rfb == pytest.approx(t / SL, rel=1e-15)


def test_bahei_without_longitudinal_shear_has_no_friction_term():
    # s12 = s13 = 0: the resultant shear plane is undefined (0/0); the longitudinal effort is 0
    rfb, _ = bahei([0.0, -100.0, 0.0, 0.0, 0.0, 0.0])
    # transverse shear: |s22|/2 with friction on the mean stress -50
    assert rfb == pytest.approx((50.0 - MU * 50.0) / ST, rel=1e-15)
    assert not math.isnan(rfb)


@pytest.mark.parametrize("k", [0.5, 3.0])
def test_bahei_scales_with_the_stress(k):
    stress = np.array([100.0, -20.0, 10.0, 30.0, -15.0, 5.0])
    assert bahei(k * stress)[0] == pytest.approx(k * bahei(stress)[0], rel=1e-14)


def test_bahei_reduced_vectors():
    s11, s22, s33, s12 = 200.0, 30.0, -10.0, 45.0
    full = bahei([s11, s22, s33, s12, 0.0, 0.0])
    assert bahei([s11, s22, s33, s12]) == full
    assert bahei([s11, s22, 0.0, s12, 0.0, 0.0]) == bahei([s11, s22, s12])
    # a longer vector is read as its first six entries
    assert bahei([s11, s22, s33, s12, 0.0, 0.0, 99.0]) == full


@pytest.mark.parametrize("length", [0, 1, 2, 5])
def test_bahei_refuses_a_vector_shorter_than_its_layout(length, record):
    # lengths other than 3 and 4 are read as six components: fewer would be read past the end
    assert bahei(np.full(length, 10.0), failmode=-1) == (0.0, -1)
    assert record.errstat == -2
    assert message() == "Unsupported length of the stress vector in FBBahei"


def test_bahei_failure_mode_flag():
    failing = [0.0, 2 * XTN, 0.0, 0.0, 0.0, 0.0]
    assert bahei(failing, failmode=0) == (pytest.approx(2.0), 0)   # not asked for: kept
    assert bahei(failing, failmode=5) == (pytest.approx(2.0), 5)
    assert bahei([0.0, 0.5 * XTN, 0.0, 0.0, 0.0, 0.0], failmode=-1) == (pytest.approx(0.5), -1)  # below 1
    assert bahei(failing, failmode=-7)[1] == 4


def test_bahei_equal_largest_efforts_report_the_smaller_mode():
    # longitudinal shear SL and transverse shear ST give efforts of exactly 1 each
    rfb, failmode = fb.fbbahei(np.array([0.0, 0.0, 0.0, SL, 0.0, ST]), XL, 1e6, SL, ST, MU)
    assert rfb == 1.0
    assert failmode == 2
