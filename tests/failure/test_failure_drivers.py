"""Failure-mode drivers: the criterion a selector picks, on one ply column of the material arrays."""
import math

import numpy as np
import pytest

import _qwelta as q
from error_support import message

dm = q.damage
gp = q.gpcollection
fb = q.fbcollection
mc = q.mccollection
dc = q.delcollection

HUGE = 1.7976931348623157e308
NLAYER, NSEC = 3, 2
# (Xt, Yt, Zt, Xc, Yc, Zc, S12, S13, S23, ILSS) and (E1, E2, E3, nu12, nu13, nu23, G12, G13, G23)
STRENGTHS = np.array([2000.0, 50.0, 45.0, 1200.0, 200.0, 190.0, 70.0, 72.0, 60.0, 80.0])
ELASTIC = np.array([140e3, 10e3, 9.5e3, 0.3, 0.31, 0.45, 5e3, 4.8e3, 3.5e3])


def column_scale(layer, isec):
    return 1.0 + 0.1 * layer + 0.3 * isec


def material_arrays():
    """psprops, peprops, plyorientation, plythickness with a different column for every ply and section."""
    psprops = np.zeros((10, NLAYER, NSEC), order="F")
    peprops = np.zeros((9, NLAYER, NSEC), order="F")
    for layer in range(NLAYER):
        for isec in range(NSEC):
            psprops[:, layer, isec] = STRENGTHS * column_scale(layer + 1, isec + 1)
            peprops[:, layer, isec] = ELASTIC
            peprops[[0, 1, 2, 6, 7, 8], layer, isec] *= column_scale(layer + 1, isec + 1)
    angles = np.asfortranarray([[0.0, 45.0, 90.0], [30.0, -30.0, 0.0]]).T
    thickness = np.asfortranarray([[0.125, 0.25, 0.125], [0.2, 0.1, 0.3]]).T
    return psprops, peprops, angles, thickness


PSPROPS, PEPROPS, ANGLES, THICKNESS = material_arrays()
LAYER, ISEC = 2, 2
XT, YT, ZT, XC, YC, ZC, S12, S13, S23, ILSS = PSPROPS[:, LAYER - 1, ISEC - 1]
E1, E2, E3, NU12, NU13, NU23, G12, G13, G23 = PEPROPS[:, LAYER - 1, ISEC - 1]

# Stress states (s11, s22, s33, s12, s13, s23): fibre compression with shear, transverse compression, tension.
STATES = [
    (-1500.0, -120.0, -40.0, 60.0, 30.0, 25.0),
    (300.0, -250.0, 20.0, 45.0, -35.0, 55.0),
    (2500.0, 70.0, 30.0, -20.0, 10.0, -15.0),
]


def general(gpflag, s):
    return dm.generalfailure(s, PSPROPS, ANGLES, LAYER, ISEC, gpflag)


def fibre(fbflag, s):
    return dm.fiberbreakage(s, PEPROPS, PSPROPS, ANGLES, LAYER, ISEC, fbflag)


def no_parameters():
    return np.full((9, NLAYER, NSEC), HUGE, order="F")


def with_parameters(values):
    pd = no_parameters()
    pd[:len(values), LAYER - 1, ISEC - 1] = values
    return pd


def matrix(mcflag, s, pdprops=None, **kw):
    pd = no_parameters() if pdprops is None else pdprops
    return dm.matrixcracking(s, PEPROPS, PSPROPS, pd, ANGLES, LAYER, ISEC, mcflag, **kw)


