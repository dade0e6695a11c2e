"""The increments property: an elastic point gives the same stress however a path is cut; a path-dependent point
converges as the cut is refined (1, 10, 100, 1000 increments a segment, the segment's time held): to its
reference where the table gives one (the differences from the reference falling, the finest within the row's
tolerance of it, or the reference's own where it is itself an approximation), else to its finest cut (the
differences of 1, 10 and 100 from 1000 falling, two cuts that end alike to rounding counted once: the grids nest,
so a criterion may pass at the same point of both); a point exact on a proportional path gives the same stress in
1 and 100 increments (1e-6).

A path-dependent row names its reference (the stress at the ends of a path's segments from the model's own
equations, independent of the point: a closed form, or a second integration) or why it has none; a row that
names neither fails this property."""
import numpy as np

from ..drive import drive
from ..findings import fail_if, scale_of
from ..paths import COMPONENTS, Segment
from ..rows import narrowed

CUTS = (1, 10, 100, 1000)


def segment_end_stresses(trace, state=()):
    """The stress at each segment's end, followed by the state entries named (each on its own scale)."""
    ends = np.array([trace.stress[i] for i in trace.segment_ends])
    if not state:
        return ends
    entries = np.array([trace.statev[i][list(state)] for i in trace.segment_ends])
    return np.hstack([ends / scale_of([ends]), entries / np.maximum(np.max(np.abs(entries), axis=0), 1e-300)])


def full_segments(point, segments):
    """The segments as the point is driven along them: each strain in all six components, those the point is
    not driven with 0 (plane strain and axial symmetry: 13 and 23). None for plane stress, whose thickness
    strain follows from the point, unless the reference is written for plane stress (its `in_plane`): it takes
    the in-plane strains, the others 0."""
    if point.ntens == 3 and not getattr(point.reference, "in_plane", False):
        return None
    out = []
    for seg in segments:
        strain = np.zeros(6)
        strain[COMPONENTS[point.ntens]] = np.asarray(seg.strain, float)[COMPONENTS[point.ntens]]
        out.append(Segment(strain, seg.temp, seg.duration))
    return out


def reference_ends(point, props, segments):
    """The row's reference at the ends of the segments, in the point's components, and how far from it the finest
    cut may end (the row's tolerance, or the reference's own where it is an approximation with a larger one);
    (None, None) where it has none."""
    if point.reference is None:
        return None, None
    full = full_segments(point, segments)
    ref = None if full is None else point.reference(props, full)
    if ref is None:
        return None, None
    ref, tol = ref if isinstance(ref, tuple) else (ref, 0.0)
    return np.asarray(ref, float)[:, COMPONENTS[point.ntens]], max(point.reference_tol, tol)


def falling(errors, floor):
    """Whether each error is below the one of the coarser cut (or both at most the floor)."""
    return all(not (b >= a and b > floor) for a, b in zip(errors, errors[1:]))


def check_increments(point):
    notes, unreferenced, referenced = [], [], []
    exc, left_out = narrowed(point, "increments"), {}
    with point.context(1.0):
        props = point.props(1.0)
        if point.kind == "exact":
            segs = [Segment(point.amplitude * np.array([1.0, -0.5, -0.5, 0.4, 0.0, 0.0]))]     # no volume change
            one, many = (segment_end_stresses(drive(point, props, segs, n)) for n in (1, 100))
            d = np.max(np.abs(one - many)) / scale_of([many])
            fail_if(d > 1e-6, f"proportional path: 1 and 100 increments differ by {d:.1e} of the stress")
            notes.append(f"1/100 {d:.1e}")
        for pname, segs in point.path_set().items():
            if point.kind == "elastic":
                ends = [segment_end_stresses(drive(point, props, segs, n)) for n in (1, 7, 100)]
                scale = scale_of(ends)
                d = max(np.max(np.abs(e - ends[-1])) for e in ends) / scale
                fail_if(d > 1e-10, f"{pname}: the cut changes the stress by {d:.1e} of its scale")
                continue
            cuts = [n for n in CUTS if exc is None or exc.holds is None or not exc.holds(point, n, segs)]
            if len(cuts) < len(CUTS):
                left_out[pname] = [n for n in CUTS if n not in cuts]
            ref, tol = reference_ends(point, props, segs)
            fail_if(ref is None and not point.no_reference,
                    f"{pname}: path-dependent, and the table names neither a reference nor why it has none")
            if ref is None:
                unreferenced.append(pname)
            floor = point.cut_floor
            if ref is not None:
                # each cut against the reference: the differences fall as the cut is refined, the finest close
                ends = [segment_end_stresses(drive(point, props, segs, n)) for n in cuts]
                scale = scale_of([ref])
                diffs = [np.max(np.abs(a - ref)) / scale for a in ends]
                listed = ", ".join(f"{x:.1e}" for x in diffs)
                named = ", ".join(str(n) for n in cuts)
                fail_if(not falling(diffs, floor), f"{pname}: no convergence to the reference as the cut is "
                                                   f"refined: {named} increments differ from it by {listed}")
                fail_if(diffs[-1] > tol,
                        f"{pname}: the cuts converge off the reference: {named} increments differ from it "
                        f"by {listed} of the stress")
                referenced.append((diffs[-1] / tol, f"{pname} {diffs[-1]:.0e} of {tol:.0e} allowed"))
            if ref is None or point.state_compared:
                # each cut against the finest (the state entries named, also where the stress has a reference):
                # the differences fall as the cut is refined. Two cuts that end alike to rounding (a criterion
                # passed at the same point of both grids, which nest) are one sample of the convergence, not a
                # stall: the coarser of them is left out
                ends = [segment_end_stresses(drive(point, props, segs, n), point.state_compared) for n in cuts]
                scale = scale_of(ends)
                diffs = [np.max(np.abs(a - ends[-1])) / scale for a in ends[:-1]]
                apart = [d for d, a, b in zip(diffs, ends, ends[1:]) if np.max(np.abs(a - b)) > 1e-13 * scale]
                fail_if(not falling(apart, floor),
                        f"{pname}: no convergence as the cut is refined: {', '.join(str(n) for n in cuts[:-1])} "
                        f"increments differ from {cuts[-1]} by " + ", ".join(f"{x:.1e}" for x in diffs))
                if ref is None:
                    notes.append(f"{pname} {diffs[-1]:.0e}")
    if referenced:
        notes.insert(1 if point.kind == "exact" else 0,
                     f"{len(referenced)} paths to their reference, nearest its limit {max(referenced)[1]}")
    text = "; ".join(notes[:2])
    if unreferenced:
        which = "" if len(unreferenced) == len(point.path_set()) else f" on {', '.join(unreferenced)}"
        text += f" (no reference{which}: {point.no_reference}; compared with its finest cut)"
    if exc is not None:
        text += "; left out: " + (", ".join(f"{pname} cut into {', '.join(map(str, ns))}"
                                            for pname, ns in left_out.items()) or "nothing")
        text += f" ({exc.scope}: {exc.reason})"
    return text
