"""The linear elastic ply in an image-correlation step: its stiffness degraded entry by entry by the factors that
its failure flags give a tape ply (degradation case 5), in 6, 4 (11, 22, 33, 12) or 3 (plane stress) components."""
import numpy as np

from .elastic import stiffness

REMOVED = 1.0e-20        # the factor of a removed stiffness term


def tape_factors(flags, discount):
    """The nine degradation factors (de11, de12, de22, dg12, dg13, dg23, de13, de23, de33) of a tape ply in case 5
    from the ten failure flags (fibre, fibre 2, matrix, matrix 2, delamination below and above, core compression,
    buckling, total, total 2; each set where it equals 1 exactly) and the discount of a buckled ply: fibre failure
    halves E11, E12 and E13 and removes G12 and G23; matrix failure removes E12, E22, E23, G12 and G13; a
    delamination removes G13 and G23; core compression removes all; a buckled ply multiplies every factor by its
    discount below 1 (all removed first where the discount itself is below 1e-20)."""
    f1, _, m1, _, dl, du, cc, bk, _, _ = (x == 1.0 for x in flags)
    d = np.ones(9)
    if not np.any(np.asarray(flags, float) != 0.0):
        return d
    if f1:
        d[[0, 1, 6]] = 0.5
        d[[3, 5]] = REMOVED
    if m1:
        d[[1, 2, 3, 4, 7]] = REMOVED
    if dl or du:
        d[[4, 5]] = REMOVED
    if cc:
        d[:] = REMOVED
    if bk and discount < 1.0:
        if discount < 1.0e-20:
            d[:] = REMOVED
        d = np.where(d != 0.0, d * discount, d)
    return d


def degradation_matrix(factors, ntens):
    """The matrix of ones that the factors scale the stiffness's entries by: 11, 12 (both), 22, the 12 shear, 13, 23
    (both), 33 and the 13 and 23 shears in 6 components (their 3D pattern in 4); in plane stress 11, 12, 22 and the
    12 shear."""
    f = np.asarray(factors, float)
    d = np.ones((ntens, ntens))
    if ntens == 3:
        d[0, 0], d[0, 1], d[1, 0], d[1, 1], d[2, 2] = f[0], f[1], f[1], f[2], f[3]
        return d
    d[0, 0], d[0, 1], d[1, 0], d[1, 1], d[3, 3] = f[0], f[1], f[1], f[2], f[3]
    d[0, 2], d[2, 0], d[1, 2], d[2, 1], d[2, 2] = f[6], f[6], f[7], f[7], f[8]
    if ntens == 6:
        d[4, 4], d[5, 5] = f[4], f[5]
    return d


def reduced_stiffness(constants):
    """The plane-stress stiffness (11, 22, 12) of the engineering constants (E1, E2, E3, nu12, nu13, nu23, G12, G13,
    G23): E1 / q, nu12 E2 / q, E2 / q with q = 1 - nu12 nu21, and G12."""
    e1, e2, nu12, g12 = constants[0], constants[1], constants[3], constants[6]
    q = 1.0 - nu12 * nu12 * e2 / e1
    return np.array([[e1 / q, nu12 * e2 / q, 0.0], [nu12 * e2 / q, e2 / q, 0.0], [0.0, 0.0, g12]])


def degraded_level(constants, flags, discount, ntens):
    """The ply's level in an image-correlation step, its constants(props) degraded by the factors of its flags and
    discount: in 6 and 4 components (the 4 taken from the 6 with 13 and 23 at 0) the 3D stiffness times the degradation
    matrix, in plane stress the reduced stiffness times its own (`in_plane`: the level of the in-plane strains, the
    thickness strain not sought)."""
    factors = tape_factors(flags, discount)

    def level(props, strain, temp):
        c = constants(props)
        if ntens == 3:
            out = np.zeros(6)
            out[[0, 1, 3]] = (reduced_stiffness(c) * degradation_matrix(factors, 3)) @ np.asarray(strain)[[0, 1, 3]]
            return out
        return (stiffness(c) * degradation_matrix(factors, 6)) @ np.asarray(strain, float)
    level.in_plane = ntens == 3
    return level
