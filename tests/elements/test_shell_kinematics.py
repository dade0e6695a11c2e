"""Shell kinematics: Jacobians, principal curvatures, displacement vectors, edge mid-points."""
import numpy as np
import pytest

import _qwelta
from error_support import message

eh = _qwelta.elementhandling

# Natural positions of the 8-node quadrilateral: corners, then mid-sides.
QUAD8 = [(-1, -1), (1, -1), (1, 1), (-1, 1), (0, -1), (1, 0), (0, 1), (-1, 0)]


def quad8_shape(xi, eta):
    """(8, 6): N, N,xi, N,eta, N,xixi, N,etaeta, N,xieta of the serendipity element."""
    out = np.zeros((8, 6))
    for k, (a, b) in enumerate(QUAD8):
        if k < 4:
            s, t = 1 + a * xi, 1 + b * eta
            m = a * xi + b * eta - 1
            out[k] = [0.25 * s * t * m,
                      0.25 * a * t * (m + s), 0.25 * b * s * (m + t),
                      0.5 * t, 0.5 * s, 0.25 * a * b * (m + s + t)]
        elif b == 0:   # nodes 6 and 8: 1/2 (1 + a xi)(1 - eta^2)
            out[k] = [0.5 * (1 + a * xi) * (1 - eta**2), 0.5 * a * (1 - eta**2), -(1 + a * xi) * eta,
                      0.0, -(1 + a * xi), -a * eta]
        else:          # nodes 5 and 7: 1/2 (1 - xi^2)(1 + b eta)
            out[k] = [0.5 * (1 - xi**2) * (1 + b * eta), -xi * (1 + b * eta), 0.5 * b * (1 - xi**2),
                      -(1 + b * eta), 0.0, -b * xi]
    return np.asfortranarray(out)


def node_xy(scale=1.0, turn_deg=0.0):
    c, s = np.cos(np.radians(turn_deg)), np.sin(np.radians(turn_deg))
    return [(scale * (c * a - s * b), scale * (s * a + c * b)) for a, b in QUAD8]


def lncoords(surface, scale=1.0, turn_deg=0.0):
    return np.asfortranarray([(x, y, surface(x, y)) for x, y in node_xy(scale, turn_deg)])


def test_quad8_shape_helper_is_a_partition_of_unity():
    n = quad8_shape(0.3, -0.4)
    np.testing.assert_allclose(n.sum(axis=0), [1, 0, 0, 0, 0, 0], atol=1e-14)


# ---- Jacobians ----------------------------------------------------------------------

@pytest.mark.parametrize("jac", [[[2.0, 0.3], [-0.4, 1.5]], [[1.0, 0.0], [0.0, 1.0]], [[0.2, 3.0], [1.0, -1.0]]])
def test_jacobian_inverses(jac):
    jac = np.asfortranarray(jac)
    np.testing.assert_allclose(eh.shelljacobianinverse(jac), np.linalg.inv(jac))
    jac1 = eh.shellfirstderivjacobian(jac)
    np.testing.assert_allclose(eh.shellfirstderivjacobianinverse(jac1), np.linalg.inv(jac1), atol=1e-12)


def test_first_derivative_jacobian_maps_second_derivatives():
    # x = a xi + c eta, y = b eta: f = x^2 + 3 y^2 + 5 x y has known derivatives in both frames.
    a, b, c = 2.0, 0.5, 0.7
    jac = np.asfortranarray([[a, 0.0], [c, b]])              # [[x,xi, y,xi], [x,eta, y,eta]]
    local = np.array([2.0, 6.0, 5.0])                        # f,xx, f,yy, f,xy
    natural = np.array([2 * a * a,                           # f,xixi
                        2 * c * c + 6 * b * b + 10 * c * b,  # f,etaeta
                        2 * a * c + 5 * a * b])              # f,xieta
    np.testing.assert_allclose(eh.shellfirstderivjacobian(jac) @ local, natural)


def test_singular_first_derivative_jacobian_is_recorded(record):
    jac1 = eh.shellfirstderivjacobian(np.asfortranarray([[1.0, 2.0], [2.0, 4.0]]))
    np.testing.assert_array_equal(eh.shellfirstderivjacobianinverse(jac1), 0.0)
    assert record.errstat == -3
    assert message() == "Singular first derivative of jacobian, called by shellfirstderivjacobianinverse"


@pytest.mark.parametrize("xi, eta", [(0.0, 0.0), (0.4, -0.7)])
def test_second_derivative_jacobian(xi, eta):
    # x = xi + 0.3 xi^2 lies in the serendipity space, so x,xixi = 0.6 exactly everywhere.
    ncoords = np.asfortranarray([[a + 0.3 * a * a, b, 0.0] for a, b in QUAD8]).T.copy(order="F")
    jac2 = eh.shellsecondderivjacobian(quad8_shape(xi, eta), ncoords, xi, eta)
    np.testing.assert_allclose(jac2, [[0.6, 0], [0, 0], [0, 0]], atol=1e-14)
    square = np.asfortranarray([[a, b, 0.0] for a, b in QUAD8]).T.copy(order="F")
    np.testing.assert_allclose(eh.shellsecondderivjacobian(quad8_shape(xi, eta), square, 0.0, 0.0), 0.0, atol=1e-14)


