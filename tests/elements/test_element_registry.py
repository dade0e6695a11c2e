"""The element registry: kind codes, registration and nodal coordinates."""
import numpy as np
import pytest

import _qwelta
from error_support import message

eh = _qwelta.elementhandling
dh = _qwelta.datahandling
ed = _qwelta.elementdata
nd = _qwelta.nodaldata


@pytest.mark.parametrize("name, kind", [
    ("S4R5", 3), ("S4R", 2), ("S4", 1), ("S8R5", 5), ("S8R", 4), ("S9R5", 6), ("S3R", 7),
    ("STRI65", 8), ("SC6R", 9), ("SC8R", 10), ("C3D8R", 11), ("C3D20R", 11), ("CPS4", 0),
    ("SAX1", 0), ("B31", -1), (" S4R", -1), ("s4r", -1), ("c3d8", -1), ("S", 0), ("", -1),
    ("S4R   ", 2), ("S8", 0), ("STR", 0), ("SC8", 10), ("CIN3D8", 0),
])
def test_kind_codes(name, kind):
    assert eh.getabqelementkind(name) == kind


@pytest.fixture
def registry(record):
    """Element tables of 3 slots with 4 node slots each, nodal tables to match."""
    dh.deallocall()
    nd.nnodes = 4
    ed.nelem = 3
    dh.allocateelementdata(4, 3)
    dh.allocatenodaldata(6, 4, 3)
    yield
    dh.deallocall()
    nd.nnodes = 0
    ed.nelem = 0


def test_registering_elements_fills_label_kind_and_nodes(registry):
    iele = eh.getabqelementconnectivity([11, 12, 13, 14], 101, "S4R")
    assert iele == 1
    iele = eh.getabqelementconnectivity([21, 22, 23, 24, 25, 26, 27, 28][:4], 102, "C3D20R", iele=iele)
    assert iele == 2
    assert list(ed.elemlist[:2]) == [101, 102]
    assert list(ed.elemkind[:2]) == [2, 11]
    np.testing.assert_array_equal(ed.elemnodes[:, :2], [[11, 21], [12, 22], [13, 23], [14, 24]])


@pytest.mark.parametrize("name", ["CIN3D8", "B31", "T3D2", "s4r"])
def test_skipped_types_leave_everything_unchanged(registry, name):
    assert eh.getabqelementconnectivity([1, 2, 3, 4], 7, name, iele=1) == 1
    assert not ed.elemlist.any() and not ed.elemkind.any() and not ed.elemnodes.any()


def test_no_connectivity_keeps_the_node_labels(registry):
    ed.elemnodes[:, 0] = [5, 6, 7, 8]
    assert eh.getabqelementconnectivity(np.zeros(0, np.int32), 9, "S8R5") == 1
    assert ed.elemlist[0] == 9 and ed.elemkind[0] == 5
    assert list(ed.elemnodes[:, 0]) == [5, 6, 7, 8]


def test_fewer_labels_than_node_slots_keep_the_rest(registry):
    ed.elemnodes[:, 1] = [5, 6, 7, 8]
    assert eh.getabqelementconnectivity([1, 2, 3], 9, "S3", iele=1) == 2
    assert list(ed.elemnodes[:, 1]) == [1, 2, 3, 8]


def test_unallocated_tables_register_nothing(record):
    dh.deallocall()
    assert eh.getabqelementconnectivity([1, 2, 3, 4], 7, "S4", iele=5) == 5
    assert record.errstat == 0


@pytest.mark.parametrize("iele, labels, text", [
    (3, [1, 2, 3, 4], "Element slot outside the element tables, called by getabqelementconnectivity."),
    (-1, [1, 2, 3, 4], "Element slot outside the element tables, called by getabqelementconnectivity."),
    (2**31 - 1, [1], "Element slot outside the element tables, called by getabqelementconnectivity."),
    (0, [1, 2, 3, 4, 5], "More node labels than node slots, called by getabqelementconnectivity."),
])
def test_registering_beyond_the_tables_is_refused(registry, iele, labels, text):
    assert eh.getabqelementconnectivity(labels, 7, "S4", iele=iele) == iele
    assert _qwelta.errorhandling.errstat == -2
    assert message() == text
    assert not ed.elemlist.any() and not ed.elemnodes.any()


