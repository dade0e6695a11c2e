#!/usr/bin/env python3
"""The machinery of the path check of the material points: the row type of its table, the canonical paths,
the driver that hands the state back every increment, and the eight properties.

Each point is driven as a host drives it: its state (stress and state
variables) is handed back at every increment, along a few canonical strain
paths (uniaxial, biaxial, shear, a mixed one, a cycle with unloading and
reversal, a temperature or a fatigue history where the point has one, and
histories of the row's own). A call that records a refusal on these paths is
a finding. Eight properties are checked:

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
                transversely isotropic about axis 1 in turns about axis 1,
                an orthotropic one by the half turns about its axes
    increments  an elastic point gives the same stress however a path is
                cut; a path-dependent point converges as the cut is refined
                (1, 10, 100, 1000 increments a segment, the segment's time
                held): to its reference where the table gives one (the
                differences from the reference falling, the finest within
                the row's tolerance of it, or the reference's own where it is
                itself an approximation), else to its finest cut (the
                differences of 1, 10 and 100 from 1000 falling, two cuts
                that end alike to rounding counted once: the grids nest, so
                a criterion may pass at the same point of both); a point
                exact on a proportional path gives the same stress in 1 and
                100 increments (1e-6)
    tangent     a returned tangent matches central differences of the
                point's own update at every increment (1e-6), where the
                update is smooth: not at a kink the table names, nor for an
                increment without strain, nor where the forward and the
                backward difference part by 1e-3 of the stiffness (the update
                jumps or bends within the step: such increments are counted)
    energy      a closed loop in the elastic range does no negative work
                beyond rounding and the error of the trapezoidal sum (the
                work of finer and finer cuts, extrapolated to the limit)
    level       along the paths of the row's elastic amplitude every
                increment's stress is the row's elastic level, its stiffness
                from the constants times the strain or the closed form of its
                nonlinear elastic law (1e-9 of the stress, or the row's
                tolerance), so that a level 0.1 % off fails
    onset       each failure mode of the row, driven radially: coarsely to
                the increment the state first holds the failure in, then
                across that increment in 200 steps; the criterion's closed
                form on the last intact stress lies below 1 and within 0.1 %
                of it, so that a failure 0.5 % late or early fails
    healing     each damage mode loaded to 1.3 times where it failed,
                unloaded to 5 % and reloaded: the damage entries never fall,
                every stress from the peak down is the peak's times the
                strain's share of the peak (the degraded secant, 1e-9), and
                the unloaded stress is the degraded stiffness's where the
                table gives it

A property a row is excepted from is excepted only where the exception's reason
holds, which the table says (Excepted): the tangent on the increments it names,
the frames on the increments of a path and its turned copy it names, the cuts
of a path it names; elsewhere the property is judged as for any row, and where
the exception holds what its reason claims is checked instead where the table
gives the claim (a secant: the tangent times the total strain is the stress; a
point without a unit: the same stress in every unit; a law whose loops do work:
the work of that law).

A path-dependent row names its reference (the stress at the ends of a path's
segments from the model's own equations, independent of the point: a closed
form, or a second integration) or why it has none; a row that names neither
fails its increments property. Every row names its elastic level or why it has
none, else it fails its level property. The references and the levels are
scripts/pathcheck_references.py, the table scripts/pathcheck_points.py, the
runner scripts/pathcheck.py. Three properties more read what a point answers beside its stress (a plane-stress
face's thickness strain, the counts of a fatigue history) or how a block of points answers: they are
scripts/pathcheck_outputs.py. A row that repeats another's point to drive one of those examines only them
(`only`).
"""
import contextlib
import dataclasses
import os
import pathlib
import sys
from typing import Callable, Optional

import numpy as np

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import pathcheck_references as refs  # noqa: E402
PROPERTIES = ("units", "frames", "increments", "tangent", "energy", "level", "onset", "healing")
# what a point answers beside its stress, or as a block: scripts/pathcheck_outputs.py
OUTPUT_PROPERTIES = ("thickness", "blocks", "counts")
PROPERTIES += OUTPUT_PROPERTIES
# The material points of a namespace: the routines a host calls per integration point.
POINT_PREFIXES = ("umat_", "vumat_", "usermat_", "upermat_", "hypela_")
UNIT_SCALES = (1e-3, 1e3)
CUTS = (1, 10, 100, 1000)
T0 = 293.15