# The general criteria as the ply's strengths give them, by selector.
GENERAL = {
    1: lambda s: gp.gpmaxnominal(s[0], XT, XC),
    2: lambda s: gp.gpquadnominal(s[0], s[3], s[4], XT, S12, S13),
    3: lambda s: gp.gplininteraction(s[0], s[1], s[3], XT, XC, YT, YC, S12),
    4: lambda s: gp.gpquadinteraction(s[0], s[1], s[3], XT, XC, YT, YC, S12),
    5: lambda s: gp.gpnorrisinteraction(s[0], s[1], s[3], XT, XC, YT, YC, S12),
    6: lambda s: gp.gpyamadasuninteraction(s[0], s[3], s[4], XT, XC, S12, S13),
    # the Python default xint 1.5 switches the interaction off, as an absent one does
    7: lambda s: gp.gppolycamanho(*s, XT, XC, YT, YC, S12, S13, S23),
    8: lambda s: gp.gppolynomial(*s, XT, XC, YT, YC, ZT, ZC, S12, S13, S23),
}

FIBRE = {
    1: GENERAL[1], 2: GENERAL[2], 6: GENERAL[7], 7: GENERAL[8],
    8: GENERAL[3], 9: GENERAL[4], 10: GENERAL[5], 11: GENERAL[6],
    3: lambda s: fb.fbhashin(s[0], s[3], s[4], XT, XC, S12, S13, alpha=1.0),
    4: lambda s: fb.fbchangchang(s[0], s[3], XT, XC, S12),
    5: lambda s: fb.fbchristensen(s[0], s[1], s[2], XT, XC),
    12: lambda s: fb.fblarc04(*s, XT, XC, YT, YC, S12, E1, E2, G12, NU12),
    13: lambda s: fb.fblarc05(*s, XT, XC, YT, YC, S12, G12),
}

# The matrix criteria with the driver's working defaults (golden-section search, 5 degrees).
SEARCH = dict(sainc=5.0, gsflag=1)
MATRIX = {
    1: lambda s: mc.mcrckhashinps(s[1], s[3], YT, YC, S12, S23),
    2: lambda s: mc.mcrckhashin3d(s[1], s[3], s[4], s[5], YT, YC, S12, S23),
    3: lambda s: mc.mcrckhashincomplete(*s[1:], YT, YC, S12, S23),
    4: lambda s: mc.mcrckhashin1989(*s[1:], YT, YC, ZT, ZC, S12, S13, S23),
    5: lambda s: mc.mcrckchai(s[1], s[3], s[5], YT, YC, S12, S23),
    6: lambda s: mc.mcrckchangchang(s[1], s[3], YT, YC, S12),
    7: lambda s: mc.mcrckcuntze2004(*s[1:], YT, YC, S12, S13),
    8: lambda s: mc.mcrckcuntze2012(*s[1:], YT, YC, S12),
    9: lambda s: mc.mcrckpuck(*s[1:], YT, YC, S12, **SEARCH)[0],
    10: lambda s: mc.mcrckwiegand(*s[1:], YT, YC, S12, **SEARCH)[0],
    11: lambda s: mc.mcrckcamanho(*s[1:], YT, YC, S12, S23, **SEARCH)[0],
    12: lambda s: mc.mcrckspc3d(*s[1:], XT, XC, YT, YC, ZT, ZC, S12, S13, S23, **SEARCH)[0],
    13: lambda s: mc.mcrckvdi2014(*s, XT, XC, YT, YC, S12, **SEARCH)[0],
    14: lambda s: mc.mcrcklarc04(*s, XT, XC, YT, YC, S12, E1, E2, G12, NU12, **SEARCH)[0],
    15: lambda s: mc.mcrcklarc05(*s[1:], YT, YC, S12, **SEARCH)[0],
}


@pytest.fixture(autouse=True)
def clean_record(clean_errors):
    return clean_errors


def flag_of(effort):
    return 1.0 if effort >= 1.0 else 0.0


# A driver hands the ply's own numbers to the criterion it selects: the two
# agree to the rounding of the criterion's arithmetic, a few units in the last
# place, and nowhere more loosely (an effort of 0 stays exactly 0).
ROUNDING = dict(rel=4 * np.finfo(float).eps, abs=0.0)


