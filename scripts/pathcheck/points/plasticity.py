"""The Mises point (umat_hail): its hardening in a table of (yield stress, plastic strain) rows; in 6 components,
with a hardening table of changing slope, and in plane stress along the lines where its stress keeps its
direction."""
import numpy as np

from ..paths import Segment
from ..references.plasticity import mises_reference, plane_mises_reference
from ..rows import Point
from .calls import records_cleared, tl, umat_point
from .sets import ISOTROPIC, scaled

REDUCED = {"umat_hail": (4,)}
SUBSTEPS = 1000     # the substeps a segment of the radial returns that give a turning path its reference


def hail_yield_stress(props, plastic):
    """The yield stress of the hardening table of the properties at a plastic strain: rows (yield stress, plastic
    strain) from position 4, linear between rows, the last row's beyond."""
    rows = (len(props) - 3) // 2
    return np.interp(plastic, props[4:4 + 2 * rows:2], props[3:3 + 2 * rows:2])


def hail_reference():
    """Mises plasticity with the hardening table of the properties: rows (yield stress, plastic strain)."""
    def moduli(props):
        e, nu = props[0], props[1]
        return e / (2 * (1 + nu)), e / (3 * (1 - 2 * nu))
    return mises_reference(moduli, hail_yield_stress, substeps=SUBSTEPS)


def rows():
    hail_props = scaled([1000.0, 0.3, 1.0, 10.0, 0.0, 20.0, 1.0], stress=[0, 3, 5])
    return [
        Point("umat_hail", ("umat_hail",), umat_point(tl.umat_hail), hail_props, lambda: np.zeros(13), "exact",
              0.03, 2e-3, records=lambda s: records_cleared(), isochoric=True, state_scaled=(),   # strains
              reference=hail_reference(), reference_tol=1e-12, level=ISOTROPIC),
    ]


def hardening_rows():
    """Mises plasticity with a hardening table of changing slope."""
    hail = scaled([2e5, 0.3, 1.0, 250.0, 0.0, 350.0, 0.01, 400.0, 0.05, 420.0, 0.2], stress=[0, 3, 5, 7, 9])
    return [
        Point("umat_hail with a hardening table", ("umat_hail",), umat_point(tl.umat_hail), hail,
              lambda: np.zeros(13), "path", 0.01, 5e-4, records=lambda s: records_cleared(), isochoric=True,
              cut_floor=1e-6, notes={"increments": "its return is solved to 1e-6 of the yield stress"},
              reference=hail_reference(), reference_tol=1e-6, level=ISOTROPIC),
    ]


# ---- umat_hail in plane stress ---------------------------------------------------------------------------------
def hail_lines(a):
    """Equibiaxial compression (loaded, unloaded a little within the elastic range, reloaded past) and pure shear
    (there and back): lines where the plane-stress stress keeps its direction. The hydrostatic cut-off of the
    point is its first yield stress, which a trial stress of equibiaxial tension passes in a coarse cut."""
    eq, ps = np.array([1.0, 1.0, 0, 0, 0, 0]), np.array([1.0, -1.0, 0, 0, 0, 0])
    return {"equibiaxial compression": [Segment(-a * eq), Segment(-0.9 * a * eq), Segment(-1.2 * a * eq)],
            "pure shear": [Segment(a * ps), Segment(-a * ps), Segment(0.5 * a * ps)]}


def plane_stress_rows():
    props = scaled([1000.0, 0.3, 1.0, 10.0, 0.0, 20.0, 1.0], stress=[0, 3, 5])
    reference = plane_mises_reference(lambda p: (p[0], p[1]), hail_yield_stress)
    return [Point("umat_hail, 3 components", ("umat_hail",), umat_point(tl.umat_hail), props,
                  lambda: np.zeros(13), "path", 0.03, 2e-3, records=lambda s: records_cleared(), ntens=3,
                  isochoric=True, state_scaled=(), histories=hail_lines,
                  # a biaxial tension's trial stress passes the hydrostatic cut-off, the first yield stress
                  paths=("uniaxial", "shear", "mixed", "cyclic", *hail_lines(1.0)),
                  reference=reference, reference_tol=1e-9, cut_floor=1e-9,
                  no_reference="in plane stress the stress keeps its direction only along the equibiaxial, the "
                               "pure-shear and the in-plane shear line; along the others its direction turns with "
                               "the thickness strain",
                  level=ISOTROPIC)]
