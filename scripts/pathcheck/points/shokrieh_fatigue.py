"""The Shokrieh ply in a fatigue step: at the end of each load cycle the stiffness of the next; and over blocks of
cycles of its own (cycle jumps) its cycle number, residual factors, life used, residual modulus and stress against
counts by hand on its residual curves."""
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
def shokrieh_fatigue_records(s, jump=1.0):
    """A fatigue step of period 1 whose cycle jump is fixed (algorithm 1) at `jump` cycles."""
    step_table(fatigue=True, algo=1, period=1.0, jumps=(jump, 1e5))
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


# ---- fatigue counted by hand over blocks of cycles ------------------------------------------------------------------
SHEAR_LEVEL = 0.6           # the in-plane shear peak of every cycle, a share of S12 (its bottom a tenth of it)
JUMP = 10.0                 # the fixed cycle jump: the first block is the first cycle, each later one JUMP cycles
BLOCKS = 3
# positions in layer 1's block (entry 1 + position): the cycle number, G12's residual stiffness factor, E1's, S12's
# residual strength factor, G12's life used, G12's residual modulus and the shear stress of the first update
COUNTED = {"G12's stiffness factor": 62, "E1's stiffness factor": 59, "cycle number": 1, "S12's strength factor": 71,
           "G12's life used": 50, "G12's residual modulus": 17, "sigma12 of the first update": 56}


def shokrieh_jump_records(s):
    return shokrieh_fatigue_records(s, JUMP)


def shear_parameters(props):
    """The in-plane shear component's constants at T0 (its cycles run there): G12, S12, the life curve's A and B,
    the mean-stress exponents u and v, the strength's alpha and beta and the stiffness's gamma and lambda."""
    p = shokrieh_set(props, T0)
    return dict(g12=p[3], s12=p[15], a=p[54], b=p[55], u=p[64], v=p[70], alpha=p[24], beta=p[33], gamma=p[45],
                lam=p[39])


def cycles_done(k):
    """The cycles the first k blocks stand for: the first block is one cycle, each later one JUMP cycles."""
    return 0.0 if k == 0 else 1.0 + (k - 1) * JUMP


def shokrieh_hand_counts(props):
    """At the peak and at the end of each cycle: after k blocks at the level s = SHEAR_LEVEL (a cycle from s to s / 10,
    a shear stress, whose compressive strength is its own: xct 1; its life N on the life curve) the ply has done
    n_k cycles, so that its residual stiffness factor of G12 is the residual stiffness curve at n_k,
    (1 - x^lambda)^(1/gamma) (1 - s) + s, its strength factor of S12 the strength curve (alpha, beta) at n_k, and its
    life used n_k / N (the equivalent cycles of a strength on its curve at one level are the cycles done). Its cycle
    number is 1 + k JUMP after k cycle ends; within a cycle its modulus is G12 times the factor of the blocks before,
    and the shear stress of its first update s S12 at the peak and s S12 / 10 at the end. E1 carries no stress."""
    c = shear_parameters(props)
    s = SHEAR_LEVEL
    life = shokrieh_life(s, 0.1 * s, 1.0, c["a"], c["b"], c["u"], c["v"])

    def factors(k):
        if k == 0:
            return 1.0, 1.0
        n = cycles_done(k)
        return (shokrieh_curve(n, life, c["gamma"], c["lam"], s), shokrieh_curve(n, life, c["alpha"], c["beta"], s))
    rows = []
    for k in range(1, BLOCKS + 1):
        for done, stress in ((k - 1, s), (k, 0.1 * s)):      # the peak, then the end of cycle k
            de, df = factors(done)
            counts = {"G12's stiffness factor": de, "E1's stiffness factor": 1.0, "cycle number": 1.0 + done * JUMP,
                      "S12's strength factor": df, "G12's life used": cycles_done(done) / life,
                      "G12's residual modulus": c["g12"] * de, "sigma12 of the first update": stress * c["s12"]}
            rows.append([counts[name] for name in COUNTED])
    return np.array(rows)


def shokrieh_shear_blocks(props):
    """BLOCKS load cycles of in-plane shear strain (period 1, two increments each): up to the strain of SHEAR_LEVEL
    S12 at G12 times the stiffness factor the cycles before left (by hand), so that every cycle loads the same
    level, and down to a tenth of it, where the cycle ends."""
    c = shear_parameters(props)
    de = shokrieh_hand_counts(props)[1::2, 0]           # G12's factor at the end of each cycle
    out = []
    for k in range(BLOCKS):
        before = 1.0 if k == 0 else de[k - 1]
        peak = SHEAR_LEVEL * c["s12"] / (c["g12"] * before) * np.array([0, 0, 0, 1.0, 0, 0])
        out += [Segment(peak, T0, 0.5), Segment(0.1 * peak, T0, 0.5)]
    return out


def counts_rows(table):
    ply = table["umat_shokrieh in a fatigue step"]
    return [
        dataclasses.replace(
            ply, name="umat_shokrieh in a fatigue step, counted by hand",
            props=scaled(distinct_ply(), stress=SHOKRIEH_STRESS), records=shokrieh_jump_records, only=("counts",),
            only_why="examined as umat_shokrieh in a fatigue step",
            counts=Counts(shokrieh_shear_blocks, lambda sv: sv[list(COUNTED.values())], shokrieh_hand_counts,
                          tuple(COUNTED), tol=1e-9)),
    ]
