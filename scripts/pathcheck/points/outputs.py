"""What a host reads beside a point's stress, face by face, and what each output must hold (the outputs property;
rows.Held, rows.Copied): the faces' outputs, which the table fills into every row (a row's own `outputs` say where
one holds something else), and the rows that drive outputs the rows before leave alone.

UMAT (sse, spd, scd, pnewdt): the lamina, hyperelastic and fibre points write sse = 1/2 eps . sigma, the elastic
energy of their level, and spd = scd = 0; the porosity point writes all three 0; the Shokrieh ply adds the
increment's work to sse, and so does the sensor, writing spd = scd = 0; the Mises point writes spd, the plastic dissipation of its increment (the hardening
table's yield stress by the trapezoid rule over the increment's equivalent plastic strain), where it yields; the
others leave them, and pnewdt, which only the resin asks to be cut, in a fatigue step whose increment passes half
the period.
USERMAT: sedel is the point's sse (the fibre face's own: the increment's work alone); sedpl, epseq and keycut are 0
(keycut 1 where the point asks for a cut); tsstif(1) is G13 of the compliance of the 3D tangent (the returned one
in 6 components, the row's level's in fewer), tsstif(2) G23 with 4 or 3 components and as handed in with 6; epszz
is 0 but in plane stress, where the thickness property holds it.
VUMAT: enerinternnew is enerinternold plus the increment's work by the trapezoid rule over the density (times the
deletion flag, state 19, of the damage points); enerinelasnew is 0 for the lamina and the sensor and, for the
damage points, the internal energy less the elastic one, 1/2 sigma . eps_e over the density, eps_e the path's
strain (less the inelastic strain of state 27-32 in the continuum damage point); the thickness strain increment a
plane-stress block writes into straininc(:, 3) is the level's, at which its sigma33 vanishes (a 3D block's comes
back as it went in), and its sigma33 is 0.
State: the lamina and hyperelastic points copy their stress into entries 1 .. ndi and 4 .. 3 + nshr; the lamina's
USERMAT face leaves the point's 3D stress there; the Peridigm face hands back the state the point left, the
increment's stress in entries 1-6; the explicit lamina answers a state of zeros; every other entry comes back as
it went in.

Each output's value is derived from the trace (its stresses, strains, times, the state a law reads its plastic or
inelastic strain from) and the row's constants, never from the library's own energy or constant routines.
"""
import dataclasses

import numpy as np

from ..paths import T0, Segment
from ..properties.level import level_at
from ..properties.tangent import on_kink
from ..references.plane_stress import thickness_strain
from ..references.transverse import level_tangent, transverse_shear
from ..rows import Copied, Held
from .calls import DENSITY, NYE_TO_CYCLIC, tl, umat_point, usermat_point
from .plasticity import hail_yield_stress
from .variants import AXIAL


def start_of(trace, i):
    """The stress, state and strain at the start of increment i, as the driver handed them."""
    _, stress, statev, strain = trace.start(i)[:4]
    return stress, statev, strain


def increment_work(trace, i):
    """The work of increment i by the trapezoid rule, 1/2 (sigma_old + sigma_new) . d eps (engineering shears)."""
    stress, _, strain = start_of(trace, i)
    return 0.5 * float((stress + trace.stress[i]) @ (trace.strain[i] - strain))


# ---- what an output holds --------------------------------------------------------------------------------------
KEPT = Held("as handed in", lambda point, props, trace, i, given: given)
ZERO = Held("0", lambda point, props, trace, i, given: 0.0)
WORK = Held("as handed in plus the increment's work (trapezoid rule)",
            lambda point, props, trace, i, given: given + increment_work(trace, i))
INCREMENT_WORK = Held("the increment's work (trapezoid rule)",
                      lambda point, props, trace, i, given: increment_work(trace, i))


def secant_energy(point, props, trace, i, given):
    """1/2 eps . sigma of the row's level at the increment's strain: 1/2 eps . C eps of a linear point."""
    return 0.5 * float(trace.strain[i] @ level_at(point, props, trace.strain[i], trace.temp[i]))


SECANT = Held("1/2 eps . sigma of its level", secant_energy, level=True)


def plastic_dissipation(yield_stress):
    """The Mises point's spd where it yields: the increment's equivalent plastic strain (state 2 ntens + 1) times
    the mean of the table's yield stress at its start and end; as handed in where it does not yield."""
    def value(point, props, trace, i, given):
        at = 2 * point.ntens
        p0, p1 = start_of(trace, i)[1][at], trace.statev[i][at]
        if not p1 > p0:
            return given
        return (p1 - p0) * (yield_stress(props, p0) + yield_stress(props, p1)) / 2
    return Held("the increment's plastic dissipation (trapezoid rule on the hardening table) where it yields, else "
                "as handed in", value)


