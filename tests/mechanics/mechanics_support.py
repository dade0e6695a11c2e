"""Independent references shared by the mechanics tests."""
import numpy as np

import _qwelta

eh = _qwelta.errorhandling

# Carbon/epoxy ply of the published laminate examples (Pa): E1, E2, E3, nu12, nu13, nu23, G12, G13, G23.
E1, E2, NU12, G12, NU23 = 148e9, 9.65e9, 0.3, 4.55e9, 0.45
KS_PLY = np.array([E1, E2, E2, NU12, NU12, NU23, G12, G12, E2 / (2 * (1 + NU23))])


def recorded():
    """(level, message) of the error record."""
    return int(eh.errstat), eh.errstring.item().rstrip().decode()


def compliance_3d(p):
    """The 6 x 6 Nye compliance of the nine elastic constants, written out."""
    e1, e2, e3, n12, n13, n23, g12, g13, g23 = p
    s = np.zeros((6, 6))
    s[0, 0], s[1, 1], s[2, 2] = 1 / e1, 1 / e2, 1 / e3
    s[0, 1] = s[1, 0] = -n12 / e1
    s[0, 2] = s[2, 0] = -n13 / e1
    s[1, 2] = s[2, 1] = -n23 / e2
    s[3, 3], s[4, 4], s[5, 5] = 1 / g12, 1 / g13, 1 / g23
    return s


def rotation_z(theta):
    c, s = np.cos(theta), np.sin(theta)
    return np.array([[c, -s, 0.0], [s, c, 0.0], [0.0, 0.0, 1.0]])


def nye(m):
    return np.array([m[0, 0], m[1, 1], m[2, 2], m[0, 1], m[0, 2], m[1, 2]])


def from_nye(v):
    return np.array([[v[0], v[3], v[4]], [v[3], v[1], v[5]], [v[4], v[5], v[2]]])
