"""Array arguments: conversion, fitting, intents, defaults and their messages."""
import sys
import tracemalloc

import numpy as np
import pytest

import _qwelta as q

u, m = q.utility, q.math
err = q.__qwelta_error


EYE = np.eye(3)
TURN = np.array([[0.0, 1.0, 0.0], [0.0, 0.0, 1.0], [1.0, 0.0, 0.0]])   # (x, y, z) -> (y, z, x)


def turn_in_place(ntrac, nrot=None):
    return q.elementhandling.shelltractiontransformation(ntrac, np.zeros(3) if nrot is None else nrot, EYE, TURN)


def test_in_place_arrays_are_changed_in_the_callers_object():
    ntrac, nrot = np.array([1.0, 2.0, 3.0]), np.array([4.0, 5.0, 6.0])
    assert turn_in_place(ntrac, nrot) is None
    assert ntrac.tolist() == [2.0, 3.0, 1.0] and nrot.tolist() == [5.0, 6.0, 4.0]


@pytest.mark.parametrize(
    "value, cls, message",
    [
        ([1.0, 2.0, 3.0], TypeError, "failed to initialize intent(inout|inplace|cache) array, input 'list' object is not an array"),
        (np.zeros(3, np.float32), ValueError, "failed to initialize intent(inout) array -- expected elsize=8 but got 4"),
        (np.zeros(3, np.int64), ValueError, "failed to initialize intent(inout) array -- input 'l' not compatible to 'd'"),
        (np.zeros(6)[::2], ValueError, "failed to initialize intent(inout) array -- input not fortran contiguous"),
        (np.zeros(3, ">f8"), ValueError, "failed to initialize intent(inout) array -- input not in native byte order"),
    ],
)
def test_in_place_array_refusals(value, cls, message):
    with pytest.raises(cls) as e:
        turn_in_place(value)
    assert str(e.value) == message


def test_in_place_array_must_be_writable():
    ro = np.array([1.0, 2.0, 3.0])
    ro.flags.writeable = False
    with pytest.raises(ValueError, match=r"^failed to initialize intent\(inout\) array -- input not writeable$"):
        turn_in_place(ro)
    assert ro.tolist() == [1.0, 2.0, 3.0]


def test_in_out_returned_arrays_work_on_a_copy_unless_overwritten():
    a = np.asfortranarray(np.ones((2, 2)))
    b = np.full((2, 2), 2.0)
    r = m.matrixsum(a, b)
    assert r is not a and (a == 1).all() and (r == 3).all()
    r = m.matrixsum(a, b, overwrite_a=1)
    assert r is a and (a == 3).all()
    ro = np.asfortranarray(np.ones((2, 2)))
    ro.flags.writeable = False
    r = m.matrixsum(ro, b, overwrite_a=1)
    assert r is not ro and (ro == 1).all()
    c_order = np.ones((2, 3))
    r = m.matrixsum(c_order, np.ones((2, 3)), overwrite_a=1)
    assert r is not c_order and (c_order == 1).all() and (r == 2).all()


def test_arrays_passed_as_they_are_keep_their_reference_counts():
    # An input is borrowed for the call; an array the call returns as it was
    # given (in/out with overwrite, in place among the results) comes back
    # with exactly one reference more, held by the result.
    a = np.asfortranarray(np.ones((2, 2)))
    b = np.asfortranarray(np.full((2, 2), 2.0))
    counts = sys.getrefcount(a), sys.getrefcount(b)
    r = m.matrixsum(a, b, overwrite_a=1)
    refs = sys.getrefcount(a), sys.getrefcount(b)
    assert r is a and refs == (counts[0] + 1, counts[1])
    del r
    assert (sys.getrefcount(a), sys.getrefcount(b)) == counts
    pe = np.array([140e3, 10e3, 9e3, 5e3, 4.5e3, 3.5e3, 0.3, 0.28, 0.45])
    ps = np.array([1500.0, -1200.0, 50.0, -200.0, 45.0, -180.0, 70.0, 65.0, 40.0])
    degpe = pe.copy()
    count = sys.getrefcount(degpe)
    out = q.degradation.suddendegradation(degpe, ps.copy(), pe, ps, np.ones(6), np.ones(9), 0.0, 0.0, (1.0, 1.0), 0.1)
    refs = sys.getrefcount(degpe)  # before the assertion holds a reference of its own
    assert out[0] is degpe and refs == count + 1
    del out
    assert sys.getrefcount(degpe) == count


def test_arrays_in_the_other_byte_order_are_read_by_value():
    a = np.array([[4.0, 7.0], [2.0, 6.0]])
    swapped = np.asfortranarray(a).astype(a.dtype.newbyteorder(), order="F")
    np.testing.assert_allclose(m.matrixinverse(swapped), [[0.6, -0.7], [-0.2, 0.4]], rtol=1e-14)
    r = m.matrixsum(swapped, np.zeros((2, 2)), overwrite_a=1)  # not worked in: a copy in native order
    assert r is not swapped and r.dtype.isnative
    np.testing.assert_array_equal(r, a)


