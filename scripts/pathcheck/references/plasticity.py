"""Mises plasticity with isotropic hardening: in 3D on paths of one deviatoric direction (closed form) or turning
ones (radial returns extrapolated), and in plane stress along the lines where its stress keeps its direction."""
import numpy as np
from scipy.optimize import brentq

from .history import remembered
from .tensors import PAIRS, tensor


def mises_reference(moduli, yield_stress, measure=1.0, substeps=0):
    """Elastic (shear G, bulk K: moduli(props)), von Mises yield at yield_stress(props, P) hardening
    isotropically with P = measure x the equivalent plastic strain.

    On paths whose deviatoric strains all lie on one line through the origin, in closed form: along such a line
    the deviator is s = y n with n the line's unit direction; a segment's trial y + 2G dx is exact, and where it
    lies beyond the surface the plastic strain dp of the radial return, sqrt(3/2)|y_trial| - 3G dp =
    yield_stress(P + measure dp), is found by scipy's brentq. Where the deviatoric direction turns, with
    `substeps`, by radial returns of n and 2n substeps a segment extrapolated to an infinitely fine cut (the
    return converging in first order there); with its tolerance, twice the first-order error of a cut of 1000
    increments a segment that the two show. Without `substeps` a turning path has no reference (None)."""
    def closed_form(props, segments, g, k):
        devs = []
        for seg in segments:
            t = tensor(np.asarray(seg.strain, float))
            devs.append(t - np.trace(t) / 3 * np.eye(3))
        big = max(devs, key=lambda d: np.linalg.norm(d))
        if np.linalg.norm(big) == 0:
            return None
        n = big / np.linalg.norm(big)
        xs = [float(np.sum(d * n)) for d in devs]
        if any(np.linalg.norm(d - x * n) > 1e-12 * np.linalg.norm(big) for d, x in zip(devs, xs)):
            return None                  # a turn of the deviatoric direction
        y, p, x_old, out = 0.0, 0.0, 0.0, []
        for seg, x in zip(segments, xs):
            y_trial = y + 2 * g * (x - x_old)
            q_trial = np.sqrt(1.5) * abs(y_trial)
            if q_trial <= yield_stress(props, p):
                y = y_trial
            else:
                dp = plastic_step(props, q_trial, p, g)
                p += measure * dp
                y = np.sign(y_trial) * np.sqrt(2 / 3) * yield_stress(props, p)
            x_old = x
            strain = np.asarray(seg.strain, float)
            s = y * n + k * strain[:3].sum() * np.eye(3)
            out.append(np.array([s[i, j] for i, j in PAIRS]))
        return np.array(out)

    def plastic_step(props, q_trial, p, g):
        f = lambda dp: q_trial - 3 * g * dp - yield_stress(props, p + measure * dp)  # noqa: E731
        return brentq(f, 0.0, q_trial / (3 * g), xtol=1e-16, rtol=4 * np.finfo(float).eps)

    def returned(props, segments, g, k, n):
        """Radial returns of n substeps a segment (deviators as 3 x 3 tensors)."""
        s, p, start, out = np.zeros((3, 3)), 0.0, np.zeros((3, 3)), []
        for seg in segments:
            end = tensor(np.asarray(seg.strain, float))
            step = (end - start - np.trace(end - start) / 3 * np.eye(3)) / n
            for _ in range(n):
                s = s + 2 * g * step
                q = np.sqrt(1.5 * np.sum(s * s))
                if q > yield_stress(props, p):
                    dp = plastic_step(props, q, p, g)
                    p += measure * dp
                    s = s * (1 - 3 * g * dp / q)
            start = end
            stress = s + k * np.trace(end) * np.eye(3)
            out.append(np.array([stress[i, j] for i, j in PAIRS]))
        return np.array(out)

    @remembered
    def reference(props, segments):
        g, k = moduli(props)
        ends = closed_form(props, segments, g, k)
        if ends is not None or not substeps:
            return ends
        coarse, fine = returned(props, segments, g, k, substeps), returned(props, segments, g, k, 2 * substeps)
        scale = max(np.max(np.abs(fine)), 1e-300)
        return 2 * fine - coarse, 2 * np.max(np.abs(fine - coarse)) / scale * 2 * substeps / 1000
    return reference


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
