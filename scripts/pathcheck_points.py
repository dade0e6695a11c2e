"""The table of the path check (scripts/pathcheck.py): every material point of `toplevel`, how a host
drives it, which of its properties carry a unit, and the exceptions it has: their reasons, where each holds and
what it claims there (pathcheck_core.Excepted).

Property sets are scaled by `s`, the stress unit relative to the base one: moduli, strengths and
yield stresses by s, inverse stresses (as the resin's num) by 1/s, stresses squared (law 4's a0) by s^2,
energies per area (fracture toughnesses) by s with the lengths held. Temperatures, times, strains and
ratios are unchanged. Every point is driven with constants that make it isotropic where it accepts
them, so that the frames property applies in general turns; a point whose constants or criteria single out
axis 1 is driven transversely isotropic about it (E2 = E3, G12 = G13, G23 = E2 / 2(1 + nu23)) and turned
about axis 1; the exceptions name the points that cannot be either. The faces that read nine engineering
constants, and the Shokrieh ply, are driven again (or only) with constants that all differ where their law
reads them apart, so that one read in the place of another changes the stress or the onset.

Every path-dependent row names its reference (pathcheck_references.py: the model's answer along a path from
its own equations) or, in `no_reference`, why it has none; every row its elastic level (its stiffness from the
constants times the strain, or its nonlinear law in closed form) or, in `no_level`, why it has none. A row that
fails names its failure modes (where each starts, by its criterion in closed form) and its damage (the state
entries that may never fall, and the degraded stiffness where it follows from the constants)."""
import contextlib
import dataclasses
import pathlib
import sys

import numpy as np
from scipy.optimize import brentq

import _qwelta as q
import pathcheck_references as refs
from pathcheck_core import HALF_TURNS, T0, Damage, Excepted, Onset, Point, Segment, drive, scale_of

ROOT = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT))
from support.curing_sets import SHIFT, cure_sets  # noqa: E402
from support.shokrieh import ply_props, step_table  # noqa: E402
from support.umat_arguments import umat_args  # noqa: E402

tl = q.toplevel
NYE_TO_CYCLIC = [0, 1, 2, 3, 5, 4]     # cyclic (11, 22, 33, 12, 23, 31) from Nye (11, 22, 33, 12, 13, 23)


def iso9(e, nu):
    """The nine engineering constants (E1, E2, E3, nu12, nu13, nu23, G12, G13, G23) of an isotropic solid."""
    g = e / (2 * (1 + nu))
    return np.array([e, e, e, nu, nu, nu, g, g, g])


def scaled(values, stress=(), inverse=(), squared=()):
    """A property-set maker: the entries at `stress` scale with s, at `inverse` with 1/s, at `squared` with s^2."""
    base = np.array(values, float)

    def make(s):
        p = base.copy()
        p[list(stress)] *= s
        p[list(inverse)] /= s
        p[list(squared)] *= s * s
        return p
    return make


def umat_point(routine, name="PATHCHECK", jstep=True, stress_in_place=False):
    """The call of an implicit (UMAT convention) point: (stress, statev, tangent)."""

    def call(props, stress, statev, stran, dstran, time, dtime, temp, dtemp, kinc):
        args = list(umat_args(stress, statev, stran, dstran, props, time=time, dtime=dtime, temp=temp, dtemp=dtemp,
                              name=name, kinc=kinc, ndi=2 if len(stress) == 3 else 3))
        if not jstep:
            del args[-2]
        out = routine(*args)
        if stress_in_place:
            return args[0], out[0], out[1]
        return out[0], out[1], out[2]
    return call


@contextlib.contextmanager
def records_cleared():
    """The material records and the error record cleared after the point has run."""
    try:
        yield
    finally:
        q.datahandling.deallocall()
        q.errorhandling.rsxerr(1)


# ---- the resin point, one row per law ------------------------------------------------------------
E, NU, XT, NP, DEGR = 3000.0, 0.35, 80.0, 1.0, 0.5
RESIN_SET = [E, NU, 0.0, XT, NP, 0.0, 1.5, 1.0, -0.1]     # E, nu, num, Xt, np, gamma, Xc/Xt, A_woehler, exp_w
RESIN_STRESS = [0, 3, 10, 13]                             # E and Xt of both sets (the second from 10 on)
PLASTIC_SET = [E, E, E / (2 * (1 + NU)), NU, NU, 0.0, XT, 120.0, NP, 1.0, -0.1]   # Et Ec G nut nuc alpha Xt Xc ...
PLASTIC_STRESS = [0, 1, 2, 6, 7, 12, 13, 14, 18, 19]


def two_sets(one):
    return [*one, 293.15, *one, 353.15, DEGR]


def resin_records(law, *, tables=None):
    """The records the resin point reads: the law, its regularisation, a step that is no fatigue step, and the
    curves `tables` sets in the stress unit s."""
    @contextlib.contextmanager
    def records(s):
        md = q.materialdata
        md.modelid = law
        md.regularization = np.array([0.2, 0.0])
        q.shokriehdata.cycleprops = np.zeros((10, 1), order="F")
        if tables:
            tables(md, s)
        try:
            with records_cleared():
                yield
        finally:
            md.modelid = 0
            md.regularization = None
            q.shokriehdata.cycleprops = None
            md.temperatures = md.flowprops = md.secantprops = md.normalprops = md.shearprops = None
            md.alpha1props = md.alpha2props = md.alpha3props = None
    return records


FLOW_STRAIN = np.array([0.0, 0.05, 0.1, 0.5])


def flow_tables(a0, hardening):
    """Law 4's flow curve: a0 (a stress squared) rising linearly with the plastic strain, a1 = 0 (Mises)."""
    def tables(md, s):
        md.temperatures = [293.15, 353.15]
        strain = FLOW_STRAIN
        flow = np.column_stack((strain, a0 * s * s * (1 + hardening * strain), np.zeros(4)))
        md.flowprops = np.array([flow, flow])
        md.nflowdata = 4
    return tables


def pressure_tables(md, s):
    """Law 4's flow curve with a1 = 60 (a stress) and a0 = 2400 (a stress squared): yield in tension 60."""
    md.temperatures = [293.15, 353.15]
    strain = np.array([0.0, 0.05, 0.1, 0.5])
    flow = np.column_stack((strain, 2400.0 * s * s * (1 + 20.0 * strain), np.full(4, 60.0 * s)))
    md.flowprops = np.array([flow, flow])
    md.nflowdata = 4


def secant_tables(md, s):
    md.temperatures = [293.15, 353.15]
    strain = np.array([-0.05, 0.0, 0.01, 0.05])
    flow = np.column_stack((strain, (10 + 100 * strain) * s * s, np.zeros(4)))
    md.flowprops = np.array([flow, flow])
    md.nflowdata = 4
    secant = np.column_stack((strain, np.array([2000.0, 2500.0, 2400.0, 2000.0]) * s))
    md.secantprops = np.array([secant, secant])
    md.nsecantdata = 4


def cubic_tables(md, s):
    md.temperatures = [293.15, 353.15]
    x = np.array([-1.0, 0.0, 1.0])
    for k, alpha in enumerate((6000.0, 2000.0, 1000.0), start=1):
        curve = np.column_stack((x, np.full(3, alpha * s)))
        setattr(md, f"alpha{k}props", np.array([curve, curve]))
        setattr(md, f"nalpha{k}data", 3)


def softening_tables(md, s):
    """Law 7's softening curves (ratios, without a unit): each modulus softens with its strain."""
    md.temperatures = [293.15, 353.15]
    curve = np.column_stack((np.array([-1.0, 0.0, 1.0]), np.array([2000.0, 0.0, 2000.0])))
    md.normalprops = np.array([curve, curve])
    md.nnormaldata = 3
    md.shearprops = np.array([curve, curve])
    md.nsheardata = 3


RESIN = umat_point(tl.umat_resin, name="RESIN", stress_in_place=True)


def resin_state(law):
    """The resin state entries that hold a stress or an energy: the degraded moduli (4; 5 for laws 4 and 7), the
    strain energy density (10), the tensile strength in use (16) and the equivalent fatigue stress (22)."""
    return (4, 5, 10, 16, 22) if law in (4, 7) else (4, 10, 16, 22)


