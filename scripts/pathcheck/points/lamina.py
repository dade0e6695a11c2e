"""The lamina: a linear elastic ply of nine engineering constants (first in its properties) through each host's
convention (umat_lamina, vumat_lamina, usermat_lamina, upermat_lamina, hypela_lamina), and the implicit points of
the same constants (umat_hyper, umat_porosity); the USERMAT face's thickness strain with constants that all
differ, and the explicit face in a plane-stress block with them; the implicit face reading its constants from the
record of the ply its state names, in an image-correlation step, where its damage flags degrade its stiffness, and
outside one, where they do not."""
import dataclasses

import numpy as np

from ..references.lamina import degraded_level
from ..paths import HALF_TURNS
from ..rows import Excepted, Point, Thickness
from .calls import (epszz, hypela_call, job_records, records_cleared, tl, umat_point, upermat_call, usermat_point,
                    usermat_with_thickness, vumat_point)
from .exceptions import DISTINCT_AXES, ORTHOTROPIC_LEVEL, SYMMETRIC_SCOPE
from .outputs import STRESS_COPIED
from .sets import DISTINCT, DISTINCT_STRESS, ENGINEERING, STRESSES, iso9, scaled
from .variants import ORTHO, ORTHO_WARM
from .variants import PLANE_FACE

REDUCED = {"umat_lamina": (3, 4), "usermat_lamina": (3, 4)}
TRANSVERSELY_ISOTROPIC = ("umat_lamina", "vumat_lamina", "usermat_lamina", "upermat_lamina")
ORTHOTROPIC = {"umat_lamina": [0], "vumat_lamina": [0], "usermat_lamina": [0], "upermat_lamina": [0],
               "umat_hyper": [0], "umat_porosity": [0]}


def implicit_rows():
    iso = iso9(3000.0, 0.3)
    return [
        Point("umat_lamina", ("umat_lamina",), umat_point(tl.umat_lamina), scaled(iso, stress=[0, 1, 2, 6, 7, 8]),
              lambda: np.zeros(8), "elastic", 2e-3, 2e-3, records=lambda s: records_cleared(),
              state_scaled=STRESSES, level=ENGINEERING),
        Point("umat_hyper", ("umat_hyper",), umat_point(tl.umat_hyper), scaled(iso, stress=[0, 1, 2, 6, 7, 8]),
              lambda: np.zeros(6), "elastic", 2e-3, 2e-3, records=lambda s: records_cleared(),
              state_scaled=STRESSES, level=ENGINEERING),
        Point("umat_porosity", ("umat_porosity",), umat_point(tl.umat_porosity, jstep=False),
              scaled(iso, stress=[0, 1, 2, 6, 7, 8]), lambda: np.zeros(1), "elastic", 2e-3, 2e-3,
              records=lambda s: records_cleared(), level=ENGINEERING),
        *record_rows(),
    ]


# ---- the ply's record and the step kinds of a job ------------------------------------------------------------------
# The state names ply 3 of section 2 (entries 21, 22: 3.7 truncated to 3); the record holds 4 plies of 3 sections,
# each with two temperature blocks of nine constants: every position's, and the second block's, apart from the named
# one's first, so that the constants of another ply, section or temperature change the stress.
PLY, SECTION = 3.7, 2.0
STEPS = (2, 5)                 # solver step 1 a structural response, step 2 an image correlation


def ply_constants(ply, section, block=0):
    """The nine constants (E1 .. G23) the record holds for a ply and section (from 1), its temperature block (from
    0), in the base stress unit."""
    c = np.array((ORTHO, ORTHO_WARM)[block], float)
    c[[0, 1, 2, 6, 7, 8]] *= 1.0 + 0.05 * (ply + 4 * section)
    return c


def ply_record(s):
    record = np.zeros((18, 4, 3))
    for ply, section, block in np.ndindex(4, 3, 2):
        c = ply_constants(ply + 1, section + 1, block)
        c[[0, 1, 2, 6, 7, 8]] *= s
        record[9 * block:9 * block + 9, ply, section] = c
    return record


NAMED = ply_constants(int(PLY), int(SECTION))


def damage_state(flags, discount):
    """A state of 22 entries: the flags of fibre, matrix, delamination, core and buckling at 8-12, the discount at 18,
    the ply and section at 21, 22."""
    def make():
        sv = np.zeros(22)
        sv[7:12], sv[17], sv[20], sv[21] = flags, discount, PLY, SECTION
        return sv
    return make


# per component count, the flags (fibre, matrix, delamination, core, buckling) and the discount: entries that are
# set (1) among entries that are not (0, or a value other than 1), so that one read in the place of another shows
IMAGE_CORRELATION = {6: ((1.0, 0.0, 0.0, 0.5, 1.0), 0.6), 4: ((1.0, 1.0, 0.0, 0.0, 0.0), 0.6),
                     3: ((0.0, 1.0, 0.0, 0.0, 1.0), 0.6)}
