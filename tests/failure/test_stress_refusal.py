"""A stress component that is not a finite number (a diverged solution) is no stress: every failure criterion
refuses it with error -2 naming the routine and the component, and its index is NaN, never a finite "no
failure". Before, 19 of the 44 criteria read a NaN stress as a finite index with errstat 0 (0 for the searching
criteria and the LaRC fibre kinking, the rest of the state for the Bahei, core and Lee forms), and s22 = +inf
gave 0 in the Puck, Wiegand, Camanho, LaRC05 and complete Hashin matrix criteria."""
import math
import re

import numpy as np
import pytest

import _qwelta as q
from criteria_cases import BY_NAME, CRITERIA, VECTOR
from error_support import message

SCALAR_STRESS = re.compile(r"^s\d\d[lmu]?$")
VECTOR_STRESS = ("stressvector", "stress", "taou", "taom", "taol")


def stress_components(kwargs):
    """(argument, entry or None, the name the refusal gives it) for every stress component a criterion takes."""
    for key, value in kwargs.items():
        if SCALAR_STRESS.match(key):
            yield key, None, key
        elif key in VECTOR_STRESS:
            for k in range(np.size(value)):
                yield key, k, f"{key}({k + 1})"


CASES = [(c[1], key, entry, label) for c in CRITERIA for key, entry, label in stress_components(c[3])]
BAD = [math.nan, math.inf, -math.inf]


def evaluate(name, key=None, entry=None, value=None):
    module, _, _, kwargs, _ = BY_NAME[name]
    kwargs = dict(kwargs)
    if key is not None:
        if entry is None:
            kwargs[key] = value
        else:
            kwargs[key] = np.array(kwargs[key], dtype=float)
            kwargs[key][entry] = value
    out = getattr(getattr(q, module), name)(**kwargs)
    return out if isinstance(out, tuple) else (out,)


def test_every_criterion_and_stress_component_is_swept():
    # 42 criteria of the table (the resin criteria with in/out damage below): each takes a stress
    assert len(CRITERIA) == 42
    assert {c[1] for c in CRITERIA} == {name for name, *_ in CASES}


@pytest.mark.parametrize("bad", BAD)
@pytest.mark.parametrize("name, key, entry, label", CASES)
def test_a_stress_that_is_not_a_number_is_refused(record, name, key, entry, label, bad):
    out = evaluate(name, key, entry, bad)
    assert record.errstat == -2
    assert message() == f"Stress {label} not a finite number in {BY_NAME[name][2]}"
    if name == "gpraghava":
        # its damage d is in/out (Python starts it at 0): a refusal leaves it as it came
        assert out == (0.0,)
    elif name == "gpha":
        # its damage d is an output: NaN, as its indices; life stays as it came (0)
        assert all(math.isnan(v) for v in out[:5]) and out[5] == 0.0
    else:
        assert math.isnan(out[0])
        # the fracture angle, the tension/compression flag and the failure mode stay as they came
        assert list(out[1:]) in ([], [-1.0], [-1.0, 0], [-1])


@pytest.mark.parametrize("name, routine", [("gpdruckerprager", "GPDruckerPrager"), ("gpbauwens", "GPBauwens")])
@pytest.mark.parametrize("entry", range(6))
@pytest.mark.parametrize("bad", BAD)
def test_resin_damage_is_left_as_it_came_by_a_refused_stress(record, name, routine, entry, bad):
    stress = VECTOR / 10
    stress[entry] = bad
    d, di1 = np.array(0.4), np.array(7.0)
    if name == "gpdruckerprager":
        q.gpcollection.gpdruckerprager(stress, 60.0, 90.0, d, di1)
        assert math.isnan(di1)           # its index
    else:
        q.gpcollection.gpbauwens(stress, 60.0, 90.0, d)
    assert float(d) == 0.4
    assert record.errstat == -2
    assert message() == f"Stress stress({entry + 1}) not a finite number in {routine}"


@pytest.mark.parametrize("name", [c[1] for c in CRITERIA])
def test_large_finite_stresses_are_evaluated(record, name):
    # The check refuses only what is not a number: a stress a thousand times the strengths is a stress, and
    # the criteria that grow with it report failure far beyond 1.
    module, _, _, kwargs, _ = BY_NAME[name]
    is_stress = lambda k: SCALAR_STRESS.match(k) or k in VECTOR_STRESS
    scaled = {k: np.multiply(v, 1e3) if is_stress(k) else v for k, v in kwargs.items()}
    out = getattr(getattr(q, module), name)(**scaled)
    out = out if isinstance(out, tuple) else (out,)
    assert record.errstat in (0, -1, -3)     # at most a criterion's own negative-root note
    assert record.errstat == 0 or not message().startswith("Stress")
    if record.errstat == 0 and name not in ("gpraghava", "gpha"):   # resin damage is capped at 1
        assert out[0] > 10.0


@pytest.mark.parametrize("name, routine, kwargs", [
    ("fbbahei", "FBBahei", dict(xlnorm=1200.0, xtnorm=50.0, xlshear=70.0, xtshear=40.0, mu=0.3)),
    ("mcrckbahei", "MCrckBahei", dict(xnorm=50.0, xshear=70.0)),
])
@pytest.mark.parametrize("vector", [[-300.0, 20.0, 30.0], [-300.0, 20.0, 5.0, 30.0]])
def test_short_stress_vectors_are_checked_entry_by_entry(record, name, routine, kwargs, vector):
    # (s11, s22, s12) and (s11, s22, s33, s12): the last entry is the in-plane shear
    module = q.fbcollection if name == "fbbahei" else q.mccollection
    assert np.isfinite(getattr(module, name)(np.array(vector), **kwargs)[0])
    assert record.errstat == 0
    bad = np.array(vector)
    bad[-1] = math.nan
    rvalue, failmode = getattr(module, name)(bad, **kwargs)
    assert math.isnan(rvalue) and failmode == -1
    assert message() == f"Stress stressvector({len(vector)}) not a finite number in {routine}"