def test_nconnect_must_match_the_labels(registry):
    with pytest.raises(_qwelta.__qwelta_error):
        eh.getabqelementconnectivity([1, 2, 3], 7, "S4", nconnect=4)


@pytest.fixture
def mesh(registry):
    """Two quadrilaterals sharing the edge 2-3 and a degenerate one listing node 5 twice."""
    ed.elemnodes[:, :] = np.array([[1, 2, 3, 4], [2, 5, 6, 3], [5, 7, 5, 8]]).T
    nd.nodalcoords[:, :, :] = -1.0


def test_coordinates_reach_every_element_holding_the_node(mesh):
    labels = np.array([2, 3, 5], np.int32)
    xyz = np.array([[0.1, 0.2, 0.3], [1.1, 1.2, 1.3], [2.1, 2.2, 2.3]]).T
    eh.getnodalcoordinates(xyz, labels)
    c = nd.nodalcoords
    np.testing.assert_array_equal(c[:, 1, 0], xyz[:, 0])  # node 2, element 1, local 2
    np.testing.assert_array_equal(c[:, 0, 1], xyz[:, 0])  # node 2, element 2, local 1
    np.testing.assert_array_equal(c[:, 2, 0], xyz[:, 1])
    np.testing.assert_array_equal(c[:, 3, 1], xyz[:, 1])
    np.testing.assert_array_equal(c[:, 1, 1], xyz[:, 2])
    np.testing.assert_array_equal(c[:, 0, 2], xyz[:, 2])  # first matching local node only
    np.testing.assert_array_equal(c[:, 2, 2], [-1, -1, -1])
    untouched = [(0, 0), (3, 0), (2, 1), (1, 2), (3, 2)]
    for l, e in untouched:
        np.testing.assert_array_equal(c[:, l, e], [-1, -1, -1])


def test_fewer_coordinates_than_three_fill_the_leading_ones(mesh):
    eh.getnodalcoordinates(np.array([[4.0], [5.0]]), [1])
    assert list(nd.nodalcoords[:, 0, 0]) == [4.0, 5.0, -1.0]


def test_element_indices_restrict_the_search(mesh):
    ed.elemindices = np.array([2, 0, -1], np.int32)
    eh.getnodalcoordinates(np.array([[7.0, 8.0, 9.0]]).T, [2])
    assert list(nd.nodalcoords[:, 0, 1]) == [7.0, 8.0, 9.0]
    assert list(nd.nodalcoords[:, 1, 0]) == [-1.0, -1.0, -1.0]


def test_unlisted_nodes_and_empty_blocks_change_nothing(mesh, record):
    before = nd.nodalcoords.copy()
    eh.getnodalcoordinates(np.ones((3, 1)), [99])
    eh.getnodalcoordinates(np.ones((3, 0)), np.zeros(0, np.int32))
    np.testing.assert_array_equal(nd.nodalcoords, before)
    assert record.errstat == 0


def test_a_label_given_twice_takes_its_last_row(mesh):
    """Copying the rows in turn leaves the last row of a label given twice."""
    eh.getnodalcoordinates(np.array([[1.0, 1.0, 1.0], [2.0, 2.0, 2.0], [3.0, 3.0, 3.0]]).T, [5, 6, 5])
    np.testing.assert_array_equal(nd.nodalcoords[:, 1, 1], [3.0, 3.0, 3.0])   # node 5, element 2
    np.testing.assert_array_equal(nd.nodalcoords[:, 0, 2], [3.0, 3.0, 3.0])   # node 5, element 3
    np.testing.assert_array_equal(nd.nodalcoords[:, 2, 1], [2.0, 2.0, 2.0])   # node 6


