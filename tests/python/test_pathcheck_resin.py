"""The path check's resin rows tell apart what the resin's laws read apart: the two temperature sets and the two
slots of each curve, the tension and the compression constants of a law, a criterion in tension and in
compression, the viscosity of law 7's degradation and the fatigue of a compression-governed cycle. A fault of
each kind, planted around a row's call (or in its records), fails the row by the property named for it; the
references these rows are held to meet closed forms."""
import contextlib
import dataclasses

import numpy as np
import pytest

import _qwelta as q

from pathcheck.paths import COMPONENTS, T0, Segment
from pathcheck.points.resin import LAW4, TEMPS
from pathcheck.points.resin_failure import ETA
from pathcheck.references.resin import bimodular_level, equivalent_fatigue_stress, lagged_factors, viscous_lag
from pathcheck_support import examined, failed, planted, read_in_place_of, table  # noqa: F401

UNIAXIAL = np.array([1.0, -0.3, -0.3, 0.0, 0.0, 0.0])


def exchanged(*pairs):
    """The point reading each property of a pair in the place of the other."""
    def before(args):
        props = np.array(args[0], float)
        for a, b in pairs:
            props[[a, b]] = props[[b, a]]
        return [props, *args[1:]]
    return before


def xc_as_xt(args):
    """The point reading its compressive strength as the tensile one: Xc / Xt (positions 7 and 17) 1."""
    props = np.array(args[0], float)
    props[[6, 16]] = 1.0
    return [props, *args[1:]]


# ---- two temperature sets, two slots of each curve ----------------------------------------------------------
# the positions of the two sets' temperatures: sets of nine (laws 1-3, 5-7) and of eleven (laws 0 and 4)
NINE, ELEVEN = (9, 19), (11, 23)


@pytest.mark.parametrize("name, temps", [
    ("umat_resin law 0", ELEVEN),               # its Poisson ratios
    ("umat_resin law 1", NINE),
    ("umat_resin law 3", NINE),
    ("umat_resin law 4", ELEVEN),
    ("umat_resin law 4, pressure-dependent", ELEVEN),
    ("umat_resin law 7", NINE),
    ("usermat_resin law 2, 3 components", NINE),
])
def test_a_set_read_at_the_other_sets_temperature_fails_the_level(table, name, temps):
    """The paths at T0 lie a quarter of the way from the first set to the second: read with their temperatures
    exchanged, the sets weigh three quarters the other way."""
    row = table[name]
    status, text = examined(row, ("level",))["level"]
    assert status == "passed", text
    status, text = examined(planted(row, "sets exchanged", before=exchanged(temps)), ("level",))["level"]
    assert status == "failed", text


CURVES = ("secantprops", "flowprops", "normalprops", "shearprops", "alpha1props", "alpha2props", "alpha3props")


def slots_exchanged(row):
    """The row with the two temperature slots of each of its curves exchanged in its records."""
    records = row.records

    @contextlib.contextmanager
    def exchanged_slots(s):
        with records(s):
            md = q.materialdata
            for name in CURVES:
                curve = getattr(md, name)
                if curve is not None:
                    setattr(md, name, np.array(curve)[::-1])
            yield
    return dataclasses.replace(row, records=exchanged_slots, name=f"{row.name}, slots exchanged")


@pytest.mark.parametrize("name", ["umat_resin law 0", "umat_resin law 6", "umat_resin law 7",
                                  "usermat_resin law 6, 3 components"])
def test_a_curve_read_at_the_other_slots_temperature_fails_the_level(table, name):
    row = table[name]
    assert examined(row, ("level",))["level"][0] == "passed"
    status, text = examined(slots_exchanged(row), ("level",))["level"]
    assert status == "failed", text


# the law rows' second sets: every constant apart from the first's but where the row's law needs it equal (law 4's
# isotropic solid: nut, nuc and alpha; the failing laws' gamma, 0 so that they are linear)
HELD_EQUAL = {"umat_resin law 4": {3, 4, 5}}


@pytest.mark.parametrize("name", ["umat_resin law 0", "umat_resin law 1", "umat_resin law 3", "umat_resin law 4",
                                  "umat_resin law 4, pressure-dependent", "umat_resin law 5", "umat_resin law 6",
                                  "umat_resin law 7"])
def test_the_second_set_differs_from_the_first_in_every_constant_and_the_paths_pass_beyond_both(table, name):
    row = table[name]
    props = row.props(1.0)
    size = 11 if len(props) == 25 else 9
    first, second = props[:size], props[size + 1:2 * size + 1]
    assert (props[size], props[2 * size + 1]) == TEMPS
    apart = {k for k in range(size) if first[k] != second[k]}
    assert apart == set(range(size)) - HELD_EQUAL.get(name, set())
    temps = [seg.temp for segs in row.path_set().values() for seg in segs]
    assert min(temps) < TEMPS[0] < T0 < TEMPS[1] < max(temps)


