"""Rows of the path check's table (scripts/pathcheck_points.py) that drive what its other rows leave alone: the
thickness strain `epszz` of the USERMAT faces in plane stress, a woven Shokrieh ply, `umat_hail` in plane stress,
the explicit and Peridigm points as blocks of unlike points, and the counts of the fatigue steps against counts
by hand. Constants a point's law tells apart are distinct here (nu12, nu13, nu23; E1, E2, E3; G12, G13, G23;
S12, S13, S23), so that one read in the place of another fails a property.

A row that repeats a point of the table only to drive one of the properties of scripts/pathcheck_outputs.py
examines only that one (`only`): its point's other properties are those of the row it repeats."""
import dataclasses

import numpy as np

import _qwelta as q
import pathcheck_points as table
import pathcheck_references as refs
import pathcheck_references_more as more
from pathcheck_core import HALF_TURNS, T0, Excepted, Point, Segment
from pathcheck_outputs import Block, Counts, Thickness

tl = q.toplevel
NYE_TO_CYCLIC = table.NYE_TO_CYCLIC

# E1, E2, E3, nu12, nu13, nu23, G12, G13, G23: all distinct (positive definite: 1 - nu12 nu21 - nu13 nu31 -
# nu23 nu32 - 2 nu21 nu32 nu13 = 0.82)
DISTINCT = np.array([6000.0, 3000.0, 2400.0, 0.3, 0.2, 0.35, 1400.0, 1200.0, 1000.0])
DISTINCT_STRESS = [0, 1, 2, 6, 7, 8]
DISTINCT_AXES = Excepted("all its constants distinct: orthotropic in the axes of the point, a turn is another "
                         "material", table.SYMMETRIC_SCOPE, symmetries=HALF_TURNS, claimed=table.ORTHOTROPIC_LEVEL)
PLANE_ITERATION = table.PLANE_ITERATION


def usermat_with_thickness(routine):
    """The USERMAT call (as the table's), the thickness strain `epszz` it answers kept in the state's last entry,
    where the thickness property reads it (the point never sees that entry)."""
    def call(props, stress, statev, stran, dstran, time, dtime, temp, dtemp, kinc):
        n = len(stress)
        p = NYE_TO_CYCLIC if n == 6 else list(range(n))
        ndirect, nshear = {6: (3, 3), 4: (3, 1), 3: (2, 1)}[n]
        s, sv = np.array(stress[p]), np.array(statev[:-1], float)
        z = np.zeros
        _, dsdepl, epszz = routine(1, 1, 1, 1, 1, 1, 1, ndirect, nshear, time[1], dtime, temp, dtemp, s, sv, z(()),
                                   z(()), z(()), stran[p], dstran[p], z(n), props, z(3), 0.0, np.eye(3), np.eye(3),
                                   z(2), 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0)
        return s[p], np.append(sv, epszz), dsdepl[np.ix_(p, p)]
    return call


def epszz(statev):
    return statev[-1]


PLANE_FACE = dict(ntens=3, frame_tol=5e-8, fd_step=1e-4, level_tol=5e-8,
                  notes={"frames": PLANE_ITERATION, "tangent": table.PLANE_STEP, "level": PLANE_ITERATION})


# ---- the thickness strain of the USERMAT faces ------------------------------------------------------------------
def distinct_ply():
    """The suite's Shokrieh ply with E2 != E3, G12 != G13 != G23, nu12 != nu13 and S12 != S13 != S23 in both sets."""
    p = table.ply_props()
    for first in (0, 74):
        p[first:first + 9] = [140e3, 10e3, 9e3, 5e3, 4.5e3, 3.5e3, 0.3, 0.25, 0.45]
        p[first + 15:first + 18] = [70.0, 60.0, 50.0]
    return p


