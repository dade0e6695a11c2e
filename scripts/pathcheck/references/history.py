"""A path's segments as a reference reads them: each segment's ends from a zero strain at T0, and a reference
that keeps its answers."""
import numpy as np

T0 = 293.15


def remembered(reference):
    """A reference that keeps its answers: the faces of a point share its properties and paths."""
    done = {}

    def remembering(props, segments):
        key = (np.asarray(props, float).tobytes(),
               tuple((np.asarray(seg.strain, float).tobytes(), seg.temp, seg.duration) for seg in segments))
        if key not in done:
            done[key] = reference(props, segments)
        return done[key]
    return remembering


def ends_of(segments):
    """Each segment's start and end strain, start and end temperature, and duration."""
    strain, temp = np.zeros(6), T0
    for seg in segments:
        yield strain, np.asarray(seg.strain, float), temp, seg.temp, seg.duration
        strain, temp = np.asarray(seg.strain, float), seg.temp
