"""The resin point (umat_resin, and its USERMAT face usermat_resin), one row per law: the isotropic secant laws
0-3, law 4's plasticity (pressure-dependent, or von Mises), law 5's built-in deviatoric-volumetric moduli, the
cubic law 6 and the strain-softened orthotropic law 7, the curves of each set in its records; the USERMAT face's
thickness strain in plane stress; and the endochronic viscoplastic resin (umat_krause)."""
import contextlib
import dataclasses

import numpy as np

import _qwelta as q

from ..paths import COMPONENTS, HALF_TURNS
from ..references.elastic import isotropic, stiffness
from ..references.plasticity import mises_reference
from ..references.resin import (cubic_level, devvol_level, isotropic_law, krause_reference,
                                softened_orthotropic_level)
from ..rows import Excepted, Point, Thickness
from .calls import epszz, records_cleared, tl, umat_point, usermat_point, usermat_with_thickness
from .exceptions import SYMMETRIC_SCOPE, secant_everywhere, unit_free_claim
from .plasticity import SUBSTEPS
from .sets import scaled

REDUCED = {"umat_resin law 1": (4,), "umat_resin law 4": (4,), "usermat_resin law 0": (3,),
           "usermat_resin law 1": (3, 4), "usermat_resin law 2": (3,), "usermat_resin law 3": (3,),
           "usermat_resin law 5": (3,), "usermat_resin law 6": (3,), "usermat_resin law 7": (3,),
           "usermat_resin law 4": (3,)}
PLANE_STRESS = {"usermat_resin law 4": {"kind": "path"}}


def krause_rows():
    """The endochronic viscoplastic resin."""
    krause = scaled([3000.0, 0.2, 0.35, 1500.0, 40.0, 100.0, 80.0, 60.0, 40.0, 20.0, 10.0],
                    stress=[0, 3, 5, 6, 7, 8, 9, 10])
    return [
        Point("umat_krause", ("umat_krause",), umat_point(tl.umat_krause), krause, lambda: np.zeros(42), "path",
              2e-3, 2e-3, records=lambda s: records_cleared(), frame_tangent_tol=1e-8,
              state_scaled=tuple(range(1, 43)),         # the stresses of the plastic part and six Maxwell elements
              reference=krause_reference, reference_tol=1e-8,      # its steps are second order
              no_level="it softens from a zero strain and relaxes: its reference, the closed form of its model "
                       "along each segment, is its level"),
    ]


# ---- the resin point, one row per law ------------------------------------------------------------
E, NU, XT, NP, DEGR = 3000.0, 0.35, 80.0, 1.0, 0.5
RESIN_SET = [E, NU, 0.0, XT, NP, 0.0, 1.5, 1.0, -0.1]     # E, nu, num, Xt, np, gamma, Xc/Xt, A_woehler, exp_w
RESIN_STRESS = [0, 3, 10, 13]                             # E and Xt of both sets (the second from 10 on)
PLASTIC_SET = [E, E, E / (2 * (1 + NU)), NU, NU, 0.0, XT, 120.0, NP, 1.0, -0.1]   # Et Ec G nut nuc alpha Xt Xc ...
PLASTIC_STRESS = [0, 1, 2, 6, 7, 12, 13, 14, 18, 19]


def two_sets(one):
    return [*one, 293.15, *one, 353.15, DEGR]


def resin_records(law, *, tables=None):
    """The records the resin point reads: the law, its regularisation, a step that is no fatigue step, and the
    curves `tables` sets in the stress unit s."""
    @contextlib.contextmanager
    def records(s):
        md = q.materialdata
        md.modelid = law
        md.regularization = np.array([0.2, 0.0])
        q.shokriehdata.cycleprops = np.zeros((10, 1), order="F")
        if tables:
            tables(md, s)
        try:
            with records_cleared():
                yield
        finally:
            md.modelid = 0
            md.regularization = None
            q.shokriehdata.cycleprops = None
            md.temperatures = md.flowprops = md.secantprops = md.normalprops = md.shearprops = None
            md.alpha1props = md.alpha2props = md.alpha3props = None
    return records


FLOW_STRAIN = np.array([0.0, 0.05, 0.1, 0.5])