def prony_regime_level(props, strain, temp):
    """The curing point in its glassy regime (below 273.15 K: C0 eps) or its relaxed one (from 573.15 K: each
    constant relaxed to C (1 - sum g)); its constants (C11, C12, C22, C23, C44) in the Nye pattern of
    pathcheck_references.PRONY_PATTERN."""
    if not np.any(strain):
        return np.zeros(6)             # unstrained, as while it is cooled or heated into a regime
    c0, terms = refs.prony_series(props)
    if temp >= refs.RELAXED_FROM:
        c0 = np.array([c * (1 - np.sum(t[:, 0])) for c, t in zip(c0, terms)])
    elif temp >= refs.GLASSY_BELOW:
        raise ValueError("the curing point's level holds in its glassy and relaxed regimes only")
    c = np.zeros((6, 6))
    for k in range(5):
        for i, j, w in refs.PRONY_PATTERN[k]:
            c[i, j] += w * c0[k]
    return c @ strain


def prony_regimes(a):
    """Cooled unstrained into the glassy regime and strained there; heated unstrained into the relaxed one and
    strained there (each in plane stress along turning in-plane strains)."""
    uni, mixed = a * np.array([1.0, -0.3, 0, 0, 0, 0]), a * np.array([0.8, -0.2, 0, 0.6, 0, 0])
    return {name: [Segment(0 * uni, temp), Segment(uni, temp), Segment(mixed, temp), Segment(-0.5 * mixed, temp)]
            for name, temp in (("glassy, plane stress", 253.15), ("relaxed, plane stress", 600.0))}


def thickness_rows():
    by_name = {p.name: p for p in table.POINTS}
    distinct = table.scaled(DISTINCT, stress=DISTINCT_STRESS)
    rows = [
        Point("usermat_lamina, 3 components, all constants distinct", ("usermat_lamina",),
              usermat_with_thickness(tl.usermat_lamina), distinct, lambda: np.zeros(31), "elastic", 2e-3, 2e-3,
              records=lambda s: table.records_cleared(), state_scaled=table.STRESSES, isotropic=False,
              exceptions={"frames": DISTINCT_AXES}, level=table.ENGINEERING,
              thickness=Thickness(epszz), **PLANE_FACE),
        Point("usermat_fiber, 3 components, all constants distinct", ("usermat_fiber",),
              usermat_with_thickness(tl.usermat_fiber), distinct, lambda: np.zeros(5), "elastic", 2e-3, 2e-3,
              isotropic=False, exceptions={"frames": DISTINCT_AXES}, level=table.ENGINEERING, ntens=3,
              thickness=Thickness(epszz)),
        Point("usermat_shokrieh, 3 components, all constants distinct, below failure", ("usermat_shokrieh",),
              usermat_with_thickness(tl.usermat_shokrieh), table.scaled(distinct_ply(), stress=table.SHOKRIEH_STRESS),
              lambda: np.zeros(313), "elastic", 2e-3, 1e-3, isotropic=False, records=table.shokrieh_records,
              exceptions={"frames": DISTINCT_AXES}, level=table.PLY, thickness=Thickness(epszz, tol=5e-8),
              **PLANE_FACE),
    ]
    # the resin laws through the face, each at its level: laws 0-3 and 5-7 answer the total thickness strain,
    # law 4 (incremental, below its yield here) the increment's
    for law in range(8):
        row = by_name[f"usermat_resin law {law}, 3 components"]
        rows.append(dataclasses.replace(
            row, name=f"{row.name}, its thickness strain", call=usermat_with_thickness(tl.usermat_resin),
            state=lambda: np.zeros(23), state_scaled=None, only=("thickness",), only_why=f"examined as {row.name}",
            thickness=Thickness(epszz, increment=law == 4, tol=5e-8)))
    # the curing point: one call at a zero thickness strain condensed through its tangent, epszz from the tangent's
    # constants, exact where its stress is C eps (glassy, relaxed), where its plane-stress level holds too
    row = by_name["usermat_prony, 3 components"]
    regimes = tuple(prony_regimes(1.0))
    rows.append(dataclasses.replace(
        row, name=f"{row.name}, its thickness strain in the glassy and the relaxed regime",
        call=usermat_with_thickness(tl.usermat_prony), state=lambda: np.zeros(511), histories=prony_regimes,
        only=("level", "thickness"), only_why=f"examined as {row.name}", level=prony_regime_level,
        level_paths=regimes, no_level="", thickness=Thickness(epszz, paths=regimes)))
    return rows


