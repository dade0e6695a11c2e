"""Peak detection, moving and cumulative averages, the weighted power mean."""
import math

import numpy as np
import pytest

import _qwelta
from error_support import card_record, message
from nonfinite_support import silent_cases

sp = _qwelta.signalprocessing
eh = _qwelta.errorhandling
FILL = 2.2250738585072014e-308
HUGE = 1.7976931348623157e308




SIGNAL = (0.0, 2.0, 0.0, 3.0, 0.0)


@pytest.mark.parametrize("kwargs, maxima, minima", [
    ({}, [(2, 2), (4, 3)], [(3, 0)]),
    ({"x": (10, 20, 30, 40, 50)}, [(20, 2), (40, 3)], [(30, 0)]),
    ({"x": np.zeros(5)}, [(2, 2), (4, 3)], [(3, 0)]),
])
def test_peaks_with_sample_numbers_or_positions(kwargs, maxima, minima):
    maxtab, mintab, nmax, nmin = sp.getpeaks(SIGNAL, 1.0, **kwargs)
    assert (nmax, nmin) == (2, 1)
    expected_max = np.full((5, 2), FILL)
    expected_max[:2] = maxima
    expected_min = np.full((5, 2), FILL)
    expected_min[:1] = minima
    np.testing.assert_array_equal(maxtab, expected_max)
    np.testing.assert_array_equal(mintab, expected_min)


@pytest.mark.parametrize("delta, nmax, nmin", [(-1.0, 2, 1), (2.5, 1, 0), (0.0, 3, 2)])
def test_peaks_depend_on_the_size_of_delta(delta, nmax, nmin):
    signal = (0.0, 2.0, 0.0, 3.0, 0.0, 1.0, 0.5)
    _, _, got_max, got_min = sp.getpeaks(signal, delta)
    assert (got_max, got_min) == (nmax, nmin)


def test_a_maximum_at_the_end_is_not_reported():
    maxtab, mintab, nmax, nmin = sp.getpeaks((0.0, 1.0, 2.0, 5.0), 0.5)
    assert (nmax, nmin) == (0, 0)
    np.testing.assert_array_equal(maxtab, FILL)


def test_no_samples_no_peaks():
    maxtab, mintab, nmax, nmin = sp.getpeaks(np.zeros(0), 1.0)
    assert (nmax, nmin) == (0, 0) and maxtab.shape == (0, 2)


def feed(values, wb, **kwargs):
    a, denom, out = np.zeros(wb), 0, []
    for value in values:
        sma, a, denom = sp.weightedmovingaverage(value, a, denom, **kwargs)
        out.append((sma, denom))
    return out, a


@pytest.mark.parametrize("kwargs", [{}, {"wi": (0.0, 0.0, 0.0)}])
def test_moving_average_fills_then_slides_its_window(kwargs):
    out, a = feed((1.0, 2.0, 3.0, 4.0), 3, **kwargs)
    assert out == [(1.0, 1), (1.5, 2), (2.0, 3), (3.0, 3)]
    np.testing.assert_array_equal(a, (2.0, 3.0, 4.0))


def test_moving_average_divides_the_weighted_sum_by_the_count():
    out, _ = feed((1.0, 2.0, 3.0, 4.0), 3, wi=(1.0, 2.0, 3.0))
    assert [sma for sma, _ in out] == [1.0, 2.5, 14.0 / 3.0, 20.0 / 3.0]


@pytest.mark.parametrize("a, denom", [(np.zeros(3), -1), (np.zeros(3), 4), (np.zeros(0), 0)])
def test_moving_average_with_a_count_outside_the_window(record, a, denom):
    a[:] = np.arange(a.size)
    sma, a2, denom2 = sp.weightedmovingaverage(9.0, a, denom)
    assert record.errstat == -2
    assert message() == "Error in WeightedMovingAverage: count outside the window."
    assert (sma, denom2) == (0.0, denom)
    np.testing.assert_array_equal(a2, np.arange(a.size))


@pytest.mark.parametrize("rval, wi, name, entry", [(math.nan, None, "rval", 1), (math.inf, None, "rval", 1),
                                                   (4.0, (1.0, math.nan, 1.0), "wi", 2),
                                                   (4.0, (1.0, 1.0, -math.inf), "wi", 3)])
def test_moving_average_refuses_a_value_or_weight_that_is_not_finite(record, rval, wi, name, entry):
    """A NaN weight past the values held was passed over (sma 1.0 from the window (1, 0, 0)), and a NaN value
    would stay in the window for the next three calls: the window is left as it came."""
    kwargs = {} if wi is None else {"wi": wi}
    sma, a, denom = sp.weightedmovingaverage(rval, np.array([1.0, 0.0, 0.0]), 0, **kwargs)
    assert (sma, denom) == (0.0, 0)
    np.testing.assert_array_equal(a, (1.0, 0.0, 0.0))
    assert card_record() == (-2, f"{name} not finite in WeightedMovingAverage.", [entry, 0])


