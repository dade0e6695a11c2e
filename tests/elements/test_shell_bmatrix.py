"""Shell Jacobian and strain-displacement matrices against fields the elements reproduce exactly."""
import numpy as np
import pytest

import _qwelta
from error_support import message
from test_shell_kinematics import QUAD8, quad8_shape

eh = _qwelta.elementhandling

TRIA6 = [(0, 0), (1, 0), (0, 1), (0.5, 0), (0.5, 0.5), (0, 0.5)]


def element(natural, mapping):
    """ncoords(3, n) of the nodes mapped from their natural positions."""
    return np.asfortranarray(np.array([mapping(a, b) + (0.0,) for a, b in natural]).T)


def dof_vector(ncoords, field):
    """u(40) from field(x, y) -> (u, v, w, theta1, theta2) at each node."""
    u = np.zeros(40)
    for k in range(ncoords.shape[1]):
        u[5 * k:5 * k + 5] = field(ncoords[0, k], ncoords[1, k])
    return u


def shifted_square(a, b):
    return (2.0 * a + 1.0, 2.0 * b - 3.0)


def parallelogram(a, b):
    return (1.5 * a + 0.5 * b, 0.8 * b)


@pytest.mark.parametrize("mapping, jac", [
    (lambda a, b: (a, b), [[1, 0], [0, 1]]),
    (parallelogram, [[1.5, 0.0], [0.5, 0.8]]),
])
def test_jacobian_of_straight_edged_quadrilaterals(mapping, jac):
    for xi, eta in ((0.0, 0.0), (0.3, -0.6)):
        j, nshape = eh.shelljacobian(element(QUAD8, mapping), xi, eta)
        np.testing.assert_allclose(j, jac, atol=1e-14)
        np.testing.assert_allclose(nshape, quad8_shape(xi, eta), atol=1e-14)


def test_jacobian_of_an_unsupported_node_count(record):
    j, nshape = eh.shelljacobian(np.ones((3, 4), order="F"), 0.0, 0.0)
    np.testing.assert_array_equal(j, 0.0)
    np.testing.assert_array_equal(nshape, 0.0)
    assert record.errstat == -3
    assert message() == "Unknown or unsupported element type, called by shelljacobian."


def membrane_bending_field(x, y):
    # u = x^2 + y, v = x y, w = 0.5 x^2, theta1 = y^2, theta2 = -x y
    return (x * x + y, x * y, 0.5 * x * x, y * y, -x * y)


def expected_strains(x, y):
    return [2 * x, x, 1 + y,            # eps_x, eps_y, gamma_xy
            -y, -2 * y, -x,             # kappa_x = theta2,x; kappa_y = -theta1,y; kappa_xy = -theta1,x + theta2,y
            -y * y, x - x * y]          # gamma_yz = w,y - theta1; gamma_xz = w,x + theta2


@pytest.mark.parametrize("natural, mapping, points", [
    (QUAD8, lambda a, b: (a, b), [(0.0, 0.0), (0.5, -0.25)]),
    (QUAD8, parallelogram, [(0.2, 0.7)]),
    (TRIA6, lambda a, b: (2.0 * a + 0.5 * b, b), [(0.2, 0.3), (1 / 3, 1 / 3)]),
])
def test_bmatrix_reproduces_quadratic_fields(natural, mapping, points):
    ncoords = element(natural, mapping)
    u = dof_vector(ncoords, membrane_bending_field)
    for xi, eta in points:
        x, y = mapping(xi, eta)
        np.testing.assert_allclose(eh.shellbmatrix(ncoords, xi, eta) @ u, expected_strains(x, y), atol=1e-12)


def test_rigid_motions_strain_nothing():
    ncoords = element(QUAD8, parallelogram)
    # Translation and an in-plane rotation by 0.01 about z.
    u = dof_vector(ncoords, lambda x, y: (0.3 - 0.01 * y, -0.2 + 0.01 * x, 0.7, 0.0, 0.0))
    np.testing.assert_allclose(eh.shellbmatrix(ncoords, 0.3, -0.4) @ u, 0.0, atol=1e-15)


def shear_field(x, y):
    # w = x^2 y, theta1 = x y, theta2 = x^2: cubic terms the serendipity element holds on a square
    return (0.0, 0.0, x * x * y, x * y, x * x)


@pytest.mark.parametrize("xi, eta", [(0.0, 0.0), (0.4, -0.3)])
def test_shear_row_derivatives_and_shear_force_derivatives(xi, eta):
    ncoords = element(QUAD8, shifted_square)
    u = dof_vector(ncoords, shear_field)
    x, y = shifted_square(xi, eta)
    dx = [2 * x - y, 2 * y + 2 * x]     # d/dx of (gamma_yz, gamma_xz) = (w,y - theta1, w,x + theta2)
    dy = [-x, 2 * x]
    np.testing.assert_allclose(eh.shellxderivbmatrix(ncoords, xi, eta) @ u, dx, atol=1e-12)
    np.testing.assert_allclose(eh.shellyderivbmatrix(ncoords, xi, eta) @ u, dy, atol=1e-12)
    hmat = np.asfortranarray([[3.0, 0.5], [0.5, 2.0]])
    np.testing.assert_allclose(eh.shellxderivshearforces(u, hmat, ncoords, xi, eta), hmat @ dx, atol=1e-11)
    np.testing.assert_allclose(eh.shellyderivshearforces(u, hmat, ncoords, xi, eta), hmat @ dy, atol=1e-11)


def test_bmatrix_of_too_many_nodes_stays_in_its_columns(record):
    b = eh.shellbmatrix(np.ones((3, 9), order="F"), 0.0, 0.0)
    assert b.shape == (8, 40)
    assert record.errstat == -3