# ---- tension and compression constants ---------------------------------------------------------------------
# the plastic layout: Et, Ec, G, nut, nuc at 0-4 of the first set and 12-16 of the second
ET_IN_COMPRESSION = ((1, 0), (13, 12))
NUT_IN_COMPRESSION = ((4, 3), (16, 15))
NUC_IN_TENSION = ((3, 4), (15, 16))


@pytest.mark.parametrize("name, pairs", [
    ("umat_resin law 4", ET_IN_COMPRESSION),
    ("umat_resin law 4", NUT_IN_COMPRESSION),
    ("umat_resin law 4, 4 components", NUT_IN_COMPRESSION),
    ("umat_resin law 4, pressure-dependent", ET_IN_COMPRESSION),
    ("usermat_resin law 4", NUT_IN_COMPRESSION),
    ("umat_resin law 0", NUC_IN_TENSION),
    ("usermat_resin law 0, 3 components", NUT_IN_COMPRESSION),
])
def test_a_tension_constant_read_in_compression_or_the_reverse_fails_the_level(table, name, pairs):
    row = table[name]
    status, text = examined(row, ("level",))["level"]
    assert status == "passed", text
    status, text = examined(planted(row, "sides mixed", before=read_in_place_of(pairs)), ("level",))["level"]
    assert status == "failed", text


# ---- criteria in tension and in compression ----------------------------------------------------------------
FAILED_BY = {f"umat_resin law {law}, failed by the criterion of {label}": label
             for law, label in [(1, "Raghava"), (1, "Ha"), (2, "Raghava"), (2, "Ha"), (3, "Raghava"), (3, "Ha"),
                                (1, "Bauwens"), (1, "Drucker-Prager")]}


def test_each_criterion_of_the_resin_is_driven_through_its_onset_in_tension_and_in_compression(table):
    for name, label in FAILED_BY.items():
        row = table[name]
        named = {f"{label}, uniaxial tension", f"{label}, uniaxial compression"}
        assert {o.name for o in row.onsets} == {o.name for o in row.damage.modes} == named


@pytest.mark.parametrize("name", ["umat_resin law 2, failed by the criterion of Raghava",
                                  "umat_resin law 3, failed by the criterion of Ha",
                                  "umat_resin law 1, failed by the criterion of Bauwens",
                                  "umat_resin law 1, failed by the criterion of Drucker-Prager"])
def test_a_criterion_reading_xt_for_xc_fails_the_onset_in_compression(table, name):
    """Xc / Xt (positions 7 and 17) read as 1: the uniaxial compression fails at Xt, a third early."""
    row = dataclasses.replace(table[name], onsets=table[name].onsets[1:])
    status, text = examined(row, ("onset",))["onset"]
    assert status == "passed", text
    assert "uniaxial compression" in text
    status, text = examined(planted(row, "Xt for Xc", before=xc_as_xt), ("onset",))["onset"]
    assert status == "failed"
    assert "uniaxial compression: fails early" in text


# ---- where laws 1-3 have no derivative ---------------------------------------------------------------------
def shear_columns_off_without_volume_change(args, out):
    """The tangent's shear columns 0.1 % off at a strain without volume change (not zero)."""
    stress, statev, tangent = out
    strain = args[3] + args[4]
    n = len(strain)
    direct = [k for k, c in enumerate(COMPONENTS[n]) if c < 3]
    if strain.any() and abs(strain[direct].sum()) <= 1e-12 * np.max(np.abs(strain)):
        tangent = np.array(tangent, float)
        tangent[:, [k for k in range(n) if k not in direct]] *= 1.001
    return stress, statev, tangent


@pytest.mark.parametrize("name", ["umat_resin law 1", "umat_resin law 3", "usermat_resin law 2, 3 components",
                                  "umat_resin law 2, failed by the criterion of Ha", "umat_resin law 4"])
def test_a_shear_tangent_off_on_a_strain_without_volume_change_fails(table, name):
    """Only the normal columns cross the kink of |tr eps| (of the bulk modulus in law 4) there: the shear ones are
    compared with central differences."""
    row = table[name]
    status, text = examined(row, ("tangent",))["tangent"]
    assert status == "passed", text
    assert "in part" in text
    status, text = examined(planted(row, "shear columns off", after=shear_columns_off_without_volume_change),
                            ("tangent",))["tangent"]
    assert status == "failed", text


# ---- law 7's viscosity ---------------------------------------------------------------------------------------
VISCOUS = "umat_resin law 7 with a viscosity, failed by the criterion of Raghava, counted by hand"


