"""Nodal motions carried into the element frames."""
import numpy as np
import pytest

import _qwelta

eh = _qwelta.elementhandling
ed = _qwelta.elementdata
nd = _qwelta.nodaldata
HUGE = np.finfo(np.float64).max


def rot(axis, deg):
    a = np.asarray(axis, float) / np.linalg.norm(axis)
    t = np.radians(deg)
    cross = np.array([[0, -a[2], a[1]], [a[2], 0, -a[0]], [-a[1], a[0], 0]])
    return np.cos(t) * np.eye(3) + np.sin(t) * cross + (1 - np.cos(t)) * np.outer(a, a)


@pytest.mark.parametrize("ndim", [3, 2, 1])
def test_traction_transformation_with_orthonormal_frames(ndim):
    tcurv, ti = rot((1, 2, 3), 40.0), rot((0, 1, -1), 75.0)
    trac, rotation = np.array([1.0, -2.0, 0.5]), np.array([0.3, 0.1, -0.2])[:ndim].copy()
    padded = np.zeros(3)
    padded[:ndim] = rotation
    want_trac, want_rot = tcurv @ trac, (tcurv @ padded)[:ndim]
    eh.shelltractiontransformation(trac, rotation, np.asfortranarray(ti), np.asfortranarray(tcurv))
    np.testing.assert_allclose(trac, want_trac)
    np.testing.assert_allclose(rotation, want_rot)


def test_traction_transformation_uses_the_metric_of_the_nodal_frame():
    trac, rotation = np.array([1.0, 0.0, 0.0]), np.array([0.0, 1.0, 0.0])
    eh.shelltractiontransformation(trac, rotation, np.asfortranarray(2 * np.eye(3)), np.asfortranarray(rot((0, 0, 1), 90)))
    np.testing.assert_allclose(trac, [0, 1, 0], atol=1e-15)
    np.testing.assert_allclose(rotation, [-4, 0, 0], atol=1e-15)


@pytest.fixture
def two_elements():
    """Node 7 is local node 3 of element 1 (frames turned 90 degrees about z) and local node 1 of element 2
    (frames not built)."""
    _qwelta.datahandling.deallocall()
    ed.nelem = 2
    ed.elemnodes = np.asfortranarray(np.array([[1, 2, 7, 4, 5, 6, 3, 8], [7, 9, 10, 11, 12, 13, 14, 15]], np.int32).T)
    nd.ndof = 6
    nd.nodesmotion = np.zeros((6, 8, 2), order="F")
    frames = np.zeros((3, 3, 8, 2), order="F")
    frames[:, :, :, 0] = np.eye(3)[:, :, None]
    nd.tnodalmatrices = frames
    curv = np.zeros((3, 3, 2), order="F")
    curv[:, :, 0] = rot((0, 0, 1), 90.0)
    nd.tcurvmatrices = curv
    yield
    _qwelta.datahandling.deallocall()
    ed.nelem = 0
    nd.ndof = 0


def move_node_7(translation, rotation):
    eh.getnodesmotion(np.asfortranarray(np.reshape(translation, (3, 1))),
                      np.asfortranarray(np.reshape(rotation, (len(rotation), 1))), np.array([7], np.int32))


def test_motion_lands_in_every_element_holding_the_node(two_elements):
    move_node_7([1.0, 2.0, 3.0], [0.1, 0.2, 0.3])
    motion = nd.nodesmotion
    np.testing.assert_allclose(motion[:, 2, 0], [-2.0, 1.0, 3.0, -0.2, 0.1, 0.3])
    np.testing.assert_allclose(motion[:, 0, 1], [1.0, 2.0, 3.0, 0.1, 0.2, 0.3])   # frames still zero
    motion[:, 2, 0] = 0.0
    motion[:, 0, 1] = 0.0
    np.testing.assert_array_equal(motion, 0.0)


def test_absent_translation_keeps_the_stored_one(two_elements):
    nd.nodesmotion[:3, 0, 1] = 9.0
    move_node_7([HUGE, HUGE, HUGE], [0.1, 0.2, 0.3])
    np.testing.assert_allclose(nd.nodesmotion[:, 0, 1], [9, 9, 9, 0.1, 0.2, 0.3])


def test_absent_motion_and_four_values_per_node(two_elements):
    move_node_7([HUGE] * 3, [HUGE] * 3)
    np.testing.assert_array_equal(nd.nodesmotion, 0.0)
    nd.ndof = 4
    move_node_7([1.0, 2.0, 3.0], [0.1, 0.2, 0.3])
    np.testing.assert_allclose(nd.nodesmotion[:, 0, 1], [1, 2, 3, 0.1, 0, 0])


def test_shell_list_limits_the_search(two_elements):
    ed.elemindices = np.array([2, -1], np.int32)
    move_node_7([1.0, 2.0, 3.0], [0.1, 0.2, 0.3])
    np.testing.assert_array_equal(nd.nodesmotion[:, :, 0], 0.0)
    np.testing.assert_allclose(nd.nodesmotion[:, 0, 1], [1, 2, 3, 0.1, 0.2, 0.3])


def test_element_count_beyond_the_tables_and_missing_tables(two_elements):
    ed.nelem = 5
    move_node_7([1.0, 2.0, 3.0], [0.1, 0.2, 0.3])
    np.testing.assert_allclose(nd.nodesmotion[:3, 0, 1], [1, 2, 3])
    _qwelta.datahandling.deallocall()
    move_node_7([1.0, 2.0, 3.0], [0.1, 0.2, 0.3])       # no tables: nothing happens
