"""The curing thermoset (umat_prony, usermat_prony): transversely isotropic about axis 1, a Prony series on each
of five constants relaxing in the reduced time of a master curve of two groups, glassy below 273.15 K and relaxed
from 573.15 K; its cure data sets in the records; in 4 components, in plane stress isotropic, and its thickness
strain in the glassy and the relaxed regime."""
import contextlib
import dataclasses

import numpy as np

import _qwelta as q
from support.curing_sets import SHIFT, cure_sets

from ..paths import T0, Segment
from ..references.curing import (GLASSY_BELOW, PRONY_PATTERN, RELAXED_FROM, prony_reference, prony_series,
                                 shift_log10)
from ..rows import Point, Thickness
from .calls import epszz, records_cleared, tl, umat_point, usermat_point, usermat_with_thickness
from .sets import TI_TURNS, scaled
from .variants import TURNED_ABOUT_3

REDUCED = {"usermat_prony": (3,)}
# c11, c12, c22, c23, c44: transversely isotropic about axis 1 with a 23 shear modulus (c22 - c23)/2 = 1250
# apart from c44; and isotropic (c44 = (c22 - c23)/2 = (c11 - c12)/2) for plane stress, turned about axis 3
C0 = (5000.0, 2000.0, 4000.0, 1500.0, 1200.0)
C0_ISOTROPIC = (5000.0, 2000.0, 5000.0, 2000.0, 1500.0)
TG = 330.0                                           # the glass transition temperature of the cured resin
# two groups of the master curve (C1, C2, A, dT): a1 shifts the blocks driven by e11, a2 the others; at 293.15 K
# a2 / a1 is some 23
SHIFTS = (SHIFT, (12.0, 40.0, 800.0, 5.0))
# two terms a series: g 0.3 with tau a1 0.88 at 293.15 K and g 0.2 with tau a2 0.5 there, each comparable to an
# increment under one factor (the other relaxing it twenty times faster or slower)
PRONY_TERMS = [0.3, 0.88 / 10.0 ** shift_log10(293.15, TG, SHIFTS[0]),
               0.2, 0.5 / 10.0 ** shift_log10(293.15, TG, SHIFTS[1])] * 5


def prony_props(c0):
    return scaled([2, 2, 2, 2, 2, *c0, *PRONY_TERMS], stress=range(5, 10))


def prony_histories(a):
    """Temperature histories into the glassy regime (below 273.15 K: loaded, its strain turned there, warmed and
    held) and through the viscoelastic range into the relaxed one (from 573.15 K: heated strained to 600 K, its
    strain turned there, cooled strained and unloaded in part)."""
    uni, mixed = a * np.array([1.0, -0.3, -0.3, 0, 0, 0]), a * np.array([0.8, -0.2, 0.1, 0.6, -0.4, 0.3])
    return {"glassy": [Segment(uni, 253.15), Segment(mixed, 253.15), Segment(mixed, T0), Segment(0.5 * mixed, T0, 2.0)],
            "relaxed": [Segment(uni, T0), Segment(uni, 600.0), Segment(mixed, 600.0), Segment(mixed, T0),
                        Segment(0.5 * mixed, T0, 2.0)]}


RELAXED = ("heated strained across 573.15 K, where the point holds C_inf eps (its stress is C0 eps less the "
           "internal variables, which relax to g C eps there), and so does its reference")


def prony_state():
    s = np.zeros(510)
    s[2] = TG
    return s


def prony_records(groups):
    """The cure data sets of the ply with the master curve's groups."""
    @contextlib.contextmanager
    def records(s):
        q.materialdata.cuprops = np.asfortranarray(cure_sets(shift=sum(groups, ()))[:, :, None, None])
        try:
            with records_cleared():
                yield
        finally:
            q.materialdata.cuprops = None
    return records


FOUR_PATHS = ("mixed", "cyclic", "temperature")
VISCOELASTIC = ("viscoelastic from the origin: its glassy (C0 eps) and relaxed (C_inf eps) answers are the limits of "
                "its reference, which the increments property compares")


