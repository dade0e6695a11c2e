"""Plate stiffness written out independently of the library, for the
delamination tests."""
import numpy as np

import _qwelta

# A carbon/epoxy ply: elastic constants (E1, E2, E3, nu12, nu13, nu23, G12, G13,
# G23), then Gc, and the Paris (or onset) exponent and coefficient.
CFRP = np.array([140e3, 10e3, 10e3, 0.3, 0.3, 0.45, 5e3, 5e3, 3.5e3, 0.3, 2.0, 1e-3])


def isotropic(e=70e3, nu=0.3, extra=(0.3, 2.0, 1e-3)):
    g = e / (2 * (1 + nu))
    return np.array([e, e, e, nu, nu, nu, g, g, g, *extra])


def q_bar(ply, angle_d):
    """Off-axis plane-stress reduced stiffness (11, 22, 12), engineering shear."""
    e1, e2, nu12, g12 = ply[0], ply[1], ply[3], ply[6]
    nu21 = nu12 * e2 / e1
    den = 1 - nu12 * nu21
    q11, q22, q12, q66 = e1 / den, e2 / den, nu12 * e2 / den, g12
    c, s = np.cos(np.radians(angle_d)), np.sin(np.radians(angle_d))
    upper = np.array([
        [q11 * c**4 + 2 * (q12 + 2 * q66) * s**2 * c**2 + q22 * s**4,
         (q11 + q22 - 4 * q66) * s**2 * c**2 + q12 * (s**4 + c**4),
         (q11 - q12 - 2 * q66) * s * c**3 + (q12 - q22 + 2 * q66) * s**3 * c],
        [0, q11 * s**4 + 2 * (q12 + 2 * q66) * s**2 * c**2 + q22 * c**4,
         (q11 - q12 - 2 * q66) * s**3 * c + (q12 - q22 + 2 * q66) * s * c**3],
        [0, 0, (q11 + q22 - 2 * q12 - 2 * q66) * s**2 * c**2 + q66 * (s**4 + c**4)],
    ])
    return np.triu(upper) + np.triu(upper, 1).T


def abd(ply, angles, t):
    """The 6 x 6 ABD matrix of a stack of equal plies (ply 1 at the bottom)."""
    angles = np.asarray(angles, float)
    z = np.linspace(-len(angles) * t / 2, len(angles) * t / 2, len(angles) + 1)
    a, b, d = np.zeros((3, 3)), np.zeros((3, 3)), np.zeros((3, 3))
    for k, th in enumerate(angles):
        q = q_bar(ply, th)
        a += q * (z[k + 1] - z[k])
        b += q * (z[k + 1] ** 2 - z[k] ** 2) / 2
        d += q * (z[k + 1] ** 3 - z[k] ** 3) / 3
    return np.block([[a, b], [b, d]])


def delamination_case(ply, angles, t, interface, strain):
    """dof, ABD, abdsub (2, 6, 6) and forcecases (3, 6) of a stack split at an interface."""
    dof = np.zeros(6)
    dof[: len(strain)] = strain
    whole = abd(ply, angles, t)
    lower, upper = abd(ply, angles[:interface], t), abd(ply, angles[interface:], t)
    abdsub = np.asfortranarray(np.stack([lower, upper]))
    forces = np.asfortranarray(np.stack([whole @ dof, lower @ dof, upper @ dof]))
    return dof, whole, abdsub, forces


def recorded():
    """(level, message) of the error record."""
    eh = _qwelta.errorhandling
    text = bytes(np.asarray(eh.errstring).item()).decode().rstrip()
    return int(eh.errstat), text
