"""The growable work lists of listhandling."""
import numpy as np
import pytest

import _qwelta
from error_support import card_record

lh = _qwelta.listhandling
eh = _qwelta.errorhandling

INT_FILL = 2**31 - 1
REAL_FILL = np.finfo(np.float64).max
CMPLX_FILL = complex(REAL_FILL, REAL_FILL)

# (type flag, Python prefix, numpy type, fill value, three distinct values)
TYPES = [
    (0, "int", np.int32, INT_FILL, (7, 8, -2)),
    (1, "real", np.float64, REAL_FILL, (7.5, -0.25, 1e300)),
    (2, "cmplx", np.complex128, CMPLX_FILL, (1 + 2j, 1 - 2j, -3j)),
]


@pytest.fixture(autouse=True)
def no_lists():
    def release_all():
        for listid in (1, 2, 3):
            for flag in (0, 1, 2):
                lh.deallocatelist(listid, flag)
    release_all()
    eh.rsxerr(1)
    yield
    release_all()
    eh.rsxerr(1)


def contents(prefix, dtype, listid, n, pad):
    """The first n entries of a list, through the copy routine (pad beyond its length)."""
    buf = np.full(n, pad, dtype=dtype)
    copy, ierror = getattr(lh, f"{prefix}_getcopyoflist")(listid, buf)
    assert ierror == 0
    return copy.tolist()


@pytest.mark.parametrize("flag, prefix, dtype, fill, values", TYPES)
def test_unique_appends_and_used_size(flag, prefix, dtype, fill, values):
    a, b, _ = values
    append = getattr(lh, f"{prefix}_appendscalar2list")
    assert [append(2, v, 1) for v in (a, b, a)] == [1, 1, 0]
    assert lh.getsizeoflist(2, flag) == 2
    assert lh.getallocationstatus(2, flag) == 1
    got = contents(prefix, dtype, 2, 503, 0)
    assert got[:2] == [a, b] and got[2:500] == [fill] * 498 and got[500:] == [0] * 3
    # the other lists of the type and the same number of other types are untouched
    assert lh.getsizeoflist(1, flag) == -1
    assert lh.getsizeoflist(2, (flag + 1) % 3) == -1


@pytest.mark.parametrize("flag, prefix, dtype, fill, values", TYPES)
def test_full_list_grows_by_one_step(flag, prefix, dtype, fill, values):
    first = np.arange(1, 501).astype(dtype)
    assert getattr(lh, f"{prefix}_appendarray2list")(1, first, 0) == 1
    assert lh.getsizeoflist(1, flag) == 500
    assert getattr(lh, f"{prefix}_appendscalar2list")(1, values[2], 0) == 1
    got = contents(prefix, dtype, 1, 1002, 0)
    assert got[:500] == first.tolist()
    assert got[500] == values[2]
    assert got[501:1000] == [fill] * 499 and got[1000:] == [0, 0]
    assert lh.getsizeoflist(1, flag) == 501


def test_growth_step_is_taken_from_allocinc():
    for v in range(1, 5):
        lh.int_appendscalar2list(3, v, 0, allocinc=3)
    assert contents("int", np.int32, 3, 7, -9) == [1, 2, 3, 4, INT_FILL, INT_FILL, -9]


@pytest.mark.parametrize("flag, prefix, dtype, fill, values", TYPES)
def test_allocate_on_existing_list_empties_it(flag, prefix, dtype, fill, values):
    assert lh.allocatelist(1, flag, 4) == 0
    getattr(lh, f"{prefix}_appendarray2list")(1, np.array(values, dtype=dtype), 0)
    assert lh.getsizeoflist(1, flag) == 3
    assert lh.allocatelist(1, flag, 10) == 5014
    assert lh.getsizeoflist(1, flag) == 0
    assert contents(prefix, dtype, 1, 5, 0) == [fill] * 4 + [0]


