"""Nodal and element frames of shell elements and the element-frame node coordinates."""
import numpy as np
import pytest

import _qwelta
from error_support import message
from test_shell_kinematics import QUAD8, quad8_shape

eh = _qwelta.elementhandling
ed = _qwelta.elementdata
nd = _qwelta.nodaldata

TRIA6 = [(0, 0), (1, 0), (0, 1), (0.5, 0), (0.5, 0.5), (0, 0.5)]


def rot_z(deg):
    c, s = np.cos(np.radians(deg)), np.sin(np.radians(deg))
    return np.array([[c, -s, 0.0], [s, c, 0.0], [0.0, 0.0, 1.0]])


def quad8_nodes(mapping):
    """on(8, 3) of an 8-node element mapped from its natural node positions."""
    return np.asfortranarray([mapping(a, b) for a, b in QUAD8])


def tria6_nodes(p1, p2, p3):
    p1, p2, p3 = map(np.asarray, (p1, p2, p3))
    pts = [p1, p2, p3, (p1 + p2) / 2, (p2 + p3) / 2, (p3 + p1) / 2, np.zeros(3), np.zeros(3)]
    return np.asfortranarray(np.array(pts, float))


def refdir(theta0=0.0, r1=(1, 0, 0), r2=(1, 0, 0)):
    return np.array([theta0, *r1, *r2], float)


def flat(a, b):
    return (float(a), float(b), 0.0)


def test_flat_square_frames_are_the_identity():
    on = quad8_nodes(flat)
    ti = eh.getnodaltransformation(on, 8)
    for i in range(8):
        np.testing.assert_allclose(ti[:, :, i], np.eye(3), atol=1e-14)
    tcurv, origin, kappa = eh.getelementtransformation(on, refdir(), 8)
    np.testing.assert_allclose(tcurv, np.eye(3), atol=1e-14)
    np.testing.assert_allclose(origin, 0.0, atol=1e-15)
    np.testing.assert_array_equal(kappa, 0.0)


def test_turned_tilted_square_nodal_frames_follow_its_axes():
    turn = rot_z(30.0) @ np.array([[1, 0, 0], [0, 0, -1], [0, 1, 0]], float)   # plane tilted, then turned
    on = quad8_nodes(lambda a, b: tuple(turn @ np.array([a, b, 0.0]) + [1.0, 2.0, 3.0]))
    ti = eh.getnodaltransformation(on, 8)
    for i in range(8):
        np.testing.assert_allclose(ti[:, :, i], turn.T, atol=1e-14)
    np.testing.assert_array_equal(eh.getnodaltransformation(tria6_nodes((0, 0, 0), (1, 0, 0), (0, 1, 0)), 6)[:, :, 6:], 0.0)


def test_skewed_parallelogram_axes_straddle_the_bisector():
    on = quad8_nodes(lambda a, b: (1.5 * a + 0.5 * b, 0.5 * b, 0.0))   # xi along x, eta at 45 degrees
    tcurv, origin, _ = eh.getelementtransformation(on, refdir(), 8)
    bisector = np.radians(22.5)
    np.testing.assert_allclose(tcurv[0], [np.cos(bisector - np.pi / 4), np.sin(bisector - np.pi / 4), 0], atol=1e-14)
    np.testing.assert_allclose(tcurv[1], [np.cos(bisector + np.pi / 4), np.sin(bisector + np.pi / 4), 0], atol=1e-14)
    np.testing.assert_allclose(origin, 0.0, atol=1e-15)


def test_reference_direction_turns_a_flat_frame():
    # r2 lies closer to the first axis than r1 does, so the frame turns to r2 at 45 degrees.
    tcurv, _, _ = eh.getelementtransformation(quad8_nodes(flat), refdir(0.0, (0, 1, 0), (1, 1, 0)), 8)
    np.testing.assert_allclose(tcurv, rot_z(45.0).T, atol=1e-14)


def test_curved_element_aligns_with_its_principal_curvature():
    on = quad8_nodes(lambda a, b: (float(a), float(b), 0.5 * a * a))
    tcurv, origin, kappa = eh.getelementtransformation(on, refdir(), 8)
    np.testing.assert_allclose(kappa, (1, 0), atol=1e-12)
    np.testing.assert_allclose(origin, (0, 0, 0.5), atol=1e-15)
    np.testing.assert_allclose(tcurv, [[0, 1, 0], [-1, 0, 0], [0, 0, 1]], atol=1e-14)


@pytest.mark.parametrize("corners, origin", [
    (((0, 0, 0), (2, 0, 0), (0, 1, 0)), (0, 0, 0)),
    (((0, 0, 0), (1, 1, 0), (3, 0, 0)), (1, 1, 0)),
])
def test_triangle_origin_opposite_its_longest_edge(corners, origin):
    _, o, kappa = eh.getelementtransformation(tria6_nodes(*corners), refdir(), 6)
    np.testing.assert_allclose(o, origin)
    np.testing.assert_array_equal(kappa, 0.0)


