"""The Shokrieh ply (umat_shokrieh, usermat_shokrieh): its moduli first in each of two temperature sets that differ
in every constant, interpolated between their temperatures; failed in the fibre by its largest nominal stress and
in the matrix by Puck's action plane, degraded suddenly; driven with constants its law tells apart, through a
temperature history, transversely isotropic below failure, through the USERMAT face's thickness strain, and woven
of two layers turned about axis 3."""
import contextlib

import numpy as np

import _qwelta as q
from support.shokrieh import ply_props, step_table

from ..paths import HALF_TURNS, T0
from ..references.criteria import max_stress_index, puck_index
from ..references.elastic import linear_level, stiffness, woven_level
from ..references.shokrieh import shokrieh_degraded, shokrieh_set
from ..rows import Damage, Excepted, Onset, Point, Thickness
from .calls import epszz, records_cleared, tl, umat_point, usermat_point, usermat_with_thickness
from .exceptions import CRITERIA_AXES, DAMAGE, DISTINCT_AXES, NOT_ISOTROPIC, SYMMETRIC_SCOPE
from .onsets import compliance_column, entry_reached, radial
from .sets import ply_constants, scaled
from .variants import PLANE_FACE

REDUCED = {"usermat_shokrieh": (3,)}
SHOKRIEH_STRESS = [k + o for o in (0, 74) for k in (*range(0, 6), *range(9, 18))]
# the Shokrieh ply's two layer blocks (position p of layer 1 at entry 1 + p, of layer 2 at entry 78 + p; the second
# used by a woven ply only): the cycle number (1), the failure indices of fibre and matrix (2, 3), the failure flags
# (45, 46) and the life used of each component (47-52), which never fall, and the residual factors of the moduli
# (59-64) and strengths (65-73), which never rise. Not among them: the fracture angle (4), set once; the residual
# strengths and moduli (5-19), which follow the factors at the present temperature; the cycle's extremes and
# temperatures (20-43, 74, 75), which each cycle sets anew; and the backup half, a copy saved for a cycle run again.
SHOKRIEH_DAMAGE = [1, 2, 3, 45, 46, *range(47, 53)]
SHOKRIEH_LAYERS = (0, 77)


def shokrieh_damage_entries(statev):
    return np.concatenate([part for o in SHOKRIEH_LAYERS
                           for part in (statev[[o + p for p in SHOKRIEH_DAMAGE]], -statev[o + 59:o + 74])])


def constants_at(props, temp):
    """The ply's engineering constants (E1 .. G23) at a temperature, from its two sets."""
    return ply_constants(shokrieh_set(props, temp))


# the ply's stress over its elastic range: C eps of its constants at the temperature
SHOKRIEH = linear_level(constants_at)


def shokrieh_failure():
    """Fibre failure by its largest nominal stress |sigma11 / X|, matrix failure by Puck's action plane (Yt, Yc,
    S12), the flags 45 and 46 set; strengths (Xt, Yt, Zt), (Xc, Yc, Zc), (S12, S13, S23) from position 10 of the
    set at T0, where the modes are met."""
    def constants(p):
        return constants_at(p, T0)

    def fibre(p):
        s = shokrieh_set(p, T0)
        return max_stress_index(s[9], s[12])

    def matrix(p):
        s = shokrieh_set(p, T0)
        return puck_index(s[10], s[13], s[15])
    onsets = (Onset("fibre tension", radial(compliance_column(constants, 0), SHOKRIEH, fibre), fibre,
                    entry_reached(45)),
              Onset("matrix tension", radial(compliance_column(constants, 1), SHOKRIEH, matrix), matrix,
                    entry_reached(46)),
              Onset("in-plane shear", radial(compliance_column(constants, 3), SHOKRIEH, matrix), matrix,
                    entry_reached(46)))

    def degraded(props, mode):
        return stiffness(shokrieh_degraded(shokrieh_set(props, T0)[:9], props[149], fibre=mode.startswith("fibre"),
                                           matrix=not mode.startswith("fibre")))
    return dict(onsets=onsets, damage=Damage(shokrieh_damage_entries, (onsets[0], onsets[2]), degraded=degraded))


@contextlib.contextmanager
def shokrieh_records(s):
    step_table(fatigue=False, algo=5)
    try:
        with records_cleared():
            yield
    finally:
        q.shokriehdata.cycleprops = None


# ---- two temperature sets that differ in every constant ----------------------------------------------------------
# The set at 353 K against the one at 293 K, entry by entry: the moduli and strengths lower, each by its own share,
# the Poisson ratios higher, the exponents of the residual curves (alpha, beta, lambda, gamma), the life curves (A, B)
# and the mean-stress exponents (u, v) other. The coefficient of the nonlinear shear law is 0 in both, so that the
# ply stays linear below failure, as its level is.
HOT = np.concatenate([[0.95, 0.8, 0.82, 0.78, 0.76, 0.74, 1.1, 1.12, 1.08],      # E1 .. G23, nu12 .. nu23
                      [0.9, 0.85, 0.84, 0.88, 0.8, 0.83, 0.82, 0.86, 0.87],      # Xt, Yt, Zt, Xc, Yc, Zc, S12 .. S23
                      np.linspace(1.1, 1.18, 9), np.linspace(1.2, 1.28, 9),      # alpha, beta
                      np.linspace(1.05, 1.1, 6), np.linspace(1.12, 1.17, 6),     # lambda, gamma
                      [0.97, 1.04] * 6, [1.0],                                   # A, B; eta (0 in both)
                      np.linspace(1.05, 1.1, 6), np.linspace(1.11, 1.16, 6)])    # u, v


