#!/usr/bin/env python3
"""The machinery of the path check of the material points: the row type of its table, the canonical paths,
the driver that hands the state back every increment, and the five properties.

Each point is driven as a host drives it: its state (stress and state
variables) is handed back at every increment, along a few canonical strain
paths (uniaxial, biaxial, shear, a mixed one, a cycle with unloading and
reversal, a temperature or a fatigue history where the point has one). A
call that records a refusal on these paths is a finding. Five properties
are checked:

    units       the properties of a stress unit scaled by 1e-3 and by 1e3
                (inverse stresses, stresses squared and energies alike)
                give the stress and tangent scaled the same way, and each
                state entry either scaled alike or unchanged (as the table
                names the entries that hold a stress or an energy), to 1e-8
                of its scale
    frames      a point driven along the path seen from a turned frame
                gives the turned stress (1e-10 of its scale) and the turned
                tangent (1e-10, or 1e-8 where the point's tangent is
                numerical): an isotropic point in general turns, a point
                transversely isotropic about axis 1 in turns about axis 1
    increments  an elastic point gives the same stress however a path is
                cut; a path-dependent point converges as the cut is refined
                (1, 10, 100, 1000 increments a segment, the segment's time
                held): to its reference where the table gives one (the
                differences from the reference falling, the finest within
                the row's tolerance of it), else to its finest cut (the
                differences of 1, 10 and 100 from 1000 falling, two cuts
                that end alike to rounding counted once: the grids nest, so
                a criterion may pass at the same point of both); a point
                exact on a proportional path gives the same stress in 1 and
                100 increments (1e-6)
    tangent     a returned tangent matches central differences of the
                point's own update of the last increment of each segment
                (1e-6), where the update is smooth: not at a kink the table
                names, nor for an increment without strain
    energy      a closed loop in the elastic range does no negative work
                beyond rounding and the error of the trapezoidal sum (the
                work of finer and finer cuts, extrapolated to the limit)

A path-dependent row names its reference (the stress at the ends of a path's
segments from the model's own equations, independent of the point: a closed
form, or a second integration) or why it has none; a row that names neither
fails its increments property. The table is scripts/pathcheck_points.py, the
runner scripts/pathcheck.py.
"""
import contextlib
import dataclasses
import os
import pathlib
import sys
from typing import Callable, Optional

import numpy as np

HERE = pathlib.Path(__file__).resolve().parent
PROPERTIES = ("units", "frames", "increments", "tangent", "energy")
# The material points of a namespace: the routines a host calls per integration point.
POINT_PREFIXES = ("umat_", "vumat_", "usermat_", "upermat_", "hypela_")
UNIT_SCALES = (1e-3, 1e3)
CUTS = (1, 10, 100, 1000)
T0 = 293.15

# ---- frames -----------------------------------------------------------------------
sys.path.insert(0, str(HERE.parent / "tests"))
from frame_support import rotation, turned_strain, turned_stress  # noqa: E402

# The Nye components a point of ntens components takes: 3 is plane stress (11, 22, 12), 4 plane strain or
# axial symmetry (11, 22, 33, 12).
COMPONENTS = {6: [0, 1, 2, 3, 4, 5], 4: [0, 1, 2, 3], 3: [0, 1, 3]}


def turn_matrix(r, engineering, n=6):
    """The n x n matrix that turns a vector of n Nye components (engineering shears for a strain) by r.

    With fewer than six components r must turn about the 3 axis."""
    turn = turned_strain if engineering else turned_stress
    m = np.column_stack([turn(e, r) for e in np.eye(6)])
    return m[np.ix_(COMPONENTS[n], COMPONENTS[n])]


# ---- paths --------------------------------------------------------------------------
@dataclasses.dataclass
class Segment:
    strain: np.ndarray      # total strain at the segment's end (Nye, engineering shears)
    temp: float = T0        # temperature at its end
    duration: float = 1.0   # its time