# ---- frames -----------------------------------------------------------------------
sys.path.insert(0, str(HERE.parent))
from support.frames import rotation, turned_strain, turned_stress  # noqa: E402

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
class Onset:
    """A failure mode of a point and where it starts, for the onset and healing properties.

    direction(props): the strain (Nye, engineering shears) of a radial path that meets the mode near 1 times it
        (a path that stays elastic up to the mode: the stress along axis k alone where the direction is the
        compliance's column k times the strength)
    index(props): the mode's criterion in closed form, a function of a stress (Nye, six components): 1 at onset
    failed(statev): whether the state holds the failure
    reach: how far (a multiple of the direction) the coarse search looks for the onset"""
    name: str
    direction: Callable
    index: Callable
    failed: Callable
    reach: float = 1.57


@dataclasses.dataclass
class Damage:
    """The damage of a point, for the healing property.

    entries(statev): the state entries that hold damage, each of which may never fall (a residual factor counted
        negative)
    modes: the failure modes (Onset) a path loads past, unloads from and reloads to
    past: the peak of such a path, a multiple of the strain where the coarse search finds the mode failed
    degraded(props, mode name): the secant stiffness (Nye, 6 x 6) the mode leaves, from the constants, or None
    records(statev): further entries that may never fall (running maxima counted positive, a flag that may never
        rise negative) but, being no damage, may still grow below the peak (an index of the trial stress)"""
    entries: Callable
    modes: tuple
    past: float = 1.3
    degraded: Optional[Callable] = None
    records: Optional[Callable] = None


@dataclasses.dataclass
class Excepted:
    """An exception of one property of a row: why the property does not hold, where that reason holds, and what
    the reason claims there, which is checked there instead (an exception holds only where its reason does).

    reason: why the property does not hold
    scope: where the reason holds, in words ("every path" where it holds throughout)
    holds: where it holds, for the properties judged piece by piece; None where it holds throughout:
        tangent     (point, trace, i) -> whether increment i of a driven path is excepted
        frames      (point, trace, turned, i) -> whether increment i of a path and of its turned copy is excepted
        increments  (point, cut, segments) -> whether the cut (increments a segment) of a path is left out
    claim: what the reason claims, checked where the exception holds:
        tangent     (point, trace, i) -> how far (a share of the stress or of the tangent) increment i misses it
        units       (point, base, other, s) -> how far the path in a unit x s misses it (base: in the base unit)
        energy      (point, props, loop) -> how far the work of a closed loop misses it
    claim_tol: how far the claim may be missed; claimed: the claim in words, or the property that checks it
    symmetries: for the frames property, the turns the reason leaves out (an orthotropic point's half turns about
        its axes, under which it is the same material): the point is turned by these instead"""
    reason: str
    scope: str = "every path"
    holds: Optional[Callable] = None
    claim: Optional[Callable] = None
    claim_tol: float = 1e-9
    claimed: str = ""
    symmetries: tuple = ()

    def whole(self):
        """Whether the property is not judged at all: excepted throughout, with no claim to check."""
        return self.holds is None and self.claim is None and not self.symmetries

    def text(self):
        out = f"{self.reason} (where: {self.scope})"
        return f"{out}; {self.claimed}" if self.claimed else out


def excepted(point, prop):
    """The row's exception of a property as an Excepted (a bare reason holds on every path), or None."""
    exc = point.exceptions.get(prop)
    return Excepted(exc) if isinstance(exc, str) else exc


