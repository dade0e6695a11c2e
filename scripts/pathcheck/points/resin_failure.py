"""The resin point driven past its strength (Xt 80 and 64 in its two sets, 76 at T0): laws 1-3 failed in tension
and in compression by a criterion of the material name, Raghava's or Ha's (law 1 by Bauwens's and Drucker-Prager's
too), law 7 in triaxial tension by Raghava's, each degraded from there by the residual factor; and law 7's
degradation lagging in time by its viscosity, counted by hand."""
import dataclasses

import numpy as np

from ..paths import T0, Segment
from ..references.criteria import bauwens_index, drucker_prager_index, ha_index, raghava_index
from ..references.resin import curve_at, isotropic_law, lagged_factors, resin_set
from ..rows import Counts, Damage, Excepted, Onset, Point
from .calls import tl, umat_point
from .exceptions import SECANT, secant_claim
from .onsets import entry_reached, radial
from .resin import (E, LAW7, NORMAL_SOFTENING, NP, NU, RESIN_HOT, RESIN_LEVELS, RESIN_STRESS, TEMPS, TRACE_KINK, XT,
                    resin_records, resin_state, softening_tables, two_sets)
from .sets import scaled

FAILING = ("it fails where its criterion meets the stress of its nonlinear law, and then follows the degraded "
           "law: no closed form")


def failed_resin(level):
    """A failed resin of a linear law (laws 1-3 without softening): its stiffness, the columns of its level at unit
    strains, times the residual factor degr (position 21)."""
    def degraded(props, mode):
        return props[20] * np.column_stack([level(props, e, T0) for e in np.eye(6)])
    return degraded


UNIAXIAL = np.array([1.0, -0.3, -0.3, 0.0, 0.0, 0.0])
TRIAXIAL = np.array([1.0, 1.0, 1.0, 0.0, 0.0, 0.0])


def strengths(props):
    """Xt, Xc and the exponent np of the resin's set at T0 (its paths' temperature)."""
    xt, exponent, ratio = resin_set(props, T0)[[3, 4, 6]]
    return xt, xt * ratio, exponent


# the criteria a material name selects, each by its closed form on the strengths and whether the state holds the
# failure: the failure index (state 3) reaching 1, or Ha's failure flag (state 18)
CRITERIA = {"Raghava": ("_GPRA", lambda p: raghava_index(*strengths(p)[:2]), entry_reached(2)),
            "Ha": ("_GPHA", lambda p: ha_index(*strengths(p)), entry_reached(17)),
            "Bauwens": ("_GPBA", lambda p: bauwens_index(*strengths(p)[:2]), entry_reached(2)),
            "Drucker-Prager": ("_GPDP", lambda p: drucker_prager_index(*strengths(p)[:2]), entry_reached(2))}


def resin_onset(law, label, sign=1.0):
    """The resin's failure by a criterion, along a uniaxial strain in tension (sign 1) or compression (-1); law 7,
    whose moduli soften each by its own strain so that a uniaxial strain never fails it, along a triaxial one."""
    level = RESIN_LEVELS[law]["level"]
    _, index, failed = CRITERIA[label]
    name, direction = ("triaxial", TRIAXIAL) if law == 7 else ("uniaxial", UNIAXIAL)
    side = "tension" if sign > 0 else "compression"
    return Onset(f"{label}, {name} {side}", radial(lambda p: sign * direction, level, index), index, failed)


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


# The resin's damage and its records that never fall, counted from 0: the cycle number (1), the life used (6),
# the failure flag (18), the periods reached and the global jumps taken (20, 21); the failure index (3) of the
# criteria of Raghava, Bauwens and Drucker-Prager, which never falls (Ha's is the index of the present stress and
# may); law 7's degradation factor (17) once failed, which its
# regularisation in time may only lower from there (counted negative). Not among them: the strain energy (10),
# whose increments take either sign, the remaining cycles (12) and the cycle's extremes (8, 19), which each cycle
# sets anew.
RESIN_RECORDS = [0, 5, 17, 19, 20]


def resin_damage_entries(law, label):
    held = sorted(RESIN_RECORDS + ([2] if label != "Ha" else []))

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


def failing_props(law):
    """Two sets apart but for gamma, 0 in both: laws 1-3 are linear here, so that the failed point's stiffness is
    degr times the intact one."""
    num = (1e-4, 1.5e-4) if law == 3 else (0.0, 2e-5)
    return scaled(two_sets([E, NU, num[0], XT, NP, 0.0, 1.5, 1.0, -0.1], [*RESIN_HOT[:2], num[1], *RESIN_HOT[3:5], 0.0,
                                                                       *RESIN_HOT[6:]]),
                  stress=RESIN_STRESS, inverse=[2, 12])