def test_allocate_with_own_fill_values():
    assert lh.allocatelist(1, 0, 3, defint=0) == 0
    assert lh.allocatelist(1, 1, 2, defreal=-1.0) == 0
    assert lh.allocatelist(1, 2, 2, defcmplx=1j) == 0
    assert contents("int", np.int32, 1, 3, 5) == [0, 0, 0]
    assert contents("real", np.float64, 1, 2, 5) == [-1.0, -1.0]
    assert contents("cmplx", np.complex128, 1, 2, 5) == [1j, 1j]
    # measured with the default fill value nothing is free; with its own, all
    assert lh.getsizeoflist(1, 0) == 3 and lh.getsizeoflist(1, 0, defint=0) == 0
    assert lh.getsizeoflist(1, 1, defreal=-1.0) == 0
    assert lh.getsizeoflist(1, 2, defcmplx=1j) == 0


@pytest.mark.parametrize("le", [0, -5])
def test_allocate_empty_list(le):
    assert lh.allocatelist(2, 1, le) == 0
    assert lh.getallocationstatus(2, 1) == 1
    assert lh.getsizeoflist(2, 1) == 0


def test_release():
    assert lh.getsizeoflist(1, 0) == -1
    assert lh.deallocatelist(1, 0) == 1
    lh.int_appendscalar2list(1, 5, 0)
    assert lh.deallocatelist(1, 0) == 0
    assert lh.getallocationstatus(1, 0) == 0
    assert lh.getsizeoflist(1, 0) == -1


@pytest.mark.parametrize("listid, flag", [(4, 0), (0, 1), (1, 3), (2, -1)])
def test_pair_that_names_no_list(listid, flag):
    assert lh.getsizeoflist(listid, flag) == -1
    assert lh.getallocationstatus(listid, flag) == 0
    assert lh.allocatelist(listid, flag, 5) == 0
    assert lh.deallocatelist(listid, flag) == 0


@pytest.mark.parametrize("listid", [0, 4])
def test_append_and_copy_to_no_list(listid):
    assert lh.int_appendscalar2list(listid, 3, 0) == 0
    assert lh.real_appendarray2list(listid, [1.0], 0) == 0
    buf = np.full(2, 9, dtype=np.int32)
    copy, ierror = lh.int_getcopyoflist(listid, buf)
    assert ierror == -1 and copy.tolist() == [9, 9]


def test_copy_of_absent_list_leaves_the_buffer():
    buf = np.full(3, 2.5)
    copy, ierror = lh.real_getcopyoflist(1, buf)
    assert ierror == -1 and copy.tolist() == [2.5] * 3


def test_copy_shorter_than_the_list_is_returned():
    lh.int_appendarray2list(1, [4, 5, 6], 0)
    buf = np.zeros(2, dtype=np.int32)
    copy, ierror = lh.int_getcopyoflist(1, buf)
    assert ierror == 0 and copy is not buf and copy.tolist() == [4, 5] and buf.tolist() == [0, 0]
    copy, ierror = lh.int_getcopyoflist(1, buf, overwrite_copy=1)
    assert copy is buf and buf.tolist() == [4, 5]
    copy, ierror = lh.int_getcopyoflist(1, [0, 0, 0, 0])   # a list serves; free entries hold the fill value
    assert copy.dtype == np.int32 and copy.tolist() == [4, 5, 6, 2147483647]


@pytest.mark.parametrize("run, appended", [((1, 2), False), ((2, 3), False), ((1, 2, 3), False),
                                           ((2, 1), True), ((3, 4), True), ((), False)])
def test_unique_array_append_looks_for_the_whole_run(run, appended):
    lh.int_appendarray2list(1, [1, 2, 3], 0)
    iresult = lh.int_appendarray2list(1, np.array(run, dtype=np.int32), 1)
    assert iresult == (1 if appended else 0)
    assert contents("int", np.int32, 1, 3 + len(run), 0)[3:] == (list(run) if appended else [INT_FILL] * len(run))


def test_unique_array_append_repeats_single_values():
    lh.int_appendarray2list(1, [1, 2], 0)
    assert lh.int_appendarray2list(1, [2, 2, 5], 1) == 1
    assert lh.getsizeoflist(1, 0) == 5


