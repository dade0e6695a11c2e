"""What a property finds: a finding ends the property's examination with its text; differences are measured on
the scale of what they differ in."""
import numpy as np


class Finding(Exception):
    pass


def fail_if(cond, text):
    if cond:
        raise Finding(text)


def scale_of(values):
    """The largest magnitude in a list of arrays (None and empty ones left out), or 1 where there is none."""
    arrays = [v for v in values if v is not None and np.size(v)]
    if not arrays:
        return 1.0
    try:
        largest = float(np.max(np.abs(np.asarray(arrays, float))))
    except ValueError:           # arrays of different shapes
        largest = max(float(np.max(np.abs(v))) for v in arrays)
    return largest or 1.0
