"""The Shokrieh ply (umat_shokrieh, usermat_shokrieh): its moduli first in each of two temperature sets that differ
in every constant, interpolated between their temperatures; failed in the fibre by its largest nominal stress (Xt in
tension, Xc in compression) and in the matrix by Puck's action plane (Yt, Yc, S12), degraded suddenly; driven with
constants its law tells apart, through a temperature history, transversely isotropic below failure, through the
USERMAT face's thickness strain and its four components, and woven of two layers turned about axis 3, each of which
fails and keeps its failure."""
import contextlib
import dataclasses

import numpy as np

import _qwelta as q
from support.shokrieh import ply_props, step_table

from ..paths import HALF_TURNS, T0
from ..references.elastic import linear_level, stiffness, woven_level
from ..references.shokrieh import (shokrieh_degraded, shokrieh_fibre_index, shokrieh_matrix_index, shokrieh_set,
                                   woven_index, woven_layer_indices, woven_stiffness)
from ..rows import Damage, Excepted, Onset, Point, Thickness
from .calls import epszz, records_cleared, tl, umat_point, usermat_point, usermat_with_thickness
from .exceptions import CRITERIA_AXES, DAMAGE, DISTINCT_AXES, NOT_ISOTROPIC, SYMMETRIC_SCOPE
from .onsets import compliance_column, radial
from .sets import ply_constants, scaled
from .variants import AXIAL, PLANE_FACE, axisymmetric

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
FLAGS = (45, 46)          # the fibre and the matrix failure flag of a layer block


def shokrieh_damage_entries(statev):
    return np.concatenate([part for o in SHOKRIEH_LAYERS
                           for part in (statev[[o + p for p in SHOKRIEH_DAMAGE]], -statev[o + 59:o + 74])])


def at(temp):
    """The ply's parameters at a temperature, from its two sets."""
    return lambda props: shokrieh_set(props, temp)


def constants_at(props, temp):
    """The ply's engineering constants (E1 .. G23) at a temperature, from its two sets."""
    return ply_constants(shokrieh_set(props, temp))


# the ply's stress over its elastic range: C eps of its constants at the temperature
SHOKRIEH = linear_level(constants_at)


def layer_failed(layers, flags=FLAGS):
    """A failure the state holds once a layer block of `layers` has a flag of `flags` set."""
    return lambda statev: any(statev[o + f] >= 1.0 for o in layers for f in flags)


# a mode: its name, the Nye component of the stress path that meets it, the sign of that stress, its criterion, and
# the flag it sets
MODES = (("fibre tension", 0, 1.0, shokrieh_fibre_index, 45), ("fibre compression", 0, -1.0, shokrieh_fibre_index, 45),
         ("matrix tension", 1, 1.0, shokrieh_matrix_index, 46),
         ("matrix compression", 1, -1.0, shokrieh_matrix_index, 46),
         ("in-plane shear", 3, 1.0, shokrieh_matrix_index, 46))


def shokrieh_failure(level=SHOKRIEH, element=None, modes=MODES):
    """Each failure mode of the ply met along a stress path of one component of its own axes at T0 (its constants
    and strengths interpolated there), by its criterion in closed form, the mode's flag set; each mode loaded past
    its onset, unloaded and reloaded in the healing property, its degraded stiffness from the constants: a fibre
    failure lowers all six moduli to the residual factor, a matrix failure all but E1.

    element: the permutation of the face's components to the ply's axes (an axisymmetric USERMAT face exchanges axes
    2 and 3), or None."""
    swap = np.arange(6) if element is None else np.asarray(element)

    def constants(props):
        return constants_at(props, T0)

    def on_ply(index):
        return lambda props: (lambda stress: index(at(T0)(props))(np.asarray(stress, float)[swap]))
    onsets = tuple(Onset(name, radial(lambda p, k=k, sign=sign: compliance_column(constants, k, sign)(p)[swap], level,
                                      on_ply(index)),
                         on_ply(index), layer_failed((0,), (flag,)))
                   for name, k, sign, index, flag in modes)

    def degraded(props, mode):
        c = stiffness(shokrieh_degraded(shokrieh_set(props, T0)[:9], props[149], fibre=mode.startswith("fibre"),
                                        matrix=not mode.startswith("fibre")))
        return c[np.ix_(swap, swap)]
    return dict(onsets=onsets, damage=Damage(shokrieh_damage_entries, onsets, degraded=degraded))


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
        # four components (11, 22, 33, 12), axisymmetric: the face's axes 2 and 3 are the ply's 3 and 2, its shear the
        # ply's 13; the ply's 12 and 23 held at 0. Its paths stay short of failure: the matrix planes they would open
        # first are normal to the ply's axis 3, the first and the last plane of Puck's scan (0 and pi, one plane),
        # between which rounding picks unlike in another stress unit; its modes are met and passed by the onset and
        # healing properties.
        Point("usermat_shokrieh, 4 components", ("usermat_shokrieh",), usermat_point(tl.usermat_shokrieh),
              scaled(shokrieh_distinct_props(), stress=SHOKRIEH_STRESS), lambda: np.zeros(312), "elastic", 0.005,
              1e-3, isotropic=False, ntens=4, temperature=True, records=shokrieh_records,
              exceptions={"frames": NOT_ISOTROPIC}, level=axisymmetric(SHOKRIEH),
              notes={"level": "the ply's stress with the face's axes 2 and 3 exchanged, 12 and 23 of the ply held"},
              **shokrieh_failure(axisymmetric(SHOKRIEH), AXIAL, MODES[:4])),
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
WOVEN_LEVEL = woven_level(lambda p: constants_at(p, T0), lambda p: p[WOVEN_AT])


