import numpy as np
import pytest

import _qwelta as q

E = q.errorhandling


def record(level, msg, intv=(), realv=(), asciim=None):
    if asciim is None:
        asciim = np.zeros((0, 0), np.int32)
    return E.xerr(level, msg, list(intv), list(realv), asciim, pyerr=1)


def test_first_error_wins(clean_errors):
    assert record(-2, "first", [1, 2], [0.5], [[65], [66]]) == 1
    record(-3, "second", [9], [9.0, 9.0])
    assert E.errstat == -2
    assert E.errstring[()].rstrip() == b"first"
    assert len(E.errstring.tobytes()) == 80 and E.errstring.tobytes().endswith(b" ")
    assert E.errintv.tolist() == [1, 2] and E.errrealv.tolist() == [0.5]
    assert E.errasciim.tolist() == [[65], [66]]


def test_reset(clean_errors):
    record(-1, "note")
    assert E.rsxerr(0) == 0 and E.errstat == -1
    assert E.rsxerr(1) == 1
    assert E.errstat == 0 and E.errintv is None and E.errrealv is None and E.errasciim is None
    assert E.errstring[()].rstrip() == b"note"  # the text stays
    assert E.rsxerr(True) == 1  # also when nothing is recorded


def test_empty_values_stay_allocated(clean_errors):
    record(-2, "empty")
    assert E.errintv.shape == (0,) and E.errrealv.shape == (0,)


def test_only_eight_character_rows_are_kept(clean_errors):
    codes = np.arange(30, dtype=np.int32).reshape(10, 3, order="F")
    record(-2, "names", asciim=codes)
    np.testing.assert_array_equal(E.errasciim, codes[:8])


def test_level_zero_records_without_blocking(clean_errors):
    record(0, "zero", [1], [1.0])
    assert E.errstat == 0 and E.errstring[()].rstrip() == b"zero"
    record(-2, "real", [1, 2, 3], [])
    assert E.errstat == -2 and E.errintv.tolist() == [1, 2, 3] and E.errrealv.shape == (0,)


def test_long_message_is_cut_to_80(clean_errors):
    record(-2, "x" * 100)
    assert E.errstring[()] == b"x" * 80


def test_stopping_path_raises_instead_of_ending_the_process(clean_errors, capfd):
    with pytest.raises(q.__qwelta_error) as e:
        E.xerr(-2, "Singular matrix", [], [], np.zeros((0, 0), np.int32))
    assert str(e.value) == "Singular matrix"
    out = capfd.readouterr().out
    assert out == " " + "Singular matrix".ljust(80) + "\n"
    assert E.errstat == 0  # nothing recorded


def test_docstring():
    assert E.xerr.__doc__.startswith("pyerr = xerr(lop,xerrmsg,intv,realv,asciim,[pyerr])\n")
    assert "pyerr : input int, optional\n    Default: 0.0\n" in E.xerr.__doc__
    assert "intv : input rank-1 array('i') with bounds (intv_d0)" in E.xerr.__doc__
