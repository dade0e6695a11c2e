"""Closed-form matrix-cracking criteria: Chang-Chang, Chai, Christensen, Hashin, Cuntze, Bahei."""
import math

import numpy as np
import pytest

import _qwelta as q
from error_support import message

mc = q.mccollection
err = q.__qwelta_error

YT, YC, ZT, ZC = 50.0, 200.0, 45.0, 190.0
S12, S13, S23 = 80.0, 75.0, 60.0



# (s22, s33, s12, s13, s23) -> rmc for each closed form; strengths through the same sets
CLOSED = {
    "changchang": lambda s22, s33, s12, s13, s23: mc.mcrckchangchang(s22, s12, YT, YC, S12),
    "chai": lambda s22, s33, s12, s13, s23: mc.mcrckchai(s22, s12, s23, YT, YC, S12, S23),
    # with Zt, Zc equal to Yt, Yc so that a pure s22 meets the quadratic's root at the strength
    "christensen": lambda s22, s33, s12, s13, s23: mc.mcrckchristensen(
        s22, s33, s12, s13, s23, YT, YC, YT, YC, S12, S13, S23),
    "hashin1989": lambda s22, s33, s12, s13, s23: mc.mcrckhashin1989(
        s22, s33, s12, s13, s23, YT, YC, YT, YC, S12, S13, S23),
    "hashincomplete": lambda s22, s33, s12, s13, s23: mc.mcrckhashincomplete(s22, s33, s12, s13, s23, YT, YC, S12, S23),
    "hashin3d": lambda s22, s33, s12, s13, s23: mc.mcrckhashin3d(s22, s12, s13, s23, YT, YC, S12, S23),
    "hashinps": lambda s22, s33, s12, s13, s23: mc.mcrckhashinps(s22, s12, YT, YC, S12, S23),
    "cuntze2012": lambda s22, s33, s12, s13, s23: mc.mcrckcuntze2012(s22, s33, s12, s13, s23, YT, YC, S12),
    "cuntze2004": lambda s22, s33, s12, s13, s23: mc.mcrckcuntze2004(s22, s33, s12, s13, s23, YT, YC, S12, S12),
}

# Cuntze's forms add the compressive mode to pure tension (tested below).
TENSION = sorted(set(CLOSED) - {"cuntze2012", "cuntze2004"})


@pytest.mark.parametrize("name", TENSION)
def test_failure_at_transverse_tension_strength(name, record):
    assert CLOSED[name](YT, 0.0, 0.0, 0.0, 0.0) == pytest.approx(1.0, rel=1e-14)
    assert record.errstat == 0


@pytest.mark.parametrize("name", sorted(CLOSED))
def test_failure_at_transverse_compression_and_shear_strength(name, record):
    assert CLOSED[name](-YC, 0.0, 0.0, 0.0, 0.0) == pytest.approx(1.0, rel=1e-14)
    if name != "cuntze2004":  # its compressive mode adds to shear (tested below)
        assert CLOSED[name](0.0, 0.0, S12, 0.0, 0.0) == pytest.approx(1.0, rel=1e-14)
        assert CLOSED[name](0.0, 0.0, -S12, 0.0, 0.0) == pytest.approx(1.0, rel=1e-14)
    assert record.errstat == 0


# (Cuntze 2012's shear mode mixes a cubic and a quadratic invariant)
@pytest.mark.parametrize("name", sorted(set(CLOSED) - {"cuntze2012"}))
def test_exposures_scale_with_the_stress(name):
    state = (-70.0, 25.0, 35.0, -12.0, 18.0)
    if name in ("changchang", "hashinps"):
        state = (-70.0, 0.0, 35.0, 0.0, 0.0)
    one = CLOSED[name](*state)
    assert CLOSED[name](*(2.5 * s for s in state)) == pytest.approx(2.5 * one, rel=1e-12)