def fatigue_cut(period):
    """The resin's pnewdt in a fatigue step: an increment over half the period asks for half the period over its
    dtime (or what was handed in, if less); any other as handed in."""
    def value(point, props, trace, i, given):
        dtime = trace.dtimes[i]
        return min(given, period / 2 / dtime) if dtime > period / 2 else given
    return Held(f"half the period ({period:g}) over dtime where dtime passes it, else as handed in", value)


def cut_request(period):
    """A USERMAT face's keycut over a point that asks for a cut where an increment passes half the period."""
    def value(point, props, trace, i, given):
        return 1.0 if trace.dtimes[i] > period / 2 else 0.0
    return Held(f"1 where dtime passes half the period ({period:g}), else 0", value)


def three_d_strain(point, props, strain, temp):
    """The 3D strain (Nye, 6) of a strain of the row's components: in plane stress with the thickness strain at
    which the level's sigma33 vanishes, else 13 and 23 held at 0."""
    full = np.zeros(6)
    if point.ntens == 3:
        full[[0, 1, 3]] = strain
        full[2] = thickness_strain(point.level, props, strain, temp)
    else:
        full[:point.ntens] = strain
    return full


SINGULAR = 1e12     # the condition number of a tangent singular to rounding


def shear_modulus(k, axes=None):
    """tsstif(k + 1), G13 (k 0) or G23 (k 1): of the compliance of the returned tangent where it has all six
    components; of the tangent of the row's level at the 3D strain in fewer, in the point's own axes (`axes`: the
    point's components in the element's: the axisymmetric 4 components of the adapted faces); not compared where
    the level has a kink, the returned tangent is singular to rounding or the increment has no strain."""
    def value(point, props, trace, i, given):
        if point.ntens == 6:
            # a tangent singular to rounding (a perfectly plastic point) has no compliance the face and this
            # check would form alike: not compared there
            c = trace.tangent[i]
            return None if c is None or np.linalg.cond(c) > SINGULAR else transverse_shear(c)[k]
        if not trace.strained(i) or on_kink(point, trace, i):
            return None
        full = three_d_strain(point, props, trace.strain[i], trace.temp[i])
        h = 1e-5 * max(np.max(np.abs(full)), point.elastic)
        c = level_tangent(point.level, props, full, trace.temp[i], h)
        if axes is not None:
            c = c[np.ix_(axes, axes)]
        return transverse_shear(c)[k]
    return value


def tsstif(k, ntens, axes=None):
    name = ("G13", "G23")[k]
    if ntens == 6:
        return Held(f"{name} of the returned tangent's compliance", shear_modulus(k))
    # to the tangent property's tolerance: the level's tangent by central differences against the point's own,
    # numerical or (resin laws 0, 5, 7) secant, which the face inverts
    return Held(f"{name} of the compliance of its level's tangent", shear_modulus(k, axes), level=True, tol=1e-6)


def explicit_internal(deletion=None):
    """enerinternold plus the increment's work over the density (times the deletion flag, state `deletion`)."""
    def value(point, props, trace, i, given):
        flag = trace.statev[i][deletion - 1] if deletion else 1.0
        return given + flag * increment_work(trace, i) / DENSITY
    flagged = " times the deletion flag" if deletion else ""
    return Held(f"as handed in plus the increment's work over the density{flagged}", value)


def engineering(cyclic):
    """A strain of the cyclic order (11, 22, 33, 12, 23, 31) with tensorial shears in Nye order, engineering."""
    v = np.asarray(cyclic, float)[NYE_TO_CYCLIC]
    return np.append(v[:3], 2 * v[3:])


def explicit_inelastic(deletion, inelastic=None):
    """The internal energy (as explicit_internal) less the elastic energy 1/2 sigma . eps_e over the density, both
    times the deletion flag: eps_e the path's strain, less the inelastic strain of the state entries `inelastic`
    (counted from 1, cyclic and tensorial) where the law keeps one."""
    internal = explicit_internal(deletion).value

    def value(point, props, trace, i, given):
        flag = trace.statev[i][deletion - 1]
        strain = np.array(trace.strain[i], float)
        if inelastic:
            strain -= engineering(trace.statev[i][inelastic[0] - 1:inelastic[1]])
        energy = internal(point, props, trace, i, trace.outputs[i]["enerinternnew"].given)
        return energy - flag * 0.5 * float(trace.stress[i] @ strain) / DENSITY
    strain = "(eps less the inelastic strain)" if inelastic else "eps"
    return Held(f"the internal energy less 1/2 sigma . {strain} over the density, times the deletion flag", value)


