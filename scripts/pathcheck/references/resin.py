"""The resin point's laws: its two property sets and its calibration curves at a temperature; the isotropic secant
laws (law 0 with its secant table, laws 1-3), the deviatoric-volumetric law with its built-in moduli, the cubic
law, the strain-softened orthotropic law, law 4's elastic constants on either side of a zero volume change and its
Mises plasticity through temperature; the endochronic viscoplastic resin; the viscous lag of a failed resin's
degradation; the equivalent fatigue stress and the life of a resin's fatigue cycle."""
import bisect
import math

import numpy as np
from scipy.interpolate import PchipInterpolator
from scipy.optimize import brentq

from .criteria import mises
from .history import T0, ends_of, remembered
from .tensors import PAIRS, deviator, nye, tensor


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


# ---- the resin point's property sets and calibration curves -----------------------------------------------
def sets_at(props, temp, size):
    """The two property sets of `size` values at a temperature: set A (positions 1 to size) and set B (after A's
    temperature), each followed by its temperature, ordered by temperature (at equal temperatures B counts as the
    lower); below the lower one's temperature its values, above the higher one's its values, linear between."""
    p = np.asarray(props, float)
    a, t_a = p[:size], p[size]
    b, t_b = p[size + 1:2 * size + 1], p[2 * size + 1]
    (t1, s1), (t2, s2) = ((t_a, a), (t_b, b)) if t_a < t_b else ((t_b, b), (t_a, a))
    if temp < t1 or t1 == t2:
        return s1
    if temp > t2:
        return s2
    return s1 + (temp - t1) / (t2 - t1) * (s2 - s1)


def resin_set(props, temp):
    """The resin's set at a temperature: E, nu, num, Xt, np, gamma, Xc/Xt, A_woehler, exp_woehler."""
    return sets_at(props, temp, 9)


def plastic_set(props, temp):
    """The resin's plastic set at a temperature: Et, Ec, G, nut, nuc, alpha, Xt, Xc, np, A_woehler, exp_woehler."""
    return sets_at(props, temp, 11)


def extended_line(x, y, at):
    """Linear interpolation of (x, y) at `at`, extending the end pieces beyond the data."""
    k = int(np.clip(np.searchsorted(x, at), 1, len(x) - 1))
    return y[k - 1] + (at - x[k - 1]) / (x[k] - x[k - 1]) * (y[k] - y[k - 1])


def curve_at(curves, temps, x, temp, cubic=True):
    """A calibration curve of two temperature slots (each rows of (abscissa, value)) at abscissa x and a
    temperature: each slot's curve at x, then the two values at the temperature between the two table temperatures
    `temps`, both by monotone cubic Hermite interpolation (scipy's pchip; through two points a line) or linear ones,
    the end pieces extended beyond the data."""
    values = []
    for c in curves:
        c = np.asarray(c, float)
        values.append(float(PchipInterpolator(c[:, 0], c[:, 1])(x)) if cubic else extended_line(c[:, 0], c[:, 1], x))
    return extended_line(np.asarray(temps, float), np.array(values), temp)


# ---- the resin point's elastic laws --------------------------------------------------------------------------
def isotropic_law(selector):
    """The resin's isotropic laws in the secant form, from its set at the temperature: 0 Lame, 1 shear and bulk
    moduli softened hyperbolically (G / (1 + gG |dev|), K / (1 + gK |tr|), gG = sqrt(1.5) gamma / (1 + nu),
    gK = gamma / (1 - 2 nu), |dev| the tensor norm of the deviatoric strain), 2 exponentially (G exp(-gG |dev|),
    K exp(-gK |tr|)), 3 a shear modulus softened by sqrt(2) gamma |dev| with the Poisson ratio
    min(nu + num (E - 2 G' (1 + nu + num E) / (1 + 2 num G')), 0.47) setting the bulk modulus."""
    def level(props, strain, temp):
        e, nu, num, _, _, gamma = resin_set(props, temp)[:6]
        tr, dev = deviator(strain)
        size = np.linalg.norm(dev)
        g, k = e / (2 * (1 + nu)), e / (3 * (1 - 2 * nu))
        g_gamma, k_gamma = np.sqrt(1.5) * gamma / (1 + nu), gamma / (1 - 2 * nu)
        if selector == 1:
            g, k = g / (1 + g_gamma * size), k / (1 + k_gamma * abs(tr))
        elif selector == 2:
            g, k = g * np.exp(-g_gamma * size), k * np.exp(-k_gamma * abs(tr))
        elif selector == 3:
            g = g / (1 + np.sqrt(2) * gamma * size)
            nu_star = min(nu + num * (e - 2 * g * (1 + nu + num * e) / (1 + 2 * num * g)), 0.47)
            k = 2 * g * (1 + nu_star) / (3 * (1 - 2 * nu_star))
        return nye(2 * g * dev + k * tr * np.eye(3))
    return level


