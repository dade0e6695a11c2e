"""Calibration curves of a neat resin and the equivalent strain that indexes them."""
import math

import numpy as np
import pytest

import _qwelta
from mechanics_support import recorded

rs = _qwelta.resin
md = _qwelta.materialdata

T1, T2 = 293.15, 353.15
STRAIN = np.array([0.0, 0.01, 0.02, 0.04])
SLOT1 = np.array([0.0, 2.0, 3.0, 3.5])
SLOT2 = np.array([0.0, 1.0, 1.5, 1.75])


def curve(*columns_per_slot):
    """A curve (slot, point, column) from per-slot lists of columns."""
    return np.array([np.column_stack(cols) for cols in columns_per_slot])


CURVE = curve((STRAIN, SLOT1), (STRAIN, SLOT2))


@pytest.fixture
def temperatures():
    md.temperatures = [T1, T2]
    yield
    for name in ("temperatures", "flowprops", "secantprops"):
        setattr(md, name, None)
    md.nflowdata = md.nsecantdata = 0


def linear(x, xs, ys):
    """Piecewise linear value with the end pieces extended."""
    i = min(max(np.searchsorted(xs, x, side="right") - 1, 0), len(xs) - 2)
    return ys[i] + (ys[i + 1] - ys[i]) * (x - xs[i]) / (xs[i + 1] - xs[i])


@pytest.mark.parametrize("x0, temp", [
    (0.01, T1), (0.02, T2),              # nodes
    (0.015, T1), (0.03, (T1 + T2) / 2),  # midpoints
    (0.05, T2 + 30.0), (-0.01, T1 - 10.0),  # end pieces extended
])
def test_external_data_linear_in_both_steps(temperatures, x0, temp):
    y1, y2 = linear(x0, STRAIN, SLOT1), linear(x0, STRAIN, SLOT2)
    expected = y1 + (y2 - y1) * (temp - T1) / (T2 - T1)
    assert rs.getexternaldata(CURVE, 4, x0, temp, "L") == pytest.approx(expected, rel=1e-13, abs=1e-15)
    assert recorded()[0] == 0


@pytest.mark.parametrize("stype", ["C", "c"])
@pytest.mark.parametrize("x0, temp", [(0.01, T1), (0.04, T2), (0.02, (T1 + T2) / 2)])
def test_external_data_cubic_at_nodes(temperatures, stype, x0, temp):
    # At the table points the Hermite curve passes through the data; two
    # temperatures give a straight line between them.
    k = int(np.flatnonzero(STRAIN == x0)[0])
    w = (temp - T1) / (T2 - T1)
    expected = SLOT1[k] + w * (SLOT2[k] - SLOT1[k])
    assert rs.getexternaldata(CURVE, 4, x0, temp, stype) == pytest.approx(expected, rel=1e-13)


def test_external_data_cubic_reproduces_straight_data(temperatures):
    line = curve((STRAIN, 1 + 3 * STRAIN), (STRAIN, 2 + 5 * STRAIN))
    x0, temp = 0.027, T1 + 15.0
    expected = (1 + 3 * x0) * 0.75 + (2 + 5 * x0) * 0.25
    assert rs.getexternaldata(line, 4, x0, temp, "C") == pytest.approx(expected, rel=1e-13)


def test_external_data_uses_only_ndata_points(temperatures):
    # Points past ndata are not read (here they would break the ascending order).
    field = CURVE.copy()
    field[:, 3, 0] = -1.0
    assert rs.getexternaldata(field, 3, 0.03, T1, "L") == pytest.approx(4.0)


