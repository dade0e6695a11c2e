"""Lookups of the element record by node and element label: the displacement hook's nodal motions and
coordinates, and the damage field's element slot, against a row-by-row search written here, on a model read
from a printed model file and after the host wrote the records in place."""
import numpy as np
import pytest

import _qwelta as q
from damage_job_support import one_section_fatigue_job

ed, nd, sd, md = q.elementdata, q.nodaldata, q.sectiondata, q.materialdata
tl, eh = q.toplevel, q.elementhandling

ELEMENT_HEADING = "                           E L E M E N T   D E F I N I T I O N S\n"
NODE_HEADING = "                              N O D E   D E F I N I T I O N S\n"
EYE = np.eye(3, order="F")
ABSENT = 1.7976931348623157e308
OFFSET = [0]   # node labels of a part instance placed at 2,000,000,000: the model fixture's parameter


def node(n):
    return n + OFFSET[0]


def grid_elements():
    """A 3 x 2 grid of S4R elements over nodes 1..12 (4 per row): corner nodes held by one element, edge nodes
    by two, inner nodes by four; then an S8R5 with mid-side nodes, a degenerate S4R naming node 30 twice, an S3
    (no element of the shell list), a membrane and a beam (types the reader does not register) and a C3D8R."""
    rows = []
    for j in range(2):
        for i in range(3):
            n1 = 4 * j + i + 1
            rows.append((10 + 3 * j + i, "S4R", (n1, n1 + 1, n1 + 5, n1 + 4)))
    rows += [(50, "S8R5", (4, 20, 22, 8, 21, 23, 24, 25)),
             (51, "S4R", (8, 12, 30, 30)),
             (52, "S3", (12, 30, 31)),
             (60, "M3D4", (1, 2, 6, 5)),
             (61, "B31", (2, 3)),
             (53, "C3D8R", (1, 2, 3, 4, 5, 6, 7, 8)),
             (54, "S4R", (24, 25, 31, 1))]
    return [(label, etype, tuple(node(n) for n in nodes)) for label, etype, nodes in rows]


NODES = list(range(1, 13)) + [20, 21, 22, 23, 24, 25, 30, 31]


def node_labels():
    return [node(n) for n in NODES]
UNREGISTERED = (60, 61)


def write_model(path, rows):
    lines = [f"{label:>10d}  {etype:<8s}{1:>6d}" + "".join(f" {n:>7d}" for n in nodes) + "\n"
             for label, etype, nodes in rows]
    nodes = "".join(f"{node(n):>11d}  {0.5 * n:14.6E}  {0.25 * n:14.6E}  {0.0:14.6E}\n" for n in NODES)
    path.write_text("  PREPRINT HEADER\n" + ELEMENT_HEADING + "\n    NUMBER  TYPE   PROPERTY   NODES\n\n"
                    + "".join(lines) + "\n  ELEMENT SETS\n" + NODE_HEADING + "\n    NODE  COORDINATES\n\n" + nodes
                    + "\n  END OF NODES\n")


def frames(rng, nelem):
    """Nodal and element frames: rotations for some elements, zeros (frames not built) for the others."""
    def rotation():
        qm, r = np.linalg.qr(rng.normal(size=(3, 3)))
        return qm * np.sign(np.diag(r))
    tn = np.zeros((3, 3, 8, nelem), order="F")
    tc = np.zeros((3, 3, nelem), order="F")
    for e in range(0, nelem, 2):
        for l in range(8):
            tn[:, :, l, e] = rotation()
        tc[:, :, e] = rotation()
    return tn, tc


@pytest.fixture(params=[0, 2_000_000_000], ids=["from 1", "offset"])
def model(request, tmp_path, clean_errors):
    """The model read from its printed model file, as the explicit job start reads it, with frames for every
    second element; the step kinds of a set-up step and a loading step, motions stored every increment. Node
    labels from 1, or from an offset of 2e9 beside the zeros of unused node slots (labels far apart)."""
    OFFSET[0] = request.param
    q.datahandling.deallocall()
    path = tmp_path / "job.dat"
    write_model(path, grid_elements())
    q.iohandling.getabqdatafromfile(str(path))
    assert int(q.errorhandling.errstat) == 0
    nelem = int(ed.nelem)
    tn, tc = frames(np.random.default_rng(91), nelem)
    nd.tnodalmatrices = tn
    nd.tcurvmatrices = tc
    q.jobdata.stepid = np.array([0, 1], np.int32)
    q.debugdata.nupdate = 1
    yield
    q.datahandling.deallocall()
    q.elementdata.nelem = 0
    q.nodaldata.nnodes = 0
    q.nodaldata.ndof = 0
    q.debugdata.nupdate = 0


