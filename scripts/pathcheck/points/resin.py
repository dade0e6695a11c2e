"""The resin point (umat_resin, and its USERMAT face usermat_resin), one row per law: the isotropic secant laws
0-3, law 4's plasticity (pressure-dependent, or von Mises), law 5's built-in deviatoric-volumetric moduli, the
cubic law 6 and the strain-softened orthotropic law 7, the curves of each set in its records; the USERMAT face's
thickness strain in plane stress; and the endochronic viscoplastic resin (umat_krause)."""
import contextlib
import dataclasses

import numpy as np

import _qwelta as q

from ..paths import COMPONENTS, HALF_TURNS, Segment
from ..references.resin import (bimodular_level, cubic_level, devvol_level, isotropic_law, krause_reference,
                                law4_reference, secant_level, softened_orthotropic_level)
from ..rows import Excepted, Point, Thickness
from .calls import epszz, records_cleared, tl, umat_point, usermat_point, usermat_with_thickness
from .exceptions import SYMMETRIC_SCOPE, secant_everywhere, unit_free_claim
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


# ---- the resin point, one row per law ------------------------------------------------------------------------
# Each row's properties hold two sets at the table temperatures TEMPS, every constant of the second set apart from
# the first, and its curves two slots at the same temperatures, apart too: the paths at T0 (a quarter of the way
# from the first set to the second) read interpolated constants, and the temperature path passes through the sets
# and beyond them (the sets held there, the curves extended).
TEMPS = (283.15, 323.15)
E, NU, XT, NP, DEGR = 3000.0, 0.35, 80.0, 1.0, 0.5
# E, nu, num, Xt, np, gamma, Xc/Xt, A_woehler, exp_woehler
RESIN_SET = [E, NU, 0.0, XT, NP, 0.0, 1.5, 1.0, -0.1]
RESIN_HOT = [2400.0, 0.38, 2e-5, 64.0, 1.3, 40.0, 1.4, 0.9, -0.12]
RESIN_STRESS = [0, 3, 10, 13]                             # E and Xt of both sets (the second from 10 on)
# Et, Ec, G, nut, nuc, alpha, Xt, Xc, np, A_woehler, exp_woehler: an isotropic solid on either side (Et / (1 + nut)
# = Ec / (1 + nuc) = 2 G in each set, and so between them, where nut and nuc are the same in both) whose bulk
# modulus in compression is twice that in tension
G_COLD, G_HOT = E / (2 * (1 + NU)), 2400.0 / (2 * (1 + NU))
PLASTIC_SET = [E, 2 * G_COLD * 1.42, G_COLD, NU, 0.42, 0.0, XT, 120.0, NP, 1.0, -0.1]
PLASTIC_HOT = [2400.0, 2 * G_HOT * 1.42, G_HOT, NU, 0.42, 0.0, 64.0, 90.0, 1.3, 0.9, -0.12]
# law 0 reads the Poisson ratios and strengths of the plastic layout: all apart
SECANT_HOT = [2500.0, 2700.0, 900.0, 0.37, 0.45, 0.1, 64.0, 90.0, 1.3, 0.9, -0.12]
# the pressure-dependent law: every constant apart, its shear modulus not E / 2(1 + nu) (cubic elastic)
PRESSURE_SET = [E, 3300.0, 1000.0, NU, 0.40, 0.5, XT, 120.0, NP, 1.0, -0.1]
PRESSURE_HOT = [2500.0, 2700.0, 850.0, 0.37, 0.41, 0.6, 64.0, 90.0, 1.3, 0.9, -0.12]
PLASTIC_STRESS = [0, 1, 2, 6, 7, 12, 13, 14, 18, 19]


def two_sets(one, other):
    return [*one, TEMPS[0], *other, TEMPS[1], DEGR]


def resin_records(law, *, tables=None, regularization=(0.2, 0.0)):
    """The records the resin point reads: the law, its regularisation (the initial stiffness ratio and the
    viscosity of the degradation), a step that is no fatigue step, and the curves `tables` sets in the stress unit
    s."""
    @contextlib.contextmanager
    def records(s):
        md = q.materialdata
        md.modelid = law
        md.regularization = np.array(regularization, float)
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


def slots(*curves):
    """Curves of the temperature slots as the records hold them (slot, point, column)."""
    return np.array([np.asarray(c, float) for c in curves])


FLOW_STRAIN = np.array([0.0, 0.05, 0.1, 0.5])


def flow_curve(a0, hardening, a1=0.0):
    """A flow curve: a0 (a stress squared) rising linearly with the plastic strain, a1 (a stress) held."""
    return np.column_stack((FLOW_STRAIN, a0 * (1 + hardening * FLOW_STRAIN), np.full(4, a1)))


