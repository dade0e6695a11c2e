"""Golden-section search and stepped scan by reverse communication."""
import math

import numpy as np
import pytest

import _qwelta
from error_support import message

m = _qwelta.math
eh = _qwelta.errorhandling
PHI = (1 + math.sqrt(5)) / 2




class Search:
    """The caller's side of a search: the state, passed on from call to call."""

    def __init__(self, xlow, xup, dx, gsflag, npoints, default=-99.0):
        x, y, xmove, lplimits, incr, subcall, golden, finish = m.inigoldensearch(xlow, xup, dx, gsflag, npoints)
        self.dx, self.default = dx, default
        self.x, self.y, self.xmove, self.lplimits = x, y, xmove, lplimits
        self.ymove = np.zeros(4)
        # in/out scalars: 0-d arrays, one element written back in place
        self.xi, self.yi = np.zeros(()), np.zeros(())
        self.xdir = np.zeros((), np.int32)
        self.increment = np.array(incr, np.int32)
        self.proc = np.array(subcall, np.int32)
        self.isgolden = np.array(golden, np.int8)
        self.update = np.zeros((), np.int8)
        self.finish = np.array(finish, np.int8)

    def step(self):
        m.gssafe(self.xi, self.yi, self.dx, self.x, self.y, self.xmove, self.ymove, self.lplimits, self.xdir,
                 self.increment, self.proc, self.isgolden, self.update, self.finish, self.default)

    def run(self, f, limit=10000):
        requested = []
        while not self.finish[()]:
            assert len(requested) < limit
            self.step()
            if self.update[()]:
                requested.append(self.xi[()])
                self.yi[()] = f(self.xi[()])
        return requested


def test_initial_golden_bracket():
    x, y, xmove, lplimits, incr, subcall, golden, finish = m.inigoldensearch(0.0, 1.0, 1e-3, 1, 10)
    assert (incr, subcall, golden, finish) == (0, 0, 1, 0)
    assert x[2] == pytest.approx(1 / PHI**2) and x[3] == pytest.approx(1 / PHI)
    np.testing.assert_array_equal(x[:2], (0.0, 1.0))
    np.testing.assert_array_equal(x[4:], 0.0)
    np.testing.assert_array_equal(y, 0.0)
    np.testing.assert_array_equal(xmove, x[:4])
    np.testing.assert_array_equal(lplimits, (1e-3, 1.0))


def test_initial_stepped_scan():
    x, y, xmove, lplimits, incr, subcall, golden, finish = m.inigoldensearch(-1.0, 2.0, 0.5, 0, 4)
    assert (incr, subcall, golden, finish) == (0, 0, 0, 0)
    np.testing.assert_array_equal(x, 0.0)
    np.testing.assert_array_equal(xmove, 0.0)
    np.testing.assert_array_equal(lplimits, (-1.0, 2.0))


def test_golden_search_of_a_parabola_ends_at_its_vertex():
    search = Search(0.0, 1.0, 1e-3, 1, 100)
    f = lambda x: -(x - 0.3) ** 2
    requested = search.run(f)
    # 4 bracket points, 15 golden steps (1/phi**15 < 1e-3 < 1/phi**14), the estimate
    assert len(requested) == 20
    np.testing.assert_array_equal(requested[:4], search.x[:4])
    np.testing.assert_array_equal(requested[:19], search.x[:19])
    assert search.proc[()] == 3 and search.update[()] == 0
    assert search.xi[()] == pytest.approx(0.3, abs=1e-12)
    assert search.yi[()] == f(search.xi[()])


# Functions whose maximum on [0, 1] lies inside or at either end (one of them with a slope that grows without
# bound there, one at a kink), and ranges given rising, reversed, wider, or as one point.
FUNCTIONS = {
    "-x": lambda x: -x,
    "x": lambda x: x,
    "sqrt(1 - x)": lambda x: math.sqrt(1.0 - x) if x <= 1.0 else math.nan,
    "1 - exp(-x)": lambda x: 1.0 - math.exp(-x),
    "sin 3x": lambda x: math.sin(3.0 * x),
    "-(x - 0.3)^2": lambda x: -(x - 0.3) ** 2,
    "|x - 0.77|": lambda x: -abs(x - 0.77),
}