def canonical_paths(a, temperature=False, isochoric=False, fatigue=False):
    """The canonical strain paths of amplitude a (segments from a zero strain at T0); isochoric ones keep
    the volume (for a point with a cut-off of the hydrostatic stress)."""
    uni = np.array([1.0, -0.5, -0.5, 0, 0, 0]) if isochoric else np.array([1.0, -0.3, -0.3, 0, 0, 0])
    paths = {
        "uniaxial": [Segment(a * uni)],
        "biaxial": [Segment(a * np.array([1.0, 0.7, -1.7 if isochoric else -0.6, 0.0, 0.0, 0.0]))],
        "shear": [Segment(a * np.array([0.0, 0.0, 0.0, 2.0, 0.0, 0.0]))],
        "mixed": [Segment(a * np.array([0.8, -0.2, -0.6 if isochoric else 0.1, 0.6, -0.4, 0.3]))],
        "cyclic": [Segment(a * uni), Segment(0.2 * a * uni), Segment(-a * uni),
                   Segment(a * (0.5 * uni + np.array([0, 0, 0, 0.8, 0, 0]))), Segment(0 * uni)],
    }
    if temperature:
        paths["temperature"] = [Segment(a * uni, T0 + 40.0), Segment(a * uni, T0 - 20.0), Segment(0 * uni, T0)]
    if fatigue:
        # load cycles of period 1 (time): peaks of 0.6 to 1.1 of the amplitude, rising, bottoms of 0.1
        paths["fatigue"] = [Segment(f * a * uni, T0, 0.5) for k in range(1, 7) for f in (0.5 + 0.1 * k, 0.1)]
    return paths


def closed_loops(a, isochoric=False):
    """Closed strain loops around the origin in the (11, 22) and (11, 12) planes (isochoric: in the
    (12, 13) and (12, 23) planes)."""
    loops = []
    for j in ((4, 5) if isochoric else (1, 3)):
        corners = [(1, 0), (1, 1), (-1, 1), (-1, -1), (1, -1), (1, 0), (0, 0)]
        segs = []
        for x, y in corners:
            e = np.zeros(6)
            e[3 if isochoric else 0], e[j] = a * x, a * y
            segs.append(Segment(e))
        loops.append(segs)
    return loops


# ---- the table's entries ------------------------------------------------------------
@dataclasses.dataclass
class Point:
    """One row of the table: a material point (or one law of it) and how to drive it.

    call(props, stress, statev, stran, dstran, time, dtime, temp, dtemp, kinc)
        -> (stress, statev, tangent or None): one increment, as the host calls it
    props(s): the properties in a stress unit s times the base one
    records(s): a context manager setting the process-wide records the point reads
    state(): a fresh state vector
    kind: "elastic" (the same stress however a path is cut), "path" (converges
        as the cut is refined) or "exact" (the same in 1 and 100 increments on
        a proportional path)
    elastic / amplitude: the strain amplitude of the elastic loops / of the paths
    isotropic: the frames property turns it in general turns
    axis1: transversely isotropic about axis 1 (E2 = E3, G12 = G13): the frames property turns a point that is
        not isotropic about axis 1; general_turns says why it is not turned in general
    temperature, fatigue: the point has a temperature history, a fatigue history (load cycles of period 1)
    isochoric: its paths keep the volume
    ntens: the components it is driven with (6; 4: 11, 22, 33, 12; 3: plane stress 11, 22, 12)
    exceptions: property -> the reason it is excepted
    nonsmooth: where the update is not differentiable (a kink of the law): tangents are not compared there
    notes: property -> the reason for a tolerance other than the default
    refusal: the error a call recorded (a refusal of a call on a canonical path is a finding)
    state_compared: state entries that must converge with the cut as the stress does
    state_scaled: the state entries (counted from 1) that scale with the unit; the others must stay. Without
        it each entry must either scale or stay, the same way at both scales
    start_time: the total time of a path's first call
    reference(props, segments): the stress (segments x 6, Nye) at the ends of the segments of a path (each
        strain given in all six components, those the point is not driven with 0) from the model's own
        equations, independently of the point; None for a path it does not cover. reference_tol: how far
        from it the finest cut may end (a share of the stress)
    no_reference: why a path-dependent row has no reference, or why the paths its reference leaves out have
        none
    """
    name: str
    routines: tuple
    call: Callable
    props: Callable
    state: Callable
    kind: str
    amplitude: float
    elastic: float
    isotropic: bool = True
    records: Optional[Callable] = None
    ntens: int = 6
    temperature: bool = False
    isochoric: bool = False
    fatigue: bool = False
    paths: Optional[tuple] = None
    tangent_tol: float = 1e-6
    fd_step: float = 1e-6                    # the step of the central differences, a share of the amplitude
    cut_floor: float = 1e-10                 # differences of cuts below this share of the stress count as equal
    frame_tol: float = 1e-10
    frame_tangent_tol: float = 1e-10
    exceptions: dict = dataclasses.field(default_factory=dict)
    nonsmooth: Optional[Callable] = None     # strain -> True where the update has a kink (no tangent compared)
    notes: dict = dataclasses.field(default_factory=dict)     # property -> why its tolerance is what it is
    refusal: Optional[Callable] = None       # () -> the message of an error the last call recorded, or None
    state_compared: tuple = ()               # state entries (from 0) the cuts of a path are compared on too
    state_scaled: Optional[tuple] = None     # state entries (from 1) that hold stresses or energies
    axis1: bool = False                      # transversely isotropic about axis 1: turned about it
    general_turns: str = ""                  # why a row turned about axis 1 is not turned in general
    start_time: float = 0.0                  # the total time of a path's first call
    reference: Optional[Callable] = None     # (props, segments) -> segment-end stresses (Nye, 6) or None
    reference_tol: float = 1e-3              # the finest cut's distance from the reference, a share of the stress
    no_reference: str = ""                   # why the row (or a path it leaves out) has no reference

    def context(self, s=1.0):
        return self.records(s) if self.records else contextlib.nullcontext()

    def path_set(self):
        paths = canonical_paths(self.amplitude, self.temperature, self.isochoric, self.fatigue)
        if self.paths is not None:
            paths = {k: v for k, v in paths.items() if k in self.paths}
        return paths


