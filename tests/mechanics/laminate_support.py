"""Ply stacks and sections shared by the laminate section tests."""
import numpy as np

import _qwelta
from mechanics_support import KS_PLY, recorded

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


def plane_stress_qbar(props, deg):
    """Qbar of a ply written out: the reduced stiffness turned by the ply angle
    with the engineering-strain transformation (energy is invariant)."""
    e1, e2, _, n12, _, _, g12, _, _ = props
    n21 = n12 * e2 / e1
    q = np.array([[e1, n12 * e2, 0.0], [n12 * e2, e2, 0.0], [0.0, 0.0, g12 * (1 - n12 * n21)]]) / (1 - n12 * n21)
    c, s = np.cos(np.radians(deg)), np.sin(np.radians(deg))
    t = np.array([[c * c, s * s, c * s], [s * s, c * c, -c * s], [-2 * c * s, 2 * c * s, c * c - s * s]])
    return t.T @ q @ t


def bending_shear_coefficients(plies, z):
    """F(z) = -integral of Qbar (d eps0/dM + zeta d kappa/dM) from the bottom face
    to each z, with the strain gradients taken from the inverse of the whole ABD
    matrix (N' = 0): the transverse shear stress per resultant-moment gradient.
    Returns (3, 3, len(z)); the plies' Qbar are integrated exactly."""
    elastic, angles, thick = plies
    zb = np.concatenate([[0.0], np.cumsum(thick)]) - thick.sum() / 2
    qs = [plane_stress_qbar(elastic[:, k], angles[k]) for k in range(len(angles))]

    def moments(upto, power):  # integral of Qbar zeta^(power-1) from the bottom to upto
        total = np.zeros((3, 3))
        for k, q in enumerate(qs):
            top = min(max(upto, zb[k]), zb[k + 1])
            total += q * (top**power - zb[k] ** power) / power
        return total

    a, b, d = (moments(zb[-1], p) for p in (1, 2, 3))
    inverse = np.linalg.inv(np.block([[a, b], [b, d]]))
    strain, curvature = inverse[:3, 3:], inverse[3:, 3:]
    return np.stack([-(moments(x, 1) @ strain + moments(x, 2) @ curvature) for x in z], axis=2)


# The refusal of a bad ply thickness and of a bad ply angle, by the position of the value in (elastic, angles,
# thickness) and the message's text after the ply.
PLY_REFUSALS = {"thickness": (2, "< 0 or not finite"), "angle": (1, "not finite")}
# Ply values no routine takes: a thickness that is negative or not finite, an angle that is not finite.
BAD_PLY_VALUES = [("thickness", 1, -1e-4), ("thickness", 2, np.nan), ("thickness", 3, -np.inf),
                  ("angle", 2, np.nan), ("angle", 3, np.inf), ("angle", 1, -np.inf)]


def ply_refusal(what, ply, routine, section=""):
    """The record of a call of `routine` (its name in any case) that refuses ply `ply`: the routine called named
    after the description, or first where the record's 80 characters do not hold it there."""
    description, called = f"{what.capitalize()} of ply {ply}{section} {PLY_REFUSALS[what][1]}", routine.lower()
    after = f"{description}, called by {called}."
    return after if len(after) <= 80 else f"{called}: {description}."


def with_bad_ply(plies, what, ply, bad):
    """The stack (elastic, angles, thickness) with the thickness or the angle of ply `ply` set to `bad`."""
    changed = [np.array(x, float) for x in plies]
    changed[PLY_REFUSALS[what][0]][..., ply - 1] = bad
    return changed


def assert_ply_refused(routine, call, plies, what, ply, bad):
    """`call(elastic, angles, thickness)` of the stack `plies` with the thickness or angle of ply `ply` set to
    `bad`: refused naming the ply and `routine`, the result zero."""
    got = call(*with_bad_ply(plies, what, ply, bad))
    assert recorded() == (-2, ply_refusal(what, ply, routine))
    assert not np.any(got)