@pytest.mark.parametrize("field, ndata, message", [
    (CURVE[:1], 4, "Calibration curve unallocated or too short, called by getexternaldata."),   # one slot
    (CURVE, 5, "Calibration curve unallocated or too short, called by getexternaldata."),       # more points than held
    (CURVE[:, :, :1], 4, "Calibration curve unallocated or too short, called by getexternaldata."),  # no value column
    (curve((STRAIN[::-1], SLOT1), (STRAIN[::-1], SLOT2)), 4,
     "Table abscissas not strictly increasing, called by getexternaldata."),
    (CURVE, 1, "At least two table points are needed, called by getexternaldata."),
])
def test_external_data_unusable_curves_are_recorded(temperatures, field, ndata, message):
    assert rs.getexternaldata(field, ndata, 0.01, T1, "L") == 0.0
    assert recorded() == (-2, message)


@pytest.mark.parametrize("temps, message", [
    ([T2, T1], "Table temperatures not strictly increasing in GetExternalData"),
    # The blend between the two temperatures is refused at its table's door, named as the routine called.
    ([T1, math.nan], "temperatures not finite in GetExternalData."),
    ([T1, math.inf], "temperatures not finite in GetExternalData."),
])
def test_external_data_temperatures_not_increasing(temps, message):
    md.temperatures = temps
    try:
        assert rs.getexternaldata(CURVE, 4, 0.01, T1, "L") == 0.0
        assert recorded() == (-2, message)
    finally:
        md.temperatures = None


def test_external_data_needs_a_temperature():
    md.temperatures = None
    assert rs.getexternaldata(CURVE, 4, 0.01, T1, "L") == 0.0
    assert recorded() == (-2, "No table temperature in the material record, called by getexternaldata.")


@pytest.mark.parametrize("field", [CURVE, CURVE[:1]])
@pytest.mark.parametrize("stype, x0, temp, expected", [
    ("L", 0.015, T1, 2.5), ("L", 0.03, T2 + 50.0, 3.25), ("L", 0.05, T1 - 20.0, 3.75),
    ("C", 0.02, T2, 3.0), ("C", 0.04, 250.0, 3.5),
])
def test_external_data_of_one_table_temperature_uses_its_slot(field, stype, x0, temp, expected):
    """One table temperature: the first slot serves every temperature (a curve of
    one slot is enough)."""
    md.temperatures = [T2]
    try:
        assert rs.getexternaldata(field, 4, x0, temp, stype) == pytest.approx(expected, rel=1e-13)
        assert recorded()[0] == 0
    finally:
        md.temperatures = None


def test_flow_parameters_from_the_record(temperatures):
    # a0 and a1 straight in the strain, so the Hermite curve is exact anywhere.
    md.flowprops = curve((STRAIN, 10 + 100 * STRAIN, 1 - STRAIN), (STRAIN, 20 + 300 * STRAIN, 2 - STRAIN))
    md.nflowdata = 4
    a0, a1 = rs.getflowparameters(0.025, T1 + 45.0)
    assert a0 == pytest.approx(0.25 * (10 + 2.5) + 0.75 * (20 + 7.5), rel=1e-13)
    assert a1 == pytest.approx(0.25 * 0.975 + 0.75 * 1.975, rel=1e-13)


def test_modulus_from_the_secant_table(temperatures):
    md.secantprops = curve((STRAIN, 3000 - 1e4 * STRAIN), (STRAIN, 2000 - 1e4 * STRAIN))
    md.nsecantdata = 4
    assert rs.getmodulusfromtable(0.01, T2) == pytest.approx(1900.0, rel=1e-13)
    assert rs.getmodulusfromtable(0.02, T1) == pytest.approx(2800.0, rel=1e-13)


@pytest.mark.parametrize("field, count", [(None, 0), (None, 4), (CURVE, 4), (np.zeros((2, 3, 3)), 4)])
def test_flow_and_secant_records_never_read_past(temperatures, field, count):
    # Unallocated, too few columns for a1, or fewer points than the count.
    md.flowprops = field
    md.secantprops = None if field is None else field[:, :3, :2]
    md.nflowdata = md.nsecantdata = count
    assert rs.getflowparameters(0.01, T1) == (0.0, 0.0)
    assert recorded() == (-2, "Calibration curve unallocated or too short, called by getflowparameters.")
    _qwelta.errorhandling.rsxerr(1)
    assert rs.getmodulusfromtable(0.01, T1) == 0.0
    assert recorded() == (-2, "Calibration curve unallocated or too short, called by getmodulusfromtable.")