def narrowed(point, prop):
    """The row's exception of a property where the check itself honours it (a scope or a claim), or None."""
    exc = excepted(point, prop)
    return None if exc is None or exc.whole() else exc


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
    exceptions: property -> its exception (Excepted: why, where the reason holds and what it claims there; a bare
        reason holds on every path)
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
    histories(a): further named paths of amplitude a the row is driven along (temperatures of regimes of its own)
    level(props, strain, temp): the stress (Nye, 6) over the row's elastic range from its constants, independently
        of the point (C eps, or the closed form of a nonlinear elastic law); level_amplitude: the amplitude of the
        paths it is compared on (the elastic one unless given); level_tol: how far from it (a share of the
        stress); level_paths: the paths it holds on (all unless given); no_level: why a row has none
    onsets: the failure modes whose onset the row is driven through (Onset)
    damage: what of its state holds damage that may never heal, and the modes that load it (Damage)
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
    histories: Optional[Callable] = None     # amplitude -> further named paths
    level: Optional[Callable] = None         # (props, strain, temp) -> the stress over the elastic range
    level_amplitude: Optional[float] = None  # the amplitude of the paths the level is compared on
    level_tol: float = 1e-9                  # the level's distance from the point, a share of the stress
    level_paths: Optional[tuple] = None      # the paths the level holds on, where not all
    no_level: str = ""                       # why the row has no elastic level
    onsets: tuple = ()                       # failure modes driven through their onset (Onset)
    damage: Optional[Damage] = None          # damage that may not heal
    # what the point answers beside its stress, or as a block (pathcheck_outputs: Thickness, Block, Counts)
    thickness: Optional[object] = None
    block: Optional[object] = None
    counts: Optional[object] = None
    only: tuple = ()                         # the properties the row is examined by, where not all
    only_why: str = ""                       # why not the others (another row examines them)

    def context(self, s=1.0):
        return self.records(s) if self.records else contextlib.nullcontext()

    def path_set(self, amplitude=None):
        a = self.amplitude if amplitude is None else amplitude
        paths = canonical_paths(a, self.temperature, self.isochoric, self.fatigue)
        if self.histories:
            paths.update(self.histories(a))
        if self.paths is not None:
            paths = {k: v for k, v in paths.items() if k in self.paths}
        return paths


class Trace:
    """Every increment of a driven path: its end, and what its start was (to run it again)."""

    def __init__(self, props, statev):
        self.props, self.statev0 = props, statev
        self.stress, self.tangent, self.statev, self.strain, self.temp = [], [], [], [], []
        self.times, self.dtimes = [], []
        self.segment_ends = []

    def start(self, i):
        """The arguments of increment i's call, as the driver made them."""
        n = len(self.stress[i])
        stress, statev, strain, temp = ((np.zeros(n), self.statev0, np.zeros(n), T0) if i == 0 else
                                        (self.stress[i - 1], self.statev[i - 1], self.strain[i - 1], self.temp[i - 1]))
        t = self.times[i]
        return (self.props, stress.copy(), statev.copy(), strain.copy(), self.strain[i] - strain, np.array([t, t]),
                self.dtimes[i], temp, self.temp[i] - temp, i + 1)

    def strained(self, i):
        """Whether increment i has a strain increment."""
        return bool((self.strain[i] != (self.strain[i - 1] if i else 0.0)).any())


def drive(point, props, segments, cut, turn=None):
    """Drive `point` along `segments`, each cut into `cut` increments (or cut[k] the k-th segment); the host hands
    the state back."""
    n = point.ntens
    tr_e = turn_matrix(turn, True, n) if turn is not None else np.eye(n)
    stress, statev = np.zeros(n), point.state()
    strain, temp, t = np.zeros(n), T0, point.start_time
    trace, kinc = Trace(props, statev.copy()), 0
    cuts = [cut] * len(segments) if np.ndim(cut) == 0 else list(cut)
    for seg, cut in zip(segments, cuts):
        target = tr_e @ np.asarray(seg.strain, float)[COMPONENTS[n]]
        start, t_start = strain.copy(), temp
        dtime = seg.duration / cut
        for k in range(1, cut + 1):
            kinc += 1
            new = start + (target - start) * (k / cut) if k < cut else target.copy()
            new_temp = t_start + (seg.temp - t_start) * (k / cut) if k < cut else seg.temp
            # a point may change its arrays in place: it receives copies of what the trace keeps
            stress, statev, tangent = point.call(props, stress.copy(), statev.copy(), strain.copy(), new - strain,
                                                 np.array([t, t]), dtime, temp, new_temp - temp, kinc)
            refused = point.refusal() if point.refusal else None
            if refused:
                raise Finding(f"increment {kinc} refused: {refused}")
            stress, statev = np.array(stress, float), np.array(statev, float)
            trace.stress.append(stress)
            trace.tangent.append(None if tangent is None else np.array(tangent, float))
            trace.statev.append(statev)
            trace.strain.append(new)
            trace.temp.append(new_temp)
            trace.times.append(t)
            trace.dtimes.append(dtime)
            strain, temp, t = new, new_temp, t + dtime
        trace.segment_ends.append(len(trace.stress) - 1)
    return trace


