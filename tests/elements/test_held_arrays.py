"""Arrays that Python keeps over the element tables: the node lookup of the displacement hook's coordinates
(`elemnodes`) and the damage field's element lookup (`elemlist`) answer for the tables as they stand while
such an array lives and is written through, however the host keeps it. A write through the raw address of an
array already dropped is seen until a call has used the index since the drop, then not until the attribute
is read again. The references are searches of the tables written here."""
import builtins
import contextlib
import ctypes
import io
import sys

import numpy as np
import pytest

import _qwelta as q
from damage_job_support import one_section_fatigue_job

ed, nd, sd, md = q.elementdata, q.nodaldata, q.sectiondata, q.materialdata
EYE = np.eye(3, order="F")
SIDE = 12                      # a SIDE x SIDE grid of four-node elements
PLIES = 2


def grid_nodes():
    rows = SIDE + 1
    return np.array([[j * rows + i + 1, j * rows + i + 2, (j + 1) * rows + i + 2, (j + 1) * rows + i + 1]
                     for j in range(SIDE) for i in range(SIDE)], np.int32).T


@pytest.fixture
def model(clean_errors):
    """The grid in the element record, labels 1000, 1003, ... in no order, nodal coordinates zero; the records
    a fatigue step's damage field needs to look up its element."""
    q.datahandling.deallocall()
    nelem = SIDE * SIDE
    ed.nelem, nd.nnodes = nelem, 4
    ed.elemnodes = grid_nodes()
    ed.elemlist = (1000 + 3 * np.random.default_rng(4).permutation(nelem)).astype(np.int32)
    nd.nodalcoords = np.zeros((3, 4, nelem), order="F")
    one_section_fatigue_job(nelem, PLIES)
    yield
    q.datahandling.deallocall()
    ed.nelem, nd.nnodes = 0, 0
    q.sectiondata.nplies, q.sectiondata.nsec = 0, 0


# ---- the two lookups and their references ------------------------------------------------------------------

def coordinate_pass(rng):
    """getnodalcoordinates over every node label of the table and some it does not hold, in blocks of 7, with
    fresh coordinates; returns nodalcoords and the reference: each slot's local nodes (the first of a label in
    its column) take the coordinates of their label, the others keep what they held."""
    before = nd.nodalcoords.copy()
    nodes = ed.elemnodes.copy()
    labels = np.unique(np.concatenate([nodes.ravel(), [7777, 8888]])).astype(np.int32)
    rng.shuffle(labels)
    coords = rng.normal(size=(3, len(labels)))
    for s in range(0, len(labels), 7):
        q.elementhandling.getnodalcoordinates(np.asfortranarray(coords[:, s:s + 7]), labels[s:s + 7])
    expected = before
    at = {int(label): k for k, label in enumerate(labels)}
    for e in range(nodes.shape[1]):
        for l in range(nodes.shape[0]):
            if nodes[l, e] not in nodes[:l, e]:
                expected[:, l, e] = coords[:, at[int(nodes[l, e])]]
    return nd.nodalcoords.copy(), expected


def slot_found(label):
    """The element slot the damage field keeps in entry 23 of a fresh damage block, -1 for an unlisted label."""
    statev = np.zeros(40)
    statev[:6] = [100.0, 20.0, 5.0, 10.0, 3.0, 2.0]
    statev[[17, 18, 19, 20, 21, 23, 24, 34]] = [1.0, 1.0, 1.0, 1.0, 1.0, -1.0, -1.0, 0.2]
    _, statev = q.toplevel.gen_damage(np.zeros(5), statev, EYE, EYE, 0.2, np.zeros(2), 0.1, "PLY", label, 1, 1,
                                      1, 2, 3, np.array([1.0, 2.0, 0.5]))
    assert int(q.errorhandling.errstat) == 0
    return int(statev[22])


def listed_slot(labels, label):
    hits = np.flatnonzero(labels == label)
    return int(hits[0]) + 1 if len(hits) else -1


# ---- how the host keeps an array over a table --------------------------------------------------------------

def whole(table):
    return table


def column_slice(table):
    return table[:, 2:] if table.ndim == 2 else table[2:]


def transposed(table):
    return table.T


def shown_at_the_prompt(table):
    """What the interactive prompt keeps: the last value shown, in builtins._."""
    with contextlib.redirect_stdout(io.StringIO()):
        sys.displayhook(table)
    return builtins._


KEEPS = [whole, column_slice, transposed, shown_at_the_prompt]


@pytest.fixture
def prompt():
    saved = getattr(builtins, "_", None)
    yield
    builtins._ = saved


