"""Ply criteria without failure modes: maximum, quadratic and interaction forms."""
import math

import pytest

import _qwelta

gp = _qwelta.gpcollection

# Carbon/epoxy strengths (MPa).
XT, XC, YT, YC, S12, S13 = 2000.0, 1200.0, 60.0, 200.0, 90.0, 80.0

# Each criterion with a call on a stress given by its components.
CRITERIA = {
    "maxnominal": lambda s11=0.0, s22=0.0, s12=0.0, s13=0.0: gp.gpmaxnominal(s11, XT, XC),
    "quadnominal": lambda s11=0.0, s22=0.0, s12=0.0, s13=0.0: gp.gpquadnominal(s11, s12, s13, XT, S12, S13),
    "lininteraction": lambda s11=0.0, s22=0.0, s12=0.0, s13=0.0: gp.gplininteraction(s11, s22, s12, XT, XC, YT, YC, S12),
    "quadinteraction": lambda s11=0.0, s22=0.0, s12=0.0, s13=0.0: gp.gpquadinteraction(s11, s22, s12, XT, XC, YT, YC, S12),
    "norrisinteraction": lambda s11=0.0, s22=0.0, s12=0.0, s13=0.0: gp.gpnorrisinteraction(s11, s22, s12, XT, XC, YT, YC, S12),
    "yamadasun": lambda s11=0.0, s22=0.0, s12=0.0, s13=0.0: gp.gpyamadasuninteraction(s11, s12, s13, XT, XC, S12, S13),
}

# The uniaxial states at which each criterion reaches 1 (the strength of the
# stress's sign; GPQuadNominal takes the tension strength for both signs).
STRENGTH_POINTS = [
    ("maxnominal", {"s11": XT}), ("maxnominal", {"s11": -XC}),
    ("quadnominal", {"s11": XT}), ("quadnominal", {"s11": -XT}), ("quadnominal", {"s12": -S12}),
    ("quadnominal", {"s13": S13}),
    *[(name, state) for name in ("lininteraction", "quadinteraction", "norrisinteraction")
      for state in ({"s11": XT}, {"s11": -XC}, {"s22": YT}, {"s22": -YC}, {"s12": S12}, {"s12": -S12})],
    *[("yamadasun", state) for state in ({"s11": XT}, {"s11": -XC}, {"s12": S12}, {"s13": -S13})],
]


@pytest.mark.parametrize("name, state", STRENGTH_POINTS)
def test_index_is_one_at_the_strength(name, state):
    assert CRITERIA[name](**state) == pytest.approx(1.0, rel=1e-15)


@pytest.mark.parametrize("name", sorted(CRITERIA))
@pytest.mark.parametrize("k", [0.25, 3.0])
def test_stress_exposure_scales_with_the_stress(name, k):
    # a state whose components keep their signs under a positive scaling
    state = {"s11": -300.0, "s22": 25.0, "s12": 40.0, "s13": -20.0}
    scaled = {key: k * value for key, value in state.items()}
    assert CRITERIA[name](**scaled) == pytest.approx(k * CRITERIA[name](**state), rel=1e-14)


def test_max_nominal_takes_compression_at_zero_and_below(record):
    assert gp.gpmaxnominal(-10.0, 100.0, 50.0) == pytest.approx(0.2, rel=1e-15)
    assert gp.gpmaxnominal(10.0, 100.0, 50.0) == pytest.approx(0.1, rel=1e-15)
    # zero stress reads the compression strength: the tension strength is not read, so not checked
    assert gp.gpmaxnominal(0.0, 0.0, 50.0) == 0.0
    assert gp.gpmaxnominal(-10.0, 0.0, 50.0) == pytest.approx(0.2, rel=1e-15)
    assert record.errstat == 0
    # a zero compression strength is refused where the stress reads it, and only there
    assert gp.gpmaxnominal(10.0, 100.0, 0.0) == pytest.approx(0.1, rel=1e-15)
    assert record.errstat == 0
    assert gp.gpmaxnominal(0.0, 100.0, 0.0) == 0.0
    assert record.errstat == -2