def test_hashin_compression_root_by_hand():
    # plane stress Hashin: (Yc/(2 S23))^2 - 1) s22/Yc + (s22/(2 S23))^2 + (s12/S12)^2 = 1 at failure
    s22, s12 = -120.0, 40.0
    a = ((YC / (2 * S23)) ** 2 - 1) * s22 / YC
    b = (s22 / (2 * S23)) ** 2 + (s12 / S12) ** 2
    f = mc.mcrckhashinps(s22, s12, YT, YC, S12, S23)
    assert a / f + b / f**2 == pytest.approx(1.0, rel=1e-13)
    assert mc.mcrckhashin3d(s22, s12, 0.0, 0.0, YT, YC, S12, S23) == pytest.approx(f, rel=1e-14)
    assert mc.mcrckhashincomplete(s22, 0.0, s12, 0.0, 0.0, YT, YC, S12, S23) == pytest.approx(f, rel=1e-14)


def test_changchang_takes_compression_at_zero_transverse_stress():
    assert mc.mcrckchangchang(0.0, 30.0, YT, YC, S12) == pytest.approx(30.0 / S12, rel=1e-15)
    assert mc.mcrckchangchang(-0.0, -30.0, YT, YC, S12) == pytest.approx(30.0 / S12, rel=1e-15)


def test_chai_ignores_its_angle():
    assert mc.mcrckchai(20.0, 30.0, 10.0, YT, YC, S12, S23, dang=45.0) == mc.mcrckchai(20.0, 30.0, 10.0, YT, YC, S12, S23)


def test_hashin1989_zero_stress_records_the_note(record):
    assert mc.mcrckhashin1989(0.0, 0.0, 0.0, 0.0, 0.0, YT, YC, ZT, ZC, S12, S13, S23) == 0.0
    assert record.errstat == -1
    assert message() == "Note: Negative root during Hashin failureevaluation, called by mcrckhashin1989."


def test_hashincomplete_zero_stress_is_silent(record):
    assert mc.mcrckhashincomplete(0.0, 0.0, 0.0, 0.0, 0.0, YT, YC, S12, S23) == 0.0
    assert record.errstat == 0


def test_christensen_negative_root_records_the_note(record):
    # equal biaxial transverse tension against a small transverse shear strength: B < -A^2/4
    rmc = mc.mcrckchristensen(40.0, 40.0, 0.0, 0.0, 0.0, YT, YC, ZT, ZC, S12, S13, 10.0)
    assert rmc == 0.0
    assert record.errstat == -1
    assert message() == "mcrckchristensen: Note: Negative root during Christensen failureevaluation."


@pytest.mark.parametrize("s", [-50.0, -120.0])
def test_hashin1989_equal_biaxial_compression_is_linear(s, record):
    # B = 0 for s22 = s33 without shear: A f = 1 gives the exposure A, positive
    # when 4 S23^2 > Yc Zc
    x23 = 150.0
    a = (s / YC + s / ZC) * (YC * ZC / (4 * x23**2) - 1)
    assert a > 0
    rmc = mc.mcrckhashin1989(s, s, 0.0, 0.0, 0.0, YT, YC, ZT, ZC, S12, S13, x23)
    assert rmc == pytest.approx(a, rel=1e-14)
    assert record.errstat == 0


def test_christensen_linear_criterion_without_quadratic_part(record):
    # Xt = Zt = 50, Yc = Zc = 200, S23 = 50: for s22 = s33 = s the quadratic part
    # -s^2/S23^2 + 4 s^2/sqrt(Xt Yc Zt Zc) vanishes; A = 2 s (1/50 - 1/200)
    rmc = mc.mcrckchristensen(50.0, 50.0, 0.0, 0.0, 0.0, 50.0, 200.0, 50.0, 200.0, S12, S13, 50.0)
    assert rmc == pytest.approx(100.0 * (1 / 50 - 1 / 200), rel=1e-14)
    assert record.errstat == 0


