"""The units property: the properties of a stress unit scaled by 1e-3 and by 1e3 (inverse stresses, stresses
squared and energies alike) give the stress and tangent scaled the same way, and each state entry either scaled
alike or unchanged (as the table names the entries that hold a stress or an energy), to 1e-8 of its scale."""
import numpy as np

from ..drive import drive
from ..findings import Finding, fail_if, scale_of
from ..rows import narrowed
from .tangent import compared_tangent

UNIT_SCALES = (1e-3, 1e3)


def check_units(point):
    worst = 0.0
    exc = narrowed(point, "units")
    for pname, segs in point.path_set().items():
        with point.context(1.0):
            base = drive(point, point.props(1.0), segs, 10)
        s_scale, c_scale = scale_of(base.stress), scale_of(base.tangent)
        classes = {}
        for s in UNIT_SCALES:
            with point.context(s):
                other = drive(point, point.props(s), segs, 10)
            if exc is not None:
                # excepted on every path: what its reason claims instead
                d = exc.claim(point, base, other, s)
                worst = max(worst, d)
                fail_if(d > exc.claim_tol, f"{pname}: in a unit x{s:g} the point misses what its exception claims "
                                           f"({exc.claimed}) by {d:.1e}")
                continue
            for a, b in zip(base.stress, other.stress):
                d = np.max(np.abs(b / s - a)) / s_scale
                worst = max(worst, d)
                fail_if(d > 1e-8, f"{pname}: stress in a unit x{s:g} off by {d:.1e} of its scale")
            for i, (a, b) in enumerate(zip(base.tangent, other.tangent)):
                if compared_tangent(point, base, i):
                    d = np.max(np.abs(b / s - a)) / c_scale
                    fail_if(d > 1e-8, f"{pname}: tangent in a unit x{s:g} off by {d:.1e} of its scale")
            # each state entry: unchanged, or scaled with the unit, the same way at both scales (a marker,
            # the largest double, stays as it is)
            sv_a, sv_b = np.array(base.statev), np.array(other.statev)
            for j in range(sv_a.shape[1]):
                col_a, col_b = sv_a[:, j], sv_b[:, j]
                big = np.abs(col_a) > 1e300
                fin = ~big
                e_scale = max(np.max(np.abs(col_a[fin]), initial=0.0), 1e-300)
                # an entry without a unit of rounding size (a failure index of 1e-17 on a path that does not
                # load its terms) counts as kept
                same = np.all(col_a[big] == col_b[big]) and np.max(np.abs(col_b[fin] - col_a[fin]),
                                                                    initial=0.0) <= 1e-8 * e_scale + 1e-14
                # in the base unit; a stress-like entry of rounding size is measured on the stress's scale
                scaled = np.all(col_a[big] == col_b[big]) and np.max(
                    np.abs(col_b[fin] / s - col_a[fin]), initial=0.0) <= 1e-8 * e_scale + 1e-13 * s_scale
                kind = "same" if same else "scaled" if scaled else None
                fail_if(kind is None, f"{pname}: state entry {j + 1} in a unit x{s:g} neither kept nor scaled "
                                      f"({col_a[-1]:.6g} against {col_b[-1]:.6g})")
                # an entry both kept and scaled (zero, or of rounding size) tells neither
                if not (same and scaled) and kind != classes.setdefault(j, kind):
                    raise Finding(f"{pname}: state entry {j + 1} kept at one unit and scaled at the other")
                if point.state_scaled is not None and not (same and scaled):
                    holds = j + 1 in point.state_scaled          # a stress or an energy: it scales
                    fail_if(scaled != holds, f"{pname}: state entry {j + 1} {'kept' if same else 'scaled'} in a "
                                             f"unit x{s:g}, though it holds {'a' if holds else 'no'} stress")
    if exc is not None:
        return f"excepted ({exc.scope}: {exc.reason}); its claim ({exc.claimed}) held to {worst:.0e}"
    return f"worst {worst:.1e}"
