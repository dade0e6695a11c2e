import math

import numpy as np
import pytest

import _qwelta as q

m = q.math
E = q.errorhandling


def square_minus_two(f, df, x):
    return x * x - 2.0


def newton_square_minus_two(f, df, x):
    return x * x - 2.0, 2.0 * x


@pytest.mark.parametrize("solver, fn", [(m.bdsafe, square_minus_two), (m.nrsafe, newton_square_minus_two)])
def test_square_root_of_two(solver, fn, clean_errors):
    root, istat = solver(fn, 0.0, 2.0, [], 1e-12, 100, 0)
    assert abs(root - math.sqrt(2.0)) < 1e-12 and istat == 0
    assert E.errstat == 0


@pytest.mark.parametrize("solver", [m.bdsafe, m.nrsafe])
def test_root_at_the_first_end_needs_two_evaluations(solver, clean_errors):
    points = []

    def f(fv, df, x):
        points.append(x)
        return (x - 1.0) * x, 2.0 * x - 1.0

    root, istat = solver(lambda fv, df, x: f(fv, df, x)[0] if solver is m.bdsafe else f(fv, df, x), 0.0, 1.0, [],
                         1e-12, 100, 0)
    assert root == 0.0 and istat == 0 and points == [0.0, 1.0]


def test_unbracketed_root(clean_errors):
    root, istat = m.bdsafe(lambda f, d, x: x * x + 1.0, 0.0, 2.0, [], 1e-12, 100, 0)
    assert (root, istat) == (0.0, 0)
    assert E.errstat == -2 and E.errstring[()].rstrip() == b"Error in BISECTION: Root must be bracketed, called by bdsafe."
    E.rsxerr(1)
    root, istat = m.nrsafe(lambda f, d, x: (x * x + 1.0, 2 * x), 0.0, 2.0, [], 1e-12, 100, 0)
    assert E.errstat == -2 and 0.0 <= root <= 2.0


@pytest.mark.parametrize(
    "solver, fn, expected_root, message",
    [
        (m.bdsafe, square_minus_two, 2.0, b"Warning in BrentsMethod: Max iterations exceeded, called by bdsafe."),
        (m.nrsafe, newton_square_minus_two, 1.0, b"Warning in subroutine RTSAFE: Max iterations exceeded, called by nrsafe."),
    ],
)
def test_no_iterations_allowed(solver, fn, expected_root, message, clean_errors):
    root, istat = solver(fn, 0.0, 2.0, [], 1e-12, 0, 0)
    assert root == expected_root and istat == 1
    assert E.errstat == -1 and E.errstring[()].rstrip() == message


def test_fixed_point_of_cosine(clean_errors):
    args = np.array([0.0, 5.0])
    xs, istat = m.fpsafe(lambda xnew, fargs: math.cos(fargs[0]), 1.0, args, 1e-10, 100, 0)
    assert abs(xs - math.cos(xs)) < 1e-9 and istat == 0
    assert args.tolist() == [0.0, 5.0]


def test_fixed_point_warning_joins_its_texts(clean_errors):
    xs, istat = m.fpsafe(lambda xnew, fargs: fargs[0] + 1.0, 0.0, [0.0], 1e-10, 3, 0)
    assert istat == 1 and xs == 5.0  # the first evaluation, then maxit + 1 more
    assert E.errstring[()].rstrip() == b"Warning in FixPointIteration:Max iterations exceeded, called by fpsafe."


def test_fixed_point_with_no_data_still_passes_the_iterate(clean_errors):
    xs, istat = m.fpsafe(lambda xnew, fargs: 0.5 * fargs[0] + 1.0, 0.0, [], 1e-12, 200, 0)
    assert abs(xs - 2.0) < 1e-10 and istat == 0


def test_selector_and_data_reach_the_function():
    seen = []

    def f(fv, df, x, args, nfun, na):
        seen.append((args.tolist(), nfun, na))
        return x - args[0]

    root, _ = m.bdsafe(f, 0.0, 10.0, [3.0, 4.0], 1e-12, 50, 7)
    assert abs(root - 3.0) < 1e-12 and seen[0] == ([3.0, 4.0], 7, 2)


# ---- function values that are no finite number -------------------------------------
# A NaN or an infinity cannot be compared with a sign or a tolerance: the finder stops at the first one with
# its failure status 1 and error -2 naming it, at its last estimate whose value was finite (0 before it has
# one; fpsafe keeps the iterate it evaluated g at).

