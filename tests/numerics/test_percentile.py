"""Percentile of data grouped in classes of equal width."""
import math

import numpy as np
import pytest

import _qwelta as q

m = q.math
HUGE = 1.7976931348623157e308


def recorded(E):
    return E.errstat, E.errstring[()].rstrip().decode()


def percentile_by_classes(array, percentile, classsize):
    """The class procedure step by step, every class visited."""
    array = list(array)
    if len(array) == 1:
        return array[0]
    below = [v for v in array if v < HUGE]
    rmax = max(below) if below else -HUGE
    nclasses = max(int(math.trunc(rmax / classsize) + 1), 0)
    s = sorted(array)
    classes = []
    for i in range(1, nclasses + 1):
        t = i * classsize
        above = [k for k, v in enumerate(s, 1) if v > t]
        classes.append(above[0] - 1 if above else -1)
    anz = next((k for k, v in enumerate(s, 1) if v == rmax), 0)
    shares = [c / anz for c in classes]
    p = percentile / 100
    candidates = [(v, i) for i, v in enumerate(shares, 1) if v >= p]
    eventindex = min(candidates)[1] if candidates else 0
    return float((eventindex * classsize - classsize) + 1)


@pytest.mark.parametrize("percentile, event", [(50.0, 5.0), (100.0, -1.0), (10.0, 1.0), (0.0, 1.0)])
def test_worked_cases(percentile, event):
    assert m.getpercentile(np.arange(1.0, 11.0), percentile, 2) == event


def test_single_value_is_the_event():
    assert m.getpercentile([7.25], 50.0, 3) == 7.25


@pytest.mark.parametrize("seed", range(40))
def test_agrees_with_the_class_procedure(seed):
    rng = np.random.default_rng(seed)
    n = int(rng.integers(2, 30))
    data = np.round(rng.uniform(-5, 60, n) * rng.choice([1.0, 0.1]), 1)
    if seed % 5 == 0:
        data[rng.integers(n)] = HUGE  # ignored for the range, counted as above every bound
    if seed % 7 == 0:
        data[: n // 2] = data[0]  # ties
    classsize = int(rng.integers(1, 8))
    for percentile in (-50.0, -5.0, 0.0, 12.5, 50.0, 77.0, 99.0, 100.0, 150.0):
        assert m.getpercentile(data, percentile, classsize) == percentile_by_classes(data, percentile, classsize)


def test_wide_range_is_walked_entry_by_entry():
    # 2**31 - 2 classes of width 1. Shares: 2/3 up to class 2147483644, then
    # -1/3; nothing reaches 0.99 (event 0 * 1 - 1 + 1), class 1 is the first at 0.5.
    data = np.array([0.5, 1.0, 2147483645.0])
    assert m.getpercentile(data, 99.0, 1) == 0.0
    assert m.getpercentile(data, 50.0, 1) == 1.0
    assert m.getpercentile(data, -40.0, 1) == 2147483645.0


@pytest.mark.parametrize("classsize", [0, -3])
def test_class_size_must_be_positive(classsize, clean_errors):
    assert m.getpercentile([1.0, 2.0, 3.0], 50.0, classsize) == 0.0
    assert recorded(clean_errors) == (-2, "Class size of a percentile must be positive, called by getpercentile!")


def test_too_many_classes(clean_errors):
    assert m.getpercentile([1.0, 1e12], 50.0, 1) == 0.0
    assert recorded(clean_errors) == (-2, "Too many classes for the percentile, called by getpercentile!")