def resin_row(law, props, records, kind, amplitude, elastic, **kw):
    return Point(name=f"umat_resin law {law}", routines=("umat_resin",), call=RESIN, props=props,
                 state=lambda: np.zeros(22), kind=kind, amplitude=amplitude, elastic=elastic, records=records,
                 temperature=True, state_scaled=None if law == 5 else resin_state(law), **kw)


def trace_free(strain):
    """A strain without volume change: |tr eps| enters laws 1-3, which have a kink there."""
    direct = strain[:2] if len(strain) == 3 else strain[:3]      # plane stress: the thickness strain follows
    return abs(direct.sum()) <= 1e-12 * max(np.max(np.abs(strain)), 1e-300) or not strain.any()


SECANT = "returns its secant stiffness, not the derivative of its stress"


# ---- what the exceptions claim, checked where they hold ---------------------------------------------------
def secant_claim(point, trace, i):
    """How far the tangent of increment i times its total strain is from its stress (a share of the path's
    largest stress): 0 for a secant stiffness."""
    return float(np.max(np.abs(trace.tangent[i] @ trace.strain[i] - trace.stress[i]))) / scale_of(trace.stress)


def unit_free_claim(point, base, other, s):
    """How far the stress of a path in a unit x s is from the stress in the base unit (a share of it): 0 for a
    point whose stiffness does not read the properties' unit."""
    return max(float(np.max(np.abs(b - a))) for a, b in zip(base.stress, other.stress)) / scale_of(base.stress)


def level_work_claim(point, props, loop):
    """How far the work of a closed loop (100 increments a segment) is from the work of the row's level along the
    same strains (a share of stress times strain): 0 where the work comes from the law the level writes."""
    trace = drive(point, props, loop, 100)
    strain = np.array([np.zeros(point.ntens)] + trace.strain)

    def work(stress):
        stress = np.array([np.zeros(point.ntens)] + list(stress))
        return float(np.sum(0.5 * (stress[:-1] + stress[1:]) * (strain[1:] - strain[:-1])))
    want = [point.level(props, e, T0) for e in trace.strain]
    return abs(work(trace.stress) - work(want)) / (scale_of(trace.stress) * scale_of(trace.strain))


def secant_everywhere(claim_tol=1e-9, why=""):
    """The tangent of an elastic law given as its secant: excepted on every increment, ddsdde eps = sigma checked
    there."""
    return Excepted(SECANT, "every increment: the law is elastic, its stiffness the secant one" + why,
                    claim=secant_claim, claim_tol=claim_tol, claimed="ddsdde eps = sigma")


ORTHOTROPIC_LEVEL = "its level property holds it to the stiffness of its constants times the strain"
# an orthotropic point is the same material under the half turns about its axes: turned by those
SYMMETRIC_SCOPE = "every turn but the half turns about its axes, by which it is turned"
FAILING = ("it fails where its criterion meets the stress of its nonlinear law, and then follows the degraded "
           "law: no closed form")


def law4_reference(a0, hardening):
    """Law 4 with a1 = alpha = 0 and one modulus in tension and compression is von Mises plasticity with
    sqrt(a0(P)) as its yield stress, P the sum of |d eps_p| (sqrt(3/2) times the equivalent plastic strain)."""
    def moduli(props):
        e, g, nu = props[0], props[2], props[3]
        return g, e / (3 * (1 - 2 * nu))

    def yield_stress(props, plastic):
        return np.sqrt(np.interp(plastic, FLOW_STRAIN, a0 * (1 + hardening * FLOW_STRAIN)))
    return refs.mises_reference(moduli, yield_stress, measure=np.sqrt(1.5), substeps=SUBSTEPS)


SUBSTEPS = 1000     # the substeps a segment of the radial returns that give a turning path its reference
SECANT_AT_ZERO = 2500.0       # law 0's secant modulus at a zero equivalent strain (secant_tables)
CUBIC = (6000.0, 2000.0, 1000.0)
SOFTENING = ([-1.0, 0.0, 1.0], [2000.0, 0.0, 2000.0])


def law0_level(props, strain, temp):
    """Law 0 at a vanishing strain: Lame with its secant modulus at a zero equivalent strain and the Poisson ratio
    of the sign of e11 + 2 e22 (tension from 0)."""
    nu = props[3] if strain[0] + 2 * strain[1] >= 0 else props[4]
    return refs.stiffness(refs.isotropic(SECANT_AT_ZERO, nu)) @ strain


def plastic_level(props, strain, temp):
    """Law 4 below yield: Lame with E and nu of tension (those of compression equal)."""
    return refs.stiffness(refs.isotropic(props[0], props[3])) @ strain


RESIN_LEVELS = {0: dict(level=law0_level, level_amplitude=1e-6, level_tol=1e-8,
                        notes={"level": "its secant table at a zero equivalent strain, compared at 1e-6, where the "
                                        "table's curvature changes the modulus by some 1e-9"}),
                1: dict(level=refs.isotropic_law(1)), 2: dict(level=refs.isotropic_law(2)),
                3: dict(level=refs.isotropic_law(3)), 4: dict(level=plastic_level),
                5: dict(level=refs.devvol_level), 6: dict(level=refs.cubic_level(CUBIC)),
                7: dict(level=refs.softened_orthotropic_level(SOFTENING, SOFTENING))}


# ---- failure onsets: radial paths scaled to meet a mode at 1 ----------------------------------------------
def radial(direction, level, index):
    """A mode's direction: `direction(props)` scaled so that the criterion's closed form, on the stress of the row's
    elastic level along it, reaches 1 at 1 (scipy's brentq)."""
    def make(props):
        d = np.asarray(direction(props), float)
        criterion = index(props)

        def excess(lam):
            return criterion(level(props, lam * d, T0)) - 1.0
        hi = 1e-9
        while excess(hi) < 0:
            hi *= 2
            if hi > 1e9:
                raise ValueError("the criterion is not met along the direction")
        return brentq(excess, 0.0, hi, xtol=1e-15 * hi, rtol=4 * np.finfo(float).eps) * d
    return make


def compliance_column(constants, k, sign=1.0):
    """The strain of a unit stress along Nye component k (a stress path along that component alone)."""
    return lambda props: sign * np.linalg.inv(refs.stiffness(constants(props)))[:, k]


def entry_reached(j, at=1.0):
    """A failure the state holds once its entry j (from 0) has reached `at`."""
    return lambda statev: statev[j] >= at


def entry_set(j):
    """A failure the state holds once its entry j (from 0) is written (no longer 0)."""
    return lambda statev: statev[j] != 0.0


def failed_resin(level):
    """A failed resin of a linear law (laws 1-3 without softening): its stiffness, the columns of its level at unit
    strains, times the residual factor degr (position 21)."""
    def degraded(props, mode):
        return props[20] * np.column_stack([level(props, e, T0) for e in np.eye(6)])
    return degraded


UNIAXIAL = np.array([1.0, -0.3, -0.3, 0.0, 0.0, 0.0])
TRIAXIAL = np.array([1.0, 1.0, 1.0, 0.0, 0.0, 0.0])


def resin_onset(law, label):
    """The resin's failure by Raghava's criterion (its failure index, state 3, reaches 1) or Ha's (its failure flag,
    state 18), along a uniaxial strain (law 7, whose moduli soften each by its own strain so that a uniaxial
    strain never fails it: a triaxial one); Xt at position 4, Xc / Xt at 7, Ha's exponent at 5."""
    level = RESIN_LEVELS[law]["level"]
    if label == "Raghava":
        index, failed = (lambda p: refs.raghava_index(p[3], p[3] * p[6])), entry_reached(2)
    else:
        index, failed = (lambda p: refs.ha_index(p[3], p[3] * p[6], p[4])), entry_reached(17)
    name, direction = ("triaxial", TRIAXIAL) if law == 7 else ("uniaxial", UNIAXIAL)
    return Onset(f"{label}, {name} strain", radial(lambda p: direction, level, index), index, failed)


ITERATED = ("its return is iterated to 1e-12 of the terms of its yield function: the tangent built at the "
            "iterate turns with the frame to some 1e-10 (5e-10 at most seen)")