# ---- a woven Shokrieh ply --------------------------------------------------------------------------------------
WOVEN = 30.0          # degrees: the layers at +30 and -30 about axis 3
WOVEN_AT = 148        # props(149), the fabric angle


def woven_props():
    p = distinct_ply()
    p[WOVEN_AT] = WOVEN
    return p


def woven_rows():
    return [Point(f"umat_shokrieh, woven +-{WOVEN:g} degrees, below failure", ("umat_shokrieh",),
                  table.umat_point(tl.umat_shokrieh), table.scaled(woven_props(), stress=table.SHOKRIEH_STRESS),
                  lambda: np.zeros(312), "elastic", 1e-3, 1e-3, isotropic=False, records=table.shokrieh_records,
                  exceptions={"frames": Excepted("a woven ply, its layers turned +-theta about axis 3 of the point",
                                                    table.SYMMETRIC_SCOPE, symmetries=HALF_TURNS,
                                                    claimed="its level property holds it to the mean of its "
                                                            "two turned layers")},
                  level=more.woven_level(table.ply_constants, lambda p: p[WOVEN_AT]),
                  notes={"level": "the mean of the two layers turned +theta and -theta: T^T C T eps"})]


# ---- umat_hail in plane stress ---------------------------------------------------------------------------------
def hail_lines(a):
    """Equibiaxial compression (loaded, unloaded a little within the elastic range, reloaded past) and pure shear
    (there and back): lines where the plane-stress stress keeps its direction. The hydrostatic cut-off of the
    point is its first yield stress, which a trial stress of equibiaxial tension passes in a coarse cut."""
    eq, ps = np.array([1.0, 1.0, 0, 0, 0, 0]), np.array([1.0, -1.0, 0, 0, 0, 0])
    return {"equibiaxial compression": [Segment(-a * eq), Segment(-0.9 * a * eq), Segment(-1.2 * a * eq)],
            "pure shear": [Segment(a * ps), Segment(-a * ps), Segment(0.5 * a * ps)]}


def hail_rows():
    props = table.scaled([1000.0, 0.3, 1.0, 10.0, 0.0, 20.0, 1.0], stress=[0, 3, 5])

    def yield_stress(p, plastic):
        rows = (len(p) - 3) // 2
        return np.interp(plastic, p[4:4 + 2 * rows:2], p[3:3 + 2 * rows:2])
    reference = more.plane_mises_reference(lambda p: (p[0], p[1]), yield_stress)
    return [Point("umat_hail, 3 components", ("umat_hail",), table.umat_point(tl.umat_hail), props,
                  lambda: np.zeros(13), "path", 0.03, 2e-3, records=lambda s: table.records_cleared(), ntens=3,
                  isochoric=True, state_scaled=(), histories=hail_lines,
                  # a biaxial tension's trial stress passes the hydrostatic cut-off, the first yield stress
                  paths=("uniaxial", "shear", "mixed", "cyclic", *hail_lines(1.0)),
                  reference=reference, reference_tol=1e-9, cut_floor=1e-9,
                  no_reference="in plane stress the stress keeps its direction only along the equibiaxial, the "
                               "pure-shear and the in-plane shear line; along the others its direction turns with "
                               "the thickness strain",
                  level=table.ISOTROPIC)]


# ---- blocks of unlike points -------------------------------------------------------------------------------------
# point 2: the strain's components permuted (22, 33, 11, 23, 12, 13 from 11, 22, 33, 12, 13, 23) and 1.2 times as
# large; point 3: the strain reversed at half its size. On the damage rows' paths one point fails where the
# others do not (the action-plane ply: point 1 on the biaxial path, point 2 on four, point 3 on none)
PERMUTED = np.eye(6)[[1, 2, 0, 5, 3, 4]]
UNLIKE = (np.eye(6), 1.2 * PERMUTED, -0.5 * np.eye(6))


