"""The forms people type every day: ints where reals are declared, numpy
scalars, Python bools and huge ints, dimension arguments given, keywords in
any order. They take a short way through a call of their own; each must give
what the general conversion rules give: the same values (worked out here by
hand from those rules: float() of the number, int() within 32 bits) and the
same exception, class and message."""
import sys
import tracemalloc

import numpy as np
import pytest

import _qwelta as q

u, m, s = q.utility, q.math, q.stringhandling
err = q.__qwelta_error

_A = np.asfortranarray(np.arange(36.0).reshape(6, 6))
_B = np.asfortranarray(np.ones((6, 6)))
_SUM = np.arange(36.0).reshape(6, 6) + 1.0
_V = np.arange(1.0, 10.0)
_F32_TENTH = float.fromhex("0x1.99999ap-4")  # np.float32(0.1): the nearest single, exactly


def _call(path, args, kwargs):
    ns, name = path.split(".")
    return getattr(getattr(q, ns), name)(*args, **kwargs)


@pytest.mark.parametrize("path, args, kwargs, expected", [
    # Reals: float() of whatever was given.
    ("utility.real_swap", (1, 2), {}, (2.0, 1.0)),
    ("utility.real_swap", (True, False), {}, (0.0, 1.0)),
    ("utility.real_swap", (2**30, -(2**30) - 1), {}, (-1073741825.0, 1073741824.0)),
    ("utility.real_swap", (2**53 + 1, -(2**62) - 1), {}, (-(2.0**62), 2.0**53)),  # rounded to nearest, ties to even
    ("utility.real_swap", (np.float64(1.5), np.float32(0.1)), {}, (_F32_TENTH, 1.5)),
    ("utility.real_swap", (np.float64("nan"), np.float32("-inf")), {}, (-np.inf, np.nan)),
    ("utility.real_swap", (np.int32(3), np.int64(2**62 + 1)), {}, (2.0**62, 3.0)),
    ("utility.real_swap", (np.uint64(2**64 - 1), np.bool_(True)), {}, (1.0, 2.0**64)),
    ("utility.real_swap", (np.int8(-5), np.uint8(200)), {}, (200.0, -5.0)),
    ("utility.real_swap", (np.int16(-5), np.uint16(60000)), {}, (60000.0, -5.0)),
    ("utility.real_swap", (np.uint32(2**32 - 1), np.bool_(False)), {}, (0.0, 4294967295.0)),
    ("utility.real_swap", (np.longlong(-7), np.ulonglong(9)), {}, (9.0, -7.0)),
    ("utility.real_swap", (np.float16(0.1), np.longdouble(0.1)), {}, (0.1, 0.0999755859375)),
    # Integers: the int's value within 32 bits.
    ("utility.int_swap", (True, np.bool_(False)), {}, (0, 1)),
    ("utility.int_swap", (2**30, -(2**30) - 1), {}, (-(2**30) - 1, 2**30)),
    ("utility.int_swap", (2**31 - 1, -(2**31)), {}, (-(2**31), 2**31 - 1)),
    ("utility.int_swap", (np.int64(-(2**31)), np.int32(7)), {}, (7, -(2**31))),
    ("utility.int_swap", (np.uint64(2**31 - 1), np.uint8(255)), {}, (255, 2**31 - 1)),
    ("utility.int_swap", (np.int8(-128), np.int16(-32768)), {}, (-32768, -128)),
    ("utility.int_swap", (np.float64(2.5), 0), {}, (0, 2)),  # cut toward zero
    ("utility.int_swap", (np.float32(-2.5), 1.5), {}, (1, -2)),
    ("utility.geteyematrix", (np.int64(3),), {}, np.eye(3)),
    ("utility.geteyematrix", (np.int32(3), np.int64(-1)), {}, np.eye(3, k=-1)),
    ("utility.geteyematrix", (3,), {"k": None}, np.eye(3)),  # None: left out
    ("utility.geteyematrix", (3,), {"k": True}, np.eye(3, k=1)),
    # Keywords, in any order, alone or after positions.
    ("utility.real_swap", (), {"b": 2.0, "a": 1.0}, (2.0, 1.0)),
    ("utility.real_swap", (1.0,), {"b": 2}, (2.0, 1.0)),
    ("utility.int_swap", (), {"b": np.int64(4), "a": np.int32(3)}, (4, 3)),
    ("utility.geteyematrix", (), {"k": 1, "n": 3}, np.eye(3, k=1)),
    ("utility.geteyematrix", (), {"n": np.int32(2), "k": np.int64(1)}, np.eye(2, k=1)),
    ("utility.symmetrize", (), {"lu": np.asfortranarray(np.tril(_A))}, np.tril(_A) + np.tril(_A, -1).T),
    ("math.matrixsum", (), {"b": _B, "a": _A}, _SUM),
    ("math.matrixsum", (_A,), {"b": _B, "m": 6}, _SUM),
    ("stringhandling.lowercase", (), {"n": 3, "s": "ABCDE"}, b"abc"),
    ("stringhandling.lowercase", ("ABCDE",), {"n": np.int64(2)}, b"ab"),
    ("stringhandling.clen_trim", (), {"s": "ab  "}, 2),
    # Dimension arguments given, equal to their arrays' extents.
    ("math.matrixsum", (_A, _B, 6, 6), {}, _SUM),
    ("math.matrixsum", (_A, _B, np.int64(6), np.int32(6)), {}, _SUM),
    ("math.matrixsum", (_A, _B, None, 6), {}, _SUM),
    ("math.matrixsum", (_A, _B, 6.0, 6), {}, _SUM),
    ("math.matrixsum", (_A, _B), {"m": 6, "n": 6}, _SUM),
    ("math.matrixsum", (np.ones((1, 6)), np.ones((1, 6)), True, 6), {}, np.full((1, 6), 2.0)),
    ("math.matrixsum", (np.ones((1, 6)), np.ones((1, 6)), np.bool_(True), np.uint8(6)), {}, np.full((1, 6), 2.0)),
    ("utility.vectorsplit", (_V, np.int64(3), np.int32(9)), {}, _V.reshape(3, 3, order="F")),
    ("utility.vectorsplit", (_V, 3), {"n": 9}, _V.reshape(3, 3, order="F")),
    ("utility.symmetrize", (np.asfortranarray(np.triu(_A).T), 6), {}, np.tril(_A.T) + np.tril(_A.T, -1).T),
])
def test_everyday_forms_give_what_the_general_rules_give(path, args, kwargs, expected):
    before = [a.copy() for a in list(args) + list(kwargs.values()) if isinstance(a, np.ndarray)]
    got = _call(path, args, kwargs)
    if isinstance(expected, tuple):
        assert len(got) == len(expected)
        for g, e in zip(got, expected):
            assert type(g) is type(e) and (g == e or (g != g and e != e))
            assert str(g) == str(e)  # the sign of a zero too
    elif isinstance(expected, np.ndarray):
        assert got.flags.f_contiguous and got.shape == expected.shape
        np.testing.assert_array_equal(got, expected)
    else:
        assert type(got) is type(expected) and got == expected
    after = [a for a in list(args) + list(kwargs.values()) if isinstance(a, np.ndarray)]
    for a, b in zip(after, before):
        np.testing.assert_array_equal(a, b)  # inputs, and the in/out one without overwrite, stay as given