def assert_selects(got, want):
    """A driver's (flag, effort, ...) against the effort of the criterion it selects; the flag is raised from an
    effort of 1 on."""
    flag, effort = got[:2]
    assert effort == pytest.approx(want, **ROUNDING)
    assert flag == flag_of(effort)


@pytest.mark.parametrize("state", STATES)
@pytest.mark.parametrize("gpflag", sorted(GENERAL))
def test_general_selector_gives_its_criterion_on_the_ply_column(gpflag, state, record):
    assert_selects(general(gpflag, state), GENERAL[gpflag](state))
    assert record.errstat == 0


@pytest.mark.parametrize("state", STATES)
@pytest.mark.parametrize("fbflag", sorted(FIBRE))
def test_fibre_selector_gives_its_criterion_on_the_ply_column(fbflag, state):
    assert_selects(fibre(fbflag, state), FIBRE[fbflag](state))


@pytest.mark.parametrize("state", STATES)
@pytest.mark.parametrize("mcflag", sorted(MATRIX))
def test_matrix_selector_gives_its_criterion_with_the_working_defaults(mcflag, state):
    assert_selects(matrix(mcflag, state), MATRIX[mcflag](state))


def test_the_states_cover_failure_and_survival():
    efforts = [MATRIX[9](s) for s in STATES] + [FIBRE[13](s) for s in STATES]
    assert min(efforts) < 1.0 < max(efforts)


def test_drivers_read_the_column_of_their_ply_and_section():
    s = STATES[1]
    for layer in range(1, NLAYER + 1):
        for isec in range(1, NSEC + 1):
            xt = STRENGTHS[0] * column_scale(layer, isec)
            assert dm.generalfailure(s, PSPROPS, ANGLES, layer, isec, 1)[1] == pytest.approx(s[0] / xt, rel=1e-15)


@pytest.mark.parametrize("driver, args", [
    ("generalfailure", lambda s: (s, PSPROPS, ANGLES, LAYER, ISEC, 1)),
    ("fiberbreakage", lambda s: (s, PEPROPS, PSPROPS, ANGLES, LAYER, ISEC, 1)),
    ("matrixcracking", lambda s: (s, PEPROPS, PSPROPS, no_parameters(), ANGLES, LAYER, ISEC, 6)),
])
def test_an_effort_of_exactly_one_raises_the_flag(driver, args):
    # s11 at the tension strength, or s12 at the shear strength with no transverse stress
    s = (XT, 0.0, 0.0, 0.0, 0.0, 0.0) if driver != "matrixcracking" else (0.0, 0.0, 0.0, S12, 0.0, 0.0)
    assert getattr(dm, driver)(*args(s))[:2] == (1.0, 1.0)


def test_fibre_maximum_stress_takes_compression_at_zero():
    assert fibre(1, (0.0, 10.0, 0.0, 5.0, 0.0, 0.0)) == (0.0, 0.0)
    assert fibre(1, (-XC / 2, 0.0, 0.0, 0.0, 0.0, 0.0))[1] == pytest.approx(0.5, rel=1e-15)


# ---- selectors outside the tables, and selector 0 -------------------------------------------------

UNKNOWN = [
    (lambda f, s: dm.generalfailure(s, PSPROPS, ANGLES, LAYER, ISEC, f), [-1, 9],
     "Warning: Default case in GeneralFailure subroutine.Please check your input parameters."),
    (lambda f, s: dm.fiberbreakage(s, PEPROPS, PSPROPS, ANGLES, LAYER, ISEC, f), [-1, 14],
     "Warning: Default case in FiberBreakage subroutine.Please check your input parameters."),
    (lambda f, s: matrix(f, s)[:2], [-1, 16],
     "Warning: Default case in MatrixCracking subroutine. Please check your input parameters."),
    (lambda f, s: dm.delamination(s[2], s, s, PEPROPS, PSPROPS, ANGLES, THICKNESS, LAYER, ISEC, f), [-1, 8],
     "Warning: Default case in Delamination subroutine. Please check your input parameters."),
    (lambda f, s: dm.corecrushing(s, PSPROPS, ANGLES, LAYER, ISEC, f), [-1, 3, 2**31 - 1],
     "Warning: Default case in CoreCrushing subroutine. Please check your input parameters."),
]


