"""Failure criteria take their strengths as magnitudes: a strength that is not a positive finite number is
refused with error -2 naming the argument, instead of a quietly wrong failure measure."""
import math

import numpy as np
import pytest

import _qwelta as q
from criteria_cases import BY_NAME, CRITERIA, VECTOR
from error_support import message

CASES = [(c[1], arg) for c in CRITERIA for arg in c[4].split()]
BAD = [0.0, -50.0, math.nan, math.inf]


def evaluate(name, **change):
    module, _, _, kwargs, _ = BY_NAME[name]
    out = getattr(getattr(q, module), name)(**{**kwargs, **change})
    return out if isinstance(out, tuple) else (out,)


@pytest.mark.parametrize("name", list(BY_NAME))
def test_criteria_accept_positive_strengths(record, name):
    out = evaluate(name)
    assert record.errstat == 0
    assert np.isfinite(out[0]) and out[0] > 0.0


@pytest.mark.parametrize("bad", BAD)
@pytest.mark.parametrize("name, arg", CASES)
def test_a_strength_that_is_no_positive_number_is_refused(record, name, arg, bad):
    # The result is 0; the fracture angle, the tension/compression flag and the failure mode stay as they
    # came from Python (-1, 0, -1); the other results of GPHa are 0 and its life stays 0.
    out = evaluate(name, **{arg: bad})
    assert out[0] == 0.0
    assert list(out[1:]) in ([], [-1.0], [-1.0, 0], [-1], [0.0] * 5)
    assert record.errstat == -2
    assert message() == f"Strength {arg} not a positive finite number in {BY_NAME[name][2]}"


def test_puck_with_a_negative_compressive_strength_is_refused(record):
    # Yc given with its sign would turn the action-plane resistance negative and return 0.676.
    out = q.mccollection.mcrckpuck(0.0, -100.0, 0.0, 0.0, 40.0, 50.0, -200.0, 70.0)
    assert out[0] == 0.0 and record.errstat == -2
    assert message() == "Strength xc22 not a positive finite number in MCrckPuck"


@pytest.mark.parametrize("xc11", [50.0, -50.0])
@pytest.mark.parametrize("xt11", [100.0, 0.0, -100.0, math.nan])
def test_max_nominal_takes_its_compressive_strength_with_either_sign(record, xc11, xt11):
    # The fatigue law hands its stored (negative) compressive strength to this index: |s11 / Xc|;
    # the tension strength, which a compressive stress never reads, is not checked.
    assert q.gpcollection.gpmaxnominal(-10.0, xt11, xc11) == pytest.approx(0.2, rel=1e-15)
    assert record.errstat == 0


@pytest.mark.parametrize("xc11", [0.0, math.nan, math.inf, -math.inf])
def test_max_nominal_refuses_a_compressive_strength_it_reads(record, xc11):
    assert q.gpcollection.gpmaxnominal(-10.0, 100.0, xc11) == 0.0
    assert record.errstat == -2
    assert message() == "Strength xc11 not a positive finite number in GPMaxNominal"


@pytest.mark.parametrize("name, arg, value", [
    ("gppolycamanho", "xc11", -1200.0), ("gppolycamanho", "xc22", 0.0),   # only the Tsai-Wu row reads them
    ("gpmaxnominal", "xc11", 0.0),                                       # not read under tension
    ("mcrcklarc04", "xt11", 0.0),                                        # not read
    ("mcrckcamanho", "xc22", -200.0),                                    # not read
    ("mcrckspc3d", "xt11", 0.0), ("mcrckspc3d", "xc11", -1.0),           # not read
])
def test_strengths_a_criterion_does_not_read_are_not_checked(record, name, arg, value):
    options = dict(ptype=1) if name == "gppolycamanho" else {}
    assert evaluate(name, **options, **{arg: value}) == evaluate(name, **options)
    assert record.errstat == 0


@pytest.mark.parametrize("name, arg, bad", [
    ("gppolycamanho", "x13", 0.0),
    ("mcrckspc3d", "xcs", np.array([70.0, -70.0, 40.0])),
    ("mcrckbahei", "interphase", np.array([-5.0, 0.3])),
    ("fblarc05_is", "x_is", np.array([0, 0, 0, -900.0, 0, 0, 0, 0, 0])),
])
def test_optional_strengths_are_checked_where_they_count(record, name, arg, bad):
    expected = {"x13": "x13", "xcs": "xcs(2)", "interphase": "interphase(1)", "x_is": "x_is(4)"}[arg]
    assert evaluate(name, **{arg: bad})[0] == 0.0
    assert record.errstat == -2
    assert message() == f"Strength {expected} not a positive finite number in {BY_NAME[name][2]}"


def test_unused_or_absent_optional_strengths_are_not_checked(record):
    # ptype 2 leaves x13 out; interphase (-1, ...) means no interface; a zero in-situ entry takes the
    # standard value, and entries 5 and 6 are not used.
    assert evaluate("gppolycamanho", ptype=2, x13=0.0) == evaluate("gppolycamanho", ptype=2)
    assert evaluate("mcrckbahei", interphase=np.array([-1.0, 0.3])) == evaluate("mcrckbahei")
    x_is = np.array([0, 0, 0, 0, -1.0, -1.0, 0, 0, 0])
    assert evaluate("fblarc05_is", x_is=x_is) == evaluate("fblarc05_is")
    assert record.errstat == 0


@pytest.mark.parametrize("routine, call", [
    ("GPDruckerPrager", lambda d: q.gpcollection.gpdruckerprager(VECTOR / 10, -60.0, 90.0, d, np.array(7.0))),
    ("GPBauwens", lambda d: q.gpcollection.gpbauwens(VECTOR / 10, 60.0, 0.0, d)),
])
def test_resin_damage_is_kept_when_a_strength_is_refused(record, routine, call):
    d = np.array(0.4)
    call(d)
    assert float(d) == 0.4            # the damage never falls
    assert record.errstat == -2
    assert message().startswith("Strength x") and message().endswith(f"in {routine}")