def rows():
    reference = prony_reference(SHIFTS, TG)
    prony = dict(records=prony_records(SHIFTS), temperature=True, isotropic=False, axis1=True, general_turns=TI_TURNS,
                 reference=reference, reference_tol=1e-3, histories=prony_histories,
                 notes={"increments": f"each term takes one implicit step an increment, so a cut converges in first "
                                      f"order (1000 increments a segment some 5e-4 off where a segment crosses "
                                      f"273.15 K); {RELAXED}"}, no_level=VISCOELASTIC)
    usermat = Point("usermat_prony", ("usermat_prony",), usermat_point(tl.usermat_prony), prony_props(C0),
                    prony_state, "path", 2e-3, 2e-3, **prony)
    return [
        Point("umat_prony", ("umat_prony",), umat_point(tl.umat_prony, name="RESIN"), prony_props(C0), prony_state,
              "path", 2e-3, 2e-3, **prony),
        usermat,
        # 4 components (11, 22, 33, 12), which the face takes as axially symmetric: the material's axes 2 and 3
        # exchanged, under which a point transversely isotropic about axis 1 is the same; along the paths that load
        # every component, unload and reverse, and pass through temperature (those of the glassy and the relaxed
        # regime are the 6-component row's)
        dataclasses.replace(usermat, name="usermat_prony, 4 components", ntens=4, paths=FOUR_PATHS,
                            exceptions={"frames": TURNED_ABOUT_3}),
    ]


PLANE_STRESS = {
    # isotropic constants and one shift factor for every strain (two equal groups), so that it turns about the
    # 3 axis
    "usermat_prony": {"props": prony_props(C0_ISOTROPIC), "records": prony_records((SHIFTS[0], SHIFTS[0])),
                      "isotropic": True, "axis1": False, "general_turns": "",
                      "no_level": "viscoelastic from the origin, and in plane stress without a reference",
                      "no_reference": "its plane-stress answer condenses the call at a zero thickness strain through "
                                      "the increment's tangent, so the internal variables that the thickness strain "
                                      "drives do not follow it: no model of a plane-stress history to compare "
                                      "with"},
}


def prony_regime_level(props, strain, temp):
    """The curing point in its glassy regime (below 273.15 K: C0 eps) or its relaxed one (from 573.15 K: each
    constant relaxed to C (1 - sum g)); its constants (C11, C12, C22, C23, C44) in the Nye pattern of
    references.curing.PRONY_PATTERN."""
    if not np.any(strain):
        return np.zeros(6)             # unstrained, as while it is cooled or heated into a regime
    c0, terms = prony_series(props)
    if temp >= RELAXED_FROM:
        c0 = np.array([c * (1 - np.sum(t[:, 0])) for c, t in zip(c0, terms)])
    elif temp >= GLASSY_BELOW:
        raise ValueError("the curing point's level holds in its glassy and relaxed regimes only")
    c = np.zeros((6, 6))
    for k in range(5):
        for i, j, w in PRONY_PATTERN[k]:
            c[i, j] += w * c0[k]
    return c @ strain


def prony_regimes(a):
    """Cooled unstrained into the glassy regime and strained there; heated unstrained into the relaxed one and
    strained there (each in plane stress along turning in-plane strains)."""
    uni, mixed = a * np.array([1.0, -0.3, 0, 0, 0, 0]), a * np.array([0.8, -0.2, 0, 0.6, 0, 0])
    return {name: [Segment(0 * uni, temp), Segment(uni, temp), Segment(mixed, temp), Segment(-0.5 * mixed, temp)]
            for name, temp in (("glassy, plane stress", 253.15), ("relaxed, plane stress", 600.0))}


def thickness_rows(table):
    """One call at a zero thickness strain condensed through its tangent, epszz from the tangent's constants, exact
    where its stress is C eps (glassy, relaxed), where its plane-stress level holds too."""
    row = table["usermat_prony, 3 components"]
    regimes = tuple(prony_regimes(1.0))
    return [dataclasses.replace(
        row, name=f"{row.name}, its thickness strain in the glassy and the relaxed regime",
        call=usermat_with_thickness(tl.usermat_prony), state=lambda: np.zeros(511), histories=prony_regimes,
        only=("level", "thickness"), only_why=f"examined as {row.name}", level=prony_regime_level,
        level_paths=regimes, no_level="", thickness=Thickness(epszz, paths=regimes))]