@pytest.mark.parametrize("call, flags, text", UNKNOWN)
def test_a_selector_outside_the_table_records_the_warning_and_gives_zeros(call, flags, text, record):
    for f in flags:
        record.rsxerr(1)
        assert call(f, STATES[0]) == (0.0, 0.0)
        assert record.errstat == -2
        # More than the record's 80 characters: the description whole, the advice left out.
        assert len(text) > 80 and message() == text[:text.index("subroutine.") + len("subroutine.")]


@pytest.mark.parametrize("call", [u[0] for u in UNKNOWN])
def test_selector_zero_evaluates_nothing(call, record):
    assert call(0, STATES[0]) == (0.0, 0.0)
    assert record.errstat == 0


@pytest.mark.parametrize("ccflag", [1, 2])
def test_core_crushing_accepts_its_selectors_and_evaluates_none(ccflag, record):
    assert dm.corecrushing(STATES[0], PSPROPS, ANGLES, LAYER, ISEC, ccflag) == (0.0, 0.0)
    assert record.errstat == 0


@pytest.mark.parametrize("call, name", [
    (lambda lay, sec: dm.generalfailure(STATES[0], PSPROPS, ANGLES, lay, sec, 1), "GeneralFailure"),
    (lambda lay, sec: dm.fiberbreakage(STATES[0], PEPROPS, PSPROPS, ANGLES, lay, sec, 13), "FiberBreakage"),
    (lambda lay, sec: matrix_at(lay, sec), "MatrixCracking"),
    (lambda lay, sec: dm.delamination(0.0, STATES[0], STATES[0], PEPROPS, PSPROPS, ANGLES, THICKNESS, lay, sec, 1),
     "Delamination"),
])
@pytest.mark.parametrize("lay, sec", [(0, 1), (NLAYER + 1, 1), (1, 0), (1, NSEC + 1), (-2**31, 1)])
def test_a_ply_or_section_outside_the_arrays_records_an_error(call, name, lay, sec, record):
    assert call(lay, sec)[:2] == (0.0, 0.0)
    assert record.errstat == -2
    assert message() == "Unsupported ply or section index in " + name
    assert record.errintv.tolist() == [lay, sec]


def matrix_at(lay, sec):
    pd = with_parameters([10.0, 0.0])
    return dm.matrixcracking(STATES[0], PEPROPS, PSPROPS, pd, ANGLES, lay, sec, 9)


def test_delamination_needs_the_ply_above_the_interface(record):
    s = STATES[0]
    assert dm.delamination(s[2], s, s, PEPROPS, PSPROPS, ANGLES, THICKNESS, NLAYER, 1, 5) == (0.0, 0.0)
    assert message() == "Unsupported ply or section index in Delamination"


# ---- matrix-cracking parameter lists --------------------------------------------------------------

FAILING = tuple(2.0 * v for v in STATES[1])


def test_a_fracture_angle_from_the_list_is_reported_for_a_closed_form(record):
    pd = with_parameters([53.0])
    got = matrix(4, FAILING, pd)
    assert got[0] == 1.0
    assert_selects(got, MATRIX[4](FAILING))
    assert got[2] == pytest.approx(math.radians(53.0), **ROUNDING)
    # only a caller asking with a negative angle gets it
    assert matrix(4, FAILING, pd, outtheta=0.5)[2] == 0.5
    assert matrix(4, (0.0, 1.0, 0.0, 0.0, 0.0, 0.0), pd)[2] == -1.0
    # -inf is no request: it used to be answered with the angle, a plausible number
    assert matrix(4, FAILING, pd, outtheta=-math.inf)[2] == -math.inf
    assert record.errstat == 0


