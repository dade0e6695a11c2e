"""Independent references shared by the mechanics tests."""
import numpy as np

import _qwelta
from support.elastic import orthotropic_compliance

eh = _qwelta.errorhandling

# Carbon/epoxy ply of the published laminate examples (Pa): E1, E2, E3, nu12, nu13, nu23, G12, G13, G23.
E1, E2, NU12, G12, NU23 = 148e9, 9.65e9, 0.3, 4.55e9, 0.45
KS_PLY = np.array([E1, E2, E2, NU12, NU12, NU23, G12, G12, E2 / (2 * (1 + NU23))])


def recorded():
    """(level, message) of the error record."""
    return int(eh.errstat), eh.errstring.item().rstrip().decode()


def compliance_3d(p):
    """The 6 x 6 Nye compliance of the nine elastic constants (E1, E2, E3, nu12, nu13, nu23, G12, G13, G23)."""
    return orthotropic_compliance(*p)


def rotation_z(theta):
    c, s = np.cos(theta), np.sin(theta)
    return np.array([[c, -s, 0.0], [s, c, 0.0], [0.0, 0.0, 1.0]])


def nye(m):
    return np.array([m[0, 0], m[1, 1], m[2, 2], m[0, 1], m[0, 2], m[1, 2]])


def from_nye(v):
    return np.array([[v[0], v[3], v[4]], [v[3], v[1], v[5]], [v[4], v[5], v[2]]])
