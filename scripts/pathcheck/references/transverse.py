"""The transverse shear stiffness of a 3D law: G13 and G23, the shear terms of the compliance of its tangent (the
tangent of a level by central differences where the law is not at hand as a matrix)."""
import numpy as np


def level_tangent(level, props, strain, temp, h):
    """The tangent (Nye, 6 x 6, engineering shears) of a level at a strain: central differences of step h."""
    strain = np.asarray(strain, float)
    c = np.zeros((6, 6))
    for k in range(6):
        e = np.zeros(6)
        e[k] = h
        c[:, k] = (np.asarray(level(props, strain + e, temp)) - np.asarray(level(props, strain - e, temp))) / (2 * h)
    return c


def transverse_shear(tangent):
    """(G13, G23) of a 6 x 6 Nye stiffness: one over the 13 and 23 diagonal terms of its compliance, as the
    engineering constants of the compliance give them."""
    s = np.linalg.inv(np.asarray(tangent, float))
    return 1.0 / s[4, 4], 1.0 / s[5, 5]