_DOUBLE = "_qwelta.utility.real_swap() {} argument ({}) can't be converted to double"
_C_INT = "Python int too large to convert to C int"
_GIVEN_TWICE = "argument for _qwelta.{}() given by name ('{}') and position ({})"


def _dimension(array, axis, name, position, routine, value):
    return f"(shape({array}, {axis}) == {name}) failed for {position} keyword {name}: {routine}:{name}={value}"


# Messages as the calls raised them before these forms had a way of their own.
@pytest.mark.parametrize("path, args, kwargs, cls, message", [
    ("utility.real_swap", (2**1024, 0), {}, OverflowError, _DOUBLE.format("1st", "a")),
    ("utility.real_swap", (0, -(2**1024)), {}, OverflowError, _DOUBLE.format("2nd", "b")),
    ("utility.real_swap", (1.0,), {"b": 2**1024}, OverflowError, _DOUBLE.format("2nd", "b")),
    ("utility.real_swap", (None, 2.0), {}, TypeError, _DOUBLE.format("1st", "a")),
    ("utility.real_swap", (1.0,), {"b": None}, TypeError, _DOUBLE.format("2nd", "b")),  # required: None is a value
    ("utility.real_swap", (1.0,), {"b": "x"}, ValueError, _DOUBLE.format("2nd", "b")),
    ("utility.int_swap", (np.int64(2**31), 0), {}, OverflowError, _C_INT),
    ("utility.int_swap", (np.int64(-(2**31) - 1), 0), {}, OverflowError, _C_INT),
    ("utility.int_swap", (np.uint32(2**32 - 1), 0), {}, OverflowError, _C_INT),
    ("utility.int_swap", (2**31, 0), {}, OverflowError, _C_INT),
    ("utility.int_swap", (0, -(2**31) - 1), {}, OverflowError, _C_INT),
    ("utility.int_swap", (2**100, 0), {}, OverflowError, "Python int too large to convert to C long"),
    ("utility.geteyematrix", (), {"n": "x"}, ValueError,
     "_qwelta.utility.geteyematrix() 1st argument (n) can't be converted to int"),
    # Keywords: given twice, unknown, missing, too many.
    ("utility.real_swap", (1.0,), {"a": 2.0}, TypeError, _GIVEN_TWICE.format("utility.real_swap", "a", 1)),
    ("utility.geteyematrix", (3,), {"n": 3}, TypeError, _GIVEN_TWICE.format("utility.geteyematrix", "n", 1)),
    ("utility.geteyematrix", (3, 1), {"k": 1}, TypeError, _GIVEN_TWICE.format("utility.geteyematrix", "k", 2)),
    ("stringhandling.clen_trim", ("ab  ",), {"s": "ab  "}, TypeError,
     _GIVEN_TWICE.format("stringhandling.clen_trim", "s", 1)),
    ("utility.real_swap", (1.0,), {"c": 2.0}, TypeError,
     "'c' is an invalid keyword argument for _qwelta.utility.real_swap()"),
    ("math.matrixsum", (_A, _B), {"overwrite_b": 1}, TypeError,
     "'overwrite_b' is an invalid keyword argument for _qwelta.math.matrixsum()"),
    ("utility.real_swap", (), {"b": 1.0}, TypeError, "_qwelta.utility.real_swap() missing required argument 'a' (pos 1)"),
    ("utility.geteyematrix", (), {"k": 1}, TypeError,
     "_qwelta.utility.geteyematrix() missing required argument 'n' (pos 1)"),
    ("utility.real_swap", (1.0, 2.0, 3.0), {}, TypeError, "_qwelta.utility.real_swap() takes at most 2 arguments (3 given)"),
    ("math.matrixsum", (_A, _B), {"overwrite_a": 1.0}, TypeError,
     "_qwelta.math.matrixsum() argument 'overwrite_a' must be int, not float"),
    ("math.matrixsum", (_A, _B), {"overwrite_a": np.int64(1)}, TypeError,
     "_qwelta.math.matrixsum() argument 'overwrite_a' must be int, not numpy.int64"),
    ("math.matrixsum", (_A, _B), {"overwrite_a": None}, TypeError,
     "_qwelta.math.matrixsum() argument 'overwrite_a' must be int, not NoneType"),
    # Dimension arguments given: another extent, a negative one, beyond 32 bits.
    ("math.matrixsum", (_A, _B, 6, 5), {}, err, _dimension("a", 1, "m", "2nd", "matrixsum", 5)),
    ("math.matrixsum", (_A, _B, 5, 6), {}, err, _dimension("a", 0, "n", "1st", "matrixsum", 5)),
    ("math.matrixsum", (_A, _B, -6, 6), {}, err, _dimension("a", 0, "n", "1st", "matrixsum", -6)),
    ("math.matrixsum", (_A, _B, 6, -6), {}, err, _dimension("a", 1, "m", "2nd", "matrixsum", -6)),
    ("math.matrixsum", (_A, _B, True, 6), {}, err, _dimension("a", 0, "n", "1st", "matrixsum", 1)),
    ("math.matrixsum", (_A, _B), {"m": 5, "n": 4}, err, _dimension("a", 0, "n", "1st", "matrixsum", 4)),
    ("math.matrixsum", (_A, _B, 2**31, 6), {}, OverflowError, _C_INT),
    ("math.matrixsum", (_A, _B, np.int64(2**32 + 6), 6), {}, OverflowError, _C_INT),
    ("math.matrixsum", (_A, _B, object(), 6), {}, TypeError,
     "_qwelta.math.matrixsum() 1st keyword (n) can't be converted to int"),
    ("utility.vectorsplit", (_V, 3, 10), {}, err, _dimension("a", 0, "n", "1st", "vectorsplit", 10)),
    ("utility.symmetrize", (_A,), {"n": 7}, err, _dimension("lu", 0, "n", "1st", "symmetrize", 7)),
    ("utility.symmetrize", (_A, np.int64(-1)), {}, err, _dimension("lu", 0, "n", "1st", "symmetrize", -1)),
])
def test_everyday_forms_raise_what_the_general_rules_raise(path, args, kwargs, cls, message):
    before = [a.copy() for a in list(args) + list(kwargs.values()) if isinstance(a, np.ndarray)]
    with pytest.raises(cls) as e:
        _call(path, args, kwargs)
    assert type(e.value) is cls and str(e.value) == message
    after = [a for a in list(args) + list(kwargs.values()) if isinstance(a, np.ndarray)]
    for a, b in zip(after, before):
        np.testing.assert_array_equal(a, b)


