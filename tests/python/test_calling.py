"""The calling convention, through routines of several shapes."""
import numpy as np
import pytest

import _qwelta as q

u = q.utility
s = q.stringhandling
err = q.__qwelta_error


def test_hidden_output_and_default():
    a = u.geteyematrix(3)
    assert a.shape == (3, 3) and a.flags.f_contiguous and a.dtype == np.float64
    np.testing.assert_array_equal(a, np.eye(3))  # k left out reaches the routine as 0
    np.testing.assert_array_equal(u.geteyematrix(3, 1), np.eye(3, k=1))
    np.testing.assert_array_equal(u.geteyematrix(n=3, k=-1), np.eye(3, k=-1))


def test_hidden_output_with_negative_extent():
    with pytest.raises(ValueError) as e:
        u.geteyematrix(-1)
    assert str(e.value) == "failed to create intent(cache|hide)|optional array-- must have defined dimensions but got (-1,-1,)"


@pytest.mark.parametrize("value, n", [(3.9, 3), ("2", 2), ([4, 6], 4), (np.int64(2), 2), (True, 1), (2 + 5j, 2)])
def test_integer_conversion(value, n):
    assert u.geteyematrix(value).shape == (n, n)


@pytest.mark.parametrize(
    "value, cls, message",
    [
        (None, TypeError, "_qwelta.utility.geteyematrix() 1st argument (n) can't be converted to int"),
        ("x", ValueError, "_qwelta.utility.geteyematrix() 1st argument (n) can't be converted to int"),
        ([], IndexError, "_qwelta.utility.geteyematrix() 1st argument (n) can't be converted to int"),
        (2**31, OverflowError, "Python int too large to convert to C int"),
        (-(2**31) - 1, OverflowError, "Python int too large to convert to C int"),
    ],
)
def test_integer_conversion_failures(value, cls, message):
    with pytest.raises(cls) as e:
        u.geteyematrix(value)
    assert str(e.value) == message


def test_optional_argument_named_and_ordinal_in_message():
    with pytest.raises(TypeError, match=r"^_qwelta.utility.geteyematrix\(\) 1st keyword \(k\) can't be converted to int$"):
        u.geteyematrix(3, k=object())


def test_none_for_an_optional_argument_means_left_out():
    np.testing.assert_array_equal(u.geteyematrix(2, None), np.eye(2))


@pytest.mark.parametrize(
    "call",
    [
        lambda: u.geteyematrix(),
        lambda: u.geteyematrix(2, 1, 3),
        lambda: u.geteyematrix(2, n=2),
        lambda: u.geteyematrix(2, q=1),
        lambda: u.vectorsplit([1.0], 1, overwrite_a=1),
    ],
)
def test_argument_parsing_errors(call):
    with pytest.raises(TypeError):
        call()


def test_real_and_complex_scalars_in_and_out():
    assert u.real_swap(1.5, 2) == (2.0, 1.5)
    assert u.real_swap("2.5", [1.5]) == (1.5, 2.5)
    assert u.real_swap(1 + 2j, np.float32(0.5)) == (0.5, 1.0)
    assert u.int_swap(1, 2) == (2, 1)
    a, b = u.cmplx_swap(1j, 2)
    assert (a, b) == (2 + 0j, 1j) and type(a) is complex
    assert u.cmplx_swap(np.complex64(1 + 2j), np.array(3j))[0] == 3j
    assert u.cmplx_swap([4j], 1)[1] == 4j


class Real(float):
    pass


class Integer(int):
    pass


@pytest.mark.parametrize(
    "a, b",
    [
        (2**30 - 1, -(2**30) + 1),  # small ints, taken directly
        (2**30, -(2**30)),  # beyond one digit of the int's representation
        (2**31 - 1, -(2**31)),
        (Integer(5), True),  # subclasses go the general way
        (np.int32(3), np.int64(-4)),
    ],
)
def test_integer_scalars_keep_their_value_on_every_path(a, b):
    assert u.int_swap(a, b) == (int(b), int(a))


