"""Sizing and releasing the shared records: the datahandling routines."""
import numpy as np
import pytest

import _qwelta

dh = _qwelta.datahandling
ed = _qwelta.elementdata
nd = _qwelta.nodaldata
sd = _qwelta.sectiondata
dd = _qwelta.damagedata
bd = _qwelta.bukdata
eh = _qwelta.errorhandling

HUGE_INT = 2**31 - 1


@pytest.fixture(autouse=True)
def empty_records():
    dh.deallocall()
    dd.ndmg = 0
    eh.rsxerr(1)
    yield
    dh.deallocall()
    dd.ndmg = 0
    eh.rsxerr(1)


def shape(ns, name):
    a = getattr(ns, name)
    return None if a is None else a.shape


def element_shapes():
    return {n: shape(ed, n) for n in ("elemlist", "elemkind", "elemnodes", "elemcurvatures",
                                      "elemreforientation", "elemindices", "elemlength")} | {
        "nsectionpoints": shape(sd, "nsectionpoints")}


def test_element_tables_take_their_extents_from_the_first_call():
    assert dh.allocateelementdata(8, 100) == 0
    want = {"elemlist": (100,), "elemkind": (100,), "elemnodes": (8, 100), "elemcurvatures": (2, 100),
            "elemreforientation": (7, 100), "elemindices": None, "elemlength": None,
            "nsectionpoints": (100,)}
    assert element_shapes() == want
    ed.elemnodes[7, 99] = 42
    assert dh.allocateelementdata(4, 50) == 0
    assert element_shapes() == want
    assert ed.elemnodes[7, 99] == 42
    assert eh.errstat == 0


def test_nodal_tables():
    assert dh.allocatenodaldata(6, 8, 10) == 0
    assert {n: shape(nd, n) for n in ("nodesmotion", "nodalcoords", "tnodalmatrices", "tcurvmatrices")} == {
        "nodesmotion": (6, 8, 10), "nodalcoords": (3, 8, 10), "tnodalmatrices": (3, 3, 8, 10),
        "tcurvmatrices": (3, 3, 10)}


@pytest.mark.parametrize("knodes, kelem", [(0, 0), (-3, 5), (4, -1)])
def test_non_positive_counts_give_empty_dimensions(knodes, kelem):
    assert dh.allocateelementdata(knodes, kelem) == 0
    assert shape(ed, "elemnodes") == (max(knodes, 0), max(kelem, 0))
    assert shape(ed, "elemreforientation") == (7, max(kelem, 0))
    assert eh.errstat == 0


def test_request_beyond_existing_tables_is_refused_and_recorded():
    dh.allocateelementdata(8, 100)
    ed.elemlist[:] = np.arange(1, 101)
    assert dh.allocateelementdata(8, 200) == 0
    assert shape(ed, "elemlist") == (100,)
    assert ed.elemlist[-1] == 100
    assert eh.errstat == -2
    # The name fills the message's placeholder.
    assert eh.errstring.item().rstrip() == b"Record array elemlist is smaller than requested, called by allocateelementdata."

    assert eh.errintv.tolist() == [100, 200]
    assert bytes(eh.errasciim[:, 0].astype(np.uint8)) == b"elemlist"


def test_damage_tables_on_empty_records():
    assert dh.allocatedamagedata(1, 2, 0) == 0
    assert dd.ndmg == 1
    assert dd.damagedds.tolist() == [0]
    for name in ("generaldds", "fiberdds", "matrixdds", "coredds", "userdds", "delamdds"):
        assert shape(dd, name) == (3, 1, 1)
        assert not getattr(dd, name).any()
    assert shape(dd, "dmgplane") == (10, 1)
    assert shape(bd, "bukintdatalist") == (4, 1, 1, 2)
    assert shape(bd, "bukrealdatalist") == (12, 1, 1, 2)
    assert shape(dd, "dmgpoints") is None and shape(dd, "dmgshape") is None


def test_damage_site_count_only_grows():
    dd.ndmg = 5
    dh.allocatedamagedata(4, 1, 3)
    assert dd.ndmg == 5
    assert shape(dd, "generaldds") == (3, 4, 5)
    assert shape(dd, "delamdds") == (3, 3, 5)
    assert shape(bd, "bukrealdatalist") == (12, 3, 5, 1)


def test_first_damage_update_keeps_the_card_descriptors_and_creates_the_rest_at_0():
    """The descriptors the damage card filled keep their zones (they were cleared to 0 before); those the call
    creates start at 0, and so does the marker."""
    general = np.arange(12.0).reshape(3, 2, 2) + 1.0
    dd.generaldds = general
    dd.delamdds = np.full((3, 1, 2), 7.0)
    dh.allocatedamagedata(2, 1, 2)
    assert dd.damagedds.tolist() == [0]
    np.testing.assert_array_equal(dd.generaldds, general)
    np.testing.assert_array_equal(dd.delamdds, np.full((3, 1, 2), 7.0))
    for name in ("fiberdds", "matrixdds", "coredds", "userdds"):
        assert shape(dd, name) == (3, 2, 2) and not getattr(dd, name).any()
    dd.generaldds[0, 0, 0] = 3.5
    dh.allocatedamagedata(2, 1, 2)
    assert dd.generaldds[0, 0, 0] == 3.5 and dd.delamdds[0, 0, 0] == 7.0