def frobenius(strain):
    """Norm of the strain tensor of a 6-component vector with engineering shear."""
    e11, e22, e33, g12, g13, g23 = strain
    eps = np.array([[e11, g12 / 2, g13 / 2], [g12 / 2, e22, g23 / 2], [g13 / 2, g23 / 2, e33]])
    return np.linalg.norm(eps)


@pytest.mark.parametrize("strain, expected", [
    ([1.0, -1.0, 0.0], -math.sqrt(2.0)),                  # sign of e11 + 2 e22 = -1
    ([0.0, 0.0, 0.0, 2.0], math.sqrt(2.0)),
    ([1.0, 2.0, 0.5], frobenius([1.0, 2.0, 0.0, 0.5, 0.0, 0.0])),
    ([1.0, 2.0, 3.0, 4.0, 5.0, 6.0], frobenius([1, 2, 3, 4, 5, 6])),
    ([3.0, -1.0, -5.0, 0.0, 0.0, 0.0], math.sqrt(35.0)),  # trace negative, e11 + 2 e22 positive
])
def test_equivalent_strain(strain, expected):
    assert rs.equivalentstrain(strain, 3) == pytest.approx(expected, rel=1e-14)


@pytest.mark.parametrize("ntens", [0, 1, 2, 5])
def test_equivalent_strain_unsupported_count_is_recorded(ntens):
    assert rs.equivalentstrain(np.ones(ntens), 3) == 0.0
    assert recorded() == (-2, "EquivalentStrain needs ntens 3, 4 or 6.")


@pytest.mark.parametrize("bad", [math.nan, math.inf, -math.inf])
@pytest.mark.parametrize("name, place", [
    ("datafield", (0, 0, 0)),    # slot 1's first abscissa: -inf kept the order and flattened the first piece
    ("datafield", (1, 0, 0)),
    ("datafield", (1, 3, 1)),    # slot 2's last value
    ("x0", None),
    ("temp", None),
])
@pytest.mark.parametrize("stype", ["L", "C"])
def test_external_data_inputs_not_finite_are_refused(temperatures, name, place, stype, bad):
    args = {"datafield": CURVE.copy(), "x0": 0.015, "temp": 300.0}
    assert math.isfinite(rs.getexternaldata(args["datafield"], 4, args["x0"], args["temp"], stype))
    assert recorded()[0] == 0
    if place is None:
        args[name] = bad
    else:
        args[name][place] = bad
    assert rs.getexternaldata(args["datafield"], 4, args["x0"], args["temp"], stype) == 0.0
    assert recorded() == (-2, f"{name} not finite in GetExternalData.")
    expected = 1 if place is None else np.ravel_multi_index(place, CURVE.shape, order="F") + 1
    assert _qwelta.errorhandling.errintv.tolist()[0] == expected


def test_external_data_reads_no_entry_outside_its_points_slots_and_columns(temperatures):
    wide = np.full((3, 5, 3), math.nan)   # a third slot, a fifth point and a third column it does not read
    wide[:2, :4, :2] = CURVE
    assert rs.getexternaldata(wide, 4, 0.015, 300.0, "L") == pytest.approx(
        rs.getexternaldata(CURVE, 4, 0.015, 300.0, "L"), rel=1e-15)
    md.temperatures = [T1]                 # one table temperature: slot 2 and temp are not read
    wide[1], one_slot = math.nan, 0.5 * (SLOT1[1] + SLOT1[2])
    assert rs.getexternaldata(wide, 4, 0.015, math.inf, "L") == pytest.approx(one_slot, rel=1e-15)
    assert recorded()[0] == 0