# the deviatoric-volumetric resin law's built-in moduli (MPa): tension, compression (by the sign of the trace)
DEVVOL = {True: dict(g=2541.75978925, gg=13.8361690875, gt=0.0586801786795, gcr=71171243.2236, ggcr=1074682.92535,
                     k=4871.70629979, gk=13.732719812, kt=0.05912221968173981, kcr=189806025.077,
                     gkcr=1484162.32322),
          False: dict(g=2844.74195527, gg=10.8020389124, gt=0.0568363759446, gcr=94899909.3371, ggcr=1084488.43482,
                      k=7992.37025439, gk=10.7642249043, kt=0.0570360383455, kcr=759238107.839,
                      gkcr=3077414.06005)}


def devvol_level(props, strain, temp):
    """The deviatoric-volumetric resin law with its built-in moduli: sigma_ii = G dev_ii + K tr, sigma_ij = Gs dev_ij,
    each modulus softened exponentially by its strain norm up to its threshold and hyperbolically (creep) beyond."""
    tr, dev = deviator(strain)
    c = DEVVOL[tr >= 0]
    normal, shear = np.sqrt(np.sum(np.diag(dev) ** 2)), np.sqrt(dev[0, 1] ** 2 + dev[0, 2] ** 2 + dev[1, 2] ** 2)
    volume = np.sqrt(np.sum(np.diag(tensor(strain)) ** 2))
    g = c["g"] * np.exp(-c["gg"] * normal) if normal <= c["gt"] else c["gcr"] / (c["ggcr"] * normal + 1)
    k = c["k"] * np.exp(-c["gk"] * volume) if volume <= c["kt"] else c["kcr"] / (c["gkcr"] * volume + 1)
    gs = (2692.3559712 * np.exp(-19.3641099237 * shear) if shear <= 0.04327625
          else 4447152.2077 / (88218.6212448 * shear + 1))
    out = g * np.diag(np.diag(dev)) + k * tr * np.eye(3) + gs * (dev - np.diag(np.diag(dev)))
    return nye(out)


def cubic_level(alphas, temps):
    """The cubic resin law with its three moduli (a1, a2, a3) constant in the strain, each given at the two table
    temperatures `alphas` (2 x 3) and taken between them as the tables are: sigma = a1 V + a2 N + a3 S, V the
    volumetric strain tensor, N the normal deviatoric one (its diagonal), S the shear strains off the diagonal."""
    def level(props, strain, temp):
        a = [extended_line(np.asarray(temps, float), np.asarray(alphas, float)[:, k], temp) for k in range(3)]
        t = tensor(strain)
        tr = np.trace(t)
        v = tr / 3 * np.eye(3)
        return nye(a[0] * v + a[1] * (np.diag(np.diag(t)) - v) + a[2] * (t - np.diag(np.diag(t))))
    return level