@pytest.mark.parametrize("name", FUNCTIONS)
@pytest.mark.parametrize("xlow, xup", [(0.0, 1.0), (1.0, 0.0), (-0.5, 1.0), (0.2, 0.9), (0.5, 0.5)])
def test_golden_search_finds_the_maximum_of_a_fine_scan_within_its_range(record, name, xlow, xup):
    """The search asks only for abscissas within the range and ends on one, with the value of a fine scan's
    maximum. The parabolic estimate used to extrapolate past the bracket where the maximum lies at an end: on
    [0, 1] f = -x ended at 7.2e11, sqrt(1 - x) at -1.9993 with a value 1.732 above its maximum; a reversed range
    evaluated f at the default -99 and ended there, a range of one point ended at NaN."""
    f = FUNCTIONS[name]
    lower, upper = min(xlow, xup), max(xlow, xup)
    search = Search(xlow, xup, 1e-6, 1, 100)
    requested = search.run(f)
    assert all(lower <= x <= upper for x in requested)
    assert lower <= search.xi[()] <= upper
    assert search.yi[()] == f(search.xi[()])
    assert record.errstat == 0
    grid = np.linspace(lower, upper, 200001)
    values = np.array([f(x) for x in grid])
    best = values.argmax()
    # not below the scan's maximum (by more than the rounding near a smooth maximum, or a bracket's width near
    # the kink); not above the maximum, as yi is f at a point of the range
    assert search.yi[()] >= values[best] - (1e-6 if name == "|x - 0.77|" else 1e-10)
    if best in (0, grid.size - 1):             # at an end: the end itself
        assert search.xi[()] == grid[best]
    if lower == upper:
        assert requested == [lower, lower]


@pytest.mark.parametrize("name, expected", [("x", 1.0), ("-x", 0.0), ("sin 3x", math.pi / 6)])
def test_golden_search_of_a_range_narrower_than_dx_ends_after_its_first_bracket(name, expected):
    """dx wider than the range: the four points of the first bracket and the estimate from them (the estimate
    was asked for after the first point, from window values not yet sampled)."""
    f = FUNCTIONS[name]
    search = Search(0.0, 1.0, 2.0, 1, 10)
    requested = search.run(f)
    assert len(requested) == 5
    np.testing.assert_array_equal(requested[:4], search.x[:4])
    assert 0.0 <= requested[4] <= 1.0
    assert search.xi[()] == pytest.approx(expected, abs=0.05)


def test_golden_search_stops_when_the_points_are_spent():
    search = Search(0.0, 1.0, 1e-6, 1, 8)
    requested = search.run(lambda x: math.sin(3 * x))
    assert len(requested) == 8
    assert search.proc[()] == -1
    assert search.yi[()] == search.y[7] == math.sin(3 * requested[-1])
    # the bracket has closed in on the maximum at pi/6
    assert abs(search.xi[()] - math.pi / 6) < 1 / PHI**4


def test_stepped_scan_keeps_the_best_sample():
    search = Search(0.0, math.pi, 0.1, 0, 4)
    requested = search.run(math.sin)
    # 0, 0.1, ..., 3.1, then the end of the range, which the steps stop short of
    assert len(requested) == 33
    np.testing.assert_allclose(requested[:32], np.arange(32) * 0.1, atol=1e-12)
    assert requested[32] == math.pi
    assert search.proc[()] == 2
    assert search.xi[()] == pytest.approx(1.6)
    assert search.yi[()] == math.sin(search.xi[()])


def repeated_steps(xlow, xup, dx):
    """xlow and each abscissa the step adds to the last, while within [xlow, xup]."""
    x, steps = xlow, []
    while x <= xup:
        steps.append(x)
        x += dx
    return steps


@pytest.mark.parametrize("xlow, xup, dx, f", [
    (0.0, 2.5, 1.0, lambda x: x * math.exp(-x / 10)),         # rising up to the end
    (1.0, 2.0, 5.0, lambda x: x * x),                        # a step larger than the range
    (-3.0, -0.5, 1.0, lambda x: 4.0 + x),
    (0.0, 1.0, 0.3, lambda x: math.sin(3.0 * x)),            # the peak at 0.52 lies within
    (0.0, 3.0, 0.7, lambda x: 1.0 + math.cos(2.0 * x)),      # a second, higher peak at the end
    (0.0, 7.0, 0.7, lambda x: x),                            # ten rounded steps end past 7: 6.3 is the last
])
def test_stepped_scan_samples_the_end_of_its_range(record, xlow, xup, dx, f):
    """Where the steps stop short of the end of the range, the scan samples the
    end as well: its result is the best of its steps and the end, and where the
    maximum lies at the end of the range (a fine scan finds it there), the scan
    reports the end. The scan used to stop at the last step: 2.0 instead of 2.5
    in the first case, the start alone when the step was larger than the range."""
    search = Search(xlow, xup, dx, 0, 4)
    requested = search.run(f)
    assert requested == repeated_steps(xlow, xup, dx) + [xup]
    values = [f(x) for x in requested]
    best = int(np.argmax(values))
    assert (search.xi[()], search.yi[()]) == (requested[best], values[best])
    fine = np.linspace(xlow, xup, 100001)
    peak = max(range(fine.size), key=lambda k: f(fine[k]))
    if peak == fine.size - 1:
        assert (search.xi[()], search.yi[()]) == (xup, f(xup))
    assert search.yi[()] <= f(fine[peak]) + 1e-12
    assert record.errstat == 0


