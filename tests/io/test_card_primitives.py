"""Unit queries, identifier tags and the card primitives on units that are not open."""
import numpy as np
import pytest

import _qwelta
from error_support import message

io = _qwelta.iohandling


def test_free_unit_is_the_first_not_open(record):
    assert io.getfreeunitnumber(1, 120) == 1
    assert io.getfreeunitnumber(6, 10) == 7  # standard output is open
    assert io.getfreeunitnumber(6, 6) == -1
    assert io.getfreeunitnumber(5, 4) == -1


def test_unit_of_a_file_not_open(tmp_path, record):
    assert io.getunitnumber(str(tmp_path / "a.txt")) == -1


@pytest.mark.parametrize(
    "name, kind, notfound, expected",
    [
        ("PLY_L@12@_S@3@", "s", -1, 3),
        ("PLY_L@12@_S@3@", "S", -1, 3),
        ("PLY_L@12@_S@3@", "l", -1, 12),
        ("PLY_L@12@_S@3@", "m", -1, -1),   # from the third character: "y_l"
        ("PLY_L@12@_S@3@", "x", -1, -1),
        ("AB_S@X@", "s", -1, -1),
        ("AB_S@X@", "s", 0, 0),
        ("PLY_L@12@_S@3@", "x", 0, 0),
        ("AB7@", "d", -1, 7),              # no opening: from the third character
        ("MAT_m@1@_M@4@", "m", -1, 4),     # the last tag counts
        ("MAT_i@ 5@", "i", -1, 5),
        ("MAT_i@2.5@", "i", -1, -1),
        ("MAT_i@7", "i", -1, -1),          # no closing "@"
    ],
)
def test_identifier_tags(name, kind, notfound, expected, record):
    assert io.getxidfromstring(name, len(name), kind, notfound) == expected


def test_identifier_tag_beyond_the_given_length(record):
    assert io.getxidfromstring("X_S@3@", 4, "s") == -1
    # a length past the end of the text reads blanks there
    assert io.getxidfromstring("X_S@3@", 200, "s") == 3
    # however far: the text is read no further than it goes
    assert io.getxidfromstring("PLY_L@12@_S@3@", 2**31 - 1, "l") == 12
    assert io.getxidfromstring("MAT_i@7", 2**31 - 1, "i") == -1


UNIT = 77  # never opened by these tests


@pytest.mark.parametrize(
    "call, text, result",
    [
        (lambda: io.get2nextkey(UNIT, 1, "*Step", 5, 10), "Get2NextKey", 0),
        (lambda: io.getnumberofkeywords(UNIT, "*Step", 5), "GetNumberOfKeywords", 0),
        (lambda: io.getfilelength(UNIT), "GetFileLength", 0),
    ],
)
def test_counters_on_a_unit_not_open_record_a_read_error(call, text, result, record):
    assert call() == result
    assert int(record.errstat) == -2
    assert message() == f"Error: Error in {text}Read operation exited with an error."


def test_data_readers_on_a_unit_not_open(record):
    assert io.getsizeofdata(UNIT, "*+", 2) == 0
    assert int(record.errstat) == 0
    out = io.real_getdatapoints(UNIT, np.full(3, 9.0))
    np.testing.assert_array_equal(out, [9.0, 9.0, 9.0])
    assert message() == "Error: Error in GetDataPoints, called by real_getdatapoints"
    record.rsxerr(1)
    np.testing.assert_array_equal(io.int_getdatapoints(UNIT, np.array([4, 5], dtype=np.int32)), [4, 5])
    np.testing.assert_array_equal(io.getddsfromfile(UNIT, 2), np.zeros((3, 2)))
    assert int(record.errstat) == -2


def test_xy_table_of_a_wrong_size_records(record):
    # an empty block (0 values) is not 3 rows of 2
    np.testing.assert_array_equal(io.getxydatapoints(UNIT, 3, 2), np.zeros((3, 2)))
    assert message() == "Error: Error in GetXYDataPointsRead operation exited with an error."
    record.rsxerr(1)
    io.getxydatapoints(UNIT, 0, 2)  # no rows: no division by zero
    assert int(record.errstat) == -2


def test_stepping_back_far_on_a_unit_not_open_returns(record):
    io.rewindfile(UNIT, 2**31 - 1)
    assert not io.get2nextkey(UNIT, -1, "*Step", 5, 0, 1)
    assert int(record.errstat) == 0