def resin_rows():
    def nonlinear(law, num=0.0):
        return scaled(two_sets([E, NU, num, XT, NP, 50.0, 1.5, 1.0, -0.1]), stress=RESIN_STRESS, inverse=[2, 12])
    plain = scaled(two_sets(RESIN_SET), stress=RESIN_STRESS)
    plastic = scaled(two_sets(PLASTIC_SET), stress=PLASTIC_STRESS)
    # law 0 with the Poisson ratios of a resin: 0.35 in tension, 0.42 in compression
    switching = scaled(two_sets([*PLASTIC_SET[:4], 0.42, *PLASTIC_SET[5:]]), stress=PLASTIC_STRESS)
    numerical = dict(frame_tangent_tol=1e-8, nonsmooth=trace_free)
    return [
        resin_row(0, switching, resin_records(0, tables=secant_tables), "elastic", 2e-3, 2e-3,
                  frame_tangent_tol=1e-8, **RESIN_LEVELS[0],
                  exceptions={"tangent": secant_everywhere(LAW0_SECANT_TOL, LAW0_SECANT),
                              "frames": Excepted("takes the tension or the compression branch (Poisson ratio and "
                                                 "table) by the sign of e11 + 2 e22, a sign bound to the axes of the "
                                                 "point", "the increments where the strain and its turned copy lie "
                                                 "on either side of e11 + 2 e22 = 0", holds=branches_apart)}),
        resin_row(1, nonlinear(1), resin_records(1), "elastic", 2e-3, 2e-3, **numerical, **RESIN_LEVELS[1]),
        resin_row(2, nonlinear(2), resin_records(2), "elastic", 2e-3, 2e-3, **numerical, **RESIN_LEVELS[2]),
        resin_row(3, nonlinear(3, num=1e-4), resin_records(3), "elastic", 2e-3, 2e-3, **numerical,
                  **RESIN_LEVELS[3]),
        resin_row(4, plastic, resin_records(4, tables=flow_tables(2500.0, 20.0)), "exact", 0.03, 5e-3,
                  frame_tangent_tol=5e-9, notes={"frames": ITERATED}, reference=law4_reference(2500.0, 20.0),
                  reference_tol=1e-10, **RESIN_LEVELS[4]),
        Point(name="umat_resin law 4, pressure-dependent", routines=("umat_resin",), call=RESIN,
              props=scaled(two_sets([*PLASTIC_SET[:5], 0.5, *PLASTIC_SET[6:]]), stress=PLASTIC_STRESS),
              state=lambda: np.zeros(22), kind="path", amplitude=0.03, elastic=5e-3,
              records=resin_records(4, tables=pressure_tables), temperature=True, frame_tangent_tol=5e-9,
              state_scaled=resin_state(4), notes={"frames": ITERATED}, **RESIN_LEVELS[4],
              no_reference="its pressure-dependent return with a non-associated flow is a sequence of first-order "
                           "corrections that reads the flow curve at the increment's start: no closed form of its "
                           "limit is at hand"),
        resin_row(5, plain, resin_records(5), "elastic", 2e-3, 2e-3,
                  exceptions={"units": Excepted("its moduli are built in, in MPa: it works in MPa only",
                                                "every path", claim=unit_free_claim, claim_tol=1e-13,
                                                claimed="the same stress in every unit"),
                              "frames": Excepted("not isotropic: it softens each strain component on its own",
                                                 SYMMETRIC_SCOPE, symmetries=HALF_TURNS,
                                                 claimed="its level property holds it to its built-in law's closed "
                                                         "form"),
                              "tangent": secant_everywhere()}, **RESIN_LEVELS[5]),
        resin_row(6, plain, resin_records(6, tables=cubic_tables), "elastic", 2e-3, 2e-3, **RESIN_LEVELS[6],
                  exceptions={"frames": Excepted("cubic, not isotropic: its three moduli act in the axes of the "
                                                 "point", SYMMETRIC_SCOPE, symmetries=HALF_TURNS,
                                                 claimed="its level property holds it to its cubic law")}),
        resin_row(7, plain, resin_records(7, tables=softening_tables), "elastic", 2e-3, 2e-3,
                  exceptions=LAW7, **RESIN_LEVELS[7]),
    ]


LAW7 = {"frames": Excepted("not isotropic: it softens the modulus of each direction by the strain of that "
                           "direction", SYMMETRIC_SCOPE, symmetries=HALF_TURNS,
                           claimed="its level property holds it to its softened orthotropic law"),
        "tangent": secant_everywhere()}
LAW0_SECANT = ("; its tangent is the numerical one of the Lame law at the modulus of the step, which is the secant "
               "to the rounding of the differences")
LAW0_SECANT_TOL = 1e-8


def branches_apart(point, trace, turned, i):
    """Whether the strain of increment i and its turned copy take other branches of law 0 (the signs of
    e11 + 2 e22)."""
    def tension(strain):
        return strain[0] + 2 * strain[1] >= 0
    return tension(trace.strain[i]) != tension(turned.strain[i])


def law7_failed_exceptions():
    """Law 7 is orthotropic and returns its secant while intact; once failed it answers with the isotropic degraded
    properties (degr E, nu) and their numerical tangent, so that both hold only on the intact increments."""
    def intact(trace, i):
        return trace.statev[i][17] < 1.0
    return {"frames": Excepted(LAW7["frames"].reason, "the increments where the path or its turned copy is intact "
                               "(the failure flag, state 18, not set): failed, both are isotropic",
                               holds=lambda point, trace, turned, i: intact(trace, i) or intact(turned, i)),
            "tangent": Excepted(SECANT, "the intact increments (Raghava's index, state 3, below 1): from the failure "
                                "on its tangent is the numerical one of the degraded properties, compared",
                                holds=lambda point, trace, i: trace.statev[i][2] < 1.0, claim=secant_claim,
                                claimed="ddsdde eps = sigma")}


def fatigue_records(law, cycles=(1.0, 1, 1.0, 10.0, 100.0, 1.0, 1e5, 5.0, 1e6), r_crit=-1.5):
    """A fatigue step for the resin point: its cycle parameters (rows 2-10 of the step's column; by default
    cycle period 1, jump algorithm 1) and the critical stress ratio."""
    def tables(md, s):
        col = np.zeros(10)
        col[1:10] = cycles
        q.shokriehdata.cycleprops = np.asfortranarray(col[:, None])
        q.jobdata.nsteps = 1
        md.r_crit = np.array([r_crit])

    @contextlib.contextmanager
    def records(s):
        with resin_records(law, tables=tables)(s):
            try:
                yield
            finally:
                q.jobdata.nsteps = 0
                q.materialdata.r_crit = None
    return records


def short_increments(point, cut, segments):
    """Whether a cut of a path has increments shorter than a thousandth of the time unit."""
    return min(seg.duration for seg in segments) / cut < 1e-3


def fatigue_rows():
    """Law 1 in a fatigue step: cycles counted per period, life used by the Woehler law, cycle jumps."""
    props = scaled(two_sets([E, NU, 0.0, XT, NP, 0.0, 1.5, 1.0, -0.1]), stress=RESIN_STRESS)
    return [Point(name="umat_resin law 1 in a fatigue step", routines=("umat_resin",),
                  call=umat_point(tl.umat_resin, name="RESIN".ljust(28) + "_FATIGUE", stress_in_place=True),
                  props=props, state=lambda: np.zeros(22), kind="path", amplitude=0.02, elastic=2e-3,
                  records=fatigue_records(1), fatigue=True, paths=("uniaxial", "cyclic", "fatigue"),
                  state_scaled=resin_state(1),
                  state_compared=(0, 19),            # cycle number, periods counted
                  no_reference="its stress is law 1's own, its life and cycles counted per period (the fatigue "
                               "tests compare the counts with counts by hand)",
                  level=refs.isotropic_law(1),
                  exceptions={"increments": Excepted(
                      "a period ends where an increment starts on a multiple of the period in thousandths of the "
                      "time unit: increments shorter than 0.001 may start twice on one thousandth and count a period "
                      "twice, so a fatigue step takes increments of at least 0.001 time units",
                      "the cuts of a path whose increments are shorter than 0.001 time units; the others are "
                      "compared with the finest of them", holds=short_increments)},
                  frame_tangent_tol=1e-8, nonsmooth=trace_free)]


# The resin's damage and its records that never fall, counted from 0: the cycle number (1), the life used (6),
# the failure flag (18), the periods reached and the global jumps taken (20, 21); Raghava's index (3), which never
# falls (Ha's is the index of the present stress and may); law 7's degradation factor (17) once failed, which its
# regularisation in time may only lower from there (counted negative). Not among them: the strain energy (10),
# whose increments take either sign, the remaining cycles (12) and the cycle's extremes (8, 19), which each cycle
# sets anew.
RESIN_RECORDS = [0, 5, 17, 19, 20]


