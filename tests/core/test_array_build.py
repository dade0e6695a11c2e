"""Array construction, filling, packing and reordering utilities of `utility`."""
import numpy as np
import pytest

import _qwelta

u = _qwelta.utility
eh = _qwelta.errorhandling
HUGE = 1.7976931348623157e308


@pytest.fixture
def errors():
    """A cleared error record; yields a reader of (errstat, message)."""
    eh.rsxerr(1)

    def recorded():
        text = np.asarray(eh.errstring).tobytes().rstrip(b" \0").decode()
        return int(eh.errstat), text

    yield recorded
    eh.rsxerr(1)


def fortran(values, dtype=np.float64):
    return np.asfortranarray(np.array(values, dtype=dtype))


# ---- special matrices and vectors -------------------------------------------------

@pytest.mark.parametrize("n", [1, 3, 4])
@pytest.mark.parametrize("k", [-4, -3, -1, 0, 1, 2, 3])
def test_eye_matrix_puts_ones_on_diagonal_k(n, k):
    np.testing.assert_array_equal(u.geteyematrix(n, k), np.eye(n, k=k))


def test_special_matrices_and_index_vector():
    np.testing.assert_array_equal(u.geteyematrix(3), np.eye(3))
    np.testing.assert_array_equal(u.getidentitymatrix(4), np.eye(4))
    np.testing.assert_array_equal(u.getscalarmatrix(3, -2.5), -2.5 * np.eye(3))
    idx = u.getindexvector(5)
    assert idx.dtype == np.int32
    np.testing.assert_array_equal(idx, [1, 2, 3, 4, 5])


@pytest.mark.parametrize(
    "a, b, n, endpoint, expected",
    [
        (0.0, 1.0, 5, 1, [0.0, 0.25, 0.5, 0.75, 1.0]),
        (0.0, 1.0, 5, 0, [0.0, 0.2, 0.4, 0.6, 0.8]),
        (2.0, -2.0, 3, 1, [2.0, 0.0, -2.0]),
        (3.0, 7.0, 1, 1, [3.0]),   # a single point is the start, not 0/0
        (3.0, 7.0, 1, 0, [3.0]),
        (3.0, 7.0, 0, 1, []),
    ],
)
def test_linspace(a, b, n, endpoint, expected):
    x = u.linspace(a, b, n, endpoint)
    assert x.shape == (n,)
    np.testing.assert_allclose(x, expected, rtol=0, atol=1e-15)


def test_linspace_includes_the_end_point_by_default():
    np.testing.assert_allclose(u.linspace(-1.0, 1.0, 9), np.linspace(-1.0, 1.0, 9), rtol=0, atol=1e-15)


ZERO_FAMILY = [
    ("inivectorwithzeros", (4,)),
    ("inimatrixwithzeros", (2, 3)),
    ("ini3darraywithzeros", (2, 1, 3)),
    ("ini4darraywithzeros", (2, 3, 1, 2)),
    ("ini5darraywithzeros", (1, 2, 3, 2, 1)),
    ("ini6darraywithzeros", (2, 1, 2, 1, 2, 3)),
    ("inimaxdarraywithzeros", (2, 1, 2, 3, 1, 2, 2)),
]


@pytest.mark.parametrize("name, shape", ZERO_FAMILY)
def test_zero_array_family(name, shape):
    a = getattr(u, name)(*shape)
    assert a.shape == shape and a.dtype == np.float64
    assert a.flags.f_contiguous
    assert not a.any()


RANK_NAMES = ["vector", "matrix", "3darray", "4darray", "5darray", "6darray", "7darray"]
SHAPES = [(5,), (2, 3), (2, 3, 2), (1, 2, 3, 2), (2, 1, 2, 1, 3), (2, 2, 1, 2, 1, 2), (1, 2, 1, 2, 2, 1, 3)]


@pytest.mark.parametrize("prefix, dtype, value", [("real", np.float64, -1.25), ("int", np.int32, 7)])
@pytest.mark.parametrize("rank", range(1, 8))
def test_fill_family_returns_the_filled_array(prefix, dtype, value, rank):
    fill = getattr(u, f"{prefix}_fill{RANK_NAMES[rank - 1]}withscalar")
    a = np.zeros(SHAPES[rank - 1], dtype=dtype, order="F")
    r = fill(a, value)
    assert r is not a and not a.any()                       # a copy by default
    assert r.shape == a.shape and r.dtype == dtype and (r == value).all()
    assert fill(a, value, overwrite_a=1) is a and (a == value).all()


def test_fill_family_accepts_lists_c_ordered_and_empty_arrays():
    c_order = np.zeros((2, 3))
    r = u.real_fillmatrixwithscalar(c_order, 2.0)
    assert r.shape == (2, 3) and (r == 2.0).all() and not c_order.any()
    assert u.int_fillvectorwithscalar([1, 2, 3], 4).tolist() == [4, 4, 4]
    assert u.real_fillmatrixwithscalar(np.zeros((0, 3), order="F"), 1.0).shape == (0, 3)