def scale_of(values):
    """The largest magnitude in a list of arrays (None and empty ones left out), or 1 where there is none."""
    arrays = [v for v in values if v is not None and np.size(v)]
    if not arrays:
        return 1.0
    try:
        largest = float(np.max(np.abs(np.asarray(arrays, float))))
    except ValueError:           # arrays of different shapes
        largest = max(float(np.max(np.abs(v))) for v in arrays)
    return largest or 1.0


class Finding(Exception):
    pass


def fail_if(cond, text):
    if cond:
        raise Finding(text)


# ---- the five properties ------------------------------------------------------------
def compared_tangent(point, trace, i):
    """Whether the tangent of increment i is compared: not where the update has a kink, nor for an increment
    without strain (a point on its yield surface has no loading direction there)."""
    return (trace.tangent[i] is not None and trace.strained(i)
            and not (point.nonsmooth and point.nonsmooth(trace.strain[i])))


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


# the half turns about the axes: an orthotropic point is the same material under each
HALF_TURNS = tuple(rotation(axis, np.pi) for axis in ([1.0, 0.0, 0.0], [0.0, 1.0, 0.0], [0.0, 0.0, 1.0]))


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


KINK = 1e-3      # forward and backward differences this far apart (a share of the stiffness): not differentiable


def central_tangent(point, args, h, stress_at=None):
    """Central differences of the update of an increment; with the increment's own stress, also whether the
    forward and the backward difference part (the update has a kink or a jump within the step)."""
    props, stress, statev, stran, dstran = args[:5]
    n = point.ntens
    c, forward, backward = np.zeros((n, n)), np.zeros((n, n)), np.zeros((n, n))
    for k in range(n):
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
    exc, claimed, claim_worst = narrowed(point, "tangent"), 0, 0.0
    for pname, segs in point.path_set().items():
        with point.context(1.0):
            props = point.props(1.0)
            trace = drive(point, props, segs, 10)
            if all(t is None for t in trace.tangent):
                return "n/a"
            for i in range(len(trace.stress)):
                if exc is not None and trace.tangent[i] is not None and (exc.holds is None
                                                                          or exc.holds(point, trace, i)):
                    # where the exception holds, what its reason claims instead
                    d = exc.claim(point, trace, i) if exc.claim else 0.0
                    claim_worst, claimed = max(claim_worst, d), claimed + 1
                    fail_if(d > exc.claim_tol, f"{pname}: increment {i + 1}, excepted ({exc.scope}): its tangent "
                                               f"misses what the exception claims ({exc.claimed}) by {d:.1e}")
                    continue
                if not compared_tangent(point, trace, i):
                    continue
                fd, kinked = central_tangent(point, trace.start(i), point.fd_step * point.amplitude, trace.stress[i])
                if kinked:
                    kinks += 1
                    continue
                got = trace.tangent[i]
                d = np.max(np.abs(got - fd)) / max(np.max(np.abs(fd)), 1e-300)
                worst = max(worst, d)
                compared += 1
                fail_if(d > point.tangent_tol, f"{pname}: increment {i + 1}: tangent differs from central differences "
                                               f"by {d:.1e}")
    text = f"worst {worst:.1e} over {compared} increments" + (f" ({kinks} at a kink of the update)" if kinks else "")
    if exc is not None:
        text += (f"; {claimed} increments excepted ({exc.scope}: {exc.reason})"
                 + (f", its claim ({exc.claimed}) held to {claim_worst:.0e}" if exc.claim else ""))
    return text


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


def full_stress(point, stress):
    """A stress of the point's components in all six (those it has not 0)."""
    out = np.zeros(6)
    out[COMPONENTS[point.ntens]] = stress
    return out


def level_at(point, props, strain, temp, level=None):
    """The row's elastic level at a strain of its components: plane stress with the thickness strain of a zero
    sigma33, plane strain and axial symmetry with 13 and 23 held at 0."""
    level = level or point.level
    if point.ntens == 3:
        return refs.plane_stress_level(level, props, strain, temp)
    return level(props, full_stress(point, strain), temp)[COMPONENTS[point.ntens]]


