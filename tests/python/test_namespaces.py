import numpy as np
import pytest

import _qwelta as q

NAMESPACES = [name for name in vars(q) if type(getattr(q, name)).__name__ == "fortran"]


def variable_lines():
    """(namespace, name, type letter, kind) of every shared variable, from fresh docstrings."""
    import subprocess
    import sys

    code = (
        "import _qwelta as q\n"
        "for ns in [n for n in vars(q) if type(getattr(q, n)).__name__ == 'fortran']:\n"
        "    for line in getattr(q, ns).__doc__.splitlines():\n"
        "        if \" : '\" in line and \"'-\" in line: print(ns, line)\n"
    )
    out = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True).stdout
    return [line.split(" ", 1) for line in out.splitlines()]


def test_variable_counts():
    rows = variable_lines()
    assert len({ns for ns, _ in rows}) == 13
    assert len(rows) == 110
    scalars = [r for r in rows if "-scalar" in r[1]]
    texts = [r for r in scalars if "'S'" in r[1]]
    arrays = [r for r in rows if "-array(" in r[1]]
    assert (len(scalars) - len(texts), len(texts), len(arrays)) == (36, 4, 70)


def test_allocatable_array_assignment_reuses_or_replaces_storage():
    q.jobdata.stepid = None
    assert q.jobdata.stepid is None
    q.jobdata.stepid = [1, 2, 3]
    first = q.jobdata.stepid
    assert first.dtype == np.int32 and first.tolist() == [1, 2, 3]
    q.jobdata.stepid = [4, 5, 6]  # same extents: same storage
    assert first.tolist() == [4, 5, 6]
    q.jobdata.stepid = [7, 8]  # new storage
    assert q.jobdata.stepid.tolist() == [7, 8] and first.tolist() == [4, 5, 6]
    q.jobdata.stepid = None
    assert q.jobdata.stepid is None


def test_arrays_read_earlier_stay_valid_after_release():
    q.sectiondata.plythickness = np.arange(6.0).reshape(2, 3)
    held = q.sectiondata.plythickness
    q.sectiondata.plythickness = None
    big = [np.full(10000, 9.0) for _ in range(20)]  # reuse freed memory if any was freed
    assert held.tolist() == [[0.0, 1.0, 2.0], [3.0, 4.0, 5.0]]
    held[0, 0] = 42.0  # still our own storage
    del big


def test_scalar_value_becomes_one_element_array():
    q.jobdata.stepid = 5
    assert q.jobdata.stepid.tolist() == [5]
    q.jobdata.stepid = None


def test_rank_two_assignment_is_column_major():
    q.materialdata.matidlist = [[1, 2, 3], [4, 5, 6]]
    m = q.materialdata.matidlist
    assert m.shape == (2, 3) and m[0, 2] == 3 and m.flags.f_contiguous
    q.materialdata.matidlist = None


def test_zero_extents():
    q.materialdata.matidlist = np.zeros((0, 4))
    assert q.materialdata.matidlist is None
    q.materialdata.matidlist = np.zeros((4, 0))
    assert q.materialdata.matidlist.shape == (4, 0)
    q.materialdata.matidlist = None
    assert q.materialdata.matidlist is None


@pytest.mark.parametrize(
    "value, expected",
    [(3.9, 3), ([[5]], 5), ("12", 12), (np.float32(2.5), 2)],
)
def test_scalar_assignment_converts(value, expected):
    q.debugdata.edebug = value
    assert q.debugdata.edebug == expected
    q.debugdata.edebug = 0


@pytest.mark.parametrize(
    "value, message",
    [
        ([1, 2], "too many axes: 1 (effrank=1), expected rank=0\n"),
        ([], "unexpected array size: size=1, arr_size=0, rank=0, effrank=0, arr.nd=1, dims=[ ], arr.dims=[ 0 ]\n"),
    ],
)
def test_scalar_assignment_errors(value, message):
    q.debugdata.edebug = 4
    with pytest.raises(ValueError) as e:
        q.debugdata.edebug = value
    assert str(e.value) == message
    assert q.debugdata.edebug == 4
    q.debugdata.edebug = 0


def test_scalar_views_are_live_and_unique():
    x = q.debugdata.edebug
    q.debugdata.edebug = 7
    assert x == 7 and q.debugdata.edebug is q.debugdata.edebug
    x[()] = 2
    assert q.debugdata.edebug == 2
    q.debugdata.edebug = 0


