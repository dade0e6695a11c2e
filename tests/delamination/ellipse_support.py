"""Independent references for the elliptical delamination tests: the Ritz
field written out by hand and integrated by a polar Gauss rule that is exact
for its polynomial integrand."""
import numpy as np

import _qwelta

eh = _qwelta.errorhandling


def recorded():
    """(level, message) of the error record."""
    return int(eh.errstat), eh.errstring.item().rstrip().decode()


def _disc_rule(nr=16, nt=48):
    # Gauss-Legendre in r on [0, 1] (weight r dr), uniform in theta: exact for
    # polynomials up to degree 2 nr - 2 in (xi, eta) and below nt in theta.
    x, wx = np.polynomial.legendre.leggauss(nr)
    r, wr = 0.5 * (x + 1.0), 0.5 * wx * 0.5 * (x + 1.0)
    t = 2.0 * np.pi * np.arange(nt) / nt
    rr, tt = np.meshgrid(r, t, indexing="ij")
    w = np.outer(wr, np.full(nt, 2.0 * np.pi / nt))
    return (rr * np.cos(tt)).ravel(), (rr * np.sin(tt)).ravel(), w.ravel()


XI, ETA, WEIGHT = _disc_rule()


def generalised_strains(vec, eps, a, b, xi=XI, eta=ETA):
    """(eps_x, eps_y, gamma_xy, kappa_x, kappa_y, kappa_xy) at the points."""
    p1, p2, q1, q2, r1, r2, r3, r4 = vec
    phi = 1.0 - xi**2 - eta**2
    lu, lv = p1 * xi + p2 * eta, q1 * xi + q2 * eta
    u_xi, u_eta = -2 * xi * lu + phi * p1, -2 * eta * lu + phi * p2
    v_xi, v_eta = -2 * xi * lv + phi * q1, -2 * eta * lv + phi * q2
    p = r1 + r2 * xi**2 + r3 * eta**2 + r4 * xi * eta
    p_xi, p_eta = 2 * r2 * xi + r4 * eta, 2 * r3 * eta + r4 * xi
    w_xi = -4 * xi * phi * p + phi**2 * p_xi
    w_eta = -4 * eta * phi * p + phi**2 * p_eta
    w_xixi = -4 * phi * p + 8 * xi**2 * p - 8 * xi * phi * p_xi + phi**2 * 2 * r2
    w_etaeta = -4 * phi * p + 8 * eta**2 * p - 8 * eta * phi * p_eta + phi**2 * 2 * r3
    w_xieta = 8 * xi * eta * p - 4 * xi * phi * p_eta - 4 * eta * phi * p_xi + phi**2 * r4
    wx, wy = w_xi / a, w_eta / b
    return np.array([
        eps[0] + u_xi / a + 0.5 * wx**2,
        eps[1] + v_eta / b + 0.5 * wy**2,
        eps[2] + u_eta / b + v_xi / a + wx * wy,
        -w_xixi / a**2,
        -w_etaeta / b**2,
        -2 * w_xieta / (a * b),
    ])


def symmetric_stiffness(abd):
    """The 6 x 6 matrix the energy uses: upper triangle mirrored, the coupling
    block mirrored from its own upper triangle."""
    s = np.triu(abd) + np.triu(abd, 1).T
    bb = abd[:3, 3:]
    bsym = np.triu(bb) + np.triu(bb, 1).T
    s[:3, 3:], s[3:, :3] = bsym, bsym.T
    return s


def strain_energy(vec, eps, a, b, abd):
    e = generalised_strains(np.asarray(vec, float), np.asarray(eps, float), a, b)
    s = symmetric_stiffness(np.asarray(abd, float))
    return 0.5 * a * b * np.sum(WEIGHT * np.einsum("ip,ij,jp->p", e, s, e))


def random_abd(rng):
    """A positive-definite ABD-like matrix with a non-symmetric coupling block."""
    m = rng.normal(size=(6, 6))
    abd = m @ m.T + 6 * np.eye(6)
    abd[0, 4] += 0.3   # B12 differs from B21 = abd(2, 4)
    return abd


def contact_cells(a, b, nk):
    """Centres and size of the contact grid, written out."""
    d = min(a, b) / nk if nk >= 1 else 3 * a

    def centres(half):
        out, i = [], 0
        while -half + d / 2 + i * d < half:
            out.append(-half + d / 2 + i * d)
            i += 1
        return out

    return d, [(x, y) for x in centres(a) for y in centres(b)]
