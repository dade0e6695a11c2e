"""Solver hooks: characteristic lengths, the Gauss-point report, nodal data capture and the switched-off constraint."""
import math

import numpy as np
import pytest

import _qwelta as q

tl = q.toplevel
jd = q.jobdata

EYE = np.eye(3, order="F")


@pytest.fixture(autouse=True)
def empty_records(clean_errors):
    def reset():
        q.datahandling.deallocall()
        q.elementdata.nelem = 0
        q.nodaldata.nnodes = 0
        q.nodaldata.ndof = 0
        q.debugdata.nupdate = 0
        jd.jobfilepath = ""
    reset()
    yield clean_errors
    reset()


def box_nodes(a, b, c, n):
    """The corners of an a x b x c box in the solver's brick order (the first four on the bottom face)."""
    base = [(0, 0), (a, 0), (a, b), (0, b)]
    pts = [(x, y, 0.0) for x, y in base] + [(x, y, c) for x, y in base]
    return np.array(pts[:n])


def charlength(jeltype, nodes, ncomp=3, nblock=2):
    nnode = len(nodes)
    coordnode = np.tile(nodes, (nblock, 1, 1))
    return tl.vucharlength_cel(ncomp, 1, 1, 1, np.array([jeltype, 0, 0], dtype=np.int32),
                               np.arange(1, nblock + 1, dtype=np.int32), 1.0, 0.5, 0.01, "PLY",
                               np.zeros((nblock, 3)), coordnode, np.tile(EYE, (nblock, 1, 1)),
                               np.tile(EYE, (nblock, 1, 1)), np.zeros(1), np.zeros((nblock, 1)),
                               np.zeros((nblock, 1)))


@pytest.mark.parametrize("jeltype, nodes, expected", [
    (3, box_nodes(2.0, 3.0, 0.0, 4), (2.0, 3.0, math.hypot(2.0, 3.0))),  # two edges and the diagonal
    (6, box_nodes(2.0, 3.0, 0.5, 8), (2.0, 3.0, 0.5)),                 # extents along the material axes
    (5, box_nodes(2.0, 3.0, 0.5, 8), (0.0, 0.0, 0.0)),                 # no rule for other element types
])
def test_characteristic_lengths_from_the_element_geometry(jeltype, nodes, expected):
    lengths = charlength(jeltype, nodes)
    assert lengths.shape == (2, 3)
    np.testing.assert_allclose(lengths, [expected, expected], atol=1e-12)


def test_characteristic_lengths_fit_what_the_caller_asks_for():
    """Fewer than three components or too few nodes write only what exists."""
    np.testing.assert_allclose(charlength(6, box_nodes(2.0, 3.0, 0.5, 8), ncomp=2), [[2.0, 3.0]] * 2)
    np.testing.assert_array_equal(charlength(6, box_nodes(2.0, 3.0, 0.5, 4)), 0.0)


def report(kstep, kinc, uvar=np.array([4.0, 5.0])):
    return tl.uvarm_report(uvar, EYE, EYE, np.zeros(2), 0.1, "PLY", "", 12, 3, 1, 1, kstep, kinc, 3, 3,
                           np.array([1.5, -2.0, 0.25]), np.zeros(1, dtype=np.int32), np.zeros(1, dtype=np.int32),
                           0, 0)


@pytest.mark.parametrize("kinds, kstep, kinc, written", [
    ((0, 1), 1, 1, True),
    ((0, 1), 1, 2, False),   # only the first increment
    ((1, 0), 1, 1, False),   # only the initialisation step
    ((0,), 4, 1, False),     # a step the job did not announce
])
def test_gauss_point_report_in_the_initialisation_step(tmp_path, kinds, kstep, kinc, written):
    jd.stepid = np.array(kinds, dtype=np.int32)
    jd.jobfilepath = str(tmp_path / "job")
    uvar = report(kstep, kinc)
    np.testing.assert_array_equal(uvar, [4.0, 5.0])
    path = tmp_path / "job.rst"
    assert path.exists() == written
    if written:
        assert "12" in path.read_text().splitlines()[-1]


def test_gauss_point_report_before_the_job_start(tmp_path):
    jd.jobfilepath = str(tmp_path / "job")
    report(1, 1)
    assert not (tmp_path / "job.rst").exists()


