"""The properties of the path check (scripts/pathcheck.py) that read what a point answers beside its stress, or
how a block of points answers, each against a value made without the library:

    thickness   the thickness strain a plane-stress call answers (a USERMAT face's epszz), at every increment
                of the row's paths, against the thickness strain at which the row's 3D level has a zero normal
                stress (scipy's brentq on the level), total or of the increment as the face answers it
    blocks      a block of unlike points (each driven along its own strain path, so that their states part)
                answers each point as the same point driven alone, at every increment, stress and state
    counts      the counts a point keeps along a history of its own (cycles, life used, degradation factors)
                against counts made by hand from the model's closed forms, at every segment's end

The table names what each row is held to (Thickness, Block, Counts); a row without it is n/a there.
"""
import dataclasses
from typing import Callable, Optional

import numpy as np

import pathcheck_core as core
import pathcheck_references_more as more


@dataclasses.dataclass
class Thickness:
    """The thickness strain of a plane-stress row.

    answered(statev): the thickness strain the call answered (the row's call keeps it in its state)
    level(props, strain, temp): the 3D stress whose sigma33 it zeroes (the row's level where not given)
    increment: the call answers the increment's thickness strain, not the total
    paths: the paths it is compared on (all of the row's where not given), at the amplitude (the row's level
        amplitude, or its elastic one, where not given)
    tol: how far from the reference, a share of the largest thickness strain of the path"""
    answered: Callable
    level: Optional[Callable] = None
    increment: bool = False
    paths: Optional[tuple] = None
    amplitude: Optional[float] = None
    tol: float = 1e-9


@dataclasses.dataclass
class Block:
    """A block of points driven in one call.

    call(props, stresses, statevs, strans, dstrans, time, dtime, temps, dtemps, kinc) -> (stresses, statevs):
        one increment of the block, arrays of one row a point
    strains: per point the matrix (6 x 6, Nye) that makes its strain of the path's: unlike points, so that
        their states part (one failed where another is not, one reversed)"""
    call: Callable
    strains: tuple


@dataclasses.dataclass
class Counts:
    """Counts a point keeps along a history of its own.

    history(props): the segments (each cut into `cut` increments)
    entries(statev): the counted values
    reference(props): the counts by hand at each segment's end (segments x entries)
    names: what each entry counts
    tol: how far from the hand count, a share of its size"""
    history: Callable
    entries: Callable
    reference: Callable
    names: tuple
    cut: int = 1
    tol: float = 1e-9


def check_thickness(point):
    t = point.thickness
    if t is None:
        return "n/a"
    level = t.level or point.level
    amplitude = t.amplitude or point.level_amplitude or point.elastic
    worst, compared = 0.0, 0
    with point.context(1.0):
        props = point.props(1.0)
        for pname, segs in point.path_set(amplitude).items():
            if t.paths is not None and pname not in t.paths:
                continue
            trace = core.drive(point, props, segs, 10)
            total = np.array([more.thickness_strain(level, props, e, temp)
                              for e, temp in zip(trace.strain, trace.temp)])
            want = np.diff(total, prepend=0.0) if t.increment else total
            got = np.array([t.answered(sv) for sv in trace.statev])
            scale = max(np.max(np.abs(want)), 1e-300)
            off = np.abs(got - want) / scale
            i = int(np.argmax(off))
            worst, compared = max(worst, off[i]), compared + len(off)
            core.fail_if(off[i] > t.tol, f"{pname}: increment {i + 1}: the thickness strain {got[i]:.6e} is off the "
                                         f"level's {want[i]:.6e} (zero sigma33) by {off[i]:.1e} of the path's")
    kind = "of the increment" if t.increment else "total"
    return f"{kind}, worst {worst:.1e} over {compared} increments"