def vumat_block(routine, lengths, extra=(), stress_at=0, state_at=1):
    """A block of points in one explicit call (the table's vumat_point for a block of one)."""
    def call(props, stresses, statevs, strans, dstrans, time, dtime, temps, dtemps, kinc):
        k = len(stresses)
        de = dstrans[:, NYE_TO_CYCLIC].copy()
        de[:, 3:] /= 2
        z = np.zeros
        length = np.repeat(np.array(lengths, float)[:1], k, axis=0)
        out = routine(3, 3, 0, time[0], time[1], dtime, "PATHCHECK", z((k, 3)), length, props, np.ones(k),
                      np.asfortranarray(de), z((k, 3)), np.array(temps, float), z((k, 6)), z((k, 9)), z((k, 1)),
                      np.asfortranarray(stresses[:, NYE_TO_CYCLIC]), np.asfortranarray(statevs), z(k), z(k),
                      np.array(temps, float) + dtemps, z((k, 6)), z((k, 9)), z((k, 1)), *extra)
        return np.asarray(out[stress_at])[:, NYE_TO_CYCLIC], np.asarray(out[state_at])
    return call


def upermat_block(props, stresses, statevs, strans, dstrans, time, dtime, temps, dtemps, kinc):
    return tl.upermat_lamina(stresses, statevs, dstrans, props, time[0], time[1], dtime, 1, 3, 3)


BLOCK_CALLS = {
    "vumat_lamina": vumat_block(tl.vumat_lamina, np.ones(1)),
    "vumat_cartesian": vumat_block(tl.vumat_cartesian, [[1.0, 2.0, 0.5]]),
    "vumat_bogenfeld": vumat_block(tl.vumat_bogenfeld, [[1.0, 2.0, 0.5]]),
    "vumat_sensor": vumat_block(tl.vumat_sensor, np.ones(1), extra=(2, np.arange(1.0, 21.0), np.arange(101.0, 113.0)),
                                stress_at=1, state_at=2),
    "upermat_lamina": upermat_block,
}


def block_rows():
    by_name = {p.name: p for p in table.POINTS}
    return [dataclasses.replace(by_name[name], name=f"{name}, a block of three unlike points",
                                block=Block(call, UNLIKE), only=("blocks",), only_why=f"examined as {name}")
            for name, call in BLOCK_CALLS.items()]


# ---- fatigue counted by hand -------------------------------------------------------------------------------------
# The step card's column of a fatigue step: flag, jump algorithm 1, period 1, calculation time, largest number of
# cycles, smallest, largest and permitted jump, largest cycle number: a jump of 10 cycles at every period's end
RESIN_CYCLES = [1.0, 1.0, 1.0, 1e6, 100.0, 10.0, 1e9, 10.0, 1e12]
RESIN_JUMP = 10.0
R_CRIT = -1.5
LOW, HIGHS = 0.06, (0.6, 0.45, 0.7, 0.5, 0.65, 0.55)       # normalised stresses (sigma / Xt) of each period


def resin_fatigue_records(law):
    return table.fatigue_records(law, RESIN_CYCLES, R_CRIT)


def resin_uniaxial(props, level):
    """The strain of a uniaxial stress of `level` times Xt under the linear law (E, nu, Xt at 1, 2, 4)."""
    return level * props[3] / props[0] * np.array([1.0, -props[1], -props[1], 0, 0, 0])


def resin_periods(props):
    """Periods of 1 time unit, two increments each: at time 0 the low stress, then each period's peak half a period
    in and its low at its end (the call that completes it)."""
    segs = [Segment(resin_uniaxial(props, LOW), T0, 0.5)]
    for high in HIGHS:
        segs += [Segment(resin_uniaxial(props, high), T0, 0.5), Segment(resin_uniaxial(props, LOW), T0, 0.5)]
    return segs


