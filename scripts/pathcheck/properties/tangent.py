"""The tangent property: a returned tangent matches central differences of the point's own update at every
increment (1e-6), where the update is smooth: not at a kink the table names, nor for an increment without strain,
nor where the forward and the backward difference part by 1e-3 of the stiffness (the update jumps or bends
within the step: such increments are counted). Where an exception holds that names the columns its reason
concerns (the strains that cross a kink), the other columns are compared as anywhere else."""
import numpy as np

from ..drive import drive
from ..findings import fail_if
from ..rows import narrowed


def smooth_tangent(point, trace, i):
    """Whether increment i has a tangent to compare: not where the update has a kink, nor for an increment without
    strain (a point on its yield surface has no loading direction there)."""
    return (trace.tangent[i] is not None and trace.strained(i)
            and not (point.nonsmooth and point.nonsmooth(trace.strain[i])))


def on_kink(point, trace, i):
    """Whether increment i lies on a kink the table names: the row's nonsmooth strains, or where an exception of the
    tangent that names the columns its reason concerns (the strains that cross a kink) holds."""
    exc = narrowed(point, "tangent")
    in_part = exc is not None and exc.columns is not None and (exc.holds is None or exc.holds(point, trace, i))
    return bool(in_part or (point.nonsmooth and point.nonsmooth(trace.strain[i])))


def compared_tangent(point, trace, i):
    """Whether the whole tangent of increment i is compared: where it is smooth, and not on a kink whose exception
    leaves some of its columns out (the others are compared by the tangent property alone)."""
    return smooth_tangent(point, trace, i) and not on_kink(point, trace, i)


KINK = 1e-3      # forward and backward differences this far apart (a share of the stiffness): not differentiable


def central_tangent(point, args, h, stress_at=None, columns=None):
    """Central differences of the update of an increment (of the columns named, all where None); with the
    increment's own stress, also whether the forward and the backward difference part (the update has a kink or a
    jump within the step)."""
    props, stress, statev, stran, dstran = args[:5]
    n = point.ntens
    c, forward, backward = np.zeros((n, n)), np.zeros((n, n)), np.zeros((n, n))
    for k in range(n) if columns is None else columns:
        e = np.zeros(n)
        e[k] = h
        plus = np.asarray(point.call(props, stress.copy(), statev.copy(), stran.copy(), dstran + e, *args[5:])[0])
        minus = np.asarray(point.call(props, stress.copy(), statev.copy(), stran.copy(), dstran - e, *args[5:])[0])
        c[:, k] = (plus - minus) / (2 * h)
        if stress_at is not None:
            forward[:, k], backward[:, k] = (plus - stress_at) / h, (stress_at - minus) / h
    if stress_at is None:
        return c
    return c, np.max(np.abs(forward - backward)) > KINK * max(np.max(np.abs(c)), 1e-300)


def check_tangent(point):
    """Every increment of each path against central differences of its own update; where the forward and the
    backward difference part (a kink or a jump of the update within the step: a criterion met, a branch taken)
    the derivative is not defined and the increment is counted, not compared."""
    worst, compared, kinks = 0.0, 0, 0
    exc, claimed, claim_worst, in_part = narrowed(point, "tangent"), 0, 0.0, 0
    for pname, segs in point.path_set().items():
        with point.context(1.0):
            props = point.props(1.0)
            trace = drive(point, props, segs, 10)
            if all(t is None for t in trace.tangent):
                return "n/a"
            for i in range(len(trace.stress)):
                columns = None                  # the columns compared: all, where no exception holds
                if exc is not None and trace.tangent[i] is not None and (exc.holds is None
                                                                          or exc.holds(point, trace, i)):
                    # where the exception holds, what its reason claims instead
                    d = exc.claim(point, trace, i) if exc.claim else 0.0
                    claim_worst, claimed = max(claim_worst, d), claimed + 1
                    fail_if(d > exc.claim_tol, f"{pname}: increment {i + 1}, excepted ({exc.scope}): its tangent "
                                               f"misses what the exception claims ({exc.claimed}) by {d:.1e}")
                    # the columns the reason does not concern, if it names those it does, are compared as anywhere
                    named = exc.columns(point, trace, i) if exc.columns else None
                    if named is None:
                        continue
                    columns = [k for k in range(point.ntens) if k not in named]
                    in_part += 1
                if not (smooth_tangent(point, trace, i) if columns else compared_tangent(point, trace, i)):
                    continue
                fd, kinked = central_tangent(point, trace.start(i), point.fd_step * point.amplitude, trace.stress[i],
                                             columns)
                if kinked:
                    kinks += 1
                    continue
                got = trace.tangent[i]
                kept = slice(None) if columns is None else columns
                d = np.max(np.abs(got[:, kept] - fd[:, kept])) / max(np.max(np.abs(fd[:, kept])), 1e-300)
                worst = max(worst, d)
                compared += 1
                fail_if(d > point.tangent_tol, f"{pname}: increment {i + 1}: tangent differs from central differences "
                                               f"by {d:.1e}")
    text = f"worst {worst:.1e} over {compared} increments" + (f" ({kinks} at a kink of the update)" if kinks else "")
    if exc is not None:
        text += (f"; {claimed} increments excepted" + (f" ({in_part} in part)" if exc.columns else "")
                 + f" ({exc.scope}: {exc.reason})"
                 + (f", its claim ({exc.claimed}) held to {claim_worst:.0e}" if exc.claim else ""))
    return text