def test_unique_append_of_the_fill_value_finds_the_free_entries():
    lh.real_appendscalar2list(1, 1.0, 0)
    assert lh.real_appendscalar2list(1, REAL_FILL, 1) == 0
    assert lh.getsizeoflist(1, 1) == 1


def test_unique_append_compares_exactly():
    lh.real_appendscalar2list(1, 0.1 + 0.2, 1)
    assert lh.real_appendscalar2list(1, 0.3, 1) == 1
    assert lh.getsizeoflist(1, 1) == 2


@pytest.mark.parametrize("bad", [np.nan, np.inf, -np.inf])
@pytest.mark.parametrize(
    "append, routine, argument, place",
    [
        (lambda v: lh.real_appendscalar2list(1, v, 1), "fAppendScalar2List, called by real_appendscalar2list",
         "scalar", 1),
        (lambda v: lh.real_appendarray2list(1, np.array([2.0, 3.0, v]), 1),
         "fAppendArray2List, called by real_appendarray2list", "array", 3),
    ],
)
def test_a_real_that_is_not_finite_is_refused_and_the_list_kept(append, routine, argument, place, bad):
    """A NaN equals no entry, so a unique append stored it again at every call, with no error."""
    lh.real_appendscalar2list(1, 2.0, 1)
    assert append(bad) == 0
    assert card_record() == (-2, f"{argument} not finite in {routine}.", [place, 0])

    assert contents("real", np.float64, 1, 2, -1.0) == [2.0, REAL_FILL]


def test_complex_values_equal_in_both_parts():
    fill = {"defval": CMPLX_FILL}
    assert [lh.cmplx_appendscalar2list(1, z, 1, **fill) for z in (1 + 1j, 1 - 1j, 1 + 1j)] == [1, 1, 0]
    assert lh.getsizeoflist(1, 2, defcmplx=CMPLX_FILL) == 2


def test_complex_defaults_are_the_fill_value():
    lh.cmplx_appendscalar2list(1, 1j, 0)
    lh.cmplx_appendscalar2list(1, 2j, 0)
    assert lh.getsizeoflist(1, 2) == 2


def test_foreign_free_value_grows_the_list_at_every_append():
    assert lh.int_appendscalar2list(1, 5, 0, allocinc=4, defval=0) == 1
    assert lh.int_appendscalar2list(1, 6, 0, allocinc=4, defval=0) == 1
    f = INT_FILL
    assert contents("int", np.int32, 1, 12, -1) == [f, f, f, f, 5, f, f, f, 6, f, f, f]


@pytest.mark.parametrize("allocinc", [0, -3])
def test_full_list_that_may_not_grow_is_left_alone(allocinc):
    lh.int_appendarray2list(1, [1, 2], 0, allocinc=2)
    assert lh.int_appendscalar2list(1, 3, 0, allocinc=allocinc) == 0
    assert contents("int", np.int32, 1, 3, -1) == [1, 2, -1]
    assert eh.errstat == -2
    assert eh.errstring.item().rstrip() == b"int_appendscalar2list: Work list is full and its growth step is not positive."

    assert eh.errintv.tolist() == [2, allocinc]


def test_absent_list_created_without_entries_takes_nothing():
    assert lh.real_appendarray2list(2, [1.0, 2.0], 0, allocinc=0) == 0
    assert lh.getallocationstatus(2, 1) == 1
    assert lh.getsizeoflist(2, 1) == 0
    assert eh.errstat == -2


def test_growth_beyond_the_largest_list_reports_no_memory():
    lh.allocatelist(1, 0, 1)
    lh.int_appendscalar2list(1, 5, 0)
    assert lh.int_appendscalar2list(1, 6, 0, allocinc=INT_FILL) == -5020
    assert lh.getsizeoflist(1, 0) == 1
    assert contents("int", np.int32, 1, 2, -1) == [5, -1]


def test_lists_are_no_attributes():
    assert not any(hasattr(lh, f"dyn{t}list{k}") for t in ("int", "real", "cmplx") for k in (1, 2, 3))


def test_lists_survive_the_job_end_release():
    lh.int_appendscalar2list(1, 5, 0)
    _qwelta.datahandling.deallocall()
    assert lh.getsizeoflist(1, 0) == 1