@pytest.mark.parametrize("keep", KEEPS, ids=lambda f: f.__name__)
def test_coordinates_follow_writes_through_a_kept_array(model, prompt, keep):
    """Node labels written through the kept array, one block pass after another: each pass puts the coordinates
    where the table holds the labels now, as the search of the table does."""
    rng = np.random.default_rng(8)
    got, expected = coordinate_pass(rng)
    np.testing.assert_array_equal(got, expected)
    kept = keep(ed.elemnodes)
    view = kept.T if keep is transposed else kept
    col = 3 if keep is column_slice else 5            # the element of slot 6 either way
    for local, label in ((3, 7777), (0, 1), (1, 7777)):   # a new label, a corner node of slot 1, a repeat
        view[local, col] = label
        got, expected = coordinate_pass(rng)
        np.testing.assert_array_equal(got, expected)
    assert ed.elemnodes[1, 5] == 7777 and ed.elemnodes[3, 5] == 7777
    del kept, view
    builtins._ = None
    got, expected = coordinate_pass(rng)
    np.testing.assert_array_equal(got, expected)


@pytest.mark.parametrize("keep", KEEPS, ids=lambda f: f.__name__)
def test_element_lookup_follows_writes_through_a_kept_array(model, prompt, keep):
    """Labels written into elemlist through the kept array: every label is found at its first slot, a label
    written away is no longer found."""
    kept = keep(ed.elemlist)
    offset = 2 if keep is column_slice else 0
    old = int(ed.elemlist[10])
    for slot, label in ((10, 5), (20, int(ed.elemlist[3])), (30, 99999)):   # the second: listed twice
        kept[slot - offset] = label
        labels = ed.elemlist.copy()
        for probe in [old, 5, 99999, *labels[::9]]:
            assert slot_found(int(probe)) == listed_slot(labels, probe), probe
    assert slot_found(old) == -1 and slot_found(int(ed.elemlist[3])) == 4


def raw_int(array, index):
    """An int32 entry of the array by its address: a write numpy does not see as an array's."""
    return ctypes.c_int32.from_address(array.__array_interface__["data"][0] + 4 * index)


def place(label, value):
    """The coordinates (value, value, value) of one node, as the displacement hook hands them on."""
    q.elementhandling.getnodalcoordinates(np.full((3, 1), float(value)), np.array([label], np.int32))


def test_raw_write_after_the_drop_is_seen_until_a_call_has_run(model):
    """The coordinates: a raw write before any call since the drop is seen; after a call it is not, and the
    calls answer for the table as it was, until the attribute is read (only `.shape` here). Node labels of slot
    6 and 7's fourth local node, written by their addresses."""
    coordinate_pass(np.random.default_rng(9))
    table = ed.elemnodes
    entry_a, entry_b = raw_int(table, 4 * 5 + 3), raw_int(table, 4 * 6 + 3)
    old_b = entry_b.value
    del table                                          # dropped: only the addresses are left
    entry_a.value = 7777                               # no call since the drop
    place(7777, 1)
    assert nd.nodalcoords[0, 3, 5] == 1.0              # seen
    entry_b.value = 8888                               # a call has run since the drop
    place(8888, 2)
    assert nd.nodalcoords[0, 3, 6] != 2.0              # not seen
    place(old_b, 3)
    assert nd.nodalcoords[0, 3, 6] == 3.0              # the label it replaced is still placed there
    assert ed.elemnodes.shape == (4, SIDE * SIDE)      # a read through the module
    place(8888, 4)
    place(old_b, 5)
    assert nd.nodalcoords[0, 3, 6] == 4.0              # seen
    got, expected = coordinate_pass(np.random.default_rng(10))
    np.testing.assert_array_equal(got, expected)


@pytest.mark.parametrize("keep", ["variable", "prompt"])
def test_raw_write_through_a_kept_array_is_seen(model, prompt, keep):
    """While the array lives, a write through its raw address is seen after lookups as any write through it:
    kept in a variable, or only in the prompt's `_` after it was shown there."""
    if keep == "variable":
        kept = ed.elemlist
    else:
        shown_at_the_prompt(ed.elemlist)
        kept = None
    entry = raw_int(builtins._ if kept is None else kept, 40)
    assert slot_found(int(entry.value)) == 41
    entry.value = 4242
    assert slot_found(4242) == 41
    entry.value = 4343
    assert slot_found(4343) == 41 and slot_found(4242) == -1


def test_raw_write_into_the_dropped_list_after_a_lookup_is_not_seen(model):
    """The element lookup alike: 4242 written into slot 41 by its address after a lookup since the drop is not
    found, and the label it replaced still is, until the list is read through the module."""
    listed = ed.elemlist
    entry = raw_int(listed, 40)
    replaced = int(listed[40])
    del listed
    assert slot_found(replaced) == 41                  # the first lookup since the drop
    entry.value = 4242
    assert (slot_found(4242), slot_found(replaced)) == (-1, 41)
    assert int(ed.elemlist[40]) == 4242                # read through the module
    assert (slot_found(4242), slot_found(replaced)) == (41, -1)
