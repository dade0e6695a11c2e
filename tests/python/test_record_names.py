"""A record that a call of the module leaves names the routine the caller called.

Before, a routine that handed its work to another one left the inner routine's message alone: 98 routines of
the suite's calls refused in words that named some routine the caller never called ("Unknown PFlag in
GetTVectorFromArbitraryRotation" from fracture.getcrackstatus) or none at all ("Matrix inverse becomes
numerically singular!" from dg8.delaminationgrowthanalysis). The expected messages below are written out in
full: ", called by <routine>" after the description, or "<routine>: " first where the description would not fit
beside it or where going first keeps advice that would not fit after the description.

Then the naming cut descriptions where neither layout held them whole ("getstressfromnonlinearisotropic: Stress
law needs 3D vectors (ntens 6, ndi 3)", while the call had 3D vectors and too few properties) and took the name
after the description where going first kept the advice ("Stress tensor law needs ndi between 0 and 3, called
by getkaestnerstress."). A description is now never cut: those too long for a routine that reaches them say
it in fewer words at their source, and a documented text that no name fits beside stays whole without one."""
import math
import sys
from pathlib import Path

import numpy as np
import pytest

import _qwelta as q
from error_support import message

TESTS = Path(__file__).parents[1]
sys.path[:0] = [str(TESTS / d) for d in ("solver", "failure", "elements", "mechanics", "delamination")]
from support.shokrieh import ply_props, step_table  # noqa: E402
from support.umat_arguments import umat_args  # noqa: E402
from micromechanics_support import FIBRE, RESIN  # noqa: E402
from test_dic_failure import failure  # noqa: E402
from test_ellipse_growth_analysis import analyse  # noqa: E402
from test_shell_stress_recovery import Case, bending  # noqa: E402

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


def usermat_shokrieh(time, props=None):
    return q.toplevel.usermat_shokrieh(1, 1, 1, 1, 1, 1, 1, 3, 3, time, 0.1, 293.0, 0.0, np.zeros(6), np.zeros(312),
                                       np.zeros(()), np.zeros(()), np.zeros(()), np.full(6, 1e-3), np.zeros(6),
                                       np.zeros(6), ply_props() if props is None else props, np.zeros(3), 0.0,
                                       np.eye(3), np.eye(3), np.zeros(2), 0, 0, 0, 0, 0, 0, 0, 0)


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

# Carbon/epoxy engineering constants, as the orthotropic law takes them.
ORTHOTROPIC = PLYELASTIC[:, 0].copy()
STRAIN6 = np.array([1e-3, 0.0, 0.0, 0.0, 0.0, 0.0])


def modulus_without_a_secant_curve():
    md = q.materialdata
    md.secantprops, md.nsecantdata = None, 4
    try:
        return q.resin.getmodulusfromtable(0.01, 293.15)
    finally:
        md.nsecantdata = 0