@pytest.mark.parametrize("routine", [gp.gplininteraction, gp.gpquadinteraction, gp.gpnorrisinteraction])
def test_interaction_forms_refuse_a_zero_strength(record, routine):
    # With positive strengths a zero stress contributes 0 whichever strength it takes; a zero strength,
    # which would have shown the choice as 0/0, is refused.
    assert routine(0.0, 10.0, 0.0, 0.0, XC, YT, YC, S12) == 0.0
    assert record.errstat == -2
    assert routine(0.0, 0.0, 10.0, XT, XC, YT, YC, S12) == pytest.approx(10.0 / S12)


def test_interaction_closed_forms():
    s11, s22, s12 = -600.0, 30.0, -45.0
    f1, f2, f12 = s11 / XC, s22 / YT, s12 / S12
    args = (s11, s22, s12, XT, XC, YT, YC, S12)
    assert gp.gplininteraction(*args) == pytest.approx(abs(f1 + f2 + abs(f12)), rel=1e-15)
    assert gp.gpquadinteraction(*args) == pytest.approx(math.sqrt(f1**2 + f2**2 + f12**2), rel=1e-15)
    assert gp.gpnorrisinteraction(*args) == pytest.approx(math.sqrt(f1**2 - f1 * f2 + f2**2 + f12**2), rel=1e-15)
    assert gp.gpyamadasuninteraction(s11, s12, 12.0, XT, XC, S12, S13) == pytest.approx(
        math.sqrt(f1**2 + f12**2 + (12.0 / S13) ** 2), rel=1e-15)


def test_linear_interaction_cancels_opposite_ratios():
    # s11/X1 = -s22/X2 and no shear: the signed sum vanishes
    assert gp.gplininteraction(0.5 * XT, -0.5 * YC, 0.0, XT, XC, YT, YC, S12) == 0.0
    # the absolute value of the signed sum, not the sum of absolute values
    assert gp.gplininteraction(0.5 * XT, -0.25 * YC, 0.0, XT, XC, YT, YC, S12) == pytest.approx(0.25)


@pytest.mark.parametrize("s11, s22", [(300.0, 20.0), (-600.0, 30.0), (900.0, -120.0), (-300.0, -50.0), (0.0, 0.0)])
def test_linear_interaction_takes_the_shear_by_its_magnitude(s11, s22):
    """The sign of the in-plane shear is a choice of axes: tau and -tau give one
    index, |s11/X1 + s22/X2 + |tau|/S12|. With tau = -40 the first state read
    0.039 against 0.928 for +40, hiding a failure."""
    x1 = XT if s11 >= 0 else XC
    x2 = YT if s22 >= 0 else YC
    for tau in (0.0, 10.0, 40.0, S12, 200.0):
        expected = abs(s11 / x1 + s22 / x2 + tau / S12)
        for signed in (tau, -tau):
            assert gp.gplininteraction(s11, s22, signed, XT, XC, YT, YC, S12) == pytest.approx(
                expected, rel=1e-14, abs=1e-15)
    if (s11, s22) == (300.0, 20.0):
        assert gp.gplininteraction(s11, s22, -40.0, XT, XC, YT, YC, S12) == pytest.approx(0.9278, abs=5e-5)


def test_norris_equal_biaxial_ratios_reach_one_at_the_strengths():
    # (1)^2 - (1)(1) + (1)^2 = 1: equal ratios of one fail exactly as each alone
    assert gp.gpnorrisinteraction(XT, YT, 0.0, XT, XC, YT, YC, S12) == pytest.approx(1.0, rel=1e-15)
    assert gp.gpnorrisinteraction(-XC, -YC, 0.0, XT, XC, YT, YC, S12) == pytest.approx(1.0, rel=1e-15)
