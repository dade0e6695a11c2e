"""Integer arrays written into one text with integer edit formats
(stringhandling.int2aformat)."""
import numpy as np
import pytest

import _qwelta

sh = _qwelta.stringhandling


@pytest.fixture
def errors():
    """The error record, cleared before and after the test."""
    eh = _qwelta.errorhandling
    eh.rsxerr(1)
    yield eh
    eh.rsxerr(1)


@pytest.mark.parametrize("jrray, aw, jmax, sout, m, expected", [
    ([1, 22, 3], "(I0,',')", 10, 20, 1, b"1,22,3,"),
    ([1, -22], "(I5)", 5, 20, 1, b"1-22"),       # the blanks of a field vanish
    ([5, 123], "(I3.2)", 5, 20, 1, b"05123"),    # at least m digits
    ([-7, 0], "(I0)", 4, 20, 1, b"-70"),
    ([0, 5], "(I3.0)", 3, 20, 1, b"5"),          # zero with no digits is blank
    ([123, 4], "(I2)", 5, 20, 1, b"**4"),        # a narrow edit field: asterisks
    ([7], "('#',I0)", 4, 20, 1, b"#7"),
    ([7], " ( i2 ) ", 4, 20, 1, b"7"),           # blanks and letter case ignored
    ([7], "(I2)abc", 4, 20, 1, b"7"),            # nothing after the closing parenthesis counts
    ([1, 2], "(2I3)", 3, 20, 1, b"12"),          # a repeat count: one value per write
    ([1, 22, 3], "(I0,',')", 10, 4, 1, b"1,22"),  # cut to sout
    ([[1, 2], [3, 4]], "(I0,',')", 4, 20, 2, b"1,3,2,4,"),  # column by column
    ([[1, 2], [3, 4]], "(I0,',')", 4, 20, 1, b"1,3,"),
    ([1, 2], "(I0,',')", 4, 20, 0, b""),
])
def test_int2aformat(errors, jrray, aw, jmax, sout, m, expected):
    assert sh.int2aformat(np.array(jrray, dtype=np.int32), aw, jmax, sout, m) == expected
    assert errors.errstat == 0


def test_a_field_too_short_gives_asterisks_and_records_an_error(errors):
    assert sh.int2aformat([1, 123456, 2], "(I0)", 3, 20, 1) == b"1***2"
    assert errors.errstat == -2
    assert errors.errintv.tolist() == [123456, 3]


@pytest.mark.parametrize("aw", ["(F5.2)", "(I0,", "I5", "()", "(',')", "(I)", "(I3.4)",
                                "(I0,,I1)", "(0I3)", "(A)", "('ab)"])
def test_an_invalid_format_gives_blanks_and_records_an_error(errors, aw):
    """The record's name is the format (its first 8 characters in the codes); the message shows it whole."""
    assert sh.int2aformat([1, 2], aw, 8, 20, 1) == b""
    assert errors.errstat == -2
    assert errors.errstring.item().decode().rstrip() == (
        f"Invalid integer edit format {aw}, called by int2aformat. Text left blank.")
    assert "".join(map(chr, errors.errasciim[:, 0])) == aw[:8].ljust(8)


def test_more_columns_than_the_array_holds_gives_blanks(errors):
    assert sh.int2aformat([[1, 2], [3, 4]], "(I0)", 4, 20, 3) == b""
    assert errors.errstat == -2