@pytest.mark.parametrize("cma, x, n, expected", [(2.0, 5.0, 2, 3.0), (0.0, 4.0, 0, 4.0), (7.0, 4.0, 0, 4.0),
                                                (1.0, 1.0, 2**31 - 1, 1.0)])
def test_cumulative_moving_average(cma, x, n, expected):
    assert sp.cumulativemovingaverage(cma, x, n) == pytest.approx(expected)


@pytest.mark.parametrize("n", [-1, -2, -9, -(2**31)])
def test_cumulative_moving_average_refuses_a_negative_count(record, n):
    """(2, 5, -1) gave inf, -2 gave -1.0 and -9 gave 2.94; the average is left as it came."""
    assert sp.cumulativemovingaverage(2.0, 5.0, n) == 2.0
    assert record.errstat == -2
    assert message() == "Negative count n in CumulativeMovingAverage."


@pytest.mark.parametrize("p, expected", [(1.0, 2.5), (2.0, math.sqrt(8.5)), (0.0, 2.0), (-1.0, 1.6),
                                         (-HUGE, 1.0), (HUGE, 4.0)])
def test_generalized_mean_with_equal_weights(p, expected):
    assert sp.generalizedmean((1.0, 4.0), p) == pytest.approx(expected)


@pytest.mark.parametrize("p, expected", [(1.0, 0.25 + 3.0), (0.0, 4.0 ** 0.75), (2.0, math.sqrt(0.25 + 12.0))])
def test_generalized_mean_with_weights(p, expected):
    assert sp.generalizedmean((1.0, 4.0), p, wi=(0.25, 0.75)) == pytest.approx(expected)


@pytest.mark.parametrize("x, p, entry", [((math.nan, 3.0, 1.0), -HUGE, 1), ((3.0, math.nan, 1.0), HUGE, 2),
                                         ((3.0, 1.0, -math.inf), -HUGE, 3)])
def test_extreme_means_refuse_what_is_not_a_number(record, x, p, entry):
    """The minimum of (NaN, 3, 1) was 1, the NaN passed over by the comparison."""
    assert sp.generalizedmean(x, p) == 0.0
    assert card_record() == (-2, "x not finite in GeneralizedMean.", [entry, 0])


def test_extreme_means_of_nothing():
    assert sp.generalizedmean(np.zeros(0), -HUGE) == HUGE
    assert sp.generalizedmean(np.zeros(0), 2.0) == 0.0


SIGNAL_7 = np.array([0.0, 2.0, 0.0, 3.0, 0.0, 1.0, 0.5])
CALLS = [
    (sp.getpeaks, (SIGNAL_7, 1.0)),
    (sp.getpeaks, (SIGNAL_7, 1.0, 7, np.arange(10.0, 80.0, 10.0))),
    (sp.weightedmovingaverage, (4.0, np.array([1.0, 2.0, 3.0]), 3, 3, np.array([1.0, 2.0, 3.0]))),
    (sp.weightedmovingaverage, (4.0, np.array([1.0, 2.0, 0.0]), 2)),
    (sp.weightedmovingaverage, (4.0, np.array([0.0, 0.0, 0.0]), 0, 3, np.array([1.0, 2.0, 3.0]))),
    (sp.cumulativemovingaverage, (2.0, 5.0, 2)),
    (sp.generalsigmoidal, (0.5, 0.5)),
    (sp.generalsmoothstep, (0.37, 0)),
    (sp.generalsmoothstep, (0.37, 3)),
    (sp.generalsmoothstep, (0.37, 600)),
    (sp.generallogistic, (0.3, 1.0, 5.0, 1.0, 1.0, 2.0, 3.0)),
    (sp.logistic, (1.0, 2.0, 0.5, 4.0)),
    (sp.generalizedmean, (np.array([1.0, 4.0, 2.0]), 2.0)),
    (sp.generalizedmean, (np.array([1.0, 4.0, 2.0]), 0.0, 3, np.array([0.2, 0.3, 0.5]))),
    (sp.generalizedmean, (np.array([1.0, 4.0, 2.0]), -HUGE)),
    (sp.generalizedmean, (np.array([1.0, 4.0, 2.0]), HUGE)),
    (sp.logarithmicbarrier, (0.0, 1.0)),
    (sp.logarithmicbarrier, (3.0, 1.0)),
    (sp.real_limit, (5.0, 0.0, 3.0)),
    (sp.real_limit, (2.0, 0.0, 3.0)),
    (sp.real_limit, (-1.0, 0.0, 3.0)),
]


@pytest.mark.parametrize("call, args", CALLS, ids=lambda v: getattr(v, "__name__", ""))
def test_signal_routines_never_answer_a_non_finite_input_with_a_plausible_number(call, args):
    """A NaN sample was passed over by the peak search, an infinite x or bound clamped to a bound, and an
    infinite argument of a curve gave its asymptote, all with errstat 0."""
    assert silent_cases(call, args) == []
