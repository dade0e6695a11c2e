"""The arrival table: utility.processlock / utility.processunlock over jobdata.processid."""
import os
import subprocess
import sys
import textwrap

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


def available_bytes():
    with open("/proc/meminfo") as f:
        for line in f:
            if line.startswith("MemAvailable:"):
                return int(line.split()[1]) * 1024
    return 0


LARGEST = 2**31 - 1


@pytest.mark.skipif(available_bytes() < 12 * 2**30, reason="needs 8 GiB for a table of 2**31 - 1 slots")
def test_table_of_the_largest_participant_count_is_counted_to_its_end():
    # The marks are set and cleared over every slot: the count must reach the
    # largest 32-bit value without stepping past it. A child process, so a
    # halt or a hang is seen as such.
    code = textwrap.dedent(f"""
        import _qwelta
        ut, jd = _qwelta.utility, _qwelta.jobdata
        n = {LARGEST}
        first = ut.processlock(1, n)
        last = ut.processlock(n, n)
        t = jd.processid
        print(first, last, t.shape[0], t[0], t[1], t[-2], t[-1])
        del t
        print(ut.processunlock())
        t = jd.processid
        print(t[0], t[n // 2], t[-1])
    """)
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=300,
                          env=dict(os.environ))
    assert done.returncode == 0, done.stderr[-2000:]
    lines = done.stdout.split("\n")
    assert lines[0].split() == ["0", "0", str(LARGEST), "-1", "2", str(LARGEST - 1), "-1"]
    assert lines[1] == "0"
    assert lines[2].split() == ["1", str(LARGEST // 2 + 1), str(LARGEST)]
