"""Further references of the path check (scripts/pathcheck.py), numpy and scipy only, importing nothing of the
library: the thickness strain of a plane-stress state, the stiffness of a woven ply, Mises plasticity in plane
stress along the lines where its stress keeps its direction, and the life a resin's fatigue periods use."""
import pathlib
import sys

import numpy as np
from scipy.optimize import brentq

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1]))
from support.frames import rotation, turned_strain, turned_stress  # noqa: E402

import pathcheck_references as refs  # noqa: E402


# ---- plane stress: the thickness strain of a zero normal stress ----------------------------------------------
def thickness_strain(level, props, strain, temp):
    """The thickness strain e33 at which the level's sigma33 vanishes at the in-plane strain (e11, e22, g12), 13
    and 23 held at 0 (scipy's brentq on the level itself)."""
    full = np.array([strain[0], strain[1], 0.0, strain[2], 0.0, 0.0])

    def s33(e33):
        full[2] = e33
        return level(props, full, temp)[2]
    if s33(0.0) == 0.0:
        return 0.0
    bound = 10.0 * max(np.max(np.abs(strain)), 1e-300)
    return brentq(s33, -bound, bound, xtol=1e-16 * bound, rtol=4 * np.finfo(float).eps)


# ---- a woven ply: two unidirectional layers turned +theta and -theta about axis 3 ----------------------------
def woven_level(constants, theta_at):
    """The stress of a woven ply, the mean of its two layers turned +theta and -theta (degrees) about axis 3:
    each layer sees the strain turned into its axes, answers C of the constants, and its stress is turned back
    (T^T C T eps)."""
    def level(props, strain, temp):
        c = refs.stiffness(constants(props))
        theta = np.radians(theta_at(props))
        out = np.zeros(6)
        for sign in (1.0, -1.0):
            r = rotation([0.0, 0.0, 1.0], sign * theta)
            out += turned_stress(c @ turned_strain(strain, r), r.T)
        return out / 2
    return level


# ---- von Mises plasticity in plane stress ------------------------------------------------------------------
# The in-plane strain lines (e11, e22, g12) along which a plane-stress Mises point keeps the direction of its
# stress: equibiaxial, pure shear (e22 = -e11) and in-plane shear. Per line: its strain direction, its stress
# direction (Nye), the Mises stress of that direction, the elastic strain of a unit stress along the line and
# the plastic strain of a unit equivalent plastic strain (the flow 3 s / (2 mises) projected on the line).
PLANE_LINES = (
    (np.array([1.0, 1.0, 0.0]), np.array([1.0, 1.0, 0, 0, 0, 0]), 1.0,
     lambda e, nu: (1 - nu) / e, 0.5),
    (np.array([1.0, -1.0, 0.0]), np.array([1.0, -1.0, 0, 0, 0, 0]), np.sqrt(3.0),
     lambda e, nu: (1 + nu) / e, np.sqrt(3.0) / 2),
    (np.array([0.0, 0.0, 1.0]), np.array([0.0, 0, 0, 1.0, 0, 0]), np.sqrt(3.0),
     lambda e, nu: 2 * (1 + nu) / e, np.sqrt(3.0)),
)


def plane_mises_reference(moduli, yield_stress):
    """Elastic (E, nu: moduli(props)), von Mises yield at yield_stress(props, p) hardening isotropically with the
    equivalent plastic strain p, in plane stress (sigma33 = 0, the thickness strain free). On a path whose in-plane
    strains all lie on one of PLANE_LINES the stress keeps its direction m, sigma = y m: the strain along the line
    is x = y a + b p sign(y), yield is q |y| = yield_stress(p), so each segment is a one-dimensional radial return
    (exact: the trial y + dx / a, and where q |y_trial| lies beyond the yield stress the plastic strain dp of
    q (|y_trial| - b dp / a) = yield_stress(p + dp), scipy's brentq). None for any other path. It takes the strains
    of the point's components (11, 22, 12), the others 0."""
    def reference(props, segments):
        e, nu = moduli(props)
        strains = [np.asarray(seg.strain, float)[[0, 1, 3]] for seg in segments]
        big = max(strains, key=np.linalg.norm)
        if np.linalg.norm(big) == 0:
            return None
        for direction, m, q, compliance, b in PLANE_LINES:
            unit = direction / np.linalg.norm(direction)
            xs = [float(s @ unit) / np.linalg.norm(direction) for s in strains]
            if all(np.linalg.norm(s - x * direction) <= 1e-12 * np.linalg.norm(big) for s, x in zip(strains, xs)):
                break
        else:
            return None
        a = compliance(e, nu)
        y, p, x_old, out = 0.0, 0.0, 0.0, []
        for x in xs:
            trial = y + (x - x_old) / a
            if q * abs(trial) <= yield_stress(props, p):
                y = trial
            else:
                def excess(dp, trial=trial, p=p):
                    return q * (abs(trial) - b * dp / a) - yield_stress(props, p + dp)
                dp = brentq(excess, 0.0, abs(trial) * a / b, xtol=1e-16, rtol=4 * np.finfo(float).eps)
                p += dp
                y = np.sign(trial) * yield_stress(props, p) / q
            x_old = x
            out.append(y * m)
        return np.array(out)
    reference.in_plane = True
    return reference


# ---- the resin's fatigue: the life of a cycle by the Woehler law with its mean-stress correction ------------------
def resin_cycle_life(low, high, r_crit, a, exponent):
    """Cycles to failure of a cycle between the normalised equivalent stresses low and high: with
    m = (1 - R) / (1 + R), the mean s_m and the amplitude s_a, f = s_a / D on the tension-governed line
    (D = (1 - s_m) + s_a / m), f = |R| s_a / D on the compression-governed one (D = (s_m + |R|) - s_a / m, where
    s_a / s_m < 0 and |s_a / s_m| < |m|); N = (f / A)^(1 / exponent). A cycle on or past the Woehler line has
    none (0)."""
    m = (1 - r_crit) / (1 + r_crit)
    mean, amp = (high + low) / 2, (high - low) / 2
    if mean == 0 or amp / mean >= 0 or abs(amp / mean) >= abs(m):
        f, d = amp, (1 - mean) + amp / m
        if mean >= 1:
            d = -1.0
    else:
        f, d = abs(r_crit) * amp, (mean + abs(r_crit)) - amp / m
        if mean <= -abs(r_crit):
            d = -1.0
    return 0.0 if d <= 0 else (f / d / a) ** (1 / exponent)


# ---- Shokrieh's fatigue: the life of a component and its residual curves ------------------------------------------
QUARTER = np.log10(4.0)          # the residual curves start from 1 at a quarter cycle


def shokrieh_life(high, low, xct, a, b, u, v):
    """Cycles to failure of a component cycling between the normalised stresses high and low: the constant-life
    relation f = amplitude / ((1 - mean)^u (xct + mean)^v), at most a 10^b (10 cycles), on the life curve
    f = a N^b."""
    amplitude, mean = (high - low) / 2, (high + low) / 2
    f = min(amplitude / ((1 - mean) ** u * (xct + mean) ** v), a * 10.0 ** b)
    return 10.0 ** (np.log10(f / a) / b)


def shokrieh_curve(cycles, life, p, r, s):
    """A residual factor (strength or stiffness) after `cycles` of a life at the normalised stress s:
    (1 - x^r)^(1/p) (1 - s) + s, x = (log10 cycles + log10 4) / (log10 life + log10 4)."""
    x = (np.log10(cycles) + QUARTER) / (np.log10(life) + QUARTER)
    return (1 - x ** r) ** (1 / p) * (1 - s) + s