def test_input_arrays_of_other_types_and_orders_are_converted():
    a = [[4.0, 7.0], [2.0, 6.0]]
    expected = np.linalg.inv(np.array(a))
    for value in (a, np.array(a), np.array(a, order="F"), np.array(a, np.int32), np.array(a, np.float32)):
        np.testing.assert_allclose(m.matrixinverse(value), expected)
    ro = np.asfortranarray(a)
    ro.flags.writeable = False
    np.testing.assert_allclose(m.matrixinverse(ro), expected)


def layouts(a):
    """The same values in the layouts a call may meet: each takes another conversion path."""
    swapped = a.astype(a.dtype.newbyteorder())
    return {
        "C-ordered": np.ascontiguousarray(a),
        "Fortran-ordered": np.asfortranarray(a),
        "strided": np.asfortranarray(np.repeat(a, 2, axis=1))[:, ::2],
        "byte-swapped C-ordered": np.ascontiguousarray(swapped),
        "transposed view": np.ascontiguousarray(a.T).T,
        "unaligned": np.frombuffer(b"\0" + np.ascontiguousarray(a).tobytes(), a.dtype, offset=1).reshape(a.shape),
    }


@pytest.mark.parametrize("layout", list(layouts(np.zeros((1, 1)))))
def test_copied_inputs_keep_every_element_in_place(layout):
    # A non-square matrix catches a copy that transposes the wrong way.
    a = np.arange(1.0, 13.0).reshape(3, 4) ** 1.5
    value = layouts(a)[layout]
    r = m.matrixsum(value, np.zeros((3, 4)))
    np.testing.assert_array_equal(r, a)
    assert r.flags.f_contiguous and r is not value
    np.testing.assert_array_equal(value, a)  # the caller's array is left alone
    # The same as an input only read: small (the call's own memory) and large.
    for b in (a, np.arange(1.0, 241.0).reshape(12, 20) ** 1.5):
        np.testing.assert_array_equal(m.matrixsum(np.zeros(b.shape), layouts(b)[layout]), b)
    # 32-bit integers: a table of byte substitutions, rows (from, to).
    codes = np.array([[ord("a"), ord("o")], [ord("l"), ord("x")], [ord("c"), ord("C")]], dtype=np.int32)
    assert q.stringhandling.translate("local", layouts(codes)[layout], 5) == b"xoCox"


@pytest.mark.parametrize(
    "value, message",
    [
        (np.ones(4), "_qwelta._qwelta.math.crossproduct: failed to create array from the 1st argument `a` -- 0-th dimension must be fixed to 3 but got 4"),
        (5.0, "0-th dimension must be 3 but got 0 (not defined).\n"),
        (np.ones((3, 3)), "too many axes: 2 (effrank=2), expected rank=1\n"),
    ],
)
def test_shape_fitting_messages(value, message):
    with pytest.raises(ValueError) as e:
        m.crossproduct(value, [0.0, 0.0, 1.0])
    assert str(e.value) == message


def test_axes_of_extent_one_may_be_added_or_dropped():
    np.testing.assert_array_equal(m.crossproduct([[1.0, 0.0, 0.0]], [[0.0], [1.0], [0.0]]), [0.0, 0.0, 1.0])


def test_square_matrix_extents_are_checked():
    with pytest.raises(err, match=r"^\(shape\(a, 1\) == n\) failed for 1st argument a$"):
        m.matrixinverse(np.ones((3, 2)))


def test_extent_expression_check():
    with pytest.raises(err) as e:
        u.getunpackedmatrixfromlist([1.0, 2.0, 3.0], 2, 2)
    assert str(e.value) == "(shape(list, 0) == m * n) failed for 1st argument list"
    np.testing.assert_array_equal(u.getunpackedmatrixfromlist([1.0, 2.0, 3.0, 4.0], 2, 2), [[1, 3], [2, 4]])


def test_optional_array_defaults_fill_every_element():
    a = np.diag([1.0, 2.0, 3.0])
    z, eigvals = m.matrixeigenvectors(a)
    np.testing.assert_allclose(sorted(eigvals), [1.0, 2.0, 3.0])


def test_hidden_outputs_are_fortran_ordered_zeros_of_the_declared_shape():
    a = u.inimatrixwithzeros(2, 3)
    assert a.shape == (2, 3) and a.flags.f_contiguous and not a.any()
    assert u.ini3darraywithzeros(1, 2, 3).shape == (1, 2, 3)


def test_outputs_beyond_memory_raise_instead_of_ending_the_process():
    with pytest.raises(MemoryError):
        u.ini3darraywithzeros(50000, 50000, 50000)
    with pytest.raises(ValueError):
        u.geteyematrix(2**30)  # more bytes than an array may hold