def resin_damage_entries(law, label):
    held = sorted(RESIN_RECORDS + ([2] if label == "Raghava" else []))

    def entries(statev):
        out = statev[held]
        if law == 7:
            out = np.append(out, -statev[16] if statev[17] >= 1.0 else -1e300)
        return out
    return entries


def triaxial_history(a):
    """Law 7 fails under a triaxial strain (a uniaxial one softens it without end), then is sheared and unloaded in
    part: its increments after the failure, where its tangent is the numerical one of its degraded properties."""
    shear = np.array([0.0, 0.0, 0.0, 0.6, -0.4, 0.3])
    return {"triaxial": [Segment(a * TRIAXIAL), Segment(a * (TRIAXIAL + shear)), Segment(0.5 * a * TRIAXIAL)]}


def failure_rows():
    """Laws 1-3 and 7 driven past their strength (Xt 80), failed by a criterion of the material name."""
    def criterion(tag):
        return umat_point(tl.umat_resin, name="RESIN".ljust(9) + tag, stress_in_place=True)
    rows = []
    for law in (1, 2, 3, 7):
        props = scaled(two_sets([E, NU, 1e-4 if law == 3 else 0.0, XT, NP, 0.0, 1.5, 1.0, -0.1]),
                       stress=RESIN_STRESS, inverse=[2, 12])
        tables = softening_tables if law == 7 else None
        for tag, label in (("_GPRA", "Raghava"), ("_GPHA", "Ha")):
            if law == 7 and tag == "_GPHA":
                continue
            exceptions = law7_failed_exceptions() if law == 7 else {}
            onset = resin_onset(law, label)
            # laws 1-3 failed are linear at degr times their moduli (their softening is off here), law 7 at degr
            # times the isotropic ones (its regularisation in time has no viscosity here, so that it degrades at
            # once and a path below its peak keeps its secant)
            damage = Damage(resin_damage_entries(law, label), (onset,),
                            degraded=failed_resin(refs.isotropic_law(0) if law == 7 else RESIN_LEVELS[law]["level"]))
            rows.append(Point(name=f"umat_resin law {law}, failed by the criterion of {label}",
                              routines=("umat_resin",), call=criterion(tag), props=props,
                              state=lambda: np.zeros(22), kind="path", amplitude=0.04, elastic=2e-3,
                              records=resin_records(law, tables=tables), frame_tangent_tol=1e-8,
                              nonsmooth=trace_free, state_scaled=resin_state(law),
                              exceptions=exceptions, no_reference=FAILING, level=RESIN_LEVELS[law]["level"],
                              histories=triaxial_history if law == 7 else None,
                              onsets=(onset,), damage=damage))
    return rows


# ---- small implicit points -------------------------------------------------------------------------
STRESSES = tuple(range(1, 7))        # a state that holds the stress in its first six entries


def ti9(e1, e2, nu12, nu23, g12):
    """The nine engineering constants (E1, E2, E3, nu12, nu13, nu23, G12, G13, G23) of a solid transversely
    isotropic about axis 1."""
    return np.array([e1, e2, e2, nu12, nu12, nu23, g12, g12, e2 / (2 * (1 + nu23))])


TI = ti9(6000.0, 3000.0, 0.25, 0.35, 1400.0)
TI_TURNS = "transversely isotropic about axis 1 (E2 = E3, G12 = G13): a general turn is another material"


def hail_reference():
    """Mises plasticity with the hardening table of the properties: rows (yield stress, plastic strain)."""
    def moduli(props):
        e, nu = props[0], props[1]
        return e / (2 * (1 + nu)), e / (3 * (1 - 2 * nu))

    def yield_stress(props, plastic):
        rows = (len(props) - 3) // 2
        return np.interp(plastic, props[4:4 + 2 * rows:2], props[3:3 + 2 * rows:2])
    return refs.mises_reference(moduli, yield_stress, substeps=SUBSTEPS)


ENGINEERING = refs.linear_level(lambda props, temp: props[:9])       # constants (E1 .. G23) first in props
ISOTROPIC = refs.linear_level(lambda props, temp: refs.isotropic(props[0], props[1]))       # E, nu first


def fiber_onsets(damage=True):
    """The fibre point fails in tension and in compression along its fibre stress (its index, state 3, at 1)."""
    def constants(props):
        return refs.fiber_sets(props)[0](T0)

    def index(props):
        c = constants(props)
        return refs.max_stress_index(c[9], c[10])
    onsets = tuple(Onset(f"fibre {name}", radial(compliance_column(constants, 0, sign), refs.fiber_level, index),
                         index, entry_reached(2)) for name, sign in (("tension", 1.0), ("compression", -1.0)))
    degraded = (lambda props, mode: refs.stiffness(constants(props)) * refs.fiber_sets(props)[1])
    return dict(onsets=onsets, damage=Damage(lambda sv: sv[[2]], onsets[:1], degraded=degraded) if damage else None)


def simple_rows():
    iso = iso9(3000.0, 0.3)
    krause = scaled([3000.0, 0.2, 0.35, 1500.0, 40.0, 100.0, 80.0, 60.0, 40.0, 20.0, 10.0],
                    stress=[0, 3, 5, 6, 7, 8, 9, 10])
    hail_props = scaled([1000.0, 0.3, 1.0, 10.0, 0.0, 20.0, 1.0], stress=[0, 3, 5])
    return [
        Point("umat_lamina", ("umat_lamina",), umat_point(tl.umat_lamina), scaled(iso, stress=[0, 1, 2, 6, 7, 8]),
              lambda: np.zeros(8), "elastic", 2e-3, 2e-3, records=lambda s: records_cleared(),
              state_scaled=STRESSES, level=ENGINEERING),
        Point("umat_hyper", ("umat_hyper",), umat_point(tl.umat_hyper), scaled(iso, stress=[0, 1, 2, 6, 7, 8]),
              lambda: np.zeros(6), "elastic", 2e-3, 2e-3, records=lambda s: records_cleared(),
              state_scaled=STRESSES, level=ENGINEERING),
        Point("umat_porosity", ("umat_porosity",), umat_point(tl.umat_porosity, jstep=False),
              scaled(iso, stress=[0, 1, 2, 6, 7, 8]), lambda: np.zeros(1), "elastic", 2e-3, 2e-3,
              records=lambda s: records_cleared(), level=ENGINEERING),
        Point("umat_fiber", ("umat_fiber",), umat_point(tl.umat_fiber),
              scaled([*iso, 50.0, 50.0, 0.5], stress=[0, 1, 2, 6, 7, 8, 9, 10]), lambda: np.zeros(12), "elastic",
              2e-3, 2e-3, records=lambda s: records_cleared(), level=ENGINEERING, **fiber_onsets(damage=False)),
        Point("umat_krause", ("umat_krause",), umat_point(tl.umat_krause), krause, lambda: np.zeros(42), "path",
              2e-3, 2e-3, records=lambda s: records_cleared(), frame_tangent_tol=1e-8,
              state_scaled=tuple(range(1, 43)),         # the stresses of the plastic part and six Maxwell elements
              reference=refs.krause_reference, reference_tol=1e-8,      # its steps are second order
              no_level="it softens from a zero strain and relaxes: its reference, the closed form of its model "
                       "along each segment, is its level"),
        Point("umat_hail", ("umat_hail",), umat_point(tl.umat_hail), hail_props, lambda: np.zeros(13), "exact",
              0.03, 2e-3, records=lambda s: records_cleared(), isochoric=True, state_scaled=(),   # strains
              reference=hail_reference(), reference_tol=1e-12, level=ISOTROPIC),
    ]



# ---- explicit points: a block of one point, cyclic order, tensorial shear strain increments -------------
def vumat_point(routine, lengths, extra=(), stress_at=0, state_at=1):
    def call(props, stress, statev, stran, dstran, time, dtime, temp, dtemp, kinc):
        de = dstran[NYE_TO_CYCLIC].copy()
        de[3:] /= 2
        z = np.zeros
        out = routine(3, 3, 0, time[0], time[1], dtime, "PATHCHECK", z((1, 3)), np.array(lengths, float), props,
                      np.ones(1), np.asfortranarray(de[None, :]), z((1, 3)), np.full(1, temp), z((1, 6)), z((1, 9)),
                      z((1, 1)), stress[NYE_TO_CYCLIC][None, :], statev[None, :], z(1), z(1),
                      np.full(1, temp + dtemp), z((1, 6)), z((1, 9)), z((1, 1)), *extra)
        return out[stress_at][0][NYE_TO_CYCLIC], out[state_at][0], None
    return call