@pytest.mark.parametrize("a, b", [(0.1, -0.0), (Real(2.5), np.float64(1e300)), (float("inf"), 7)])
def test_real_scalars_keep_their_value_on_every_path(a, b):
    r = u.real_swap(a, b)
    assert r == (float(b), float(a)) and str(r[1]) == str(float(a))  # -0.0 stays -0.0


def test_array_subclasses_are_worked_in_as_arrays_are():
    class Tagged(np.ndarray):
        pass

    a = np.full((2, 3), 4.0, order="F").view(Tagged)
    r = q.math.matrixsum(a, np.ones((2, 3)), overwrite_a=1)
    assert r is a and (a == 5.0).all()


@pytest.mark.parametrize(
    "routine, value, message",
    [
        (u.real_swap, None, "_qwelta.utility.real_swap() 1st argument (a) can't be converted to double"),
        (u.cmplx_swap, "a", "_qwelta.utility.cmplx_swap() 1st argument (a) can't be converted to complex_double"),
    ],
)
def test_scalar_conversion_failure_messages(routine, value, message):
    with pytest.raises(TypeError) as e:
        routine(value, 1)
    assert str(e.value) == message


@pytest.mark.parametrize(
    "value, expected",
    [
        (b"ABC", b"abc"),
        ("ABC", b"abc"),
        (np.array(b"AB\0CD"), b"ab"),  # up to the first NUL
        (None, b""),
        (12, b"12"),  # str() of other objects
        ("AB\0CD", b"ab"),  # copied up to the first NUL, then blanks
    ],
)
def test_text_conversion(value, expected):
    assert s.lowercase(value, 5) == expected


def test_text_lengths():
    assert s.lowercase("ABCDEFG", 3) == b"abc"  # result of the declared length
    assert s.lowercase("A  ", 3) == b"a"  # trailing blanks removed from results
    assert s.match("Hello   ", "hELLO") == 1 and s.match(" a", "a") == 0


def test_text_conversion_failure():
    with pytest.raises(ValueError) as e:
        s.lowercase("é", 1)
    assert str(e.value) == (
        "string_from_pyobj failed in converting 1st argument`s' of _qwelta.stringhandling.lowercase to C string"
    )
    with pytest.raises(ValueError, match="string_from_pyobj failed"):
        s.lowercase(np.zeros((2, 2), "S1")[:, 0], 1)  # not contiguous


def test_logical_results_are_ints():
    r = s.match("a", "A")
    assert r == 1 and type(r) is int


def test_logical_argument_whose_truth_test_fails(clean_errors):
    q.errorhandling.xerr(-2, "kept", [], [], np.zeros((0, 0), np.int32), pyerr=1)
    with pytest.raises(ValueError, match="truth value"):
        q.errorhandling.rsxerr(np.array([1, 2]))
    assert q.errorhandling.errstat == -2  # the routine did not run


def test_dimension_argument_default_and_check():
    a = np.arange(1.0, 10.0)
    np.testing.assert_array_equal(u.vectorsplit(a, 3), a.reshape(3, 3, order="F"))
    np.testing.assert_array_equal(u.vectorsplit(a, 3, n=9), a.reshape(3, 3, order="F"))
    with pytest.raises(err) as e:
        u.vectorsplit(a, 3, n=8)
    assert str(e.value) == "(shape(a, 0) == n) failed for 1st keyword n: vectorsplit:n=8"


def test_extent_expression_divides_safely():
    b = u.vectorsplit([1.0, 2.0], 0)  # n/k with k = 0 gives extent 0
    assert b.shape == (0, 0)