def softened_orthotropic_level(normal, shear, temps):
    """The resin's strain-softened orthotropic law: E_i = E / (|e_i| a(e_i) + 1) for the normal strains, G_ij =
    G / (|g_ij| b(g_ij) + 1) for the shears (G = E / 2(1 + nu)), E and nu of the set at the temperature, a and b the
    curves (two temperature slots each) read linearly at the temperature held within the table temperatures
    `temps`; the Poisson ratios nu_ji = 2 nu / (E_i / E_j + 1), nu_ij = 2 nu - nu_ji; the stiffness of these twelve
    constants in the secant form."""
    def level(props, strain, temp):
        e, nu = resin_set(props, temp)[:2]
        held = min(max(temp, temps[0]), temps[-1])
        moduli = [e / (abs(x) * curve_at(normal, temps, x, held, cubic=False) + 1) for x in strain[:3]]
        shears = [e / (2 * (1 + nu)) / (abs(x) * curve_at(shear, temps, x, held, cubic=False) + 1)
                  for x in strain[3:]]
        compliance = np.zeros((6, 6))
        for i in range(3):
            compliance[i, i] = 1 / moduli[i]
            for j in range(i + 1, 3):
                minor = 2 * nu / (moduli[i] / moduli[j] + 1)       # nu_ji
                compliance[i, j] = compliance[j, i] = -(2 * nu - minor) / moduli[i]
        compliance[range(3, 6), range(3, 6)] = 1 / np.array(shears)
        return np.linalg.solve(compliance, strain)
    return level


def equivalent_strain(strain):
    """The resin's equivalent strain: the norm of the strain tensor's diagonal and shears (engineering shears
    halved), with the sign of e11 + 2 e22 (a zero sum counts as positive)."""
    e = np.asarray(strain, float)
    size = np.sqrt(np.sum(e[:3] ** 2) + 2 * np.sum((e[3:] / 2) ** 2))
    return size if e[0] + 2 * e[1] >= 0 else -size


def secant_level(secant, temps):
    """Law 0: Lame with the secant modulus of the table `secant` (two temperature slots of (equivalent strain,
    modulus) rows) at the signed equivalent strain and the temperature, and the Poisson ratio of tension (nut) where
    the equivalent strain is not negative, else of compression (nuc), from the plastic set at the temperature."""
    def level(props, strain, temp):
        eq = equivalent_strain(strain)
        e = curve_at(secant, temps, eq, temp)
        p = plastic_set(props, temp)
        return lame(e, p[3] if eq >= 0 else p[4], strain)
    return level


def lame(e, nu, strain):
    """Isotropic linear elasticity, 2 G dev + K tr."""
    tr, dev = deviator(strain)
    return nye(e / (1 + nu) * dev + e / (3 * (1 - 2 * nu)) * tr * np.eye(3))


def bimodular_stiffness(props, temp, tension):
    """Law 4's elastic stiffness (Nye, engineering shears) at a temperature: the normal block of Et and nut where
    the strain's trace is not negative (tension), of Ec and nuc otherwise, the shear diagonal G of its own."""
    et, ec, g, nut, nuc = plastic_set(props, temp)[:5]
    e, nu = (et, nut) if tension else (ec, nuc)
    c = np.zeros((6, 6))
    c[:3, :3] = e * nu / ((1 + nu) * (1 - 2 * nu))
    c[range(3), range(3)] = e * (1 - nu) / ((1 + nu) * (1 - 2 * nu))
    c[range(3, 6), range(3, 6)] = g
    return c


def bimodular_level(props, strain, temp):
    """Law 4 below yield: the stiffness of the strain's side (by the sign of its trace) times the strain."""
    return bimodular_stiffness(props, temp, np.sum(strain[:3]) >= 0) @ strain


