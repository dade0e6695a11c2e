"""A row of the table again in another form, as the families declare (by the row's name): in fewer components
(plane stress 3, plane strain or axial symmetry 4: REDUCED, with a plane-stress row's own settings in PLANE_STRESS),
transversely isotropic about axis 1 (TRANSVERSELY_ISOTROPIC) and with orthotropic constants that each differ
(ORTHOTROPIC: the positions of its nine engineering constants)."""
import dataclasses

import numpy as np

from ..paths import HALF_TURNS
from ..rows import Excepted
from .exceptions import ORTHOTROPIC_LEVEL, SYMMETRIC_SCOPE
from .sets import TI, TI_TURNS, scaled

# Plane stress: the face finds the thickness strain of a zero normal stress, so a proportional path of the
# in-plane strains is not one of the stress, and the return of law 4 is no longer exact on it.
PLANE_ITERATION = "the plane-stress face finds the thickness strain of a zero normal stress to 1e-8 of the stress"
PLANE_STEP = "central differences of a step of 1e-4 of the path, so that the face's solution tolerance stays small"
PLANE_NO_REFERENCE = ("in plane stress the thickness strain follows from the point along the path, and the "
                      "references are written for a given strain")
PLANE_FACE = dict(ntens=3, frame_tol=5e-8, fd_step=1e-4, level_tol=5e-8,
                  notes={"frames": PLANE_ITERATION, "tangent": PLANE_STEP, "level": PLANE_ITERATION})


# In fewer components a point is turned about the 3 axis only, under which one transversely isotropic about axis 1 is
# the same material by half turns alone.
TURNED_ABOUT_3 = Excepted("transversely isotropic about axis 1, and in 4 components turned about the 3 axis only: "
                          "other turns are another material", SYMMETRIC_SCOPE, symmetries=HALF_TURNS)


def reduced_rows(rows, reduced, plane_stress):
    """Plane stress (3 components) and plane strain (4) of the points that take them."""
    out = []
    for row in rows:
        for ntens in reduced.get(row.name, ()):
            extra = dict(plane_stress.get(row.name, {})) if ntens == 3 else {}
            if ntens == 3 and row.reference is not None:
                extra = {"reference": None, "no_reference": PLANE_NO_REFERENCE,
                         "notes": {k: v for k, v in row.notes.items() if k != "increments"}, **extra}
            if ntens == 3 and row.name.startswith("usermat_"):
                extra.update(frame_tol=5e-8, fd_step=1e-4, level_tol=max(row.level_tol, 5e-8),
                             notes={**extra.get("notes", row.notes), "frames": PLANE_ITERATION,
                                    "tangent": PLANE_STEP, "level": PLANE_ITERATION})
            exceptions = {**row.exceptions, **extra.pop("exceptions", {})}
            if ntens == 3 and row.name.startswith("usermat_"):
                # what an exception claims holds to the face's thickness search, as the level does
                exceptions = {k: dataclasses.replace(e, claim_tol=max(e.claim_tol, 5e-8)) if e.claim else e
                              for k, e in exceptions.items()}
            out.append(dataclasses.replace(row, name=f"{row.name}, {ntens} components", ntens=ntens,
                                           exceptions=exceptions, **extra))
    return out


def transversely_isotropic(rows, faces):
    """The lamina faces and the linear orthotropic face again with the constants TI, turned about axis 1."""
    out = []
    for row in rows:
        if row.name in faces:
            out.append(dataclasses.replace(row, name=f"{row.name}, transversely isotropic",
                                           props=scaled(TI, stress=[0, 1, 2, 6, 7, 8]), isotropic=False,
                                           axis1=True, general_turns=TI_TURNS))
    return out


# ---- rows whose constants tell each one apart ------------------------------------------------------------------
# E2 != E3, nu12 != nu13, G12 != G13 != G23 (and a second set unlike the first): a constant read in the place of
# another changes the stress, which the level property compares with C eps of the constants
ORTHO = (6000.0, 3000.0, 2500.0, 0.25, 0.2, 0.35, 1400.0, 1200.0, 1000.0)
ORTHO_WARM = (4500.0, 2200.0, 1900.0, 0.3, 0.22, 0.38, 1000.0, 900.0, 750.0)
ORTHO_FRAMES = Excepted("orthotropic constants, each told apart from the others, so that one read in the place of "
                        "another fails; the face's isotropic row turns in general, its transversely isotropic one "
                        "about axis 1", SYMMETRIC_SCOPE, symmetries=HALF_TURNS, claimed=ORTHOTROPIC_LEVEL)


def with_constants(make, firsts, sets):
    """A property-set maker whose nine engineering constants at each of `firsts` are one of `sets` (its moduli in
    the stress unit)."""
    def props(s):
        p = np.array(make(s), float)
        for first, constants in zip(firsts, sets):
            c = np.array(constants, float)
            c[[0, 1, 2, 6, 7, 8]] *= s
            p[first:first + 9] = c
        return p
    return props


AXIAL = [0, 2, 1, 4, 3, 5]         # element (11, 22, 33, 12) as the 3D state of an axisymmetric face: axes 2, 3 swapped


def axisymmetric(level):
    """The level of a USERMAT face in 4 components, which are axisymmetric (radial, axial, hoop, radial-axial
    shear) while its material's axis 2 is the hoop and axis 3 the axial direction: the element state in the frame
    with axes 2 and 3 exchanged."""
    def turned(props, strain, temp):
        return level(props, np.asarray(strain, float)[AXIAL], temp)[AXIAL]
    return turned


# The USERMAT faces that forward to an implicit point through the adapter, which takes 4 components as axially
# symmetric; usermat_fiber takes them as they are (11, 22, 33, 12 of the material).
ADAPTED = ("usermat_lamina", "usermat_prony", "usermat_resin", "usermat_shokrieh")


def orthotropic(rows, faces):
    """The faces that read nine engineering constants (in 6 components and in the fewer they take) again with
    orthotropic constants."""
    out = []
    for row in rows:
        base = row.name.removesuffix(f", {row.ntens} components")
        if base in faces:
            axial = row.ntens == 4 and row.name.startswith(ADAPTED)
            out.append(dataclasses.replace(row, name=f"{row.name}, orthotropic", isotropic=False, axis1=False,
                                           general_turns="", props=with_constants(row.props, faces[base],
                                                                                  (ORTHO, ORTHO_WARM)),
                                           level=axisymmetric(row.level) if axial else row.level,
                                           exceptions={**row.exceptions, "frames": ORTHO_FRAMES}))
    return out
