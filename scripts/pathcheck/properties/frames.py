"""The frames property: a point driven along the path seen from a turned frame gives the turned stress (1e-10 of
its scale) and the turned tangent (1e-10, or 1e-8 where the point's tangent is numerical): an isotropic point in
general turns, a point transversely isotropic about axis 1 in turns about axis 1, an orthotropic one by the half
turns about its axes."""
import numpy as np

from support.frames import rotation

from ..drive import drive
from ..findings import fail_if, scale_of
from ..paths import turn_matrix
from ..rows import narrowed
from .tangent import compared_tangent


def frame_rotations(point):
    """General turns for an isotropic point, turns about axis 1 for one transversely isotropic about it;
    with fewer than six components a turn about the 3 axis (isotropic points only)."""
    if point.ntens != 6:
        return [rotation([0.0, 0.0, 1.0], 0.7)]
    if point.isotropic:
        return [rotation([1.0, 2.0, 3.0], 0.7), rotation([0.0, 1.0, -1.0], 2.1)]
    return [rotation([1.0, 0.0, 0.0], 0.7), rotation([1.0, 0.0, 0.0], 2.1)]


def check_frames(point):
    worst = worst_c = 0.0
    exc, left_out, judged = narrowed(point, "frames"), 0, 0
    turns = frame_rotations(point)
    if exc is not None and exc.symmetries:
        # the turns under which the point is the same material; with fewer components the point turns about 3 only
        turns = list(exc.symmetries) if point.ntens == 6 else [rotation([0.0, 0.0, 1.0], np.pi)]

    def skipped(base, turned, i):
        return exc is not None and exc.holds is not None and exc.holds(point, base, turned, i)
    for pname, segs in point.path_set().items():
        with point.context(1.0):
            base = drive(point, point.props(1.0), segs, 10)
            for r in turns:
                turned = drive(point, point.props(1.0), segs, 10, turn=r)
                ts, te = turn_matrix(r, False, point.ntens), turn_matrix(r, True, point.ntens)
                s_scale, c_scale = scale_of(base.stress), scale_of(base.tangent)
                for i, (a, b) in enumerate(zip(base.stress, turned.stress)):
                    if skipped(base, turned, i):
                        left_out += 1
                        continue
                    judged += 1
                    d = np.max(np.abs(b - ts @ a)) / s_scale
                    worst = max(worst, d)
                    fail_if(d > point.frame_tol, f"{pname}: turned stress off by {d:.1e} of its scale")
                for i, (a, b) in enumerate(zip(base.tangent, turned.tangent)):
                    if compared_tangent(point, base, i) and not skipped(base, turned, i):
                        d = np.max(np.abs(b - ts @ a @ np.linalg.inv(te))) / c_scale
                        worst_c = max(worst_c, d)
                        fail_if(d > point.frame_tangent_tol, f"{pname}: turned tangent off by {d:.1e} of its scale")
    text = f"stress {worst:.1e}, tangent {worst_c:.1e}"
    if exc is not None and exc.holds is not None:
        fail_if(judged == 0, f"excepted on every increment ({exc.scope}): no increment of a path is judged")
        text += f" over {judged} increments; {left_out} excepted ({exc.scope}: {exc.reason})"
    if exc is not None and exc.symmetries:
        return f"turned by its symmetries only: {text}; other turns excepted ({exc.scope}: {exc.reason})"
    if not point.isotropic:
        text = f"about axis 1: {text}; general turns excepted: {point.general_turns or 'no reason named'}"
    return text