def test_stepped_scan_of_a_reversed_range_scans_it_rising(record):
    """The range (2, 1) is [1, 2]: the scan sampled 2 alone and ended there."""
    search = Search(2.0, 1.0, 0.25, 0, 4)
    requested = search.run(lambda x: -(x - 1.3) ** 2 + 1.0)
    assert requested == [1.0, 1.25, 1.5, 1.75, 2.0]
    assert (search.xi[()], search.yi[()]) == (1.25, -(1.25 - 1.3) ** 2 + 1.0)
    assert record.errstat == 0


@pytest.mark.parametrize("xlow, xup, dx", [(0.0, 1.0, 0.25), (-1.0, 1.0, 0.2), (2.0, 2.0, 1.0),  # exactly
                                           (0.0, 1.0, 0.1), (0.0, 10.0, 0.1), (0.0, math.pi, math.pi / 36),
                                           (0.0, math.pi, math.pi / 180)])
def test_stepped_scan_that_steps_onto_its_end_samples_nothing_more(xlow, xup, dx):
    """A range the repeated steps reach (exactly, or within the rounding of the
    additions: 0.1 added ten times is 0.9999999999999999, 180 steps of a degree
    end 1.1e-14 short of pi) is scanned as before, sample for sample, and ends
    with the same best sample."""
    f = lambda x: math.sin(3.0 * x) + x
    search = Search(xlow, xup, dx, 0, 4)
    requested = search.run(f)
    steps = repeated_steps(xlow, xup, dx)
    assert xup - steps[-1] < 1e-13
    assert requested == steps
    best = max(steps, key=f)
    assert (search.xi[()], search.yi[()]) == (best, f(best))


@pytest.mark.parametrize("dx", [0.0, -0.5, math.inf, -math.inf, math.nan, 1e-300])
def test_stepped_scan_refuses_a_step_that_never_ends_it(record, dx):
    """A step that is not a positive finite number (and one lost in the
    rounding of the abscissa) would never reach the end of the range (a zero
    step asked for the start for ever; an infinite one would look at one end):
    the scan records -2 and ends."""
    search = Search(1.0, 2.0, dx, 0, 4)
    requested = search.run(lambda x: x)
    assert len(requested) == (1 if dx == 1e-300 else 0)
    assert record.errstat == -2
    assert message() == "Error in golden-section search: unusable step, called by gssafe."
    assert (search.update[()], search.finish[()]) == (0, 1)


@pytest.mark.parametrize("gsflag", [1, 0])
@pytest.mark.parametrize("xlow, xup", [(0.0, math.inf), (-math.inf, 1.0), (0.0, math.nan), (math.nan, 1.0),
                                       (-math.inf, math.inf)])
def test_a_range_end_that_is_not_a_number_is_refused(record, gsflag, xlow, xup):
    """A golden section of an infinite range is NaN (the search ended at xi = NaN with errstat 0), and a scan
    towards an infinite end never ends (it asked for points until its caller stopped it): the start of the
    search refuses the range and ends it, so a caller's loop asks for nothing."""
    search = Search(xlow, xup, 0.1, gsflag, 50)
    assert record.errstat == -2
    assert message() == "Range end not a finite number in IniGoldenSearch"
    assert search.finish[()] == 1
    for out in (search.x, search.y, search.xmove, search.lplimits):
        np.testing.assert_array_equal(out, 0.0)
    assert search.run(math.sin) == []


@pytest.mark.parametrize("gsflag, entry, bad", [(0, 1, math.inf), (0, 1, math.nan), (0, 0, -math.inf),
                                                (1, 1, math.inf), (1, 1, math.nan)])
def test_gssafe_refuses_a_state_with_a_range_that_is_not_a_number(record, gsflag, entry, bad):
    """GSSAFE reads the range from the state (the scan's next point and end, the golden section's bracket
    width): a state whose range is not finite is refused and ends the search, without asking for a point."""
    search = Search(0.0, 1.0, 0.1, gsflag, 50)
    search.lplimits[entry] = bad
    search.step()
    assert record.errstat == -2
    assert message() == "Range end not a finite number in GSSAFE"
    assert (search.update[()], search.finish[()]) == (0, 1)


