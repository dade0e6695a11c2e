"""Search, merge, ordering and scalar utilities of `utility`."""
import numpy as np
import pytest

import _qwelta
from error_support import card_record

u = _qwelta.utility
HUGE = 1.7976931348623157e308
INTFILL = 2147483647
NAN = float("nan")


def ints(values):
    return np.array(values, dtype=np.int32)


# ---- exclusion, pairs, locations ----------------------------------------------------

@pytest.mark.parametrize(
    "a, sub, expected",
    [
        ([5, 6, 7, 6], [6], [1, 3, -1, -1]),
        ([5, 6, 7, 6], [], [1, 2, 3, 4]),
        ([5, 6, 7, 6], [7, 5, 6], [-1, -1, -1, -1]),
        ([1, 2, 3], [9, 2], [1, 3, -1]),
    ],
)
def test_indices_excluding_sub_array(a, sub, expected):
    np.testing.assert_array_equal(u.getindicesexcludingsubarray(ints(a), ints(sub)), expected)


@pytest.mark.parametrize(
    "name, a, b, expected",
    [
        ("real_getpairs", [1.0, 2.0], [2.0, 2.0], [-1, 1]),
        ("real_getpairs", [5.0, 3.0, -0.0], [0.0, 7.0, 3.0], [-1, 3, 1]),
        ("int_getpairs", ints([4, 5, 6]), ints([6, 4, 4]), [2, -1, 1]),
    ],
)
def test_pairs(name, a, b, expected):
    np.testing.assert_array_equal(getattr(u, name)(a, b), expected)


@pytest.mark.parametrize(
    "name, sub, array, expected",
    [
        ("int_findsubarray", ints([2, 3]), ints([1, 2, 3, 2, 3]), 2),
        ("int_findsubarray", ints([3, 4]), ints([1, 2, 3, 2, 3]), -1),
        ("int_findsubarray", ints([1, 2, 3, 4]), ints([1, 2, 3]), -1),   # longer than the array
        ("int_findsubarray", ints([]), ints([1, 2, 3]), 1),              # empty: found at 1
        ("int_findsubarray", ints([3]), ints([1, 2, 3]), 3),
        ("real_findsubarray", [0.5, 1.5], [0.5, 2.5, 0.5], -1),
        ("real_findsubarray", [2.0, -0.0], [1.0, 2.0, 0.0], 2),
        ("cmplx_findsubarray", [1 + 2j, 3j], [1 + 3j, 3j, 1 + 2j, 3j], 3),
        ("cmplx_findsubarray", [1 + 2j], [1 - 2j, 2 + 1j], -1),
    ],
)
def test_find_sub_array(name, sub, array, expected):
    assert getattr(u, name)(sub, array) == expected


@pytest.mark.parametrize(
    "name, element, array, expected",
    [
        ("int_findlocation", 3, ints([1, 3, 3]), 2),
        ("int_findlocation", 4, ints([1, 3, 3]), -1),
        ("int_findlocation", 4, ints([]), -1),
        ("real_findlocation", 2.0, [1.0, 3.0], -1),
        ("real_findlocation", 0.0, [1.0, -0.0], 2),
        ("cmplx_findlocation", 2 - 1j, [2 + 1j, 2 - 1j], 2),
        ("cmplx_findlocation", 2.0, [2 + 1j], -1),
    ],
)
def test_find_location(name, element, array, expected):
    assert getattr(u, name)(element, array) == expected


@pytest.mark.parametrize("name", ["int_findlocation", "real_findlocation", "cmplx_findlocation"])
def test_not_found_value_is_the_callers(name):
    assert getattr(u, name)(7, np.array([1, 2], dtype=np.int32), notfound=0) == 0
    assert getattr(u, name.replace("location", "subarray"))([7], np.array([1, 2]), notfound=-99) == -99


# ---- merge and ordering ----------------------------------------------------------------

