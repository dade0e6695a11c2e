"""Exact integrals of the Ritz series of a delaminated sublaminate, built
independently of the library: polynomials in (xi, eta) as coefficient arrays
p[i, j] of xi**i * eta**j, integrated over the unit disk or the square."""
import functools
import math

import numpy as np
from numpy.polynomial import polynomial as P


def mul(p, q):
    r = np.zeros((p.shape[0] + q.shape[0] - 1, p.shape[1] + q.shape[1] - 1))
    for (i, j), c in np.ndenumerate(p):
        if c:
            r[i:i + q.shape[0], j:j + q.shape[1]] += c * q
    return r


def d(p, axis, m=1):
    """Derivative of order m in xi (axis 0) or eta (axis 1)."""
    if p.shape[axis] <= m:
        return np.zeros((1, 1))
    return P.polyder(p, m=m, axis=axis)


def _disk_moment(i, j):
    if i % 2 or j % 2:
        return 0.0
    return 2 * math.gamma((i + 1) / 2) * math.gamma((j + 1) / 2) / ((i + j + 2) * math.gamma((i + j + 2) / 2))


def _square_moment(i, j):
    if i % 2 or j % 2:
        return 0.0
    return 4.0 / ((i + 1) * (j + 1))


def integral(p, shape):
    """Integral over the unit disk (shape 1) or the square |xi|, |eta| <= 1 (shapes 2, 3)."""
    moment = _disk_moment if shape == 1 else _square_moment
    return sum(c * moment(i, j) for (i, j), c in np.ndenumerate(p) if c)


def poly(terms):
    """A polynomial from {(i, j): coefficient}."""
    n = 1 + max(i for i, _ in terms)
    m = 1 + max(j for _, j in terms)
    p = np.zeros((n, m))
    for (i, j), c in terms.items():
        p[i, j] = c
    return p


def edge_function(shape):
    """w0 of the ellipse (1), the rectangle (2) and the rectangle with tangential terms (3)."""
    if shape == 1:
        r = poly({(0, 0): 1.0, (2, 0): -1.0, (0, 2): -1.0})
        return mul(r, r)
    x = poly({(0, 0): 1.0, (2, 0): -1.0})
    y = poly({(0, 0): 1.0, (0, 2): -1.0})
    if shape == 3:
        return mul(x, y)
    return mul(mul(x, x), mul(y, y))


MONOMIALS = [(0, 0), (1, 0), (0, 1), (1, 1), (2, 0), (0, 2)]
NORMALISATION = {1: 1 / (2 * math.pi), 2: 0.5, 3: 0.5}


def basis(shape):
    w0 = edge_function(shape)
    return [mul(w0, poly({m: 1.0})) for m in MONOMIALS]


@functools.lru_cache(maxsize=None)
def _gram(shape, form):
    phi = basis(shape)
    return np.array([[integral(form(pi, pj), shape) for pj in phi] for pi in phi])


def gram(shape, form):
    """6 x 6 matrix of integral(form(phi_i, phi_j)) over the shape's domain (worked out once per shape and form,
    so that sweeps over many sublaminates stay quick)."""
    return _gram(shape, form).copy()


# The bilinear forms of the matrix tables, in normalised coordinates.
def xx(u, v): return mul(d(u, 0), d(v, 0))
def yy(u, v): return mul(d(u, 1), d(v, 1))
def xy(u, v): return mul(d(u, 0), d(v, 1)) + mul(d(u, 1), d(v, 0))
def k11(u, v): return mul(d(u, 0, 2), d(v, 0, 2))
def k22(u, v): return mul(d(u, 1, 2), d(v, 1, 2))
def k3(u, v): return mul(d(u, 0, 2), d(v, 1, 2)) + mul(d(u, 1, 2), d(v, 0, 2))
def twist(u, v): return mul(d(d(u, 0), 1), d(d(v, 0), 1))
def k16(u, v): return 2 * (mul(d(u, 0, 2), d(d(v, 0), 1)) + mul(d(d(u, 0), 1), d(v, 0, 2)))
def k26(u, v): return 2 * (mul(d(u, 1, 2), d(d(v, 0), 1)) + mul(d(d(u, 0), 1), d(v, 1, 2)))


def reduced_stiffness(ply):
    """Plane-stress stiffness (11, 22, 12) of a ply from (E1, E2, E3, nu12, nu13, nu23, G12, G13, G23)."""
    e1, e2, nu12, g12 = ply[0], ply[1], ply[3], ply[6]
    nu21 = nu12 * e2 / e1
    den = 1 - nu12 * nu21
    q11, q22, q12 = e1 / den, e2 / den, nu12 * e2 / den
    return q11, q22, q12, g12