def resin_hand_counts(props):
    """After each call (each segment's end, at time 0.5 i): the periods completed k = i // 2, the cycle number
    1 + 10 k, the life used, sum over the periods of the cycles each counts (1 the first, the jump of 10 each
    later one) over the life of its cycle (LOW to its peak) by the Woehler law, that life, and the period counter
    k + 1."""
    a, exponent = props[7], props[8]
    lives = [more.resin_cycle_life(LOW, high, R_CRIT, a, exponent) for high in HIGHS]
    out = []
    for i in range(2 * len(HIGHS) + 1):
        k = i // 2
        used = sum((1.0 if j == 0 else RESIN_JUMP) / lives[j] for j in range(k))
        out.append([1 + RESIN_JUMP * k, used, lives[k - 1] if k else np.nan, k + 1])
    return np.array(out)


SHEAR_LEVEL = 0.6           # the in-plane shear peak, a share of S12 (its bottom a tenth of it)
G12_FACTOR, E1_FACTOR = 62, 59      # layer 1's residual stiffness factors of G12 and E1 (positions 62, 59)


def shokrieh_shear_cycle(props):
    """One load cycle of in-plane shear strain (period 1, two increments): to SHEAR_LEVEL S12 / G12 and down to a
    tenth of it, where the cycle ends."""
    peak = SHEAR_LEVEL * props[15] / props[3] * np.array([0, 0, 0, 1.0, 0, 0])
    return [Segment(peak, T0, 0.5), Segment(0.1 * peak, T0, 0.5)]


def shokrieh_hand_counts(props):
    """The factors of G12 and E1 after the peak (intact) and at the cycle's end: the first block is one cycle, so
    G12's stiffness factor is its residual stiffness curve at 1 cycle, (1 - x^lambda)^(1/gamma) (1 - s) + s, at the
    level s = SHEAR_LEVEL (the ply intact over the cycle, tau = G12 gamma12) on the life of the cycle from s to s / 10
    (a shear stress: its compressive strength is its own, xct 1). E1 carries no stress: its factor stays 1."""
    component = 3                                         # the fourth of the six: in-plane shear
    a, b = props[48 + 2 * component], props[49 + 2 * component]
    u, v = props[61 + component], props[67 + component]
    life = more.shokrieh_life(SHEAR_LEVEL, 0.1 * SHEAR_LEVEL, 1.0, a, b, u, v)
    gamma, lam = props[42 + component], props[36 + component]
    return np.array([[1.0, 1.0], [more.shokrieh_curve(1.0, life, gamma, lam, SHEAR_LEVEL), 1.0]])


def counts_rows():
    by_name = {p.name: p for p in table.POINTS}
    row = by_name["umat_resin law 1 in a fatigue step"]
    ply = by_name["umat_shokrieh in a fatigue step"]
    return [
        dataclasses.replace(
            row, name="umat_resin law 1 in a fatigue step, counted by hand", records=resin_fatigue_records(1),
            only=("counts",), only_why="examined as umat_resin law 1 in a fatigue step",
            counts=Counts(resin_periods, lambda sv: sv[[0, 5, 12, 19]], resin_hand_counts,
                          ("cycle number", "life used", "cycles to failure", "periods"), tol=1e-12)),
        dataclasses.replace(
            ply, name="umat_shokrieh in a fatigue step, counted by hand",
            props=table.scaled(distinct_ply(), stress=table.SHOKRIEH_STRESS), only=("counts",),
            only_why="examined as umat_shokrieh in a fatigue step",
            counts=Counts(shokrieh_shear_cycle, lambda sv: sv[[G12_FACTOR, E1_FACTOR]], shokrieh_hand_counts,
                          ("G12's stiffness factor", "E1's stiffness factor"), tol=1e-12)),
    ]


def more_rows():
    rows = [*thickness_rows(), *woven_rows(), *hail_rows(), *block_rows(), *counts_rows()]
    for row in rows:
        row.refusal = table.recorded_refusal
    return rows
