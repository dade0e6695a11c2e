"""Element type extents of the printed model data and the Gauss-point report."""
import numpy as np
import pytest

import _qwelta

io = _qwelta.iohandling


@pytest.mark.parametrize(
    "name, nodes, dof",
    [
        ("S4R", 4, 6), ("S8R5", 8, 5), ("STRI3", 3, 6), ("STRI65", 6, 5), ("SC8R", 8, 6), ("S9R5", 9, 5),
        ("C3D8R", 8, 6), ("C3D20R", 20, 6), ("C3D10M", 10, 6), ("C3D8", 8, 6),
        ("SAX", 0, 6),     # no node count in the name: counted, nodes not raised
    ],
)
def test_counted_types(name, nodes, dof, record):
    assert io.getelementdataextents(name) == (1, nodes, dof)


@pytest.mark.parametrize("name", ["CINPE4", "B31", "T3D2", "", "s4r"])
def test_other_types_change_nothing(name, record):
    assert io.getelementdataextents(name, 3, 4, 5) == (3, 4, 5)


def test_extents_only_rise(record):
    counts = (0, 0, 0)
    for name in ["S8R5", "S4R", "S4R"]:
        counts = io.getelementdataextents(name, *counts)
    assert counts == (3, 8, 6)
    # only the first eight characters are the type name
    assert io.getelementdataextents("S4R     5") == (1, 4, 6)
    assert io.getelementdataextents(*(["S4R"] + [2**31 - 1, 0, 0]))[0] == 2**31 - 1


HEADER = "    NOEL     NPT" + " " * 24 + "x" + " " * 24 + "y" + " " * 24 + "z"


def test_report_is_created_with_header_then_appended(tmp_path, record):
    path = tmp_path / "job.rst"
    io.getgausspointreport(str(path) + "   ", [1.0, -2.5, 1.0 / 3.0], 12, 3)
    io.getgausspointreport(str(path), [0.0, 1e6, -0.000000004], 123456789, -1)
    lines = path.read_text().split("\n")
    assert lines == [
        HEADER,
        "      12       3" + "1.00000000".rjust(25) + "-2.50000000".rjust(25) + "0.33333333".rjust(25),
        "********      -1" + "0.00000000".rjust(25) + "1000000.00000000".rjust(25) + "-0.00000000".rjust(25),
        "",
    ]


def test_report_keeps_an_existing_file(tmp_path, record):
    path = tmp_path / "job.rst"
    path.write_text("earlier\n")
    io.getgausspointreport(str(path), np.zeros(3), 1, 1)
    assert path.read_text() == "earlier\n       1       1" + "0.00000000".rjust(25) * 3 + "\n"


def test_report_on_a_path_that_cannot_be_written(tmp_path, record):
    io.getgausspointreport(str(tmp_path), np.zeros(3), 1, 1)  # a directory
    io.getgausspointreport(str(tmp_path / "no" / "dir.rst"), np.zeros(3), 1, 1)
    assert list(tmp_path.iterdir()) == []
    assert io.getfreeunitnumber(1, 120) == 1  # no unit left open


def test_report_of_values_too_wide(tmp_path, record):
    path = tmp_path / "wide.rst"
    io.getgausspointreport(str(path), [1e300, np.nan, -np.inf], 1, 2)
    assert path.read_text().split("\n")[1] == "       1       2" + "*" * 25 + "NaN".rjust(25) + "-Infinity".rjust(25)