def test_shokrieh_reals():
    q.shokriehdata.dnf = 2.5
    assert q.shokriehdata.dnf.dtype == np.float64 and q.shokriehdata.dnf == 2.5
    q.shokriehdata.dnf = 0.0


def test_text_assignment_replaces_the_whole_variable():
    assert q.jobdata.jobname.dtype == np.dtype("S256")
    q.jobdata.jobname = "abcdef"
    q.jobdata.jobname = "xy"
    assert q.jobdata.jobname[()] == b"xy"
    assert q.jobdata.jobname.tobytes() == b"xy" + b"\0" * 254
    q.jobdata.jobname = "z" * 300  # cut to the declared length
    assert q.jobdata.jobname[()] == b"z" * 256
    with pytest.raises(UnicodeEncodeError):
        q.jobdata.jobname = "é"
    q.jobdata.jobname = ""


def test_kind_constants_are_read_only():
    assert (q.types.cb, q.types.i2, q.types.i4, q.types.i8, q.types.sp, q.types.dp, q.types.qp) == (1, 2, 4, 8, 4, 8, 16)
    with pytest.raises(AttributeError):
        q.types.dp = 3
    with pytest.raises(ValueError):
        q.types.dp[()] = 3
    assert q.types.dp == 8 and not q.types.dp.flags.writeable


def test_routine_attributes_cannot_be_replaced_or_deleted():
    for action in (lambda: setattr(q.utility, "geteyematrix", 1), lambda: delattr(q.utility, "geteyematrix")):
        with pytest.raises(AttributeError, match="^over-writing fortran routine$"):
            action()
    assert q.utility.geteyematrix(2).shape == (2, 2)


def test_shared_variables_cannot_be_deleted():
    q.jobdata.stepid = [1, 2]
    with pytest.raises(AttributeError):
        del q.jobdata.stepid
    with pytest.raises(AttributeError):
        del q.debugdata.edebug
    assert q.jobdata.stepid.tolist() == [1, 2] and "edebug" in dir(q.debugdata)
    q.jobdata.stepid = None


def test_host_attributes():
    q.math.note = 1
    assert q.math.note == 1
    del q.math.note
    with pytest.raises(AttributeError, match="^delete non-existing fortran attribute$"):
        del q.math.note


def test_dir_lists_views_and_routines_but_not_allocatable_arrays():
    names = dir(q.jobdata)
    assert "jobname" in names and "nsteps" in names and "stepid" not in names
    assert "geteyematrix" in dir(q.utility)


def test_lookup_failures():
    with pytest.raises(AttributeError, match="'fortran' object has no attribute 'nothing'"):
        q.jobdata.nothing
    with pytest.raises(AttributeError):
        q.math.__name__
    with pytest.raises(TypeError, match="^this fortran object is not callable$"):
        q.math(2.5)


def test_representation():
    assert repr(q.utility.geteyematrix) == str(q.utility.geteyematrix) == "<fortran function geteyematrix>"
    assert q.utility.geteyematrix.__name__ == "function geteyematrix"
    assert repr(q.math) == str(q.math) == "<fortran object>"
    assert type(q.math).__name__ == "fortran"


def test_namespace_docstring_is_fixed_at_first_access():
    import subprocess
    import sys

    code = (
        "import _qwelta as q\n"
        "d1 = q.errorhandling.__doc__\n"
        "q.errorhandling.errintv = [1]\n"
        "assert q.errorhandling.__doc__ is d1\n"
        "print(d1)\n"
    )
    doc = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True).stdout
    lines = doc.splitlines()
    assert lines[:5] == [
        "errintv : 'i'-array(-1), not allocated",
        "errrealv : 'd'-array(-1), not allocated",
        "errasciim : 'i'-array(-1,-1), not allocated",
        "errstring : 'S'-scalar",
        "errstat : 'i'-scalar",
    ]
    assert lines[5] == "reset = rsxerr(lop)"
    assert doc.index("pyerr = xerr(") > doc.index("reset = rsxerr(")


def test_namespace_docstring_shows_recorded_extents():
    import subprocess
    import sys

    code = "import _qwelta as q\nq.jobdata.stepid=[1,2,3]\nprint(q.jobdata.__doc__)\n"
    doc = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True).stdout
    assert "stepid : 'i'-array(3)\n" in doc and "processid : 'i'-array(-1), not allocated\n" in doc
    assert "jobname : 'S'-scalar" in doc
