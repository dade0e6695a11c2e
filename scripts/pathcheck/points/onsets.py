"""Where a failure mode starts: radial paths scaled to meet a mode at 1, the stress along one component alone,
and the state entries that hold a failure."""
import numpy as np
from scipy.optimize import brentq

from ..paths import T0
from ..references.elastic import stiffness


def radial(direction, level, index):
    """A mode's direction: `direction(props)` scaled so that the criterion's closed form, on the stress of the row's
    elastic level along it, reaches 1 at 1 (scipy's brentq)."""
    def make(props):
        d = np.asarray(direction(props), float)
        criterion = index(props)

        def excess(lam):
            return criterion(level(props, lam * d, T0)) - 1.0
        hi = 1e-9
        while excess(hi) < 0:
            hi *= 2
            if hi > 1e9:
                raise ValueError("the criterion is not met along the direction")
        return brentq(excess, 0.0, hi, xtol=1e-15 * hi, rtol=4 * np.finfo(float).eps) * d
    return make


def compliance_column(constants, k, sign=1.0):
    """The strain of a unit stress along Nye component k (a stress path along that component alone)."""
    return lambda props: sign * np.linalg.inv(stiffness(constants(props)))[:, k]


def entry_reached(j, at=1.0):
    """A failure the state holds once its entry j (from 0) has reached `at`."""
    return lambda statev: statev[j] >= at


def entry_set(j):
    """A failure the state holds once its entry j (from 0) is written (no longer 0)."""
    return lambda statev: statev[j] != 0.0