# ------------------------------------------------- appends against a model

class ListModel:
    """The appends value by value, as the lists define them: each value in the
    first entry equal to the free mark, a full list grown by allocinc fill values."""

    def __init__(self, fill):
        self.fill = fill
        self.entries = None

    def create(self, step):
        if self.entries is None:
            self.entries = [self.fill] * max(step, 0)

    def scalar(self, value, uniflag, step, mark):
        self.create(step)
        if uniflag == 1 and any(e == value for e in self.entries):
            return 0
        for i, e in enumerate(self.entries):
            if e == mark:
                self.entries[i] = value
                return 1
        if step < 1:
            return 0
        n = len(self.entries)
        self.entries += [self.fill] * step
        self.entries[n] = value
        return 1

    def array(self, values, uniflag, step, mark):
        self.create(step)
        if uniflag == 1:
            used = next((i for i, e in enumerate(self.entries) if e == self.fill), len(self.entries))
            head = self.entries[:used]
            m = len(values)
            if m == 0 or any(head[i:i + m] == list(values) for i in range(used - m + 1)):
                return 0
        iresult = 0
        for v in values:
            iresult = self.scalar(v, 0, step, mark)
            if iresult != 1:
                break
        return iresult


@pytest.mark.parametrize("flag, prefix, dtype, fill, values", TYPES)
@pytest.mark.parametrize("seed", range(3))
def test_appends_match_the_value_by_value_rule(flag, prefix, dtype, fill, values, seed):
    # Random runs of scalar and array appends with small growth steps, free
    # marks that are and are not the fill value, values equal to the fill
    # value or to the mark, and lists emptied in place: after every call the
    # result, the whole list and its length equal those of the model.
    rng = np.random.default_rng(seed)
    a, b, c = values
    foreign = dtype(a * 3)                       # a free mark no list is filled with
    pool = [a, b, c, fill, foreign]
    model = ListModel(fill)
    scalar = getattr(lh, f"{prefix}_appendscalar2list")
    array = getattr(lh, f"{prefix}_appendarray2list")
    for _ in range(120):
        step = int(rng.choice([1, 3, 4, 7]))
        mark = fill if rng.random() < 0.8 else foreign
        uniflag = int(rng.choice([0, 1, 2]))
        what = rng.random()
        if what < 0.4:
            v = pool[rng.integers(len(pool))]
            assert scalar(2, v, uniflag, allocinc=step, defval=mark) == model.scalar(v, uniflag, step, mark)
        elif what < 0.95:
            run = [pool[i] for i in rng.integers(len(pool), size=int(rng.integers(0, 12)))]
            got = array(2, np.array(run, dtype=dtype), uniflag, allocinc=step, defval=mark)
            assert got == model.array(run, uniflag, step, mark)
        else:
            lh.allocatelist(2, flag, 0)          # empties the list in place
            model.entries = [fill] * len(model.entries)
        n = len(model.entries)
        assert contents(prefix, dtype, 2, n + 2, a) == model.entries + [a, a]
        assert lh.getsizeoflist(2, flag) == next((i for i, e in enumerate(model.entries) if e == fill), n)


def test_array_append_after_foreign_fill_finds_no_free_entry():
    # A list filled with its own value has no entry equal to the default mark:
    # the array goes to grown entries, and the value-by-value rule puts each
    # value after the one before.
    assert lh.allocatelist(1, 0, 3, defint=5) == 0
    assert lh.int_appendarray2list(1, [1, 2, 3, 4], 0, allocinc=2) == 1
    assert contents("int", np.int32, 1, 8, -1) == [5, 5, 5, 1, 2, 3, 4, -1]
    # with the list's own value as the mark the values go into its entries
    assert lh.int_appendarray2list(1, [7, 8], 0, allocinc=2, defval=5) == 1
    assert contents("int", np.int32, 1, 8, -1) == [7, 8, 5, 1, 2, 3, 4, -1]


def test_array_append_stops_where_the_list_would_outgrow_32_bits():
    lh.allocatelist(1, 0, 2)
    assert lh.int_appendarray2list(1, [1, 2, 3], 0, allocinc=INT_FILL - 1) == -5020
    assert contents("int", np.int32, 1, 3, -1) == [1, 2, -1]


