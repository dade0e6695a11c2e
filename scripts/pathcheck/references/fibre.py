"""The fibre point: secant elastic with its constants interpolated in temperature, failed once its fibre stress
reaches its strength."""
import numpy as np

from .elastic import stiffness
from .history import T0, ends_of


def fiber_sets(props):
    """The fibre point's constants (E1, E2, E3, nu12, nu13, nu23, G12, G13, G23, Xt, Xc) as a function of the
    temperature, interpolated linearly between its two sets (the first alone with fewer than 24 properties),
    and its residual factor (1 where it has none)."""
    props = np.asarray(props, float)
    if len(props) >= 24:
        sets = sorted([(props[11], props[0:11]), (props[23], props[12:23])], key=lambda s: s[0])
        rfb = props[24] if len(props) == 25 else 1.0
    else:
        sets, rfb = [(T0, props[0:11])], props[11] if len(props) == 12 else 1.0

    def constants(t):
        if len(sets) == 1 or t <= sets[0][0]:
            return sets[0][1]
        if t >= sets[1][0]:
            return sets[1][1]
        w = (t - sets[0][0]) / (sets[1][0] - sets[0][0])
        return sets[0][1] + w * (sets[1][1] - sets[0][1])
    return constants, rfb


def fiber_reference(props, segments):
    """Linear elastic in the secant form with the constants interpolated at the temperature, its stiffness
    lowered by the residual factor from the moment |sigma11 / X| reaches 1 (X = Xt in tension, Xc in
    compression): failed at a segment's end where the index of the intact stress reached 1 anywhere before it
    along the path (found on a fine scan of each segment)."""
    constants, rfb = fiber_sets(props)
    failed, out = False, []
    for e_start, e_end, t_start, t_end, _ in ends_of(segments):
        if not failed:
            u = np.linspace(0.0, 1.0, 4001)[:-1]
            v = np.array([constants(t_start + x * (t_end - t_start)) for x in u]) if t_start != t_end else \
                np.tile(constants(t_start), (len(u), 1))
            # the first row of each stiffness, from a stack of compliances (Nye order, shear moduli 12, 13, 23)
            compliance = np.zeros((len(u), 6, 6))
            for i in range(3):
                compliance[:, i, i] = 1 / v[:, i]
            for (i, j), nu, e in (((0, 1), 3, 0), ((0, 2), 4, 0), ((1, 2), 5, 1)):
                compliance[:, i, j] = compliance[:, j, i] = -v[:, nu] / v[:, e]
            for i in range(3):
                compliance[:, 3 + i, 3 + i] = 1 / v[:, 6 + i]
            strains = e_start + u[:, None] * (e_end - e_start)
            s11 = np.linalg.solve(compliance, strains[:, :, None])[:, 0, 0]
            reached = np.abs(s11) >= np.where(s11 > 0, v[:, 9], v[:, 10])
            failed = bool(reached.any())
        out.append(stiffness(constants(t_end)) * (rfb if failed else 1.0) @ e_end)
    return np.array(out)


def fiber_level(props, strain, temp):
    """The fibre point below its failure: C eps with the constants at the temperature."""
    return stiffness(fiber_sets(props)[0](temp)) @ strain