BAD_VALUES = [math.nan, math.inf, -math.inf]


def failing_after(calls, bad, newton=False):
    """x^2 - 2 (with its derivative) for `calls` evaluations, then `bad`; the points it was asked for."""
    points = []

    def f(fv, df, x):
        points.append(x)
        value = bad if len(points) > calls else x * x - 2.0
        return (value, 2.0 * x) if newton else value

    return f, points


def expect_failure(istat, finder):
    assert istat == 1
    assert E.errstat == -2
    assert E.errstring[()].rstrip().decode() == f"Function value not a finite number in {finder}"


@pytest.mark.parametrize("bad", BAD_VALUES)
@pytest.mark.parametrize("finder, newton", [("bdsafe", False), ("nrsafe", True)])
@pytest.mark.parametrize("at_end", [0, 1])
def test_bracket_end_without_finite_value_ends_the_search(finder, newton, at_end, bad, clean_errors):
    f, points = failing_after(at_end, bad, newton)
    root, istat = getattr(m, finder)(f, 0.0, 2.0, [], 1e-12, 100, 0)
    # both ends are evaluated, then nothing more
    assert root == 0.0 and points == [0.0, 2.0]
    expect_failure(istat, finder)


@pytest.mark.parametrize("bad", BAD_VALUES)
@pytest.mark.parametrize("calls", [2, 3, 5, 8])
def test_brent_ends_at_its_best_estimate(calls, bad, clean_errors):
    f, points = failing_after(calls, bad)
    root, istat = m.bdsafe(f, 0.0, 2.0, [], 1e-12, 100, 0)
    expect_failure(istat, "bdsafe")
    assert len(points) == calls + 1  # no evaluation after the bad one
    finite = points[:-1]
    assert root in finite
    assert abs(root * root - 2.0) == min(abs(x * x - 2.0) for x in finite)


@pytest.mark.parametrize("bad", BAD_VALUES)
@pytest.mark.parametrize("calls", [2, 3, 5])
def test_newton_ends_at_its_last_finite_point(calls, bad, clean_errors):
    f, points = failing_after(calls, bad, newton=True)
    root, istat = m.nrsafe(f, 0.0, 2.0, [], 1e-12, 100, 0)
    expect_failure(istat, "nrsafe")
    assert len(points) == calls + 1
    # before the midpoint has a finite value there is no estimate
    assert root == (points[-2] if calls > 2 else 0.0)


@pytest.mark.parametrize("bad", BAD_VALUES)
def test_newton_refuses_a_derivative_it_reads(bad, clean_errors):
    # the derivative at the bracket ends is not read; from the midpoint on it steers the step
    points = []

    def f(fv, df, x):
        points.append(x)
        return x * x - 2.0, (bad if len(points) > 3 else 2.0 * x)

    root, istat = m.nrsafe(f, 0.0, 2.0, [], 1e-12, 100, 0)
    assert istat == 1 and len(points) == 4 and root == points[2]
    assert E.errstat == -2 and E.errstring[()].rstrip() == b"Derivative not a finite number in nrsafe"
    E.rsxerr(1)

    def bad_at_the_ends(fv, df, x):
        return x * x - 2.0, (bad if x in (0.0, 2.0) else 2.0 * x)

    root, istat = m.nrsafe(bad_at_the_ends, 0.0, 2.0, [], 1e-12, 100, 0)
    assert abs(root - math.sqrt(2.0)) < 1e-12 and istat == 0 and E.errstat == 0


@pytest.mark.parametrize("bad", BAD_VALUES)
@pytest.mark.parametrize("calls", [0, 1, 4])
def test_fixed_point_ends_at_its_last_finite_iterate(calls, bad, clean_errors):
    iterates = []

    def g(xnew, fargs):
        iterates.append(fargs[0])
        return bad if len(iterates) > calls else math.cos(fargs[0])

    xs, istat = m.fpsafe(g, 1.0, [0.0], 1e-14, 100, 0)
    expect_failure(istat, "fpsafe")
    assert len(iterates) == calls + 1
    # the iterate g failed at, whose own value came from a finite evaluation (the start value at first)
    assert xs == iterates[-1]
    assert xs == (1.0 if calls == 0 else math.cos(iterates[-2]))