def test_christensen_zero_stress_is_silent(record):
    assert mc.mcrckchristensen(0.0, 0.0, 0.0, 0.0, 0.0, YT, YC, ZT, ZC, S12, S13, S23) == 0.0
    assert record.errstat == 0


@pytest.mark.parametrize("name, state, equivalent", [
    # (50, -50) is the transverse shear 50 seen 45 degrees turned about the fibres
    ("cuntze2012", (50.0, -50.0, 0.0, 0.0, 0.0), (0.0, 0.0, 0.0, 0.0, 50.0)),
    ("cuntze2004", (50.0, -50.0, 0.0, 0.0, 0.0), (0.0, 0.0, 0.0, 0.0, 50.0)),
    # the sign of the in-plane shear does not count
    ("cuntze2012", (10.0, 0.0, -10.0, 0.0, 0.0), (10.0, 0.0, 10.0, 0.0, 0.0)),
    ("cuntze2004", (10.0, 0.0, -10.0, 0.0, 0.0), (10.0, 0.0, 10.0, 0.0, 0.0)),
    # through-thickness compression alone is transverse compression in the other direction
    ("cuntze2012", (0.0, -300.0, 0.0, 0.0, 0.0), (-300.0, 0.0, 0.0, 0.0, 0.0)),
    ("cuntze2004", (0.0, -300.0, 0.0, 0.0, 0.0), (-300.0, 0.0, 0.0, 0.0, 0.0)),
])
def test_cuntze_stresses_that_sum_to_zero_still_count(name, state, equivalent, record):
    rmc = CLOSED[name](*state)
    assert rmc > 0.1
    assert rmc == pytest.approx(CLOSED[name](*equivalent), rel=1e-13)
    assert record.errstat == 0


def test_cuntze2012_transverse_stresses_of_opposite_sign_by_hand():
    # I2 = 0, R3 = 100: E1 = 100 / (2 Yt), E3 = 1.16 * 100 / Yc, no shear mode
    e1, e3 = 100.0 / (2 * YT), 1.16 * 100.0 / YC
    expected = (e1**2.4 + e3**2.4) ** (1 / 2.4)
    assert mc.mcrckcuntze2012(50.0, -50.0, 0.0, 0.0, 0.0, YT, YC, S12) == pytest.approx(expected, rel=1e-14)


@pytest.mark.parametrize("name", ["cuntze2012", "cuntze2004"])
def test_cuntze_stress_free_ply_has_no_effort(name, record):
    assert CLOSED[name](0.0, 0.0, 0.0, 0.0, 0.0) == 0.0
    assert record.errstat == 0


def test_cuntze2012_tension_adds_the_compressive_mode():
    e3 = (2 * 1.16 - 1) * YT / YC
    expected = (1.0 + e3**2.4) ** (1 / 2.4)
    assert mc.mcrckcuntze2012(YT, 0.0, 0.0, 0.0, 0.0, YT, YC, S12) == pytest.approx(expected, rel=1e-14)
    # the interaction exponent and the parameters reach the routine
    assert mc.mcrckcuntze2012(YT, 0.0, 0.0, 0.0, 0.0, YT, YC, S12, gp=[0.16, 0.5], mint=3.0) == \
        pytest.approx(1.0, rel=1e-14)


def test_cuntze2004_tension_and_shear_efforts():
    b_perp, b_tau, m = 1.5, 0.4, 2.5
    # pure tension: E1 = s22/Yt, and the compressive mode's positive root
    s22 = 30.0
    v = b_perp * s22**2
    j = (b_perp - 1) * s22 * YC / v
    e3 = 1 / (math.sqrt(YC**2 / v + 0.25 * j * j) - 0.5 * j)
    expected = ((s22 / YT) ** m + e3**m) ** (1 / m)
    assert mc.mcrckcuntze2004(s22, 0.0, 0.0, 0.0, 0.0, YT, YC, S12, S13) == pytest.approx(expected, rel=1e-13)
    # pure in-plane shear: E1 = 0, E2 = |s12|/R, E3 = sqrt(b_tau) |s12| / Yc
    s12 = 40.0
    r = (S12 + S13) / 2
    expected = ((s12 / r) ** m + (math.sqrt(b_tau) * s12 / YC) ** m) ** (1 / m)
    assert mc.mcrckcuntze2004(0.0, 0.0, s12, 0.0, 0.0, YT, YC, S12, S13) == pytest.approx(expected, rel=1e-13)


