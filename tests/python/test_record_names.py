"""A record that a call of the module leaves names the routine the caller called.

Before, a routine that handed its work to another one left the inner routine's message alone: 98 routines of
the suite's calls refused in words that named some routine the caller never called ("Unknown PFlag in
GetTVectorFromArbitraryRotation" from fracture.getcrackstatus) or none at all ("Matrix inverse becomes
numerically singular!" from dg8.delaminationgrowthanalysis). The expected messages below are written out in
full: ", called by <routine>" after the description, or "<routine>: " first where the description would not fit
beside it."""
import math
import sys
from pathlib import Path

import numpy as np
import pytest

import _qwelta as q
from error_support import message

sys.path[:0] = [str(Path(__file__).parents[1] / "solver"), str(Path(__file__).parents[1] / "failure")]
from shokrieh_support import ply_props, step_table  # noqa: E402
from umat_argument_list import umat_args  # noqa: E402

E = q.errorhandling

# Carbon/epoxy in N and mm (E1, E2, E3, nu12, nu13, nu23, G12, G13, G23), four plies.
PLYELASTIC = np.tile(np.array([[148e3, 9.65e3, 9.65e3, 0.3, 0.3, 0.45, 4.55e3, 4.55e3, 3.33e3]]).T, (1, 4))


@pytest.fixture
def shokrieh_step():
    step_table(fatigue=False, algo=5)
    yield
    q.shokriehdata.cycleprops = None


def umat_shokrieh(strain, time=(0.5, 0.5)):
    n = len(strain)
    return q.toplevel.umat_shokrieh(*umat_args(np.zeros(n), np.zeros(312), strain, np.zeros(n), ply_props(),
                                               time=time))


def usermat_shokrieh(time):
    return q.toplevel.usermat_shokrieh(1, 1, 1, 1, 1, 1, 1, 3, 3, time, 0.1, 293.0, 0.0, np.zeros(6), np.zeros(312),
                                       np.zeros(()), np.zeros(()), np.zeros(()), np.full(6, 1e-3), np.zeros(6),
                                       np.zeros(6), ply_props(), np.zeros(3), 0.0, np.eye(3), np.eye(3), np.zeros(2),
                                       0, 0, 0, 0, 0, 0, 0, 0)


def growth_of_plies_without_thickness():
    return q.dg8.delaminationgrowthanalysis(np.array([0.0, 0.01]), np.array([-1.0, 0.0, 0.0]), PLYELASTIC,
                                            np.array([0.0, 90.0, 0.0, 90.0]), np.zeros(4), np.array([10.0, 10.0, 0.0]),
                                            np.array([3, 4], np.int32), 1e4, 1e9, 100.0, 40.0, 40, 8)


# (the call, the level, the message); the old message in the comment.
CASES = {
    "contactlaw": (  # "Table abscissas not strictly increasing in cubichermitianinterpolation"
        lambda: q.interaction.contactlaw(10.0, np.array([1e4, 0.1, 0, 0, 0, 1.5, 0, 5.0, 1.0, 2e4, 3e4]), 1),
        -2, "Table abscissas not strictly increasing, called by contactlaw."),
    "getcrackstatus": (  # "Unknown PFlag in GetTVectorFromArbitraryRotation"
        lambda: q.fracture.getcrackstatus([0, -1.0, -1.0, 0, 0, 0], [1.0, 0.0, 0.0], 0.0, 4),
        -2, "Unknown PFlag in GetTVectorFromArbitraryRotation, called by getcrackstatus"),
    "getnearestcorrelationmatrix": (  # "a not finite in MatrixEigenVectors."
        lambda: q.math.getnearestcorrelationmatrix(np.array([[1.0, 1e308], [1e308, 1.0]])),
        -2, "a not finite in MatrixEigenVectors, called by getnearestcorrelationmatrix."),
    "umat_shokrieh": (  # "Stress s11 not a finite number in GPMaxNominal": the strain overflows the stress
        lambda: umat_shokrieh(np.full(6, 1e305)),
        -2, "Stress s11 not a finite number in GPMaxNominal, called by umat_shokrieh"),
    "umat_shokrieh time": (  # "time not finite in GetShokrieh."
        lambda: umat_shokrieh(np.full(6, 1e-3), time=(math.nan, 0.5)),
        -2, "time not finite in GetShokrieh, called by umat_shokrieh."),
    "usermat_shokrieh": (  # "time not finite in GetShokrieh."
        lambda: usermat_shokrieh(math.inf),
        -2, "time not finite in GetShokrieh, called by usermat_shokrieh."),
    "delaminationgrowthanalysis": (  # "Matrix inverse becomes numerically singular!"
        growth_of_plies_without_thickness,
        -2, "delaminationgrowthanalysis: Matrix inverse becomes numerically singular!"),
    "getlamestress": (  # "Stress tensor law needs ndi between 0 and 3. Check ndi."
        lambda: q.elasticity.getlamestress(0.01, np.ones((4, 4)), 1000.0, 2000.0),
        -2, "Stress tensor law needs ndi between 0 and 3, called by getlamestress. Check ndi."),
}