def test_nodal_shape_and_unsupported_node_counts(record):
    np.testing.assert_allclose(eh.getnodalshape(3, 8), quad8_shape(1.0, 1.0), atol=1e-15)
    np.testing.assert_array_equal(eh.getnodalshape(2, 4), 0.0)
    assert (record.errstat, message()) == (-3, "Unknown or invalid number of nodes, called by getnodalshape")
    record.rsxerr(1)
    tcurv, origin, kappa = eh.getelementtransformation(quad8_nodes(flat), refdir(), 4)
    assert not np.any(tcurv) and not np.any(origin) and not np.any(kappa)
    assert (record.errstat, message()) == (-3, "Unknown or unsupported element type, called by getelementtransformation.")


def test_nodal_shape_of_a_node_outside_the_element(record):
    np.testing.assert_array_equal(eh.getnodalshape(9, 8), 0.0)
    assert record.errstat == -2
    assert message() == "Local node outside the element in GetNodalShape."


def on_a_line(shift):
    return lambda a, b: (shift + a + 0.3 * b, shift + 2.0 * (a + 0.3 * b), 0.0)


def collapsed(a, b):
    """A square whose edge from node 3 to node 4 is collapsed onto one point (nodes 3, 4 and 7 coincide)."""
    return (float(a) * (1.0 - b) / 2.0 if b > 0 else float(a), float(b), 0.0)


@pytest.mark.parametrize("on, inodes, node, element", [
    (quad8_nodes(lambda a, b: (1.0, 2.0, 3.0)), 8, 1, "Degenerate element geometry"),     # nodes coincide
    (quad8_nodes(on_a_line(0.0)), 8, 1, "Degenerate element geometry"),                   # on one line
    (quad8_nodes(on_a_line(1e4)), 8, 1, "Degenerate element geometry"),                   # ... far from the origin
    (quad8_nodes(collapsed), 8, 3, None),                                                 # no normal at nodes 3, 4
    (tria6_nodes((0, 0, 0), (1, 1, 1), (3, 3, 3)), 6, 1, "Degenerate element geometry"),
    (np.asfortranarray(np.where(np.arange(24).reshape(8, 3) == 7, np.nan, quad8_nodes(flat))), 8, 0,
     "Non-finite node coordinates"),
    (np.asfortranarray(np.where(np.arange(24).reshape(8, 3) == 2, np.inf, tria6_nodes((0, 0, 0), (1, 0, 0),
                                                                                        (0, 1, 0)))), 6, 0,
     "Non-finite node coordinates"),
])
def test_frames_of_an_element_without_a_plane_are_refused(record, on, inodes, node, element):
    """Nodes that coincide or lie on one line used to give NaN frames with errstat 0 (far from the origin, a
    finite element frame turned by rounding alone). Now the routine records -2, naming the node where the nodal
    frames fail, and returns zero frames. A collapsed edge leaves the element a plane at its centre but no
    normal at the collapsed corner nodes."""
    ti = eh.getnodaltransformation(on, inodes)
    assert record.errstat == -2 and not ti.any()
    if node:
        assert message() == f"Degenerate element geometry at node {node} in GetNodalTransformation."
        assert record.errintv[0] == node
    else:
        assert message() == "Non-finite node coordinates in GetNodalTransformation."
    record.rsxerr(1)
    tcurv, origin, kappa = eh.getelementtransformation(on, refdir(), inodes)
    if element is None:
        assert record.errstat == 0
        np.testing.assert_allclose(tcurv @ tcurv.T, np.eye(3), atol=1e-14)
    else:
        assert record.errstat == -2 and message() == f"{element} in GetElementTransformation."
        assert not tcurv.any() and not origin.any() and not kappa.any()


@pytest.mark.parametrize("entry", [0, 1, 6])
def test_element_frame_of_a_non_finite_reference_is_refused(record, entry):
    """A reference angle or direction that is not a number used to pick the other direction: a plausible frame
    with errstat 0."""
    ref = refdir(0.0, (0, 1, 0), (1, 1, 0))
    ref[entry] = np.nan
    tcurv, origin, kappa = eh.getelementtransformation(quad8_nodes(flat), ref, 8)
    assert (record.errstat, message()) == (-2, "Non-finite refdir in GetElementTransformation.")
    assert not tcurv.any() and not origin.any() and not kappa.any()


def test_a_sliver_is_no_degenerate_element(record):
    """A parallelogram whose sides meet at 1e-6 rad, far from the origin: its frames are those of its shape
    (axes at -45 and +45 degrees from the bisector of its sides, the nodal frames alike), not a refusal."""
    t = 1e-6
    on = quad8_nodes(lambda a, b: (1e3 + a + b * np.cos(t), 1e3 + b * np.sin(t), 0.0))
    tcurv, _, _ = eh.getelementtransformation(on, refdir(), 8)
    ti = eh.getnodaltransformation(on, 8)
    assert record.errstat == 0
    half = t / 2.0
    axes = [[np.cos(half - np.pi / 4), np.sin(half - np.pi / 4), 0], [np.cos(half + np.pi / 4), np.sin(half + np.pi / 4), 0]]
    np.testing.assert_allclose(tcurv[:2], axes, atol=1e-9)
    for i in range(8):
        np.testing.assert_allclose(ti[:2, :, i], axes, atol=1e-6)