def flow_tables(a0, hardening):
    """Law 4's flow curve: a0 (a stress squared) rising linearly with the plastic strain, a1 = 0 (Mises)."""
    def tables(md, s):
        md.temperatures = [293.15, 353.15]
        strain = FLOW_STRAIN
        flow = np.column_stack((strain, a0 * s * s * (1 + hardening * strain), np.zeros(4)))
        md.flowprops = np.array([flow, flow])
        md.nflowdata = 4
    return tables


def pressure_tables(md, s):
    """Law 4's flow curve with a1 = 60 (a stress) and a0 = 2400 (a stress squared): yield in tension 60."""
    md.temperatures = [293.15, 353.15]
    strain = np.array([0.0, 0.05, 0.1, 0.5])
    flow = np.column_stack((strain, 2400.0 * s * s * (1 + 20.0 * strain), np.full(4, 60.0 * s)))
    md.flowprops = np.array([flow, flow])
    md.nflowdata = 4


def secant_tables(md, s):
    md.temperatures = [293.15, 353.15]
    strain = np.array([-0.05, 0.0, 0.01, 0.05])
    flow = np.column_stack((strain, (10 + 100 * strain) * s * s, np.zeros(4)))
    md.flowprops = np.array([flow, flow])
    md.nflowdata = 4
    secant = np.column_stack((strain, np.array([2000.0, 2500.0, 2400.0, 2000.0]) * s))
    md.secantprops = np.array([secant, secant])
    md.nsecantdata = 4


def cubic_tables(md, s):
    md.temperatures = [293.15, 353.15]
    x = np.array([-1.0, 0.0, 1.0])
    for k, alpha in enumerate((6000.0, 2000.0, 1000.0), start=1):
        curve = np.column_stack((x, np.full(3, alpha * s)))
        setattr(md, f"alpha{k}props", np.array([curve, curve]))
        setattr(md, f"nalpha{k}data", 3)


def softening_tables(md, s):
    """Law 7's softening curves (ratios, without a unit): each modulus softens with its strain."""
    md.temperatures = [293.15, 353.15]
    curve = np.column_stack((np.array([-1.0, 0.0, 1.0]), np.array([2000.0, 0.0, 2000.0])))
    md.normalprops = np.array([curve, curve])
    md.nnormaldata = 3
    md.shearprops = np.array([curve, curve])
    md.nsheardata = 3


RESIN = umat_point(tl.umat_resin, name="RESIN", stress_in_place=True)


def resin_state(law):
    """The resin state entries that hold a stress or an energy: the degraded moduli (4; 5 for laws 4 and 7), the
    strain energy density (10), the tensile strength in use (16) and the equivalent fatigue stress (22)."""
    return (4, 5, 10, 16, 22) if law in (4, 7) else (4, 10, 16, 22)


def resin_row(law, props, records, kind, amplitude, elastic, **kw):
    return Point(name=f"umat_resin law {law}", routines=("umat_resin",), call=RESIN, props=props,
                 state=lambda: np.zeros(22), kind=kind, amplitude=amplitude, elastic=elastic, records=records,
                 temperature=True, state_scaled=None if law == 5 else resin_state(law), **kw)


def trace_free(strain):
    """A strain without volume change: |tr eps| enters laws 1-3, which have a kink there."""
    direct = strain[:2] if len(strain) == 3 else strain[:3]      # plane stress: the thickness strain follows
    return abs(direct.sum()) <= 1e-12 * max(np.max(np.abs(strain)), 1e-300) or not strain.any()


def normal_columns(point, trace, i):
    """The columns of the tangent whose strains move the trace: the normal ones."""
    return tuple(k for k, c in enumerate(COMPONENTS[point.ntens]) if c < 3)


def kinked_columns(point, trace, i):
    """The columns of the tangent whose strains cross a kink of laws 1-3 at a trace-free increment: the normal ones,
    and at a zero strain every one (|dev eps| has its kink there too)."""
    return normal_columns(point, trace, i) if trace.strain[i].any() else None


def on_zero_trace(point, trace, i):
    return trace_free(trace.strain[i])


TRACE_KINK = Excepted("|tr eps| (and |dev eps|) enter the law: its stress has a kink where the strain's trace (or the "
                      "strain) is zero, and a strain that moves the trace there has no derivative",
                      "the trace-free increments, in the normal columns (every column at a zero strain); the shear "
                      "columns are compared with central differences there", holds=on_zero_trace,
                      columns=kinked_columns)


