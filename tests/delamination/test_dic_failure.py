"""Compressive failure estimated from a measured stress profile across the
specimen width."""
import numpy as np
import pytest

import _qwelta
from delamination_support import recorded

dic = _qwelta.dic

PLIES = np.full(8, 0.125)
XC, LOAD, DISP, LENGTH, WIDTH = 600.0, -40e3, -0.8, 150.0, 10.0


def failure(stress, coords=None, alpha=0.0, plies=PLIES, **kw):
    stress = np.asarray(stress, float)
    if coords is None:
        coords = np.arange(len(stress)) - (len(stress) - 1) / 2.0
    return dic.getcomprfailurebydic(-stress, np.asarray(coords, float), plies, alpha, XC, LOAD, DISP, LENGTH,
                                    WIDTH, **kw)


def expected_result(governing_weighted, position):
    g = XC / governing_weighted
    return [abs(LOAD) * g, abs(DISP) * g / LENGTH, abs(LOAD) * g / (PLIES.sum() * WIDTH), position]


def test_single_maximum_is_governed_by_the_smallest_weighted_stress():
    stress = [2.0, 3.0, 5.0, 9.0, 6.0, 4.0, 2.5]
    res, dist = failure(stress)
    assert res == pytest.approx(expected_result(2.0, 3.0), rel=1e-14)
    assert dist[:, 0] == pytest.approx(XC / 2.0 * np.array(stress), rel=1e-14)


def test_weighting_grows_with_the_distance_from_the_centre():
    stress = np.array([1.0, 2.0, 5.0, 2.0, 1.5])
    coords = np.array([-4.0, -2.0, 0.0, 2.0, 4.0])
    alpha = 0.5
    weighted = (1 + alpha * np.sqrt(2 * np.abs(coords / WIDTH))) * stress
    res, dist = failure(stress, coords, alpha)
    g = np.argmin(weighted)
    assert res == pytest.approx(expected_result(weighted[g], abs(coords[g])), rel=1e-14)
    assert dist[:, 1] == pytest.approx(XC / weighted[g] * weighted, rel=1e-14)


def test_profile_is_put_in_order_of_the_coordinate():
    stress = np.array([2.0, 9.0, 3.0, 6.0, 5.0])
    coords = np.array([3.0, 0.0, -4.0, 1.0, -1.0])
    res, dist = failure(stress, coords)
    order = np.argsort(coords, kind="stable")
    assert dist[:, 0] == pytest.approx(XC / 2.0 * stress[order], rel=1e-14)
    assert res[3] == 3.0


# Two peaks (positions 3 and 7). The largest measured stress is at 3; the second
# largest lies two places from it (the range widens to it) or beside it.
APART = [4.8, 4.7, 5.0, 2.0, 1.5, 2.0, 4.0, 2.0, 3.0]
BESIDE = [4.6, 4.5, 4.8, 5.0, 2.0, 1.5, 2.0, 4.0, 2.0, 3.0]


def test_second_measured_maximum_away_from_the_first_widens_the_range():
    res, _ = failure(APART)
    # Valleys at 1 (widened range) and 8: the higher one, 4.8, governs.
    assert res == pytest.approx(expected_result(4.8, 4.0), rel=1e-14)
    assert recorded()[0] == 0


def test_second_measured_maximum_beside_the_first_keeps_the_range_of_the_peaks():
    res, _ = failure(BESIDE)
    # The walk from the peak at 4 stops at the valley 4.5 (position 2), higher than 2.0 at 9.
    assert res == pytest.approx(expected_result(4.5, 3.5), rel=1e-14)


def test_peaks_without_bounding_valleys_are_noted():
    res, _ = failure([1.0, 2.0, 5.0, 2.0, 1.5, 2.0, 4.0, 2.0, 1.0])
    assert res == pytest.approx(expected_result(1.0, 4.0), rel=1e-14)
    # The documented words fill the record: whole, without the routine's name.
    assert recorded() == (-1, "The extreme value point of weighted stressdistribution curve can not be found")


@pytest.mark.parametrize("stress", [[3.0] * 5, [1.0, 2.0, 3.0, 4.0, 5.0], [5.0, 4.0, 3.0, 2.0, 1.0], [7.0]])
def test_profiles_with_at_most_one_peak_use_the_smallest_weighted_stress(stress):
    coords = np.linspace(-4.0, 4.0, len(stress)) if len(stress) > 1 else [2.0]
    weighted = (1 + 0.2 * np.sqrt(2 * np.abs(np.asarray(coords) / WIDTH))) * np.asarray(stress)
    g = int(np.argmin(weighted))
    res, _ = failure(stress, coords, 0.2)
    assert res == pytest.approx(expected_result(weighted[g], abs(np.asarray(coords)[g])), rel=1e-14)
    assert recorded()[0] == 0  # a flat profile or one point scaled 0/0 and was refused by the peak finder


