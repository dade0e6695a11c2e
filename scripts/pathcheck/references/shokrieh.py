"""The Shokrieh ply: its parameters at a temperature, its criteria, its sudden degradation, the life of a component
and its residual curves, and a woven ply's two layers."""
import numpy as np

from support.frames import rotation, turned_strain, turned_stress

from .criteria import max_stress_index, puck_index
from .elastic import stiffness

SET = 74                  # the parameters of one temperature set, its temperature last


def shokrieh_set(props, temp):
    """The 74 parameters of a Shokrieh ply at a temperature, from its two sets (entries 1-74 and 75-148, each with
    its temperature last) of distinct temperatures: ordered by temperature, held at the lower set below it and at
    the higher above it, and between them the straight line through both:
    lower + (higher - lower) (T - t_lower) / (t_higher - t_lower)."""
    p = np.asarray(props, float)
    low, high = sorted((p[:SET], p[SET:2 * SET]), key=lambda s: s[SET - 1])
    t1, t2 = low[SET - 1], high[SET - 1]
    if temp < t1:
        return low.copy()
    if temp > t2:
        return high.copy()
    return low + (high - low) * (temp - t1) / (t2 - t1)


def shokrieh_fibre_index(parameters):
    """The fibre criterion of a Shokrieh ply of these parameters: its largest nominal stress |sigma11| / X, X the
    tensile strength Xt (position 10) where sigma11 > 0 and the compressive Xc (position 13) where sigma11 <= 0."""
    return max_stress_index(parameters[9], parameters[12])


def shokrieh_matrix_index(parameters):
    """The matrix criterion of a Shokrieh ply of these parameters: Puck's action plane with the transverse strengths
    Yt, Yc (positions 11, 14) and the in-plane shear strength S12 (position 16)."""
    return puck_index(parameters[10], parameters[13], parameters[15])


def shokrieh_degraded(moduli_first, factor, fibre=False, matrix=False):
    """The engineering constants of a Shokrieh ply (E1, E2, E3, G12, G13, G23, nu12, nu13, nu23 given) after its
    sudden degradation, in the order of `stiffness`: a fibre failure lowers the six moduli by the factor, a matrix
    failure all but E1; nu12 and nu13 follow E1's factor, nu23 E2's."""
    e = np.array(moduli_first, float)
    moduli = e[:6] * np.array([factor if fibre else 1.0] + [factor if fibre or matrix else 1.0] * 5)
    ratio = moduli / e[:6]
    nu12, nu13, nu23 = e[6] * ratio[0], e[7] * ratio[0], e[8] * ratio[1]
    return np.array([*moduli[:3], nu12, nu13, nu23, *moduli[3:6]])


QUARTER = np.log10(4.0)          # the residual curves start from 1 at a quarter cycle


def shokrieh_life(high, low, xct, a, b, u, v):
    """Cycles to failure of a component cycling between the normalised stresses high and low: the constant-life
    relation f = amplitude / ((1 - mean)^u (xct + mean)^v), at most a 10^b (10 cycles), on the life curve
    f = a N^b."""
    amplitude, mean = (high - low) / 2, (high + low) / 2
    f = min(amplitude / ((1 - mean) ** u * (xct + mean) ** v), a * 10.0 ** b)
    return 10.0 ** (np.log10(f / a) / b)


def shokrieh_curve(cycles, life, p, r, s):
    """A residual factor (strength or stiffness) after `cycles` of a life at the normalised stress s:
    (1 - x^r)^(1/p) (1 - s) + s, x = (log10 cycles + log10 4) / (log10 life + log10 4)."""
    x = (np.log10(cycles) + QUARTER) / (np.log10(life) + QUARTER)
    return (1 - x ** r) ** (1 / p) * (1 - s) + s


# ---- a woven ply: two unidirectional layers turned +theta and -theta about axis 3 ----------------------------
def woven_turns(theta):
    """The turns of a woven ply's two layers about axis 3, +theta and -theta (degrees)."""
    return [rotation([0.0, 0.0, 1.0], sign * np.radians(theta)) for sign in (1.0, -1.0)]


def woven_stiffness(layers, theta):
    """The stiffness (Nye, engineering shears) of a woven ply whose two layers, turned +theta and -theta about
    axis 3, have the engineering constants `layers` (E1, E2, E3, nu12, nu13, nu23, G12, G13, G23 each): the mean of
    T_k^T C_k T_k, each layer's stiffness on the strain turned into its axes, its stress turned back."""
    out = np.zeros((6, 6))
    for constants, r in zip(layers, woven_turns(theta)):
        c = stiffness(constants)
        out += np.column_stack([turned_stress(c @ turned_strain(e, r), r.T) for e in np.eye(6)]) / 2
    return out


def woven_layer_indices(constants, theta, indices, stress):
    """Each layer's criteria (`indices`) on its own stress, the woven ply of one set of constants at `stress`
    (below failure): the ply's strain turned into the layer's axes, C of the constants times that."""
    c = stiffness(constants)
    strain = np.linalg.solve(woven_stiffness([constants, constants], theta), np.asarray(stress, float))
    return [[criterion(c @ turned_strain(strain, r)) for criterion in indices] for r in woven_turns(theta)]


def woven_index(constants, theta, indices):
    """The largest criterion of a woven ply's layers, a function of the ply's stress below failure."""
    return lambda stress: max(max(layer) for layer in woven_layer_indices(constants, theta, indices, stress))
