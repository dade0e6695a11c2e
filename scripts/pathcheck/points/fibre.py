"""The fibre point: secant elastic, failed in tension and in compression along its fibre stress (umat_fiber), with
two temperature sets driven past its strength, and its USERMAT face (usermat_fiber), whose thickness strain is
compared with constants that all differ."""
import numpy as np

from ..paths import T0
from ..references.criteria import max_stress_index
from ..references.elastic import stiffness
from ..references.fibre import fiber_level, fiber_reference, fiber_sets
from ..rows import Damage, Onset, Point, Thickness
from .calls import epszz, records_cleared, tl, umat_point, usermat_point, usermat_with_thickness
from .exceptions import DISTINCT_AXES
from .onsets import compliance_column, entry_reached, radial
from .sets import DISTINCT, DISTINCT_STRESS, ENGINEERING, iso9, scaled, ti9

REDUCED = {"usermat_fiber": (3, 4)}
TRANSVERSELY_ISOTROPIC = ("usermat_fiber",)
ORTHOTROPIC = {"usermat_fiber": [0], "umat_fiber": [0], "umat_fiber with two temperature sets, failed": [0, 12]}


def fiber_onsets(damage=True):
    """The fibre point fails in tension and in compression along its fibre stress (its index, state 3, at 1); failed
    either way, its whole stiffness falls by the residual factor, which the probes show on the transverse moduli and
    the shears."""
    def constants(props):
        return fiber_sets(props)[0](T0)

    def index(props):
        c = constants(props)
        return max_stress_index(c[9], c[10])
    onsets = tuple(Onset(f"fibre {name}", radial(compliance_column(constants, 0, sign), fiber_level, index),
                         index, entry_reached(2)) for name, sign in (("tension", 1.0), ("compression", -1.0)))
    degraded = (lambda props, mode: stiffness(constants(props)) * fiber_sets(props)[1])

    def probes(props, mode):
        # the strain of the fibre strength along each component but the fibre's, at 0.4
        size = 0.4 * constants(props)[9] / constants(props)[0]
        return [size * np.eye(6)[k] for k in range(1, 6)]
    return dict(onsets=onsets, damage=Damage(lambda sv: sv[[2]], onsets, degraded=degraded, probes=probes)
                if damage else None)


def elastic_rows():
    iso = iso9(3000.0, 0.3)
    return [
        Point("umat_fiber", ("umat_fiber",), umat_point(tl.umat_fiber),
              scaled([*iso, 50.0, 50.0, 0.5], stress=[0, 1, 2, 6, 7, 8, 9, 10]), lambda: np.zeros(12), "elastic",
              2e-3, 2e-3, records=lambda s: records_cleared(), level=ENGINEERING, **fiber_onsets(damage=False)),
    ]


def failing_rows():
    """The fibre point with two temperature sets driven past its fibre strength."""
    cool = ti9(4000.0, 2000.0, 0.3, 0.35, 900.0)
    warm = ti9(3000.0, 1500.0, 0.35, 0.35, 700.0)     # nu23 of both: G23 interpolates as E2 / 2(1 + nu23)
    fiber = scaled([*cool, 50.0, 40.0, 293.15, *warm, 40.0, 30.0, 353.15, 0.2],
                   stress=[0, 1, 2, 6, 7, 8, 9, 10, 12, 13, 14, 18, 19, 20, 21, 22])
    return [
        Point("umat_fiber with two temperature sets, failed", ("umat_fiber",), umat_point(tl.umat_fiber), fiber,
              lambda: np.zeros(12), "path", 0.03, 2e-3, temperature=True, records=lambda s: records_cleared(),
              isotropic=False, axis1=True,
              general_turns="its fibre criterion reads the stress along axis 1 of the point's frame",
              reference=fiber_reference, reference_tol=1e-12, level=fiber_level, **fiber_onsets()),
    ]


def face_rows():
    iso = iso9(3000.0, 0.3)
    iso_stress = [0, 1, 2, 6, 7, 8]
    return [
        Point("usermat_fiber", ("usermat_fiber",), usermat_point(tl.usermat_fiber), scaled(iso, stress=iso_stress),
              lambda: np.zeros(4), "elastic", 2e-3, 2e-3, level=ENGINEERING),
    ]


def thickness_rows():
    return [
        Point("usermat_fiber, 3 components, all constants distinct", ("usermat_fiber",),
              usermat_with_thickness(tl.usermat_fiber), scaled(DISTINCT, stress=DISTINCT_STRESS),
              lambda: np.zeros(5), "elastic", 2e-3, 2e-3, isotropic=False, exceptions={"frames": DISTINCT_AXES},
              level=ENGINEERING, ntens=3, thickness=Thickness(epszz)),
    ]