# ---- row-by-row references --------------------------------------------------------------------------------

def motion_slots():
    """The slots searched for motions, from 1: every listed slot of elemindices, else 1..nelem."""
    idx = ed.elemindices
    return [int(e) for e in idx if e >= 1] if idx is not None else list(range(1, int(ed.nelem) + 1))


def coordinate_slots():
    """The slots searched for coordinates: the first n entries of elemindices (n those other than -1) above 0."""
    idx = ed.elemindices
    if idx is None:
        return list(range(1, int(ed.nelem) + 1))
    n = int(np.count_nonzero(idx != -1))
    return [int(e) for e in idx[:n] if e > 0]


def first_local(nodes, label, e, upto):
    for l in range(1, upto + 1):
        if nodes[l - 1, e - 1] == label:
            return l
    return 0


def reference_motion(before, trans, rot, nodeid, defreal):
    motion = before.copy()
    nodes, tn, tc = ed.elemnodes.copy(), nd.tnodalmatrices.copy(), nd.tcurvmatrices.copy()
    ndof, rdim = int(nd.ndof), rot.shape[0]
    slots = min(nodes.shape[1], motion.shape[2], tn.shape[3], tc.shape[2])
    node_slots = min(nodes.shape[0], motion.shape[1])
    for k, label in enumerate(nodeid):
        has_t = not np.all(trans[:, k] == defreal)
        has_r = rdim > 0 and not np.all(rot[:, k] == defreal)
        if not (has_t or has_r):
            continue
        for e in motion_slots():
            if e > slots:
                continue
            l = first_local(nodes, label, e, node_slots)
            if l == 0:
                continue
            built = l <= tn.shape[2] and not (np.all(tn[:, :, :8, e - 1] == 0) and np.all(tc[:, :, e - 1] == 0))
            ti = tn[:, :, l - 1, e - 1] if built else np.eye(3)
            tcurv = tc[:, :, e - 1] if built else np.eye(3)
            r3 = np.zeros(3)
            r3[:min(rdim, 3)] = rot[:3, k]
            with np.errstate(over="ignore", invalid="ignore"):   # an absent entry is transformed, not stored
                t_out, r_out = tcurv @ trans[:, k], tcurv @ (ti.T @ ti) @ r3
            if has_t:
                motion[:min(3, motion.shape[0]), l - 1, e - 1] = t_out[:min(3, motion.shape[0])]
            if has_r and ndof > 3:
                m = min(ndof, 6, motion.shape[0])
                motion[3:m, l - 1, e - 1] = r_out[:m - 3]
    return motion


def reference_coords(before, coordnp, nodeid):
    coords = before.copy()
    nodes, nnodes = ed.elemnodes.copy(), int(nd.nnodes)
    for j, label in enumerate(nodeid):          # rows in turn: a label given twice keeps its last row
        for e in coordinate_slots():
            l = first_local(nodes, label, e, nnodes)
            if l:
                coords[:coordnp.shape[0], l - 1, e - 1] = coordnp[:, j]
    return coords


# ---- the hook, block by block -----------------------------------------------------------------------------

def block_nodes(rng):
    """Every node twice in no order, nodes no element holds (7, 99) and node 30 given twice in a row."""
    labels = NODES * 2 + [7, 99, 30, 30]   # node 7 is held: 99 is not
    return np.array([node(n) for n in rng.permutation(labels)], np.int32)


def hook(kstep, kinc, nodeid, coordnp, u):
    nb = len(nodeid)
    zeros = np.zeros_like(u)
    tl.vdisp_nullify(kstep, kinc, 0.1, 0.1, 0.01, 0.01, "BC", 0, np.ones(nb, np.int32), nodeid, 1.0, coordnp, u,
                     zeros, zeros, zeros, np.ones(nb), np.zeros((3, 3, nb)), np.zeros(nb))