# ---- convention faces: the USERMAT list (cyclic order, engineering shears) and the Peridigm block --------
def usermat_point(routine):
    """The USERMAT list: 6 components in the cyclic order, 4 (11, 22, 33, 12) and plane stress (11, 22, 12)."""
    def call(props, stress, statev, stran, dstran, time, dtime, temp, dtemp, kinc):
        n = len(stress)
        p = NYE_TO_CYCLIC if n == 6 else list(range(n))
        ndirect, nshear = {6: (3, 3), 4: (3, 1), 3: (2, 1)}[n]
        s, sv = np.array(stress[p]), np.array(statev, float)
        z = np.zeros
        _, dsdepl, _ = routine(1, 1, 1, 1, 1, 1, 1, ndirect, nshear, time[1], dtime, temp, dtemp, s, sv, z(()),
                               z(()), z(()), stran[p], dstran[p], z(n), props, z(3), 0.0, np.eye(3), np.eye(3), z(2),
                               0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0)
        return s[p], sv, dsdepl[np.ix_(p, p)]
    return call


def upermat_call(props, stress, statev, stran, dstran, time, dtime, temp, dtemp, kinc):
    stressnew, statenew = tl.upermat_lamina(stress[None, :], statev[None, :], dstran[None, :], props, time[0],
                                            time[1], dtime, 1, 3, 3)
    return stressnew[0], statenew[0], None


def hypela_call(props, stress, statev, stran, dstran, time, dtime, temp, dtemp, kinc):
    o = np.ones
    d, g, s, code = tl.hypela_lamina(
        stran, dstran, np.full(1, temp), np.full(1, dtemp), [1, 1], 1, [1, 1], [1, 1], 3, 3, o((3, 8)), o((3, 8)),
        o((3, 8)), o((2, 3)), o((2, 3)), o(2), o((2, 3)), o((2, 3)), o((2, 3)), o(2), o((2, 3)), 3, 3, 7, [1, 1],
        0, 0, 6, [1], [1.0], "x", 1)
    return s, statev, d


def sensor_call(props, stress, statev, stran, dstran, time, dtime, temp, dtemp, kinc):
    args = list(umat_args(stress, statev, stran, dstran, props, time=time, dtime=dtime, temp=temp, dtemp=dtemp,
                          name="SENSOR", kinc=kinc))
    del args[-2]
    out = tl.umat_sensor(*args, 2, np.arange(1.0, 21.0), np.arange(101.0, 113.0))
    return out[0], out[1], out[2]


# ---- the composite points with damage or fatigue -----------------------------------------------------------

# a sensor's material: isotropic with a vanishing modulus 1e-20 and a Poisson ratio 0.49, whatever its properties
SENSOR = refs.linear_level(lambda props, temp: refs.isotropic(1e-20, 0.49))
SENSOR_UNITS = Excepted("its stiffness is a fixed vanishing 1e-20 in any unit: a sensor element is meant to carry no "
                        "load", claim=unit_free_claim, claim_tol=1e-13, claimed="the same stress in every unit")
NOT_ISOTROPIC = Excepted("orthotropic by design: the fibre is axis 1 of the point's frame, its criteria and damage "
                         "follow it", SYMMETRIC_SCOPE, symmetries=HALF_TURNS, claimed=ORTHOTROPIC_LEVEL + " (and its row transversely isotropic about axis 1 "
                                                                  "turns about that axis)")
CRITERIA_AXES = ("its criteria read the stress components in the axes of the point (the fibre along axis 1), so a "
                 "general turn is another ply")
DAMAGE = ("progressive damage, its modes set off by criteria judged on each increment's stress and softened or "
          "degraded from there: no closed form")
VISCOELASTIC = ("viscoelastic from the origin: its glassy (C0 eps) and relaxed (C_inf eps) answers are the limits of "
                "its reference, which the increments property compares")


SHOKRIEH_STRESS = [k + o for o in (0, 74) for k in (*range(0, 6), *range(9, 18))]
MODULI_FIRST = [0, 1, 2, 6, 7, 8, 3, 4, 5]      # (E1, E2, E3, G12, G13, G23, nu12, nu13, nu23) to E1 .. G23


def ply_constants(props):
    """The engineering constants of a ply whose properties give the moduli first (Shokrieh, action plane)."""
    return np.asarray(props, float)[MODULI_FIRST]


PLY = refs.linear_level(lambda props, temp: ply_constants(props))
# the Shokrieh ply's two layer blocks (position p of layer 1 at entry 1 + p, of layer 2 at entry 78 + p; the second
# used by a woven ply only): the cycle number (1), the failure indices of fibre and matrix (2, 3), the failure flags
# (45, 46) and the life used of each component (47-52), which never fall, and the residual factors of the moduli
# (59-64) and strengths (65-73), which never rise. Not among them: the fracture angle (4), set once; the residual
# strengths and moduli (5-19), which follow the factors at the present temperature; the cycle's extremes and
# temperatures (20-43, 74, 75), which each cycle sets anew; and the backup half, a copy saved for a cycle run again.
SHOKRIEH_DAMAGE = [1, 2, 3, 45, 46, *range(47, 53)]
SHOKRIEH_LAYERS = (0, 77)


def shokrieh_damage_entries(statev):
    return np.concatenate([part for o in SHOKRIEH_LAYERS
                           for part in (statev[[o + p for p in SHOKRIEH_DAMAGE]], -statev[o + 59:o + 74])])


def shokrieh_failure(props):
    """Fibre failure by its largest nominal stress |sigma11 / X|, matrix failure by Puck's action plane (Yt, Yc,
    S12), the flags 45 and 46 set; strengths (Xt, Yt, Zt), (Xc, Yc, Zc), (S12, S13, S23) from position 10."""
    def fibre(p):
        return refs.max_stress_index(p[9], p[12])

    def matrix(p):
        return refs.puck_index(p[10], p[13], p[15])
    onsets = (Onset("fibre tension", radial(compliance_column(ply_constants, 0), PLY, fibre), fibre,
                    entry_reached(45)),
              Onset("matrix tension", radial(compliance_column(ply_constants, 1), PLY, matrix), matrix,
                    entry_reached(46)),
              Onset("in-plane shear", radial(compliance_column(ply_constants, 3), PLY, matrix), matrix,
                    entry_reached(46)))

    def degraded(props, mode):
        return refs.stiffness(refs.shokrieh_degraded(props[0:9], props[149], fibre=mode.startswith("fibre"),
                                                     matrix=not mode.startswith("fibre")))
    return dict(onsets=onsets, damage=Damage(shokrieh_damage_entries, (onsets[0], onsets[2]), degraded=degraded))


def bogenfeld_failure(props):
    """Fibre tension by sigma11 / Xt (its damage, state 1, set off), inter-fibre failure by Wiegand's action plane
    (its onset strain on the fracture plane, state 7, written); strengths Xt, Yt at positions 10, 11, Xc, Yc at
    13, 14, S12 at 16. The damage entries: fibre and inter-fibre damages (1-3), the fourth damage entry (4, capped
    at 0) and the largest inter-fibre index (10), which fixes the fracture plane; records that never fall besides:
    the largest fibre indices (18, 20) and the deletion flag (19, never rising). Not among them: the onset records
    (7-9, 11, 13-17, 45, 46) and the fracture angle (12), written once at onset, and the strain memory (39-44),
    passed through unchanged."""
    def fibre(p):
        return refs.max_stress_index(p[9], abs(p[12]))

    def matrix(p):
        return refs.wiegand_index(p[10], p[13], p[15])
    onsets = (Onset("fibre tension", radial(compliance_column(ply_constants, 0), PLY, fibre), fibre,
                    lambda sv: sv[0] > 0),
              Onset("inter-fibre tension", radial(compliance_column(ply_constants, 1), PLY, matrix), matrix,
                    entry_set(6)))
    return dict(onsets=onsets, damage=Damage(lambda sv: sv[[0, 1, 2, 3, 9]], onsets, records=bogenfeld_records))