def test_cuntze_negative_root_note(record):
    # a negative b_tau makes V negative and H < 0
    mc.mcrckcuntze2004(0.0, 0.0, 40.0, 0.0, 0.0, YT, YC, S12, S13, gp=[0.13, 1.5, -0.4])
    assert record.errstat == -3
    assert message() == "Note: Negative root during Cuntze failureevaluation, called by mcrckcuntze2004."


class TestBahei:
    XN, XS = 60.0, 50.0

    @pytest.mark.parametrize("vector", [[0.0, 60.0, 0.0], [0.0, 60.0, 0.0, 0.0], [0.0, 60.0, 0.0, 0.0, 0.0, 0.0],
                                        [0.0, 0.0, 50 / math.sqrt(3)], [0.0, 0.0, 0.0, 0.0, 0.0, 50 / math.sqrt(3)]])
    def test_matrix_mode_is_a_squared_von_mises_ratio(self, vector):
        rmc, failmode = mc.mcrckbahei(vector, self.XN, self.XS)
        assert rmc == pytest.approx(1.0, rel=1e-14)
        assert failmode == 1

    def test_squared_ratio(self):
        assert mc.mcrckbahei([0.0, 30.0, 0.0], self.XN, self.XS)[0] == pytest.approx(0.25, rel=1e-15)

    def test_interface_modes(self):
        stress = [10.0, 20.0, -30.0, 5.0, 30.0, 40.0]  # Nye order
        rmc, failmode = mc.mcrckbahei(stress, self.XN, self.XS, interphase=[40.0, 0.3])
        assert rmc == pytest.approx(abs(0.3 * -30.0 + 50.0) / 40.0, rel=1e-15)
        assert failmode == 2
        stress[2] = 70.0
        rmc, failmode = mc.mcrckbahei(stress, self.XN, self.XS, interphase=[80.0, 0.3])
        assert rmc == pytest.approx(70.0 / self.XN, rel=1e-15)
        assert failmode == 3

    def test_minus_one_in_either_entry_means_no_interface(self):
        stress = [10.0, 20.0, -30.0, 5.0, 30.0, 40.0]
        plain = mc.mcrckbahei(stress, self.XN, self.XS)
        assert mc.mcrckbahei(stress, self.XN, self.XS, interphase=[-1.0, 0.3]) == plain
        assert mc.mcrckbahei(stress, self.XN, self.XS, interphase=[40.0, -1.0]) == plain

    def test_failmode_only_when_asked_and_failed(self):
        assert mc.mcrckbahei([0.0, 70.0, 0.0], self.XN, self.XS, failmode=0)[1] == 0
        assert mc.mcrckbahei([0.0, 30.0, 0.0], self.XN, self.XS)[1] == -1

    @pytest.mark.parametrize("n", [0, 1, 2, 5])
    def test_short_vectors_are_read_no_further_than_their_end(self, n):
        # Nye order for counts other than 3 and 4; the missing components are 0
        full = np.array([30.0, 20.0, 10.0, 15.0, 5.0, 25.0])
        padded = np.where(np.arange(6) < n, full, 0.0)
        assert mc.mcrckbahei(full[:n].copy(), self.XN, self.XS)[0] == mc.mcrckbahei(padded, self.XN, self.XS)[0]

    def test_nstress_is_checked_against_the_vector(self):
        with pytest.raises(err):
            mc.mcrckbahei([0.0, 30.0, 0.0], self.XN, self.XS, nstress=6)
