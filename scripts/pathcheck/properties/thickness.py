"""The thickness property: the thickness strain a plane-stress call answers (a USERMAT face's epszz), at every
increment of the row's paths, against the thickness strain at which the row's 3D level has a zero normal stress
(scipy's brentq on the level), total or of the increment as the face answers it."""
import numpy as np

from ..drive import driven_paths
from ..findings import fail_if
from ..references.plane_stress import thickness_strain


def check_thickness(point):
    t = point.thickness
    if t is None:
        return "n/a"
    level = t.level or point.level
    amplitude = t.amplitude or point.level_amplitude or point.elastic
    worst, compared = 0.0, 0
    for pname, props, trace in driven_paths(point, amplitude, t.paths):
        total = np.array([thickness_strain(level, props, e, temp) for e, temp in zip(trace.strain, trace.temp)])
        want = np.diff(total, prepend=0.0) if t.increment else total
        got = np.array([t.answered(sv) for sv in trace.statev])
        scale = max(np.max(np.abs(want)), 1e-300)
        off = np.abs(got - want) / scale
        i = int(np.argmax(off))
        worst, compared = max(worst, off[i]), compared + len(off)
        fail_if(off[i] > t.tol, f"{pname}: increment {i + 1}: the thickness strain {got[i]:.6e} is off the "
                                f"level's {want[i]:.6e} (zero sigma33) by {off[i]:.1e} of the path's")
    kind = "of the increment" if t.increment else "total"
    return f"{kind}, worst {worst:.1e} over {compared} increments"