def bogenfeld_records(statev):
    """The largest fibre indices of the trial stress (18, 20), which may grow on unloading (its trial stress is the
    degraded old one plus an undamaged increment), and the deletion flag (19), which never rises."""
    return np.append(statev[[17, 19]], -statev[18])


@contextlib.contextmanager
def shokrieh_records(s):
    step_table(fatigue=False, algo=5)
    try:
        with records_cleared():
            yield
    finally:
        q.shokriehdata.cycleprops = None


def cartesian_props():
    p = np.zeros(39)
    p[0:9] = (150e3, 10e3, 9e3, 5e3, 4.5e3, 3.5e3, 0.3, 0.28, 0.4)
    p[9:18] = (2000.0, 50.0, 45.0, -1200.0, 200.0, 190.0, 80.0, 75.0, 60.0)
    p[18:20] = (130e3, 9.5e3)
    p[24:29] = (100.0, 50.0, 0.3, 4.0, 0.4)
    p[32:39] = (2, 2, 0, 0, 1, 1, 0)
    return p


def bogenfeld_props(elastic=(150e3, 10e3, 9e3, 5e3, 4.5e3, 3.5e3, 0.3, 0.28, 0.4)):
    """The long property form: E1, E2, E3, G12, G13, G23, nu12, nu13, nu23, strengths and toughnesses."""
    p = np.zeros(29)
    p[0:9] = elastic
    p[9], p[10], p[12], p[13], p[15], p[16] = 2000.0, 50.0, -1200.0, 200.0, 80.0, 75.0
    p[24:29] = (100.0, 50.0, 0.3, 1.0, 0.8)
    return p


def explicit_state(n):
    def make():
        s = np.zeros(n)
        s[18] = 1.0              # the host's flag of an active point
        return s
    return make


# c11, c12, c22, c23, c44: transversely isotropic about axis 1 with a 23 shear modulus (c22 - c23)/2 = 1250
# apart from c44; and isotropic (c44 = (c22 - c23)/2 = (c11 - c12)/2) for plane stress, turned about axis 3
C0 = (5000.0, 2000.0, 4000.0, 1500.0, 1200.0)
C0_ISOTROPIC = (5000.0, 2000.0, 5000.0, 2000.0, 1500.0)
TG = 330.0                                           # the glass transition temperature of the cured resin
# two groups of the master curve (C1, C2, A, dT): a1 shifts the blocks driven by e11, a2 the others; at 293.15 K
# a2 / a1 is some 23
SHIFTS = (SHIFT, (12.0, 40.0, 800.0, 5.0))
# two terms a series: g 0.3 with tau a1 0.88 at 293.15 K and g 0.2 with tau a2 0.5 there, each comparable to an
# increment under one factor (the other relaxing it twenty times faster or slower)
PRONY_TERMS = [0.3, 0.88 / 10.0 ** refs.shift_log10(293.15, TG, SHIFTS[0]),
               0.2, 0.5 / 10.0 ** refs.shift_log10(293.15, TG, SHIFTS[1])] * 5


def prony_props(c0):
    return scaled([2, 2, 2, 2, 2, *c0, *PRONY_TERMS], stress=range(5, 10))


def prony_histories(a):
    """Temperature histories into the glassy regime (below 273.15 K: loaded, its strain turned there, warmed and
    held) and through the viscoelastic range into the relaxed one (from 573.15 K: heated strained to 600 K, its
    strain turned there, cooled strained and unloaded in part)."""
    uni, mixed = a * np.array([1.0, -0.3, -0.3, 0, 0, 0]), a * np.array([0.8, -0.2, 0.1, 0.6, -0.4, 0.3])
    return {"glassy": [Segment(uni, 253.15), Segment(mixed, 253.15), Segment(mixed, T0), Segment(0.5 * mixed, T0, 2.0)],
            "relaxed": [Segment(uni, T0), Segment(uni, 600.0), Segment(mixed, 600.0), Segment(mixed, T0),
                        Segment(0.5 * mixed, T0, 2.0)]}


RELAXED = ("heated strained across 573.15 K, where the point holds C_inf eps (its stress is C0 eps less the "
           "internal variables, which relax to g C eps there), and so does its reference")


def prony_state():
    s = np.zeros(510)
    s[2] = TG
    return s


def prony_records(groups):
    """The cure data sets of the ply with the master curve's groups."""
    @contextlib.contextmanager
    def records(s):
        q.materialdata.cuprops = np.asfortranarray(cure_sets(shift=sum(groups, ()))[:, :, None, None])
        try:
            with records_cleared():
                yield
        finally:
            q.materialdata.cuprops = None
    return records


def shokrieh_distinct_props():
    """The suite's ply with constants that tell apart what its law reads apart, in both sets: E2 10e3 and E3 9e3,
    G12 5e3, G13 4.5e3 and G23 3.5e3, nu12 0.3 and nu13 0.25, Yt 50 and Zt 45, Yc 200 and Zc 180, S12 70, S13 60
    and S23 40 (a strength or a constant read in the place of another changes the stress or the onset)."""
    p = ply_props()
    for first in (0, 74):
        p[first + 2], p[first + 4], p[first + 7] = 9e3, 4.5e3, 0.25
        p[first + 11], p[first + 14] = 45.0, 180.0
        p[first + 16], p[first + 17] = 60.0, 40.0
    return p


def shokrieh_ti_props():
    """The suite's ply made transversely isotropic about axis 1: G23 = E2 / 2(1 + nu23) in both sets."""
    p = ply_props()
    for first in (0, 74):
        p[first + 5] = p[first + 1] / (2 * (1 + p[first + 8]))
    return p


