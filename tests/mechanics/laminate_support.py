"""Ply stacks and sections shared by the laminate section tests."""
import numpy as np

import _qwelta
from mechanics_support import KS_PLY

lam = _qwelta.laminate


def stack(angles, thickness=0.125e-3, ply=KS_PLY):
    """plyelastic, plyorientation, plythickness of a stack (ply 1 at the bottom)."""
    n = len(angles)
    t = np.broadcast_to(np.asarray(thickness, float), (n,)).copy()
    return np.tile(np.asarray(ply, float)[:9].reshape(9, 1), (1, n)), np.asarray(angles, float), t


def isotropic_ply(e=70e9, nu=0.3):
    g = e / (2 * (1 + nu))
    return np.array([e, e, e, nu, nu, nu, g, g, g])


def section(plies):
    """One section of a ply stack: (sectionlist, plyorientation, plythickness, plyzcoord, plyelastic)."""
    elastic, angles, thick = plies
    n = len(angles)
    lst = np.arange(1, n + 1, dtype=np.int32).reshape(n, 1)
    z = lam.getsectionzcoord(lst, thick.reshape(n, 1))
    return lst, angles.reshape(n, 1), thick.reshape(n, 1), z, elastic.reshape(9, n, 1)


def section_points(thick):
    """The 2 n + 1 section-point coordinates of a stack."""
    return section((np.zeros((9, len(thick))), np.zeros(len(thick)), np.asarray(thick, float)))[3][:, 0]


def simpson_through_plies(values, z):
    """Integral through the thickness of a quantity quadratic in each ply, from
    its values at the bottom, middle and top of every ply (Simpson's rule is exact)."""
    total = 0.0
    for k in range(0, len(z) - 1, 2):
        total = total + (z[k + 2] - z[k]) / 6 * (values[k] + 4 * values[k + 1] + values[k + 2])
    return total