class Trace:
    """Every increment of a driven path: its start (to run it again) and its end."""

    def __init__(self):
        self.starts, self.stress, self.tangent, self.statev, self.strain = [], [], [], [], []
        self.segment_ends = []


def drive(point, props, segments, cut, turn=None):
    """Drive `point` along `segments`, each cut into `cut` increments; the host hands the state back."""
    n = point.ntens
    tr_e = turn_matrix(turn, True, n) if turn is not None else np.eye(n)
    stress, statev = np.zeros(n), point.state()
    strain, temp, t = np.zeros(n), T0, point.start_time
    trace, kinc = Trace(), 0
    for seg in segments:
        target = tr_e @ np.asarray(seg.strain, float)[COMPONENTS[n]]
        start, t_start = strain.copy(), temp
        dtime = seg.duration / cut
        for k in range(1, cut + 1):
            kinc += 1
            new = start + (target - start) * (k / cut) if k < cut else target.copy()
            new_temp = t_start + (seg.temp - t_start) * (k / cut) if k < cut else seg.temp
            args = (props, stress.copy(), statev.copy(), strain.copy(), new - strain, np.array([t, t]), dtime, temp,
                    new_temp - temp, kinc)
            # a point may change its arrays in place: the start is kept apart from what the call receives
            trace.starts.append(tuple(a.copy() if isinstance(a, np.ndarray) else a for a in args))
            stress, statev, tangent = point.call(*args)
            refused = point.refusal() if point.refusal else None
            if refused:
                raise Finding(f"increment {kinc} refused: {refused}")
            stress, statev = np.array(stress, float), np.array(statev, float)
            trace.stress.append(stress.copy())
            trace.tangent.append(None if tangent is None else np.array(tangent, float))
            trace.statev.append(statev.copy())
            trace.strain.append(new.copy())
            strain, temp, t = new, new_temp, t + dtime
        trace.segment_ends.append(len(trace.stress) - 1)
    return trace


def scale_of(values):
    return max((float(np.max(np.abs(v))) for v in values if v is not None and np.size(v)), default=0.0) or 1.0


class Finding(Exception):
    pass


def fail_if(cond, text):
    if cond:
        raise Finding(text)


# ---- the five properties ------------------------------------------------------------
def compared_tangent(point, trace, i):
    """Whether the tangent of increment i is compared: not where the update has a kink, nor for an increment
    without strain (a point on its yield surface has no loading direction there)."""
    return (trace.tangent[i] is not None and trace.starts[i][4].any()
            and not (point.nonsmooth and point.nonsmooth(trace.strain[i])))


