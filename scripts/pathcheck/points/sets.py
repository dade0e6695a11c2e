"""Property sets the families share and the levels of their constants: a maker of a property set in the stress
unit s (`scaled`), the nine engineering constants of an isotropic and of a transversely isotropic solid, and of
an orthotropic one whose constants all differ, and the linear levels of constants that come first in the
properties."""
import numpy as np

from ..references.elastic import isotropic, linear_level


def iso9(e, nu):
    """The nine engineering constants (E1, E2, E3, nu12, nu13, nu23, G12, G13, G23) of an isotropic solid."""
    g = e / (2 * (1 + nu))
    return np.array([e, e, e, nu, nu, nu, g, g, g])


def scaled(values, stress=(), inverse=(), squared=()):
    """A property-set maker: the entries at `stress` scale with s, at `inverse` with 1/s, at `squared` with s^2."""
    base = np.array(values, float)

    def make(s):
        p = base.copy()
        p[list(stress)] *= s
        p[list(inverse)] /= s
        p[list(squared)] *= s * s
        return p
    return make


STRESSES = tuple(range(1, 7))        # a state that holds the stress in its first six entries


def ti9(e1, e2, nu12, nu23, g12):
    """The nine engineering constants (E1, E2, E3, nu12, nu13, nu23, G12, G13, G23) of a solid transversely
    isotropic about axis 1."""
    return np.array([e1, e2, e2, nu12, nu12, nu23, g12, g12, e2 / (2 * (1 + nu23))])


TI = ti9(6000.0, 3000.0, 0.25, 0.35, 1400.0)
TI_TURNS = "transversely isotropic about axis 1 (E2 = E3, G12 = G13): a general turn is another material"

ENGINEERING = linear_level(lambda props, temp: props[:9])       # constants (E1 .. G23) first in props
ISOTROPIC = linear_level(lambda props, temp: isotropic(props[0], props[1]))       # E, nu first

# E1, E2, E3, nu12, nu13, nu23, G12, G13, G23: all distinct (positive definite: 1 - nu12 nu21 - nu13 nu31 -
# nu23 nu32 - 2 nu21 nu32 nu13 = 0.82)
DISTINCT = np.array([6000.0, 3000.0, 2400.0, 0.3, 0.2, 0.35, 1400.0, 1200.0, 1000.0])
DISTINCT_STRESS = [0, 1, 2, 6, 7, 8]

MODULI_FIRST = [0, 1, 2, 6, 7, 8, 3, 4, 5]      # (E1, E2, E3, G12, G13, G23, nu12, nu13, nu23) to E1 .. G23


def ply_constants(props):
    """The engineering constants of a ply whose properties give the moduli first (Shokrieh, action plane)."""
    return np.asarray(props, float)[MODULI_FIRST]


PLY = linear_level(lambda props, temp: ply_constants(props))