@pytest.mark.parametrize("bad", [math.nan, math.inf, -math.inf])
@pytest.mark.parametrize("steps", [1, 6])
def test_gssafe_refuses_a_golden_tolerance_that_is_not_finite(record, steps, bad):
    """The golden section compares its bracket width with the tolerance the state holds: a tolerance that is
    not finite is refused, the state stays as it came and the search ends (a NaN failed the comparison and
    the search went on to its budget; an infinite one stopped it at once with a plausible maximum)."""
    search = Search(0.0, 2.0, 1e-3, 1, 50)
    for _ in range(steps):  # into the bracket's first points, or well into the section
        search.step()
        search.yi[()] = 1.0 - (search.xi[()] - 0.7) ** 2
    search.lplimits[0] = bad
    names = ("xi", "yi", "x", "y", "xmove", "ymove", "lplimits", "xdir", "increment", "proc", "isgolden")
    before = {k: np.copy(getattr(search, k)) for k in names}
    search.step()
    assert record.errstat == -2 and message() == "lplimits not finite in GSSAFE."
    assert int(np.asarray(record.errintv)[0]) == 1
    assert (search.update[()], search.finish[()]) == (0, 1)
    for k, v in before.items():
        np.testing.assert_array_equal(getattr(search, k), v, err_msg=k)
    assert search.run(math.sin) == []


def test_stepped_scan_of_a_negative_function_reports_zero():
    search = Search(1.0, 2.0, 0.25, 0, 5)
    assert len(search.run(lambda x: -1.0 - x)) == 5
    assert (search.xi[()], search.yi[()]) == (0.0, 0.0)


@pytest.mark.parametrize("default, expected", [(2.5, 2.5), (0.0, 0.0), (-7.5, 4.0), (4.5, 4.0)])
def test_parabolic_estimate_of_collinear_values(default, expected):
    """Window values on a line (f = x) give no vertex: the default where it lies in the window, else the window
    point of the highest value (the default -7.5 came back, outside the window, and the search asked for it)."""
    xmove = np.array([0.0, 4.0, 1.0, 2.0])
    y = np.array([0.0, 4.0, 1.0, 2.0, 0.0])
    assert m.getmaximumfromgoldensearch(y, xmove, xmove, default, 0, 4) == expected


@pytest.mark.parametrize("f, expected", [
    (lambda x: (x - 1.0) ** 2, 4.0),         # opens upwards: the best point sampled, here an end
    (lambda x: -(x - 7.0) ** 2, 4.0),        # the vertex beyond the window: its end
    (lambda x: -(x + 3.0) ** 2, 0.0),
    (lambda x: -(x - 1.6) ** 2, 1.6),        # the vertex within: the vertex
])
def test_parabolic_estimate_stays_in_the_window(f, expected):
    xmove = np.array([0.0, 4.0, 1.0, 2.0])
    values = np.array([f(x) for x in xmove])
    estimate = m.getmaximumfromgoldensearch(np.append(values, 0.0), xmove, values, -99.0, 0, 4)
    assert estimate == pytest.approx(expected, abs=1e-12)


def test_parabolic_estimate_takes_in_the_latest_value():
    # window (a, b, c, d) = (0, 1, 0.4, 0.6) of f = -(x - 0.5)^2 with yd still a placeholder
    f = lambda x: -(x - 0.5) ** 2
    xmove = np.array([0.0, 1.0, 0.4, 0.6])
    ymove = np.array([f(0.0), f(1.0), f(0.4), -5.0])
    y = np.array([0, 0, 0, 0, f(0.6)])
    assert m.getmaximumfromgoldensearch(y, xmove, ymove, 0.0, 1, 5) == pytest.approx(0.5)


def test_next_point_keeps_the_upper_part_of_the_bracket():
    x, y, xmove, *_ = m.inigoldensearch(0.0, 1.0, 1e-3, 1, 6)
    y[:4] = (0.0, 0.0, 1.0, 2.0)             # rising towards b
    ymove = np.array([0.0, 0.0, 1.0, 0.0])
    xnext, dx, x2, xmove2, ymove2, xdir, increment = m.getnextfromgoldensearch(x, y, xmove, ymove, 0, 4)
    assert (xdir, increment) == (1, 5)
    assert dx == pytest.approx(1 / PHI)
    np.testing.assert_allclose(xmove2, (x[2], 1.0, x[3], xnext))
    np.testing.assert_array_equal(ymove2, (1.0, 0.0, 2.0, 2.0))
    assert x2[4] == xnext == pytest.approx(x[3] + (1 - x[2]) / PHI**3)
    assert x[4] == 0.0                       # the caller's array is not touched