def composite_rows():
    iso = iso9(3000.0, 0.3)
    iso_stress = [0, 1, 2, 6, 7, 8]
    prony_reference = refs.prony_reference(SHIFTS, TG)
    prony = dict(records=prony_records(SHIFTS), temperature=True, isotropic=False, axis1=True, general_turns=TI_TURNS,
                 reference=prony_reference, reference_tol=1e-3, histories=prony_histories,
                 notes={"increments": f"each term takes one implicit step an increment, so a cut converges in first "
                                      f"order (1000 increments a segment some 5e-4 off where a segment crosses "
                                      f"273.15 K); {RELAXED}"}, no_level=VISCOELASTIC)
    vumat_lamina = vumat_point(tl.vumat_lamina, np.ones(1))
    bogenfeld_stress = [*range(0, 6), 9, 10, 12, 13, 15, 16, *range(24, 29)]
    # fibre tension and compression onset, fracture plane: none at 2e-3 on these paths (indices up to 0.42)
    bogenfeld_ti = bogenfeld_props(elastic=(150e3, 10e3, 10e3, 5e3, 5e3, 10e3 / 2.8, 0.3, 0.3, 0.4))
    return [
        Point("umat_shokrieh", ("umat_shokrieh",), umat_point(tl.umat_shokrieh),
              scaled(shokrieh_distinct_props(), stress=SHOKRIEH_STRESS), lambda: np.zeros(312), "path", 0.008, 1e-3,
              isotropic=False, records=shokrieh_records, exceptions={"frames": NOT_ISOTROPIC},
              no_reference=DAMAGE, level=PLY, **shokrieh_failure(shokrieh_distinct_props())),
        Point("umat_shokrieh, transversely isotropic, below failure", ("umat_shokrieh",),
              umat_point(tl.umat_shokrieh), scaled(shokrieh_ti_props(), stress=SHOKRIEH_STRESS),
              lambda: np.zeros(312), "elastic", 2e-3, 1e-3, isotropic=False, axis1=True,
              general_turns=CRITERIA_AXES, records=shokrieh_records, level=PLY),
        Point("usermat_shokrieh", ("usermat_shokrieh",), usermat_point(tl.usermat_shokrieh),
              scaled(shokrieh_distinct_props(), stress=SHOKRIEH_STRESS), lambda: np.zeros(312), "path", 0.008, 1e-3,
              isotropic=False, records=shokrieh_records, exceptions={"frames": NOT_ISOTROPIC},
              no_reference=DAMAGE, level=PLY, **shokrieh_failure(shokrieh_distinct_props())),
        # driven from a total time above 0: its first call at total time 0 answers with the means of its tension
        # and compression moduli whatever the strain's sign (its own tests hold that call)
        Point("vumat_cartesian", ("vumat_cartesian",), vumat_point(tl.vumat_cartesian, [[1.0, 2.0, 0.5]]),
              scaled(cartesian_props(), stress=[*range(0, 6), *range(9, 20), *range(24, 29)]), explicit_state(82),
              "path", 0.008, 1e-3, isotropic=False, start_time=1.0, level=refs.bimodular_level,
              exceptions={"frames": Excepted(NOT_ISOTROPIC.reason, SYMMETRIC_SCOPE, symmetries=HALF_TURNS,
                                             claimed=ORTHOTROPIC_LEVEL + " of the signs of its normal strains"),
                          "energy": Excepted("its normal moduli switch with the sign of the strain (E11 and E22 of "
                                             "tension and of compression), so a closed strain cycle across the sign "
                                             "does work of either sign: some 1e-6 of stress times strain on a loop "
                                             "of 1e-3", "every loop: each crosses the signs", claim=level_work_claim,
                                             claimed="the work of the bimodular law along the loop")},
              no_reference=DAMAGE),
        # driven from a total time above 0: its first call at total time 0 keeps that call's strain out of its
        # total strain for good (a path's first increment would be lost to every later call)
        Point("vumat_bogenfeld", ("vumat_bogenfeld",), vumat_point(tl.vumat_bogenfeld, [[1.0, 2.0, 0.5]]),
              scaled(bogenfeld_props(), stress=bogenfeld_stress), explicit_state(47), "path", 0.008, 1e-3,
              isotropic=False, start_time=1.0,
              state_scaled=(8, 9, 45, 46),     # traction and toughness of the fracture plane, fibre onset stresses
              exceptions={"frames": NOT_ISOTROPIC}, no_reference=DAMAGE, level=PLY,
              **bogenfeld_failure(bogenfeld_props())),
        Point("vumat_bogenfeld, transversely isotropic, below failure", ("vumat_bogenfeld",),
              vumat_point(tl.vumat_bogenfeld, [[1.0, 2.0, 0.5]]), scaled(bogenfeld_ti, stress=bogenfeld_stress),
              explicit_state(47), "elastic", 2e-3, 1e-3, isotropic=False, axis1=True, start_time=1.0,
              general_turns=CRITERIA_AXES, state_scaled=(), level=PLY),
        Point("umat_prony", ("umat_prony",), umat_point(tl.umat_prony, name="RESIN"), prony_props(C0), prony_state,
              "path", 2e-3, 2e-3, **prony),
        Point("usermat_prony", ("usermat_prony",), usermat_point(tl.usermat_prony), prony_props(C0), prony_state,
              "path", 2e-3, 2e-3, **prony),
        Point("vumat_lamina", ("vumat_lamina",), vumat_lamina, scaled(iso, stress=iso_stress),
              lambda: np.zeros(4), "elastic", 2e-3, 2e-3, level=ENGINEERING),
        Point("usermat_lamina", ("usermat_lamina",), usermat_point(tl.usermat_lamina),
              scaled(iso, stress=iso_stress), lambda: np.zeros(30), "elastic", 2e-3, 2e-3,
              records=lambda s: records_cleared(), state_scaled=STRESSES, level=ENGINEERING),
        Point("upermat_lamina", ("upermat_lamina",), upermat_call, scaled(iso, stress=iso_stress),
              lambda: np.zeros(30), "elastic", 2e-3, 2e-3, records=lambda s: records_cleared(),
              state_scaled=STRESSES, level=ENGINEERING),
        Point("usermat_fiber", ("usermat_fiber",), usermat_point(tl.usermat_fiber), scaled(iso, stress=iso_stress),
              lambda: np.zeros(4), "elastic", 2e-3, 2e-3, level=ENGINEERING),
        Point("hypela_lamina", ("hypela_lamina",), hypela_call, scaled(iso, stress=iso_stress),
              lambda: np.zeros(1), "elastic", 2e-3, 2e-3, level=lambda props, strain, temp: np.zeros(6),
              notes={"level": "a face that answers no stress: its level is 0"}),
        Point("umat_sensor", ("umat_sensor",), sensor_call, scaled([2.5, 1.5]), lambda: np.zeros(6), "elastic",
              2e-3, 2e-3, exceptions={"units": SENSOR_UNITS}, level=SENSOR),
        Point("vumat_sensor", ("vumat_sensor",),
              vumat_point(tl.vumat_sensor, np.ones(1), extra=(2, np.arange(1.0, 21.0), np.arange(101.0, 113.0)),
                          stress_at=1, state_at=2),
              scaled([2.5, 1.5]), lambda: np.zeros(6), "elastic", 2e-3, 2e-3,
              exceptions={"units": SENSOR_UNITS}, level=SENSOR),
    ]


@contextlib.contextmanager
def shokrieh_fatigue_records(s):
    step_table(fatigue=True, algo=1, period=1.0)
    q.jobdata.nsteps = 1
    try:
        with records_cleared():
            yield
    finally:
        q.shokriehdata.cycleprops = None
        q.jobdata.nsteps = 0


def ends_a_cycle(point, trace, i):
    """Whether increment i ends a load cycle of period 1 (its end time a whole number, to a thousandth)."""
    end = trace.times[i] + trace.dtimes[i]
    return end >= 0.5 and abs(end - round(end)) < 5e-4


def next_cycle_stiffness(point, trace, i):
    """How far the tangent of increment i is from the stiffness of the ply's moduli times their residual factors
    in the state (59-64: E1, E2, E3, G12, G13, G23) with the undegraded Poisson ratios (a share of it)."""
    factors = trace.statev[i][59:65]
    c = ply_constants(trace.props) * np.array([*factors[:3], 1.0, 1.0, 1.0, *factors[3:]])
    want = refs.stiffness(c)
    return float(np.max(np.abs(trace.tangent[i] - want))) / float(np.max(np.abs(want)))


def further_rows():
    """Points with histories of their own: a fatigue step of the Shokrieh ply, the fibre point with two
    temperature sets driven past its fibre strength, Mises plasticity with a hardening table of changing slope."""
    cool = ti9(4000.0, 2000.0, 0.3, 0.35, 900.0)
    warm = ti9(3000.0, 1500.0, 0.35, 0.35, 700.0)     # nu23 of both: G23 interpolates as E2 / 2(1 + nu23)
    fiber = scaled([*cool, 50.0, 40.0, 293.15, *warm, 40.0, 30.0, 353.15, 0.2],
                   stress=[0, 1, 2, 6, 7, 8, 9, 10, 12, 13, 14, 18, 19, 20, 21, 22])
    hail = scaled([2e5, 0.3, 1.0, 250.0, 0.0, 350.0, 0.01, 400.0, 0.05, 420.0, 0.2], stress=[0, 3, 5, 7, 9])
    return [
        Point("umat_shokrieh in a fatigue step", ("umat_shokrieh",), umat_point(tl.umat_shokrieh),
              scaled(shokrieh_distinct_props(), stress=SHOKRIEH_STRESS), lambda: np.zeros(312), "path", 0.008, 1e-3,
              isotropic=False, records=shokrieh_fatigue_records, fatigue=True,
              paths=("uniaxial", "cyclic", "fatigue"),
              exceptions={"frames": NOT_ISOTROPIC,
                          "tangent": Excepted(
                              "at the end of a load cycle it returns the stiffness of the next cycle, the moduli as "
                              "the cycle has degraded them with their undegraded Poisson ratios, not the derivative "
                              "of its stress", "the increments that end a load cycle (an end time on a multiple of "
                              "the period); within a cycle its tangent is compared", holds=ends_a_cycle,
                              claim=next_cycle_stiffness, claimed="the stiffness of the state's residual moduli")},
              no_reference=DAMAGE + ", and in a fatigue step its cycles counted per period", level=PLY,
              level_paths=("uniaxial",),
              notes={"level": "over its first load cycle: each completed cycle lowers its stiffness by the life "
                              "the cycle used"}),
        Point("umat_fiber with two temperature sets, failed", ("umat_fiber",), umat_point(tl.umat_fiber), fiber,
              lambda: np.zeros(12), "path", 0.03, 2e-3, temperature=True, records=lambda s: records_cleared(),
              isotropic=False, axis1=True,
              general_turns="its fibre criterion reads the stress along axis 1 of the point's frame",
              reference=refs.fiber_reference, reference_tol=1e-12, level=refs.fiber_level, **fiber_onsets()),
        Point("umat_hail with a hardening table", ("umat_hail",), umat_point(tl.umat_hail), hail,
              lambda: np.zeros(13), "path", 0.01, 5e-4, records=lambda s: records_cleared(), isochoric=True,
              cut_floor=1e-6, notes={"increments": "its return is solved to 1e-6 of the yield stress"},
              reference=hail_reference(), reference_tol=1e-6, level=ISOTROPIC),
    ]