# law 4's flow curves: a1 = 0 (Mises), yield 50 at the first table temperature, 40 at the second
FLOW = slots(flow_curve(2500.0, 20.0), flow_curve(1600.0, 15.0))
# the pressure-dependent law: a1 60 and 45, a0 2400 and 1800 (yield in tension 60 and 51)
PRESSURE_FLOW = slots(flow_curve(2400.0, 20.0, 60.0), flow_curve(1800.0, 12.0, 45.0))


# law 4's reference, one for all the faces (it keeps its answers)
LAW4 = law4_reference(FLOW, TEMPS)


def flow_tables(curves):
    """Law 4's flow curves of the two slots, a0 in the stress unit squared and a1 in it."""
    def tables(md, s):
        md.temperatures = list(TEMPS)
        md.flowprops = curves * np.array([1.0, s * s, s])
        md.nflowdata = curves.shape[1]
    return tables


# law 0's secant modulus against the signed equivalent strain: softer in tension than in compression, and at the
# second temperature
SECANT_STRAIN = [-0.01, -0.002, 0.0, 0.002, 0.01]
SECANT = slots(np.column_stack((SECANT_STRAIN, [2300.0, 2450.0, 2500.0, 2480.0, 2380.0])),
               np.column_stack((SECANT_STRAIN, [1900.0, 2050.0, 2100.0, 2070.0, 1950.0])))


def secant_tables(md, s):
    md.temperatures = list(TEMPS)
    strain = np.array([-0.05, 0.0, 0.01, 0.05])
    flow = np.column_stack((strain, (10 + 100 * strain) * s * s, np.zeros(4)))
    md.flowprops = np.array([flow, flow])
    md.nflowdata = 4
    md.secantprops = SECANT * np.array([1.0, s])
    md.nsecantdata = SECANT.shape[1]


# law 6's three moduli (a1, a2, a3), constant in the strain, at the two table temperatures
CUBIC = np.array([[6000.0, 2000.0, 1000.0], [5000.0, 1700.0, 800.0]])


def cubic_tables(md, s):
    md.temperatures = list(TEMPS)
    x = np.array([-1.0, 0.0, 1.0])
    for k in range(3):
        setattr(md, f"alpha{k + 1}props", slots(*(np.column_stack((x, np.full(3, a * s))) for a in CUBIC[:, k])))
        setattr(md, f"nalpha{k + 1}data", 3)


# law 7's softening curves (ratios, without a unit): each modulus softens with its strain, the normal ones unlike in
# tension and compression at the second temperature; the shear ones alike in either sign (a half turn about an axis
# turns the sign of two shears, and the point is the same material under it)
STRAINS = [-1.0, 0.0, 1.0]
NORMAL_SOFTENING = slots(np.column_stack((STRAINS, [2000.0, 0.0, 2000.0])),
                         np.column_stack((STRAINS, [1500.0, 0.0, 2500.0])))
SHEAR_SOFTENING = slots(np.column_stack((STRAINS, [2000.0, 0.0, 2000.0])),
                        np.column_stack((STRAINS, [1500.0, 0.0, 1500.0])))


def softening_tables(md, s):
    """Law 7's softening curves."""
    md.temperatures = list(TEMPS)
    md.normalprops = NORMAL_SOFTENING
    md.nnormaldata = 3
    md.shearprops = SHEAR_SOFTENING
    md.nsheardata = 3


RESIN = umat_point(tl.umat_resin, name="RESIN", stress_in_place=True)


def resin_state(law):
    """The resin state entries that hold a stress or an energy: the degraded moduli (4; 5 for laws 4 and 7), the
    strain energy density (10), the tensile strength in use (16) and the equivalent fatigue stress (22)."""
    return (4, 5, 10, 16, 22) if law in (4, 7) else (4, 10, 16, 22)


def temperature_steps(a):
    """The temperature moved only where the strain is zero, a strain at each temperature: heated above the second
    set (the sets held there, the curves extended), strained in tension and unloaded, cooled below the first (the
    same), strained in compression and unloaded. The point reads its constants at the temperature of the increment's
    start (the host's temp), so that along a strain that moves with the temperature they lag by an increment: the
    stress of a secant law is then no function of the strain and temperature reached, and its cuts part."""
    uni = np.array([1.0, -0.3, -0.3, 0.0, 0.0, 0.0])
    hot, cold = TEMPS[1] + 10.0, TEMPS[0] - 10.0
    return {"temperatures": [Segment(0 * uni, hot), Segment(a * uni, hot), Segment(0 * uni, hot),
                             Segment(0 * uni, cold), Segment(-a * uni, cold), Segment(0 * uni, cold)]}


