"""References of the path check: the stress at the ends of a path's segments written from a model's own
equations with numpy (and scipy), independently of the library.

A reference is a function (props, segments) -> array (segments x 6) of Nye stresses, or None for a path it
does not cover; a segment holds its end strain (Nye, engineering shears), its end temperature and its
duration, and the path starts from a zero strain at 293.15 K. Within a segment the strain and the
temperature change linearly with time, as the check drives them, and the reference is the limit of an
infinitely fine cut: the exact solution of the model's rate equations along that history.
"""
import pathlib
import sys

import numpy as np
from scipy.integrate import solve_ivp
from scipy.optimize import brentq

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "tests"))
from elastic_support import orthotropic_stiffness  # noqa: E402

T0 = 293.15
PAIRS = [(0, 0), (1, 1), (2, 2), (0, 1), (0, 2), (1, 2)]


def tensor(v):
    """The 3 x 3 tensor of an engineering strain vector (shears halved)."""
    t = np.zeros((3, 3))
    for k, (i, j) in enumerate(PAIRS):
        t[i, j] = t[j, i] = v[k] / 2 if i != j else v[k]
    return t


def ends_of(segments):
    """Each segment's start and end strain, start and end temperature, and duration."""
    strain, temp = np.zeros(6), T0
    for seg in segments:
        yield strain, np.asarray(seg.strain, float), temp, seg.temp, seg.duration
        strain, temp = np.asarray(seg.strain, float), seg.temp


# ---- the curing thermoset: transversely isotropic, a Prony series on each of five constants ----------------
# The pattern of each constant (C11, C12, C22, C23, C44) in the Nye stiffness: (row, column, weight).
PRONY_PATTERN = (
    [(0, 0, 1.0)],
    [(0, 1, 1.0), (0, 2, 1.0), (1, 0, 1.0), (2, 0, 1.0)],
    [(1, 1, 1.0), (2, 2, 1.0), (5, 5, 0.5)],
    [(1, 2, 1.0), (2, 1, 1.0), (5, 5, -0.5)],
    [(3, 3, 1.0), (4, 4, 1.0)],
)
GLASSY_BELOW, RELAXED_FROM = 273.15, 573.15


def prony_series(props):
    """The instantaneous constants and the (g, tau) terms of each of the five series of a property vector."""
    counts = [int(c) for c in props[:5]]
    c0 = np.array(props[5:10], float)
    pairs = np.array(props[10:10 + 2 * sum(counts)], float).reshape(-1, 2)
    terms, k = [], 0
    for n in counts:
        terms.append(pairs[k:k + n])
        k += n
    return c0, terms


def shift_log10(t, tg, group):
    """log10 of a shift factor of the master curve (C1, C2, A, dT) around the glass transition tg."""
    c1, c2, act, dt = group
    tref = tg + dt
    if t > tref:
        return -c1 * (t - tg) / (t - tg + c2)
    return (1 / t - 1 / tref) * act - c1 * (tref - tg) / (tref - tg + c2)