def woven_props():
    p = distinct_ply()
    p[WOVEN_AT] = WOVEN
    return p


def woven_failure():
    """The woven ply's failure: each layer fails by its own criteria on its own stress (the ply's strain turned into
    its axes, C of the constants at T0 times that), the first of either layer's flags marking the ply's onset.
    Tension along the ply's axis 2 loads both layers alike (mirror images), so that both fail at once; in-plane shear
    loads them unlike (the fibres of one stretched, of the other shortened), so that one fails first. Each is loaded
    past its onset and back in the healing property, the damage of both layers held, and the unloaded ply answers
    the mean of its turned layers, each degraded by the criterion its onset met (the other layer intact)."""
    def criteria(props):
        ply = shokrieh_set(props, T0)
        return ply_constants(ply), props[WOVEN_AT], (shokrieh_fibre_index(ply), shokrieh_matrix_index(ply))

    def index(props):
        return woven_index(*criteria(props))

    def compliance_column(k):
        return lambda props: np.linalg.inv(woven_stiffness([constants_at(props, T0)] * 2, props[WOVEN_AT]))[:, k]
    onsets = tuple(Onset(name, radial(compliance_column(k), WOVEN_LEVEL, index), index, layer_failed(SHOKRIEH_LAYERS))
                   for name, k in (("tension along axis 2, both layers", 1), ("in-plane shear, one layer first", 3)))

    def degraded(props, mode):
        constants, theta, indices = criteria(props)
        onset = next(o for o in onsets if o.name == mode)
        at_onset = WOVEN_LEVEL(props, onset.direction(props), T0)
        layers = []
        for fibre, matrix in woven_layer_indices(constants, theta, indices, at_onset):
            failed = fibre >= 1 - 1e-9 or matrix >= 1 - 1e-9
            layers.append(shokrieh_degraded(shokrieh_set(props, T0)[:9], props[149], fibre=fibre >= 1 - 1e-9,
                                            matrix=matrix >= 1 - 1e-9) if failed else constants)
        return woven_stiffness(layers, theta)
    return dict(onsets=onsets, damage=Damage(shokrieh_damage_entries, onsets, degraded=degraded))


WOVEN_FRAMES = Excepted("a woven ply, its layers turned +-theta about axis 3 of the point", SYMMETRIC_SCOPE,
                        symmetries=HALF_TURNS, claimed="its level property holds it to the mean of its two turned layers")


def woven_rows():
    below = Point(f"umat_shokrieh, woven +-{WOVEN:g} degrees, below failure", ("umat_shokrieh",),
                  umat_point(tl.umat_shokrieh), scaled(woven_props(), stress=SHOKRIEH_STRESS),
                  lambda: np.zeros(312), "elastic", 1e-3, 1e-3, isotropic=False, records=shokrieh_records,
                  exceptions={"frames": WOVEN_FRAMES}, level=WOVEN_LEVEL,
                  notes={"level": "the mean of the two layers turned +theta and -theta: T^T C T eps"})
    return [below,
            dataclasses.replace(below, name=f"umat_shokrieh, woven +-{WOVEN:g} degrees, failed in its layers",
                                only=("onset", "healing"), notes={},
                                only_why=f"examined below failure as {below.name}", **woven_failure())]
