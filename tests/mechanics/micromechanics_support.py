"""Independent references of the micromechanics tests: isotropic phases in Voigt order."""
import numpy as np

from support.elastic import orthotropic_stiffness

# Carbon fibre (E1, E2, G12, G23, nu12) and epoxy (E, nu), in MPa.
FIBRE = np.array([230e3, 15e3, 24e3, 5.03e3, 0.2])
RESIN = np.array([3.5e3, 0.35])
GLASS = (72e3, 0.22)  # an isotropic fibre


def shear_modulus(e, nu):
    return e / (2 * (1 + nu))


def isotropic_stiffness(e, nu):
    lam = e * nu / ((1 + nu) * (1 - 2 * nu))
    mu = shear_modulus(e, nu)
    c = np.zeros((6, 6))
    c[:3, :3] = lam
    c[np.arange(3), np.arange(3)] = lam + 2 * mu
    c[np.arange(3, 6), np.arange(3, 6)] = mu
    return c


def isotropic_compliance(e, nu):
    return np.linalg.inv(isotropic_stiffness(e, nu))


def isotropic_fibre(e, nu):
    """(E1, E2, G12, G23, nu12) of an isotropic material."""
    g = shear_modulus(e, nu)
    return np.array([e, e, g, g, nu])


def matrix_constants(e, nu):
    """The grouped constants (E1, E2, E3, G23, G13, G12, nu23, nu13, nu12) of an isotropic phase."""
    g = shear_modulus(e, nu)
    return np.array([e, e, e, g, g, g, nu, nu, nu])


def fibre_constants(p):
    e1, e2, g12, g23, nu12 = p
    return np.array([e1, e2, e2, g23, g12, g12, e2 / (2 * g23) - 1, nu12, nu12])


def bulk(e, nu):
    return e / (3 * (1 - 2 * nu))


def plane_strain_bulk(e, nu):
    return e / (2 * (1 + nu) * (1 - 2 * nu))


def stiffness_of(eng):
    """The Voigt stiffness of grouped engineering constants."""
    e1, e2, e3, g23, g13, g12, n23, n13, n12 = eng
    return orthotropic_stiffness(e1, e2, e3, n12, n13, n23, g23, g13, g12)


def sphere_eshelby(nu):
    """The Eshelby tensor of a sphere in an isotropic matrix (shear stored doubled)."""
    s = np.zeros((6, 6))
    s[:3, :3] = (5 * nu - 1) / (15 * (1 - nu))
    s[np.arange(3), np.arange(3)] = (7 - 5 * nu) / (15 * (1 - nu))
    s[np.arange(3, 6), np.arange(3, 6)] = 2 * (4 - 5 * nu) / (15 * (1 - nu))
    return s


def compliance_of(eng):
    """The Voigt compliance of grouped engineering constants."""
    return np.linalg.inv(stiffness_of(eng))


def hill_moduli(fibre, matrix, vf):
    """Reuss and Voigt values of the six moduli (E1, E2, E3, G23, G13, G12) of
    a fibre (E1, E2, G12, G23, nu12) in an isotropic matrix (E, nu): the
    reciprocal diagonals of the averaged compliance and of the inverse of the
    averaged stiffness."""
    sf, sm = compliance_of(fibre_constants(fibre)), isotropic_compliance(*matrix)
    reuss = 1 / np.diag(vf * sf + (1 - vf) * sm)
    voigt = 1 / np.diag(np.linalg.inv(vf * np.linalg.inv(sf) + (1 - vf) * np.linalg.inv(sm)))
    return np.minimum(reuss, voigt), np.maximum(reuss, voigt)
