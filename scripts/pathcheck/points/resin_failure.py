"""The resin point driven past its strength (Xt 80): laws 1-3 and 7 failed by a criterion of the material name,
Raghava's or Ha's, degraded from there by the residual factor."""
import numpy as np

from ..paths import T0, Segment
from ..references.criteria import ha_index, raghava_index
from ..references.resin import isotropic_law
from ..rows import Damage, Excepted, Onset, Point
from .calls import tl, umat_point
from .exceptions import SECANT, secant_claim
from .onsets import entry_reached, radial
from .resin import (E, LAW7, NP, NU, RESIN_LEVELS, RESIN_STRESS, TRACE_KINK, XT, resin_records, resin_state,
                    softening_tables, two_sets)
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


def resin_onset(law, label):
    """The resin's failure by Raghava's criterion (its failure index, state 3, reaches 1) or Ha's (its failure flag,
    state 18), along a uniaxial strain (law 7, whose moduli soften each by its own strain so that a uniaxial
    strain never fails it: a triaxial one); Xt at position 4, Xc / Xt at 7, Ha's exponent at 5."""
    level = RESIN_LEVELS[law]["level"]
    if label == "Raghava":
        index, failed = (lambda p: raghava_index(p[3], p[3] * p[6])), entry_reached(2)
    else:
        index, failed = (lambda p: ha_index(p[3], p[3] * p[6], p[4])), entry_reached(17)
    name, direction = ("triaxial", TRIAXIAL) if law == 7 else ("uniaxial", UNIAXIAL)
    return Onset(f"{label}, {name} strain", radial(lambda p: direction, level, index), index, failed)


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


def rows():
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
            exceptions = law7_failed_exceptions() if law == 7 else {"tangent": TRACE_KINK}
            onset = resin_onset(law, label)
            # laws 1-3 failed are linear at degr times their moduli (their softening is off here), law 7 at degr
            # times the isotropic ones (its regularisation in time has no viscosity here, so that it degrades at
            # once and a path below its peak keeps its secant)
            damage = Damage(resin_damage_entries(law, label), (onset,),
                            degraded=failed_resin(isotropic_law(0) if law == 7 else RESIN_LEVELS[law]["level"]))
            rows.append(Point(name=f"umat_resin law {law}, failed by the criterion of {label}",
                              routines=("umat_resin",), call=criterion(tag), props=props,
                              state=lambda: np.zeros(22), kind="path", amplitude=0.04, elastic=2e-3,
                              records=resin_records(law, tables=tables), frame_tangent_tol=1e-8,
                              state_scaled=resin_state(law),
                              exceptions=exceptions, no_reference=FAILING, level=RESIN_LEVELS[law]["level"],
                              histories=triaxial_history if law == 7 else None,
                              onsets=(onset,), damage=damage))
    return rows
