"""The paths a row is driven along: strain segments from a zero strain at T0 (the canonical paths, the closed
loops of the energy property) and the turns of a frame, in the components a point takes."""
import dataclasses

import numpy as np

from support.frames import rotation, turned_strain, turned_stress

T0 = 293.15

# The Nye components a point of ntens components takes: 3 is plane stress (11, 22, 12), 4 plane strain or
# axial symmetry (11, 22, 33, 12).
COMPONENTS = {6: [0, 1, 2, 3, 4, 5], 4: [0, 1, 2, 3], 3: [0, 1, 3]}


def turn_matrix(r, engineering, n=6):
    """The n x n matrix that turns a vector of n Nye components (engineering shears for a strain) by r.

    With fewer than six components r must turn about the 3 axis."""
    turn = turned_strain if engineering else turned_stress
    m = np.column_stack([turn(e, r) for e in np.eye(6)])
    return m[np.ix_(COMPONENTS[n], COMPONENTS[n])]


# the half turns about the axes: an orthotropic point is the same material under each
HALF_TURNS = tuple(rotation(axis, np.pi) for axis in ([1.0, 0.0, 0.0], [0.0, 1.0, 0.0], [0.0, 0.0, 1.0]))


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
