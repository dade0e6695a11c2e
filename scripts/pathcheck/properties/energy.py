"""The energy property: a closed loop in the elastic range does no negative work beyond rounding and the error of
the trapezoidal sum (the work of finer and finer cuts, extrapolated to the limit)."""
import numpy as np

from ..drive import drive
from ..findings import fail_if, scale_of
from ..paths import closed_loops
from ..rows import narrowed


def loop_work(point, props, segs, cut):
    trace = drive(point, props, segs, cut)
    stress = np.array([np.zeros(point.ntens)] + trace.stress)
    strain = np.array([np.zeros(point.ntens)] + trace.strain)
    work = float(np.sum(0.5 * (stress[:-1] + stress[1:]) * (strain[1:] - strain[:-1])))
    return work, scale_of([stress]) * scale_of([strain])


def check_energy(point):
    """The work on each closed loop, cut into 100, 200 and 400 increments a segment and extrapolated to an
    infinitely fine cut by the rate at which the sums change (Richardson's way, the order estimated); the
    allowance is rounding and a fifth of the extrapolation's step."""
    worst = 0.0
    exc = narrowed(point, "energy")
    with point.context(1.0):
        props = point.props(1.0)
        for segs in closed_loops(point.elastic, point.isochoric):
            if exc is not None:
                # excepted on every loop: what its reason claims instead
                d = exc.claim(point, props, segs)
                worst = max(worst, d)
                fail_if(d > exc.claim_tol, f"a closed loop misses what the exception claims ({exc.claimed}) by "
                                           f"{d:.1e}")
                continue
            (coarse, scale), (mid, _), (fine, _) = (loop_work(point, props, segs, n) for n in (100, 200, 400))
            d1, d2 = coarse - mid, mid - fine
            if d1 * d2 > 0 and abs(d2) < abs(d1):
                step = d2 / (d1 / d2 - 1)
                limit, allowed = fine - step, 1e-10 * scale + 0.2 * abs(step)
            else:
                limit, allowed = fine, 1e-10 * scale + abs(d2)
            worst = min(worst, limit / scale)
            fail_if(limit < -allowed, f"a closed loop does work {limit / scale:.2e} of its scale (energy created)")
    if exc is not None:
        return f"excepted ({exc.scope}: {exc.reason}); its claim ({exc.claimed}) held to {worst:.0e}"
    return f"loop work {worst:.1e}"
