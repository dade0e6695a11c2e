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

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1]))
from support.elastic import orthotropic_stiffness  # noqa: E402

T0 = 293.15
PAIRS = [(0, 0), (1, 1), (2, 2), (0, 1), (0, 2), (1, 2)]


def remembered(reference):
    """A reference that keeps its answers: the faces of a point share its properties and paths."""
    done = {}

    def remembering(props, segments):
        key = (np.asarray(props, float).tobytes(),
               tuple((np.asarray(seg.strain, float).tobytes(), seg.temp, seg.duration) for seg in segments))
        if key not in done:
            done[key] = reference(props, segments)
        return done[key]
    return remembering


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
VISCOELASTIC_TO = np.nextafter(RELAXED_FROM, 0.0)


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


def regime_pieces(t_start, t_end):
    """A segment's temperature history (linear in time from t_start to t_end) split where it crosses 273.15 K
    and 573.15 K: (temperature at the start and end of each piece, and the share of the segment's time at
    each)."""
    if t_start == t_end:
        return [(t_start, t_end, 0.0, 1.0)]
    cuts = sorted(u for u in ((b - t_start) / (t_end - t_start) for b in (GLASSY_BELOW, RELAXED_FROM)) if 0 < u < 1)
    shares = [0.0, *cuts, 1.0]
    temps = [t_start + (t_end - t_start) * u for u in shares]
    return [(temps[i], temps[i + 1], shares[i], shares[i + 1]) for i in range(len(cuts) + 1)]


def prony_reference(groups, tg):
    """The curing point's stress, sigma_i(t) = sum_j int C_ij(xi_j(t) - xi_j(s)) d eps_j(s): each constant
    relaxes as C (1 - sum g (1 - exp(-x / tau))) in the reduced time xi_j = int dt / a_j(T) of the strain it
    acts on (a1 for e11, a2 for the others; a2 from the second group of the master curve where given, else
    the first). Glassy (no relaxation) below 273.15 K, relaxed at once from 573.15 K, so that a strain reaching
    573.15 K holds C_inf eps there (each constant relaxed to C (1 - sum g)), as the point documents. At a held
    temperature, and within the glassy or the relaxed regime, the memory of each term follows in closed form;
    a ramp is split where it crosses 273.15 K and 573.15 K and integrated by scipy's stiff Radau method within
    the viscoelastic range."""
    groups = [tuple(g) for g in groups]

    def factor(t, j):
        if t < GLASSY_BELOW:
            return np.inf
        if t >= RELAXED_FROM:
            return 0.0
        return 10.0 ** shift_log10(t, tg, groups[0] if j == 0 or len(groups) == 1 else groups[1])

    @remembered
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
            first = np.array([j == 0 for _, _, j in slots])

            def shift(t):
                return np.where(first, factor(t, 0), factor(t, 1))

            scale = 1e-14 * max(np.max(np.abs(e_end)), np.max(np.abs(e_start)), 1e-30)
            for t0, t1, u0, u1 in regime_pieces(t_start, t_end):
                span = (u1 - u0) * duration
                middle = 0.5 * (t0 + t1)
                if t0 == t1 or not GLASSY_BELOW <= middle < RELAXED_FROM:
                    # a held temperature or a piece within the glassy or the relaxed regime: closed form
                    lam = tau * shift(middle)
                    with np.errstate(invalid="ignore", divide="ignore", over="ignore"):
                        decay = np.where(lam > 0, np.exp(-span / np.where(lam > 0, lam, 1.0)), 0.0)
                        gain = np.where(np.isinf(lam), span, np.where(lam > 0, lam * (1 - decay), 0.0))
                    h = np.where(np.isinf(lam), h + r * span, h * decay + r * gain)
                else:
                    # a ramp within the viscoelastic range, where tau a falls to 1e-14 of a time unit near
                    # 573.15 K: a stiff method, the equations being uncoupled (a diagonal Jacobian)
                    def lam_at(t, t0=t0, t1=t1, span=span):
                        # the piece's ends on the regime limits are read as the viscoelastic side of them
                        return tau * shift(min(max(t0 + (t1 - t0) * t / span, GLASSY_BELOW), VISCOELASTIC_TO))

                    def rate_of(t, y):
                        return r - y / lam_at(t)

                    def jacobian(t, y):
                        return np.diag(-1.0 / lam_at(t))
                    sol = solve_ivp(rate_of, (0.0, span), h, method="Radau", jac=jacobian, rtol=1e-10, atol=scale)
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
def fiber_sets(props):
    """The fibre point's constants (E1, E2, E3, nu12, nu13, nu23, G12, G13, G23, Xt, Xc) as a function of the
    temperature, interpolated linearly between its two sets (the first alone with fewer than 24 properties),
    and its residual factor (1 where it has none)."""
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
    return constants, rfb


