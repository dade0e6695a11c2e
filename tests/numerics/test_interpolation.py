"""Nearest, linear and monotone cubic Hermite interpolation and integration of tables in `math`."""
import math

import numpy as np
import pytest

import _qwelta
from error_support import card_record, message
from nonfinite_support import silent_cases

M = _qwelta.math
ERR = _qwelta.__qwelta_error


def test_linearinterpolation_inside_and_beyond_the_table(clean_errors):
    r = M.linearinterpolation([0.0, 1.0, 2.0], [0.0, 10.0, 30.0], [0.5, 1.0, 1.5, -1.0, 3.0])
    np.testing.assert_array_equal(r, [5.0, 10.0, 20.0, -10.0, 50.0])
    np.testing.assert_array_equal(M.linearinterpolation([0.0, 1.0], [0.0, 1.0], [-2.0, 0.3, 4.0]), [-2.0, 0.3, 4.0])
    assert clean_errors.errstat == 0


def bracketed_line(x, y, p):
    """The interval rule written out: the first inner abscissa above p closes it, else the last interval."""
    n = len(x)
    right = np.minimum(np.searchsorted(x[1:n - 1], p, side="right") + 2, n)  # NaN sorts last: the last interval
    r, left = right - 1, right - 2
    return ((x[r] - p) * y[left] + (p - x[left]) * y[r]) / (x[r] - x[left])


def in_order(p, order, rng):
    """The points sorted up, sorted down, or shuffled."""
    if order == "ascending":
        return np.sort(p)
    if order == "descending":
        return np.sort(p)[::-1].copy()
    p = p.copy()
    rng.shuffle(p)
    return p


@pytest.mark.parametrize("order", ["ascending", "descending", "shuffled"])
@pytest.mark.parametrize("n", [2, 3, 50, 1001])
def test_linearinterpolation_brackets_every_point_in_any_order(order, n):
    rng = np.random.default_rng(n)
    x = np.cumsum(rng.random(n) + 0.01)
    y = rng.standard_normal(n)
    # Inside, outside, on every abscissa, between the first two, NaN and infinities.
    p = np.concatenate([rng.uniform(x[0] - 1.0, x[-1] + 1.0, 3 * n), x, [0.5 * (x[0] + x[1]), np.nan, -np.inf, np.inf]])
    p = in_order(p, order, rng)
    with np.errstate(invalid="ignore"):
        expected = bracketed_line(x, y, p)
    np.testing.assert_allclose(M.linearinterpolation(x, y, p), expected, rtol=1e-12, atol=1e-12 * np.abs(y).max())


@pytest.mark.parametrize(
    "x, p, expected",
    [
        ([0.0, 1.0, 2.0], [0.5, 0.49, -5.0, 7.0], [20.0, 10.0, 10.0, 30.0]),
        ([2.0, 1.0, 0.0], [1.2, 0.5], [20.0, 20.0]),
    ],
)
def test_nearestinterpolation_ties_go_to_the_larger_abscissa(x, p, expected):
    np.testing.assert_array_equal(M.nearestinterpolation(x, [10.0, 20.0, 30.0], p), expected)


@pytest.mark.parametrize("order", ["ascending", "descending"])
def test_nearestinterpolation_takes_the_nearest_table_point(clean_errors, order):
    """Against the nearest abscissa found by brute force; a point that is not finite has none (NaN and the
    infinities took the value of an end point)."""
    rng = np.random.default_rng(3)
    x = np.cumsum(rng.random(40) + 0.01)
    if order == "descending":
        x = x[::-1].copy()
    y = rng.standard_normal(40)
    p = rng.uniform(x.min() - 2.0, x.max() + 2.0, 500)
    nearest = np.abs(p[:, None] - x[None, :]).argmin(axis=1)
    np.testing.assert_array_equal(M.nearestinterpolation(x, y, p), y[nearest])
    for bad in (np.nan, np.inf, -np.inf):
        r = M.nearestinterpolation(x, y, [x[5], bad, x[7]])
        assert r[0] == y[5] and np.isnan(r[1]) and r[2] == y[7]
    assert clean_errors.errstat == 0