def without_viscosity(args):
    q.materialdata.regularization = np.array([1.0, 0.0])
    return args


def time_step_and_viscosity_exchanged(args):
    q.materialdata.regularization = np.array([1.0, args[6]])
    return [*args[:6], ETA, *args[7:]]


@pytest.mark.parametrize("fault", [without_viscosity, time_step_and_viscosity_exchanged])
def test_law_7_degraded_without_its_viscous_lag_fails_the_counts(table, fault):
    row = table[VISCOUS]
    status, text = examined(row, ("counts",))["counts"]
    assert status == "passed", text
    status, text = examined(planted(row, fault.__name__, before=fault), ("counts",))["counts"]
    assert status == "failed"
    assert text.startswith("degradation factor at the end of segment")


def test_the_viscous_lag_is_a_backward_euler_step_of_its_relaxation_time():
    assert viscous_lag(0.0, 1.0, 0.1, 0.1) == 0.5
    assert viscous_lag(0.3, 0.8, 0.0, 0.1) == 0.8                  # no viscosity: the new value at once
    # 1 - 0.5 dt / (dt + eta), then the damage 1 - f lagging on to 0.5
    first, second = lagged_factors(1.0, 0.5, 1.0, [0.1, 0.2])
    assert first == pytest.approx(1 - 0.5 / 11, rel=1e-15)
    assert second == pytest.approx(1 - (0.2 / 1.2 * 0.5 + 1 / 1.2 * 0.5 / 11), rel=1e-15)


# ---- fatigue in compression ------------------------------------------------------------------------------------
@pytest.mark.parametrize("name, status", [
    ("umat_resin law 1 in a fatigue step, counted by hand", "passed"),        # uniaxial tension: Xc does not enter
    ("umat_resin law 1 in a fatigue step, in compression, counted by hand", "failed"),
])
def test_fatigue_reading_xt_for_xc_fails_the_counts_of_the_compression_row(table, name, status):
    row = table[name]
    assert examined(row, ("counts",))["counts"][0] == "passed"
    got, text = examined(planted(row, "Xt for Xc", before=xc_as_xt), ("counts",))["counts"]
    assert got == status, text


@pytest.mark.parametrize("stress, eq", [
    ([100, 0, 0, 0, 0, 0], 100.0),             # uniaxial tension: the stress
    ([-150, 0, 0, 0, 0, 0], -150.0),           # uniaxial compression: the stress, against Xc
    ([-30, 0, 0, 0, 0, 0], -30.0),
    ([50, 20, -10, 5, 3, 1], 54.38468204),
    ([-30, -30, -30, 0, 0, 0], 0.0),           # hydrostatic compression
])
def test_the_equivalent_fatigue_stress_meets_its_values_for_xt_100_xc_150(stress, eq):
    assert equivalent_fatigue_stress(stress, 100.0, 150.0, 2.0) == pytest.approx(eq, rel=1e-9, abs=1e-12)


# ---- law 4's reference -----------------------------------------------------------------------------------------
def test_the_law_4_reference_is_elastic_below_yield_and_rate_wise_in_temperature(table):
    props = table["umat_resin law 4"].props(1.0)
    e = -2e-3 * UNIAXIAL                        # compression: Ec, nuc
    ends = LAW4(props, [Segment(e), Segment(e, T0 + 30.0), Segment(e, T0 - 40.0)])
    ends, tol = ends if isinstance(ends, tuple) else (ends, 0.0)
    np.testing.assert_allclose(ends, [bimodular_level(props, e, T0)] * 3, rtol=1e-12)
    assert tol < 1e-12
    # strained at another temperature from a zero stress, its level there
    hot = LAW4(props, [Segment(0 * e, T0 + 30.0), Segment(e, T0 + 30.0)])[0]
    np.testing.assert_allclose(hot[1], bimodular_level(props, e, T0 + 30.0), rtol=1e-10)


def test_the_law_4_reference_in_steps_meets_its_closed_form_in_compression(table):
    """A plastic uniaxial compression: in closed form at T0, and in steps a hair above it (the steps taken where the
    temperature moves), the same to 1e-9."""
    props = table["umat_resin law 4"].props(1.0)
    e = -0.03 * UNIAXIAL
    closed = LAW4(props, [Segment(e)])
    stepped, _ = LAW4(props, [Segment(0 * e, T0 + 1e-9), Segment(e, T0 + 1e-9)])
    np.testing.assert_allclose(stepped[1], closed[0], rtol=1e-9)
    # past first yield (a0 2275 at T0, a quarter of the way from 2500 to 1600): its Mises stress hardened above 47.7
    assert closed[0][0] < closed[0][1] < 0
    assert closed[0][1] - closed[0][0] > np.sqrt(2275.0)