def check_level(point):
    """Every increment of each path of the row's level amplitude against the stress of its elastic law."""
    if point.level is None:
        fail_if(not point.no_level, "the table names neither the row's elastic level nor why it has none")
        return f"n/a: {point.no_level}"
    worst = 0.0
    amplitude = point.level_amplitude or point.elastic
    with point.context(1.0):
        props = point.props(1.0)
        for pname, segs in point.path_set(amplitude).items():
            if point.level_paths is not None and pname not in point.level_paths:
                continue
            trace = drive(point, props, segs, 10)
            want = [level_at(point, props, e, t) for e, t in zip(trace.strain, trace.temp)]
            off = [np.max(np.abs(got - ref)) for got, ref in zip(trace.stress, want)]
            i = int(np.argmax(off))
            d = off[i] / scale_of(want)
            worst = max(worst, d)
            fail_if(d > point.level_tol, f"{pname}: increment {i + 1}: the stress is off its elastic level by {d:.1e} "
                                         f"of its scale")
    return f"worst {worst:.1e} at amplitude {amplitude:g}"


COARSE = 29               # increments up to the reach of a mode: its onset (near 1) falls between two of them


def coarse_onset(point, props, onset):
    """The mode's direction and the first of COARSE increments along it up to its reach where the state holds the
    failure (counted from 0: the increments before it are intact)."""
    direction = np.asarray(onset.direction(props), float)
    trace = drive(point, props, [Segment(onset.reach * direction)], COARSE)
    hit = next((i for i, sv in enumerate(trace.statev) if onset.failed(sv)), None)
    fail_if(hit is None, f"{onset.name}: no failure up to {onset.reach:g} times the mode's direction")
    return direction, hit


ONSET_STEPS = 200          # increments across the coarse increment where a mode fails
ONSET_TOL = 1e-3           # how far below 1 the index of the last intact stress may lie


def check_onset(point):
    """Each mode driven radially, finely (a fraction 1/200 of a coarse step) across where it fails: the index of
    the criterion, in closed form, on the stress of the last increment before the state holds the failure lies
    below 1 and within 0.1 % of it, so that a mode that fails late or early fails the property."""
    if not point.onsets:
        return "n/a"
    notes = []
    with point.context(1.0):
        props = point.props(1.0)
        for onset in point.onsets:
            # the coarse increments before the failure again, then the one it failed in cut into ONSET_STEPS
            direction, hit = coarse_onset(point, props, onset)
            before, after = onset.reach * hit / COARSE, onset.reach * (hit + 1) / COARSE
            segs = [Segment(before * direction), Segment(after * direction)] if hit else [Segment(after * direction)]
            trace = drive(point, props, segs, [hit, ONSET_STEPS] if hit else [ONSET_STEPS])
            hit = next((i for i, sv in enumerate(trace.statev) if onset.failed(sv)), None)
            fail_if(hit is None, f"{onset.name}: the fine path does not fail where the coarse one did")
            fail_if(hit == 0, f"{onset.name}: failed in the path's first increment")
            index = onset.index(props)(full_stress(point, trace.stress[hit - 1]))
            fail_if(index >= 1.0, f"{onset.name}: fails late: the index of the stress one increment before the "
                                  f"failure is already {index:.5f}")
            fail_if(index < 1.0 - ONSET_TOL, f"{onset.name}: fails early: at an index of {index:.5f} of the last "
                                             f"intact stress (steps of {(after - before) / after / ONSET_STEPS:.0e})")
            notes.append(f"{onset.name} {index:.6f}")
    return "index before failure: " + ", ".join(notes)