# ------------------------------------- "unless already there" after any change

def bits(values, dtype):
    """The stored bits of the values: tells -0.0 from 0.0, which == does not."""
    return np.array(values, dtype=dtype).tobytes()


class ChangedListModel(ListModel):
    """ListModel with the other changes a host makes between appends."""

    def allocate(self, le, value):
        if self.entries is None:
            self.entries = [value] * max(le, 0)
            return 0
        self.entries = [value] * len(self.entries)
        return 5014

    def release(self):
        present = self.entries is not None
        self.entries = None
        return 0 if present else 1


# per type: a value no list is filled with, zero, and its negative
SIGNED_ZEROS = {0: (0, 0), 1: (0.0, -0.0), 2: (0j, complex(-0.0, 0.0))}


@pytest.mark.parametrize("flag, prefix, dtype, fill, values", TYPES)
@pytest.mark.parametrize("listid", [1, 2, 3])
def test_unique_appends_after_every_kind_of_change_match_a_scanning_model(flag, prefix, dtype, fill, values,
                                                                         listid):
    # Long runs of flagged appends of new and held values (lists of several
    # hundred distinct entries), between them plain and array appends, free
    # marks other than the fill value (which overwrite held entries), the list
    # emptied with or without its own fill value, released, and created anew.
    # After every call the result and the whole list, bit for bit, equal those
    # of a model that scans the list for every value.
    rng = np.random.default_rng(listid)
    zero, minus_zero = SIGNED_ZEROS[flag]
    foreign = dtype(values[0] * 3)
    model = ChangedListModel(fill)
    scalar = getattr(lh, f"{prefix}_appendscalar2list")
    array = getattr(lh, f"{prefix}_appendarray2list")
    fresh = iter(range(1, 10**6))
    seen = [values[1]]

    def pick():
        r = rng.random()
        if r < 0.35:
            v = dtype(next(fresh) * (1 if flag != 2 else 1 + 1j))
            seen.append(v)
            return v
        if r < 0.85:
            return seen[rng.integers(len(seen))]
        return [fill, foreign, zero, minus_zero][rng.integers(4)]

    for _ in range(700):
        what = rng.random()
        step = int(rng.choice([1, 5, 50]))
        mark = fill if rng.random() < 0.9 else [foreign, zero, seen[rng.integers(len(seen))]][rng.integers(3)]
        if what < 0.6:
            v = pick()
            uniflag = 1 if rng.random() < 0.85 else 0
            assert scalar(listid, v, uniflag, allocinc=step, defval=mark) == model.scalar(v, uniflag, step, mark)
        elif what < 0.9:
            run = [pick() for _ in range(int(rng.integers(0, 4)))]
            if model.entries and rng.random() < 0.5:      # often a run the list holds, or held before
                start = int(rng.integers(len(model.entries)))
                run = model.entries[start:start + int(rng.integers(1, 5))]
            uniflag = int(rng.random() < 0.7)
            got = array(listid, np.array(run, dtype=dtype), uniflag, allocinc=step, defval=mark)
            assert got == model.array(run, uniflag, step, mark)
        elif what < 0.95:
            own = [fill, minus_zero, seen[rng.integers(len(seen))]][rng.integers(3)]
            le = int(rng.integers(0, 20))
            assert lh.allocatelist(listid, flag, le, **{("defint", "defreal", "defcmplx")[flag]: own}) == \
                model.allocate(le, own)
        else:
            assert lh.deallocatelist(listid, flag) == model.release()
        if model.entries is None:
            assert lh.getallocationstatus(listid, flag) == 0
            continue
        n = len(model.entries)
        assert bits(contents(prefix, dtype, listid, n, values[0]), dtype) == bits(model.entries, dtype)