def resin_row(law, props, records, kind, amplitude, elastic, **kw):
    """A law of the resin point; law 4 (rate-wise elastic in temperature, with its reference) along the canonical
    temperature path too."""
    return Point(name=f"umat_resin law {law}", routines=("umat_resin",), call=RESIN, props=props,
                 state=lambda: np.zeros(22), kind=kind, amplitude=amplitude, elastic=elastic, records=records,
                 temperature=law == 4, histories=temperature_steps,
                 state_scaled=None if law == 5 else resin_state(law), **kw)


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
BULK_KINK = Excepted("its bulk modulus is that of tension (Et, nut) where the strain's trace is not negative and that "
                     "of compression (Ec, nuc) below: a strain that moves a zero trace has no derivative",
                     "the trace-free increments, in the normal columns; the shear columns are compared with central "
                     "differences there", holds=on_zero_trace, columns=normal_columns)
ITERATED = ("its return is iterated to 1e-12 of the terms of its yield function: the tangent built at the "
            "iterate turns with the frame to some 1e-10 (5e-10 at most seen)")
AT_ONE_TEMPERATURE = ("below yield on the paths that strain at one temperature: through temperature it is elastic "
                      "rate-wise (a change of temperature at a held strain leaves the stress), which its reference "
                      "holds")
ISOTHERMAL = ("uniaxial", "biaxial", "shear", "mixed", "cyclic", "temperatures")
RESIN_LEVELS = {0: dict(level=secant_level(SECANT, TEMPS)),
                1: dict(level=isotropic_law(1)), 2: dict(level=isotropic_law(2)),
                3: dict(level=isotropic_law(3)),
                4: dict(level=bimodular_level, level_paths=ISOTHERMAL, notes={"level": AT_ONE_TEMPERATURE}),
                5: dict(level=devvol_level), 6: dict(level=cubic_level(CUBIC, TEMPS)),
                7: dict(level=softened_orthotropic_level(NORMAL_SOFTENING, SHEAR_SOFTENING, TEMPS))}


def law_rows():
    def nonlinear(law):
        num = (1e-4, 1.5e-4) if law == 3 else (0.0, 2e-5)
        return scaled(two_sets([E, NU, num[0], XT, NP, 50.0, 1.5, 1.0, -0.1], [*RESIN_HOT[:2], num[1], *RESIN_HOT[3:]]),
                      stress=RESIN_STRESS, inverse=[2, 12])
    plain = scaled(two_sets(RESIN_SET, RESIN_HOT), stress=RESIN_STRESS)
    plastic = scaled(two_sets(PLASTIC_SET, PLASTIC_HOT), stress=PLASTIC_STRESS)
    # law 0 with the Poisson ratios of a resin: 0.35 in tension, 0.42 in compression (0.37, 0.45 when hot)
    switching = scaled(two_sets(PLASTIC_SET, SECANT_HOT), stress=PLASTIC_STRESS)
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
        resin_row(3, nonlinear(3), resin_records(3), "elastic", 2e-3, 2e-3, **numerical, **RESIN_LEVELS[3]),
        resin_row(4, plastic, resin_records(4, tables=flow_tables(FLOW)), "exact", 0.03, 5e-3,
                  frame_tangent_tol=5e-9, reference=LAW4, reference_tol=1e-10,
                  exceptions={"tangent": BULK_KINK},
                  **{**RESIN_LEVELS[4], "notes": {"frames": ITERATED, **RESIN_LEVELS[4]["notes"]}}),
        Point(name="umat_resin law 4, pressure-dependent", routines=("umat_resin",), call=RESIN,
              props=scaled(two_sets(PRESSURE_SET, PRESSURE_HOT), stress=PLASTIC_STRESS),
              state=lambda: np.zeros(22), kind="path", amplitude=0.03, elastic=5e-3,
              records=resin_records(4, tables=flow_tables(PRESSURE_FLOW)), temperature=True,
              histories=temperature_steps, frame_tangent_tol=5e-9,
              state_scaled=resin_state(4), notes={"frames": ITERATED, **RESIN_LEVELS[4]["notes"]},
              level=bimodular_level, level_paths=ISOTHERMAL,
              exceptions={"tangent": BULK_KINK,
                          "frames": Excepted("cubic elastic: its shear modulus is a constant of its own, apart from "
                                             "E / 2(1 + nu) of either side", SYMMETRIC_SCOPE, symmetries=HALF_TURNS,
                                             claimed="its level property holds it to its elastic constants")},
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
    thickness strain, law 4 (incremental, below its yield here, along the paths that strain at one temperature) the
    increment's."""
    rows = []
    for law in range(8):
        row = table[f"usermat_resin law {law}, 3 components"]
        rows.append(dataclasses.replace(
            row, name=f"{row.name}, its thickness strain", call=usermat_with_thickness(tl.usermat_resin),
            state=lambda: np.zeros(23), state_scaled=None, only=("thickness",), only_why=f"examined as {row.name}",
            thickness=Thickness(epszz, increment=law == 4, tol=5e-8, paths=ISOTHERMAL if law == 4 else None)))
    return rows