@pytest.mark.parametrize(
    "x, y, expected",
    [
        ([1.0, 2.0], [2.0, 3.0], [1.0, 3.0, 2.0, HUGE]),
        ([0.0, 5.0], [5.0], [5.0, 0.0, HUGE]),
        ([5.0], [0.0, 5.0], [5.0, 0.0, HUGE]),
        ([4.0, 7.0], [4.0, 7.0], [4.0, 7.0, HUGE, HUGE]),
        ([1.0, 1.0, 2.0], [3.0], [1.0, 1.0, 2.0, 3.0]),        # repeats of one vector stay
        ([0.0, 2.0], [2.0, 3.0], [2.0, 3.0, 0.0, HUGE]),        # the common 2 takes the zero's place
        ([], [], []),
    ],
)
def test_real_merge(x, y, expected):
    np.testing.assert_array_equal(u.real_getmerged(np.array(x), np.array(y)), expected)


def test_int_merge_and_given_fill_value():
    np.testing.assert_array_equal(u.int_getmerged(ints([1, 2]), ints([2, 3])), [1, 3, 2, INTFILL])
    np.testing.assert_array_equal(u.int_getmerged(ints([0, 5]), ints([5])), [5, 0, INTFILL])
    np.testing.assert_array_equal(u.real_getmerged([1.0], [1.0], defval=-1.0), [1.0, -1.0])
    np.testing.assert_array_equal(u.int_getmerged(ints([3]), ints([3]), defval=-7), [3, -7])


@pytest.mark.parametrize("name", ["real_getcontinuous", "int_getcontinuous"])
@pytest.mark.parametrize("sflag, expected", [(0, [2, 4, 3, 1]), (1, [2, 4, 3, 1]), (-1, [1, 3, 2, 4])])
def test_ordering_permutation_cases(name, sflag, expected):
    iloc = getattr(u, name)([3, 1, 2, 1], sflag)
    assert iloc.dtype == np.int32
    np.testing.assert_array_equal(iloc, expected)


@pytest.mark.parametrize("seed", [0, 1, 2])
def test_ordering_permutation_is_stable_against_numpy(seed):
    rng = np.random.default_rng(seed)
    x = rng.integers(-3, 4, size=25).astype(np.float64)
    np.testing.assert_array_equal(u.real_getcontinuous(x, 0), np.argsort(x, kind="stable") + 1)
    np.testing.assert_array_equal(u.real_getcontinuous(x, -1), np.argsort(-x, kind="stable") + 1)
    xi = x.astype(np.int32)
    np.testing.assert_array_equal(u.int_getcontinuous(xi, -1), np.argsort(-xi, kind="stable") + 1)




# ---- scalar utilities ---------------------------------------------------------------------

@pytest.mark.parametrize(
    "name, x, low, up, expected",
    [
        ("real_bounded", 1.0, 1.0, 2.0, 1),
        ("real_bounded", 2.0, 1.0, 2.0, 1),
        ("real_bounded", 2.5, 1.0, 2.0, 0),
        ("real_bounded", -1e300, -1e300, 1e300, 1),
        ("int_bounded", -3, -3, -3, 1),
        ("int_bounded", 0, 1, 5, 0),
    ],
)
def test_bounded(name, x, low, up, expected):
    assert getattr(u, name)(x, low, up) == expected


@pytest.mark.parametrize(
    "name, a, b", [("int_swap", 3, -4), ("real_swap", 0.5, np.inf), ("cmplx_swap", 1 + 2j, -3j)]
)
def test_swap(name, a, b):
    assert getattr(u, name)(a, b) == (b, a)


@pytest.mark.parametrize(
    "call, expected",
    [
        (lambda: u.int_inc(5), 6),
        (lambda: u.int_inc(5, -7), -2),
        (lambda: u.real_inc(1.5), 2.5),
        (lambda: u.real_inc(1.5, step=0.25), 1.75),
    ],
)
def test_increment(call, expected):
    assert call() == expected


@pytest.mark.parametrize(
    "kind, scalar, values, n, every, some",
    [
        # n = 0 reads nothing (a declared extent of 0 still takes one element)
        ("real", 1.0, [5.0], 0, 1, 0),
        ("real", 1.0, [1.0, 1.0], 2, 1, 1),
        ("real", 1.0, [1.0, 2.0], 2, 0, 1),
        ("real", 3.0, [1.0, 2.0], 2, 0, 0),
        ("int", 4, [4, 4, 4], 3, 1, 1),
        ("int", 4, [5, 4], 2, 0, 1),
        ("int", 4, [4], 0, 1, 0),
    ],
)
def test_list_membership(kind, scalar, values, n, every, some):
    lst = np.array(values, dtype=np.float64 if kind == "real" else np.int32)
    assert getattr(u, f"{kind}_exlist")(scalar, lst, n) == every
    assert getattr(u, f"{kind}_inlist")(scalar, lst, n) == some