def test_a_list_holding_minus_one_is_ignored():
    assert matrix(9, FAILING, with_parameters([-1.0, 2.0, 1.0])) == matrix(9, FAILING)
    assert matrix(4, FAILING, with_parameters([-1.0, 53.0]))[2] == -1.0


@pytest.mark.parametrize("mcflag, values, direct", [
    (9, [10.0, 0.0], lambda s: mc.mcrckpuck(*s[1:], YT, YC, S12, sainc=10.0, gsflag=0)),
    (9, [0.35, 0.25, 0.2, 0.2], lambda s: mc.mcrckpuck(*s[1:], YT, YC, S12, gp=[0.35, 0.25, 0.2, 0.2], **SEARCH)),
    (9, [1, 2, 3, 4, 2.0, 0.0], lambda s: mc.mcrckpuck(*s[1:], YT, YC, S12, sainc=2.0, gsflag=0)),
    (10, [50.0], lambda s: mc.mcrckwiegand(*s[1:], YT, YC, S12, a0=50.0, **SEARCH)),
    (11, [50.0], lambda s: mc.mcrckcamanho(*s[1:], YT, YC, S12, S23, a0=50.0, **SEARCH)),
    (11, [9.0, 3.0, 0.0], lambda s: mc.mcrckcamanho(*s[1:], YT, YC, S12, S23, sainc=3.0, gsflag=0)),
    (12, [80.0, 85.0, 70.0, 0.2, -0.25],
     lambda s: mc.mcrckspc3d(*s[1:], XT, XC, YT, YC, ZT, ZC, S12, S13, S23, xcs=[80.0, 85.0, 70.0],
                             gp=[0.2, -0.25], **SEARCH)),
    (12, [1, 2, 3, 4, 5, 4.0, 0.0],
     lambda s: mc.mcrckspc3d(*s[1:], XT, XC, YT, YC, ZT, ZC, S12, S13, S23, sainc=4.0, gsflag=0)),
    (13, [0.35, 0.3, 0.2, 0.3, 0.6, 0.4],
     lambda s: mc.mcrckvdi2014(*s, XT, XC, YT, YC, S12, gp=[0.35, 0.3, 0.2, 0.3], wp=[0.6, 0.4], **SEARCH)),
    (13, [5.0, 0.0], lambda s: mc.mcrckvdi2014(*s, XT, XC, YT, YC, S12, sainc=5.0, gsflag=0)),
])
def test_the_list_sets_the_parameters_its_length_selects(mcflag, values, direct, record):
    rmc, theta = direct(FAILING)[:2]
    got = matrix(mcflag, FAILING, with_parameters(values))
    assert_selects(got, rmc)
    assert got[2] == pytest.approx(theta, **ROUNDING)
    assert rmc >= 1.0 and record.errstat == 0


@pytest.mark.parametrize("mcflag, values", [(9, [1.0, 2.0, 3.0]), (12, [1.0, 2.0, 3.0, 4.0]), (13, [1.0])])
def test_other_list_lengths_take_nothing(mcflag, values):
    assert matrix(mcflag, FAILING, with_parameters(values)) == matrix(mcflag, FAILING)


def test_larc05_reports_its_fracture_angle_unless_the_list_gives_one():
    rmc, theta = mc.mcrcklarc05(*FAILING[1:], YT, YC, S12, **SEARCH)
    assert rmc >= 1.0
    got = matrix(15, FAILING)
    assert_selects(got, rmc)
    assert got[2] == pytest.approx(theta, **ROUNDING)
    from_list = matrix(15, FAILING, with_parameters([53.0]))
    assert_selects(from_list, rmc)
    assert from_list[2] == pytest.approx(math.radians(53.0), **ROUNDING)