# Arrays smaller than their declared extents: a declared trailing extent of 1
# may be taken from the array's shape, but never below what the routine reads.
@pytest.mark.parametrize(
    "call",
    [
        lambda: m.matrixsum(np.ones((12, 1)), np.zeros(0)),                          # rank 2: (12, 1)
        lambda: m.matrixsum(np.ones((1, 1)), np.zeros(0)),                           # rank 2: (1, 1)
        lambda: m.matrixsum(np.ones((1, 1)), np.zeros((0, 0))),
        lambda: m.crossproduct(np.zeros((3, 0)), [0.0, 0.0, 1.0]),                   # rank 1: (3)
        lambda: q.laminate.getvoigteffectivestiffness([1.0], np.zeros((6, 0))),      # rank 3: (6, 6, 1)
        lambda: q.laminate.getvoigteffectivestiffness([1.0], np.zeros((6, 6, 1, 0))),
        lambda: m.tensormultiplication(np.zeros((3, 3, 0)), np.eye(3)),              # rank 4: (3, 3, 3, 3)
    ],
)
def test_an_array_short_of_its_declared_extents_is_refused(call):
    with pytest.raises(ValueError, match="unexpected array size|dimension must be"):
        call()


def test_an_array_of_the_declared_size_in_fewer_axes_is_still_accepted():
    np.testing.assert_array_equal(m.matrixsum(np.ones((3, 1)), np.arange(3.0)), [[1.0], [2.0], [3.0]])
    stiff = np.arange(36.0).reshape(6, 6)
    np.testing.assert_allclose(q.laminate.getvoigteffectivestiffness([1.0], stiff), stiff)


# An empty array may have any extent along its other axes; the library counts
# its indices in 32 bits up to the extent, so one at the largest 32-bit value
# is refused, whichever way the array takes: worked in as it is, or copied.
LIMIT = 2**31 - 1


def assign_record(a):
    q.sectiondata.plythickness = a


@pytest.mark.parametrize(
    "call",
    [
        lambda a: u.real_fillmatrixwithscalar(a, 1.0, overwrite_a=1),  # assumed shape, worked in
        lambda a: u.real_fillmatrixwithscalar(a, 1.0),                 # assumed shape, copied
        lambda a: m.matrixsum(a, a, overwrite_a=1),                    # extents from dimension arguments
        lambda a: u.real_fillmatrixwithscalar(np.ascontiguousarray(a), 1.0, overwrite_a=1),
        assign_record,
    ],
)
def test_given_arrays_with_an_extent_at_the_32_bit_limit_are_refused(call):
    with pytest.raises(ValueError, match="^array extent out of the 32-bit range$"):
        call(np.zeros((LIMIT, 0), order="F"))


def assign_temperatures(a):
    q.materialdata.temperatures = a


def assign_step_ids(a):
    q.jobdata.stepid = a


# A broadcast view describes 2^31 elements in a few bytes: it must be refused
# from its shape, not after a 16 GB copy (which numpy reports to tracemalloc).
@pytest.mark.parametrize(
    "call, dtype",
    [
        (assign_temperatures, np.float64),
        (assign_step_ids, np.int32),
        (u.vectorflip, np.float64),
        (lambda a: u.vectorflip(a.reshape(2**16, 2**15)), np.float64),  # the axes folded into one extent
    ],
)
def test_broadcast_views_beyond_the_32_bit_limit_are_refused_before_any_copy(call, dtype):
    view = np.broadcast_to(np.zeros(1, dtype), (2**31,))
    tracemalloc.start()
    try:
        with pytest.raises(ValueError, match="^array extent out of the 32-bit range$"):
            call(view)
        peak = tracemalloc.get_traced_memory()[1]
    finally:
        tracemalloc.stop()
    assert peak < 2**20


@pytest.mark.parametrize("call", [
    # The in/out copy of `a` is made before `b` turns out to need the general rules.
    lambda a: m.matrixsum(a, [[2.0] * 6] * 6),
    lambda a: m.matrixsum(a, np.full((6, 6), 2, np.int32)),
    lambda a: m.matrixsum(a, np.full((6, 12), 2.0)[:, ::2]),
    # The copy, or the hidden output, is made before the extents turn out to differ.
    lambda a: pytest.raises(ValueError, m.matrixsum, a, np.full((6, 5), 2.0, order="F")),
    lambda a: pytest.raises(err, u.symmetrize, a[:, :5]),
])
def test_calls_that_turn_to_the_general_rules_midway_keep_nothing(call):
    a = np.asfortranarray(np.ones((6, 6)))
    count = sys.getrefcount(a)
    for _ in range(50):
        call(a)
    tracemalloc.start()
    try:
        first = tracemalloc.get_traced_memory()[0]
        for _ in range(3000):
            call(a)
        grown = tracemalloc.get_traced_memory()[0] - first
    finally:
        tracemalloc.stop()
    assert grown < 100_000  # 3000 arrays of 288 bytes kept would be over 0.8 MB
    assert sys.getrefcount(a) == count and (a == 1).all()