def check_healing(point):
    """Each damage mode loaded past its failure, unloaded to 5 % and reloaded: the damage entries never fall; the
    stress of every increment after the peak with the peak's damage is the peak's scaled by the strain (a secant
    through the origin: the stiffness stays the degraded one); and where the row gives it, the unloaded stress is
    the degraded stiffness's."""
    if point.damage is None:
        return "n/a"
    dmg, notes = point.damage, []
    with point.context(1.0):
        props = point.props(1.0)
        for onset in dmg.modes:
            direction, hit = coarse_onset(point, props, onset)
            peak = dmg.past * onset.reach * (hit + 1) / COARSE * direction
            trace = drive(point, props, [Segment(peak), Segment(0.05 * peak), Segment(peak)], 20)
            entries = [np.asarray(dmg.entries(sv), float) for sv in trace.statev]
            held = [np.append(e, dmg.records(sv) if dmg.records else []) for e, sv in zip(entries, trace.statev)]
            for i in range(1, len(held)):
                fell = held[i - 1] - held[i] > 1e-12 * np.maximum(np.abs(held[i - 1]), 1.0)
                fail_if(fell.any(), f"{onset.name}: increment {i + 1}: damage entries {list(np.flatnonzero(fell))} "
                                    f"fall (the damage heals)")
            top = trace.segment_ends[0]
            fail_if(not onset.failed(trace.statev[top]), f"{onset.name}: not failed at the path's peak")
            s_peak, e_peak = trace.stress[top], trace.strain[top]
            k = int(np.argmax(np.abs(e_peak)))
            scale, worst = scale_of([s_peak]), 0.0
            for i in range(top + 1, len(trace.stress)):
                grew = np.max(np.abs(entries[i] - entries[top]) / np.maximum(np.abs(entries[top]), 1.0))
                fail_if(grew > 1e-12, f"{onset.name}: increment {i + 1}: the damage grows below the peak")
                d = np.max(np.abs(trace.stress[i] - trace.strain[i][k] / e_peak[k] * s_peak)) / scale
                worst = max(worst, d)
                fail_if(d > 1e-9, f"{onset.name}: increment {i + 1}: the stress below the peak is off the peak's "
                                  f"secant by {d:.1e} of the stress (the stiffness heals)")
            unloaded = trace.segment_ends[1]
            intact = level_at(point, props, e_peak, T0)[k] if point.level else np.nan
            text = (f"{onset.name}: the secant {s_peak[k] / intact:.3g} of the intact one from the peak down "
                    f"({worst:.0e})")
            c = dmg.degraded(props, onset.name) if dmg.degraded else None
            if c is not None:
                want = level_at(point, props, trace.strain[unloaded], T0, level=lambda p, e, t: c @ e)
                d = np.max(np.abs(trace.stress[unloaded] - want)) / scale_of([want])
                fail_if(d > 1e-9, f"{onset.name}: the unloaded stress is off the degraded stiffness's by {d:.1e}")
                text += f", the degraded stiffness's ({d:.0e})"
            notes.append(text)
    return "; ".join(notes)


CHECKS = {"units": check_units, "frames": check_frames, "increments": check_increments,
          "tangent": check_tangent, "energy": check_energy, "level": check_level, "onset": check_onset,
          "healing": check_healing}


# the properties that judge an exception's scope piece by piece, and those that check what it claims
SCOPED, CLAIMED = ("tangent", "frames", "increments"), ("tangent", "units", "energy")


def misread_exception(exc, prop):
    """What an exception asks that its property cannot honour, or None."""
    if exc.holds is not None and prop not in SCOPED:
        return f"the {prop} property is judged on every path: an exception of it cannot hold on part of one"
    if exc.claim is not None and prop not in CLAIMED:
        return f"the {prop} property checks no claim of an exception"
    if exc.symmetries and prop != "frames":
        return f"the {prop} property turns no frame: an exception of it has no symmetries"
    if exc.holds is None and exc.claim is None and not exc.scope:
        return "the exception says nowhere where its reason holds"
    return None


def output_check(prop):
    """A property of pathcheck_outputs, which builds on this module (imported when the check runs)."""
    def check(point):
        import pathcheck_outputs
        return pathcheck_outputs.CHECKS[prop](point)
    return check


CHECKS.update({prop: output_check(prop) for prop in OUTPUT_PROPERTIES})


def examine(point, properties=PROPERTIES):
    """Each property's outcome: (status, text); status passed, excepted, failed or n/a."""
    out = {}
    for prop in properties:
        if point.only and prop not in point.only:
            out[prop] = ("n/a", point.only_why)
            continue
        exc = excepted(point, prop)
        wrong = misread_exception(exc, prop) if exc is not None else None
        if wrong:
            out[prop] = ("failed", wrong)
            continue
        if prop == "frames" and not point.isotropic and prop not in point.exceptions:
            if not point.axis1:
                out[prop] = ("failed", "not isotropic and no exception named")
                continue
            if not point.general_turns:
                out[prop] = ("failed", "turned about axis 1 only, and no reason named why not in general")
                continue
        try:
            text = CHECKS[prop](point)
            status = "n/a" if text.startswith("n/a") else "passed"
            text = text[len("n/a: "):] if text.startswith("n/a: ") else text
        except Finding as f:
            status, text = "failed", str(f)
        except Exception as e:       # a refusal or a crash of a call is a finding too
            status, text = "failed", f"{type(e).__name__}: {e}"
        if prop in point.notes and status != "n/a":
            text = f"{text} ({point.notes[prop]})"
        if exc is not None and exc.whole():
            # not judged at all: the reason, where it holds, and what the property would say
            text = f"{exc.text()} [{'fails' if status == 'failed' else 'passes'}: {text}]"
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