def thickness_increment(point, props, trace, i, given):
    """The increment of the thickness strain at which the row's level (or its thickness property's own) has a zero
    sigma33 (brentq on the level)."""
    _, _, strain = start_of(trace, i)
    temp = trace.temp[i - 1] if i else T0
    level = point.thickness.level if point.thickness and point.thickness.level else point.level
    return (thickness_strain(level, props, trace.strain[i], trace.temp[i])
            - thickness_strain(level, props, strain, temp))


THICKNESS_INCREMENT = Held("the increment of the level's thickness strain of a zero sigma33", thickness_increment,
                           level=True)


def sigma33_at_zero_thickness(point, props, trace, i, given):
    """sigma33 of the row's linear 3D level on the increment's in-plane strain and the host's zero thickness strain
    increment, over the stressold(3) of 0 the call hands in."""
    _, _, strain = start_of(trace, i)
    full = np.zeros(6)
    full[[0, 1, 3]] = trace.strain[i] - strain
    return float(point.level(props, full, trace.temp[i])[2])


SIGMA33_AT_ZERO_THICKNESS = Held("sigma33 of its 3D law on the increment at the host's zero thickness strain "
                                 "increment", sigma33_at_zero_thickness, level=True)


def internal_only(deletion):
    """The internal energy (as explicit_internal): a path that forms no elastic energy leaves it all inelastic."""
    internal = explicit_internal(deletion).value

    def value(point, props, trace, i, given):
        return internal(point, props, trace, i, trace.outputs[i]["enerinternnew"].given)
    return Held("the internal energy (its elastic path forms no elastic energy)", value)


# ---- the state a point copies its stress into --------------------------------------------------------------------
def nye_copies(point, trace, i):
    """Entries 1 .. ndi the direct stresses, 4 .. 3 + nshr the shear ones (ndi 2 in plane stress)."""
    stress, ndi = trace.stress[i], 2 if point.ntens == 3 else 3
    return {**{k + 1: stress[k] for k in range(ndi)}, **{4 + k: stress[ndi + k] for k in range(point.ntens - ndi)}}


def point_stress_copies(point, trace, i):
    """Entries 1-6: the 3D stress of the point under the USERMAT face (Nye, its own axes): in 6 components the
    stress; in 4 (axisymmetric) the element's 11, 33, 22 and its 12 as the point's 13; in plane stress sigma33 0."""
    stress, full = trace.stress[i], np.zeros(6)
    if point.ntens == 3:
        full[[0, 1, 3]] = stress
    else:
        full[:point.ntens] = stress
        if point.ntens == 4:
            full = full[AXIAL]
    return {k + 1: full[k] for k in range(6)}


def increment_copies(point, trace, i):
    """Entries 1-6: the stress the point answered the face, the increment's (stressnew less stressold)."""
    stress, _, _ = start_of(trace, i)
    return {k + 1: trace.stress[i][k] - stress[k] for k in range(point.ntens)}


def zeros(point, trace, i):
    return {k + 1: 0.0 for k in range(len(trace.statev[i]))}


STRESS_COPIED = Copied("entries 1 .. ndi and 4 .. 3 + nshr the stress", nye_copies)
POINT_STRESS_COPIED = Copied("entries 1-6 the point's 3D stress", point_stress_copies)
INCREMENT_COPIED = Copied("entries 1-6 the stress of the increment the point answered", increment_copies)
ALL_ZERO = Copied("every entry 0", zeros)


# ---- each face's outputs ---------------------------------------------------------------------------------------
UMAT_LEFT = {"sse": KEPT, "spd": KEPT, "scd": KEPT, "pnewdt": KEPT}
SECANT_POINT = {"sse": SECANT, "spd": ZERO, "scd": ZERO, "pnewdt": KEPT}
UMAT = {"umat_lamina": {**SECANT_POINT, "state": STRESS_COPIED}, "umat_hyper": {**SECANT_POINT, "state": STRESS_COPIED},
        "umat_fiber": SECANT_POINT, "umat_porosity": {**SECANT_POINT, "sse": ZERO},
        "umat_krause": UMAT_LEFT, "umat_resin": UMAT_LEFT, "umat_prony": UMAT_LEFT,
        "umat_hail": {**UMAT_LEFT, "spd": plastic_dissipation(hail_yield_stress)},
        "umat_shokrieh": {**UMAT_LEFT, "sse": WORK}, "umat_sensor": {**SECANT_POINT, "sse": WORK}}
