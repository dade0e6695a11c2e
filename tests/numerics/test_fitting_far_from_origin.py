"""What the rounding bound of `math.polynomialfitting`'s powers-of-x output means far from the origin: on
eleven points x = 1000, ..., 1010 the coefficients, evaluated exactly (fractions), give the least-squares fit's
values to rounding at low degree and miss them by more than the data's range from degree 7 on, as numpy's own
conversion to powers of x does; the same fits in the shifted variable t = x - 1000 stay at rounding. The fit's
values are numpy's `Polynomial.fit`, which keeps the mapped variable."""
from fractions import Fraction

import numpy as np
import pytest
from numpy.polynomial import Polynomial

import _qwelta as q

X = np.arange(1000.0, 1011.0)
T = X - 1000.0
DATA = {"sin": np.sin(T), "sqrt": np.sqrt(T), "log1p": np.log1p(T)}


def exact_values(coefficients, at):
    """The polynomial of the coefficients (ascending powers), in exact arithmetic at each abscissa."""
    c = [Fraction(float(v)) for v in coefficients]
    values = []
    for x in at:
        x, total, power = Fraction(float(x)), Fraction(0), Fraction(1)
        for ci in c:
            total += ci * power
            power *= x
        values.append(float(total))
    return np.array(values)


def miss(coefficients, at, y, degree):
    """The largest distance of the coefficients' exact values from the least-squares fit, over the range of y."""
    fit = Polynomial.fit(X, y, degree)(X)
    return np.abs(exact_values(coefficients, at) - fit).max() / np.ptp(y)


@pytest.mark.parametrize("data", DATA)
def test_far_from_the_origin_high_degrees_miss_by_more_than_the_range(clean_errors, data):
    y = DATA[data]
    eps = np.finfo(float).eps
    for degree in range(3, 9):
        c = q.math.polynomialfitting(X, y, degree)
        ours = miss(c, X, y, degree)
        numpys = miss(Polynomial.fit(X, y, degree).convert().coef, X, y, degree)
        bound = eps * np.sum(np.abs(c) * X.max() ** np.arange(degree + 1)) / np.ptp(y)
        assert ours <= 2 * bound, degree                      # the rounding bound holds
        if degree <= 3:
            assert ours < 1e-6 and numpys < 1e-6, degree
        if degree == 6:
            assert ours > 1e-3 and numpys > 1e-3              # a visible share of the range
        if degree >= 7:
            assert ours > 1.0 and numpys > 1.0, degree       # more than the range
        shifted = q.math.polynomialfitting(T, y, degree)
        assert miss(shifted, T, y, degree) < 1e-11, degree
    assert int(q.errorhandling.errstat) == 0
