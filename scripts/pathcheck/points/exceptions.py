"""The exceptions rows share: their reasons, and what each reason claims where it holds (checked there)."""
import numpy as np

from ..drive import drive
from ..findings import scale_of
from ..paths import HALF_TURNS, T0
from ..rows import Excepted

SECANT = "returns its secant stiffness, not the derivative of its stress"


def secant_claim(point, trace, i):
    """How far the tangent of increment i times its total strain is from its stress (a share of the path's
    largest stress): 0 for a secant stiffness."""
    return float(np.max(np.abs(trace.tangent[i] @ trace.strain[i] - trace.stress[i]))) / scale_of(trace.stress)


def unit_free_claim(point, base, other, s):
    """How far the stress of a path in a unit x s is from the stress in the base unit (a share of it): 0 for a
    point whose stiffness does not read the properties' unit."""
    return max(float(np.max(np.abs(b - a))) for a, b in zip(base.stress, other.stress)) / scale_of(base.stress)


def level_work_claim(point, props, loop):
    """How far the work of a closed loop (100 increments a segment) is from the work of the row's level along the
    same strains (a share of stress times strain): 0 where the work comes from the law the level writes."""
    trace = drive(point, props, loop, 100)
    strain = np.array([np.zeros(point.ntens)] + trace.strain)

    def work(stress):
        stress = np.array([np.zeros(point.ntens)] + list(stress))
        return float(np.sum(0.5 * (stress[:-1] + stress[1:]) * (strain[1:] - strain[:-1])))
    want = [point.level(props, e, T0) for e in trace.strain]
    return abs(work(trace.stress) - work(want)) / (scale_of(trace.stress) * scale_of(trace.strain))


def secant_everywhere(claim_tol=1e-9, why=""):
    """The tangent of an elastic law given as its secant: excepted on every increment, ddsdde eps = sigma checked
    there."""
    return Excepted(SECANT, "every increment: the law is elastic, its stiffness the secant one" + why,
                    claim=secant_claim, claim_tol=claim_tol, claimed="ddsdde eps = sigma")


ORTHOTROPIC_LEVEL = "its level property holds it to the stiffness of its constants times the strain"
# an orthotropic point is the same material under the half turns about its axes: turned by those
SYMMETRIC_SCOPE = "every turn but the half turns about its axes, by which it is turned"
NOT_ISOTROPIC = Excepted("orthotropic by design: the fibre is axis 1 of the point's frame, its criteria and damage "
                         "follow it", SYMMETRIC_SCOPE, symmetries=HALF_TURNS, claimed=ORTHOTROPIC_LEVEL + " (and its row transversely isotropic about axis 1 "
                                                                  "turns about that axis)")
CRITERIA_AXES = ("its criteria read the stress components in the axes of the point (the fibre along axis 1), so a "
                 "general turn is another ply")
DAMAGE = ("progressive damage, its modes set off by criteria judged on each increment's stress and softened or "
          "degraded from there: no closed form")
DISTINCT_AXES = Excepted("all its constants distinct: orthotropic in the axes of the point, a turn is another "
                         "material", SYMMETRIC_SCOPE, symmetries=HALF_TURNS, claimed=ORTHOTROPIC_LEVEL)