def test_the_list_ends_at_defreal():
    pd = with_parameters([10.0, 0.0, 7.0])
    pd[2, LAYER - 1, ISEC - 1] = -5.0
    assert matrix(9, FAILING, pd, defreal=-5.0) == matrix(9, FAILING, with_parameters([10.0, 0.0]))


def test_an_empty_parameter_table_takes_the_defaults():
    empty = np.zeros((0, NLAYER, NSEC), order="F")
    assert matrix(11, FAILING, empty) == matrix(11, FAILING)


@pytest.mark.parametrize("flag_value", [1e300, -1e300, math.nan, 2.0**31])
def test_a_search_flag_beyond_the_integer_range_asks_for_a_scan(flag_value):
    want = matrix(10, FAILING, with_parameters([5.0, 0.0]))
    assert matrix(10, FAILING, with_parameters([5.0, flag_value])) == want


def test_a_zero_search_step_from_the_list_is_refused_by_the_search(record):
    assert matrix(9, FAILING, with_parameters([0.0, 0.0])) == (0.0, 0.0, -1.0)
    assert record.errstat == -2


# ---- delamination -----------------------------------------------------------------------------------

LOWER = STATES[1]
UPPER = (100.0, 20.0, -30.0, 40.0, 50.0, -45.0)
S33I = 25.0


def delam(delflag, psprops=PSPROPS, s33i=S33I, lower=LOWER, upper=UPPER):
    return dm.delamination(s33i, lower, upper, PEPROPS, psprops, ANGLES, THICKNESS, LAYER, ISEC, delflag)


def ply_strengths(psprops, layer):
    return dict(zip(["xt", "yt", "zt", "xc", "yc", "zc", "s12", "s13", "s23", "ilss"], psprops[:, layer - 1, ISEC - 1]))


ONE_PLY = {
    3: lambda s33i, s, x: dc.delpuck(s33i, s[4], s[5], x["yt"], x["yc"], x["ilss"]),
    4: lambda s33i, s, x: mc.mcrckspc3d(*s[1:], x["xt"], x["xc"], x["yt"], x["yc"], x["zt"], x["zc"], x["s12"],
                                        x["s13"], x["s23"], sainc=1.0, salims=[178.0, 182.0], gsflag=0)[0],
    5: lambda s33i, s, x: dc.delhashin(s33i, s[4], s[5], x["yt"], x["yc"], x["ilss"]),
    6: lambda s33i, s, x: dc.delochoaengblom(s33i, s[4], s[5], x["zt"], x["zc"], x["ilss"]),
    7: lambda s33i, s, x: dc.dellee(s33i, s[3], s[4], x["zt"], x["zc"], x["ilss"]),
}


@pytest.mark.parametrize("delflag", sorted(ONE_PLY))
def test_one_ply_criteria_take_the_larger_effort_of_both_plies(delflag, record):
    lower = ONE_PLY[delflag](S33I, LOWER, ply_strengths(PSPROPS, LAYER))
    upper = ONE_PLY[delflag](S33I, UPPER, ply_strengths(PSPROPS, LAYER + 1))
    assert lower != upper
    assert_selects(delam(delflag), max(lower, upper))
    assert record.errstat == 0


@pytest.mark.parametrize("delflag, zeroed", [(3, 1), (5, 4), (6, 2), (7, 5), (4, 8)])
def test_an_upper_ply_without_the_strengths_of_its_criterion_is_skipped(delflag, zeroed):
    ps = PSPROPS.copy(order="F")
    ps[zeroed, LAYER, ISEC - 1] = 0.0
    lower = ONE_PLY[delflag](S33I, LOWER, ply_strengths(ps, LAYER))
    assert delam(delflag, ps)[1] == pytest.approx(max(lower, 0.0), **ROUNDING)


