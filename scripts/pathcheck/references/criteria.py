"""Failure criteria in closed form, on a stress (Nye): each a function of the stress that is 1 at onset."""
import numpy as np


def mises(stress):
    s = np.asarray(stress, float)
    return np.sqrt(0.5 * ((s[0] - s[1]) ** 2 + (s[1] - s[2]) ** 2 + (s[2] - s[0]) ** 2)
                   + 3 * (s[3] ** 2 + s[4] ** 2 + s[5] ** 2))


def max_stress_index(xt, xc, component=0):
    """|sigma / X| of one component, X the tensile or the compressive strength by its sign."""
    def index(stress):
        s = stress[component]
        return abs(s) / (xt if s > 0 else xc)
    return index


def raghava_index(xt, xc):
    """Raghava's paraboloid: (1/Xt - 1/Xc) I1 + mises^2 / (Xt Xc)."""
    def index(stress):
        return (1 / xt - 1 / xc) * np.sum(stress[:3]) + mises(stress) ** 2 / (xt * xc)
    return index


def ha_index(xt, xc, n):
    """Ha's criterion: (mises / m)^n + I1 / i, m = Xt ((r^n + r) / (r + 1))^(1/n), i = Xt (r^n + r) / (r^n - 1),
    r = Xc / Xt."""
    r = xc / xt
    m, i = xt * ((r ** n + r) / (r + 1)) ** (1 / n), xt * (r ** n + r) / (r ** n - 1)

    def index(stress):
        return (mises(stress) / m) ** n + np.sum(stress[:3]) / i
    return index


def bauwens_index(xt, xc):
    """Bauwens' criterion: (1/Xt + 1/Xc) mises / 2 + (1/Xt - 1/Xc) I1 / 2."""
    def index(stress):
        return 0.5 * (1 / xt + 1 / xc) * mises(stress) + 0.5 * (1 / xt - 1 / xc) * np.sum(stress[:3])
    return index


def drucker_prager_index(xt, xc):
    """The Drucker-Prager cone through both uniaxial strengths, as the resin point reads it (failed on or outside
    the cone, in any unit system): ((Xt + Xc) mises - (Xt - Xc) I1) / (2 Xt Xc)."""
    def index(stress):
        return ((xt + xc) * mises(stress) - (xt - xc) * np.sum(stress[:3])) / (2 * xt * xc)
    return index


THETA = np.linspace(0.0, np.pi, 18001)          # planes parallel to the fibre, every 0.01 degrees


def tractions(stress):
    """The normal and the two shear tractions (transverse, along the fibre) on every plane of THETA, the plane
    turned by theta about the fibre axis 1 from the plane normal to axis 2."""
    c, s = np.cos(THETA), np.sin(THETA)
    s22, s33, s12, s13, s23 = stress[1], stress[2], stress[3], stress[4], stress[5]
    normal = s22 * c * c + s33 * s * s + 2 * s23 * s * c
    transverse = (s33 - s22) * s * c + s23 * (c * c - s * s)
    along = s12 * c + s13 * s
    return normal, transverse, along


def puck_index(yt, yc, s12, p=(0.3, 0.2, 0.15, 0.15)):
    """Puck's action-plane exposure, its largest on the planes parallel to the fibre (a scan of 0.01 degrees)."""
    ra = 0.5 * yc / (1 + p[3])

    def index(stress):
        sn, tnt, tnl = tractions(stress)
        t = tnt ** 2 + tnl ** 2
        safe = np.where(t > 0, t, 1.0)
        tension = np.where(t > 0, (p[0] * tnl ** 2 / s12 + p[2] * tnt ** 2 / ra) / safe, 0.0)
        pressure = np.where(t > 0, (p[1] * tnl ** 2 / s12 + p[3] * tnt ** 2 / ra) * sn / safe, 0.0)
        shear = (tnt / ra) ** 2 + (tnl / s12) ** 2
        f = np.where(sn >= 0, tension * sn + np.sqrt(((1 / yt - tension) * sn) ** 2 + shear),
                     np.sqrt(shear + pressure ** 2) + pressure)
        return float(np.max(f))
    return index


def wiegand_index(yt, yc, s12, a0=53.0):
    """Wiegand's action-plane index, its largest on the planes parallel to the fibre (a scan of 0.01 degrees)."""
    a0 = np.radians(a0)
    eta = -1 / (2 * np.tan(2 * a0))
    st = yc / (2 * np.tan(a0))
    eta_l = s12 * eta / st

    def index(stress):
        sn, tnt, tnl = tractions(stress)
        f = (tnt / (st - eta * sn)) ** 2 + (tnl / (s12 - eta_l * sn)) ** 2 + np.where(sn >= 0, sn / yt, 0.0) ** 2
        return float(np.sqrt(np.max(f)))
    return index