@pytest.mark.parametrize("call, level, text", CASES.values(), ids=CASES.keys())
def test_the_record_names_the_routine_called(record, shokrieh_step, call, level, text):
    call()
    assert (int(record.errstat), message()) == (level, text)


def test_a_model_data_file_the_connectivity_cannot_hold(record, tmp_path):
    """Before: "More node labels than node slots in getabqelementconnectivity."."""
    path = tmp_path / "job.dat"
    path.write_text("  PREPRINT HEADER\n                           E L E M E N T   D E F I N I T I O N S\n\n"
                    "    NUMBER  TYPE   PROPERTY   NODES\n\n"
                    "         1  S4R          1       1       2       3       4       5       6\n"
                    "\n  ELEMENT SETS\n                              N O D E   D E F I N I T I O N S\n\n"
                    "    NODE  COORDINATES\n\n"
                    + "".join(f"{n:>10d}  {n:14.6E}  {0.0:14.6E}  {0.0:14.6E}\n" for n in range(1, 7))
                    + "\n  END OF NODES\n")
    try:
        q.iohandling.getabqdatafromfile(str(path))
        assert (int(record.errstat), message()) == (-2, "More node labels than node slots, called by getabqdatafromfile.")
    finally:
        q.datahandling.deallocall()


@pytest.mark.parametrize("call, text", [
    # Names compare in any case.
    (lambda: q.math.getnearestcorrelationmatrix(np.array([[1.0, np.inf], [np.inf, 1.0]])),
     "a not finite in GetNearestCorrelationMatrix."),
    (lambda: q.lamina.getnyestiffnessmatrix(q.lamina.getnyeproperties([3000.0, 0.35]), 5),
     "Unsupported dimension in GetNyeStiffnessMatrix"),
])
def test_a_message_that_names_the_routine_called_keeps_its_text(record, call, text):
    call()
    assert (int(record.errstat), message()) == (-2, text)


def test_a_record_held_from_before_the_call_is_left_alone(record):
    E.xerr(-1, "Earlier note", [0], [0.0], np.zeros((8, 2), np.int32), pyerr=1)
    q.elasticity.getlamestress(0.01, np.ones((4, 4)), 1000.0, 2000.0)
    assert (int(record.errstat), message()) == (-1, "Earlier note")


def test_a_routine_called_from_a_call_back_and_the_routine_that_called_back_are_both_named(record):
    def dfunc(fa, d0, a):
        q.elasticity.getlamestress(0.01, np.ones((4, 4)), 1000.0, 2000.0)
        return a - 0.3

    root, _ = q.math.bdsafe(dfunc, 0.0, 1.0, np.zeros(1), 1e-10, 100, 0)
    assert root == pytest.approx(0.3, abs=1e-9)
    # Both names do not fit beside the description: the outer routine goes first.
    assert (int(record.errstat), message()) == (
        -2, "bdsafe: Stress tensor law needs ndi between 0 and 3, called by getlamestress.")


def test_the_callers_own_message_is_kept_and_its_placeholders_filled(record):
    codes = np.full((8, 2), 32, np.int32)
    codes[:4, 0] = [ord(c) for c in "DISP"]
    codes[:3, 1] = [ord(c) for c in "QWL"]
    assert E.xerr(-2, "Amplitude %S of step %S not found", [0], [0.0], codes, pyerr=1) == 1
    assert message() == "Amplitude DISP of step QWL not found"
    np.testing.assert_array_equal(E.errasciim, codes)   # the codes stay as given