@pytest.mark.parametrize("a", [0, 1])
@pytest.mark.parametrize("b", [0, 1])
def test_logical_operators(a, b):
    assert u.logical_nand(a, b) == int(not (a and b))
    assert u.logical_xor(a, b) == int(a != b)
    assert u.logical_nor(a, b) == int(not (a or b))


# ---- real arguments that are not finite ------------------------------------------------

# (call with the bad value v in place, routine that refuses, routine called, argument, place of v in it, zero
# result)
NOT_FINITE = [
    (lambda v: u.real_findlocation(v, [1.0, 2.0]), "fFindLocation", "real_findlocation", "element", 1, 0),
    (lambda v: u.real_findlocation(2.0, [1.0, 2.0, v]), "fFindLocation", "real_findlocation", "array", 3, 0),
    (lambda v: u.real_findsubarray([1.0, v], [1.0, 2.0, 3.0]), "fFindSubArray", "real_findsubarray", "subarray", 2,
     0),
    (lambda v: u.real_findsubarray([2.0], [v, 2.0, 3.0]), "fFindSubArray", "real_findsubarray", "array", 1, 0),
    (lambda v: u.real_getpairs([1.0, v], [2.0, 1.0]), "fGetPairs", "real_getpairs", "a", 2, [0, 0]),
    (lambda v: u.real_getpairs([1.0, 2.0], [v, 1.0]), "fGetPairs", "real_getpairs", "b", 1, [0, 0]),
    (lambda v: u.real_getcontinuous([3.0, 1.0, v, 2.0], 0), "fGetContinuous", "real_getcontinuous", "xarr", 3,
     [0, 0, 0, 0]),
    (lambda v: u.real_getcontinuous([v, 1.0], -1), "fGetContinuous", "real_getcontinuous", "xarr", 1, [0, 0]),
    (lambda v: u.real_bounded(v, 0.0, 1.0), "fBounded", "real_bounded", "x", 1, 0),
    (lambda v: u.real_bounded(0.5, v, 1.0), "fBounded", "real_bounded", "xlow", 1, 0),
    (lambda v: u.real_bounded(0.5, 0.0, v), "fBounded", "real_bounded", "xup", 1, 0),
    (lambda v: u.real_exlist(v, [1.0, 1.0], 2), "fExList", "real_exlist", "scalar", 1, 0),
    (lambda v: u.real_exlist(1.0, [1.0, v], 2), "fExList", "real_exlist", "list", 2, 0),
    (lambda v: u.real_inlist(v, [1.0, 2.0], 2), "fInList", "real_inlist", "scalar", 1, 0),
    (lambda v: u.real_inlist(1.0, [1.0, v], 2), "fInList", "real_inlist", "list", 2, 0),
]


@pytest.mark.parametrize("bad", [NAN, np.inf, -np.inf])
@pytest.mark.parametrize("call, routine, called, argument, place, zero", NOT_FINITE)
def test_a_real_that_is_not_finite_is_refused(call, routine, called, argument, place, zero, bad):
    """A NaN equals nothing and an infinity compares as a number: each gave a plausible
    position, pairing, order or flag with no error."""
    _qwelta.errorhandling.rsxerr(1)
    result = call(bad)
    np.testing.assert_array_equal(result, zero)
    assert card_record() == (-2, f"{argument} not finite in {routine}, called by {called}.", [place, 0])
    _qwelta.errorhandling.rsxerr(1)


@pytest.mark.parametrize("bad", [NAN, np.inf, -np.inf])
def test_copies_carry_a_value_that_is_not_finite(bad):
    """Swap and copy move values: what is not finite comes out as it went in."""
    _qwelta.errorhandling.rsxerr(1)
    a, b = u.real_swap(0.5, bad)
    np.testing.assert_array_equal([a, b], [bad, 0.5])
    np.testing.assert_array_equal(u.real_vectorcopy([1.0, bad, 2.0]), [1.0, bad, 2.0])
    assert int(_qwelta.errorhandling.errstat) == 0