def law4_reference(a0, hardening):
    """Law 4 with a1 = alpha = 0 and one modulus in tension and compression is von Mises plasticity with
    sqrt(a0(P)) as its yield stress, P the sum of |d eps_p| (sqrt(3/2) times the equivalent plastic strain)."""
    def moduli(props):
        e, g, nu = props[0], props[2], props[3]
        return g, e / (3 * (1 - 2 * nu))

    def yield_stress(props, plastic):
        return np.sqrt(np.interp(plastic, FLOW_STRAIN, a0 * (1 + hardening * FLOW_STRAIN)))
    return mises_reference(moduli, yield_stress, measure=np.sqrt(1.5), substeps=SUBSTEPS)


SECANT_AT_ZERO = 2500.0       # law 0's secant modulus at a zero equivalent strain (secant_tables)
CUBIC = (6000.0, 2000.0, 1000.0)
SOFTENING = ([-1.0, 0.0, 1.0], [2000.0, 0.0, 2000.0])


def law0_level(props, strain, temp):
    """Law 0 at a vanishing strain: Lame with its secant modulus at a zero equivalent strain and the Poisson ratio
    of the sign of e11 + 2 e22 (tension from 0)."""
    nu = props[3] if strain[0] + 2 * strain[1] >= 0 else props[4]
    return stiffness(isotropic(SECANT_AT_ZERO, nu)) @ strain


def plastic_level(props, strain, temp):
    """Law 4 below yield: Lame with E and nu of tension (those of compression equal)."""
    return stiffness(isotropic(props[0], props[3])) @ strain


RESIN_LEVELS = {0: dict(level=law0_level, level_amplitude=1e-6, level_tol=1e-8,
                        notes={"level": "its secant table at a zero equivalent strain, compared at 1e-6, where the "
                                        "table's curvature changes the modulus by some 1e-9"}),
                1: dict(level=isotropic_law(1)), 2: dict(level=isotropic_law(2)),
                3: dict(level=isotropic_law(3)), 4: dict(level=plastic_level),
                5: dict(level=devvol_level), 6: dict(level=cubic_level(CUBIC)),
                7: dict(level=softened_orthotropic_level(SOFTENING, SOFTENING))}


ITERATED = ("its return is iterated to 1e-12 of the terms of its yield function: the tangent built at the "
            "iterate turns with the frame to some 1e-10 (5e-10 at most seen)")


