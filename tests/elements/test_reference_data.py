"""Element reference records, the tables built from them, and orientation angles."""
import numpy as np
import pytest

import _qwelta
from error_support import message

eh = _qwelta.elementhandling
lh = _qwelta.listhandling
ed = _qwelta.elementdata
sd = _qwelta.sectiondata
IND = 2


def rot_z(deg):
    c, s = np.cos(np.radians(deg)), np.sin(np.radians(deg))
    return np.asfortranarray([[c, -s, 0.0], [s, c, 0.0], [0.0, 0.0, 1.0]])


def release_lists():
    for flag in (0, 1, 2):
        lh.deallocatelist(IND, flag)


@pytest.fixture(autouse=True)
def clean_state():
    _qwelta.datahandling.deallocall()
    release_lists()
    _qwelta.errorhandling.rsxerr(1)
    yield
    _qwelta.datahandling.deallocall()
    release_lists()
    ed.nelem = 0
    _qwelta.errorhandling.rsxerr(1)


def plies(first_angle, nsec=2):
    return np.asfortranarray(np.full((3, nsec), first_angle))


def visit(label, kspt=1, layid=1, tdirect=None, angle=30.0, nextid=0):
    tdirect = np.eye(3, order="F") if tdirect is None else tdirect
    return eh.getelementreforientation(IND, np.eye(3, order="F"), tdirect, plies(angle), label, kspt, layid, 2, nextid)


def list_sizes():
    return [lh.getsizeoflist(IND, flag) for flag in (0, 1, 2)]


# ---- orientation angles -------------------------------------------------------------

@pytest.mark.parametrize("so, nvector, r12, expected", [
    ((0, 1, 0), (0, 0, 1), (1, 0, 0), np.pi / 2),
    ((0, 1, 0), (0, 0, -1), (1, 0, 0), -np.pi / 2),
    ((2, 0, 0), (0, 0, 1), (1, 0, 0), 0.0),
    ((-2, 0, 0), (0, 0, 1), (1, 0, 0), np.pi),
    ((1, 1, 0), (0, 0, 1), (1, 0, 0), np.pi / 4),
])
def test_signed_angle_between_directions(so, nvector, r12, expected):
    assert eh.getsectionreforientation(np.array(so, float), np.array(nvector, float),
                                       np.array(r12, float)) == pytest.approx(expected)


@pytest.mark.parametrize("bad", [np.nan, np.inf, -np.inf])
@pytest.mark.parametrize("argument, place", [("so", 1), ("so", 3), ("nvector", 3), ("r12", 1), ("r12", 2)])
def test_a_direction_that_is_not_finite_is_refused(record, argument, place, bad):
    """A NaN or infinite component fails the parallel and sign tests in silence: theta came
    back as pi, 0 or a plausible angle with no error."""
    vectors = {"so": np.array([0.0, 1.0, 0.0]), "nvector": np.array([0.0, 0.0, 1.0]), "r12": np.array([1.0, 0.0, 0.0])}
    vectors[argument][place - 1] = bad
    assert eh.getsectionreforientation(vectors["so"], vectors["nvector"], vectors["r12"]) == 0.0
    assert record.errstat == -2
    assert message() == f"{argument} not finite in GetSectionRefOrientation."
    assert int(_qwelta.errorhandling.errintv[0]) == place


@pytest.mark.parametrize("tdirect, rm, expected", [
    (np.eye(3), (0, 1, 0), 90.0),
    (np.eye(3), (0, -1, 0), -90.0),
    (np.eye(3), (1, 1, 0), 45.0),
    (rot_z(30.0), (np.cos(np.radians(70)), np.sin(np.radians(70)), 0), 70.0),
])
def test_solver_orientation_angle(tdirect, rm, expected):
    angle = eh.getabqelementorientation(np.array(rm, float), np.asfortranarray(tdirect))
    assert angle == pytest.approx(expected)


# ---- collecting records -------------------------------------------------------------

def test_first_visit_appends_label_and_record_once():
    assert visit(10) == 1
    assert list_sizes() == [1, 7, 1]
    assert visit(10, kspt=3) == 1          # the new pair is appended
    assert visit(10, kspt=3) == 0          # neither label nor pair is new
    assert list_sizes() == [1, 7, 2]


def test_step_kind_two_appends_no_pair():
    visit(10, nextid=2)
    visit(20, nextid=-1)
    assert list_sizes() == [2, 14, -1]