def check_units(point):
    worst = 0.0
    for pname, segs in point.path_set().items():
        with point.context(1.0):
            base = drive(point, point.props(1.0), segs, 10)
        s_scale, c_scale = scale_of(base.stress), scale_of(base.tangent)
        classes = {}
        for s in UNIT_SCALES:
            with point.context(s):
                other = drive(point, point.props(s), segs, 10)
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
    return f"worst {worst:.1e}"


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
    for pname, segs in point.path_set().items():
        with point.context(1.0):
            base = drive(point, point.props(1.0), segs, 10)
            for r in frame_rotations(point):
                turned = drive(point, point.props(1.0), segs, 10, turn=r)
                ts, te = turn_matrix(r, False, point.ntens), turn_matrix(r, True, point.ntens)
                s_scale, c_scale = scale_of(base.stress), scale_of(base.tangent)
                for a, b in zip(base.stress, turned.stress):
                    d = np.max(np.abs(b - ts @ a)) / s_scale
                    worst = max(worst, d)
                    fail_if(d > point.frame_tol, f"{pname}: turned stress off by {d:.1e} of its scale")
                for i, (a, b) in enumerate(zip(base.tangent, turned.tangent)):
                    if compared_tangent(point, base, i):
                        d = np.max(np.abs(b - ts @ a @ np.linalg.inv(te))) / c_scale
                        worst_c = max(worst_c, d)
                        fail_if(d > point.frame_tangent_tol, f"{pname}: turned tangent off by {d:.1e} of its scale")
    text = f"stress {worst:.1e}, tangent {worst_c:.1e}"
    if not point.isotropic:
        text = f"about axis 1: {text}; general turns excepted: {point.general_turns or 'no reason named'}"
    return text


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
    strain follows from the point."""
    if point.ntens == 3:
        return None
    out = []
    for seg in segments:
        strain = np.zeros(6)
        strain[COMPONENTS[point.ntens]] = np.asarray(seg.strain, float)[COMPONENTS[point.ntens]]
        out.append(Segment(strain, seg.temp, seg.duration))
    return out


def reference_ends(point, props, segments):
    """The row's reference at the ends of the segments, in the point's components, or None."""
    if point.reference is None:
        return None
    full = full_segments(point, segments)
    ref = None if full is None else point.reference(props, full)
    return None if ref is None else np.asarray(ref, float)[:, COMPONENTS[point.ntens]]


def falling(errors, floor):
    """Whether each error is below the one of the coarser cut (or both at most the floor)."""
    return all(not (b >= a and b > floor) for a, b in zip(errors, errors[1:]))


def check_increments(point):
    notes, unreferenced = [], []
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
            ref = reference_ends(point, props, segs)
            fail_if(ref is None and not point.no_reference,
                    f"{pname}: path-dependent, and the table names neither a reference nor why it has none")
            if ref is None:
                unreferenced.append(pname)
            floor = point.cut_floor
            if ref is not None:
                # each cut against the reference: the differences fall as the cut is refined, the finest close
                ends = [segment_end_stresses(drive(point, props, segs, n)) for n in CUTS]
                scale = scale_of([ref])
                diffs = [np.max(np.abs(a - ref)) / scale for a in ends]
                listed = ", ".join(f"{x:.1e}" for x in diffs)
                fail_if(not falling(diffs, floor), f"{pname}: no convergence to the reference as the cut is "
                                                   f"refined: 1, 10, 100, 1000 increments differ from it by {listed}")
                fail_if(diffs[-1] > point.reference_tol,
                        f"{pname}: the cuts converge off the reference: 1, 10, 100, 1000 increments differ from it "
                        f"by {listed} of the stress")
                notes.append(f"{pname} {diffs[-1]:.0e} from its reference")
            if ref is None or point.state_compared:
                # each cut against the finest (the state entries named, also where the stress has a reference):
                # the differences fall as the cut is refined. Two cuts that end alike to rounding (a criterion
                # passed at the same point of both grids, which nest) are one sample of the convergence, not a
                # stall: the coarser of them is left out
                ends = [segment_end_stresses(drive(point, props, segs, n), point.state_compared) for n in CUTS]
                scale = scale_of(ends)
                diffs = [np.max(np.abs(a - ends[-1])) / scale for a in ends[:-1]]
                apart = [d for d, a, b in zip(diffs, ends, ends[1:]) if np.max(np.abs(a - b)) > 1e-13 * scale]
                fail_if(not falling(apart, floor),
                        f"{pname}: no convergence as the cut is refined: 1, 10, 100 increments differ from "
                        f"1000 by " + ", ".join(f"{x:.1e}" for x in diffs))
                if ref is None:
                    notes.append(f"{pname} {diffs[-1]:.0e}")
    text = "; ".join(notes[:2])
    if unreferenced:
        which = "" if len(unreferenced) == len(point.path_set()) else f" on {', '.join(unreferenced)}"
        text += f" (no reference{which}: {point.no_reference}; compared with its finest cut)"
    return text


def central_tangent(point, args, h):
    props, stress, statev, stran, dstran = args[:5]
    n = point.ntens
    c = np.zeros((n, n))
    for k in range(n):
        e = np.zeros(n)
        e[k] = h
        plus = point.call(props, stress.copy(), statev.copy(), stran.copy(), dstran + e, *args[5:])[0]
        minus = point.call(props, stress.copy(), statev.copy(), stran.copy(), dstran - e, *args[5:])[0]
        c[:, k] = (np.asarray(plus) - np.asarray(minus)) / (2 * h)
    return c


def check_tangent(point):
    worst = 0.0
    for pname, segs in point.path_set().items():
        with point.context(1.0):
            props = point.props(1.0)
            trace = drive(point, props, segs, 10)
            if all(t is None for t in trace.tangent):
                return "n/a"
            for i in trace.segment_ends:
                if not compared_tangent(point, trace, i):
                    continue
                args = trace.starts[i]
                fd = central_tangent(point, args, point.fd_step * point.amplitude)
                got = trace.tangent[i]
                d = np.max(np.abs(got - fd)) / max(np.max(np.abs(fd)), 1e-300)
                worst = max(worst, d)
                fail_if(d > point.tangent_tol, f"{pname}: tangent differs from central differences by {d:.1e}")
    return f"worst {worst:.1e}"


def loop_work(point, props, segs, cut):
    trace = drive(point, props, segs, cut)
    stress = [np.zeros(point.ntens)] + trace.stress
    strain = [np.zeros(point.ntens)] + trace.strain
    work = sum(0.5 * (stress[i] + stress[i + 1]) @ (strain[i + 1] - strain[i]) for i in range(len(trace.stress)))
    return work, scale_of(trace.stress) * scale_of(trace.strain)


def check_energy(point):
    """The work on each closed loop, cut into 100, 200 and 400 increments a segment and extrapolated to an
    infinitely fine cut by the rate at which the sums change (Richardson's way, the order estimated); the
    allowance is rounding and a fifth of the extrapolation's step."""
    worst = 0.0
    with point.context(1.0):
        props = point.props(1.0)
        for segs in closed_loops(point.elastic, point.isochoric):
            (coarse, scale), (mid, _), (fine, _) = (loop_work(point, props, segs, n) for n in (100, 200, 400))
            d1, d2 = coarse - mid, mid - fine
            if d1 * d2 > 0 and abs(d2) < abs(d1):
                step = d2 / (d1 / d2 - 1)
                limit, allowed = fine - step, 1e-10 * scale + 0.2 * abs(step)
            else:
                limit, allowed = fine, 1e-10 * scale + abs(d2)
            worst = min(worst, limit / scale)
            fail_if(limit < -allowed, f"a closed loop does work {limit / scale:.2e} of its scale (energy created)")
    return f"loop work {worst:.1e}"


CHECKS = {"units": check_units, "frames": check_frames, "increments": check_increments,
          "tangent": check_tangent, "energy": check_energy}


def examine(point, properties=PROPERTIES):
    """Each property's outcome: (status, text); status passed, excepted, failed or n/a."""
    out = {}
    for prop in properties:
        if prop == "frames" and not point.isotropic and prop not in point.exceptions:
            if not point.axis1:
                out[prop] = ("failed", "not isotropic and no exception named")
                continue
            if not point.general_turns:
                out[prop] = ("failed", "turned about axis 1 only, and no reason named why not in general")
                continue
        try:
            text = CHECKS[prop](point)
            status = "n/a" if text == "n/a" else "passed"
        except Finding as f:
            status, text = "failed", str(f)
        except Exception as e:       # a refusal or a crash of a call is a finding too
            status, text = "failed", f"{type(e).__name__}: {e}"
        if prop in point.notes and status != "n/a":
            text = f"{text} ({point.notes[prop]})"
        if prop in point.exceptions:
            text = f"{point.exceptions[prop]} [{'fails' if status == 'failed' else 'passes'}: {text}]"
            status = "excepted"
        out[prop] = (status, text)
    return out


def undriven(points, namespace):
    """The material points of a namespace that no row of the table drives."""
    names = [n for n in dir(namespace) if n.startswith(POINT_PREFIXES)]
    driven = {r for p in points for r in p.routines}
    return sorted(set(names) - driven)


def report(results, stream=sys.stdout):
    for name, out in results.items():
        print(name, file=stream)
        for prop in PROPERTIES:
            if prop in out:
                status, text = out[prop]
                print(f"    {prop:<11}{status:<9}{text}", file=stream)


@contextlib.contextmanager
def native_output_silenced():
    """Standard output of the native code (the traces some laws always write) goes nowhere meanwhile."""
    sys.stdout.flush()
    saved, devnull = os.dup(1), os.open(os.devnull, os.O_WRONLY)
    os.dup2(devnull, 1)
    try:
        yield
    finally:
        os.dup2(saved, 1)
        os.close(saved)
        os.close(devnull)
