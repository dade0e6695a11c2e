"""Elastic levels: the stress of a point over its elastic range, from its constants; the stiffness of engineering
constants, a ply whose moduli switch with the sign of the strain, a woven ply of two turned layers."""
import numpy as np

from support.elastic import orthotropic_stiffness
from support.frames import rotation, turned_strain, turned_stress


def stiffness(constants):
    """The Nye stiffness (engineering shears) of the engineering constants (E1, E2, E3, nu12, nu13, nu23, G12, G13,
    G23), the inverse of their compliance."""
    return orthotropic_stiffness(*np.asarray(constants, float)[:9])


def linear_level(constants):
    """The elastic level of a linear point: C eps, C from constants(props, temperature)."""
    def level(props, strain, temp):
        return stiffness(constants(props, temp)) @ strain
    return level


def isotropic(e, nu):
    """The nine engineering constants of an isotropic solid."""
    g = e / (2 * (1 + nu))
    return np.array([e, e, e, nu, nu, nu, g, g, g])


def bimodular_level(props, strain, temp):
    """A ply whose fibre and transverse moduli switch with the sign of their normal strain (the tension moduli
    E11t, E22t at positions 1, 2 for a positive strain, the compression ones E11c, E22c at 19, 20 otherwise; E33
    at 3, G12, G13, G23 at 4-6, nu12, nu13, nu23 at 7-9): C eps with the moduli of the strain's signs."""
    p = np.asarray(props, float)
    e1 = p[0] if strain[0] > 0 else p[18]
    e2 = p[1] if strain[1] > 0 else p[19]
    return stiffness([e1, e2, p[2], p[6], p[7], p[8], p[3], p[4], p[5]]) @ strain


# ---- a woven ply: two unidirectional layers turned +theta and -theta about axis 3 ----------------------------
def woven_level(constants, theta_at):
    """The stress of a woven ply, the mean of its two layers turned +theta and -theta (degrees) about axis 3:
    each layer sees the strain turned into its axes, answers C of the constants, and its stress is turned back
    (T^T C T eps)."""
    def level(props, strain, temp):
        c = stiffness(constants(props))
        theta = np.radians(theta_at(props))
        out = np.zeros(6)
        for sign in (1.0, -1.0):
            r = rotation([0.0, 0.0, 1.0], sign * theta)
            out += turned_stress(c @ turned_strain(strain, r), r.T)
        return out / 2
    return level