def test_array_input_conversions():
    ten = u.vectorsplit(np.arange(10.0), 3)
    assert ten.shape == (3, 3) and (ten == -1).all()
    from_ints = u.vectorsplit([1, 2, 3, 4], 2)
    np.testing.assert_array_equal(from_ints, [[1, 3], [2, 4]])
    folded = u.vectorsplit(np.arange(6.0).reshape(2, 3), 2)  # higher rank folded in memory order
    assert folded.shape == (3, 2)


def test_native_entry_capsule():
    cap = u.geteyematrix._cpointer
    assert type(cap).__name__ == "PyCapsule" and cap is u.geteyematrix._cpointer
    assert "NULL" in repr(cap)  # nameless


def test_routine_docstring_format():
    assert u.vectorsplit.__doc__ == (
        "b = vectorsplit(a,k,[n])\n\nWrapper for ``vectorsplit``.\n\n"
        "Parameters\n----------\n"
        "a : input rank-1 array('d') with bounds (n)\n"
        "k : input int\n\n"
        "Other Parameters\n----------------\n"
        "n : input int, optional\n    Default: shape(a, 0)\n\n"
        "Returns\n-------\n"
        "b : rank-2 array('d') with bounds (n/k,k)\n"
    )
    assert s.lowercase.__doc__.startswith("lowercase = lowercase(s,n)\n")
    assert "lowercase : string(len=n)" in s.lowercase.__doc__
    assert "s : input string(len=-1)" in s.lowercase.__doc__
    assert u.real_swap.__doc__.startswith("a,b = real_swap(a,b)\n")


def test_ordinal_suffix_follows_the_last_digit():
    x, y, xmove, lplimits, incr, subcall, golden, finish = q.math.inigoldensearch(2.0, 3.0, 1e-3, 1, 10)
    args = [0.0, 0.0, 1e-3, x, y, xmove, np.zeros(4), lplimits, 0, 0, "x", golden, 0, 0, 0.0]
    with pytest.raises(ValueError) as e:
        q.math.gssafe(*args)
    assert str(e.value) == "_qwelta.math.gssafe() 11st argument (proc) can't be converted to int"
    args[10], args[1] = 0, "y"
    with pytest.raises(ValueError, match=r"2nd argument \(yi\) can't be converted to double"):
        q.math.gssafe(*args)


def test_in_out_scalars_are_written_back_only_into_arrays():
    x, y, xmove, lplimits, incr, subcall, golden, finish = q.math.inigoldensearch(2.0, 3.0, 1e-3, 1, 10)
    as_int = np.zeros(1, np.int32)  # a real written into an integer array is truncated
    xi_bool = np.zeros(1, bool)  # and into a boolean one by whether it is not zero
    q.math.gssafe(xi_bool, 0.0, 1e-3, x, y, xmove, np.zeros(4), lplimits, 0, np.zeros(1, np.int32),
                  as_int, golden, 0, 0, 0.0)
    assert xi_bool[0] and as_int[0] == 1


def frozen(value):
    a = np.array([value])
    a.flags.writeable = False
    return a


@pytest.mark.parametrize(
    "deltag, n",
    [
        (lambda: np.frombuffer(bytes(8), float), lambda: np.array([4.0])),  # deltag written (n >= 0)
        (lambda: np.array([2.0]), lambda: frozen(-1.0)),                    # n written (n < 0)
    ],
)
def test_in_out_scalars_refuse_arrays_that_must_not_be_written(deltag, n):
    deltag, n = deltag(), n()
    before = deltag.tobytes(), n.tobytes()
    with pytest.raises(ValueError) as e:
        q.delisio.growthinitiationparis(deltag, n, 0.1, 2.0)
    assert str(e.value) == "failed to initialize intent(inout) array -- input not writeable"
    assert (deltag.tobytes(), n.tobytes()) == before


def test_in_out_scalars_are_written_into_writable_arrays():
    deltag, n = np.zeros(1), np.array([4.0])
    q.delisio.growthinitiationparis(deltag, n, 0.1, 2.0)
    assert deltag[0] == pytest.approx(0.1 * 4.0**0.5, rel=1e-15)