def criterion_call(tag):
    return umat_point(tl.umat_resin, name="RESIN".ljust(9) + tag, stress_in_place=True)


def failing_row(law, label, onsets, **kw):
    # laws 1-3 failed are linear at degr times their moduli (their softening is off here), law 7 at degr times the
    # isotropic ones (its regularisation in time has no viscosity here, so that it degrades at once and a path below
    # its peak keeps its secant)
    damage = Damage(resin_damage_entries(law, label), onsets,
                    degraded=failed_resin(isotropic_law(0) if law == 7 else RESIN_LEVELS[law]["level"]))
    return Point(name=f"umat_resin law {law}, failed by the criterion of {label}", routines=("umat_resin",),
                 call=criterion_call(CRITERIA[label][0]), props=failing_props(law), state=lambda: np.zeros(22),
                 kind="path", amplitude=0.04, elastic=2e-3,
                 records=resin_records(law, tables=softening_tables if law == 7 else None), frame_tangent_tol=1e-8,
                 state_scaled=resin_state(law), no_reference=FAILING, level=RESIN_LEVELS[law]["level"],
                 onsets=onsets, damage=damage, **kw)


# Law 7 failed with a viscosity: its stiffness factor (state 17) falls from its initial ratio 1 to degr in a viscous
# lag of relaxation time ETA; the calls after the failing one hold the strain for these times each
ETA, HOLDS = 1.0, (0.1, 0.2, 0.05, 0.3, 0.1)
FAILING_DT = 0.1


def viscous_history(props):
    """Law 7 loaded to 0.97 and then 1.03 times where Raghava's criterion fails it (a triaxial strain), in one call
    each (the second, of FAILING_DT, fails it), then held there for the calls of HOLDS."""
    onset = resin_onset(7, "Raghava").direction(props)
    return ([Segment(0.97 * onset, T0, 1.0), Segment(1.03 * onset, T0, FAILING_DT)]
            + [Segment(1.03 * onset, T0, dt) for dt in HOLDS])


def viscous_counts(props):
    """By hand: the factor (state 17) is the initial ratio 1 while intact, then lags to degr call by call; the first
    degraded modulus (state 4) at the failing call is the smaller of E times the factor and E1 softened by the
    strain, E / (|e1| a(e1) + 1), and from the next call on, the properties isotropic once failed, E times the
    factor."""
    e, degr = resin_set(props, T0)[0], props[20]
    factors = lagged_factors(1.0, degr, ETA, (FAILING_DT, *HOLDS))
    x = 1.03 * resin_onset(7, "Raghava").direction(props)[0]
    softened = e / (abs(x) * curve_at(NORMAL_SOFTENING, TEMPS, x, T0, cubic=False) + 1)
    out = [[1.0, np.nan], [factors[0], min(e * factors[0], softened)]]
    return np.array(out + [[f, e * f] for f in factors[1:]])


def rows():
    """Laws 1-3 and 7 driven past their strength (Xt 80 and 64 in the two sets), failed by a criterion of the
    material name: laws 1-3 in tension and in compression by the criteria of Raghava and Ha, law 1 by those of
    Bauwens and Drucker-Prager too (examined by its onsets and healing alone: its law is law 1's), law 7 in triaxial
    tension by Raghava's (in compression its moduli soften with the strain before any criterion is met)."""
    rows = []
    for law in (1, 2, 3):
        for label in ("Raghava", "Ha"):
            rows.append(failing_row(law, label, (resin_onset(law, label), resin_onset(law, label, -1.0)),
                                    exceptions={"tangent": TRACE_KINK}))
    for label in ("Bauwens", "Drucker-Prager"):
        rows.append(failing_row(1, label, (resin_onset(1, label), resin_onset(1, label, -1.0)),
                                only=("onset", "healing"),
                                only_why="its law and its failed law are examined as umat_resin law 1, failed by the "
                                         "criterion of Raghava"))
    rows.append(failing_row(7, "Raghava", (resin_onset(7, "Raghava"),), exceptions=law7_failed_exceptions(),
                            histories=triaxial_history))
    law7 = rows[-1]
    rows.append(dataclasses.replace(
        law7, name="umat_resin law 7 with a viscosity, failed by the criterion of Raghava, counted by hand",
        records=resin_records(7, tables=softening_tables, regularization=(1.0, ETA)), only=("counts",),
        only_why=f"examined as {law7.name}",
        counts=Counts(viscous_history, lambda sv: sv[[16, 3]], viscous_counts, ("degradation factor",
                                                                                 "first degraded modulus"),
                      tol=1e-12)))
    return rows
