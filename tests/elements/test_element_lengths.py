"""Characteristic element lengths and the truss geometry."""
import numpy as np
import pytest

import _qwelta

eh = _qwelta.elementhandling

CUBE = np.array([[0, 0, 0], [1, 0, 0], [1, 1, 0], [0, 1, 0],
                 [0, 0, 1], [1, 0, 1], [1, 1, 1], [0, 1, 1]], float)


def rot_z(deg):
    c, s = np.cos(np.radians(deg)), np.sin(np.radians(deg))
    return np.array([[c, -s, 0.0], [s, c, 0.0], [0.0, 0.0, 1.0]])


@pytest.mark.parametrize("scale, expected", [((1, 1, 1), (1, 1, 1)), ((2, 3, 4), (2, 3, 4))])
def test_hex8_length_of_an_aligned_box(scale, expected):
    nodes = np.asfortranarray((CUBE * scale).T)
    np.testing.assert_allclose(eh.gethex8elemlength(np.eye(3, order="F"), nodes), expected)


def test_hex8_length_along_swapped_material_axes():
    # Material axis 1 along global y and axis 2 along global x: matcos(i, j) is axis j's cosine i.
    matcos = np.asfortranarray([[0.0, 1.0, 0.0], [1.0, 0.0, 0.0], [0.0, 0.0, 1.0]])
    nodes = np.asfortranarray((CUBE * (2, 3, 4)).T)
    np.testing.assert_allclose(eh.gethex8elemlength(matcos, nodes), (3, 2, 4))


@pytest.mark.parametrize("nodes", [
    [[0, 0, 0], [1, 0, 0], [1, 1, 0], [0, 1, 0]],
    [[0, 0, 0], [1, 0, 1], [1, 1, 1], [0, 1, 0]],   # lifted out of the plane: projected lengths
])
def test_quad4_length_of_a_unit_square(nodes):
    coords = np.asfortranarray(np.array(nodes, float).T)
    np.testing.assert_allclose(eh.getquad4elemlength(np.eye(3, order="F"), coords), (1, 1, np.sqrt(2)))


def test_quad4_length_in_a_turned_plane():
    rot = np.asfortranarray(rot_z(25.0) @ np.array([[1, 0, 0], [0, 0, -1], [0, 1, 0]], float))
    local = np.array([[0, 0, 0], [2, 0, 0], [2, 1, 0], [0, 1, 0]], float)
    coords = np.asfortranarray(rot @ local.T)
    np.testing.assert_allclose(eh.getquad4elemlength(rot, coords), (2, 1, np.sqrt(5)))


def test_truss_length_and_transformation():
    coords = np.asfortranarray(np.array([[1.0, 2.0, 3.0], [4.0, 6.0, 3.0]]).T)
    assert eh.gettruss3elemlength(coords) == pytest.approx(5.0)
    np.testing.assert_allclose(eh.gettruss3transformationmatrix(coords),
                               [[0.6, 0.8, 0, 0, 0, 0], [0, 0, 0, 0.6, 0.8, 0]])
