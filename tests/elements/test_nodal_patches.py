"""Nodal patches: the nodes around an element and data at element nodes."""
import numpy as np
import pytest

import _qwelta
from error_support import message

eh = _qwelta.elementhandling
EMPTY = -np.finfo(np.float64).max


def grid_mesh(nx, ny):
    """nx x ny unit 4-node quadrilaterals; node label 1 + i + (nx + 1) j at (i, j, 0)."""
    labels, coords = [], []
    for j in range(ny):
        for i in range(nx):
            corner = [(i, j), (i + 1, j), (i + 1, j + 1), (i, j + 1)]
            labels.append([1 + a + (nx + 1) * b for a, b in corner])
            coords.append([[a, b, 0.0] for a, b in corner])
    nodalcoords = np.asfortranarray(np.transpose(np.array(coords, float), (2, 1, 0)))
    elemnodes = np.asfortranarray(np.array(labels, np.int32).T)
    return nodalcoords, elemnodes


def node_xyz(label, nx):
    return ((label - 1) % (nx + 1), (label - 1) // (nx + 1), 0.0)


def patch(nodalcoords, elemnodes, elemid, npt=20, **kw):
    out = np.asfortranarray(np.zeros((3, npt)))
    eh.getnodalpatch(out, nodalcoords, elemnodes, elemid, **kw)
    return out


def used_columns(out):
    used = [tuple(c) for c in out.T if c[0] != EMPTY]
    assert all(c[0] == EMPTY for c in out.T[len(used):]), "used columns are packed at the front"
    return used


@pytest.mark.parametrize("exflag, labels", [
    (0, [2, 3, 6, 5, 4, 8, 7, 9]),
    (1, [1, 2, 5, 4, 3, 6, 8, 7, 9]),
])
def test_patch_of_four_quadrilaterals_around_a_node(exflag, labels):
    coords, nodes = grid_mesh(2, 2)
    out = patch(coords, nodes, 1, exflag=exflag)
    assert used_columns(out) == [node_xyz(k, 2) for k in labels]
    assert np.all(out[:, len(labels):] == EMPTY)


def test_nodes_closer_than_the_tolerance_enter_once():
    coords, nodes = grid_mesh(2, 1)
    coords[0, 0, 1] += 1e-12          # node 2 of the second element, a hair off the first's
    nodes[:, 1] = [2, 3, 6, 5]
    out = patch(coords, nodes, 1, exflag=1)
    assert len(used_columns(out)) == 6
    out = patch(coords, nodes, 1, exflag=1, tolerance=1e-14)
    assert len(used_columns(out)) == 7


def test_second_ring_includes_the_element_itself_without_repeats():
    # A row of four quadrilaterals: the second ring of element 1 reaches element 3.
    coords, nodes = grid_mesh(4, 1)
    one_ring = used_columns(patch(coords, nodes, 1, ntree=1))
    assert one_ring == [node_xyz(k, 4) for k in (2, 3, 8, 7)]
    two_rings = used_columns(patch(coords, nodes, 1, ntree=2))
    assert two_rings == [node_xyz(k, 4) for k in (2, 3, 8, 7, 1, 6, 4, 9)]
    assert len(set(two_rings)) == len(two_rings)


def test_recursion_flag_keeps_the_columns():
    coords, nodes = grid_mesh(2, 2)
    out = np.asfortranarray(np.full((3, 10), 5.0))
    eh.getnodalpatch(out, coords, nodes, 1, recursion=-1)
    assert used_columns(out[:, :8]) == [node_xyz(k, 2) for k in (2, 3, 6, 5, 4, 8, 7, 9)]
    assert np.all(out[:, 8:] == 5.0)


def test_deep_rings_on_a_larger_mesh_reach_every_node_quickly():
    coords, nodes = grid_mesh(6, 6)
    out = used_columns(patch(coords, nodes, 1, npt=60, ntree=40))
    assert sorted(out) == sorted(node_xyz(k, 6) for k in range(1, 50))


@pytest.mark.parametrize("npt, level", [(3, -2), (7, -2), (8, 0)])
def test_patch_larger_than_its_columns_keeps_the_first_points_and_records(record, npt, level):
    """The patch of element 1 holds 8 points: fewer columns keep the first ones and report the rest lost."""
    coords, nodes = grid_mesh(2, 2)
    out = patch(coords, nodes, 1, npt=npt)
    assert used_columns(out) == [node_xyz(k, 2) for k in (2, 3, 6, 5, 4, 8, 7, 9)[:npt]]
    assert record.errstat == level
    if level:
        assert message() == "The nodal patch has more points than npt columns in GetNodalPatch."


@pytest.mark.parametrize("elemid", [0, 5, -1])
def test_element_outside_the_table_is_recorded(record, elemid):
    coords, nodes = grid_mesh(2, 2)
    out = patch(coords, nodes, elemid)
    assert np.all(out == EMPTY)
    assert record.errstat == -2
    assert message() == "Element slot outside the element table in GetNodalPatch."


@pytest.mark.parametrize("bad", [np.nan, np.inf, -np.inf])
def test_coordinates_that_are_no_finite_numbers_are_recorded(record, bad):
    # a NaN equals no other point, so repeats were never dropped and deep rings multiplied their lists
    coords, nodes = grid_mesh(2, 2)
    coords[1, 2, 3] = bad
    out = patch(coords, nodes, 1, npt=72, ntree=9)
    assert np.all(out == EMPTY)
    assert record.errstat == -2
    assert message() == "Nodal coordinates that are not finite numbers in GetNodalPatch."


def test_data_from_patch_later_element_wins_and_unmatched_points_are_zero():
    coords, _ = grid_mesh(2, 1)
    refdata = np.asfortranarray(np.arange(16, dtype=float).reshape(2, 4, 2, order="F"))
    points = np.asfortranarray(np.array([[1.0, 0.0, 0.0], [0.0, 0.0, 0.0], [9.0, 9.0, 0.0]]).T)
    data = eh.getdatafrompatch(refdata, points, coords)
    # (1, 0) is node 2 of element 1 and node 1 of element 2; (0, 0) node 1 of element 1.
    np.testing.assert_array_equal(data[:, 0], refdata[:, 0, 1])
    np.testing.assert_array_equal(data[:, 1], refdata[:, 0, 0])
    np.testing.assert_array_equal(data[:, 2], 0.0)


def data_from_patch(argument, place, value):
    coords, _ = grid_mesh(2, 1)
    refdata = np.asfortranarray(np.arange(16, dtype=float).reshape(2, 4, 2, order="F"))
    points = np.asfortranarray(np.array([[1.0, 0.0, 0.0], [0.0, 0.0, 0.0]]).T)
    tolerance = 1e-10
    if argument == "patchcoords":
        points.T.flat[place - 1] = value
    elif argument == "refcoords":
        coords.T.flat[place - 1] = value
    else:
        tolerance = value
    return eh.getdatafrompatch(refdata, points, coords, tolerance=tolerance)


@pytest.mark.parametrize("bad", [np.nan, np.inf, -np.inf])
@pytest.mark.parametrize("routine, argument, place", [
    ("GetNodalPatch", "tolerance", 1),
    ("GetDataFromPatch", "patchcoords", 1), ("GetDataFromPatch", "patchcoords", 6),
    ("GetDataFromPatch", "refcoords", 1), ("GetDataFromPatch", "refcoords", 24),
    ("GetDataFromPatch", "tolerance", 1),
])
def test_a_coordinate_or_tolerance_that_is_not_finite_is_refused(record, routine, argument, place, bad):
    """A NaN distance is never within the tolerance and an infinite tolerance takes every
    point: the patch, or the data at the points, came back plausible with no error."""
    if routine == "GetNodalPatch":
        coords, nodes = grid_mesh(2, 2)
        assert np.all(patch(coords, nodes, 1, tolerance=bad) == EMPTY)
    else:
        assert not data_from_patch(argument, place, bad).any()
    assert record.errstat == -2
    assert message() == f"{argument} not finite in {routine}."
    assert int(_qwelta.errorhandling.errintv[0]) == place


def test_data_from_patch_without_dimensions_matches_every_node():
    refdata = np.asfortranarray(np.arange(12, dtype=float).reshape(1, 4, 3, order="F"))
    data = eh.getdatafrompatch(refdata, np.zeros((0, 2), order="F"), np.zeros((0, 4, 3), order="F"))
    np.testing.assert_array_equal(data, [[11.0, 11.0]])


def reference_patch(coords, nodes, elem, levels, tol, withself):
    """The ring search as described, by brute force on lists (elements counted from 0)."""
    pts = []
    for i in range(nodes.shape[1]):
        if (i == elem and not withself) or not set(nodes[:, elem]) & set(nodes[:, i]):
            continue
        for p in map(tuple, coords[:, :, i].T):
            if not any(np.sqrt(sum((a - b) ** 2 for a, b in zip(p, q))) <= tol for q in pts):
                pts.append(p)
        if levels > 1:
            seen, kept = set(), []
            for p in pts + reference_patch(coords, nodes, i, levels - 1, 1e-10, False):
                if p not in seen:  # -0.0 == 0.0 here as in the library
                    seen.add(p)
                    kept.append(p)
            pts = kept
    return pts


def random_mesh(seed, nelem=14, nnodes=4):
    """Elements drawing their labels from a small pool (many neighbours) and their coordinates from a coarse
    grid, some a hair off it: exact repeats, points within a tolerance and points just outside it."""
    rng = np.random.default_rng(seed)
    nodes = np.asfortranarray(rng.integers(1, 3 * nelem, size=(nnodes, nelem)).astype(np.int32))
    coords = rng.integers(-2, 3, size=(3, nnodes, nelem)).astype(float)
    coords += rng.choice([0.0, 0.0, 1e-12, -3e-11, 0.3], size=coords.shape)
    coords[coords == 0.0] *= rng.choice([1.0, -1.0], size=coords[coords == 0.0].shape)  # signed zeros
    return np.asfortranarray(coords), nodes


@pytest.mark.parametrize("seed", range(6))
@pytest.mark.parametrize("tol", [1e-10, 0.0, 0.5, 2.0, -1.0])
@pytest.mark.parametrize("exflag, ntree", [(0, 1), (1, 1), (0, 2), (1, 3)])
def test_patch_against_the_ring_search_by_brute_force(seed, tol, exflag, ntree):
    coords, nodes = random_mesh(seed)
    elem = 1 + seed % nodes.shape[1]
    expected = reference_patch(coords, nodes, elem - 1, ntree, tol, exflag == 1)
    out = patch(coords, nodes, elem, npt=len(expected) + 3, tolerance=tol, exflag=exflag, ntree=ntree)
    assert used_columns(out) == expected