def one_element(nodes=(1, 2, 3, 4)):
    """One registered 4-node element with zero coordinates and motions."""
    q.elementdata.nelem = 1
    q.nodaldata.nnodes = len(nodes)
    q.nodaldata.ndof = 5
    q.elementdata.elemlist = np.array([100], dtype=np.int32)
    q.elementdata.elemkind = np.array([2], dtype=np.int32)
    q.elementdata.elemnodes = np.array(nodes, dtype=np.int32).reshape(len(nodes), 1)
    q.nodaldata.nodalcoords = np.zeros((3, len(nodes), 1), order="F")


def vdisp(kstep, kinc, coordnp, u, nodes=(1, 2, 3, 4)):
    nb = len(nodes)
    zeros = np.zeros_like(u)
    return tl.vdisp_nullify(kstep, kinc, 0.1, 0.1, 0.01, 0.01, "BC", 0, np.ones(nb, dtype=np.int32),
                            np.array(nodes, dtype=np.int32), 1.0, coordnp, u, zeros, zeros, zeros, np.ones(nb),
                            np.zeros((3, 3, nb)), np.zeros(nb))


def test_vdisp_records_nodal_coordinates_in_the_initialisation_step():
    one_element()
    jd.stepid = np.array([0, 1], dtype=np.int32)
    coords = np.asfortranarray(np.arange(12.0).reshape(4, 3).T)
    assert vdisp(1, 1, coords, np.zeros((6, 4))) is None
    np.testing.assert_array_equal(q.nodaldata.nodalcoords[:, :, 0], coords)


def test_vdisp_before_the_job_start_does_nothing(record):
    one_element()
    vdisp(1, 1, np.ones((3, 4)), np.ones((6, 4)))
    np.testing.assert_array_equal(q.nodaldata.nodalcoords, 0.0)
    assert record.errstat == 0


@pytest.mark.parametrize("mdof", [1, 3, 6])
def test_vdisp_with_few_degrees_of_freedom_reads_only_what_u_has(mdof, record):
    """Translations and rotations that u lacks count as zero; later steps collect motions without error."""
    one_element()
    jd.stepid = np.array([0, 1], dtype=np.int32)
    vdisp(2, 3, np.zeros((3, 4)), np.ones((mdof, 4)))
    assert record.errstat == 0


def test_mpc_is_switched_off():
    n, mdof = 3, 2
    ue = np.array([0.5, -0.5])
    out_ue, a, jdof, lmpc = tl.mpc_nullify(ue, 1, np.ones((6, n)), np.ones((6, n)), np.ones((6, n)), 1, 1, 1,
                                           np.zeros(2), np.zeros((1, n)), np.zeros((1, 1, n)),
                                           np.ones(n, dtype=np.int32), np.zeros((3, 3, n)))
    np.testing.assert_array_equal(out_ue, ue)
    assert a.shape == (mdof, mdof, n) and not a.any()
    assert jdof.shape == (mdof, n) and not jdof.any()
    assert lmpc == 0


def motion_tables():
    """Motion stores of the registered element, with frames not built yet (motions pass unchanged)."""
    q.nodaldata.nodesmotion = np.zeros((5, 4, 1), order="F")
    q.nodaldata.tnodalmatrices = np.zeros((3, 3, 4, 1), order="F")
    q.nodaldata.tcurvmatrices = np.zeros((3, 3, 1), order="F")


@pytest.mark.parametrize("kinds, kstep, kinc, nupdate, stored", [
    ((0, 1), 2, 3, 0, True),
    ((0, 1), 2, 3, 2, True),    # kinc + 1 a multiple of nupdate
    ((0, 1), 2, 2, 2, False),
    ((0, 3), 2, 5, 3, True),    # impact steps as well
    ((0, 2), 2, 3, 0, False),   # not in structural-response steps
    ((1, 1), 1, 3, 0, False),   # not in the first step
    ((0, 1), 2, 1, 0, False),   # not at the first increment
])
def test_vdisp_collects_nodal_motions_in_later_steps(kinds, kstep, kinc, nupdate, stored):
    one_element()
    motion_tables()
    jd.stepid = np.array(kinds, dtype=np.int32)
    q.debugdata.nupdate = nupdate
    u = np.asfortranarray(np.arange(1.0, 25.0).reshape(4, 6).T)   # 3 translations, 3 rotations per node
    vdisp(kstep, kinc, np.zeros((3, 4)), u)
    motion = q.nodaldata.nodesmotion[:, :, 0]
    if stored:
        np.testing.assert_array_equal(motion, u[:5])  # ndof 5: two rotations kept
    else:
        np.testing.assert_array_equal(motion, 0.0)