def hot_set(p, derived=None):
    """The properties with their second set (at 353 K) the first times HOT, entry by entry; `derived(set)` then
    sets what the first set ties (a transversely isotropic ply's G23)."""
    p = np.array(p, float)
    p[74:147] = p[0:73] * HOT
    if derived is not None:
        derived(p[74:148])
    return p


def shokrieh_distinct_props():
    """The suite's ply with constants that tell apart what its law reads apart: E2 10e3 and E3 9e3, G12 5e3, G13
    4.5e3 and G23 3.5e3, nu12 0.3 and nu13 0.25, Yt 50 and Zt 45, Yc 200 and Zc 180, S12 70, S13 60 and S23 40 (a
    strength or a constant read in the place of another changes the stress or the onset); its second set differs
    from the first in every constant."""
    p = ply_props()
    p[2], p[4], p[7] = 9e3, 4.5e3, 0.25
    p[11], p[14] = 45.0, 180.0
    p[16], p[17] = 60.0, 40.0
    return hot_set(p)


def ti_g23(s):
    s[5] = s[1] / (2 * (1 + s[8]))


def shokrieh_ti_props():
    """The suite's ply made transversely isotropic about axis 1 in both sets (E2 = E3, G12 = G13, nu12 = nu13 and
    G23 = E2 / 2(1 + nu23)), its second set otherwise unlike the first but for nu23: with nu23 of both sets G23
    interpolates as E2 / 2(1 + nu23) does, so that the ply stays transversely isotropic between the sets."""
    p = ply_props()
    ti_g23(p)
    hot = HOT.copy()
    hot[2], hot[4], hot[7], hot[8] = hot[1], hot[3], hot[6], 1.0
    p = np.array(p, float)
    p[74:147] = p[0:73] * hot
    ti_g23(p[74:148])
    return p


def rows():
    return [
        Point("umat_shokrieh", ("umat_shokrieh",), umat_point(tl.umat_shokrieh),
              scaled(shokrieh_distinct_props(), stress=SHOKRIEH_STRESS), lambda: np.zeros(312), "path", 0.008, 1e-3,
              isotropic=False, temperature=True, records=shokrieh_records, exceptions={"frames": NOT_ISOTROPIC},
              no_reference=DAMAGE, level=SHOKRIEH, **shokrieh_failure()),
        Point("umat_shokrieh, transversely isotropic, below failure", ("umat_shokrieh",),
              umat_point(tl.umat_shokrieh), scaled(shokrieh_ti_props(), stress=SHOKRIEH_STRESS),
              lambda: np.zeros(312), "elastic", 2e-3, 1e-3, isotropic=False, axis1=True, temperature=True,
              general_turns=CRITERIA_AXES, records=shokrieh_records, level=SHOKRIEH),
        Point("usermat_shokrieh", ("usermat_shokrieh",), usermat_point(tl.usermat_shokrieh),
              scaled(shokrieh_distinct_props(), stress=SHOKRIEH_STRESS), lambda: np.zeros(312), "path", 0.008, 1e-3,
              isotropic=False, temperature=True, records=shokrieh_records, exceptions={"frames": NOT_ISOTROPIC},
              no_reference=DAMAGE, level=SHOKRIEH, **shokrieh_failure()),
    ]


def distinct_ply():
    """The suite's Shokrieh ply with E2 != E3, G12 != G13 != G23, nu12 != nu13 and S12 != S13 != S23 in both sets,
    its second set unlike the first in every constant."""
    p = ply_props()
    p[0:9] = [140e3, 10e3, 9e3, 5e3, 4.5e3, 3.5e3, 0.3, 0.25, 0.45]
    p[15:18] = [70.0, 60.0, 50.0]
    return hot_set(p)


def thickness_rows():
    return [
        Point("usermat_shokrieh, 3 components, all constants distinct, below failure", ("usermat_shokrieh",),
              usermat_with_thickness(tl.usermat_shokrieh), scaled(distinct_ply(), stress=SHOKRIEH_STRESS),
              lambda: np.zeros(313), "elastic", 2e-3, 1e-3, isotropic=False, temperature=True,
              records=shokrieh_records, exceptions={"frames": DISTINCT_AXES}, level=SHOKRIEH,
              thickness=Thickness(epszz, tol=5e-8), **PLANE_FACE),
    ]


# ---- a woven Shokrieh ply --------------------------------------------------------------------------------------
WOVEN = 30.0          # degrees: the layers at +30 and -30 about axis 3
WOVEN_AT = 148        # props(149), the fabric angle


def woven_props():
    p = distinct_ply()
    p[WOVEN_AT] = WOVEN
    return p


def woven_rows():
    return [Point(f"umat_shokrieh, woven +-{WOVEN:g} degrees, below failure", ("umat_shokrieh",),
                  umat_point(tl.umat_shokrieh), scaled(woven_props(), stress=SHOKRIEH_STRESS),
                  lambda: np.zeros(312), "elastic", 1e-3, 1e-3, isotropic=False, records=shokrieh_records,
                  exceptions={"frames": Excepted("a woven ply, its layers turned +-theta about axis 3 of the point",
                                                    SYMMETRIC_SCOPE, symmetries=HALF_TURNS,
                                                    claimed="its level property holds it to the mean of its "
                                                            "two turned layers")},
                  level=woven_level(lambda p: constants_at(p, T0), lambda p: p[WOVEN_AT]),
                  notes={"level": "the mean of the two layers turned +theta and -theta: T^T C T eps"})]