# ---- law 4: Mises plasticity on a bimodular elastic solid, in temperature ---------------------------------------
def law4_reference(flow, temps, measure=np.sqrt(1.5), substeps=1000):
    """Law 4 with a1 = alpha = 0: von Mises plasticity with the yield stress sqrt(a0(P, T)), a0 the flow curve
    `flow` (two temperature slots of (P, a0, a1) rows, read as the tables are) at P, `measure` times the equivalent
    plastic strain, hardening isotropically; elastic with the shear modulus G and the bulk modulus of the side of
    the elastic volume change (Et, nut where it is not negative, Ec, nuc where it is), all of the plastic set at the
    temperature, and rate-wise in it: ds = 2 G(T) de, dp = K(T) dtr, so that a change of temperature at a held
    strain leaves the stress as it is. The constants of each side must give the same shear modulus G = E / 2(1 +
    nu) (an isotropic solid); else there is no reference.

    Along an isothermal path whose deviatoric strains all lie on one line through the origin, in closed form: the
    mean stress is K of the trace's side times the trace, the deviator s = y n moves with 2 G dx and, beyond the
    surface, returns radially by the plastic strain dp of sqrt(3/2) |y_trial| - 3 G dp = yield(P + measure dp)
    (scipy's brentq). On any other path by `substeps` and twice as many steps a segment (the strain and the
    temperature moving linearly, each step with the constants at the temperature of its start, as the host's temp
    gives them), extrapolated to an infinitely fine cut, the steps converging in first order; with its tolerance,
    twice the first-order error of a cut of 1000 increments a segment that the two show."""
    slots = [PchipInterpolator(np.asarray(c, float)[:, 0], np.asarray(c, float)[:, 1]) for c in flow]
    pieces = [(list(pp.x), pp.c.T.tolist()) for pp in slots]
    (t1, t2) = temps

    def a0(plastic, temp):
        """The flow curve's a0 at a plastic strain and a temperature: each slot's monotone cubic Hermite
        interpolant (its pieces, extended beyond the data), then the line through the two slots' values."""
        values = []
        for x, c in pieces:
            k = min(max(bisect.bisect_right(x, plastic) - 1, 0), len(x) - 2)
            h = plastic - x[k]
            values.append(((c[k][0] * h + c[k][1]) * h + c[k][2]) * h + c[k][3])
        return values[0] + (temp - t1) / (t2 - t1) * (values[1] - values[0])

    def yield_stress(plastic, temp):
        return math.sqrt(a0(plastic, temp))

    def moduli(props, temp):
        """G and the bulk moduli of tension and compression of the set at the temperature, or None where a side's
        E / 2(1 + nu) is not G."""
        et, ec, g, nut, nuc = plastic_set(props, temp)[:5]
        sides = (et / (2 * (1 + nut)), ec / (2 * (1 + nuc)))
        if max(abs(x - g) for x in sides) > 1e-12 * g:
            return None
        return float(g), float(et / (3 * (1 - 2 * nut))), float(ec / (3 * (1 - 2 * nuc)))

    def plastic_step(q_trial, p, g, yield_at):
        f = lambda dp: q_trial - 3 * g * dp - yield_at(p + measure * dp)  # noqa: E731
        return brentq(f, 0.0, q_trial / (3 * g), xtol=1e-16, rtol=4 * np.finfo(float).eps)

    def closed_form(props, segments, temp):
        m = moduli(props, temp)
        devs = []
        for seg in segments:
            t = tensor(np.asarray(seg.strain, float))
            devs.append(t - np.trace(t) / 3 * np.eye(3))
        big = max(devs, key=np.linalg.norm)
        if m is None or np.linalg.norm(big) == 0:
            return None
        g, kt, kc = m
        n = big / np.linalg.norm(big)
        xs = [float(np.sum(d * n)) for d in devs]
        if any(np.linalg.norm(d - x * n) > 1e-12 * np.linalg.norm(big) for d, x in zip(devs, xs)):
            return None
        y, p, x_old, out = 0.0, 0.0, 0.0, []
        yield_at = lambda plastic: yield_stress(plastic, temp)  # noqa: E731
        for seg, x in zip(segments, xs):
            y_trial = y + 2 * g * (x - x_old)
            q_trial = np.sqrt(1.5) * abs(y_trial)
            if q_trial <= yield_at(p):
                y = y_trial
            else:
                p += measure * plastic_step(q_trial, p, g, yield_at)
                y = np.sign(y_trial) * np.sqrt(2 / 3) * yield_at(p)
            x_old = x
            tr = float(np.sum(np.asarray(seg.strain, float)[:3]))
            out.append(nye(y * n + (kt if tr >= 0 else kc) * tr * np.eye(3)))
        return np.array(out)

    def stepped(props, segments, n):
        """The stress at the segments' ends in n steps a segment, or None where the solid is not isotropic."""
        dev, mean, p, out = np.zeros((3, 3)), 0.0, 0.0, []
        for start, end, t_start, t_end, _ in ends_of(segments):
            d = tensor(end - start)
            step, dtr = (d - np.trace(d) / 3 * np.eye(3)) / n, float(np.trace(d)) / n
            constant = moduli(props, t_start) if t_start == t_end else None
            for k in range(n):
                # the constants at the temperature of the step's start, as a host's temp gives them
                temp = t_start + (t_end - t_start) * k / n
                m = constant or moduli(props, temp)
                if m is None:
                    return None
                g, kt, kc = m
                volume = mean / (kt if mean >= 0 else kc) + dtr
                mean = (kt if volume >= 0 else kc) * volume
                dev = dev + 2 * g * step
                q = math.sqrt(1.5 * float(np.sum(dev * dev)))
                if q > yield_stress(p, temp):
                    dp = plastic_step(q, p, g, lambda plastic, temp=temp: yield_stress(plastic, temp))
                    p += measure * dp
                    dev = dev * (1 - 3 * g * dp / q)
            out.append(nye(dev + mean * np.eye(3)))
        return np.array(out)

    @remembered
    def reference(props, segments):
        if {seg.temp for seg in segments} == {T0}:
            ends = closed_form(props, segments, T0)
            if ends is not None:
                return ends
        coarse, fine = stepped(props, segments, substeps), stepped(props, segments, 2 * substeps)
        if fine is None:
            return None
        scale = max(np.max(np.abs(fine)), 1e-300)
        return 2 * fine - coarse, 2 * np.max(np.abs(fine - coarse)) / scale * 2 * substeps / 1000
    return reference