# The records named by the report of what a new user reads, as the naming left them before, and whole now.
WHOLE = {
    "getstressfromnonlinearisotropic": (  # "...: Stress law needs 3D vectors (ntens 6, ndi 3)": it had them
        lambda: q.elasticity.getstressfromnonlinearisotropic(STRAIN6, np.array([3000.0, 0.3]), 3),
        -2, "Stress law needs 5 properties, called by getstressfromnonlinearisotropic."),
    "getstressfromorthotropicelasticity": (  # "...: Unsupported number of properties" for five components
        lambda: q.elasticity.getstressfromorthotropicelasticity(np.full(5, 1e-3), ORTHOTROPIC, 3),
        -2, "Unsupported number of properties or dimensions in GetGeneralizedNyeOnAxisSC."),   # documented, whole
    "usermat_shokrieh": (  # "usermat_shokrieh: umat_shokrieh needs 312 state variables, 149 properties and 3"
        lambda: usermat_shokrieh(0.5, ply_props()[:100]),
        -2, "umat_shokrieh needs 149 properties, called by usermat_shokrieh."),
    "getstressfromcubicelasticity": (  # "...: Stress law needs 3D vectors (ntens 6, ndi 3)"
        lambda: q.elasticity.getstressfromcubicelasticity(np.full(4, 1e-3), np.ones(5), 3, np.zeros((4, 4)), 1),
        -2, "Stress law needs ntens 6 and ndi 3, called by getstressfromcubicelasticity."),
    "getstressfromisotropicviscoelasticity": (  # "...: Stress law needs 3D vectors (ntens 6, ndi"
        lambda: q.elasticity.getstressfromisotropicviscoelasticity(np.full(4, 1e-3), np.ones(5), 3),
        -2, "getstressfromisotropicviscoelasticity: Stress law needs ntens 6 and ndi 3."),
    "getstressfromisotropicviscoelasticity selector": (  # "...: Unsupported selector props(5)"
        lambda: q.elasticity.getstressfromisotropicviscoelasticity(STRAIN6, np.array([1e3, 1e3, 1, 1, 7.0]), 3),
        -2, "getstressfromisotropicviscoelasticity: Selector props(5) not 0, 1, 2 or 3."),
    "getstressfromdevvoldecomposition": (  # "...: Stress law needs 3D vectors (ntens 6, ndi 3)"
        lambda: q.elasticity.getstressfromdevvoldecomposition(np.full(4, 1e-3), np.ones(5), 3),
        -2, "Stress law needs ntens 6 and ndi 3, called by getstressfromdevvoldecomposition."),
    "getstressfromplastitcity": (  # "...: Plasticity needs 3D vectors (ntens 6, ndi 3) and 8"
        lambda: q.elasticity.getstressfromplastitcity(0.0, STRAIN6, np.zeros(6), np.ones(7), 3, 7, 293.0),
        -2, "Plasticity needs 8 properties, called by getstressfromplastitcity."),
    "singularvaluedecomposition": (  # "...: Singular value decomposition of a matrix"
        lambda: q.math.singularvaluedecomposition(np.array([[1.0, np.nan], [0.0, 1.0]])),
        -2, "SVD of a matrix with non-finite entries, called by singularvaluedecomposition!"),
    "cscs": (  # "cscs: No rounds allowed in the self-consistent scheme, give maxit a positive"
        lambda: q.micromechanic.cscs(FIBRE, RESIN, 0.5, maxit=0),
        -2, "No rounds allowed: maxit not positive, called by cscs."),
    "getcomprfailurebydic": (  # "...: The extreme value point of weighted stressdistribution"
        lambda: failure([1.0, 2.0, 5.0, 2.0, 1.5, 2.0, 4.0, 2.0, 1.0]),
        -1, "The extreme value point of weighted stressdistribution curve can not be found"),  # documented, whole
    "getmodulusfromtable": (  # "...: Calibration curve unallocated or smaller than its point"
        modulus_without_a_secant_curve,
        -2, "Calibration curve unallocated or too short, called by getmodulusfromtable."),
    "centralstepderivative": (  # "...: Too few points for central differences, at least two"
        lambda: q.math.centralstepderivative(np.array([1.0]), np.array([0.0])),
        -2, "Central differences need at least two points, called by centralstepderivative."),
    "getshelltransversestresses": (  # "...: Element, section or dimensions outside the tables in"
        lambda: (case := Case(), case.move(bending(0.01)), case.run(elemid=3)),
        -2, "getshelltransversestresses: Element, section or dimensions outside the tables."),
    "delaminationgrowthanalysis": (  # "...: Note: Zero relstrain(1): strains are x-strains, all"
        lambda: analyse(relstrain=np.array([0.0, -1.0, 0.0])),
        -1, "delaminationgrowthanalysis: Note: Zero relstrain(1): the x-strains are all zero!"),
    "getkaestnerstress": (  # "Stress tensor law needs ndi between 0 and 3, called by getkaestnerstress."
        lambda: q.elasticity.getkaestnerstress(0.01, 0.01, 0.0, np.eye(5) * 1e-3, 1000.0, 1.0, 1.0, 2000.0, 5),
        -2, "getkaestnerstress: Stress tensor law needs ndi between 0 and 3. Check ndi."),   # the advice kept
}


# Carbon/epoxy plies but for one whose constants are all 1: nu12 = 1 with E1 = E2 makes its stiffness singular.
def singular_plies(nplies=3, bad=2):
    elastic = PLYELASTIC[:, :nplies].copy()
    elastic[:, bad - 1] = 1.0
    return elastic


