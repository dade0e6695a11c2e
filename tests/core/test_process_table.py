"""The arrival table: utility.processlock / utility.processunlock over jobdata.processid."""
import numpy as np
import pytest

import _qwelta

ut = _qwelta.utility
jd = _qwelta.jobdata


def release_table():
    # None leaves an allocated empty table allocated; give it an extent first.
    jd.processid = [0]
    jd.processid = None


@pytest.fixture(autouse=True)
def no_table():
    release_table()
    yield
    release_table()


def table():
    t = jd.processid
    return None if t is None else t.tolist()


@pytest.mark.parametrize("wflag", [None, 0, 1, 7])
def test_last_arrival_completes_the_set_until_unlocked(wflag):
    kw = {} if wflag is None else {"wflag": wflag}
    assert [ut.processlock(p, 3, **kw) for p in (1, 2, 3)] == [0, 0, 1]
    assert table() == [-1, -1, -1]
    assert ut.processlock(1, 3, **kw) == 0          # the set stays complete
    assert ut.processunlock() == 0
    assert table() == [1, 2, 3]
    assert [ut.processlock(p, 3, **kw) for p in (3, 1, 2)] == [0, 0, 1]


def test_second_arrival_of_a_participant_changes_nothing():
    assert ut.processlock(2, 3) == 0
    assert ut.processlock(2, 3) == 0
    assert table() == [1, -1, 3]


def test_another_participant_count_recreates_the_table():
    ut.processlock(1, 3)
    ut.processlock(3, 3)
    assert ut.processlock(1, 4) == 0
    assert table() == [-1, 2, 3, 4]


@pytest.mark.parametrize("procid", [5, 4, 0, -3])
def test_participant_outside_the_table_is_not_found(procid):
    assert ut.processlock(procid, 3) == 0
    assert table() == [1, 2, 3]


def test_arrival_mark_is_no_participant():
    # -1 is the mark of an arrived participant, not a participant number: it
    # must neither mark a slot nor report a complete set a second time.
    ut.processlock(1, 2)
    assert ut.processlock(-1, 2) == 0
    assert table() == [-1, 2]
    assert ut.processlock(2, 2) == 1
    assert ut.processlock(-1, 2) == 0


def test_single_participant_completes_at_once():
    assert ut.processlock(1, 1) == 1


@pytest.mark.parametrize("maxid", [0, -4])
def test_no_participants_gives_an_empty_table(maxid):
    assert ut.processlock(1, maxid) == 0
    assert jd.processid is not None and jd.processid.shape == (0,)
    assert ut.processunlock() == 0


def test_unlock_without_table_creates_none():
    assert ut.processunlock() == 0
    assert jd.processid is None


def test_table_survives_the_job_end_release():
    ut.processlock(2, 3)
    assert _qwelta.datahandling.deallocall() == 0
    assert table() == [1, -1, 3]


def test_host_numbering_is_searched_by_value():
    jd.processid = np.array([3, 1, 2], dtype=np.int32)
    assert ut.processlock(1, 3) == 0
    assert table() == [3, -1, 2]
