"""Plane stress of a 3D level: the thickness strain of a zero normal stress, and the in-plane stress there."""
import numpy as np
from scipy.optimize import brentq


def plane_stress_level(level, props, strain, temp):
    """The in-plane stress (11, 22, 12) of a level at the in-plane strain (e11, e22, g12), with the thickness strain
    of a zero sigma33 (scipy's brentq on the level itself)."""
    full = np.array([strain[0], strain[1], 0.0, strain[2], 0.0, 0.0])

    def s33(e33):
        full[2] = e33
        return level(props, full, temp)[2]
    bound = 10.0 * max(np.max(np.abs(strain)), 1e-300)
    if s33(0.0) != 0.0:
        full[2] = brentq(s33, -bound, bound, xtol=1e-16 * bound, rtol=4 * np.finfo(float).eps)
    return level(props, full, temp)[[0, 1, 3]]


def thickness_strain(level, props, strain, temp):
    """The thickness strain e33 at which the level's sigma33 vanishes at the in-plane strain (e11, e22, g12), 13
    and 23 held at 0 (scipy's brentq on the level itself)."""
    full = np.array([strain[0], strain[1], 0.0, strain[2], 0.0, 0.0])

    def s33(e33):
        full[2] = e33
        return level(props, full, temp)[2]
    if s33(0.0) == 0.0:
        return 0.0
    bound = 10.0 * max(np.max(np.abs(strain)), 1e-300)
    while s33(-bound) * s33(bound) > 0 and bound < 1e6:       # a thickness strain beyond ten times the others
        bound *= 10.0
    return brentq(s33, -bound, bound, xtol=1e-16 * bound, rtol=4 * np.finfo(float).eps)