# ---- copies, flips, joins -----------------------------------------------------------

@pytest.mark.parametrize(
    "name, values",
    [
        ("int_vectorcopy", np.array([3, -1, 7], dtype=np.int32)),
        ("real_vectorcopy", np.array([0.5, np.inf, -2.0])),
        ("real_vectorcopy", np.array([0.5, 1.25, -2.0])),
        ("cmplx_vectorcopy", np.array([1 + 2j, -3j, 4.0])),
    ],
)
def test_vector_copies(name, values):
    b = getattr(u, name)(values)
    assert b.dtype == values.dtype
    np.testing.assert_array_equal(b, values)


def test_matrix_copy_and_flips():
    a = fortran(np.arange(1.0, 13.0).reshape(3, 4))
    np.testing.assert_array_equal(u.matrixcopy(a), a)
    np.testing.assert_array_equal(u.vectorflip([1.0, 2.0, 3.0, 4.0]), [4.0, 3.0, 2.0, 1.0])
    np.testing.assert_array_equal(u.matrixflip(a, 0), np.flipud(a))
    np.testing.assert_array_equal(u.matrixflip(a, 5), np.flipud(a))
    np.testing.assert_array_equal(u.matrixflip(a, -1), np.fliplr(a))


@pytest.mark.parametrize(
    "nsub, tail, expected, slice_",
    [
        (2, 1, [4.0, 5.0], [4, 5]),
        (2, 0, [1.0, 2.0], [1, 2]),
        (5, 1, [1.0, 2.0, 3.0, 4.0, 5.0], [1, 5]),
        (5, 0, [1.0, 2.0, 3.0, 4.0, 5.0], [1, 5]),
        (6, 1, [1.0] * 6, [-1, -1]),
        (6, 0, [1.0] * 6, [-1, -1]),
    ],
)
def test_get_sub_array(nsub, tail, expected, slice_):
    sub, subslice = u.getsubarray([1.0, 2.0, 3.0, 4.0, 5.0], nsub, tail=tail)
    np.testing.assert_array_equal(sub, expected)
    np.testing.assert_array_equal(subslice, slice_)


def test_get_sub_array_takes_the_tail_by_default():
    sub, subslice = u.getsubarray([1.0, 2.0, 3.0], 1)
    assert sub.tolist() == [3.0] and subslice.tolist() == [3, 3]


def test_symmetrize_completes_a_triangle():
    lower = fortran([[1.0, 0.0, 0.0], [2.0, 3.0, 0.0], [4.0, 0.0, 6.0]])
    expected = lower + lower.T - np.diag(np.diag(lower))
    np.testing.assert_array_equal(u.symmetrize(lower), expected)
    # (3, 2) and (2, 3) both zero stay zero; a not-a-number counts as non-zero.
    lu = fortran([[1.0, np.nan], [5.0, 2.0]])
    np.testing.assert_array_equal(u.symmetrize(lu), [[1.0, np.nan], [5.0, 2.0]])


A23 = fortran([[1.0, 2.0, 3.0], [4.0, 5.0, 6.0]])


@pytest.mark.parametrize(
    "b, ctype, expected",
    [
        (fortran([[7.0, 8.0, 9.0]]), 1, np.vstack([A23, [[7.0, 8.0, 9.0]]])),
        (fortran([[7.0], [8.0]]), 0, np.hstack([A23, [[7.0], [8.0]]])),
        (fortran([[7.0, 8.0]]), 2, np.zeros((4, 1))),
    ],
)
def test_matrix_concatenation(b, ctype, expected, errors):
    np.testing.assert_array_equal(u.matrixconcatenation(A23, b, ctype), expected)
    assert errors()[0] == 0


@pytest.mark.parametrize(
    "b, ctype, shape",
    [
        (np.ones((1, 4), order="F"), 1, (3, 3)),   # b wider than a: would write past ab
        (np.ones((1, 2), order="F"), 1, (3, 3)),
        (np.ones((3, 1), order="F"), 0, (2, 4)),   # b taller than a
    ],
)
def test_matrix_concatenation_with_mismatched_extents_records_error(b, ctype, shape, errors):
    ab = u.matrixconcatenation(A23, b, ctype)
    assert ab.shape == shape and not ab.any()
    assert errors() == (-2, "Matrix extents do not fit the concatenation, called by matrixconcatenation!")


# ---- sorting by mask ----------------------------------------------------------------

