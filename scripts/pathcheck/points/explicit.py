"""The explicit plies (vumat_cartesian, whose normal moduli switch with the sign of the strain; vumat_bogenfeld,
failed in the fibre and on Wiegand's action plane), driven from a total time above 0; and every explicit point and
the Peridigm block as a block of unlike points."""
import dataclasses

import numpy as np

from ..paths import HALF_TURNS
from ..references.criteria import max_stress_index, wiegand_index
from ..references.elastic import bimodular_level
from ..references.explicit import bogenfeld_stress, cartesian_stress
from ..rows import Block, Damage, Excepted, Onset, Point, Thickness
from .calls import NYE_TO_CYCLIC, epszz, tl, vumat_point
from .exceptions import (CRITERIA_AXES, DAMAGE, NOT_ISOTROPIC, ORTHOTROPIC_LEVEL, SYMMETRIC_SCOPE,
                         level_work_claim)
from .onsets import compliance_column, entry_set, radial
from .sets import PLY, ply_constants, scaled


def bogenfeld_failure(props):
    """Fibre tension and compression by sigma11 / Xt and / Xc (their damages, states 1 and 2, set off), inter-fibre
    failure by Wiegand's action plane in transverse tension, compression and in-plane shear (its onset strain on the
    fracture plane, state 7, written); strengths Xt, Yt at positions 10, 11, Xc, Yc at 13, 14, S12 at 16. The damage
    entries: fibre and inter-fibre damages (1-3), the fourth damage entry (4, capped at 0) and the largest
    inter-fibre index (10), which fixes the fracture plane; records that never fall besides: the largest fibre
    indices (18, 20) and the deletion flag (19, never rising). Not among them: the onset records (7-9, 11, 13-17, 45,
    46) and the fracture angle (12), written once at onset, and the strain memory (39-44), passed through unchanged.
    Each mode's probes load the terms its damage reduces and those it leaves (a fibre failure: the transverse moduli
    and the three shears), the fibre stress keeping its sign and the crack its status."""
    def fibre(p):
        return max_stress_index(p[9], abs(p[12]))

    def matrix(p):
        return wiegand_index(p[10], p[13], p[15])

    def onset(name, k, sign, index, failed):
        return Onset(name, radial(compliance_column(ply_constants, k, sign), PLY, index), index, failed)
    onsets = (onset("fibre tension", 0, 1.0, fibre, lambda sv: sv[0] > 0),
              onset("fibre compression", 0, -1.0, fibre, lambda sv: sv[1] > 0),
              onset("inter-fibre tension", 1, 1.0, matrix, entry_set(6)),
              onset("inter-fibre compression", 1, -1.0, matrix, entry_set(6)),
              onset("inter-fibre shear", 3, 1.0, matrix, entry_set(6)))
    probed = {"fibre tension": (1, 2, 3, 4, 5), "fibre compression": (1, 2, 3, 4, 5),
              "inter-fibre tension": (0, 2, 3, 4, 5), "inter-fibre compression": (0, 3, 4),
              "inter-fibre shear": (0, 1, 2, 4, 5)}

    def probes(p, mode):
        # 0.4 of the strength along each component alone, in the undamaged ply: Xt, Yt (22, 33, 23) and S12 (the
        # shears along the fibre)
        c = ply_constants(p)
        sizes = 0.4 * np.array([p[9] / c[0], p[10] / c[1], p[10] / c[2], p[15] / c[6], p[15] / c[7], p[10] / c[8]])
        return [sizes[k] * np.eye(6)[k] for k in probed[mode]]
    return dict(onsets=onsets, damage=Damage(lambda sv: sv[[0, 1, 2, 3, 9]], onsets, records=bogenfeld_records,
                                             probes=probes,
                                             held=lambda p, mode, sv, e: bogenfeld_stress(ply_constants(p), sv, e)))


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


# The continuum damage ply's nine modes by criterion family 2 (the largest stress of each, by its sign): the mode,
# the Nye component it reads, its sign (0 either) and the position of its strength
CARTESIAN_MODES = (("fibre tension", 0, 1, 9), ("fibre compression", 0, -1, 12), ("transverse tension", 1, 1, 10),
                   ("transverse compression", 1, -1, 13), ("through-thickness tension", 2, 1, 11),
                   ("through-thickness compression", 2, -1, 14), ("shear 12", 3, 0, 15), ("shear 23", 5, 0, 17),
                   ("shear 13", 4, 0, 16))


def cartesian_constants(tension):
    """The engineering constants (E1 .. G23) of the bimodular ply with its tension moduli (E11t, E22t) or its
    compression ones (E11c, E22c)."""
    def constants(p):
        e1, e2 = (p[0], p[1]) if tension else (p[18], p[19])
        return np.array([e1, e2, p[2], p[6], p[7], p[8], p[3], p[4], p[5]])
    return constants


def cartesian_failure():
    """Each of the nine modes driven along the stress of its component alone until its stress reaches the strength
    (the index of family 2, |sigma| / X of the sign that loads it); failed once its onset strain (state 45 + mode) is
    written. The damage entries: the nine stiffness damages and the nine mode damages (1-18); the deletion flag (19)
    never rises. Each mode's probes load every other component alone to 0.4 of its strength (tension, and the
    shears), from the unloaded point, against the stress of the mode damages the state holds (states 10-18) mapped
    to stiffness damages by the law's interaction matrix."""
    def index(position, component, sign):
        def make(p):
            strength = abs(p[position])
            if sign == 0:
                return lambda stress: abs(stress[component]) / strength
            return lambda stress: max(sign * stress[component], 0.0) / strength
        return make
    onsets = tuple(Onset(name, radial(compliance_column(cartesian_constants(sign >= 0), k, sign or 1.0),
                                      bimodular_level, index(position, k, sign)), index(position, k, sign),
                         entry_set(45 + z))
                   for z, (name, k, sign, position) in enumerate(CARTESIAN_MODES))
    own = {name: k for name, k, _, _ in CARTESIAN_MODES}

    def probes(p, mode):
        sizes = 0.4 * np.array([p[9] / p[0], p[10] / p[1], p[11] / p[2], p[15] / p[3], p[16] / p[4], p[17] / p[5]])
        return [sizes[k] * np.eye(6)[k] for k in range(6) if k != own[mode]]
    return dict(onsets=onsets, damage=Damage(lambda sv: sv[:18], onsets, records=lambda sv: -sv[[18]], probes=probes,
                                             held=lambda p, mode, sv, e: cartesian_stress(p, sv[9:18], e)))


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
              no_reference=DAMAGE, **cartesian_failure()),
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
              vumat_point(tl.vumat_bogenfeld, [[1.0, 2.0, 0.5]], thickness_kept=True),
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
