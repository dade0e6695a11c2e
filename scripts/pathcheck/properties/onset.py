"""The onset property: each failure mode of the row, driven radially: coarsely to the increment the state first
holds the failure in, then across that increment in 200 steps; the criterion's closed form on the last intact
stress lies below 1 and within 0.1 % of it, so that a failure 0.5 % late or early fails."""
import numpy as np

from ..drive import drive
from ..findings import fail_if
from ..paths import Segment
from .level import full_stress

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
