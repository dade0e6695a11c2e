"""The Shokrieh ply in a fatigue step: at the end of each load cycle the stiffness of the next; and the residual
stiffness factors of a cycle of its own against counts by hand."""
import contextlib
import dataclasses

import numpy as np

import _qwelta as q
from support.shokrieh import step_table

from ..paths import T0, Segment
from ..references.elastic import stiffness
from ..references.shokrieh import shokrieh_curve, shokrieh_life, shokrieh_set
from ..rows import Counts, Excepted, Point
from .calls import records_cleared, tl, umat_point
from .exceptions import DAMAGE, NOT_ISOTROPIC
from .sets import scaled
from .shokrieh import SHOKRIEH, SHOKRIEH_STRESS, constants_at, distinct_ply, shokrieh_distinct_props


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
    c = constants_at(trace.props, trace.temp[i]) * np.array([*factors[:3], 1.0, 1.0, 1.0, *factors[3:]])
    want = stiffness(c)
    return float(np.max(np.abs(trace.tangent[i] - want))) / float(np.max(np.abs(want)))


def rows():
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
              no_reference=DAMAGE + ", and in a fatigue step its cycles counted per period", level=SHOKRIEH,
              level_paths=("uniaxial",),
              notes={"level": "over its first load cycle: each completed cycle lowers its stiffness by the life "
                              "the cycle used"}),
    ]


# ---- fatigue counted by hand -------------------------------------------------------------------------------------
SHEAR_LEVEL = 0.6           # the in-plane shear peak, a share of S12 (its bottom a tenth of it)
G12_FACTOR, E1_FACTOR = 62, 59      # layer 1's residual stiffness factors of G12 and E1 (positions 62, 59)


def shokrieh_shear_cycle(props):
    """One load cycle of in-plane shear strain (period 1, two increments): to SHEAR_LEVEL S12 / G12 and down to a
    tenth of it, where the cycle ends."""
    p = shokrieh_set(props, T0)
    peak = SHEAR_LEVEL * p[15] / p[3] * np.array([0, 0, 0, 1.0, 0, 0])
    return [Segment(peak, T0, 0.5), Segment(0.1 * peak, T0, 0.5)]


def shokrieh_hand_counts(props):
    """The factors of G12 and E1 after the peak (intact) and at the cycle's end: the first block is one cycle, so
    G12's stiffness factor is its residual stiffness curve at 1 cycle, (1 - x^lambda)^(1/gamma) (1 - s) + s, at the
    level s = SHEAR_LEVEL (the ply intact over the cycle, tau = G12 gamma12) on the life of the cycle from s to s / 10
    (a shear stress: its compressive strength is its own, xct 1). E1 carries no stress: its factor stays 1."""
    component = 3                                         # the fourth of the six: in-plane shear
    p = shokrieh_set(props, T0)                           # its parameters where it cycles
    a, b = p[48 + 2 * component], p[49 + 2 * component]
    u, v = p[61 + component], p[67 + component]
    life = shokrieh_life(SHEAR_LEVEL, 0.1 * SHEAR_LEVEL, 1.0, a, b, u, v)
    gamma, lam = p[42 + component], p[36 + component]
    return np.array([[1.0, 1.0], [shokrieh_curve(1.0, life, gamma, lam, SHEAR_LEVEL), 1.0]])


def counts_rows(table):
    ply = table["umat_shokrieh in a fatigue step"]
    return [
        dataclasses.replace(
            ply, name="umat_shokrieh in a fatigue step, counted by hand",
            props=scaled(distinct_ply(), stress=SHOKRIEH_STRESS), only=("counts",),
            only_why="examined as umat_shokrieh in a fatigue step",
            counts=Counts(shokrieh_shear_cycle, lambda sv: sv[[G12_FACTOR, E1_FACTOR]], shokrieh_hand_counts,
                          ("G12's stiffness factor", "E1's stiffness factor"), tol=1e-12)),
    ]
