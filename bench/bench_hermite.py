"""Monotone cubic Hermite interpolation of a table (`math.cubichermitianinterpolation`:
derivatives, then values) against scipy's PchipInterpolator, built and evaluated on the
same table and points, in one interleaved run (best of many rounds each).

    10^4 points, random or sorted, on tables of 10^3, 10^4 and 10^5 points (and a few
    points beyond both ends); the goal is ours no slower than scipy's construction plus
    evaluation: a ratio at most 1.

Both compute the same interpolant (the same end and interior derivative rules), so the
values are checked to agree within rounding before anything is timed. Without scipy the
benchmark says so and stops.

Run: .venv/bin/python bench/bench_hermite.py [--quick]
"""
import argparse
import sys

import numpy as np

import _qwelta as q
from timing import interleaved

GOAL = 1.0
POINTS = 10**4


def table(n, rng):
    x = np.cumsum(rng.uniform(0.1, 1.0, n))
    # Rises, falls and flat stretches: every branch of the derivative rule.
    y = np.sin(40.0 * x / x[-1]) + 0.3 * rng.standard_normal(n)
    y[n // 3:n // 3 + 5] = y[n // 3]
    return x, y


def points(x, order, rng):
    step = (x[-1] - x[0]) / (len(x) - 1)
    p = rng.uniform(x[0] - step, x[-1] + step, POINTS)
    return np.sort(p) if order == "sorted" else p


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--quick", action="store_true", help="fewer rounds")
    args = ap.parse_args()
    try:
        from scipy.interpolate import PchipInterpolator
    except ImportError:
        print("scipy is not installed (requirements-dev.txt): no comparison to make")
        return
    rounds = 5 if args.quick else 25
    print(f"cubichermitianinterpolation of {POINTS} points on a table of n points against scipy's "
          f"PchipInterpolator(x, y)(p): ms per call, best of {rounds} rounds")
    print(f"{'n':>7}  {'points':>6}  {'ours':>8}  {'scipy':>8}  {'ratio':>6}  {'agree to':>8}")
    rng = np.random.default_rng(7)
    met = True
    chi = q.math.cubichermitianinterpolation
    for n in (10**3, 10**4, 10**5):
        x, y = table(n, rng)
        for order in ("random", "sorted"):
            p = points(x, order, rng)

            def ours():
                return chi(x, y, p)

            def scipy_form():
                return PchipInterpolator(x, y)(p)

            # The same cubics from derivatives rounded differently: a few ulp of the largest value apart.
            theirs = scipy_form()
            gap = np.abs(ours() - theirs).max() / np.abs(theirs).max()
            if not gap <= 1e-12:
                sys.exit(f"a table of {n} points, {order} points: the interpolants differ by {gap:.1e}")
            t_ours, t_scipy = interleaved([ours, scipy_form], rounds)
            ratio = t_ours / t_scipy
            met &= ratio <= GOAL
            print(f"{n:7d}  {order:>6}  {t_ours * 1e3:8.3f}  {t_scipy * 1e3:8.3f}  {ratio:6.2f}  {gap:8.0e}")
    print(f"goal: ours / scipy at most {GOAL:.1f} everywhere: {'met' if met else 'not met'}")


if __name__ == "__main__":
    main()