def qbar(ply, theta_deg):
    """Off-axis plane-stress stiffness of a ply whose fibre lies at theta degrees."""
    q11, q22, q12, q66 = reduced_stiffness(ply)
    c, s = math.cos(math.radians(theta_deg)), math.sin(math.radians(theta_deg))
    b11 = q11 * c**4 + 2 * (q12 + 2 * q66) * s**2 * c**2 + q22 * s**4
    b22 = q11 * s**4 + 2 * (q12 + 2 * q66) * s**2 * c**2 + q22 * c**4
    b12 = (q11 + q22 - 4 * q66) * s**2 * c**2 + q12 * (s**4 + c**4)
    b66 = (q11 + q22 - 2 * q12 - 2 * q66) * s**2 * c**2 + q66 * (s**4 + c**4)
    b16 = (q11 - q12 - 2 * q66) * s * c**3 + (q12 - q22 + 2 * q66) * s**3 * c
    b26 = (q11 - q12 - 2 * q66) * s**3 * c + (q12 - q22 + 2 * q66) * s * c**3
    return np.array([[b11, b12, b16], [b12, b22, b26], [b16, b26, b66]])


def abd(plies, angles, thickness):
    """The 6 x 6 ABD matrix of a stack, ply 1 at the bottom, z from the mid-plane."""
    z = np.concatenate([[0.0], np.cumsum(thickness)]) - sum(thickness) / 2
    m = np.zeros((6, 6))
    for k, (ply, theta) in enumerate(zip(plies, angles)):
        q = qbar(ply, theta)
        m[:3, :3] += q * (z[k + 1] - z[k])
        m[:3, 3:] += q * (z[k + 1]**2 - z[k]**2) / 2
        m[3:, 3:] += q * (z[k + 1]**3 - z[k]**3) / 3
    m[3:, :3] = m[:3, 3:].T
    return m


def ritz_matrices(plies, angles, thickness, a, b, phi_deg, nglob, shape):
    """Stiffness K and geometric matrix G of a clamped sublaminate, from the plate energy in physical coordinates
    (twisting term as the true w_xy**2), for the force nglob (tension positive) on the laminate."""
    abd_s = abd(plies, [t - phi_deg for t in angles], thickness)
    amat, bmat, dmat = abd_s[:3, :3], abd_s[:3, 3:], abd_s[3:, 3:]
    dred = dmat - bmat @ np.linalg.inv(amat) @ bmat
    c, s = math.cos(math.radians(phi_deg)), math.sin(math.radians(phi_deg))
    nx_, ny_, nxy_ = -np.asarray(nglob, float)
    n = np.array([c * c * nx_ + s * s * ny_ + 2 * c * s * nxy_,
                  s * s * nx_ + c * c * ny_ - 2 * c * s * nxy_,
                  -c * s * nx_ + c * s * ny_ + (c * c - s * s) * nxy_])
    ns = amat @ np.linalg.inv(abd_s)[:3, :3] @ n
    area = a * b
    k = area * (dred[0, 0] / a**4 * gram(shape, k11) + dred[1, 1] / b**4 * gram(shape, k22)
                + dred[0, 1] / (a * a * b * b) * gram(shape, k3) + 4 * dred[2, 2] / (a * a * b * b) * gram(shape, twist)
                + dred[0, 2] / (a**3 * b) * gram(shape, k16) + dred[1, 2] / (a * b**3) * gram(shape, k26))
    g = area * (ns[0] / a**2 * gram(shape, xx) + ns[1] / b**2 * gram(shape, yy) + ns[2] / (a * b) * gram(shape, xy))
    return k, g


def ritz_buckling(plies, angles, thickness, a, b, phi_deg, nglob, shape, lowest_positive=False):
    """(eps, nx, mode) of a clamped sublaminate from the generalised eigenproblem K c = mu G c of ritz_matrices:
    of the dominant eigenvalue, or of the lowest positive critical load when lowest_positive is true."""
    h = sum(thickness)
    a11 = np.linalg.inv(abd(plies, angles, thickness))[0, 0]
    k, g = ritz_matrices(plies, angles, thickness, a, b, phi_deg, nglob, shape)
    lam, vec = np.linalg.eig(np.linalg.solve(k, g))
    if lowest_positive:
        # The lowest positive critical load 1/lambda belongs to the largest
        # eigenvalue (K is positive definite, so all are real); with none
        # positive nothing buckles.
        top = np.argmax(lam.real)
        if lam.real[top] <= 1e-12 * np.abs(lam.real).max():
            return 0.0, 0.0, np.zeros(6)
    else:
        top = np.argmax(np.abs(lam.real))
    lam = lam.real[top]
    mode = vec[:, top].real
    return a11 / lam, (1 / lam) / h, mode / np.linalg.norm(mode)
