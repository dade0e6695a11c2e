"""The lamina: a linear elastic ply of nine engineering constants (first in its properties) through each host's
convention (umat_lamina, vumat_lamina, usermat_lamina, upermat_lamina, hypela_lamina), and the implicit points of
the same constants (umat_hyper, umat_porosity); the USERMAT face's thickness strain with constants that all
differ, and the explicit face in a plane-stress block with them."""
import numpy as np

from ..rows import Point, Thickness
from .calls import (epszz, hypela_call, records_cleared, tl, umat_point, upermat_call, usermat_point,
                    usermat_with_thickness, vumat_point)
from .exceptions import DISTINCT_AXES
from .faces import vumat_plane_stress
from .sets import DISTINCT, DISTINCT_STRESS, ENGINEERING, STRESSES, iso9, scaled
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
    ]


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
              vumat_plane_stress(tl.vumat_lamina, np.ones(1)), scaled(DISTINCT, stress=DISTINCT_STRESS),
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