PSPROPS = np.array([2000.0, 50.0, 50.0, 1200.0, 200.0, 200.0, 70.0, 70.0, 40.0, 80.0])
PEPROPS = np.array([140e3, 10e3, 10e3, 0.3, 0.3, 0.4, 5e3, 5e3, 3.5e3])
DRIVER_STRESS = np.array([-300.0, 20.0, 5.0, 30.0, 10.0, 8.0])
# The criterion each selector of the matrix-cracking driver evaluates.
MATRIX_CRITERIA = ["MCrckHashinPS", "MCrckHashin3D", "MCrckHashinComplete", "MCrckHashin1989", "MCrckChai",
                   "MCrckChangChang", "MCrckCuntze2004", "MCrckCuntze2012", "MCrckPuck", "MCrckWiegand",
                   "MCrckCamanho", "MCrckSPC3D", "MCrckVDI2014", "MCrckLaRC04", "MCrckLaRC05"]


def ply_tables(nlayer):
    shape = lambda v: np.asfortranarray(np.repeat(v[:, None, None], nlayer, axis=1))
    return shape(PEPROPS), shape(PSPROPS)


@pytest.mark.parametrize("bad", [math.nan, math.inf])
@pytest.mark.parametrize("mcflag, criterion", list(enumerate(MATRIX_CRITERIA, start=1)))
@pytest.mark.parametrize("outtheta", [-1.0, -0.25])
def test_matrix_cracking_driver_names_itself_after_its_criterion(record, mcflag, criterion, bad, outtheta):
    # The driver's effort is the criterion's NaN, never the 0 of no failure; its flag stays 0 and the
    # fracture angle comes back as it came. The record names the criterion and the routine called.
    peprops, psprops = ply_tables(1)
    pdprops = np.full((1, 1, 1), 1.7976931348623157e308)
    plystress = DRIVER_STRESS.copy()
    plystress[1] = bad
    fmc, rmc, theta = q.damage.matrixcracking(plystress, peprops, psprops, pdprops, np.zeros((1, 1)), 1, 1, mcflag,
                                              outtheta=outtheta)
    assert fmc == 0.0 and math.isnan(rmc) and theta == outtheta
    assert record.errstat == -2
    assert message() == f"Stress s22 not a finite number in {criterion}, called by matrixcracking"


@pytest.mark.parametrize("delflag, place, message_text", [
    (1, ("l", 1), "Stress s22l not a finite number in DelChai, called by delamination"),
    (2, ("l", 1), "Stress s22l not a finite number in DelChoiChang, called by delamination"),
    (3, ("l", 4), "Stress s13 not a finite number in DelPuck, called by delamination"),
    (4, ("l", 1), "Stress s22 not a finite number in MCrckSPC3D, called by delamination"),
    (4, ("u", 5), "Stress s23 not a finite number in MCrckSPC3D, called by delamination"),
    (5, ("u", 4), "Stress s13 not a finite number in DelHashin, called by delamination"),
    (6, ("l", 5), "Stress s23 not a finite number in DelOchoaEngblom, called by delamination"),
    (7, ("l", 3), "Stress s12 not a finite number in DelLee, called by delamination"),
])
def test_delamination_driver_names_itself_after_its_criterion(record, delflag, place, message_text):
    # The effort is NaN whichever ply's criterion refused: the larger of the two efforts dropped an upper
    # ply's NaN for the lower ply's finite effort before.
    peprops, psprops = ply_tables(2)
    stresses = {"l": DRIVER_STRESS.copy(), "u": DRIVER_STRESS.copy()}
    stresses[place[0]][place[1]] = math.nan
    fdel, rdel = q.damage.delamination(10.0, stresses["l"], stresses["u"], peprops, psprops,
                                       np.array([[0.0], [45.0]]), np.full((2, 1), 0.125), 1, 1, delflag)
    assert fdel == 0.0 and math.isnan(rdel)
    assert record.errstat == -2
    assert message() == message_text


@pytest.mark.parametrize("driver, flag, criterion", [
    ("generalfailure", 1, "GPMaxNominal"), ("generalfailure", 8, "GPPolynomial"),
    ("fiberbreakage", 3, "FBHashin"), ("fiberbreakage", 13, "FBLaRC05"),
])
def test_general_and_fibre_drivers_name_themselves_after_their_criterion(record, driver, flag, criterion):
    peprops, psprops = ply_tables(1)
    plystress = DRIVER_STRESS.copy()
    plystress[0] = -math.inf
    if driver == "generalfailure":
        flag_out, effort = q.damage.generalfailure(plystress, psprops, np.zeros((1, 1)), 1, 1, flag)
    else:
        flag_out, effort = q.damage.fiberbreakage(plystress, peprops, psprops, np.zeros((1, 1)), 1, 1, flag)
    assert flag_out == 0.0 and math.isnan(effort)
    assert message() == f"Stress s11 not a finite number in {criterion}, called by {driver}"


def test_a_drivers_own_refusal_keeps_its_words(record):
    # A selector outside the table is the driver's own record: it names the driver already.
    peprops, psprops = ply_tables(1)
    q.damage.matrixcracking(DRIVER_STRESS, peprops, psprops, np.full((1, 1, 1), 1.7976931348623157e308),
                            np.zeros((1, 1)), 1, 1, 16)
    # The documented words with their advice are longer than the record: the description whole.
    assert message() == "Warning: Default case in MatrixCracking subroutine."