# ---- the degradation of a failed resin, regularised in time -----------------------------------------------------
def viscous_lag(old, new, eta, dt):
    """A backward-Euler step of a viscous lag of relaxation time eta: dt / (dt + eta) new + eta / (dt + eta) old
    (eta = 0: the new value at once)."""
    return dt / (dt + eta) * new + eta / (dt + eta) * old


def lagged_factors(start, target, eta, steps):
    """The stiffness factors of the steps `steps` (their durations) of a degradation from `start` to `target`, its
    damage (1 - factor) lagging viscously."""
    out, factor = [], start
    for dt in steps:
        factor = 1 - viscous_lag(1 - factor, 1 - target, eta, dt)
        out.append(factor)
    return out


# ---- the resin's fatigue: the equivalent stress of a stress, the life of a cycle by the Woehler law ------------
def equivalent_fatigue_stress(stress, xt, xc, n):
    """The resin's signed equivalent fatigue stress: with r = |Xc / Xt|, I1, the Mises stress v and w = sqrt((r - 1)^2
    I1^2 + 4 r v^2), ((r - 1) I1 + w) / 2r where Ha's criterion is governed by tension (its first-invariant term
    I1 / i over its Mises term (v / m)^n at least -0.05, m = Xt ((r^n + r)/(r + 1))^(1/n), i = Xt (r^n + r) / (r^n -
    1)), else -((r - 1) I1 + w) / 2, measured against Xc (an undefined quotient, a zero stress, counts as
    compression)."""
    stress = np.asarray(stress, float)
    r, i1, v = abs(xc / xt), float(np.sum(stress[:3])), mises(stress)
    w = np.sqrt((r - 1) ** 2 * i1 ** 2 + 4 * r * v * v)
    m, i = xt * ((r ** n + r) / (r + 1)) ** (1 / n), xt * (r ** n + r) / (r ** n - 1)
    with np.errstate(divide="ignore", invalid="ignore"):
        quotient = np.float64(i1 / i) / np.float64((v / m) ** n)
    if quotient >= -0.05:
        return ((r - 1) * i1 + w) / (2 * r)
    return -0.5 * (r - 1) * i1 - 0.5 * w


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
