"""The solver's printed model data: element and node tables into the records."""
import numpy as np
import pytest

import _qwelta

io = _qwelta.iohandling
el = _qwelta.elementdata
nd = _qwelta.nodaldata
sec = _qwelta.sectiondata

ELEMENT_HEADING = "                           E L E M E N T   D E F I N I T I O N S\n"
NODE_HEADING = "                              N O D E   D E F I N I T I O N S\n"

# Eight nodes on a 4 x 2 grid, z = node label / 10.
NODES = {n: (float((n - 1) % 4), float((n - 1) // 4), n / 10.0) for n in range(1, 9)}


def element_lines(rows):
    """Rows (label, type, nodes) in the padded columns of the printed data."""
    return "".join(f"{label:>10d}  {etype:<8s}{1:>6d}" + "".join(f"{n:>8d}" for n in nodes) + "\n"
                   for label, etype, nodes in rows)


def node_lines(nodes):
    return "".join(f"{n:>10d}  {x:14.6E}  {y:14.6E}  {z:14.6E}\n" for n, (x, y, z) in nodes.items())


def model(elements, nodes=NODES, end="\n  ELEMENT SETS\n"):
    return ("  PREPRINT HEADER\n" + ELEMENT_HEADING + "\n    NUMBER  TYPE   PROPERTY   NODES\n\n"
            + element_lines(elements) + end + NODE_HEADING + "\n    NODE  COORDINATES\n\n"
            + node_lines(nodes) + "\n  END OF NODES\n")


def read(job, text):
    path = job / "job.dat"
    path.write_text(text)
    io.getabqdatafromfile(str(path))


SHELLS = [(1, "S4R", (1, 2, 6, 5)), (2, "S4R", (2, 3, 7, 6)), (3, "S4R", (3, 4, 8, 7))]


@pytest.mark.parametrize("offset", [0, 100])
def test_three_s4r_elements_with_their_nodes(job, record, offset):
    read(job, model([(label + offset, t, n) for label, t, n in SHELLS]))
    assert (int(el.nelem), int(nd.nnodes), int(nd.ndof)) == (3, 4, 6)
    np.testing.assert_array_equal(el.elemlist, [1 + offset, 2 + offset, 3 + offset])
    np.testing.assert_array_equal(el.elemkind, [2, 2, 2])
    np.testing.assert_array_equal(el.elemnodes.T, [n for _, _, n in SHELLS])
    for i, (_, _, nodes) in enumerate(SHELLS):
        for l, n in enumerate(nodes):
            np.testing.assert_array_equal(nd.nodalcoords[:, l, i], NODES[n])
    np.testing.assert_array_equal(sec.nsectionpoints, [0, 0, 0])
    assert not np.any(nd.nodesmotion)
    assert nd.nodesmotion.shape == (6, 4, 3)
    assert int(_qwelta.errorhandling.errstat) == 0


@pytest.mark.parametrize(
    "types, nnodes, ndof",
    [(["S8R5", "S8R5"], 8, 5), (["S4R", "S8R5"], 8, 6)],
)
def test_extents_of_mixed_models(job, types, nnodes, ndof):
    rows = [(i + 1, t, tuple(range(1, (8 if t == "S8R5" else 4) + 1))) for i, t in enumerate(types)]
    read(job, model(rows))
    assert (int(el.nelem), int(nd.nnodes), int(nd.ndof)) == (len(types), nnodes, ndof)
    np.testing.assert_array_equal(el.elemkind, [{"S4R": 2, "S8R5": 5}[t] for t in types])


def test_continuum_elements_get_no_nodes(job):
    read(job, model([(1, "C3D8R", tuple(range(1, 9))), (2, "S4R", (1, 2, 6, 5))]))
    np.testing.assert_array_equal(el.elemkind, [11, 2])
    np.testing.assert_array_equal(el.elemnodes[:, 0], [0] * 8)
    assert not np.any(nd.nodalcoords[:, :, 0])
    np.testing.assert_array_equal(nd.nodalcoords[:, 0, 1], NODES[1])


def test_node_lines_with_two_coordinates_are_passed_over(job):
    text = model(SHELLS).replace(f"{5:>10d}  {0.0:14.6E}  {1.0:14.6E}  {0.5:14.6E}\n",
                                 f"{5:>10d}  {0.0:14.6E}  {1.0:14.6E}\n")
    assert text != model(SHELLS)
    read(job, text)
    np.testing.assert_array_equal(nd.nodalcoords[:, 3, 0], [0.0, 0.0, 0.0])   # node 5 of element 1
    np.testing.assert_array_equal(nd.nodalcoords[:, 0, 0], NODES[1])


def test_node_table_ends_at_a_smaller_label(job):
    nodes = dict(NODES)
    text = model(SHELLS, nodes={n: nodes[n] for n in range(1, 7)}).replace(
        "\n  END OF NODES", f"{2:>10d}  {9.0:14.6E}  {9.0:14.6E}  {9.0:14.6E}\n"
        f"{7:>10d}  {9.0:14.6E}  {9.0:14.6E}  {9.0:14.6E}\n  END OF NODES")
    read(job, text)
    np.testing.assert_array_equal(nd.nodalcoords[:, 1, 0], NODES[2])      # not overwritten by the late 2
    np.testing.assert_array_equal(nd.nodalcoords[:, 2, 1], [0.0, 0.0, 0.0])  # node 7 after the end


def test_node_heading_ends_the_element_table(job):
    read(job, model(SHELLS, end=""))
    assert int(el.nelem) == 3


@pytest.mark.parametrize(
    "text",
    [
        ELEMENT_HEADING + element_lines(SHELLS),               # table runs to the end of the file
        model([(1, "B31", (1, 2)), (2, "T3D2", (2, 3))]),      # no counted element type
        "nothing to see here\n",
    ],
    ids=["to-end-of-file", "no-counted-type", "no-table"],
)
def test_files_that_leave_the_records_unchanged(job, text):
    el.nelem = -7
    read(job, text)
    assert int(el.nelem) == -7
    assert el.elemlist is None or np.size(el.elemlist) == 0


def test_missing_file_and_open_unit(job, record):
    el.nelem = -7
    io.getabqdatafromfile(str(job / "missing.dat"))
    io.getabqdatafromfile("")
    assert int(el.nelem) == -7 and int(record.errstat) == 0
    # The reader's unit is closed after the reading.
    path = job / "job.dat"
    path.write_text(model(SHELLS))
    assert io.getunitnumber(str(path)) == -1
    io.getabqdatafromfile(str(path))
    assert io.getunitnumber(str(path)) == -1
    assert int(el.nelem) == 3


def test_labels_beyond_the_table_are_not_placed(job, record):
    # c = ndof x nnodes x nelem = 6 x 4 x 1 = 24 node labels fit the table.
    read(job, model([(1, "S4R", (1, 2, 24, 25))], nodes={1: (1, 0, 0), 2: (2, 0, 0), 24: (3, 0, 0), 25: (4, 0, 0)}))
    np.testing.assert_array_equal(nd.nodalcoords[0, :, 0], [1, 2, 3, 0])
    assert int(record.errstat) == 0


def test_more_node_labels_than_slots_register_nothing_past_the_table(job, record):
    # The counting pass takes 4 nodes from "S4R"; a line with 6 labels does not fit.
    read(job, model([(1, "S4R", (1, 2, 3, 4, 5, 6)), (2, "S4R", (1, 2, 6, 5))]))
    assert int(record.errstat) == -2
    assert el.elemnodes.shape == (4, 2)
