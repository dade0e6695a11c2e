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
    assert E.errstat == -2 and E.errstring[()].rstrip() == b"Error in BISECTION: Root must be bracketed."
    E.rsxerr(1)
    root, istat = m.nrsafe(lambda f, d, x: (x * x + 1.0, 2 * x), 0.0, 2.0, [], 1e-12, 100, 0)
    assert E.errstat == -2 and 0.0 <= root <= 2.0


@pytest.mark.parametrize(
    "solver, fn, expected_root, message",
    [
        (m.bdsafe, square_minus_two, 2.0, b"Warning in BrentsMethod: Max iterations exceeded."),
        (m.nrsafe, newton_square_minus_two, 1.0, b"Warning in subroutine RTSAFE: Max iterations exceeded."),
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
    assert E.errstring[()].rstrip() == b"Warning in FixPointIteration:Max iterations exceeded."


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
