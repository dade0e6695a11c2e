"""The solver's printed model data: element and node tables into the records."""
import numpy as np
import pytest

import _qwelta
from error_support import message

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
    return "".join(f"{label:>10d}  {etype:<8s}{1:>6d}" + "".join(f" {n:>7d}" for n in nodes) + "\n"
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
    assert message() == "job.dat: node 5 of element 1 is not in the node table."


def test_node_table_ends_at_a_smaller_label(job):
    nodes = dict(NODES)
    text = model(SHELLS, nodes={n: nodes[n] for n in range(1, 7)}).replace(
        "\n  END OF NODES", f"{2:>10d}  {9.0:14.6E}  {9.0:14.6E}  {9.0:14.6E}\n"
        f"{7:>10d}  {9.0:14.6E}  {9.0:14.6E}  {9.0:14.6E}\n  END OF NODES")
    read(job, text)
    np.testing.assert_array_equal(nd.nodalcoords[:, 1, 0], NODES[2])      # not overwritten by the late 2
    np.testing.assert_array_equal(nd.nodalcoords[:, 2, 1], [0.0, 0.0, 0.0])  # node 7 after the end
    assert message() == "job.dat: node 7 of element 2 is not in the node table."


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


def place(n):
    """Coordinates of node n that the printed table holds exactly (seven significant digits)."""
    return (float(n % 1000), float(n // 1000 % 1000), (n % 7) / 8.0)


def assert_records_as_written(rows, nodes, nnodes):
    """Every record compared with the tables written: labels, kinds, node labels, and at every local node the
    coordinates of its node in the node table (0 for a node the table lacks and for empty node slots)."""
    kinds = {"S4R": 2, "S8R5": 5}
    assert int(el.nelem) == len(rows)
    np.testing.assert_array_equal(el.elemlist, [label for label, _, _ in rows])
    np.testing.assert_array_equal(el.elemkind, [kinds[t] for _, t, _ in rows])
    assert el.elemnodes.shape == (nnodes, len(rows)) and nd.nodalcoords.shape == (3, nnodes, len(rows))
    for i, (_, _, labels) in enumerate(rows):
        np.testing.assert_array_equal(el.elemnodes[:, i], list(labels) + [0] * (nnodes - len(labels)))
        expected = [nodes.get(n, (0.0, 0.0, 0.0)) for n in labels] + [(0.0, 0.0, 0.0)] * (nnodes - len(labels))
        np.testing.assert_array_equal(nd.nodalcoords[:, :, i].T, expected, err_msg=f"element {rows[i][0]}")


def quads(first_label, first_node, count):
    """count S4R elements in a strip: element k holds nodes k, k+1 and the two above them."""
    top = first_node + count + 1
    return [(first_label + k, "S4R", (first_node + k, first_node + k + 1, top + k + 1, top + k)) for k in range(count)]


def mixed_model():
    """24 S4R elements over nodes 1-35 and 4 S8R5 elements with corners 101-116 and mid-side nodes 2001-2016."""
    rows = []
    for r in range(4):
        rows += [(label, t, tuple(n + 7 * r for n in nodes)) for label, t, nodes in quads(6 * r + 1, 1, 6)]
    for k in range(4):
        rows.append((25 + k, "S8R5", tuple(range(101 + 4 * k, 105 + 4 * k)) + tuple(range(2001 + 4 * k, 2005 + 4 * k))))
    return rows


MODELS = {
    # the node table sized ndof x nnodes x nelem = 24 rows kept none of 1001-1004, and lost node 25
    "labels-1001-1004": [(7, "S4R", (1001, 1002, 1003, 1004))],
    "labels-22-25": [(7, "S4R", (22, 23, 24, 25))],
    "ten-digit-labels": [(2147483000, "S4R", (2147483644, 2147483645, 2147483647, 2147483646)),
                         (2147483001, "S4R", (1, 2147483644, 2147483646, 3))],
    # two instances of one part, the second numbered from an offset of 1000000
    "instance-offsets": quads(1, 1, 3) + quads(1000001, 1000001, 3),
    # c = 6 x 8 x 28 = 1344: the S8R5 elements lost their mid-side nodes
    "mixed-s4r-s8r5": mixed_model(),
}


@pytest.mark.parametrize("newline", ["\n", "\r\n"], ids=["lf", "crlf"])
@pytest.mark.parametrize("rows", MODELS.values(), ids=MODELS.keys())
def test_every_node_reaches_its_elements_whatever_its_label(job, record, rows, newline):
    nodes = {n: place(n) for _, _, labels in rows for n in labels}
    read(job, model(rows, nodes=dict(sorted(nodes.items()))).replace("\n", newline))
    nnodes = max(len(labels) for _, _, labels in rows)
    assert (int(nd.nnodes), int(nd.ndof)) == (nnodes, 6)
    assert_records_as_written(rows, nodes, nnodes)
    assert int(record.errstat) == 0


@pytest.mark.parametrize("rows, lacking, noted", [
    ([(7, "S4R", (1001, 1002, 1003, 1004))], {1003}, (7, 1003)),
    # the first in table order: element 11's node 3 (elements 10-12 hold 1 2 6 5, 2 3 7 6, 3 4 8 7)
    (quads(10, 1, 3), {3, 7}, (11, 3)),
    # node 30 first in element 19 (22 23 30 29), before the mid-side nodes of elements 27 and 28
    (mixed_model(), {2011, 2016, 30}, (19, 30)),
    (mixed_model(), {2011, 2016}, (27, 2011)),
    ([(7, "S4R", (1001, 1002, 1003, 1004))], {1001, 1002, 1003, 1004}, (7, 1001)),
], ids=["one-node", "first-in-table-order", "shell-node-first", "mid-side-nodes", "no-node-at-all"])
def test_a_node_the_table_lacks_is_noted_naming_the_element_and_the_node(job, record, rows, lacking, noted):
    nodes = {n: place(n) for _, _, labels in rows for n in labels if n not in lacking}
    read(job, model(rows, nodes=dict(sorted(nodes.items()))))
    assert_records_as_written(rows, nodes, max(len(labels) for _, _, labels in rows))
    assert int(record.errstat) == -1
    element, node = noted
    assert message() == f"job.dat: node {node} of element {element} is not in the node table."
    assert record.errintv[:2].tolist() == [element, node]


def test_more_node_labels_than_slots_register_nothing_past_the_table(job, record):
    # The counting pass takes 4 nodes from "S4R"; a line with 6 labels does not fit.
    read(job, model([(1, "S4R", (1, 2, 3, 4, 5, 6)), (2, "S4R", (1, 2, 6, 5))]))
    assert int(record.errstat) == -2
    assert el.elemnodes.shape == (4, 2)
