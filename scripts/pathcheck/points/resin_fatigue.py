"""The resin point in a fatigue step (law 1): cycles counted per period, life used by the Woehler law, cycle
jumps; and its counts along periods of its own against counts by hand, in tension and in compression (where the
equivalent stress is governed by compression and the cycle by the compression-governed line of the Woehler
law)."""
import contextlib
import dataclasses

import numpy as np

import _qwelta as q

from ..paths import T0, Segment
from ..references.elastic import isotropic, stiffness
from ..references.resin import equivalent_fatigue_stress, isotropic_law, resin_cycle_life, resin_set
from ..rows import Counts, Excepted, Point
from .calls import tl, umat_point
from .resin import E, NP, NU, RESIN_HOT, RESIN_STRESS, TRACE_KINK, XT, resin_records, resin_state, two_sets
from .sets import scaled

# law 1 without softening (gamma 0 in both sets), its other constants apart in the two
FATIGUE_SET = [E, NU, 0.0, XT, NP, 0.0, 1.5, 1.0, -0.1]
FATIGUE_HOT = [*RESIN_HOT[:5], 0.0, *RESIN_HOT[6:]]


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


def rows():
    """Law 1 in a fatigue step: cycles counted per period, life used by the Woehler law, cycle jumps."""
    props = scaled(two_sets(FATIGUE_SET, FATIGUE_HOT), stress=RESIN_STRESS, inverse=[2, 12])
    return [Point(name="umat_resin law 1 in a fatigue step", routines=("umat_resin",),
                  call=umat_point(tl.umat_resin, name="RESIN".ljust(28) + "_FATIGUE", stress_in_place=True),
                  props=props, state=lambda: np.zeros(22), kind="path", amplitude=0.02, elastic=2e-3,
                  records=fatigue_records(1), fatigue=True, paths=("uniaxial", "cyclic", "fatigue"),
                  state_scaled=resin_state(1),
                  state_compared=(0, 19),            # cycle number, periods counted
                  no_reference="its stress is law 1's own, its life and cycles counted per period (the fatigue "
                               "tests compare the counts with counts by hand)",
                  level=isotropic_law(1),
                  exceptions={"increments": Excepted(
                      "a period ends where an increment starts on a multiple of the period in thousandths of the "
                      "time unit: increments shorter than 0.001 may start twice on one thousandth and count a period "
                      "twice, so a fatigue step takes increments of at least 0.001 time units",
                      "the cuts of a path whose increments are shorter than 0.001 time units; the others are "
                      "compared with the finest of them", holds=short_increments),
                      "tangent": TRACE_KINK},
                  frame_tangent_tol=1e-8)]


# ---- fatigue counted by hand -------------------------------------------------------------------------------------
# The step card's column of a fatigue step: flag, jump algorithm 1, period 1, calculation time, largest number of
# cycles, smallest, largest and permitted jump, largest cycle number: a jump of 10 cycles at every period's end
RESIN_CYCLES = [1.0, 1.0, 1.0, 1e6, 100.0, 10.0, 1e9, 10.0, 1e12]
RESIN_JUMP = 10.0
R_CRIT = -1.5
LOW, HIGHS = 0.06, (0.6, 0.45, 0.7, 0.5, 0.65, 0.55)       # the stresses of each period, a share of Xt
# the stress of the periods: uniaxial tension; in compression a stress with a shear, whose equivalent stress (Ha's
# criterion governed by compression) reads its first invariant and its Mises stress apart
TENSION, COMPRESSION = np.array([1.0, 0, 0, 0, 0, 0]), np.array([-1.0, -0.4, 0.0, 0.3, 0.0, 0.0])


def resin_fatigue_records(law):
    return fatigue_records(law, RESIN_CYCLES, R_CRIT)


def resin_strain(props, stress):
    """The strain of a stress under the linear law (law 1 without softening) of the set at T0."""
    e, nu = resin_set(props, T0)[:2]
    return np.linalg.solve(stiffness(isotropic(e, nu)), stress)


def resin_periods(direction):
    """Periods of 1 time unit, two increments each: at time 0 the low stress, then each period's peak half a period
    in and its low at its end (the call that completes it), the stress `direction` times the level times Xt."""
    def history(props):
        xt = resin_set(props, T0)[3]

        def at(level):
            return Segment(resin_strain(props, level * xt * direction), T0, 0.5)
        return [at(LOW)] + [at(x) for high in HIGHS for x in (high, LOW)]
    return history


def resin_hand_counts(direction):
    """After each call (each segment's end, at time 0.5 i): the periods completed k = i // 2, the cycle number
    1 + 10 k, the life used, sum over the periods of the cycles each counts (1 the first, the jump of 10 each
    later one) over the life of its cycle (between the equivalent stresses over Xt of its low and its peak) by the
    Woehler law, that life, the period counter k + 1, and the equivalent stress of the call's stress."""
    def counts(props):
        xt, exponent, ratio, a, woehler = resin_set(props, T0)[[3, 4, 6, 7, 8]]

        def eq(level):
            return equivalent_fatigue_stress(level * xt * direction, xt, xt * ratio, exponent)
        lives = [resin_cycle_life(min(eq(LOW), eq(high)) / xt, max(eq(LOW), eq(high)) / xt, R_CRIT, a, woehler)
                 for high in HIGHS]
        levels = [LOW] + [x for high in HIGHS for x in (high, LOW)]
        out = []
        for i, level in enumerate(levels):
            k = i // 2
            used = sum((1.0 if j == 0 else RESIN_JUMP) / lives[j] for j in range(k))
            out.append([1 + RESIN_JUMP * k, used, lives[k - 1] if k else np.nan, k + 1, eq(level)])
        return np.array(out)
    return counts


COUNTED = ("cycle number", "life used", "cycles to failure", "periods", "equivalent stress")


def counted(statev):
    return statev[[0, 5, 12, 19, 21]]


def counts_rows(table):
    row = table["umat_resin law 1 in a fatigue step"]
    only = dict(records=resin_fatigue_records(1), only=("counts",),
                only_why="examined as umat_resin law 1 in a fatigue step")
    return [
        dataclasses.replace(row, name="umat_resin law 1 in a fatigue step, counted by hand", **only,
                            counts=Counts(resin_periods(TENSION), counted, resin_hand_counts(TENSION), COUNTED,
                                          tol=1e-12)),
        dataclasses.replace(row, name="umat_resin law 1 in a fatigue step, in compression, counted by hand", **only,
                            counts=Counts(resin_periods(COMPRESSION), counted, resin_hand_counts(COMPRESSION),
                                          COUNTED, tol=1e-12)),
    ]