def test_keyword_calls_in_turn_each_bind_their_own_names():
    # The same routine called with other names, orders and counts of
    # positions in turn, from call sites and from dictionaries (a new tuple of
    # names each call), twice over: each call binds its own names.
    a3 = np.asfortranarray(np.arange(9.0).reshape(3, 3))
    calls = [
        (lambda: u.real_swap(a=1.0, b=2.0), (2.0, 1.0)),
        (lambda: u.real_swap(b=1.0, a=2.0), (1.0, 2.0)),
        (lambda: u.real_swap(3.0, b=4.0), (4.0, 3.0)),
        (lambda: u.real_swap(**{"b": 5.0, "a": 6.0}), (5.0, 6.0)),
        (lambda: u.real_swap(**{"a": 7.0, "b": 8.0}), (8.0, 7.0)),
        (lambda: u.real_swap(9.0, a=1.0), TypeError),
        (lambda: u.real_swap(b=1.0), TypeError),
        (lambda: u.real_swap(**{"a": 1.0, "c": 2.0}), TypeError),
        (lambda: u.geteyematrix(n=2, k=1), np.eye(2, k=1)),
        (lambda: u.geteyematrix(k=1, n=2), np.eye(2, k=1)),
        (lambda: u.geteyematrix(2, k=-1), np.eye(2, k=-1)),
        (lambda: u.geteyematrix(k=1), TypeError),
        (lambda: m.matrixsum(a3, b=a3, n=3), 2 * a3),
        (lambda: m.matrixsum(a3, b=a3, m=2), err),
        (lambda: m.matrixsum(a3, b=a3, overwrite_a=0), 2 * a3),
    ]
    for _ in range(2):
        for call, expected in calls:
            if isinstance(expected, type):
                with pytest.raises(expected):
                    call()
            elif isinstance(expected, tuple):
                assert call() == expected
            else:
                np.testing.assert_array_equal(call(), expected)
    np.testing.assert_array_equal(a3, np.arange(9.0).reshape(3, 3))


