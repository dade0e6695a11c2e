"""The curing thermoset: transversely isotropic, a Prony series on each of five constants, relaxing in the
reduced time of its master curve; glassy below 273.15 K, relaxed from 573.15 K."""
import numpy as np
from scipy.integrate import solve_ivp

from .history import ends_of, remembered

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