@pytest.mark.parametrize("x", [[2.0, 0.0, 1.0], [0.0, 1.0, 1.0], [2.0, 1.0, 1.0], [0.0, 2.0, 1.0], [3.0, 3.0]])
def test_nearestinterpolation_refuses_unsorted_or_repeated_abscissas(clean_errors, x):
    """Neither ascending nor descending: the bisection read such a table wrongly ((2, 0, 1) with values
    (4, 0, 1) gave 1 at 0.1, -5 and 0.4, where the nearest values are 0)."""
    r = M.nearestinterpolation(x, np.arange(len(x)) + 4.0, [0.1, -5.0, 0.4])
    np.testing.assert_array_equal(r, [0.0, 0.0, 0.0])
    assert clean_errors.errstat == -2
    assert message() == "Abscissas x neither ascend nor descend strictly, called by nearestinterpolation."


def test_cubichermitianinterpolation_worked_case(clean_errors):
    r = M.cubichermitianinterpolation([0.0, 1.0, 2.0], [0.0, 1.0, 1.0], [0.5, 1.5, 3.0])
    np.testing.assert_allclose(r, [11.0 / 16.0, 1.0, 1.0], rtol=0, atol=1e-15)
    assert clean_errors.errstat == 0


def test_cubichermitianinterpolation_keeps_monotone_data_monotone():
    x = np.array([0.0, 0.1, 0.5, 0.6, 2.0, 2.1, 5.0, 9.0])
    y = np.array([0.0, 0.0, 3.0, 3.01, 3.02, 10.0, 10.5, 40.0])
    p = np.linspace(0.0, 9.0, 2001)
    r = M.cubichermitianinterpolation(x, y, p)
    assert np.all(np.diff(r) >= 0.0)
    assert r.min() >= 0.0 and r.max() <= 40.0
    # Data are reproduced at the breakpoints and a straight line stays straight.
    np.testing.assert_allclose(M.cubichermitianinterpolation(x, y, x), y, atol=1e-13)
    np.testing.assert_allclose(M.cubichermitianinterpolation(x, 3 * x - 1, p), 3 * p - 1, atol=1e-12)


def test_cubichermitianinterpolation_points_in_any_order():
    x = [0.0, 1.0, 1.5, 4.0]
    y = [1.0, -1.0, 2.0, 0.0]
    p = np.array([3.9, -1.0, 0.2, 1.2, 5.0, 1.0])
    one_by_one = [M.cubichermitianinterpolation(x, y, [v])[0] for v in p]
    np.testing.assert_array_equal(M.cubichermitianinterpolation(x, y, p), one_by_one)


def shape_preserving_cubic(x, y, p):
    """The monotone cubic Hermite interpolant written out: Brodlie's weighted harmonic mean of the neighbouring
    slopes inside (zero where they differ in sign or one is zero), the three-point end formula cut back to keep
    the shape, and each point on the cubic of the interval the linear rule picks, in Hermite basis form."""
    n = len(x)
    h = np.diff(x)
    s = np.diff(y) / h
    d = np.full(n, s[0])
    if n > 2:
        h1, h2, s1, s2 = h[:-1], h[1:], s[:-1], s[1:]
        with np.errstate(divide="ignore"):
            mean = 3 * (h1 + h2) / ((h1 + 2 * h2) / s1 + (2 * h1 + h2) / s2)
        d[1:-1] = np.where(np.sign(s1) * np.sign(s2) > 0, mean, 0.0)
        for end, (ha, hb, sa, sb) in ((0, (h[0], h[1], s[0], s[1])), (-1, (h[-1], h[-2], s[-1], s[-2]))):
            e = ((2 * ha + hb) * sa - ha * sb) / (ha + hb)
            if np.sign(e) != np.sign(sa) or e == 0:
                e = 0.0
            elif np.sign(sa) != np.sign(sb) and abs(e) > abs(3 * sa):
                e = 3 * sa
            d[end] = e
    right = np.minimum(np.searchsorted(x[1:n - 1], p, side="right") + 2, n) - 1  # NaN: the last interval
    left = right - 1
    w = x[right] - x[left]
    t = (p - x[left]) / w
    r = 1 - t
    return ((1 + 2 * t) * r * r * y[left] + t * r * r * w * d[left] + t * t * (3 - 2 * t) * y[right]
            + t * t * (t - 1) * w * d[right])


