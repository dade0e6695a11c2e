"""The explicit damage plies once damaged: the stress of the damage a point holds, from the law's own equations.
The continuum damage ply (vumat_cartesian) maps its nine mode damages to stiffness damages through a fixed
interaction matrix and degrades its bimodular stiffness after Matzenmiller; the action-plane ply (vumat_bogenfeld)
reduces its fibre terms by its fibre damage and degrades its stiffness on the fracture plane, keeping the normal
stiffness of a closed crack."""
import numpy as np

from support.frames import rotation

from .elastic import stiffness
from .tensors import PAIRS


def matzenmiller(moduli, poisson, shear, dnorm, dshear):
    """Matzenmiller's damaged orthotropic stiffness (Nye, engineering shears): moduli (E1, E2, E3), Poisson ratios
    (nu12, nu13, nu23), shear moduli (G12, G13, G23), the damages of the three normal directions and of the shears
    (12, 13, 23). Written from its closed form, m = 1 - d of each direction:
    Delta = 1 - nu12 nu21 m1 m2 - nu23 nu32 m2 m3 - nu13 nu31 m1 m3 - 2 nu12 nu23 nu31 m1 m2 m3,
    C11 = (1 - nu23 nu32 m2 m3) E1 m1 / Delta, C12 = (nu21 + nu23 nu31 m3) E1 m1 m2 / Delta and so on; (1 - d) G on
    the shear diagonal."""
    e1, e2, e3 = moduli
    nu12, nu13, nu23 = poisson
    nu21, nu31, nu32 = nu12 * e2 / e1, nu13 * e3 / e1, nu23 * e3 / e2
    m1, m2, m3 = (1.0 - d for d in dnorm)
    delta = (1 - nu12 * nu21 * m1 * m2 - nu23 * nu32 * m2 * m3 - nu13 * nu31 * m1 * m3
             - 2 * nu12 * nu23 * nu31 * m1 * m2 * m3)
    c = np.zeros((6, 6))
    c[0, 0] = (1 - nu23 * nu32 * m2 * m3) * e1 * m1 / delta
    c[1, 1] = (1 - nu13 * nu31 * m1 * m3) * e2 * m2 / delta
    c[2, 2] = (1 - nu12 * nu21 * m1 * m2) * e3 * m3 / delta
    c[0, 1] = c[1, 0] = (nu21 + nu23 * nu31 * m3) * e1 * m1 * m2 / delta
    c[0, 2] = c[2, 0] = (nu31 + nu21 * nu32 * m2) * e1 * m1 * m3 / delta
    c[1, 2] = c[2, 1] = (nu32 + nu12 * nu31 * m1) * e2 * m2 * m3 / delta
    for k, (g, d) in enumerate(zip(shear, dshear)):
        c[3 + k, 3 + k] = (1.0 - d) * g
    return c


# ---- the continuum damage ply ----------------------------------------------------------------------------------
# Its nine failure modes: fibre tension and compression (1, 2), transverse (3, 4) and through-thickness (5, 6)
# tension and compression, shear 12, 23, 31 (7, 8, 9). The interaction matrix: row k a stiffness damage (the same
# order: the moduli of directions 1-3 in tension and compression, then G12, G23, G13), column m a mode.
THIRD = 1.0 / 3.0
COUPLING = np.zeros((9, 9))
for _row, _entries in enumerate((
        {1: 1, 2: 0.5}, {1: 0.5, 2: 1}, {3: 1, 4: 1, 6: 0.5, 7: 1, 8: 0.5, 9: 0.5}, {4: THIRD, 6: THIRD, 8: THIRD},
        {5: 1, 9: 0.5}, {4: THIRD, 6: THIRD}, {1: 1, 2: 1, 3: 1, 4: 0.5, 6: 0.5, 7: 1, 8: 0.5},
        {3: 1, 4: 1, 6: 1, 7: 1, 8: 1, 9: 1}, {1: 1, 2: 1, 4: 0.5, 6: 0.5, 8: 0.5, 9: 1})):
    for _mode, _weight in _entries.items():
        COUPLING[_row, _mode - 1] = _weight
# the caps of the nine stiffness damages (without fibre crushing)
CARTESIAN_CAPS = np.array([0.999, 0.99, 0.9999, 0.9, 0.0, 0.7, 0.99, 0.999, 0.99])


