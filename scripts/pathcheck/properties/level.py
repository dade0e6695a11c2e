"""The level property: along the paths of the row's elastic amplitude every increment's stress is the row's
elastic level, its stiffness from the constants times the strain or the closed form of its nonlinear elastic law
(1e-9 of the stress, or the row's tolerance), so that a level 0.1 % off fails. Every row names its elastic level
or why it has none, else it fails this property."""
import numpy as np

from ..drive import driven_paths
from ..findings import fail_if, scale_of
from ..paths import COMPONENTS
from ..references.plane_stress import plane_stress_level


def full_stress(point, stress):
    """A stress of the point's components in all six (those it has not 0)."""
    out = np.zeros(6)
    out[COMPONENTS[point.ntens]] = stress
    return out


def level_at(point, props, strain, temp, level=None):
    """The row's elastic level at a strain of its components: plane stress with the thickness strain of a zero
    sigma33 (a level written for the in-plane strains, its `in_plane`, takes them with the others 0), plane strain
    and axial symmetry with 13 and 23 held at 0."""
    level = level or point.level
    if point.ntens == 3 and not getattr(level, "in_plane", False):
        return plane_stress_level(level, props, strain, temp)
    return level(props, full_stress(point, strain), temp)[COMPONENTS[point.ntens]]


def check_level(point):
    """Every increment of each path of the row's level amplitude against the stress of its elastic law."""
    if point.level is None:
        fail_if(not point.no_level, "the table names neither the row's elastic level nor why it has none")
        return f"n/a: {point.no_level}"
    worst = 0.0
    amplitude = point.level_amplitude or point.elastic
    for pname, props, trace in driven_paths(point, amplitude, point.level_paths):
        want = [level_at(point, props, e, t) for e, t in zip(trace.strain, trace.temp)]
        off = [np.max(np.abs(got - ref)) for got, ref in zip(trace.stress, want)]
        i = int(np.argmax(off))
        d = off[i] / scale_of(want)
        worst = max(worst, d)
        fail_if(d > point.level_tol, f"{pname}: increment {i + 1}: the stress is off its elastic level by {d:.1e} "
                                     f"of its scale")
    return f"worst {worst:.1e} at amplitude {amplitude:g}"