def in_blocks(size, nodeid, *arrays):
    size = len(nodeid) if size == "all" else size
    for start in range(0, len(nodeid), size):
        yield (nodeid[start:start + size],) + tuple(np.asfortranarray(a[:, start:start + size]) for a in arrays)


def motions(rng, nodeid, mdof=6):
    u = rng.normal(size=(mdof, len(nodeid)))
    u[:3, ::7] = 0.0   # translations the hook marks absent (its absent-value marker is 0)
    u[3:, ::5] = 0.0   # absent rotations
    return np.asfortranarray(u)


def check_motion_pass(size, rng):
    nodeid = block_nodes(rng)
    u = motions(rng, nodeid)
    expected = nd.nodesmotion.copy()
    for ids, ub in in_blocks(size, nodeid, u):
        rot = np.zeros((max(2, ub.shape[0] - 3), len(ids)))
        rot[:ub.shape[0] - 3] = ub[3:]
        expected = reference_motion(expected, ub[:3], rot, ids, 0.0)
        hook(2, 3, ids, np.zeros((3, len(ids))), ub)
    np.testing.assert_allclose(nd.nodesmotion, expected, rtol=1e-13, atol=1e-13)


def check_coordinate_pass(size, rng):
    nodeid = block_nodes(rng)
    coordnp = np.asfortranarray(rng.normal(size=(3, len(nodeid))))
    expected = nd.nodalcoords.copy()
    for ids, cb in in_blocks(size, nodeid, coordnp):
        expected = reference_coords(expected, cb, ids)
        hook(1, 1, ids, cb, np.zeros((6, len(ids))))
    np.testing.assert_array_equal(nd.nodalcoords, expected)


SIZES = [1, 100, "all"]


@pytest.mark.parametrize("size", SIZES)
def test_motions_and_coordinates_reach_every_element_holding_the_node(model, size):
    rng = np.random.default_rng(7)
    check_coordinate_pass(size, rng)
    check_motion_pass(size, rng)
    assert int(q.errorhandling.errstat) == 0


def test_the_model_holds_nodes_in_one_to_four_elements(model):
    def holders(label):
        return sum(label in ed.elemnodes[:, e] for e in range(int(ed.nelem)))
    assert [holders(node(n)) for n in (9, 2, 12, 6, 99)] == [1, 2, 3, 4, 0]
    assert int(nd.nnodes) == 8 and 60 not in ed.elemlist and 61 not in ed.elemlist


def test_absent_entries_are_left_alone_and_frames_not_built_pass_through(model):
    """getnodesmotion with its own absent-value marker: translations or rotations all equal to it keep what
    nodesmotion held."""
    rng = np.random.default_rng(3)
    nd.nodesmotion = rng.normal(size=nd.nodesmotion.shape)
    nodeid = np.array(node_labels() + [node(99)], np.int32)
    trans = rng.normal(size=(3, len(nodeid)))
    rot = rng.normal(size=(3, len(nodeid)))
    trans[:, ::3] = ABSENT
    rot[:, 1::4] = ABSENT
    expected = reference_motion(nd.nodesmotion.copy(), trans, rot, nodeid, ABSENT)
    eh.getnodesmotion(np.asfortranarray(trans), np.asfortranarray(rot), nodeid)
    np.testing.assert_allclose(nd.nodesmotion, expected, rtol=1e-13, atol=1e-13)


# ---- the host writes the records in place ----------------------------------------------------------------

def write_elemnodes_in_place(held=None):
    """Node 99 (held by no element) into the degenerate element, node 6 out of the first element."""
    nodes = held if held is not None else ed.elemnodes
    nodes[3, 7] = node(99)
    nodes[2, 0] = node(31)


def write_elemindices_in_place(held=None):
    idx = held if held is not None else ed.elemindices
    idx[:3] = idx[[2, 0, 1]]
    idx[1] = -1          # a hole: motions still search the entries after it, coordinates do not