def copied_row_by_row(elemnodes, elemindices, xyz, labels, start):
    """The coordinate table after copying each row in turn into the first local node of every searched element
    that holds its label: the registry's rule, written as its loops."""
    out = start.copy()
    nelem = elemnodes.shape[1]
    if elemindices is None:
        slots = np.arange(nelem)
    else:
        listed = int(np.count_nonzero(elemindices != -1))
        slots = np.array([e - 1 for e in elemindices[:listed] if e > 0])
    searched = elemnodes[:, slots]
    for j, label in enumerate(labels):
        hit = searched == label
        holding = np.flatnonzero(hit.any(axis=0))
        first = hit[:, holding].argmax(axis=0)            # the first local node of the label
        out[:xyz.shape[0], first, slots[holding]] = xyz[:, j:j + 1]
    return out


@pytest.mark.parametrize("listed", [False, True])
def test_a_random_model_gets_what_copying_row_by_row_gives(record, listed):
    """2000 elements of 8 node slots whose labels (up to 10 digits, 0 for an empty slot, some listed twice in an
    element) are drawn from 3000, and a block of 2500 rows of which some labels come twice and some are held by no
    element: the table is that of the row-by-row copy, with and without a list of searched slots."""
    rng = np.random.default_rng(83)
    nelem, nnodes = 2000, 8
    pool = np.concatenate([[0], rng.choice(2**31 - 1, 2999, replace=False) + 1]).astype(np.int32)
    elemnodes = pool[rng.integers(0, 3000, (nnodes, nelem))]
    labels = np.concatenate([pool[rng.integers(1, 3000, 2300)], rng.integers(1, 2**31 - 1, 200)]).astype(np.int32)
    xyz = rng.normal(size=(3, labels.size))
    indices = None
    if listed:
        indices = np.concatenate([rng.choice(nelem, 1500, replace=False) + 1, [0, 0], [-1] * 20]).astype(np.int32)
    dh.deallocall()
    try:
        nd.nnodes, ed.nelem = nnodes, nelem
        dh.allocateelementdata(nnodes, nelem)
        dh.allocatenodaldata(6, nnodes, nelem)
        ed.elemnodes[:, :] = elemnodes
        if listed:
            ed.elemindices = indices
        start = rng.normal(size=(3, nnodes, nelem))
        nd.nodalcoords[:, :, :] = start
        eh.getnodalcoordinates(np.asfortranarray(xyz), labels)
        expected = copied_row_by_row(elemnodes, indices, xyz, labels, start)
        assert np.count_nonzero(expected != start) > 10000
        np.testing.assert_array_equal(nd.nodalcoords, expected)
        assert record.errstat == 0
    finally:
        dh.deallocall()
        nd.nnodes, ed.nelem = 0, 0


@pytest.mark.parametrize("setup", [
    lambda: setattr(nd, "nnodes", 5),
    lambda: setattr(ed, "nelem", 4),
    lambda: setattr(ed, "elemindices", np.array([1, 4], np.int32)),
    None,  # four coordinates per node
])
def test_tables_too_small_are_refused(mesh, setup):
    xyz = np.ones((3, 1))
    if setup is None:
        xyz = np.ones((4, 1))
    else:
        setup()
    before = nd.nodalcoords.copy()
    eh.getnodalcoordinates(xyz, [2])
    np.testing.assert_array_equal(nd.nodalcoords, before)
    assert _qwelta.errorhandling.errstat == -2
    assert message() == "Nodal coordinates do not fit the element tables, called by getnodalcoordinates."


@pytest.mark.parametrize("args", [
    (np.ones((3, 1)), [1, 2]),
    (np.ones((3, 2)), [1]),
    (np.ones((3, 2)), [1, 2], 4),
])
def test_coordinate_block_must_match_the_labels(mesh, args):
    before = nd.nodalcoords.copy()
    with pytest.raises((ValueError, _qwelta.__qwelta_error)):
        eh.getnodalcoordinates(*args)
    np.testing.assert_array_equal(nd.nodalcoords, before)