def law_rows():
    def nonlinear(law, num=0.0):
        return scaled(two_sets([E, NU, num, XT, NP, 50.0, 1.5, 1.0, -0.1]), stress=RESIN_STRESS, inverse=[2, 12])
    plain = scaled(two_sets(RESIN_SET), stress=RESIN_STRESS)
    plastic = scaled(two_sets(PLASTIC_SET), stress=PLASTIC_STRESS)
    # law 0 with the Poisson ratios of a resin: 0.35 in tension, 0.42 in compression
    switching = scaled(two_sets([*PLASTIC_SET[:4], 0.42, *PLASTIC_SET[5:]]), stress=PLASTIC_STRESS)
    numerical = dict(frame_tangent_tol=1e-8, exceptions={"tangent": TRACE_KINK})
    return [
        resin_row(0, switching, resin_records(0, tables=secant_tables), "elastic", 2e-3, 2e-3,
                  frame_tangent_tol=1e-8, **RESIN_LEVELS[0],
                  exceptions={"tangent": secant_everywhere(LAW0_SECANT_TOL, LAW0_SECANT),
                              "frames": Excepted("takes the tension or the compression branch (Poisson ratio and "
                                                 "table) by the sign of e11 + 2 e22, a sign bound to the axes of the "
                                                 "point", "the increments where the strain and its turned copy lie "
                                                 "on either side of e11 + 2 e22 = 0", holds=branches_apart)}),
        resin_row(1, nonlinear(1), resin_records(1), "elastic", 2e-3, 2e-3, **numerical, **RESIN_LEVELS[1]),
        resin_row(2, nonlinear(2), resin_records(2), "elastic", 2e-3, 2e-3, **numerical, **RESIN_LEVELS[2]),
        resin_row(3, nonlinear(3, num=1e-4), resin_records(3), "elastic", 2e-3, 2e-3, **numerical,
                  **RESIN_LEVELS[3]),
        resin_row(4, plastic, resin_records(4, tables=flow_tables(2500.0, 20.0)), "exact", 0.03, 5e-3,
                  frame_tangent_tol=5e-9, notes={"frames": ITERATED}, reference=law4_reference(2500.0, 20.0),
                  reference_tol=1e-10, **RESIN_LEVELS[4]),
        Point(name="umat_resin law 4, pressure-dependent", routines=("umat_resin",), call=RESIN,
              props=scaled(two_sets([*PLASTIC_SET[:5], 0.5, *PLASTIC_SET[6:]]), stress=PLASTIC_STRESS),
              state=lambda: np.zeros(22), kind="path", amplitude=0.03, elastic=5e-3,
              records=resin_records(4, tables=pressure_tables), temperature=True, frame_tangent_tol=5e-9,
              state_scaled=resin_state(4), notes={"frames": ITERATED}, **RESIN_LEVELS[4],
              no_reference="its pressure-dependent return with a non-associated flow is a sequence of first-order "
                           "corrections that reads the flow curve at the increment's start: no closed form of its "
                           "limit is at hand"),
        resin_row(5, plain, resin_records(5), "elastic", 2e-3, 2e-3,
                  exceptions={"units": Excepted("its moduli are built in, in MPa: it works in MPa only",
                                                "every path", claim=unit_free_claim, claim_tol=1e-13,
                                                claimed="the same stress in every unit"),
                              "frames": Excepted("not isotropic: it softens each strain component on its own",
                                                 SYMMETRIC_SCOPE, symmetries=HALF_TURNS,
                                                 claimed="its level property holds it to its built-in law's closed "
                                                         "form"),
                              "tangent": secant_everywhere()}, **RESIN_LEVELS[5]),
        resin_row(6, plain, resin_records(6, tables=cubic_tables), "elastic", 2e-3, 2e-3, **RESIN_LEVELS[6],
                  exceptions={"frames": Excepted("cubic, not isotropic: its three moduli act in the axes of the "
                                                 "point", SYMMETRIC_SCOPE, symmetries=HALF_TURNS,
                                                 claimed="its level property holds it to its cubic law")}),
        resin_row(7, plain, resin_records(7, tables=softening_tables), "elastic", 2e-3, 2e-3,
                  exceptions=LAW7, **RESIN_LEVELS[7]),
    ]


LAW7 = {"frames": Excepted("not isotropic: it softens the modulus of each direction by the strain of that "
                           "direction", SYMMETRIC_SCOPE, symmetries=HALF_TURNS,
                           claimed="its level property holds it to its softened orthotropic law"),
        "tangent": secant_everywhere()}
LAW0_SECANT = ("; its tangent is the numerical one of the Lame law at the modulus of the step, which is the secant "
               "to the rounding of the differences")
LAW0_SECANT_TOL = 1e-8


def branches_apart(point, trace, turned, i):
    """Whether the strain of increment i and its turned copy take other branches of law 0 (the signs of
    e11 + 2 e22)."""
    def tension(strain):
        return strain[0] + 2 * strain[1] >= 0
    return tension(trace.strain[i]) != tension(turned.strain[i])


def usermat_rows():
    """The USERMAT face of the resin point, driven through the rows of the laws it forwards to."""
    rows = []
    for row in law_rows():
        rows.append(dataclasses.replace(row, name=row.name.replace("umat_resin", "usermat_resin"),
                                        routines=("usermat_resin",), call=usermat_point(tl.usermat_resin)))
    return rows


def thickness_rows(table):
    """The resin laws through the face in plane stress, each at its level: laws 0-3 and 5-7 answer the total
    thickness strain, law 4 (incremental, below its yield here) the increment's."""
    rows = []
    for law in range(8):
        row = table[f"usermat_resin law {law}, 3 components"]
        rows.append(dataclasses.replace(
            row, name=f"{row.name}, its thickness strain", call=usermat_with_thickness(tl.usermat_resin),
            state=lambda: np.zeros(23), state_scaled=None, only=("thickness",), only_why=f"examined as {row.name}",
            thickness=Thickness(epszz, increment=law == 4, tol=5e-8)))
    return rows
