"""The explicit plies (vumat_cartesian, whose normal moduli switch with the sign of the strain; vumat_bogenfeld,
failed in the fibre and on Wiegand's action plane), driven from a total time above 0; and every explicit point and
the Peridigm block as a block of unlike points."""
import dataclasses

import numpy as np

from ..paths import HALF_TURNS
from ..references.criteria import max_stress_index, wiegand_index
from ..references.elastic import bimodular_level
from ..rows import Block, Damage, Excepted, Onset, Point, Thickness
from .calls import NYE_TO_CYCLIC, epszz, tl, vumat_point
from .exceptions import (CRITERIA_AXES, DAMAGE, NOT_ISOTROPIC, ORTHOTROPIC_LEVEL, SYMMETRIC_SCOPE,
                         level_work_claim)
from .faces import vumat_plane_stress
from .onsets import compliance_column, entry_set, radial
from .sets import PLY, ply_constants, scaled


def bogenfeld_failure(props):
    """Fibre tension by sigma11 / Xt (its damage, state 1, set off), inter-fibre failure by Wiegand's action plane
    (its onset strain on the fracture plane, state 7, written); strengths Xt, Yt at positions 10, 11, Xc, Yc at
    13, 14, S12 at 16. The damage entries: fibre and inter-fibre damages (1-3), the fourth damage entry (4, capped
    at 0) and the largest inter-fibre index (10), which fixes the fracture plane; records that never fall besides:
    the largest fibre indices (18, 20) and the deletion flag (19, never rising). Not among them: the onset records
    (7-9, 11, 13-17, 45, 46) and the fracture angle (12), written once at onset, and the strain memory (39-44),
    passed through unchanged."""
    def fibre(p):
        return max_stress_index(p[9], abs(p[12]))

    def matrix(p):
        return wiegand_index(p[10], p[13], p[15])
    onsets = (Onset("fibre tension", radial(compliance_column(ply_constants, 0), PLY, fibre), fibre,
                    lambda sv: sv[0] > 0),
              Onset("inter-fibre tension", radial(compliance_column(ply_constants, 1), PLY, matrix), matrix,
                    entry_set(6)))
    return dict(onsets=onsets, damage=Damage(lambda sv: sv[[0, 1, 2, 3, 9]], onsets, records=bogenfeld_records))


def bogenfeld_records(statev):
    """The largest fibre indices of the trial stress (18, 20), which may grow on unloading (its trial stress is the
    degraded old one plus an undamaged increment), and the deletion flag (19), which never rises."""
    return np.append(statev[[17, 19]], -statev[18])


def cartesian_props():
    p = np.zeros(39)
    p[0:9] = (150e3, 10e3, 9e3, 5e3, 4.5e3, 3.5e3, 0.3, 0.28, 0.4)
    p[9:18] = (2000.0, 50.0, 45.0, -1200.0, 200.0, 190.0, 80.0, 75.0, 60.0)
    p[18:20] = (130e3, 9.5e3)
    p[24:29] = (100.0, 50.0, 0.3, 4.0, 0.4)
    p[32:39] = (2, 2, 0, 0, 1, 1, 0)
    return p


def bogenfeld_props(elastic=(150e3, 10e3, 9e3, 5e3, 4.5e3, 3.5e3, 0.3, 0.28, 0.4)):
    """The long property form: E1, E2, E3, G12, G13, G23, nu12, nu13, nu23, strengths and toughnesses."""
    p = np.zeros(29)
    p[0:9] = elastic
    p[9], p[10], p[12], p[13], p[15], p[16] = 2000.0, 50.0, -1200.0, 200.0, 80.0, 75.0
    p[24:29] = (100.0, 50.0, 0.3, 1.0, 0.8)
    return p


def explicit_state(n):
    def make():
        s = np.zeros(n)
        s[18] = 1.0              # the host's flag of an active point
        return s
    return make


def rows():
    bogenfeld_stress = [*range(0, 6), 9, 10, 12, 13, 15, 16, *range(24, 29)]
    # fibre tension and compression onset, fracture plane: none at 2e-3 on these paths (indices up to 0.42)
    bogenfeld_ti = bogenfeld_props(elastic=(150e3, 10e3, 10e3, 5e3, 5e3, 10e3 / 2.8, 0.3, 0.3, 0.4))
    return [
        # driven from a total time above 0: its first call at total time 0 answers with the means of its tension
        # and compression moduli whatever the strain's sign (its own tests hold that call)
        Point("vumat_cartesian", ("vumat_cartesian",), vumat_point(tl.vumat_cartesian, [[1.0, 2.0, 0.5]]),
              scaled(cartesian_props(), stress=[*range(0, 6), *range(9, 20), *range(24, 29)]), explicit_state(82),
              "path", 0.008, 1e-3, isotropic=False, start_time=1.0, level=bimodular_level,
              exceptions={"frames": Excepted(NOT_ISOTROPIC.reason, SYMMETRIC_SCOPE, symmetries=HALF_TURNS,
                                             claimed=ORTHOTROPIC_LEVEL + " of the signs of its normal strains"),
                          "energy": Excepted("its normal moduli switch with the sign of the strain (E11 and E22 of "
                                             "tension and of compression), so a closed strain cycle across the sign "
                                             "does work of either sign: some 1e-6 of stress times strain on a loop "
                                             "of 1e-3", "every loop: each crosses the signs", claim=level_work_claim,
                                             claimed="the work of the bimodular law along the loop")},
              no_reference=DAMAGE),
        # driven from a total time above 0: its first call at total time 0 keeps that call's strain out of its
        # total strain for good (a path's first increment would be lost to every later call)
        Point("vumat_bogenfeld", ("vumat_bogenfeld",), vumat_point(tl.vumat_bogenfeld, [[1.0, 2.0, 0.5]]),
              scaled(bogenfeld_props(), stress=bogenfeld_stress), explicit_state(47), "path", 0.008, 1e-3,
              isotropic=False, start_time=1.0,
              state_scaled=(8, 9, 45, 46),     # traction and toughness of the fracture plane, fibre onset stresses
              exceptions={"frames": NOT_ISOTROPIC}, no_reference=DAMAGE, level=PLY,
              **bogenfeld_failure(bogenfeld_props())),
        Point("vumat_bogenfeld, transversely isotropic, below failure", ("vumat_bogenfeld",),
              vumat_point(tl.vumat_bogenfeld, [[1.0, 2.0, 0.5]]), scaled(bogenfeld_ti, stress=bogenfeld_stress),
              explicit_state(47), "elastic", 2e-3, 1e-3, isotropic=False, axis1=True, start_time=1.0,
              general_turns=CRITERIA_AXES, state_scaled=(), level=PLY),
        # elastic only (its damage part takes 3D points alone): the thickness strain increment it answers against
        # the zero sigma33 of its 3D law
        Point("vumat_bogenfeld, plane stress", ("vumat_bogenfeld",),
              vumat_plane_stress(tl.vumat_bogenfeld, [[1.0, 2.0, 0.5]]),
              scaled(bogenfeld_props(), stress=bogenfeld_stress), lambda: np.append(explicit_state(47)(), 0.0),
              "elastic", 2e-3, 2e-3, ntens=3, isotropic=False,
              start_time=1.0, state_scaled=(), exceptions={"frames": NOT_ISOTROPIC}, level=PLY,
              thickness=Thickness(epszz, increment=True)),
    ]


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


def block_rows(table):
    return [dataclasses.replace(table[name], name=f"{name}, a block of three unlike points",
                                block=Block(call, UNLIKE), only=("blocks",), only_why=f"examined as {name}")
            for name, call in BLOCK_CALLS.items()]