@pytest.mark.parametrize("value", [2**31, -(2**31) - 1, 2**40, 2**70])
def test_overwrite_keyword_beyond_a_c_int_overflows(value):
    a = np.asfortranarray(np.ones((2, 2)))
    with pytest.raises(OverflowError, match="^Python int too large to convert to C int$"):
        q.math.matrixsum(a, a, overwrite_a=value)
    assert (a == 1).all()
    assert q.math.matrixsum(a, a, overwrite_a=2**31 - 1) is a


# Calls whose arguments all come in their declared types, by position, are
# worked without the general rules; by keyword the same call takes them. Both
# against values worked out by hand, for each kind of argument: reals, ints,
# arrays in column and row order, an in/out array returned, left-out
# dimensions, a hidden output, a produced scalar, a function value and a text.
_TRI = np.asfortranarray([[1.0, 0.0, 0.0], [2.0, 4.0, 0.0], [3.0, 5.0, 6.0]])
_FULL = [[1.0, 2.0, 3.0], [2.0, 4.0, 5.0], [3.0, 5.0, 6.0]]
_NODES = np.asfortranarray([[1.0, 4.0], [2.0, 6.0], [3.0, 15.0]])  # (3, 4, 12) apart


@pytest.mark.parametrize("path, args, kwargs, expected", [
    ("utility.real_swap", (1.5, -2.0), {"a": 1.5, "b": -2.0}, (-2.0, 1.5)),
    ("utility.real_bounded", (0.5, 0.0, 1.0), {"x": 0.5, "xlow": 0.0, "xup": 1.0}, 1),
    ("utility.real_bounded", (1.5, 0.0, 1.0), {"x": 1.5, "xlow": 0.0, "xup": 1.0}, 0),
    ("utility.int_inlist", (5, np.array([1, 3, 5], np.int32), 3),
     {"scalar": 5, "list": np.array([1, 3, 5], np.int32), "n": 3}, 1),
    ("utility.int_inlist", (4, np.array([1, 3, 5], np.int32), 3),
     {"scalar": 4, "list": np.array([1, 3, 5], np.int32), "n": 3}, 0),
    ("utility.symmetrize", (_TRI,), {"lu": _TRI}, _FULL),
    ("utility.symmetrize", (np.ascontiguousarray(_TRI),), {"lu": np.ascontiguousarray(_TRI)}, _FULL),
    ("math.matrixsum", (_TRI, np.ascontiguousarray(_TRI.T)), {"a": _TRI, "b": np.ascontiguousarray(_TRI.T)},
     [[2.0, 2.0, 3.0], [2.0, 8.0, 5.0], [3.0, 5.0, 12.0]]),
    ("elementhandling.gettruss3elemlength", (_NODES,), {"nodalcoord": _NODES}, 13.0),
    ("stringhandling.clen_trim", ("ab  ",), {"s": "ab  "}, 2),
    ("stringhandling.clen_trim", ("a\x00b ",), {"s": "a\x00b "}, 1),  # read up to the NUL
    ("stringhandling.clen_trim", ("",), {"s": ""}, 0),
])
def test_positional_calls_of_declared_types_and_keyword_calls_agree(path, args, kwargs, expected):
    ns, name = path.split(".")
    routine = getattr(getattr(q, ns), name)
    before = [a.copy() for a in args if isinstance(a, np.ndarray)]
    for got in (routine(*args), routine(**kwargs)):
        if isinstance(expected, tuple):
            assert got == expected  # the values themselves, moved
        else:
            np.testing.assert_allclose(got, expected, rtol=1e-15)
            if isinstance(got, np.ndarray):
                assert got.flags.f_contiguous
    for a, b in zip([a for a in args if isinstance(a, np.ndarray)], before):
        np.testing.assert_array_equal(a, b)  # inputs, and the in/out one without overwrite, stay as given