@pytest.mark.parametrize("stress, coords, expected", [
    # Seven gauges of 300 MPa on -12..12: the weight is 1 at the centre, so the failure load is
    # 20 kN * 600/300, the strain 0.5 * 2/100, the stress 40000/(1 * 25), at |x| = 0.
    ([300.0] * 7, np.linspace(-12.0, 12.0, 7), (40000.0, 0.01, 1600.0, 0.0)),
    # One gauge at x = 6.25: weight 1 + 0.5 * sqrt(2 * 0.25) = 1 + sqrt(2)/4.
    ([300.0], [6.25], (40000.0 / (1 + 2**0.5 / 4), 0.01 / (1 + 2**0.5 / 4), 1600.0 / (1 + 2**0.5 / 4), 6.25)),
])
def test_uniform_profile_and_single_gauge_by_hand(stress, coords, expected):
    res, dist = dic.getcomprfailurebydic(-np.asarray(stress), np.asarray(coords, float), np.full(8, 0.125), 0.5,
                                         600.0, -20e3, -0.5, 100.0, 25.0)
    assert recorded()[0] == 0
    assert res == pytest.approx(expected, rel=1e-14, abs=1e-15)
    assert dist[:, 0] == pytest.approx(np.asarray(stress) * 600.0 / 300.0 * (expected[0] / 40000.0), rel=1e-14)


def test_equal_peaks_complete():
    res, _ = failure([1.0, 5.0, 2.0, 5.0, 1.0, 3.0])
    assert np.all(np.isfinite(res))


def test_empty_profile_is_refused():
    res, dist = failure(np.zeros(0), np.zeros(0))
    assert not res.any() and dist.shape == (0, 2)
    assert recorded() == (-2, "Unsupported stress profile in GetComprFailurebyDIC")


@pytest.mark.parametrize("bad", [-0.125, np.nan])
def test_a_negative_or_non_finite_ply_thickness_is_refused(record, bad):
    """The thickness divides the failure stress: a negative or NaN ply gave a wrong stress with errstat 0."""
    plies = PLIES.copy()
    plies[5] = bad
    result, distribution = failure([100.0, 120.0, 110.0], plies=plies)
    assert recorded() == (-2, "Thickness of ply 6 < 0 or not finite, called by getcomprfailurebydic.")
    assert not np.any(result) and not np.any(distribution)


PROFILE = np.array([2.0, 3.0, 5.0, 9.0, 6.0, 4.0, 2.5])


def with_entry(values, index, bad):
    changed = np.array(values, float)
    changed[index] = bad
    return changed


# (arguments replaced, the refusal's text; " in GetComprFailurebyDIC" follows a text that does not end with a
# full stop). What each gave before, errstat 0:
BAD_MEASUREMENTS = [
    (dict(stress=with_entry(PROFILE, 4, np.nan)), "avgcomprstress(5) not a finite number"),  # passed over
    (dict(stress=with_entry(PROFILE, 2, np.inf)), "avgcomprstress(3) not a finite number"),  # a finite load
    (dict(stress=with_entry(PROFILE, 0, -np.inf)), "avgcomprstress(1) not a finite number"),
    (dict(coords=with_entry(np.arange(7.0) - 3, 6, np.nan)), "coords(7) not a finite number"),  # passed over
    (dict(alpha=np.nan), "alpha not a finite number"),
    (dict(xc=np.inf), "comprstrength not a finite number"),
    (dict(load=np.nan), "load not a finite number"),
    (dict(disp=np.inf), "displacement not a finite number"),
    (dict(length=-100.0), "length not a positive finite number"),  # a negative strain
    (dict(length=0.0), "length not a positive finite number"),  # an infinite strain
    (dict(length=np.inf), "length not a positive finite number"),  # a strain of 0
    (dict(width=-25.0), "width not a positive finite number"),  # a negative stress
    (dict(width=0.0), "width not a positive finite number"),  # NaN and an unrelated note
    (dict(width=np.inf), "width not a positive finite number"),  # no weighting, a stress of 0
    (dict(plies=np.zeros(8)), "Thickness plythickness not positive and finite, called by getcomprfailurebydic."),
    # (an infinite stress)
]


@pytest.mark.parametrize("changes, text", BAD_MEASUREMENTS, ids=[t for _, t in BAD_MEASUREMENTS])
def test_measurements_and_geometry_that_no_specimen_has_are_refused(changes, text):
    args = dict(stress=PROFILE, coords=np.arange(7.0) - 3, plies=PLIES, alpha=0.3, xc=XC, load=LOAD, disp=DISP,
                length=LENGTH, width=WIDTH)
    args.update(changes)
    res, dist = dic.getcomprfailurebydic(-args["stress"], args["coords"], args["plies"], args["alpha"], args["xc"],
                                         args["load"], args["disp"], args["length"], args["width"])
    assert recorded() == (-2, text if text.endswith(".") else f"{text} in GetComprFailurebyDIC")
    assert not res.any() and not dist.any() and dist.shape == (7, 2)
