"""The blocks property: a block of unlike points (each driven along its own strain path, so that their states
part) answers each point as the same point driven alone, at every increment, stress and state."""
import numpy as np

from ..drive import drive, drive_block
from ..findings import fail_if, scale_of
from ..paths import Segment


def check_blocks(point):
    if point.block is None:
        return "n/a"
    worst, compared = 0.0, 0
    with point.context(1.0):
        props = point.props(1.0)
        for pname, segs in point.path_set().items():
            stresses, states = drive_block(point, props, segs, 10)
            for j, m in enumerate(point.block.strains):
                own = [Segment(m @ np.asarray(seg.strain, float), seg.temp, seg.duration) for seg in segs]
                alone = drive(point, props, own, 10)
                s_scale = scale_of(alone.stress)
                for i, (a, b) in enumerate(zip(alone.stress, stresses)):
                    d = np.max(np.abs(b[j] - a)) / s_scale
                    worst = max(worst, d)
                    fail_if(d > 1e-12, f"{pname}: point {j + 1} of the block, increment {i + 1}: its stress is "
                                            f"off the same point's alone by {d:.1e} of its scale "
                                            f"({b[j][0]:.6g} against {a[0]:.6g} in 11)")
                for i, (a, b) in enumerate(zip(alone.statev, states)):
                    fin = np.abs(a) < 1e300
                    scale = np.maximum(np.abs(a), 1.0)
                    off = np.where(fin, np.abs(b[j] - a) / scale, (b[j] != a).astype(float))
                    fail_if(np.max(off) > 1e-12, f"{pname}: point {j + 1} of the block, increment {i + 1}: state "
                                                      f"entries {list(np.flatnonzero(off > 1e-12) + 1)} are off the "
                                                      f"same point's alone")
                compared += len(alone.stress)
    return (f"{len(point.block.strains)} unlike points, each as alone over {compared} increments "
            f"(worst {worst:.0e})")