@pytest.mark.parametrize("flag, worked_in", [(1, True), (True, True), (2**30, True), (-1, True), (0, False),
                                             (False, False)])
def test_overwrite_given_by_keyword_works_in_the_callers_array(flag, worked_in):
    a = np.asfortranarray(np.ones((2, 2)))
    r = m.matrixsum(a, np.full((2, 2), 2.0), overwrite_a=flag)
    assert (r is a) == worked_in and (r == 3.0).all()
    assert (a == (3.0 if worked_in else 1.0)).all()


def _umat_arguments():
    props = np.array([140e3, 10e3, 10e3, 0.3, 0.3, 0.45, 5e3, 5e3, 3.5e3])
    eye3 = np.asfortranarray(np.eye(3))
    return [np.zeros(6), np.zeros(8), 0.0, 0.0, 0.0, 0.0, np.zeros(6), np.zeros(6), 0.0,
            np.full(6, 1e-4), np.full(6, 1e-5), np.array([0.0, 1.0]), 0.1, 20.0, 0.0, np.zeros(1),
            np.zeros(1), "lamina", 3, 3, props, np.zeros(3), eye3, 1.0, 1.0, eye3, eye3, 1, 1, 0, 0,
            np.array([1, 1, 0, 0], dtype=np.int32), 1]


