"""A unidirectional ply, a fresh state and a step table for the Shokrieh fatigue law."""
import numpy as np

import _qwelta as q
from support.elastic import orthotropic_stiffness

HUGE = 1.7976931348623157e308
# Moduli first (E1, E2, E3, G12, G13, G23, nu12, nu13, nu23); strengths (Xt, Yt, Zt), (Xc, Yc, Zc), shears.
ELASTIC = np.array([140e3, 10e3, 10e3, 5e3, 5e3, 3.5e3, 0.3, 0.3, 0.45])
XT, XC, SHEAR = [1500.0, 50.0, 50.0], [1200.0, 200.0, 200.0], [70.0, 70.0, 70.0]
DEGR_FAC = 0.1


def parameter_set(temperature, eta=0.0):
    s = np.zeros(74)
    s[0:9] = ELASTIC
    s[9:12], s[12:15], s[15:18] = XT, XC, SHEAR
    s[18:27] = 1.5                     # alpha
    s[27:36] = 2.0                     # beta
    s[36:42] = 3.0                     # lambda
    s[42:48] = 1.2                     # gamma
    s[48:60] = [1.0, -0.1] * 6         # life curves A, B
    s[60] = eta
    s[61:73] = 1.0                     # u, v
    s[73] = temperature
    return s


def ply_props(eta=0.0):
    """Two sets with the same values at 293 K and 353 K: the ply does not change with temperature."""
    return np.concatenate([parameter_set(293.0, eta), parameter_set(353.0, eta), [0.0, DEGR_FAC]])


def fresh_state():
    s = np.zeros(77)
    s[3] = -1.0                  # no fracture angle yet
    s[25:31] = HUGE              # bottoms
    s[37:43] = HUGE
    s[58:73] = 1.0               # undamaged factors
    s[75], s[76] = 42.0, 42.0    # marks: written only at a cycle end
    return s


def stiffness(moduli_first):
    """Nye stiffness of an orthotropic ply, as the inverse of its compliance."""
    e1, e2, e3, g12, g13, g23, n12, n13, n23 = moduli_first
    return orthotropic_stiffness(e1, e2, e3, n12, n13, n23, g12, g13, g23)


def step_table(fatigue=True, algo=5, period=1.0, calc=10.0, maxcycle=1e6, rows=10, columns=1, jumps=(1.0, 1e5)):
    """One column of loading parameters per step; `jumps` the smallest and largest cycle jump."""
    col = np.zeros(max(rows, 11))
    col[1], col[2], col[3], col[4], col[5] = (1.0 if fatigue else 0.0), algo, period, calc, 100.0
    col[6], col[7], col[8], col[9], col[10] = jumps[0], jumps[1], 1e4, maxcycle, 0.05
    col = col[:rows]
    q.shokriehdata.cycleprops = np.asfortranarray(np.repeat(col[:, None], columns, axis=1))


def call(strain, statev=None, stress=None, dstrain=None, time=(0.5, 0.5), dtime=0.1, temp=300.0, dtemp=0.0,
         noel=1, kstep=1, kinc=2, iszflag=1, idcflag=0, backup=None, props=None):
    statev = fresh_state() if statev is None else np.array(statev, dtype=float)
    backup = np.zeros(77) if backup is None else np.array(backup, dtype=float)
    out = q.fatigue.getshokrieh(np.zeros(6) if stress is None else np.asarray(stress, float), statev,
                                np.asarray(strain, float), np.zeros(6) if dstrain is None else dstrain,
                                ply_props() if props is None else props, time, dtime, temp, dtemp, noel,
                                [kstep, 0, 0, 0], kinc, iszflag, idcflag, backup)
    return dict(zip(("stress", "ddsdde", "statev", "backup"), out))