# the shear path left out: it loads alone the 12 shear, which the flags remove (a factor 1e-20), so that its stress
# is the rounding of the others; the mixed and the cyclic path load that term with the rest
LOADED_TERMS = ("uniaxial", "biaxial", "mixed", "cyclic")
# the stress copied into its state, the flags, the discount, the ply and the section read from it
RECORD_STATE = dataclasses.replace(STRESS_COPIED, kept=(8, 9, 10, 11, 12, 18, 21, 22))
RECORD_AXES = Excepted("the record's constants are orthotropic, all distinct, and its damage degrades them apart: a "
                       "turn is another material", SYMMETRIC_SCOPE, symmetries=HALF_TURNS, claimed=ORTHOTROPIC_LEVEL)


def record_rows():
    """umat_lamina with one property (its constants the record's) in solver step 2, an image correlation, in 6, 4
    and 3 components, its stiffness degraded entry by entry; and with nine in solver step 1, a structural response,
    every flag set, its stiffness whole."""
    rows = []
    for n, (flags, discount) in IMAGE_CORRELATION.items():
        name = "umat_lamina, image-correlation step, its ply's record" + ("" if n == 6 else f", {n} components")
        rows.append(Point(name, ("umat_lamina",), umat_point(tl.umat_lamina, step=2), lambda s: np.ones(1),
                          damage_state(flags, discount), "elastic", 2e-3, 2e-3, ntens=n, isotropic=False,
                          paths=LOADED_TERMS,
                          records=job_records(STEPS, ply_record), state_scaled=STRESSES,
                          exceptions={"frames": RECORD_AXES}, outputs={"state": RECORD_STATE},
                          level=degraded_level(lambda props: NAMED, (flags[0], 0, flags[1], 0, flags[2], 0, flags[3],
                                                                     flags[4], 0, 0), discount, n)))
    rows.append(Point("umat_lamina, structural step, every damage flag set", ("umat_lamina",),
                      umat_point(tl.umat_lamina, step=1), scaled(ORTHO, stress=[0, 1, 2, 6, 7, 8]),
                      damage_state((1.0, 1.0, 1.0, 1.0, 1.0), 0.5), "elastic", 2e-3, 2e-3, isotropic=False,
                      records=job_records(STEPS, ply_record), state_scaled=STRESSES,
                      exceptions={"frames": RECORD_AXES}, outputs={"state": RECORD_STATE}, level=ENGINEERING))
    return rows


def face_rows():
    iso = iso9(3000.0, 0.3)
    iso_stress = [0, 1, 2, 6, 7, 8]
    vumat_lamina = vumat_point(tl.vumat_lamina, np.ones(1))
    return [
        Point("vumat_lamina", ("vumat_lamina",), vumat_lamina, scaled(iso, stress=iso_stress),
              lambda: np.zeros(4), "elastic", 2e-3, 2e-3, level=ENGINEERING),
        Point("usermat_lamina", ("usermat_lamina",), usermat_point(tl.usermat_lamina),
              scaled(iso, stress=iso_stress), lambda: np.zeros(30), "elastic", 2e-3, 2e-3,
              records=lambda s: records_cleared(), state_scaled=STRESSES, level=ENGINEERING),
        Point("upermat_lamina", ("upermat_lamina",), upermat_call, scaled(iso, stress=iso_stress),
              lambda: np.zeros(30), "elastic", 2e-3, 2e-3, records=lambda s: records_cleared(),
              state_scaled=STRESSES, level=ENGINEERING),
        # the thickness strain increment it answers against the zero sigma33 of its 3D law
        Point("vumat_lamina, plane stress, all constants distinct", ("vumat_lamina",),
              vumat_point(tl.vumat_lamina, np.ones(1), thickness_kept=True), scaled(DISTINCT, stress=DISTINCT_STRESS),
              lambda: np.zeros(5), "elastic", 2e-3, 2e-3, ntens=3, isotropic=False,
              exceptions={"frames": DISTINCT_AXES}, level=ENGINEERING, thickness=Thickness(epszz, increment=True)),
    ]


def hypela_rows():
    iso = iso9(3000.0, 0.3)
    iso_stress = [0, 1, 2, 6, 7, 8]
    return [
        Point("hypela_lamina", ("hypela_lamina",), hypela_call, scaled(iso, stress=iso_stress),
              lambda: np.zeros(1), "elastic", 2e-3, 2e-3, level=lambda props, strain, temp: np.zeros(6),
              notes={"level": "a face that answers no stress: its level is 0"}),
    ]


def thickness_rows():
    return [
        Point("usermat_lamina, 3 components, all constants distinct", ("usermat_lamina",),
              usermat_with_thickness(tl.usermat_lamina), scaled(DISTINCT, stress=DISTINCT_STRESS),
              lambda: np.zeros(31), "elastic", 2e-3, 2e-3, records=lambda s: records_cleared(),
              state_scaled=STRESSES, isotropic=False, exceptions={"frames": DISTINCT_AXES}, level=ENGINEERING,
              thickness=Thickness(epszz), **PLANE_FACE),
    ]
