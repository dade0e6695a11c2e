"""The resin point's laws: the isotropic secant laws, the deviatoric-volumetric law with its built-in moduli, the
cubic law, the strain-softened orthotropic law (its set interpolated in temperature); the endochronic
viscoplastic resin; the life of a resin's fatigue cycle."""
import numpy as np

from .history import ends_of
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


# ---- the resin point's elastic laws --------------------------------------------------------------------------
def resin_set(props, temp):
    """The resin's set at a temperature: the two sets of nine (E, nu, num, Xt, np, gamma, Xc/Xt, A, exponent)
    with their temperatures at positions 10 and 20, interpolated linearly between them."""
    props = np.asarray(props, float)
    (t1, a), (t2, b) = sorted([(props[9], props[0:9]), (props[19], props[10:19])], key=lambda s: s[0])
    if temp <= t1 or t1 == t2:
        return a
    if temp >= t2:
        return b
    return a + (temp - t1) / (t2 - t1) * (b - a)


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


def cubic_level(alphas):
    """The cubic resin law with constant moduli (a1, a2, a3): sigma = a1 V + a2 N + a3 S, V the volumetric strain
    tensor, N the normal deviatoric one (its diagonal), S the shear strains off the diagonal."""
    def level(props, strain, temp):
        t = tensor(strain)
        tr = np.trace(t)
        v = tr / 3 * np.eye(3)
        return nye(alphas[0] * v + alphas[1] * (np.diag(np.diag(t)) - v) + alphas[2] * (t - np.diag(np.diag(t))))
    return level


def softened_orthotropic_level(normal, shear):
    """The resin's strain-softened orthotropic law: E_i = E / (|e_i| a(e_i) + 1) for the normal strains, G_ij =
    G / (|g_ij| b(g_ij) + 1) for the shears, a and b the curves (x, y) read linearly; the Poisson ratios
    nu_ji = 2 nu / (E_i / E_j + 1), nu_ij = 2 nu - nu_ji; the stiffness of these twelve constants in the secant
    form."""
    def level(props, strain, temp):
        e, nu = resin_set(props, temp)[:2]
        moduli = [e / (abs(x) * np.interp(x, *normal) + 1) for x in strain[:3]]
        shears = [e / (2 * (1 + nu)) / (abs(x) * np.interp(x, *shear) + 1) for x in strain[3:]]
        compliance = np.zeros((6, 6))
        for i in range(3):
            compliance[i, i] = 1 / moduli[i]
            for j in range(i + 1, 3):
                minor = 2 * nu / (moduli[i] / moduli[j] + 1)       # nu_ji
                compliance[i, j] = compliance[j, i] = -(2 * nu - minor) / moduli[i]
        compliance[range(3, 6), range(3, 6)] = 1 / np.array(shears)
        return np.linalg.solve(compliance, strain)
    return level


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
