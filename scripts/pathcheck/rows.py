"""The row types of the table: a material point and how to drive it (Point), its failure modes (Onset) and damage
(Damage), the exceptions of its properties (Excepted), and what it answers beside its stress or as a block
(Thickness, Block, Counts, and what each output a host reads must hold: Held, Copied; a row without one is n/a in
that property)."""
import contextlib
import dataclasses
from typing import Callable, Optional

from .paths import canonical_paths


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
        rise negative) but, being no damage, may still grow below the peak (an index of the trial stress)
    probes(props, mode name): strains (Nye) added one by one to the unloaded strain and taken off again, each loading
        stiffness terms the mode degrades or leaves (a shear after a fibre failure) below any further failure
    held(props, mode name, statev, strain): the stress (Nye) at a strain of the damage the state holds, from the law's
        equations, where the degraded stiffness depends on how far the mode was loaded (else `degraded` gives it)"""
    entries: Callable
    modes: tuple
    past: float = 1.3
    degraded: Optional[Callable] = None
    records: Optional[Callable] = None
    probes: Optional[Callable] = None
    held: Optional[Callable] = None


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
        its axes, under which it is the same material): the point is turned by these instead
    columns: for the tangent property, (point, trace, i) -> the columns of the tangent (of the point's components,
        from 0) the reason concerns at increment i, or None for all: where it holds, the other columns are compared
        with central differences as anywhere else"""
    reason: str
    scope: str = "every path"
    holds: Optional[Callable] = None
    claim: Optional[Callable] = None
    claim_tol: float = 1e-9
    claimed: str = ""
    symmetries: tuple = ()
    columns: Optional[Callable] = None

    def whole(self):
        """Whether the property is not judged at all: excepted throughout, with no claim to check and no column
        left to compare."""
        return self.holds is None and self.claim is None and not self.symmetries and self.columns is None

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


@dataclasses.dataclass(frozen=True)
class Held:
    """What an output a host reads beside the stress must hold, for the outputs property.

    what: in words
    value(point, props, trace, i, given): the value it must hold after increment i of a driven path (given: the
        value the call handed the point, None for an output only), from the trace and the row's constants, or
        None where it is not compared
    level: the value reads the row's level: compared along the level's paths at its amplitude
    tol: how far from it, a share of the largest the output's own part (its value less the one handed in) reaches
        on a path; None: the row's level tolerance (at least 1e-9)"""
    what: str
    value: Callable
    level: bool = False
    tol: Optional[float] = None


@dataclasses.dataclass(frozen=True)
class Copied:
    """The state entries a point writes from its stress, for the outputs property: copied(point, trace, i) -> entry
    (counted from 1) -> the value it must hold after increment i; every other entry comes back as it was handed in
    (the row is driven from a state of sentinels, but for the entries `kept`, counted from 1: the point's inputs, as
    the row's state holds them)."""
    what: str
    copied: Callable
    kept: tuple = ()


@dataclasses.dataclass
class Point:
    """One row of the table: a material point (or one law of it) and how to drive it.

    call(props, stress, statev, stran, dstran, time, dtime, temp, dtemp, kinc)
        -> (stress, statev, tangent or None): one increment, as the host calls it (a drive.Answer where it also
        answers what the host reads beside the stress)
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
    outputs: what each output a host reads beside the stress must hold (name -> Held; "state" -> Copied), over
        what the face's outputs hold (points.outputs), which the table fills in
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
    # what the point answers beside its stress, or as a block
    thickness: Optional[Thickness] = None
    block: Optional[Block] = None
    counts: Optional[Counts] = None
    outputs: Optional[dict] = None           # output -> what it holds (Held, Copied), where not the face's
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