def set_up_step_end():
    """What the explicit set-up step end does: elemindices of the shell kinds (no S3, no C3D8R)."""
    nelem = int(ed.nelem)
    ed.elemreforientation = np.zeros((7, nelem), order="F")
    nshell, _ = eh.getelementreferencedata(1)
    assert nshell == nelem - 2
    assert ed.elemindices is not None


@pytest.mark.parametrize("held", [False, True])
@pytest.mark.parametrize("size", SIZES)
def test_in_place_writes_are_seen_at_the_next_call(model, size, held):
    """After a first pass (the indexes built): elemnodes written in place, then elemindices built by the set-up
    step end and written in place, each through an array dropped at once or held across the calls."""
    rng = np.random.default_rng(11)
    check_coordinate_pass(size, rng)
    check_motion_pass(size, rng)
    view = ed.elemnodes if held else None
    write_elemnodes_in_place(view)
    check_coordinate_pass(size, rng)
    check_motion_pass(size, rng)
    if view is not None:
        view[0, 1] = node(30)      # again, through the array still held
        check_motion_pass(size, rng)
        check_coordinate_pass(size, rng)
        del view
    set_up_step_end()
    check_coordinate_pass(size, rng)
    check_motion_pass(size, rng)
    view = ed.elemindices if held else None
    write_elemindices_in_place(view)
    check_coordinate_pass(size, rng)
    check_motion_pass(size, rng)
    ed.elemindices = None
    check_motion_pass(size, rng)
    check_coordinate_pass(size, rng)


def test_nelem_written_in_place_bounds_the_search(model):
    rng = np.random.default_rng(5)
    check_motion_pass(100, rng)
    ed.nelem[...] = 4
    check_motion_pass(100, rng)
    check_coordinate_pass(100, rng)


def test_assignment_of_the_same_shape_is_seen(model):
    rng = np.random.default_rng(13)
    check_motion_pass("all", rng)
    nodes = ed.elemnodes.copy()
    nodes[:, [0, 1]] = nodes[:, [1, 0]]
    nodes[0, 2] = node(99)
    ed.elemnodes = nodes        # copied into the same storage
    check_motion_pass("all", rng)
    check_coordinate_pass("all", rng)


# ---- the damage field's element slot ---------------------------------------------------------------------

PLIES = 2


@pytest.fixture
def damage_job(model):
    """A fatigue step over the model's elements: the damage field keeps each point's element slot in entry 23."""
    one_section_fatigue_job(int(ed.nelem), PLIES)


def slot_found(label):
    statev = np.zeros(40)
    statev[:6] = [100.0, 20.0, 5.0, 10.0, 3.0, 2.0]
    statev[[17, 18, 19, 20, 21, 23, 24, 34]] = [1.0, 1.0, 1.0, 1.0, 1.0, -1.0, -1.0, 0.2]
    _, statev = tl.gen_damage(np.zeros(5), statev, EYE, EYE, 0.2, np.zeros(2), 0.1, "PLY", label, 1, 1, 1, 2, 3,
                              np.array([1.0, 2.0, 0.5]))
    return int(statev[22])


def reference_slot(label):
    """The first slot of the label in elemlist, -1 when there is none."""
    hits = np.flatnonzero(ed.elemlist == label)
    return int(hits[0]) + 1 if len(hits) else -1


LABELS = [10, 11, 15, 50, 51, 52, 53, 54] + list(UNREGISTERED) + [77, 999]


@pytest.mark.parametrize("held", [False, True])
def test_damage_field_finds_each_element_as_the_list_holds_it(damage_job, held):
    """Labels the reader registered, the membrane and beam it did not, and labels written into elemlist in
    place afterwards: a label given twice is found at its first slot."""
    def check():
        for label in LABELS:
            assert slot_found(label) == reference_slot(label), label
    check()
    assert slot_found(60) == -1 and slot_found(61) == -1
    view = ed.elemlist if held else None
    for slot, label in ((3, 60), (1, 50), (6, 77), (0, 999)):   # 50 now twice: its first slot is 2
        (view if view is not None else ed.elemlist)[slot] = label
        check()
    assert slot_found(50) == 2 and slot_found(60) == 4
    del view
    check()
    assert int(q.errorhandling.errstat) == 0
