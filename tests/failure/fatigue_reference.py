"""An independent rewrite of the equivalent-cycle degradation of one stress
component over a block of cycles, for comparing multi-cycle runs.

Stress levels are ratios to a static strength; factors are ratios to the
undamaged value. The residual curves fall from 1 at a quarter cycle to the
stress level s at the fatigue life nf."""
import math

L4 = math.log10(4.0)
ZERO = 1e-8          # a stress level of exactly zero stands for this


def position(cycles, nf):
    return (math.log10(cycles) + L4) / (math.log10(nf) + L4)


def curve(cycles, nf, p, r, s):
    """Residual factor after `cycles`: (1 - position^r)^(1/p) (1 - s) + s."""
    return (1.0 - position(cycles, nf) ** r) ** (1.0 / p) * (1.0 - s) + s


def cycles_at(factor, nf, p, r, s):
    """The cycles at which the curve reaches `factor`: the inverse of `curve`."""
    level = max((factor - s) / (1.0 - s), 0.0)
    return 10.0 ** ((1.0 - level ** p) ** (1.0 / r) * (math.log10(nf) + L4) - L4)


def permitted_jump(level, nf, df, de, nm, strength_exp, stiffness_exp):
    """Cycles a component may still run at the stress level `level` (a ratio to its strength) on its life
    nf, of which the fraction nm is used: until its strength factor df (falling from 1 towards the level)
    or its stiffness factor de (likewise) reaches 90 % of its present value."""
    n_strength = cycles_at(0.9 * df, nf, *strength_exp, level)
    n_stiffness = cycles_at(0.9 * de, nf, *stiffness_exp, level)
    return max(min(n_strength, n_stiffness) - max(1.0, nf * nm), 0.0)


def fatigue_life(high, low, xct, a, b, u, v):
    """Cycles to failure by the constant-life relation and the life curve f = a N^b (at least 10 cycles)."""
    amplitude, mean = (high - low) / 2.0, (high + low) / 2.0
    f = min(amplitude / ((1.0 - mean) ** u * (xct + mean) ** v), a * 10.0 ** b)
    return (f / a) ** (1.0 / b)


def block(extremes, xct, life_curve, exponents, state, n, cj, shear):
    """One block of cj cycles ending at cycle n.

    extremes: (peak_t, bottom_t, peak_c, bottom_c), signed ratios of the cycle;
    life_curve: (a, b, u, v); exponents: dict of alpha_t, beta_t, alpha_c,
    beta_c, gamma, lam; state: dict of nm, de, df_t, df_c (one factor for a
    shear component, held in df_t and df_c alike). Returns the new state."""
    pt, bt, pc, bc = extremes
    # A shear stress has no sign: a cycle whose negative side governs is its mirror image.
    if shear and abs(min(pt, bt)) > abs(max(pt, bt)):
        pt, bt, pc, bc = -bt, -pt, -bc, -pc
    pt, bt, pc, bc = (x if x != 0.0 else ZERO for x in (pt, bt, pc, bc))
    high, low = max(pt, bt), min(pt, bt)
    ratio, compressive = low / high, abs(min(pc, bc))
    nf = fatigue_life(high, low, xct, *life_curve)
    assert nf < 1e20

    e = exponents
    if ratio > 1.0 or (ratio < 0.0 and compressive > abs(high)):
        own, other = "df_c", "df_t"
        own_exp, other_exp = (e["alpha_c"], e["beta_c"]), (e["alpha_t"], e["beta_t"])
        s, other_s = compressive, abs(high)
    else:
        assert ratio != 1.0, "a constant stress degrades nothing"
        own, other = "df_t", "df_c"
        own_exp, other_exp = (e["alpha_t"], e["beta_t"]), (e["alpha_c"], e["beta_c"])
        s, other_s = abs(high), compressive

    new = dict(state)
    last = n - cj
    if last == 0:
        n_eq = 0.0
    elif s > 1.0 or last >= nf:
        n_eq = nf
    else:
        n_eq = cycles_at(state[own], nf, *own_exp, s)
    fraction = min((n_eq + cj) / nf, 1.0)
    new["nm"] = max(state["nm"], fraction)
    spent = max(fraction * nf, 1.0)
    assert spent < nf, "the block must not end the life"
    new[own] = min(state[own], curve(spent, nf, *own_exp, s))
    if shear:
        new[other] = new[own]
    else:
        new[other] = min(state[other], curve(spent, nf, *other_exp, other_s))
    if e["lam"] == e["beta_t"] and e["gamma"] == e["alpha_t"]:
        stiff = (new["df_t"] + new["df_c"]) / 2.0
    else:
        stiff = curve(spent, nf, e["gamma"], e["lam"], s)
    new["de"] = min(state["de"], stiff)
    return new