@pytest.mark.parametrize("npoints", [1, 3])
def test_golden_search_needs_four_points(record, npoints):
    x, y, xmove, lplimits, incr, subcall, golden, finish = m.inigoldensearch(0.0, 1.0, 1e-3, 1, npoints)
    assert record.errstat == -2
    assert message() == "Error in golden-section search: too few points, called by inigoldensearch."
    assert finish == 1
    for out in (x, y, xmove, lplimits):
        np.testing.assert_array_equal(out, 0.0)


def test_gssafe_with_too_few_points_ends_without_touching_the_state(record):
    search = Search(0.0, 1.0, 1e-3, 0, 3)     # a stepped scan may use 3 points
    assert record.errstat == 0
    search.isgolden[()] = 1
    search.x[:] = (1.0, 2.0, 3.0)
    search.step()
    assert record.errstat == -2
    assert (search.update[()], search.finish[()], search.proc[()], search.xi[()]) == (0, 1, 0, 0.0)
    np.testing.assert_array_equal(search.x, (1.0, 2.0, 3.0))


@pytest.mark.parametrize("increment, proc", [(7, 1), (-1, 0), (0, 1)])
def test_gssafe_with_an_increment_outside_the_points_ends(record, increment, proc):
    search = Search(0.0, 1.0, 1e-3, 1, 5)
    search.increment[()], search.proc[()] = increment, proc
    y_before = search.y.copy()
    search.step()
    assert record.errstat == -2
    assert message() == "Golden-section increment outside the points, called by gssafe."

    assert (search.update[()], search.finish[()], search.increment[()]) == (0, 1, increment)
    np.testing.assert_array_equal(search.y, y_before)


def test_a_call_after_a_stepped_scan_ended_leaves_the_result(record):
    search = Search(0.0, 1.0, 0.5, 0, 4)
    search.run(lambda x: x)
    assert (search.proc[()], search.xi[()], search.yi[()]) == (2, 1.0, 1.0)
    search.step()
    assert (search.proc[()], search.finish[()], search.xi[()], search.yi[()]) == (3, 1, 1.0, 1.0)
    assert record.errstat == 0


@pytest.mark.parametrize("increment", [5, -2, 9])
def test_next_point_with_an_increment_outside_the_points(record, increment):
    x, y, xmove, *_ = m.inigoldensearch(0.0, 1.0, 1e-3, 1, 5)
    xnext, dx, x2, xmove2, ymove2, xdir, inc2 = m.getnextfromgoldensearch(x, y, xmove, np.ones(4), 0, increment)
    assert record.errstat == -2
    assert (xnext, dx, xdir, inc2) == (0.0, 0.0, 0, increment)
    np.testing.assert_array_equal(x2, x)
    np.testing.assert_array_equal(ymove2, 1.0)


@pytest.mark.parametrize("y, increment, xdir", [(np.zeros(5), 0, 1), (np.zeros(5), 6, -1), (np.zeros(3), 3, 1)])
def test_parabolic_estimate_outside_the_points(record, y, increment, xdir):
    assert m.getmaximumfromgoldensearch(y, np.arange(4.0), np.arange(4.0), 1.0, xdir, increment) == 0.0
    assert record.errstat == -2


@pytest.mark.filterwarnings("ignore::DeprecationWarning")
def test_gssafe_writes_its_scalars_in_place_and_returns_none():
    x, y, xmove, lplimits, incr, subcall, golden, finish = m.inigoldensearch(2.0, 3.0, 1e-3, 1, 10)
    xi, proc, update = np.zeros(1), np.zeros(1, np.int32), np.zeros(1, np.int8)
    increment, fin = np.zeros(1, np.int32), np.zeros(1, np.int8)
    result = m.gssafe(xi, 0.0, 1e-3, x, y, xmove, np.zeros(4), lplimits, 0, increment, proc, golden, update, fin, 0.0)
    assert result is None
    assert (xi[0], proc[0], update[0], increment[0], fin[0]) == (2.0, 1, 1, 1, 0)
    plain = 0.0
    m.gssafe(plain, 0.0, 1e-3, x, y, xmove, np.zeros(4), lplimits, 0, increment, proc, golden, update, fin, 0.0)
    assert plain == 0.0 and increment[0] == 2