def usermat_resin_rows():
    """The USERMAT face of the resin point, driven through the rows of the laws it forwards to."""
    rows = []
    for row in resin_rows():
        rows.append(dataclasses.replace(row, name=row.name.replace("umat_resin", "usermat_resin"),
                                        routines=("usermat_resin",), call=usermat_point(tl.usermat_resin)))
    return rows


# Plane stress: the face finds the thickness strain of a zero normal stress, so a proportional path of the
# in-plane strains is not one of the stress, and the return of law 4 is no longer exact on it.
PLANE_ITERATION = "the plane-stress face finds the thickness strain of a zero normal stress to 1e-8 of the stress"
PLANE_STEP = "central differences of a step of 1e-4 of the path, so that the face's solution tolerance stays small"
PLANE_NO_REFERENCE = ("in plane stress the thickness strain follows from the point along the path, and the "
                      "references are written for a given strain")
plane_stress = {
    "usermat_resin law 4": {"kind": "path"},
    # isotropic constants and one shift factor for every strain (two equal groups), so that it turns about the
    # 3 axis
    "usermat_prony": {"props": prony_props(C0_ISOTROPIC), "records": prony_records((SHIFTS[0], SHIFTS[0])),
                      "isotropic": True, "axis1": False, "general_turns": "",
                      "no_level": "viscoelastic from the origin, and in plane stress without a reference",
                      "no_reference": "its plane-stress answer condenses the call at a zero thickness strain through "
                                      "the increment's tangent, so the internal variables that the thickness strain "
                                      "drives do not follow it: no model of a plane-stress history to compare "
                                      "with"},
}


def reduced_rows(rows):
    """Plane stress (3 components) and plane strain (4) of the points that take them."""
    out = []
    for row in rows:
        for ntens in row_reduced.get(row.name, ()):
            extra = dict(plane_stress.get(row.name, {})) if ntens == 3 else {}
            if ntens == 3 and row.reference is not None:
                extra = {"reference": None, "no_reference": PLANE_NO_REFERENCE,
                         "notes": {k: v for k, v in row.notes.items() if k != "increments"}, **extra}
            if ntens == 3 and row.name.startswith("usermat_"):
                extra.update(frame_tol=5e-8, fd_step=1e-4, level_tol=max(row.level_tol, 5e-8),
                             notes={**extra.get("notes", row.notes), "frames": PLANE_ITERATION,
                                    "tangent": PLANE_STEP, "level": PLANE_ITERATION})
            exceptions = {**row.exceptions, **extra.pop("exceptions", {})}
            if ntens == 3 and row.name.startswith("usermat_"):
                # what an exception claims holds to the face's thickness search, as the level does
                exceptions = {k: dataclasses.replace(e, claim_tol=max(e.claim_tol, 5e-8)) if e.claim else e
                              for k, e in exceptions.items()}
            out.append(dataclasses.replace(row, name=f"{row.name}, {ntens} components", ntens=ntens,
                                           exceptions=exceptions, **extra))
    return out


row_reduced = {
    "umat_lamina": (3, 4), "usermat_lamina": (3, 4), "usermat_fiber": (3,), "umat_hail": (4,),
    "umat_resin law 1": (4,), "umat_resin law 4": (4,), "usermat_resin law 0": (3,), "usermat_resin law 1": (3, 4),
    "usermat_resin law 2": (3,), "usermat_resin law 3": (3,), "usermat_resin law 5": (3,),
    "usermat_resin law 6": (3,), "usermat_resin law 7": (3,),
    "usermat_resin law 4": (3,), "usermat_prony": (3,), "usermat_shokrieh": (3,),
}


def recorded_refusal():
    """The message of a refusal (level -2 or worse) the last call recorded; the record is cleared."""
    e = q.errorhandling
    level = int(e.errstat)
    text = bytes(np.asarray(e.errstring).item()).decode().rstrip()
    e.rsxerr(1)
    return text if level <= -2 else None


def transversely_isotropic(rows):
    """The lamina faces and the linear orthotropic face again with the constants TI, turned about axis 1."""
    out = []
    for row in rows:
        if row.name in TI_FACES:
            out.append(dataclasses.replace(row, name=f"{row.name}, transversely isotropic",
                                           props=scaled(TI, stress=[0, 1, 2, 6, 7, 8]), isotropic=False,
                                           axis1=True, general_turns=TI_TURNS))
    return out


TI_FACES = ("umat_lamina", "vumat_lamina", "usermat_lamina", "upermat_lamina", "usermat_fiber")


# ---- rows whose constants tell each one apart ------------------------------------------------------------------
# E2 != E3, nu12 != nu13, G12 != G13 != G23 (and a second set unlike the first): a constant read in the place of
# another changes the stress, which the level property compares with C eps of the constants
ORTHO = (6000.0, 3000.0, 2500.0, 0.25, 0.2, 0.35, 1400.0, 1200.0, 1000.0)
ORTHO_WARM = (4500.0, 2200.0, 1900.0, 0.3, 0.22, 0.38, 1000.0, 900.0, 750.0)
ORTHO_FACES = {"umat_lamina": [0], "vumat_lamina": [0], "usermat_lamina": [0], "upermat_lamina": [0],
               "usermat_fiber": [0], "umat_hyper": [0], "umat_porosity": [0], "umat_fiber": [0],
               "umat_fiber with two temperature sets, failed": [0, 12]}
ORTHO_FRAMES = Excepted("orthotropic constants, each told apart from the others, so that one read in the place of "
                        "another fails; the face's isotropic row turns in general, its transversely isotropic one "
                        "about axis 1", SYMMETRIC_SCOPE, symmetries=HALF_TURNS, claimed=ORTHOTROPIC_LEVEL)


def with_constants(make, firsts, sets):
    """A property-set maker whose nine engineering constants at each of `firsts` are one of `sets` (its moduli in
    the stress unit)."""
    def props(s):
        p = np.array(make(s), float)
        for first, constants in zip(firsts, sets):
            c = np.array(constants, float)
            c[[0, 1, 2, 6, 7, 8]] *= s
            p[first:first + 9] = c
        return p
    return props


AXIAL = [0, 2, 1, 4, 3, 5]         # element (11, 22, 33, 12) as the 3D state of an axisymmetric face: axes 2, 3 swapped


def axisymmetric(level):
    """The level of a USERMAT face in 4 components, which are axisymmetric (radial, axial, hoop, radial-axial
    shear) while its material's axis 2 is the hoop and axis 3 the axial direction: the element state in the frame
    with axes 2 and 3 exchanged."""
    def turned(props, strain, temp):
        return level(props, np.asarray(strain, float)[AXIAL], temp)[AXIAL]
    return turned


def orthotropic(rows):
    """The faces that read nine engineering constants (in 6 components and in the fewer they take) again with
    orthotropic constants."""
    out = []
    for row in rows:
        base = row.name.removesuffix(f", {row.ntens} components")
        if base in ORTHO_FACES:
            axial = row.ntens == 4 and row.name.startswith("usermat_")
            out.append(dataclasses.replace(row, name=f"{row.name}, orthotropic", isotropic=False, axis1=False,
                                           general_turns="", props=with_constants(row.props, ORTHO_FACES[base],
                                                                                  (ORTHO, ORTHO_WARM)),
                                           level=axisymmetric(row.level) if axial else row.level,
                                           exceptions={**row.exceptions, "frames": ORTHO_FRAMES}))
    return out


POINTS = [*simple_rows(), *resin_rows(), *failure_rows(), *fatigue_rows(), *further_rows(), *composite_rows(),
          *usermat_resin_rows()]
POINTS += reduced_rows(POINTS) + transversely_isotropic(POINTS)
POINTS += orthotropic(POINTS)
for _row in POINTS:
    _row.refusal = recorded_refusal

# Rows that drive what the rows above leave alone: a plane-stress face's thickness strain, a woven ply, plane-stress
# plasticity, blocks of unlike points, fatigue counted by hand (scripts/pathcheck_rows_more.py, which reads this
# table's helpers)
from pathcheck_rows_more import more_rows  # noqa: E402
POINTS += more_rows()