def delamination_of_singular_plies():
    elastic = singular_plies(2, 2)[:, :, None]
    strengths = np.tile(np.array([2e3, 50.0, 50.0, 1.2e3, 200.0, 200.0, 80.0, 80.0, 40.0, 60.0])[:, None, None],
                        (1, 2, 1))
    return q.damage.delamination(10.0, np.full(6, 1.0), np.full(6, 1.0), elastic, strengths, np.zeros((2, 1)),
                                 np.full((2, 1), 0.125), 1, 1, 1)


# Records whose cause was a value inside the library (the matrix an inner routine built, the projected point, the
# axis an inner routine was handed) or left unnamed: now the caller's input, beside the routine called. The old
# message in the comment.
CAUSES = {
    "getcrackstatus": (  # "Rotation axis nrot zero or not finite in GetTVectorFromArbitraryRotation", no name
        lambda: q.fracture.getcrackstatus(np.ones(6), np.zeros(3), 0.0, 1),
        -2, "Rotation axis nrot zero or not finite, called by getcrackstatus."),
    "getsublambucklingstrain": (  # "a not finite in GetReducedBendingStiffness, called by getsublambucklingstrain."
        lambda: q.sublaminate.getsublambucklingstrain(np.ones(3), np.ones(3), np.ones((9, 2)), np.ones(2),
                                                      np.ones(2), 1),
        -2, "getsublambucklingstrain: Stiffness of ply 1 singular. Check E1, E2, nu12, G12."),
    "gethmatriximprovedshear": (  # "a not finite in GetReducedBendingStiffness, called by gethmatriximprovedshear."
        lambda: q.laminate.gethmatriximprovedshear(singular_plies(), np.zeros(3), np.full(3, 0.125)),
        -2, "gethmatriximprovedshear: Stiffness of ply 2 singular. Check E1, E2, nu12, G12."),
    "gethmatrixquadrature": (  # "a not finite in GetABDTilde, called by gethmatrixquadrature."
        lambda: q.laminate.gethmatrixquadrature(singular_plies(), np.zeros(3), np.full(3, 0.125)),
        -2, "gethmatrixquadrature: Stiffness of ply 2 singular. Check E1, E2, nu12, G12."),
    "getsectionhmatrix": (  # "a not finite in GetABDTilde, called by getsectionhmatrix."
        lambda: q.laminate.getsectionhmatrix(np.array([[1], [2], [3]], np.int32), np.zeros((3, 1)),
                                             np.full((3, 1), 0.125), singular_plies()[:, :, None], method=2),
        -2, "Stiffness of ply 2 (section 1) singular, called by getsectionhmatrix."),
    "gethmatrixshearcorrect": (  # "hlam not finite in GetShearCorrectFactors, called by gethmatrixshearcorrect."
        lambda: q.laminate.gethmatrixshearcorrect(np.where(np.arange(9)[:, None] == 7, np.nan, PLYELASTIC[:, :3]),
                                                  np.zeros(3), np.full(3, 0.125)),
        -2, "plyelastic not finite in GetHMatrixShearCorrect."),
    "delamination": (  # "qonl not finite in GetChaiDelamFactors, called by delamination."
        delamination_of_singular_plies,
        -2, "delamination: Stiffness of ply 2 (section 1) singular. Check E1, E2, nu12, G12."),
    "projectedpointinpolygon": (  # "px not finite in Polygon, called by projectedpointinpolygon."
        lambda: q.imageprocessing.projectedpointinpolygon(np.ones(3), np.array([[0.0, 0.0], [1.0, 0.0], [0.0, 1.0]]),
                                                          0.0, np.zeros(3), np.zeros((3, 3))),
        -2, "Projection of point not finite, called by projectedpointinpolygon."),
}


@pytest.mark.parametrize("call, level, text", CAUSES.values(), ids=CAUSES.keys())
def test_the_record_gives_the_callers_input_as_the_cause(record, call, level, text):
    call()
    assert (int(record.errstat), message()) == (level, text)


@pytest.mark.parametrize("call, level, text", WHOLE.values(), ids=WHOLE.keys())
def test_the_record_keeps_its_description_whole(record, shokrieh_step, call, level, text):
    call()
    assert (int(record.errstat), message()) == (level, text)
    assert len(text) <= 80 and not text.endswith("...")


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
        assert (int(record.errstat), message()) == (-2,
                                                    "More node labels than node slots, called by getabqdatafromfile.")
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
