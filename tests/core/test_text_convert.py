"""Conversions between texts, character arrays, character codes and integers
(namespace stringhandling)."""
import numpy as np
import pytest

import _qwelta

sh = _qwelta.stringhandling

# Status values of int2str and str2int.
OK, TOO_SHORT, NO_VALUE, NOT_INTEGER, OUT_OF_RANGE = 0, -2, -1, 1, 2


@pytest.mark.parametrize("s, n, expected", [
    ("abc", 3, [b"a", b"b", b"c"]),
    ("abcd", 2, [b"a", b"b"]),
    ("ab", 3, [b"a", b"b", b" "]),               # past the text: blanks
])
def test_copys2a(s, n, expected):
    assert sh.copys2a(s, n).tolist() == expected


@pytest.mark.parametrize("ca, n, expected", [
    (np.array([b"h", b"i"], dtype="S1"), 2, b"hi"),
    (np.array([b"h", b"i", b"!"], dtype="S1"), 3, b"hi!"),
    # column-major storage: the first n characters are the first column
    (np.array([[b"a", b"b"], [b"c", b"d"]], dtype="S1"), 2, b"ac"),
])
def test_copya2s(ca, n, expected):
    assert sh.copya2s(ca, n) == expected


def test_copy_round_trip():
    s = "Ply 7, 0.125 mm"
    assert sh.copya2s(sh.copys2a(s, len(s)), len(s)) == s.encode()


@pytest.mark.parametrize("ca, n, expected", [
    ("Az ", 3, [65, 122, 32]),
    ("a", 3, [97, 32, 32]),                      # past the text: blanks
    (b"\xff\x01", 2, [255, 1]),
])
def test_str2ascii(ca, n, expected):
    assert sh.str2ascii(ca, n).tolist() == expected


INTEGERS = [0, 1, 9, 10, 99, 100, 123, 999999999, 1000000000, 2147483647,
            -1, -9, -10, -45, -100, -2147483647, -2147483648]


@pytest.mark.parametrize("integ", INTEGERS)
def test_int2str_gives_the_plain_decimal_text(integ):
    assert sh.int2str(integ) == (str(integ).encode(), OK)


@pytest.mark.parametrize("integ", INTEGERS)
def test_str2int_reads_back_int2str(integ):
    ca, _ = sh.int2str(integ)
    assert sh.str2int(ca) == (integ, OK)


def test_int2str_documents_its_status_values():
    assert sh.int2str.__doc__.startswith("ca,istat = int2str(integ)\n")
    assert "istat : int, 0 done, -2 the text is too short (asterisks)" in sh.int2str.__doc__
    assert "istat : int, 0 done, -1 no value, 1 not an integer, 2 outside 32 bits" in sh.str2int.__doc__


@pytest.mark.parametrize("ca, expected", [
    ("42", (42, OK)),
    ("  -17  ", (-17, OK)),
    ("+5", (5, OK)),
    ("12 34", (12, OK)),                         # the first value is read
    ("7,8", (7, OK)),
    ("9/", (9, OK)),
    ("\t3", (3, OK)),
    ("-2147483648", (-2147483648, OK)),
    ("", (0, NO_VALUE)),
    ("   ", (0, NO_VALUE)),
    (",5", (0, NO_VALUE)),
    ("abc", (0, NOT_INTEGER)),
    ("1.5", (0, NOT_INTEGER)),
    ("12a", (0, NOT_INTEGER)),
    ("-", (0, NOT_INTEGER)),
    ("2147483648", (0, OUT_OF_RANGE)),
    ("-99999999999999999999", (0, OUT_OF_RANGE)),
])
def test_str2int(ca, expected):
    assert sh.str2int(ca) == expected
