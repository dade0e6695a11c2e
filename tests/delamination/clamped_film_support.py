"""Buckling strain of a thin film clamped along the edge of a rectangular
delamination, built independently of the library: a Ritz solution of the
anisotropic plate (D16, D26 kept) with the products of clamped-clamped
functions (1 - xi**2)**2 * P_i(xi) (P_i the Legendre polynomials) in both
directions, integrated exactly by Gauss-Legendre quadrature."""
import functools

import numpy as np
from numpy.polynomial import Polynomial, legendre
from scipy.linalg import cholesky, solve_triangular

from ritz_support import abd


@functools.lru_cache(maxsize=None)
def _integrals(n):
    """X[p, q][i, k] = integral over -1..1 of d^p phi_i * d^q phi_k, for p, q = 0..2 and i, k < n."""
    edge = Polynomial([1.0, 0.0, -2.0, 0.0, 1.0])            # (1 - xi^2)^2: w and its slope vanish at +-1
    phis = [edge * legendre.Legendre.basis(i).convert(kind=Polynomial) for i in range(n)]
    xi, wts = legendre.leggauss(n + 6)                        # exact up to degree 2 n + 11 > 2 (n + 3)
    vals = np.array([[phi.deriv(p)(xi) if p else phi(xi) for phi in phis] for p in range(3)])
    return np.einsum("pim,qkm,m->pqik", vals, vals, wts)


def film_matrices(dred, force, a, b, n):
    """Bending stiffness K and geometric matrix G (per unit of the membrane force `force` = (Nx, Ny, Nxy), tension
    positive) of a plate of half-length a (along x) and half-width b, clamped on its edge, with the n x n series."""
    x, y = _integrals(n), _integrals(n)
    kr = np.kron
    d11, d22, d12, d66, d16, d26 = dred[0, 0], dred[1, 1], dred[0, 1], dred[2, 2], dred[0, 2], dred[1, 2]
    area = a * b
    # 2 U = int D11 w_xx^2 + 2 D12 w_xx w_yy + D22 w_yy^2 + 4 D66 w_xy^2 + 4 D16 w_xx w_xy + 4 D26 w_yy w_xy dA
    k = area * (d11 / a**4 * kr(x[2, 2], y[0, 0]) + d22 / b**4 * kr(x[0, 0], y[2, 2])
                + d12 / (a * a * b * b) * (kr(x[2, 0], y[0, 2]) + kr(x[0, 2], y[2, 0]))
                + 4 * d66 / (a * a * b * b) * kr(x[1, 1], y[1, 1])
                + 2 * d16 / (a**3 * b) * (kr(x[2, 1], y[0, 1]) + kr(x[1, 2], y[1, 0]))
                + 2 * d26 / (a * b**3) * (kr(x[0, 1], y[2, 1]) + kr(x[1, 0], y[1, 2])))
    nx, ny, nxy = force
    g = area * (nx / a**2 * kr(x[1, 1], y[0, 0]) + ny / b**2 * kr(x[0, 0], y[1, 1])
                + nxy / (a * b) * (kr(x[1, 0], y[0, 1]) + kr(x[0, 1], y[1, 0])))
    return k, g


def reduced_bending(stiffness):
    """D - B A^-1 B of a 6 x 6 ABD matrix: the film's bending stiffness under given membrane forces."""
    a, b, d = stiffness[:3, :3], stiffness[:3, 3:], stiffness[3:, 3:]
    return d - b @ np.linalg.solve(a, b)


def clamped_film_strain(plies, angles, thickness, length, width, n=10, poisson=True):
    """Compressive laminate strain (negative) at which the film of the given plies, clamped along the edge of a
    delamination of full length (along the load) and width, buckles. The laminate strain is (eps, 0, 0), as the
    allowables apply it; the film carries its own membrane force A (eps, 0, 0) = eps (A11, A12, A16) when
    poisson is true (the lateral strain held at zero, as in the laminate), only Nx = eps A11 when false."""
    film = abd(plies, angles, thickness)
    force = film[:3, 0].copy()
    if not poisson:
        force[1:] = 0.0
    k, g = film_matrices(reduced_bending(film), force, length / 2, width / 2, n)
    # K c = mu G c with mu the compressive strain: the largest eigenvalue 1/mu of G c = (1/mu) K c is the lowest
    # buckling strain; with K = L L^T (positive definite) it is that of the symmetric L^-1 G L^-T.
    low = cholesky(k, lower=True)
    half = solve_triangular(low, g, lower=True)
    top = np.linalg.eigvalsh(solve_triangular(low, half.T, lower=True))[-1]
    return -1.0 / top