# the faces that run a UMAT point through wrapper.abq_umat_to_ansys_usermat, and what their sedel is (its sse)
ADAPTED = {"usermat_lamina": SECANT, "usermat_shokrieh": WORK, "usermat_resin": KEPT, "usermat_prony": KEPT}
# the damage points' deletion flag and the inelastic strain their elastic energy leaves out
DAMAGE_ENERGIES = {"vumat_cartesian": (19, (27, 32)), "vumat_bogenfeld": (19, None)}


def usermat_outputs(row):
    r, n = row.routines[0], row.ntens
    axes = AXIAL if n == 4 and r in ADAPTED else None
    out = {"sedel": ADAPTED.get(r, INCREMENT_WORK), "sedpl": ZERO, "epseq": ZERO, "keycut": ZERO,
           "tsstif(1)": tsstif(0, n, axes), "tsstif(2)": tsstif(1, n, axes) if n <= 4 else KEPT}
    if n != 3:
        out["epszz"] = ZERO
    if r == "usermat_lamina" and row.thickness is None:      # a thickness row keeps epszz in its state
        out["state"] = POINT_STRESS_COPIED
    return out


def explicit_outputs(row):
    r = row.routines[0]
    if r in DAMAGE_ENERGIES:
        deletion, inelastic = DAMAGE_ENERGIES[r]
        out = {"enerinternnew": explicit_internal(deletion), "enerinelasnew": explicit_inelastic(deletion, inelastic)}
    else:
        out = {"enerinternnew": explicit_internal(), "enerinelasnew": ZERO}
    if r == "vumat_lamina" and row.thickness is None:      # a thickness row keeps its increment in its state
        out["state"] = ALL_ZERO
    if r == "vumat_bogenfeld" and row.ntens != 6:           # elastic only: no elastic energy formed
        out["enerinelasnew"] = internal_only(DAMAGE_ENERGIES[r][0])
    if row.ntens == 3:
        # a sensor's block is plane stress in its shape only: its 3D law at the host's thickness strain
        sigma33 = SIGMA33_AT_ZERO_THICKNESS if r == "vumat_sensor" else ZERO
        out.update({"straininc(3)": THICKNESS_INCREMENT, "stressnew(3)": sigma33})
    else:
        out["straininc(3)"] = KEPT
    return out


def face_outputs(row):
    """What each output of the row's face holds (name -> Held, "state" -> Copied), as its point writes it."""
    r = row.routines[0] if row.routines else ""
    if r in UMAT:
        return dict(UMAT[r])
    if r.startswith("usermat_"):
        return usermat_outputs(row)
    if r.startswith("vumat_"):
        return explicit_outputs(row)
    if r == "upermat_lamina":
        return {"state": INCREMENT_COPIED}
    if r == "hypela_lamina":
        return {"g": ZERO, "error_code": ZERO}
    return {}


# ---- rows that drive what the rows before leave alone ------------------------------------------------------------
def long_increments(a):
    """A uniaxial strain in increments of 0.8 periods (cut into 10 over 8 time units), then back in increments of
    0.2."""
    uni = a * np.array([1.0, -0.3, -0.3, 0, 0, 0])
    return {"increments over half a period": [Segment(uni, T0, 8.0), Segment(0.2 * uni, T0, 2.0)]}


def rows(table):
    """The resin in a fatigue step through its UMAT and its USERMAT face in increments over half a period (its
    pnewdt, the face's keycut); the fibre's USERMAT face in 4 components (tsstif(2)); the implicit sensor through the table's UMAT call (its sensor row's call answers nothing
    beside the stress)."""
    fatigue = table["umat_resin law 1 in a fatigue step"]
    long = dict(histories=long_increments, paths=tuple(long_increments(1.0)), only=("outputs",),
                only_why=f"examined as {fatigue.name}")
    fibre, sensor = table["usermat_fiber"], table["umat_sensor"]
    return [
        dataclasses.replace(fatigue, name=f"{fatigue.name}, increments over half a period",
                            outputs={"pnewdt": fatigue_cut(1.0)}, **long),
        dataclasses.replace(fatigue, name="usermat_resin law 1 in a fatigue step, increments over half a period",
                            routines=("usermat_resin",), call=usermat_point(tl.usermat_resin),
                            outputs={"keycut": cut_request(1.0)}, **long),
        dataclasses.replace(fibre, name="usermat_fiber, 4 components, what it answers beside its stress", ntens=4,
                            only=("outputs",), only_why="examined as usermat_fiber"),
        dataclasses.replace(sensor, name="umat_sensor, what it answers beside its stress",
                            call=umat_point(tl.umat_sensor, name="SENSOR", jstep=False,
                                            extra=(2, np.arange(1.0, 21.0), np.arange(101.0, 113.0))),
                            only=("outputs",), only_why="examined as umat_sensor"),
    ]