def fiber_reference(props, segments):
    """Linear elastic in the secant form with the constants interpolated at the temperature, its stiffness
    lowered by the residual factor from the moment |sigma11 / X| reaches 1 (X = Xt in tension, Xc in
    compression): failed at a segment's end where the index of the intact stress reached 1 anywhere before it
    along the path (found on a fine scan of each segment)."""
    constants, rfb = fiber_sets(props)
    failed, out = False, []
    for e_start, e_end, t_start, t_end, _ in ends_of(segments):
        if not failed:
            u = np.linspace(0.0, 1.0, 4001)[:-1]
            v = np.array([constants(t_start + x * (t_end - t_start)) for x in u]) if t_start != t_end else \
                np.tile(constants(t_start), (len(u), 1))
            # the first row of each stiffness, from a stack of compliances (Nye order, shear moduli 12, 13, 23)
            compliance = np.zeros((len(u), 6, 6))
            for i in range(3):
                compliance[:, i, i] = 1 / v[:, i]
            for (i, j), nu, e in (((0, 1), 3, 0), ((0, 2), 4, 0), ((1, 2), 5, 1)):
                compliance[:, i, j] = compliance[:, j, i] = -v[:, nu] / v[:, e]
            for i in range(3):
                compliance[:, 3 + i, 3 + i] = 1 / v[:, 6 + i]
            strains = e_start + u[:, None] * (e_end - e_start)
            s11 = np.linalg.solve(compliance, strains[:, :, None])[:, 0, 0]
            reached = np.abs(s11) >= np.where(s11 > 0, v[:, 9], v[:, 10])
            failed = bool(reached.any())
        out.append(stiffness(constants(t_end)) * (rfb if failed else 1.0) @ e_end)
    return np.array(out)


def fiber_level(props, strain, temp):
    """The fibre point below its failure: C eps with the constants at the temperature."""
    return stiffness(fiber_sets(props)[0](temp)) @ strain


# ---- Mises plasticity with isotropic hardening, on paths of one deviatoric direction ---------------------------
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


# ---- elastic levels: the stress of a point over its elastic range, from its constants --------------------------
def stiffness(constants):
    """The Nye stiffness (engineering shears) of the engineering constants (E1, E2, E3, nu12, nu13, nu23, G12, G13,
    G23), the inverse of their compliance."""
    return orthotropic_stiffness(*np.asarray(constants, float)[:9])


def linear_level(constants):
    """The elastic level of a linear point: C eps, C from constants(props, temperature)."""
    def level(props, strain, temp):
        return stiffness(constants(props, temp)) @ strain
    return level


def isotropic(e, nu):
    """The nine engineering constants of an isotropic solid."""
    g = e / (2 * (1 + nu))
    return np.array([e, e, e, nu, nu, nu, g, g, g])


def plane_stress_level(level, props, strain, temp):
    """The in-plane stress (11, 22, 12) of a level at the in-plane strain (e11, e22, g12), with the thickness strain
    of a zero sigma33 (scipy's brentq on the level itself)."""
    full = np.array([strain[0], strain[1], 0.0, strain[2], 0.0, 0.0])

    def s33(e33):
        full[2] = e33
        return level(props, full, temp)[2]
    bound = 10.0 * max(np.max(np.abs(strain)), 1e-300)
    if s33(0.0) != 0.0:
        full[2] = brentq(s33, -bound, bound, xtol=1e-16 * bound, rtol=4 * np.finfo(float).eps)
    return level(props, full, temp)[[0, 1, 3]]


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


def deviator(strain):
    """The strain tensor's trace and its deviatoric tensor."""
    t = tensor(strain)
    tr = np.trace(t)
    return tr, t - tr / 3 * np.eye(3)


def nye(stress_tensor):
    return np.array([stress_tensor[i, j] for i, j in PAIRS])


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


# ---- failure criteria in closed form, on a stress (Nye) -----------------------------------------------------------
def mises(stress):
    s = np.asarray(stress, float)
    return np.sqrt(0.5 * ((s[0] - s[1]) ** 2 + (s[1] - s[2]) ** 2 + (s[2] - s[0]) ** 2)
                   + 3 * (s[3] ** 2 + s[4] ** 2 + s[5] ** 2))


def max_stress_index(xt, xc, component=0):
    """|sigma / X| of one component, X the tensile or the compressive strength by its sign."""
    def index(stress):
        s = stress[component]
        return abs(s) / (xt if s > 0 else xc)
    return index


