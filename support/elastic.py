"""Independent elastic references shared by the test suites."""
import numpy as np


def orthotropic_compliance(e1, e2, e3, nu12, nu13, nu23, g4, g5, g6):
    """The 6 x 6 orthotropic compliance written out from engineering constants; g4, g5, g6 are the shear moduli
    of the fourth to sixth components in the caller's order (12, 13, 23 in Nye order)."""
    s = np.zeros((6, 6))
    s[0, 0], s[1, 1], s[2, 2] = 1 / e1, 1 / e2, 1 / e3
    s[0, 1] = s[1, 0] = -nu12 / e1
    s[0, 2] = s[2, 0] = -nu13 / e1
    s[1, 2] = s[2, 1] = -nu23 / e2
    s[3, 3], s[4, 4], s[5, 5] = 1 / g4, 1 / g5, 1 / g6
    return s


def orthotropic_stiffness(e1, e2, e3, nu12, nu13, nu23, g4, g5, g6):
    """The 6 x 6 orthotropic stiffness as the inverse of that compliance."""
    return np.linalg.inv(orthotropic_compliance(e1, e2, e3, nu12, nu13, nu23, g4, g5, g6))