@pytest.mark.parametrize("flag, prefix, dtype, fill, values", TYPES)
def test_an_overwritten_entry_is_no_longer_held(flag, prefix, dtype, fill, values):
    """A free mark other than the fill value overwrites a held entry: afterwards a flagged append of the old
    value is taken and one of the new value is not, as a scan of the list finds."""
    a, b, c = values
    scalar = getattr(lh, f"{prefix}_appendscalar2list")
    array = getattr(lh, f"{prefix}_appendarray2list")
    assert array(1, np.array([a, b, c], dtype=dtype), 0) == 1
    assert scalar(1, b, 1) == 0 and array(1, np.array([b, c], dtype=dtype), 1) == 0
    foreign = dtype(a * 3)
    assert scalar(1, foreign, 0, defval=b) == 1                    # b's entry now holds foreign
    assert contents(prefix, dtype, 1, 4, 0)[:3] == [a, foreign, c]
    assert array(1, np.array([b, c], dtype=dtype), 1) == 1         # the run (b, c) is gone: appended
    assert array(1, np.array([foreign, c], dtype=dtype), 1) == 0   # the run (foreign, c) is there
    assert scalar(1, foreign, 1) == 0
    assert scalar(1, b, 1) == 0                                    # held again at position 4
    assert contents(prefix, dtype, 1, 6, 0) == [a, foreign, c, b, c, fill]


@pytest.mark.parametrize("flag, prefix, dtype", [(1, "real", np.float64), (2, "cmplx", np.complex128)])
@pytest.mark.parametrize("first, second", [(0.0, -0.0), (-0.0, 0.0)])
def test_zero_and_minus_zero_are_one_value(flag, prefix, dtype, first, second):
    scalar = getattr(lh, f"{prefix}_appendscalar2list")
    array = getattr(lh, f"{prefix}_appendarray2list")
    x, y = (first, second) if flag == 1 else (complex(first, second), complex(second, first))
    assert scalar(1, x, 1) == 1 and scalar(1, y, 1) == 0
    assert bits(contents(prefix, dtype, 1, 1, 1), dtype) == bits([x], dtype)   # the first sign is kept
    assert array(1, np.array([1, y], dtype=dtype), 0) == 1
    assert array(1, np.array([1, x], dtype=dtype), 1) == 0
    # a list emptied with a signed zero as its own fill value holds either zero
    assert lh.allocatelist(2, flag, 3, **{("defreal", "defcmplx")[flag - 1]: y}) == 0
    assert scalar(2, x, 1) == 0


def test_a_complex_value_with_a_nan_part_equals_no_entry():
    """As a scan finds: such a value is appended at every flagged append."""
    z = complex(np.nan, 1.0)
    assert [lh.cmplx_appendscalar2list(1, z, 1) for _ in range(3)] == [1, 1, 1]
    assert lh.cmplx_appendarray2list(1, np.array([z]), 1) == 1
    assert lh.getsizeoflist(1, 2) == 4
    assert lh.cmplx_appendscalar2list(1, complex(2.0, 1.0), 1) == 1
    assert lh.cmplx_appendscalar2list(1, complex(2.0, 1.0), 1) == 0


@pytest.mark.parametrize("run", [[7] * 3, [7] * 10, [7] * 11, [7] * 10 + [8], [8] + [7] * 10, [8, 7, 7, 8],
                                 [7, 8] + [7] * 9, [7] * 4 + [8] + [7] * 4])
def test_unique_run_in_stretches_of_one_value(run):
    """Windows inside a stretch of equal entries are alike; each run is found where a scan finds it, asked
    after shorter and longer runs of the same length have been asked."""
    held = [7] * 10 + [8] + [7] * 10
    model = ListModel(INT_FILL)
    for asked in ([7] * len(run), list(run)):
        lh.deallocatelist(1, 0)
        model.entries = None
        assert lh.int_appendarray2list(1, held, 0) == model.array(held, 0, 500, INT_FILL)
        assert lh.int_appendarray2list(1, np.array([7] * len(run), dtype=np.int32), 1) == \
            model.array([7] * len(run), 1, 500, INT_FILL)
        assert lh.int_appendarray2list(1, np.array(asked, dtype=np.int32), 1) == model.array(asked, 1, 500, INT_FILL)
        assert contents("int", np.int32, 1, 60, -1) == model.entries[:60]