@pytest.mark.parametrize("order", ["ascending", "descending", "shuffled"])
@pytest.mark.parametrize("n", [2, 3, 4, 50, 1001])
def test_cubichermitianinterpolation_puts_every_point_on_its_intervals_cubic(order, n):
    rng = np.random.default_rng(10 + n)
    x = np.cumsum(rng.random(n) + 0.01)
    y = rng.standard_normal(n)
    y[n // 2:n // 2 + 3] = y[n // 2]  # a flat stretch
    # Inside, a little beyond both ends, on every breakpoint and between the first two, repeated, and NaN.
    p = np.concatenate([rng.uniform(x[0] - 0.5, x[-1] + 0.5, 4 * n), x, [0.5 * (x[0] + x[1])]])
    p = np.concatenate([p, p[:n], [np.nan]])
    p = in_order(p, order, rng)
    r = M.cubichermitianinterpolation(x, y, p)
    scale = np.abs(y).max() + np.abs(np.diff(y)).max()
    np.testing.assert_allclose(r, shape_preserving_cubic(x, y, p), rtol=0, atol=1e-12 * scale)
    # A breakpoint other than the last takes the interval that begins there: its own value, exactly.
    on = np.isin(p, x[:-1])
    np.testing.assert_array_equal(r[on], y[np.searchsorted(x, p[on])])


@pytest.mark.parametrize("a, b, expected", [(0.0, 2.0, 4.0), (2.0, 0.0, -4.0), (0.5, 0.5, 0.0), (-1.0, 3.0, 8.0)])
def test_cubichermitianintegration_of_a_line(a, b, expected):
    assert M.cubichermitianintegration([0.0, 1.0, 2.0], [0.0, 2.0, 4.0], a, b) == pytest.approx(expected, abs=1e-14)


def test_cubichermitianarclength_of_a_line():
    s = M.cubichermitianarclength([0.0, 1.0, 2.0], [0.0, 1.0, 2.0], 0.0, 2.0)
    assert s == pytest.approx(2.0 * np.sqrt(2.0), rel=1e-15)


def test_cubichermitianarclength_integrates_the_interpolated_integrand_not_the_length():
    """y = x**2 on 0..3: the integral of the monotone interpolant of sqrt(1 + d**2) at the points (d the monotone
    slopes), below the chord and the length of the interpolated curve."""
    from scipy.integrate import quad
    from scipy.interpolate import PchipInterpolator
    x = np.arange(4.0)
    y = x ** 2
    s = M.cubichermitianarclength(x, y, 0.0, 3.0)
    curve = PchipInterpolator(x, y)
    integrand = PchipInterpolator(x, np.sqrt(1.0 + curve.derivative()(x) ** 2))
    assert s == pytest.approx(integrand.integrate(0.0, 3.0), rel=1e-13)
    assert round(s, 3) == 9.050
    slope = curve.derivative()
    length = quad(lambda t: np.sqrt(1.0 + slope(t) ** 2), 0.0, 3.0, points=[1.0, 2.0], epsabs=1e-12)[0]
    assert round(length, 3) == 9.729
    assert s < np.hypot(3.0, 9.0) < length          # even below the chord


ROUTINES = ["linearinterpolation", "cubichermitianinterpolation"]
BAD_TABLES = [([0.0, 1.0, 1.0], [0.0, 1.0, 2.0]), ([0.0, 2.0, 1.0], [0.0, 1.0, 2.0]), ([1.0], [2.0]), ([], [])]


def bad_table_message(name, x):
    """The refusal of a table, naming the routine called."""
    if len(x) < 2:
        return f"At least two table points are needed, called by {name}."
    return f"Table abscissas not strictly increasing, called by {name}."


@pytest.mark.parametrize("name", ROUTINES)
@pytest.mark.parametrize("x, y", BAD_TABLES)
def test_bad_tables_record_an_error_and_give_zeros(clean_errors, name, x, y):
    r = getattr(M, name)(x, y, [0.5, 1.5])
    np.testing.assert_array_equal(r, [0.0, 0.0])
    assert clean_errors.errstat == -2
    assert message() == bad_table_message(name, x)


@pytest.mark.parametrize("name", ["cubichermitianintegration", "cubichermitianarclength"])
@pytest.mark.parametrize("x, y", BAD_TABLES)
def test_bad_tables_give_a_zero_integral(clean_errors, name, x, y):
    assert getattr(M, name)(x, y, 0.0, 1.0) == 0.0
    assert clean_errors.errstat == -2
    assert message() == bad_table_message(name, x)


def test_nearestinterpolation_needs_one_point(clean_errors):
    np.testing.assert_array_equal(M.nearestinterpolation([], [], [1.0]), [0.0])
    assert clean_errors.errstat == -2
    clean_errors.rsxerr(1)
    np.testing.assert_array_equal(M.nearestinterpolation([3.0], [7.0], [1.0, 9.0]), [7.0, 7.0])
    assert clean_errors.errstat == 0


def test_no_evaluation_points_give_an_empty_result(clean_errors):
    assert M.cubichermitianinterpolation([0.0, 1.0], [0.0, 1.0], []).shape == (0,)
    assert clean_errors.errstat == 0


def test_values_of_another_length_are_refused():
    with pytest.raises(ERR, match=r"\(shape\(y, 0\) == size\(x\)\) failed for 2nd argument y"):
        M.cubichermitianinterpolation([0.0, 1.0, 2.0], [0.0, 1.0], [0.5])


# The order check reads the abscissas in pairs of lanes and in blocks of 1024:
# a break in the order is found wherever it lies, at the edges of both too.
@pytest.mark.parametrize("at", [1, 2, 3, 4, 5, 6, 1023, 1024, 1025, 1026, 2048, 2999])
@pytest.mark.parametrize("kind", ["repeat", "fall", "nan"])
def test_order_break_anywhere_in_a_long_table_is_found(clean_errors, at, kind):
    x = np.arange(3000.0)
    x[at] = {"repeat": x[at - 1], "fall": x[at - 1] - 0.5, "nan": np.nan}[kind]
    np.testing.assert_array_equal(M.linearinterpolation(x, x, [0.5, 1.5]), [0.0, 0.0])
    assert clean_errors.errstat == -2
    clean_errors.rsxerr(1)
    x[at] = x[at - 1] + 0.5  # mended: strictly increasing again
    np.testing.assert_array_equal(M.linearinterpolation(x, x, [0.5, 1.5]), [0.5, 1.5])
    assert clean_errors.errstat == 0


HERMITE = {"cubichermitianinterpolation": lambda x, y, a, b: M.cubichermitianinterpolation(x, y, [a, b]),
           "cubichermitianintegration": M.cubichermitianintegration,
           "cubichermitianarclength": M.cubichermitianarclength}
NAN, INF = float("nan"), float("inf")


def scipy_refuses(x, y, a, b):
    """Whether scipy's PchipInterpolator refuses the same table or limits (it raises ValueError)."""
    from scipy.interpolate import PchipInterpolator
    try:
        with np.errstate(all="ignore"):
            PchipInterpolator(x, y).integrate(a, b)
    except ValueError:
        return True
    return False


# (x, y, a, b, the refused argument); the table (0, 1, 2), (0, 1, 1) otherwise.
NON_FINITE_HERMITE = [
    ([0.0, 1.0, INF], [0.0, 1.0, 1.0], 0.0, 1.0, ("x", 3)),     # gave 0.5
    ([-INF, 1.0, 2.0], [0.0, 1.0, 1.0], 0.0, 1.0, ("x", 1)),
    ([0.0, NAN, 2.0], [0.0, 1.0, 1.0], 0.0, 1.0, ("x", 2)),
    ([0.0, 1.0, 2.0], [0.0, NAN, 1.0], 0.0, 1.0, ("y", 2)),
    ([0.0, 1.0, 2.0], [0.0, 1.0, -INF], 0.0, 1.0, ("y", 3)),
]
NON_FINITE_LIMITS = [(NAN, 1.0, "a"), (0.0, NAN, "b"), (INF, 1.0, "a"), (0.0, -INF, "b")]


@pytest.mark.parametrize("name", sorted(HERMITE))
@pytest.mark.parametrize("x, y, a, b, argument", NON_FINITE_HERMITE)
def test_hermite_tables_not_finite_are_refused_as_scipy_refuses_them(clean_errors, name, x, y, a, b, argument):
    assert scipy_refuses(x, y, a, b)
    np.testing.assert_array_equal(HERMITE[name](x, y, a, b), 0.0)
    name_of, entry = argument
    assert card_record() == (-2, f"{name_of} not finite in {name}.", [entry, 0])


@pytest.mark.parametrize("name", ["cubichermitianintegration", "cubichermitianarclength"])
@pytest.mark.parametrize("a, b, argument", NON_FINITE_LIMITS)
def test_hermite_limits_not_finite_are_refused(clean_errors, name, a, b, argument):
    """A NaN limit gave 2.0 (the whole table's integral) and an arc length of 4.111; scipy raises for a NaN
    limit and answers NaN for an infinite one."""
    from scipy.interpolate import PchipInterpolator
    table = ([0.0, 1.0, 2.0], [0.0, 1.0, 1.0])
    assert scipy_refuses(*table, a, b) or not np.isfinite(PchipInterpolator(*table).integrate(a, b))
    assert getattr(M, name)(*table, a, b) == 0.0
    assert clean_errors.errstat == -2
    assert message() == f"{argument} not finite in {name}."


@pytest.mark.parametrize("name", sorted(HERMITE))
@pytest.mark.parametrize("x, y", [([0.0, 1.0, 2.0], [0.0, 1.7e308, -1.7e308]),     # the slopes overflow (gave NaN)
                                  ([-1e308, 0.0, 1e308], [0.0, 1.0, 2.0])])        # the steps overflow
def test_hermite_tables_whose_slopes_overflow_are_refused(clean_errors, name, x, y):
    assert scipy_refuses(x, y, 0.0, 0.5)
    np.testing.assert_array_equal(HERMITE[name](x, y, 0.0, 0.5), 0.0)
    assert clean_errors.errstat == -2
    assert message() == f"Table x, y overflows: slopes not finite, called by {name}."


def test_hermite_integral_that_overflows_is_refused(clean_errors):
    """Finite slopes, an integral beyond the largest double: 1e308 over a width of 4."""
    x, y = [0.0, 2.0, 4.0], [1e308, 1e308, 1e308]
    assert M.cubichermitianintegration(x, y, 0.0, 1.0) == pytest.approx(1e308, rel=1e-15)
    assert clean_errors.errstat == 0
    assert M.cubichermitianintegration(x, y, 0.0, 4.0) == 0.0
    assert clean_errors.errstat == -2
    assert message() == "Integral overflows in cubichermitianintegration."


def test_hermite_arc_length_whose_integrand_overflows_is_refused(clean_errors):
    """Slopes of 1e200: sqrt(1 + d^2) overflows although the length, about 2e200, would not."""
    assert M.cubichermitianarclength([0.0, 1.0, 2.0], [0.0, 1e200, 2e200], 0.0, 2.0) == 0.0
    assert clean_errors.errstat == -2
    assert message() == "Arc-length integrand overflows in cubichermitianarclength."


def test_hermite_points_not_finite_give_nan_and_an_overflow_is_refused_alone(clean_errors):
    """As scipy, a point that is not a number gives NaN, here with the other points kept; a finite point whose
    extrapolated value overflows is refused by itself: 0 there, its neighbours evaluated."""
    from scipy.interpolate import PchipInterpolator
    x, y = np.array([0.0, 1.0, 2.0, 3.0]), np.array([0.0, 1.0, 1.0, 3.0])
    p = np.array([2.5, NAN, 0.5, INF, -INF, 1.5])
    r = M.cubichermitianinterpolation(x, y, p)
    assert clean_errors.errstat == 0
    finite = np.isfinite(p)
    np.testing.assert_allclose(r[finite], PchipInterpolator(x, y)(p[finite]), rtol=1e-14)
    assert np.isnan(r[~finite]).all()
    r = M.cubichermitianinterpolation(x, y, [0.5, 1e300, 2.5])
    assert clean_errors.errstat == -2
    assert message() == "Value overflows at p(2) in cubichermitianinterpolation."
    np.testing.assert_allclose(r, [PchipInterpolator(x, y)(0.5), 0.0, PchipInterpolator(x, y)(2.5)], rtol=1e-14)


TABLE_X, TABLE_Y = np.array([0.0, 1.0, 2.0, 3.0]), np.array([0.0, 1.0, 1.0, 3.0])


@pytest.mark.parametrize("call, args", [
    (M.cubichermitianinterpolation, (TABLE_X, TABLE_Y, np.array([0.5, 1.5, 3.5]))),
    (M.cubichermitianintegration, (TABLE_X, TABLE_Y, 0.2, 2.5)),
    (M.cubichermitianintegration, (TABLE_X, TABLE_Y, -1.0, 4.0)),
    (M.cubichermitianarclength, (TABLE_X, TABLE_Y, 0.2, 2.5)),
], ids=lambda v: getattr(v, "__name__", ""))
def test_hermite_routines_never_answer_a_non_finite_input_with_a_plausible_number(call, args):
    """An infinite last abscissa gave a finite table and a NaN lower limit the whole table's integral."""
    assert silent_cases(call, args) == []


@pytest.mark.parametrize("bad", [math.nan, math.inf, -math.inf])
@pytest.mark.parametrize("place", [0, 1, 2])
def test_linearinterpolation_refuses_an_abscissa_that_is_not_finite(clean_errors, place, bad):
    """An infinite last abscissa passed the order check and gave its piece
    the weight 0: the value at a point inside it was that of the piece's
    left end, a plausible number."""
    x = np.array([0.0, 1.0, 2.0])
    x[place] = bad
    r = M.linearinterpolation(x, [0.0, 10.0, 30.0], [0.5, 1.5])
    np.testing.assert_array_equal(r, [0.0, 0.0])
    assert int(clean_errors.errstat) == -2
    assert bytes(clean_errors.errstring.item()).decode().rstrip() == "x not finite in linearinterpolation."
    assert int(clean_errors.errintv[0]) == place + 1


@pytest.mark.parametrize("bad", [math.nan, math.inf])
def test_linearinterpolation_carries_a_value_or_point_that_is_not_finite(clean_errors, bad):
    r = M.linearinterpolation([0.0, 1.0, 2.0], [0.0, bad, 30.0], [0.5, 1.5])
    assert not np.isfinite(r).any()
    r = M.linearinterpolation([0.0, 1.0, 2.0], [0.0, 10.0, 30.0], [bad, 1.5])
    assert not np.isfinite(r[0]) and r[1] == 20.0
    assert int(clean_errors.errstat) == 0