def test_vector_sort_copies_the_masked_entries_only(errors):
    a = np.array([10.0, 20.0, 30.0])
    r = u.vectorsort(a, [1.0, 2.0, 3.0], np.array([3, 1, 3], dtype=np.int32))
    np.testing.assert_array_equal(r, [1.0, 20.0, 3.0])
    assert a.tolist() == [10.0, 20.0, 30.0]
    assert u.vectorsort(a, [1.0, 2.0, 3.0], [3, 1, 3], overwrite_a=1) is a
    np.testing.assert_array_equal(a, [1.0, 20.0, 3.0])
    assert u.vectorsort([10.0, 20.0, 30.0], [1.0, 2.0, 3.0], [2, 2, 2]).tolist() == [10.0, 2.0, 30.0]
    assert errors()[0] == 0


def test_matrix_sort_copies_whole_columns():
    a = np.zeros((2, 3))   # C-ordered input is accepted and copied
    b = fortran([[1.0, 2.0, 3.0], [4.0, 5.0, 6.0]])
    r = u.matrixsort(a, b, np.array([3, 1, 3], dtype=np.int32))
    np.testing.assert_array_equal(r, [[1.0, 0.0, 3.0], [4.0, 0.0, 6.0]])
    assert r.flags.f_contiguous and not a.any()


@pytest.mark.parametrize(
    "alen, mask",
    [
        (3, [0, 1, 2]),
        (3, [1, -4, 2]),
        (3, [1, 2, 4]),   # beyond b
        (2, [1, 3, 2]),   # within b, beyond a
    ],
)
def test_sort_masks_outside_the_arrays_record_error(alen, mask, errors):
    mask = np.array(mask, dtype=np.int32)
    assert (u.vectorsort(np.full(alen, 9.0), [1.0, 2.0, 3.0], mask) == 9.0).all()
    assert errors() == (-2, "Sort mask points outside the array, called by vectorsort! Nothing is copied.")

    eh.rsxerr(1)
    am = u.matrixsort(np.full((2, alen), 9.0, order="F"), np.ones((2, 3), order="F"), mask)
    assert (am == 9.0).all()
    assert errors()[0] == -2


# ---- splits ---------------------------------------------------------------------------

def test_vector_split():
    b = u.vectorsplit(np.arange(1.0, 10.0), 3)
    np.testing.assert_array_equal(b, np.arange(1.0, 10.0).reshape((3, 3), order="F"))
    np.testing.assert_array_equal(u.vectorsplit(np.arange(1.0, 11.0), 3), -np.ones((3, 3)))
    assert u.vectorsplit(np.arange(1.0, 11.0), 0).size == 0


@pytest.mark.parametrize("call", [
    lambda: u.getindexvector(2**31 - 1),                  # would count its index past the largest 32-bit value
    lambda: u.vectorsplit(np.zeros(0), 2**31 - 1),         # (0, 2**31 - 1): nothing to store, but as many columns
    lambda: u.geteyematrix(2**31 - 1),
])
def test_extents_at_the_32_bit_limit_are_refused_before_allocation(call):
    with pytest.raises(ValueError, match="array extent out of the 32-bit range"):
        call()


def test_matrix_split():
    a = fortran(np.arange(1.0, 13.0).reshape(6, 2))
    b = u.matrixsplit(a, 3)
    assert b.shape == (2, 2, 3)
    for q in range(3):
        np.testing.assert_array_equal(b[:, :, q], a[2 * q:2 * q + 2, :])
    np.testing.assert_array_equal(u.matrixsplit(a, 4), -np.ones((1, 2, 4)))
    assert u.matrixsplit(a, 0).size == 0


# ---- off-diagonals, packing and unpacking -------------------------------------------

def test_fill_matrix_off_diagonals_lower_only():
    a = np.full((3, 3), 9.0, order="F")
    r = u.fillmatrixoffdiagonals(a, [1.0, 2.0, 3.0])
    np.testing.assert_array_equal(r, [[9.0, 9.0, 9.0], [1.0, 9.0, 9.0], [2.0, 3.0, 9.0]])
    assert (a == 9.0).all()
    assert u.fillmatrixoffdiagonals(a, [1.0, 2.0, 3.0], overwrite_a=1) is a
    np.testing.assert_array_equal(a, r)


def test_fill_matrix_off_diagonals_equal_halves_give_a_symmetric_matrix():
    x = np.arange(1.0, 7.0)
    a = u.fillmatrixoffdiagonals(np.zeros((4, 4)), np.concatenate([x, x]))
    np.testing.assert_array_equal(a, a.T)
    assert sorted(a[np.tril_indices(4, -1)].tolist()) == x.tolist()   # every value once
    assert not np.diag(a).any()


@pytest.mark.parametrize("k", [0, 2, 4, 5])
def test_fill_matrix_off_diagonals_with_too_few_values_records_error(k, errors):
    a = u.fillmatrixoffdiagonals(np.full((3, 3), 9.0, order="F"), np.ones(k))
    assert (a == 9.0).all()
    assert errors() == (-2, "Too few values for the off-diagonals, called by fillmatrixoffdiagonals!")