def prony_reference(groups, tg):
    """The curing point's stress, sigma_i(t) = sum_j int C_ij(xi_j(t) - xi_j(s)) d eps_j(s): each constant
    relaxes as C (1 - sum g (1 - exp(-x / tau))) in the reduced time xi_j = int dt / a_j(T) of the strain it
    acts on (a1 for e11, a2 for the others; a2 from the second group of the master curve where given, else
    the first). Glassy (no relaxation) below 273.15 K, relaxed at once from 573.15 K. At a held temperature
    the memory of each term follows in closed form; over a temperature ramp it is integrated by scipy."""
    groups = [tuple(g) for g in groups]

    def factor(t, j):
        if t < GLASSY_BELOW:
            return np.inf
        if t >= RELAXED_FROM:
            return 0.0
        return 10.0 ** shift_log10(t, tg, groups[0] if j == 0 or len(groups) == 1 else groups[1])

    def reference(props, segments):
        c0, terms = prony_series(props)
        # one memory h = int exp(-(xi(t) - xi(s)) / tau) d eps_j(s) for every term of every constant and strain j
        slots = [(k, m, j) for k in range(5) for m in range(len(terms[k])) for j in range(6)]
        h = np.zeros(len(slots))
        out = []
        for e_start, e_end, t_start, t_end, duration in ends_of(segments):
            rate = (e_end - e_start) / duration
            r = np.array([rate[j] for _, _, j in slots])
            tau = np.array([terms[k][m][1] for k, m, _ in slots])
            shift = lambda t: np.array([factor(t, j) for _, _, j in slots])  # noqa: E731

            if t_start == t_end:
                lam = tau * shift(t_start)
                with np.errstate(invalid="ignore", divide="ignore"):
                    decay = np.where(lam > 0, np.exp(-duration / np.where(lam > 0, lam, 1.0)), 0.0)
                    gain = np.where(np.isinf(lam), duration, np.where(lam > 0, lam * (1 - decay), 0.0))
                h = np.where(np.isinf(lam), h + r * duration, h * decay + r * gain)
            else:
                def rhs(t, y):
                    lam = tau * shift(t_start + (t_end - t_start) * t / duration)
                    return r - y / lam
                sol = solve_ivp(rhs, (0.0, duration), h, method="DOP853", rtol=1e-12,
                                atol=1e-14 * max(np.max(np.abs(e_end)), 1e-30))
                h = sol.y[:, -1]
            stress = np.zeros(6)
            for k in range(5):
                g_sum = float(np.sum(terms[k][:, 0])) if len(terms[k]) else 0.0
                for i, j, w in PRONY_PATTERN[k]:
                    memory = sum(terms[k][m][0] * h[slots.index((k, m, j))] for m in range(len(terms[k])))
                    stress[i] += w * c0[k] * ((1 - g_sum) * e_end[j] + memory)
            out.append(stress)
        return np.array(out)
    return reference


# ---- the endochronic viscoplastic resin ----------------------------------------------------------------------
def krause_reference(props, segments):
    """An elastic part with exponential softening, an endochronic plastic part in the intrinsic time
    z = |d eps| (the tensor norm) and six Maxwell elements (tau 0.1 to 10000) in parallel, written with strain
    tensors (engineering shears halved). Along a segment the strain moves at a constant rate, so the deviator
    s and the trace P of the plastic part follow ds/dz = 2 Gp de/dz - c s, dP/dz = 3 Kp d tr/dz - c P, and
    those of a Maxwell element ds/dt = 2 Gm de/dt - s / tau, in closed form."""
    e, b, nu, ep, c = props[:5]
    maxwell = props[5:11]
    g, k = e / (2 * (1 + nu)), e / (3 * (1 - 2 * nu))
    c_hat = c / np.sqrt(1 + 2 * nu * nu)

    def parts(x):
        t = tensor(x)
        tr = np.trace(t)
        return t - tr / 3 * np.eye(3), tr

    def relaxed(s, p, d_dev, d_tr, gm, km, length, rate_length):
        """s, p after a length of ds/dl = 2 gm d_dev / length - s / rate_length (p alike with 3 km d_tr)."""
        if length == 0.0:
            return s, p
        decay = np.exp(-length / rate_length)
        grow = rate_length * (1 - decay) / length
        return s * decay + 2 * gm * d_dev * grow, p * decay + 3 * km * d_tr * grow

    plastic = [np.zeros((3, 3)), 0.0]
    elements = [[np.zeros((3, 3)), 0.0] for _ in range(6)]
    out = []
    for e_start, e_end, _, _, duration in ends_of(segments):
        d_dev, d_tr = parts(e_end - e_start)
        z = np.linalg.norm(tensor(e_end - e_start))
        plastic = list(relaxed(*plastic, d_dev, d_tr, ep / (2 * (1 + nu)), ep / (3 * (1 - 2 * nu)), z, 1 / c_hat))
        for m in range(6):
            gm, km = maxwell[m] / (2 * (1 + nu)), maxwell[m] / (3 * (1 - 2 * nu))
            elements[m] = list(relaxed(*elements[m], d_dev, d_tr, gm, km, duration, 10.0 ** (m - 1)))
        dev, tr = parts(e_end)
        soft = np.exp(b * np.linalg.norm(dev) / (0.816496580927726 * (1 + nu)))
        stress = 2 * g * dev / soft + k * tr / np.exp(b * abs(tr) / (1 - 2 * nu)) * np.eye(3)
        for s, p in [plastic, *elements]:
            stress = stress + s + p / 3 * np.eye(3)
        out.append(np.array([stress[i, j] for i, j in PAIRS]))
    return np.array(out)


