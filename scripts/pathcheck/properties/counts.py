"""The counts property: the counts a point keeps along a history of its own (cycles, life used, degradation
factors) against counts made by hand from the model's closed forms, at every segment's end."""
import numpy as np

from ..drive import drive
from ..findings import fail_if


def check_counts(point):
    c = point.counts
    if c is None:
        return "n/a"
    with point.context(1.0):
        props = point.props(1.0)
        trace = drive(point, props, c.history(props), c.cut)
        got = np.array([np.asarray(c.entries(trace.statev[i]), float) for i in trace.segment_ends])
        want = np.asarray(c.reference(props), float)
        for k, name in enumerate(c.names):
            # a count the history has not made yet (nan by hand) is not compared
            off = np.where(np.isnan(want[:, k]), 0.0, np.abs(got[:, k] - want[:, k]) / np.maximum(np.abs(want[:, k]),
                                                                                                1e-300))
            i = int(np.argmax(off))
            fail_if(off[i] > c.tol, f"{name} at the end of segment {i + 1}: {got[i, k]:.9g} against "
                                         f"{want[i, k]:.9g} by hand")
        last = ", ".join(f"{name} {v:.6g}" for name, v in zip(c.names, got[-1]))
    return f"{len(got)} segment ends as counted by hand; at the last: {last}"
