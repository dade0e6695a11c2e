"""Inverse hyperbolic functions, the Fisher transformation, decimal
truncation and the ceiling."""
import math

import numpy as np
import pytest

import _qwelta as q

m = q.math


@pytest.mark.parametrize("x", [0.1, 0.5, -0.7])
def test_inverse_hyperbolic_functions(x):
    assert m.datanh(x) == pytest.approx(math.atanh(x), rel=1e-14)
    assert m.dasinh(x) == pytest.approx(math.asinh(x), rel=1e-13)
    assert m.dacosh(1 + abs(x) * 10) == pytest.approx(math.acosh(1 + abs(x) * 10), rel=1e-14)
    assert m.dacoth(1 / x) == pytest.approx(math.atanh(x), rel=1e-13)


def test_fisher_transformation():
    assert m.fishertransformation(0.5) == m.datanh(0.5)
    assert m.fishertransformation(0.5, iflag=1) == math.tanh(0.5)
    assert m.fishertransformation(0.0) == 0.0 and m.fishertransformation(0.0, 7) == 0.0


def test_out_of_domain_gives_not_a_number():
    with np.errstate(all="ignore"):
        assert math.isnan(m.dacosh(0.5))
        assert math.isnan(m.datanh(2.0))


@pytest.mark.parametrize(
    "a, sig, expected",
    [(1.27, 1, 1.2), (3.789, 2, 3.78), (-3.789, 2, -3.78), (123.456789123, None, 123.45678912), (5e20, 2, 5e20)],
)
def test_droundsf_cuts_digits(a, sig, expected):
    value = m.droundsf(a) if sig is None else m.droundsf(a, sig)
    assert value == pytest.approx(expected, rel=1e-15)


@pytest.mark.parametrize("a, expected", [(2.3, 3.0), (2.0, 3.0), (4.0, 5.0), (-1.5, 0.0), (-0.5, 1.0), (2.0**60, 2.0**60)])
def test_dceil(a, expected):
    assert m.dceil(a) == expected