LIST = np.array([3.0, 1.0, 4.0, 1.0, 5.0, 9.0, 3.0])
COMPARE = {1: np.less, 2: np.less_equal, 3: np.equal, 4: np.greater_equal, 5: np.greater, 6: np.not_equal}


@pytest.mark.parametrize("cflag", [1, 2, 3, 4, 5, 6])
def test_packed_list_keeps_matching_entries_in_order(cflag):
    with np.errstate(invalid="ignore"):
        hits = LIST[COMPARE[cflag](LIST, 3.0)]
    expected = np.full(7, -9.0)
    expected[: hits.size] = hits
    np.testing.assert_array_equal(u.getpackedlist(LIST, 3.0, -9.0, cflag, 7), expected)


@pytest.mark.parametrize("cflag, npack", [(0, 7), (7, 7), (6, 4)])
def test_packed_list_stays_padding(cflag, npack):
    np.testing.assert_array_equal(u.getpackedlist(LIST, 3.0, -9.0, cflag, npack), np.full(npack, -9.0))


@pytest.mark.parametrize("bad", [np.nan, np.inf, -np.inf])
@pytest.mark.parametrize("cflag", [1, 3, 6])
@pytest.mark.parametrize("argument, place", [("list", 1), ("list", 4), ("list", 7), ("condition", 1)])
def test_packed_list_refuses_a_value_that_is_not_finite(argument, place, cflag, bad, errors):
    """A NaN entry failed every comparison but !=, an infinite one passed as a number: the
    packed list came back plausible with no error."""
    values, condition = LIST.copy(), 3.0
    if argument == "list":
        values[place - 1] = bad
    else:
        condition = bad
    np.testing.assert_array_equal(u.getpackedlist(values, condition, -9.0, cflag, 7), np.zeros(7))
    assert errors() == (-2, f"{argument} not finite in GetPackedList.")
    assert int(eh.errintv[0]) == place


def test_unpacked_matrix_from_list_reads_column_major():
    np.testing.assert_array_equal(
        u.getunpackedmatrixfromlist(np.arange(1.0, 7.0), 2, 3), [[1.0, 3.0, 5.0], [2.0, 4.0, 6.0]]
    )


UPPER = np.array([[1.0, 2.0, 4.0], [0.0, 3.0, 5.0], [0.0, 0.0, 6.0]])


@pytest.mark.parametrize(
    "order, upper, expected",
    [
        ("F", 0, UPPER.T),
        ("F", 1, UPPER),
        ("f", 1, UPPER.T),
        ("f", 0, UPPER),
        ("C", 1, UPPER.T),
        (" ", 0, UPPER),
    ],
)
def test_unpacked_triangle(order, upper, expected):
    np.testing.assert_array_equal(u.getunpackedtriangle(np.arange(1.0, 7.0), 3, order, upper=upper), expected)


def test_unpacked_triangle_defaults_to_the_lower_one():
    np.testing.assert_array_equal(u.getunpackedtriangle(np.arange(1.0, 7.0), 3, "F"), UPPER.T)


def test_unpacked_triangle_with_too_few_values_records_error(errors):
    lu = u.getunpackedtriangle(np.arange(1.0, 6.0), 3, "F")
    assert lu.shape == (3, 3) and not lu.any()
    # The routine first keeps the advice, which after the description it would not.
    assert errors() == (-2, "getunpackedtriangle: Too few packed values for the triangle! Result set to zero.")



def test_triangular_matrix():
    a = fortran(np.arange(1.0, 17.0).reshape(4, 4))
    np.testing.assert_array_equal(u.gettriangularmatrix(a), np.tril(a))
    np.testing.assert_array_equal(u.gettriangularmatrix(a, luflag=1), np.triu(a))


# ---- shapes that do not fit ------------------------------------------------------------

ERROR = getattr(_qwelta, "__qwelta_error")


@pytest.mark.parametrize(
    "call",
    [
        lambda: u.symmetrize(np.ones((2, 3))),
        lambda: u.gettriangularmatrix(np.ones((2, 3))),
        lambda: u.fillmatrixoffdiagonals(np.zeros((2, 3), order="F"), [1.0]),
    ],
    ids=["symmetrize", "gettriangularmatrix", "fillmatrixoffdiagonals"],
)
def test_square_arguments_refuse_other_shapes(call):
    with pytest.raises((ValueError, ERROR)):
        call()


def test_list_of_the_wrong_length_is_refused():
    with pytest.raises(ERROR, match=r"\(shape\(list, 0\) == m \* n\) failed for 1st argument list"):
        u.getunpackedmatrixfromlist(np.arange(5.0), 2, 3)