@pytest.mark.parametrize("turn, angle", [(0.0, 30.0), (40.0, 30.0), (-15.0, 0.0)])
def test_reference_record_of_an_element_in_the_xy_plane(turn, angle):
    visit(10, tdirect=rot_z(turn), angle=angle)
    record, ierror = lh.real_getcopyoflist(IND, np.zeros(7))
    assert ierror == 0
    theta0 = turn + angle                   # fibre of the first ply turned with the element
    t = np.radians(theta0)
    np.testing.assert_allclose(record, [theta0, np.cos(t), -np.sin(t), 0, np.sin(t), np.cos(t), 0], atol=1e-12)


def test_section_outside_the_table_is_recorded(record):
    status = eh.getelementreforientation(IND, np.eye(3, order="F"), np.eye(3, order="F"), plies(0.0), 10, 1, 1,
                                         3, 0)
    assert status == 0 and list_sizes() == [-1, -1, -1]
    assert record.errstat == -2
    assert message() == "Section outside the ply orientation table, called by getelementreforientation."


# ---- the shared tables --------------------------------------------------------------

def registry(labels, kinds):
    n = len(labels)
    _qwelta.datahandling.allocateelementdata(8, n)
    ed.nelem = n
    ed.elemlist[:] = labels
    ed.elemkind[:] = kinds


def test_reference_tables_from_the_first_step():
    registry([10, 20, 30], [4, 7, 8])
    for label, turn, points in ((10, 0.0, (1, 5)), (20, 10.0, (2,)), (30, 20.0, (3, 4))):
        for kspt in points:
            visit(label, kspt=kspt, tdirect=rot_z(turn))
    nshell, ierror = eh.getelementreferencedata(IND)
    assert (nshell, ierror) == (2, 0)
    np.testing.assert_array_equal(ed.elemindices, [1, 3, -1])
    np.testing.assert_allclose(ed.elemreforientation[0], [30.0, 40.0, 50.0])
    np.testing.assert_array_equal(sd.nsectionpoints, [5, 2, 4])
    assert list_sizes() == [-1, -1, -1]
    # Once built, the shell list stays and later calls count no shells.
    assert eh.getelementreferencedata(IND) == (0, -1)


def test_unknown_labels_leave_the_fill_values():
    registry([10, 20], [4, 4])
    visit(99)
    visit(98)
    assert eh.getelementreferencedata(IND) == (2, 0)
    assert ed.elemindices is None           # every element is a shell
    np.testing.assert_array_equal(ed.elemreforientation, -1.0)
    np.testing.assert_array_equal(sd.nsectionpoints, [-1, -1])


def test_missing_lists_report_and_keep_the_fill_values():
    registry([10], [0])
    assert eh.getelementreferencedata(IND) == (0, -1)
    np.testing.assert_array_equal(ed.elemreforientation, -1.0)
    np.testing.assert_array_equal(sd.nsectionpoints, [-1])


def test_fewer_labels_than_slots_fill_only_the_visited_slot():
    registry([10, 20, 30], [4, 4, 4])
    visit(10, kspt=2)
    assert eh.getelementreferencedata(IND) == (3, 0)
    np.testing.assert_allclose(ed.elemreforientation[:, 0], [30.0, np.cos(np.radians(30)), -0.5, 0, 0.5,
                                                             np.cos(np.radians(30)), 0])
    np.testing.assert_array_equal(ed.elemreforientation[:, 1:], -1.0)
    np.testing.assert_array_equal(sd.nsectionpoints, [2, 1, 1])


def test_element_count_beyond_the_tables_stays_inside_them():
    registry([10, 20], [4, 8])
    ed.nelem = 6
    visit(20, kspt=3)
    visit(10)
    nshell, ierror = eh.getelementreferencedata(IND)
    assert ierror == 0 and nshell == 2
    np.testing.assert_array_equal(ed.elemindices, [1, 2, -1, -1, -1, -1])
    np.testing.assert_array_equal(sd.nsectionpoints, [1, 3])
    assert ed.elemreforientation.shape == (7, 2)


@pytest.mark.parametrize("release", ["elemreforientation", "nsectionpoints"])
def test_missing_tables_report_and_leave_no_labels_behind(release):
    registry([10, 20], [4, 4])
    ed.elemreforientation[...] = 5.0
    sd.nsectionpoints[...] = 5
    setattr(ed if release == "elemreforientation" else sd, release, None)
    visit(10)
    visit(20, kspt=3)
    assert eh.getelementreferencedata(IND) == (0, -1)
    assert _qwelta.errorhandling.errstat == -2
    assert message() == "Element tables not allocated in GetElementReferenceData."
    assert ed.elemindices is None
    assert list_sizes() == [-1, -1, -1]          # a later job starts its own lists
    other = sd.nsectionpoints if release == "elemreforientation" else ed.elemreforientation
    assert np.all(other == 5)                    # the table that exists is not written either