# ---- principal curvatures ----------------------------------------------------------

@pytest.mark.parametrize("surface, scale, turn, kappa, delta", [
    (lambda x, y: 0.0, 1.0, 0.0, (0, 0), 0.0),
    (lambda x, y: 0.5 * x * x, 1.0, 0.0, (1, 0), np.pi / 2),
    (lambda x, y: 0.5 * x * x, 2.0, 0.0, (1, 0), np.pi / 2),          # J = 2 I
    (lambda x, y: 0.5 * (x * x + y * y), 1.0, 0.0, (1, 1), 0.0),
    (lambda x, y: 0.5 * (x * x + y * y), 3.0, 20.0, (1, 1), 0.0),
    (lambda x, y: -0.5 * y * y, 1.0, 0.0, (-1, 0), 0.0),
    # A cylinder whose curved direction is turned by 30 degrees: its axis lies at 120 degrees.
    (lambda x, y: 0.5 * (x * np.cos(np.pi / 6) + y * np.sin(np.pi / 6)) ** 2, 1.0, 10.0, (1, 0), 2 * np.pi / 3),
    (lambda x, y: 1e-8 * x * x, 1.0, 0.0, (0, 0), 0.0),
    # The axis of a cylinder curved along 60 degrees lies at 150 degrees (B < C).
    (lambda x, y: 0.5 * (x * np.cos(np.pi / 3) + y * np.sin(np.pi / 3)) ** 2, 1.0, 0.0, (1, 0), 5 * np.pi / 6),
    # Curved along the diagonals: equal B and C, the direction comes from the twist term.
    (lambda x, y: 0.25 * (x + y) ** 2, 1.0, 0.0, (1, 0), 3 * np.pi / 4),
    (lambda x, y: 0.25 * (x + y) ** 2, 2.0, 15.0, (1, 0), 3 * np.pi / 4),
    (lambda x, y: 0.25 * (x - y) ** 2, 1.0, 0.0, (1, 0), np.pi / 4),
    (lambda x, y: -0.25 * (x + y) ** 2, 1.0, 0.0, (-1, 0), -np.pi / 4),
    # Nearly a sphere, no twist: no preferred direction.
    (lambda x, y: 0.5 * (x * x + 1.005 * y * y), 1.0, 0.0, (1.005, 1), 0.0),
])
def test_principal_curvatures(surface, scale, turn, kappa, delta):
    d, k = eh.getcurvatures(quad8_shape(0.0, 0.0), lncoords(surface, scale, turn))
    np.testing.assert_allclose(k, kappa, atol=1e-10)
    assert d == pytest.approx(delta, abs=1e-10)


def test_weak_second_curvature_is_dropped():
    _, k = eh.getcurvatures(quad8_shape(0.0, 0.0), lncoords(lambda x, y: 0.5 * (x * x + 0.04 * y * y)))
    np.testing.assert_allclose(k, (1, 0), atol=1e-12)
    _, k = eh.getcurvatures(quad8_shape(0.0, 0.0), lncoords(lambda x, y: 0.5 * (x * x + 0.1 * y * y)))
    np.testing.assert_allclose(k, (1, 0.1), atol=1e-12)


# ---- displacement vector and edge mid-points --------------------------------------

def test_displacement_vector_takes_five_values_per_node():
    motion = np.asfortranarray(np.arange(1.0, 37.0).reshape(6, 6, order="F"))   # mdof 6, 6 nodes
    u = eh.getdisplacementvector(motion)
    np.testing.assert_array_equal(u[:30].reshape(6, 5), motion[:5].T)
    np.testing.assert_array_equal(u[30:], 0.0)


def test_displacement_vector_of_three_values_and_of_too_many_nodes():
    motion = np.asfortranarray(np.arange(1.0, 28.0).reshape(3, 9, order="F"))
    u = eh.getdisplacementvector(motion).reshape(8, 5)
    np.testing.assert_array_equal(u[:, :3], motion[:, :8].T)   # only the 8 nodes an element vector holds
    np.testing.assert_array_equal(u[:, 3:], 0.0)
    np.testing.assert_array_equal(eh.getdisplacementvector(np.zeros((0, 4), order="F")), 0.0)


def test_center_nodes_close_the_polygon():
    square = np.asfortranarray([[0.0, 2.0, 2.0, 0.0], [0.0, 0.0, 2.0, 2.0]])
    np.testing.assert_array_equal(eh.getcenternodes(square), [[1, 2, 1, 0], [0, 1, 2, 1]])
    assert eh.getcenternodes(np.zeros((2, 0), order="F")).shape == (2, 0)