def cartesian_stiffness_damage(props, modes):
    """The nine stiffness damages of the mode damages `modes`: each the largest of its weighted mode damages
    (accumulation by maximum, flag 37 = 1) or their sum, capped; none without stiffness degradation (flag 38)."""
    if int(props[37]) != 1:
        return np.zeros(9)
    weighted = COUPLING * np.asarray(modes, float)[None, :]
    w = weighted.max(axis=1) if int(props[36]) == 1 else weighted.sum(axis=1)
    return np.clip(w, 0.0, CARTESIAN_CAPS)


def cartesian_stress(props, modes, strain):
    """The continuum damage ply's stress at a strain (Nye, engineering shears) with its mode damages `modes` (no
    nonlinear shear law, no crushing, no permanent strain): each normal direction takes its tension modulus and
    tension damage where its strain is positive, else those of compression (E11t, E22t at 1, 2, E11c, E22c at
    19, 20; E33 either way), the shears the damages of modes 7 (12), 9 (13) and 8 (23); Matzenmiller's stiffness
    of these times the strain."""
    p = np.asarray(props, float)
    w = cartesian_stiffness_damage(p, modes)
    tension = [s > 0 for s in strain[:3]]
    moduli = (p[0] if tension[0] else p[18], p[1] if tension[1] else p[19], p[2])
    dnorm = (w[0] if tension[0] else w[1], w[2] if tension[1] else w[3], w[4] if tension[2] else w[5])
    c = matzenmiller(moduli, p[6:9], (p[3], p[4], p[5]), dnorm, (w[6], w[8], w[7]))
    return c @ np.asarray(strain, float)


# ---- the action-plane ply ----------------------------------------------------------------------------------------
def fibre_reduced(c, w1):
    """A Nye stiffness with its fibre terms reduced by the fibre damage w1: C11, C12, C13 (and their mirrors) by
    1 - w1, the shear moduli G12 and G13 by 1 - 2 w1 / 3."""
    r = np.ones((6, 6))
    r[0, :3] = r[:3, 0] = 1.0 - w1
    r[3, 3] = r[4, 4] = 1.0 - 2.0 * w1 / 3.0
    return c * r


NYE_OF = {pair: k for k, (i, j) in enumerate(PAIRS) for pair in ((i, j), (j, i))}


def fourth_order(c):
    """The fourth-order tensor of a Nye stiffness on engineering shears: c_ijkl is the entry of the pairs (ij, kl)."""
    t = np.zeros((3, 3, 3, 3))
    for i, j, k, m in np.ndindex(3, 3, 3, 3):
        t[i, j, k, m] = c[NYE_OF[i, j], NYE_OF[k, m]]
    return t


def turned4(t, angle):
    """The components of a fourth-order tensor in the frame turned by `angle` (radians) about the fibre axis 1."""
    r = rotation([1.0, 0.0, 0.0], angle)
    return np.einsum("pi,qj,rk,sl,pqrs->ijkl", r, r, r, r, t)


def plane_degraded(c, angle, d, closed):
    """A Nye stiffness degraded on the fracture plane turned by `angle` about the fibre axis: in the turned frame
    every component with an index along its axis 2 (the crack normal) is lowered by 1 - d, but for a closed crack
    the normal-normal ones (c_iikk), which keep the crack's normal stiffness; turned back."""
    t = turned4(fourth_order(c), angle)
    for i, j, k, m in np.ndindex(3, 3, 3, 3):
        if 1 in (i, j, k, m) and not (closed and i == j and k == m):
            t[i, j, k, m] *= 1.0 - d
    t = turned4(t, -angle)
    return np.array([[t[(*PAIRS[a], *PAIRS[b])] for b in range(6)] for a in range(6)])


def bogenfeld_stress(constants, statev, strain):
    """The action-plane ply's stress at a strain (Nye, engineering shears) with the damage its state holds: the
    stiffness of its constants (E1 .. G23) with its fibre terms reduced by the fibre damage (states 1, 2: one of
    them is 0 on the paths this is read on, the sign of the fibre stress staying that of the mode that failed),
    degraded on the fracture plane at the angle of state 12 (degrees) by the inter-fibre damage of state 3, the crack
    closed where state 47 says so."""
    w1 = 1.0 - (1.0 - statev[0]) * (1.0 - statev[1])
    c = fibre_reduced(stiffness(constants), w1)
    if statev[2] != 0.0:
        c = plane_degraded(c, np.radians(statev[11]), statev[2], statev[46] < 0)
    return c @ np.asarray(strain, float)