_UMAT_NAMES = ("stress statev sse spd scd rpl ddsddt drplde drpldt stran dstran time dtime temp dtemp predef dpred "
               "materl ndi nshr props coords drot pnewdt celent dfgrd0 dfgrd1 noel npt kslay kspt jstep kinc").split()


def _umat_forms():
    """The 33 arguments of a lamina point, each real scalar given as an int, as numpy's float64 or
    float32 (values a single holds exactly), each integer as numpy's int64 or a bool; the dimension
    arguments given; the tail by keyword in reverse order."""
    forms = []
    ints = _umat_arguments()
    for k in (2, 3, 4, 5, 8, 13, 14, 23, 24):  # reals with integral values: an int converts exactly
        ints[k] = int(ints[k])
    forms.append((ints, {}))
    scalars = _umat_arguments()
    scalars[12], scalars[13], scalars[23], scalars[24] = np.float64(0.1), np.float32(20.0), np.float32(1.0), 1
    scalars[18], scalars[19], scalars[27], scalars[32] = np.int64(3), np.int32(3), np.uint8(1), True
    forms.append((scalars, {}))
    forms.append((_umat_arguments(), {"ntens": 6, "nstatv": np.int64(8), "nprops": 9}))
    tail = _umat_arguments()
    forms.append((tail[:20], dict(reversed(list(zip(_UMAT_NAMES[20:], tail[20:]))))))
    return forms


@pytest.mark.parametrize("form", range(4))
def test_material_point_in_everyday_forms_gives_the_exact_type_results(form):
    # Reals given as ints or numpy scalars of the same value convert exactly,
    # so the point's results are the exact-type call's, bit for bit.
    want = q.toplevel.umat_lamina(*_umat_arguments())
    args, kwargs = _umat_forms()[form]
    got = q.toplevel.umat_lamina(*args, **kwargs)
    assert len(got) == len(want) == 7
    for g, w in zip(got, want):
        assert type(g) is type(w)
        np.testing.assert_array_equal(g, w)
    assert np.abs(want[0]).max() > 1.0  # a loaded point, not zeros


# The forms above, mixed: results and failures (whose references and memory
# must all be given back), calls that turn to the general rules midway.
_MIXED = [
    lambda a, x: u.real_swap(x, 2),
    lambda a, x: u.real_swap(b=x, a=np.int64(2**40)),
    lambda a, x: m.matrixsum(a, a, np.int64(6), 6),
    lambda a, x: m.matrixsum(a, b=a, overwrite_a=0),
    lambda a, x: pytest.raises(err, m.matrixsum, a, a, 6, np.int32(5)),
    lambda a, x: pytest.raises(OverflowError, m.matrixsum, a, a, np.int64(2**40), 6),
    lambda a, x: pytest.raises(OverflowError, u.real_swap, x, 2**1024),
    lambda a, x: pytest.raises(TypeError, m.matrixsum, a, a, overwrite_a=x),
    lambda a, x: pytest.raises(TypeError, u.symmetrize, a, lu=a),
    lambda a, x: u.symmetrize(lu=a, n=np.int32(6)),
]


def test_mixed_forms_keep_no_reference_and_no_memory():
    a = np.asfortranarray(np.ones((6, 6)))
    x = np.float64(3.0)
    counts = sys.getrefcount(a), sys.getrefcount(x)

    def mixed():
        for call in _MIXED:
            call(a, x)

    for _ in range(50):
        mixed()
    tracemalloc.start()
    try:
        first = tracemalloc.get_traced_memory()[0]
        for _ in range(1000):
            mixed()
        grown = tracemalloc.get_traced_memory()[0] - first
    finally:
        tracemalloc.stop()
    assert grown < 100_000  # 1000 rounds keeping one 6x6 array each would be over 0.28 MB
    assert (sys.getrefcount(a), sys.getrefcount(x)) == counts and (a == 1).all()