def test_damage_request_beyond_existing_sites_is_recorded():
    dh.allocatedamagedata(2, 1, 2)
    dh.allocatedamagedata(2, 1, 4)
    assert dd.ndmg == 4
    assert shape(dd, "generaldds") == (3, 2, 2)
    assert eh.errstat == -2
    assert bytes(eh.errasciim[:, 0].astype(np.uint8)) == b"generald"


def test_card_plane_with_fewer_rows_is_accepted():
    dd.dmgplane = np.full((4, 2), -1.0)
    dh.allocatedamagedata(3, 1, 2)
    assert shape(dd, "dmgplane") == (4, 2)
    assert eh.errstat == 0


RELEASED = [
    ("jobdata", "stepid"),
    *[("materialdata", n) for n in (
        "matidlist pfflags peflags pelimits peprops psprops pfprops phprops pdprops cuprops flowprops "
        "secantprops normalprops shearprops alpha1props alpha2props alpha3props regularization "
        "equivalentstress").split()],
    *[("sectiondata", n) for n in (
        "secidlist seflags nsectionpoints xcstrength plythickness plyorientation plyzcoord sefmatrix "
        "sehmatrix seuser seprops sestress sestrain tnormalstress tshearstress").split()],
    *[("nodaldata", n) for n in "nodesmotion nodalcoords tnodalmatrices tcurvmatrices".split()],
    *[("elementdata", n) for n in (
        "elemlist elemkind elemnodes elemlength elemindices elemcurvatures elemreforientation").split()],
    ("impactdata", "cprops"), ("loaddata", "dprops"),
    *[("damagedata", n) for n in (
        "damagedds generaldds fiberdds matrixdds coredds delamdds userdds dmgshape dmgplane "
        "dmgpoints").split()],
    ("bukdata", "bukintdatalist"), ("bukdata", "bukrealdatalist"),
    ("shokriehdata", "cycles"), ("shokriehdata", "cycleprops"),
]
KEPT = [("materialdata", "temperatures"), ("materialdata", "r_crit"), ("materialdata", "i10"),
        ("impactdata", "csvars"), ("jobdata", "processid")]


@pytest.fixture
def every_array_set():
    for ns, name in RELEASED + KEPT:
        setattr(getattr(_qwelta, ns), name, [2.0])
    yield
    for ns, name in KEPT:
        setattr(getattr(_qwelta, ns), name, None)


def test_job_end_releases_the_job_arrays_and_keeps_the_rest(every_array_set):
    _qwelta.loaddata.nimp = 3
    assert dh.deallocall() == 0
    assert [(ns, n) for ns, n in RELEASED if getattr(getattr(_qwelta, ns), n) is not None] == []
    for ns, name in KEPT:
        assert getattr(getattr(_qwelta, ns), name).ravel().tolist() == [2.0]
    assert _qwelta.loaddata.nimp == 3
    assert dh.deallocall() == 0


def test_next_job_builds_its_tables_at_its_own_sizes():
    dh.allocateelementdata(8, 100)
    dh.allocatedamagedata(5, 2, 3)
    dh.deallocall()
    dd.ndmg = 0
    dh.allocateelementdata(4, 50)
    dh.allocatedamagedata(2, 1, 1)
    assert shape(ed, "elemnodes") == (4, 50)
    assert shape(dd, "generaldds") == (3, 2, 1)
    assert shape(bd, "bukintdatalist") == (4, 1, 1, 1)
    assert eh.errstat == 0


# Requests far beyond any address space; the calls must fail whole, leaving
# the records as they were.
@pytest.mark.parametrize("call, args, untouched", [
    ("allocatenodaldata", (HUGE_INT, HUGE_INT, HUGE_INT), [(nd, "nodesmotion")]),
    ("allocateelementdata", (HUGE_INT, 2**17), [(ed, "elemlist"), (ed, "elemkind"), (ed, "elemnodes")]),
    ("allocatedamagedata", (2, HUGE_INT, 2**15), [(dd, "damagedds"), (dd, "generaldds"), (dd, "dmgplane"),
                                                  (bd, "bukintdatalist")]),
])
def test_unobtainable_sizes_raise_memory_error(call, args, untouched):
    with pytest.raises(MemoryError):
        getattr(dh, call)(*args)
    assert [name for ns, name in untouched if getattr(ns, name) is not None] == []
    assert dd.ndmg == 0