# ---- the fibre point: secant elastic, failed once its fibre stress reaches its strength ---------------------------
def fiber_reference(props, segments):
    """Linear elastic in the secant form with the constants interpolated at the temperature, its stiffness
    lowered by the residual factor from the moment |sigma11 / X| reaches 1 (X = Xt in tension, Xc in
    compression): failed at a segment's end where the index of the intact stress reached 1 anywhere before it
    along the path (found on a fine scan of each segment)."""
    props = np.asarray(props, float)
    if len(props) >= 24:
        sets = sorted([(props[11], props[0:11]), (props[23], props[12:23])], key=lambda s: s[0])
        rfb = props[24] if len(props) == 25 else 1.0
    else:
        sets, rfb = [(T0, props[0:11])], props[11] if len(props) == 12 else 1.0

    def constants(t):
        if len(sets) == 1 or t <= sets[0][0]:
            return sets[0][1]
        if t >= sets[1][0]:
            return sets[1][1]
        w = (t - sets[0][0]) / (sets[1][0] - sets[0][0])
        return sets[0][1] + w * (sets[1][1] - sets[0][1])

    def stiffness(v):
        return orthotropic_stiffness(*v[:9])   # Nye order: shear moduli 12, 13, 23

    failed, out = False, []
    for e_start, e_end, t_start, t_end, _ in ends_of(segments):
        if not failed:
            for u in np.linspace(0.0, 1.0, 4001)[:-1]:
                v = constants(t_start + u * (t_end - t_start))
                s11 = (stiffness(v) @ (e_start + u * (e_end - e_start)))[0]
                if abs(s11) >= (v[9] if s11 > 0 else v[10]):
                    failed = True
                    break
        v = constants(t_end)
        out.append(stiffness(v) * (rfb if failed else 1.0) @ e_end)
    return np.array(out)


# ---- Mises plasticity with isotropic hardening, on paths of one deviatoric direction ---------------------------
def mises_reference(moduli, yield_stress, measure=1.0):
    """Elastic (shear G, bulk K: moduli(props)), von Mises yield at yield_stress(props, P) hardening
    isotropically with P = measure x the equivalent plastic strain, on paths whose deviatoric strains all lie
    on one line through the origin (None for other paths). Along such a line the deviator is s = y n with n
    the line's unit direction; a segment's trial y + 2G dx is exact, and where it lies beyond the surface
    the plastic strain dp of the radial return, sqrt(3/2)|y_trial| - 3G dp = yield_stress(P + measure dp),
    is found by scipy's brentq."""
    def reference(props, segments):
        g, k = moduli(props)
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
            return None                  # a turn of the deviatoric direction: no closed form
        y, p, x_old, out = 0.0, 0.0, 0.0, []
        for seg, x in zip(segments, xs):
            y_trial = y + 2 * g * (x - x_old)
            q_trial = np.sqrt(1.5) * abs(y_trial)
            if q_trial <= yield_stress(props, p):
                y = y_trial
            else:
                f = lambda dp: q_trial - 3 * g * dp - yield_stress(props, p + measure * dp)  # noqa: E731
                dp = brentq(f, 0.0, q_trial / (3 * g), xtol=1e-16, rtol=4 * np.finfo(float).eps)
                p += measure * dp
                y = np.sign(y_trial) * np.sqrt(2 / 3) * yield_stress(props, p)
            x_old = x
            strain = np.asarray(seg.strain, float)
            s = y * n + k * strain[:3].sum() * np.eye(3)
            out.append(np.array([s[i, j] for i, j in PAIRS]))
        return np.array(out)
    return reference