def drive_block(point, props, segments, cut):
    """The block driven along the path, each point along its own strains: every increment's stresses and states."""
    block, n = point.block, point.ntens
    k = len(block.strains)
    stress, statev = np.zeros((k, n)), np.array([point.state() for _ in range(k)])
    strain, temp, t, kinc = np.zeros((k, n)), core.T0, point.start_time, 0
    stresses, states = [], []
    for seg in segments:
        target = np.array([(m @ np.asarray(seg.strain, float))[core.COMPONENTS[n]] for m in block.strains])
        start, t_start = strain.copy(), temp
        dtime = seg.duration / cut
        for j in range(1, cut + 1):
            kinc += 1
            new = start + (target - start) * (j / cut) if j < cut else target.copy()
            new_temp = t_start + (seg.temp - t_start) * (j / cut) if j < cut else seg.temp
            stress, statev = block.call(props, stress.copy(), statev.copy(), strain.copy(), new - strain,
                                        np.array([t, t]), dtime, np.full(k, temp), np.full(k, new_temp - temp), kinc)
            stress, statev = np.array(stress, float), np.array(statev, float)
            stresses.append(stress)
            states.append(statev)
            strain, temp, t = new, new_temp, t + dtime
    return stresses, states


def check_blocks(point):
    if point.block is None:
        return "n/a"
    worst, compared = 0.0, 0
    with point.context(1.0):
        props = point.props(1.0)
        for pname, segs in point.path_set().items():
            stresses, states = drive_block(point, props, segs, 10)
            for j, m in enumerate(point.block.strains):
                own = [core.Segment(m @ np.asarray(seg.strain, float), seg.temp, seg.duration) for seg in segs]
                alone = core.drive(point, props, own, 10)
                s_scale = core.scale_of(alone.stress)
                for i, (a, b) in enumerate(zip(alone.stress, stresses)):
                    d = np.max(np.abs(b[j] - a)) / s_scale
                    worst = max(worst, d)
                    core.fail_if(d > 1e-12, f"{pname}: point {j + 1} of the block, increment {i + 1}: its stress is "
                                            f"off the same point's alone by {d:.1e} of its scale "
                                            f"({b[j][0]:.6g} against {a[0]:.6g} in 11)")
                for i, (a, b) in enumerate(zip(alone.statev, states)):
                    fin = np.abs(a) < 1e300
                    scale = np.maximum(np.abs(a), 1.0)
                    off = np.where(fin, np.abs(b[j] - a) / scale, (b[j] != a).astype(float))
                    core.fail_if(np.max(off) > 1e-12, f"{pname}: point {j + 1} of the block, increment {i + 1}: state "
                                                      f"entries {list(np.flatnonzero(off > 1e-12) + 1)} are off the "
                                                      f"same point's alone")
                compared += len(alone.stress)
    return (f"{len(point.block.strains)} unlike points, each as alone over {compared} increments "
            f"(worst {worst:.0e})")


def check_counts(point):
    c = point.counts
    if c is None:
        return "n/a"
    with point.context(1.0):
        props = point.props(1.0)
        trace = core.drive(point, props, c.history(props), c.cut)
        got = np.array([np.asarray(c.entries(trace.statev[i]), float) for i in trace.segment_ends])
        want = np.asarray(c.reference(props), float)
        for k, name in enumerate(c.names):
            # a count the history has not made yet (nan by hand) is not compared
            off = np.where(np.isnan(want[:, k]), 0.0, np.abs(got[:, k] - want[:, k]) / np.maximum(np.abs(want[:, k]),
                                                                                                1e-300))
            i = int(np.argmax(off))
            core.fail_if(off[i] > c.tol, f"{name} at the end of segment {i + 1}: {got[i, k]:.9g} against "
                                         f"{want[i, k]:.9g} by hand")
        last = ", ".join(f"{name} {v:.6g}" for name, v in zip(c.names, got[-1]))
    return f"{len(got)} segment ends as counted by hand; at the last: {last}"


CHECKS = {"thickness": check_thickness, "blocks": check_blocks, "counts": check_counts}