def raghava_index(xt, xc):
    """Raghava's paraboloid: (1/Xt - 1/Xc) I1 + mises^2 / (Xt Xc)."""
    def index(stress):
        return (1 / xt - 1 / xc) * np.sum(stress[:3]) + mises(stress) ** 2 / (xt * xc)
    return index


def ha_index(xt, xc, n):
    """Ha's criterion: (mises / m)^n + I1 / i, m = Xt ((r^n + r) / (r + 1))^(1/n), i = Xt (r^n + r) / (r^n - 1),
    r = Xc / Xt."""
    r = xc / xt
    m, i = xt * ((r ** n + r) / (r + 1)) ** (1 / n), xt * (r ** n + r) / (r ** n - 1)

    def index(stress):
        return (mises(stress) / m) ** n + np.sum(stress[:3]) / i
    return index


THETA = np.linspace(0.0, np.pi, 18001)          # planes parallel to the fibre, every 0.01 degrees


def tractions(stress):
    """The normal and the two shear tractions (transverse, along the fibre) on every plane of THETA, the plane
    turned by theta about the fibre axis 1 from the plane normal to axis 2."""
    c, s = np.cos(THETA), np.sin(THETA)
    s22, s33, s12, s13, s23 = stress[1], stress[2], stress[3], stress[4], stress[5]
    normal = s22 * c * c + s33 * s * s + 2 * s23 * s * c
    transverse = (s33 - s22) * s * c + s23 * (c * c - s * s)
    along = s12 * c + s13 * s
    return normal, transverse, along


def puck_index(yt, yc, s12, p=(0.3, 0.2, 0.15, 0.15)):
    """Puck's action-plane exposure, its largest on the planes parallel to the fibre (a scan of 0.01 degrees)."""
    ra = 0.5 * yc / (1 + p[3])

    def index(stress):
        sn, tnt, tnl = tractions(stress)
        t = tnt ** 2 + tnl ** 2
        safe = np.where(t > 0, t, 1.0)
        tension = np.where(t > 0, (p[0] * tnl ** 2 / s12 + p[2] * tnt ** 2 / ra) / safe, 0.0)
        pressure = np.where(t > 0, (p[1] * tnl ** 2 / s12 + p[3] * tnt ** 2 / ra) * sn / safe, 0.0)
        shear = (tnt / ra) ** 2 + (tnl / s12) ** 2
        f = np.where(sn >= 0, tension * sn + np.sqrt(((1 / yt - tension) * sn) ** 2 + shear),
                     np.sqrt(shear + pressure ** 2) + pressure)
        return float(np.max(f))
    return index


def wiegand_index(yt, yc, s12, a0=53.0):
    """Wiegand's action-plane index, its largest on the planes parallel to the fibre (a scan of 0.01 degrees)."""
    a0 = np.radians(a0)
    eta = -1 / (2 * np.tan(2 * a0))
    st = yc / (2 * np.tan(a0))
    eta_l = s12 * eta / st

    def index(stress):
        sn, tnt, tnl = tractions(stress)
        f = (tnt / (st - eta * sn)) ** 2 + (tnl / (s12 - eta_l * sn)) ** 2 + np.where(sn >= 0, sn / yt, 0.0) ** 2
        return float(np.sqrt(np.max(f)))
    return index


def shokrieh_degraded(moduli_first, factor, fibre=False, matrix=False):
    """The engineering constants of a Shokrieh ply (E1, E2, E3, G12, G13, G23, nu12, nu13, nu23 given) after its
    sudden degradation, in the order of `stiffness`: a fibre failure lowers the six moduli by the factor, a matrix
    failure all but E1; nu12 and nu13 follow E1's factor, nu23 E2's."""
    e = np.array(moduli_first, float)
    moduli = e[:6] * np.array([factor if fibre else 1.0] + [factor if fibre or matrix else 1.0] * 5)
    ratio = moduli / e[:6]
    nu12, nu13, nu23 = e[6] * ratio[0], e[7] * ratio[0], e[8] * ratio[1]
    return np.array([*moduli[:3], nu12, nu13, nu23, *moduli[3:6]])


def bimodular_level(props, strain, temp):
    """A ply whose fibre and transverse moduli switch with the sign of their normal strain (the tension moduli
    E11t, E22t at positions 1, 2 for a positive strain, the compression ones E11c, E22c at 19, 20 otherwise; E33
    at 3, G12, G13, G23 at 4-6, nu12, nu13, nu23 at 7-9): C eps with the moduli of the strain's signs."""
    p = np.asarray(props, float)
    e1 = p[0] if strain[0] > 0 else p[18]
    e2 = p[1] if strain[1] > 0 else p[19]
    return stiffness([e1, e2, p[2], p[6], p[7], p[8], p[3], p[4], p[5]]) @ strain
