"""Clamping and cyclic wrapping."""
import pytest

import _qwelta

sp = _qwelta.signalprocessing


@pytest.mark.parametrize("x, low, up, expected", [(5.0, 0.0, 3.0, 3.0), (-1.0, 0.0, 3.0, 0.0), (2.0, 0.0, 3.0, 2.0),
                                                   (5.0, 4.0, 1.0, 1.0), (0.0, 4.0, 1.0, 4.0)])
def test_real_and_integer_limits_test_the_upper_bound_first(x, low, up, expected):
    assert sp.real_limit(x, low, up) == expected
    assert sp.int_limit(int(x), int(low), int(up)) == int(expected)


@pytest.mark.parametrize("x, xmod, expected", [(7, 3, 1), (6, 3, 3), (0, 3, 3), (-1, 3, 2), (5, 0, 0),
                                               (7, -3, -2), (-7, -3, -1), (-6, -3, -3),
                                               (-(2**31), -1, -1), (2**31 - 1, 2**31 - 1, 2**31 - 1),
                                               (-(2**31), 2**31 - 1, 2**31 - 2)])
def test_mod_limit_wraps_into_one_to_xmod(x, xmod, expected):
    assert sp.mod_limit(x, xmod) == expected
