"""Growth of a compression delamination over a long fatigue history: a size that stays inside its specimen and
never shrinks, release rates without spikes where a sublaminate starts to buckle, no growth below buckling, and
the refusals of what is not a delamination."""
import numpy as np
import pytest

import _qwelta
from delamination_support import abd, recorded

d = _qwelta.delisio

ELASTIC = [140e3, 9e3, 9e3, 0.3, 0.3, 0.45, 4.6e3, 4.6e3, 3.1e3]
LAYUP = np.array([45, 0, -45, 90, 90, -45, 0, 45.0])
TPLY, LENGTH, WIDTH = 0.125, 150.0, 100.0


def props(nf=3.0, cf=1e-3):
    return np.array(ELASTIC + [0.3, nf, cf])


def strain(eps):
    return np.array([eps, 0, 0, 0, 0, 0.0])


def grow(width, length, cycles, eps=-4e-3, interface=2, material=None, dof=None, **kw):
    material = props() if material is None else material
    dof = strain(eps) if dof is None else dof
    return d.delacompgrowth(LAYUP, TPLY, dof, interface, material, LENGTH, WIDTH, 0.0, width, length, cycles, **kw)


def chained(width, length, cycles, calls):
    """The same history in `calls` calls, each started from the last column of the one before."""
    columns, notes = [grow(width, length, 0)], []
    for _ in range(calls):
        _qwelta.errorhandling.rsxerr(1)
        part = grow(columns[-1][4, -1], columns[-1][3, -1], cycles // calls)
        part[0, 1:] += len(np.hstack(columns)[0]) - 1      # cycles counted from the start of the history
        columns.append(part[:, 1:])
        notes.append(recorded())
    return np.hstack(columns), notes


def test_a_long_history_stays_inside_the_specimen_and_stops_before_its_edge():
    """From 15 x 20 over 10^6 cycles the width once jumped by 105 at cycle 424,880 (a release rate spike where the
    second sublaminate starts to buckle), then ran past the specimen and to -9e6 with errstat 0."""
    table = grow(15.0, 20.0, 10**6)
    level, text = recorded()
    lengths, widths = table[3], table[4]
    assert np.isfinite(table).all()
    assert (np.diff(lengths) >= 0).all() and (np.diff(widths) >= 0).all()
    assert lengths.max() <= LENGTH and widths.max() < WIDTH      # a clean strip on either side
    # The run stops before the step that would reach the edge: from the note's cycle on, every column holds the
    # last size that fits and the rates of that size, which would take it past the edge in one cycle.
    stop = int(np.argmax((lengths == lengths[-1]) & (widths == widths[-1])))
    assert 1 < stop < 10**6
    assert (level, text) == (-1, f"Interface 2 delamination reaches the edge at cycle {stop + 1} in DelaCompGrowth")
    after = table[:, stop + 1:]
    assert (after[3:13] == table[3:13, stop + 1:stop + 2]).all()
    dadn, dbdn = after[6, 0], after[7, 0]
    assert widths[-1] + 2 * dbdn >= WIDTH or lengths[-1] + 2 * dadn > LENGTH
    assert list(after[0, :3]) == [stop + 1, stop + 2, stop + 3]


@pytest.mark.parametrize("calls", [10, 100])
def test_a_history_cut_into_calls_is_the_history_of_one_call(calls):
    whole = grow(15.0, 20.0, 10**6)
    note = recorded()
    pieces, notes = chained(15.0, 20.0, 10**6, calls)
    np.testing.assert_array_equal(pieces, whole)
    # The call that meets the edge names its own cycle; every later call stops at its first cycle.
    met = [n for n in notes if n[0] != 0]
    assert met[0][1].startswith("Interface 2 delamination reaches the edge at cycle")
    assert met[1:] == [(-1, "Interface 2 delamination reaches the edge at cycle 1 in DelaCompGrowth")] * len(met[1:])
    assert note[0] == -1 and len(met) >= 1


def reduced_bending(stiffness):
    a, b, dd = stiffness[:3, :3], stiffness[:3, 3:], stiffness[3:, 3:]
    return dd - b.T @ np.linalg.solve(a, b)


def buckling_half_width(plies, eps, half_length):
    """The half-width at which a sublaminate's own force under the strain reaches the long-plate buckling force
    -pi^2/(8 b^2) ((2 D3 + 2 G) + 4.53 G + 2.62 D3) - pi^2/(8 a^2) 2.62 D11."""
    stiffness = abd(props(), plies, TPLY)
    own = stiffness[0, 0] * eps
    dr = reduced_bending(stiffness)
    d3, g = dr[0, 1] + 2 * dr[2, 2], np.sqrt(dr[0, 0] * dr[1, 1])
    c1 = np.pi**2 / 8 * (2 * d3 + 2 * g + 4.53 * g + 2.62 * d3)
    c2 = np.pi**2 / 8 * 2.62 * dr[0, 0]
    return np.sqrt(c1 / (-own - c2 / half_length**2))


def test_the_release_rate_at_a_buckling_width_is_that_of_its_own_side():
    """25.107 wide: the upper sublaminate buckles within the width step b/10^4 of the release rate. The quotient
    over that step gave gy = 37.4 (0.232 just below, 0.370 just above) and one cycle grew the width by 105."""
    width, length = 25.107, 25.311
    edge = buckling_half_width(LAYUP[2:], -4e-3, length / 2)
    assert width / 2 < edge < width / 2 * (1 + 1e-4)           # the case straddles the buckling width
    table = grow(width, length, 4)
    assert recorded()[0] == 0
    below = grow(width - 2e-3, length, 1)[9, 1]                  # the same side, a step that does not straddle
    above = grow(2 * edge + 2e-3, length, 1)[9, 1]
    assert table[9, 1] == pytest.approx(below, rel=2e-3)
    assert abs(above - below) > 0.1 and below < 0.3
    assert np.ptp(table[4]) < 1e-3 and np.ptp(table[3]) < 1e-3


@pytest.mark.parametrize("width, offset", [(99.9999, 0.0), (99.9999999, 0.0), (50.0, 24.999)])
@pytest.mark.parametrize("eps", [-4e-3, -1e-4])
def test_a_delamination_within_one_step_of_the_edge_has_finite_rates(width, offset, eps):
    """A clean strip narrower than the width step left the widened state strips of negative width: NaN rates
    (refused inside, "deltag not a finite number in GrowthRateParis") or a NaN table with errstat 0."""
    table = d.delacompgrowth(LAYUP, TPLY, strain(eps), 2, props(nf=2.5), LENGTH, WIDTH, offset, width, 30.0, 3)
    assert recorded()[0] in (0, -1) and np.isfinite(table).all()
    assert (np.diff(table[3:5]) >= 0).all()
    assert (table[4] / 2 + abs(offset) < WIDTH / 2).all()


@pytest.mark.parametrize("nf", [2.0, 2.5, 3.0])
def test_below_buckling_nothing_grows_whatever_the_exponent(nf):
    """Nothing buckles at -1e-4: the release rates are the rounding of an exact 0 (-6.8e-14), whose power was NaN
    for nf = 2.5 (refused inside) and a shrinking rate for nf = 3."""
    table = grow(15.0, 20.0, 3, eps=-1e-4, material=props(nf=nf))
    assert recorded()[0] == 0 and np.isfinite(table).all()
    assert (table[3] == 20.0).all() and (table[4] == 15.0).all()
    assert np.abs(table[8:12, 1:]).max() < 1e-12
    assert (table[6:8] >= 0).all() and table[6:8].max() < 1e-30


@pytest.mark.parametrize("nf", [2.0, 2.5, 3.0])
def test_above_buckling_the_rates_follow_the_paris_law(nf):
    table = grow(20.0, 30.0, 2, material=props(nf=nf, cf=2e-3))
    assert recorded()[0] == 0
    g = table[8:10, 1:]
    assert (g > 0.01).all()
    np.testing.assert_allclose(table[6:8, 1:], 2e-3 * g**nf, rtol=1e-13)
    np.testing.assert_allclose(table[3, 1:], table[3, :-1] + 2 * table[6, 1:], rtol=1e-14)


@pytest.mark.parametrize("dof", [np.zeros(6), strain(-0.0)])
def test_an_unloaded_specimen_keeps_its_delamination(dof):
    """Zero strain was refused inside ("deltag not a finite number in GrowthRateParis") with NaN outputs."""
    table = grow(15.0, 20.0, 3, dof=dof)
    assert recorded()[0] == 0
    assert (table[3] == 20.0).all() and (table[4] == 15.0).all() and not table[6:].any()


def test_an_odd_exponent_does_not_shrink_a_delamination_at_rounding_level():
    table = grow(15.0, 20.0, 3, eps=-1e-9, material=props(nf=3.0))
    assert recorded()[0] == 0
    assert (table[3] == 20.0).all() and (table[4] == 15.0).all()


BAD_MODULUS = props()
BAD_MODULUS[0] = -140e3


@pytest.mark.parametrize("change, message", [
    (dict(width=0.0), "dmgwidth not a positive finite number in DelaCompGrowth"),
    (dict(length=0.0), "dmglength not a positive finite number in DelaCompGrowth"),
    (dict(interface=0), "Interface 0 outside the laminate in DelaCompGrowth"),
    (dict(interface=8), "Interface 8 outside the laminate in DelaCompGrowth"),
    (dict(material=np.array([0.0] + ELASTIC[1:] + [0.3, 3.0, 1e-3])), "props(1:9) not positive definite in DelaCompGrowth"),
    (dict(material=BAD_MODULUS), "props(1:9) not positive definite in DelaCompGrowth"),
    (dict(dof=np.array([0, -1e-3, 0, 0, 0, 0.0])), "No strain or force along the load in DelaCompGrowth"),
])
def test_what_is_not_a_delamination_is_refused_in_the_name_of_the_routine(change, message):
    """These were refused inside (EnergySublaminat, ForceTransfer, "Matrix inverse becomes numerically
    singular!") with NaN in the table."""
    args = dict(width=15.0, length=20.0) | change
    table = grow(args.pop("width"), args.pop("length"), 3, **args)
    assert recorded() == (-2, message)
    assert not table.any()


def test_the_tension_growth_refuses_a_ply_without_stiffness_in_its_own_name():
    table = d.delatensiongrowth(LAYUP, TPLY, strain(4e-3), 4, BAD_MODULUS, LENGTH, WIDTH, 0.0, 5.0, 5.0, 1.0, 5)
    assert recorded() == (-2, "props(1:9) not positive definite in delaTension, called by delatensiongrowth")
    assert not table.any()


def test_the_allowables_read_one_cycle_that_meets_the_edge_without_a_note():
    """A one-cycle run whose step would reach the edge gives its rates as before; the allowables get no note."""
    sizes = np.array([[0.0, 0.0], [20.0, 15.0]] + [[0.0, 0.0]] * 5)
    found = d.find_allowable_nogrowth_comp(LAYUP, TPLY, 0.0, LENGTH, WIDTH, props(cf=1e3), sizes)
    assert recorded()[0] == 0
    history = found[2][1]
    steps, notes = int(np.count_nonzero(history[0])), []
    for j in range(steps):
        _qwelta.errorhandling.rsxerr(1)
        table = grow(15.0, 20.0, 1, eps=history[0, j], material=props(cf=1e3))
        notes.append(recorded()[0])
        np.testing.assert_array_equal(table[[8, 9, 1, 10, 11], 1], history[1:, j])
    assert notes[-1] == -1                               # the last step's growth would reach the edge


def test_a_given_step_that_leaves_no_quotient_inside_the_specimen_ends_the_run():
    """A width step of 60 given for a delamination 99.99 wide: neither side of it fits in the specimen; the rates
    were NaN, refused inside in the name of GrowthRateParis."""
    table = grow(99.99, 30.0, 3, dmgincrement_in=60.0)
    assert recorded() == (-2, "Release rate not a finite number at cycle 1 in DelaCompGrowth")
    assert np.isfinite(table).all() and list(table[3:5, 0]) == [30.0, 99.99] and not table[:, 1:].any()