def test_a_skipped_upper_ply_counts_as_zero_against_a_negative_lower_effort():
    # Lee's normal quotient keeps its sign: compression alone gives a negative effort
    quiet = (0.0, 0.0, 0.0, 0.0, 0.0, 0.0)
    with_upper = delam(7, s33i=-50.0, lower=quiet, upper=quiet)[1]
    assert with_upper == pytest.approx(-50.0 / max(PSPROPS[5, LAYER - 1, ISEC - 1], PSPROPS[5, LAYER, ISEC - 1]))
    ps = PSPROPS.copy(order="F")
    ps[9, LAYER, ISEC - 1] = 0.0
    assert delam(7, ps, s33i=-50.0, lower=quiet, upper=quiet) == (0.0, 0.0)


def test_choi_chang_uses_the_lower_interlaminar_strength_when_the_upper_is_zero():
    xl = ply_strengths(PSPROPS, LAYER)
    xu = ply_strengths(PSPROPS, LAYER + 1)
    want = dc.delchoichang(LOWER[1], LOWER[4], UPPER[5], xl["yt"], xl["yc"], xl["ilss"], xu["ilss"], 1.8)
    assert delam(2)[1] == pytest.approx(want, **ROUNDING)
    ps = PSPROPS.copy(order="F")
    ps[9, LAYER, ISEC - 1] = 0.0
    want = dc.delchoichang(LOWER[1], LOWER[4], UPPER[5], xl["yt"], xl["yc"], xl["ilss"], xl["ilss"], 1.8)
    assert delam(2, ps)[1] == pytest.approx(want, **ROUNDING)


def reduced_stiffness(e):
    """On-axis plane-stress stiffness (11, 22, 12) of (E1, E2, E3, nu12, nu13, nu23, G12, G13, G23)."""
    nu21 = e[3] * e[1] / e[0]
    den = 1 - e[3] * nu21
    return np.array([[e[0] / den, e[3] * e[1] / den, 0], [e[3] * e[1] / den, e[1] / den, 0], [0, 0, e[6]]])


@pytest.mark.parametrize("layer, isec", [(1, 1), (2, 1), (1, 2), (2, 2)])
def test_chai_uses_the_plies_on_either_side_of_the_interface(layer, isec, record):
    # Chai's interface factors from the two plies that meet at interface `layer`
    # and the angle step between them
    el, eu = PEPROPS[:, layer - 1, isec - 1], PEPROPS[:, layer, isec - 1]
    ql, qu = reduced_stiffness(el), reduced_stiffness(eu)
    dtheta = math.radians(ANGLES[layer, isec - 1] - ANGLES[layer - 1, isec - 1])
    c2, s2 = math.cos(dtheta) ** 2, math.sin(dtheta) ** 2
    u11 = qu[0, 0] * c2 * c2 + 2 * (qu[0, 1] + 2 * qu[2, 2]) * s2 * c2 + qu[1, 1] * s2 * s2
    tl, tu = THICKNESS[layer - 1, isec - 1], THICKNESS[layer, isec - 1]
    f1 = (ql[0, 0] - u11) * (tl / tu) / (ql[0, 0] - qu[1, 1])
    f2 = 0.5 * (1 + eu[8] / el[8] * c2 + eu[8] / el[7] * s2)
    f3 = 0.5 * (1 + el[7] / eu[7] * c2 + el[7] / eu[8] * s2)
    xl, xu = PSPROPS[:, layer - 1, isec - 1], PSPROPS[:, layer, isec - 1]
    y = xl[1] if LOWER[1] >= 0 else xl[4]
    want = math.sqrt(f1 * (LOWER[1] / y) ** 2 + f2 * (UPPER[5] / xu[8]) ** 2 + 1.875 * f3 * (LOWER[4] / xl[9]) ** 2)
    fdel, rdel = dm.delamination(S33I, LOWER, UPPER, PEPROPS, PSPROPS, ANGLES, THICKNESS, layer, isec, 1)
    assert rdel == pytest.approx(want, rel=1e-12)
    assert fdel == flag_of(rdel)
    assert record.errstat == 0