# ---- all elements -------------------------------------------------------------------

@pytest.fixture
def registry():
    """Slot 1: a flat 8-node square turned by 30 degrees and moved; slot 2: a 4-node shell without mid-side
    nodes; slot 3: a continuum element."""
    _qwelta.datahandling.deallocall()
    turn = rot_z(30.0)
    coords = np.zeros((3, 8, 3), order="F")
    coords[:, :, 0] = (quad8_nodes(lambda a, b: tuple(turn @ np.array([a, b, 0.0]) + [5.0, 5.0, 0.0]))).T
    coords[:, :4, 1] = quad8_nodes(flat)[:4].T
    coords[:, :, 2] = 7.0
    ed.nelem = 3
    ed.elemkind = np.array([4, 1, 11], np.int32)
    nd.nodalcoords = coords
    nd.tcurvmatrices = np.zeros((3, 3, 3), order="F")
    nd.tnodalmatrices = np.zeros((3, 3, 8, 3), order="F")
    ed.elemcurvatures = np.zeros((2, 3), order="F")
    ed.elemreforientation = np.asfortranarray(np.tile(refdir(0.0, (1, 0, 0), (1, 0, 0))[:, None], (1, 3)))
    yield coords.copy(order="F"), turn
    _qwelta.datahandling.deallocall()
    ed.nelem = 0


def test_reference_data_of_all_elements(registry):
    coords, turn = registry
    assert eh.getnodereferencedata() == 0
    # The first edge lies at 30 degrees from the reference direction, so the frame turns back onto it.
    np.testing.assert_allclose(nd.tcurvmatrices[:, :, 0], np.eye(3), atol=1e-14)
    for i in range(8):
        np.testing.assert_allclose(nd.tnodalmatrices[:, :, i, 0], turn.T, atol=1e-14)
    np.testing.assert_allclose(nd.nodalcoords[:, :, 0], (coords[:, :, 0].T - [5.0, 5.0, 0.0]).T, atol=1e-14)
    np.testing.assert_array_equal(nd.nodalcoords[:, :, 1:], coords[:, :, 1:])
    np.testing.assert_array_equal(nd.tcurvmatrices[:, :, 1:], 0.0)


def test_reference_data_keeps_global_coordinates_with_tflag(registry):
    coords, turn = registry
    assert eh.getnodereferencedata(1) == 0
    np.testing.assert_array_equal(nd.nodalcoords, coords)
    np.testing.assert_allclose(nd.tnodalmatrices[:, :, 0, 0], turn.T, atol=1e-14)


def test_unknown_element_kind_stops_the_build(registry, record):
    ed.elemkind = np.array([4, -1, 4], np.int32)
    assert eh.getnodereferencedata() == -3
    assert (record.errstat, message()) == (-3, "Unknown element type detected, called by getnodereferencedata")
    assert np.any(nd.tcurvmatrices[:, :, 0]) and not np.any(nd.tcurvmatrices[:, :, 2])


def test_reference_data_needs_its_tables(registry):
    ed.elemcurvatures = None
    assert eh.getnodereferencedata() == 0
    assert not np.any(nd.tcurvmatrices)


def test_a_degenerate_element_is_refused_alone(registry, record):
    """Slot 2 holds an 8-node shell whose nodes lie on one line: refused, named by its label, its frames and
    curvatures zero and its node coordinates as they came; slot 1 is built as alone."""
    coords, turn = registry
    line = quad8_nodes(on_a_line(3.0)).T
    nd.nodalcoords[:, :, 1] = line
    ed.elemkind = np.array([4, 4, 11], np.int32)
    ed.elemlist = np.array([101, 102, 103], np.int32)
    nd.tcurvmatrices[:, :, 1] = 5.0
    assert eh.getnodereferencedata() == -2
    assert (record.errstat, message()) == (-2, "Degenerate geometry of element 102 in GetNodeReferenceData.")
    assert record.errintv.tolist()[:2] == [102, 2]
    assert not nd.tcurvmatrices[:, :, 1].any() and not nd.tnodalmatrices[:, :, :, 1].any()
    assert not ed.elemcurvatures[:, 1].any()
    np.testing.assert_array_equal(nd.nodalcoords[:, :, 1], line)
    np.testing.assert_allclose(nd.tcurvmatrices[:, :, 0], np.eye(3), atol=1e-14)
    for i in range(8):
        np.testing.assert_allclose(nd.tnodalmatrices[:, :, i, 0], turn.T, atol=1e-14)
    np.testing.assert_allclose(nd.nodalcoords[:, :, 0], (coords[:, :, 0].T - [5.0, 5.0, 0.0]).T, atol=1e-14)
