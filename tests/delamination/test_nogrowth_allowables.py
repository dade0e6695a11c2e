"""Strains below which a delamination does not grow, under compression and
under tension."""
import numpy as np
import pytest

import _qwelta
from delamination_support import CFRP, abd, q_bar, recorded
from error_support import message

d = _qwelta.delisio

LAYUP = np.array([0, 45, -45, 90, 90, -45, 45, 0.0])
TPLY, LENGTH, WIDTH = 0.125, 150.0, 100.0
SIZES = np.array([[20.0, 20.0], [30.0, 30.0], [0.0, 10.0], [20.0, 20.0], [20.0, 0.0], [25.0, 20.0], [20.0, 20.0]])
CRACKS = np.array([1.0, 0, 0, 2.0, 0, 0, 0, 0])


def props(gc=0.3, c1=2.0, c2=1e-3):
    p = CFRP.copy()
    p[9:12] = gc, c1, c2
    return p


def compression(p=None, sizes=SIZES, **kw):
    return d.find_allowable_nogrowth_comp(LAYUP, TPLY, 0.0, LENGTH, WIDTH, props() if p is None else p, sizes, **kw)


def tension(p=None, cracks=CRACKS, **kw):
    return d.find_allowable_nogrowth_tension(LAYUP, TPLY, 0.0, LENGTH, WIDTH, props() if p is None else p,
                                             cracks, SIZES, **kw)


def interpolated_root(c, gc, delta=0.001):
    """Strain at which G = c eps^2 reaches gc, interpolated in the first step past it."""
    j = 1
    while c * (j * delta) ** 2 <= gc:
        j += 1
    g, g0 = c * (j * delta) ** 2, c * ((j - 1) * delta) ** 2
    return j * delta + delta * (gc - g) / (g - g0)


# Released along the fibres of the outer 0 ply and across the fibres of the inner 90 ply.
C_OUTER_0 = 0.5 * q_bar(CFRP, 0)[0, 0] * TPLY
C_INNER_90 = 0.5 * q_bar(CFRP, 0)[1, 1] * TPLY / 2
A11 = abd(CFRP, LAYUP, TPLY)[0, 0]


def test_tension_allowables_of_cracked_plies():
    perply, governing, forces = tension()
    expected = [interpolated_root(C_OUTER_0, 0.3), interpolated_root(C_INNER_90, 0.3)]
    assert perply[[0, 3]] == pytest.approx(expected, rel=1e-12)
    assert perply[0] < np.sqrt(0.3 / C_OUTER_0) < perply[0] + 0.001  # the chord lies above the parabola
    assert governing == perply[0]
    # The force is linear in the strain, so it interpolates to A11 times the strain.
    assert forces[[0, 3]] == pytest.approx(A11 * perply[[0, 3]], rel=1e-12)
    assert not perply[[1, 2, 4, 5, 6, 7]].any()


@pytest.mark.parametrize("increment", [0.001, -0.001])
def test_tension_steps_upward_whatever_the_sign(increment):
    assert tension(inincrement=increment)[1] == pytest.approx(interpolated_root(C_OUTER_0, 0.3), rel=1e-12)


def test_tension_allowable_rises_with_the_toughness():
    allowables = [tension(props(gc))[1] for gc in (0.1, 0.2, 0.4, 0.8)]
    assert np.all(np.diff(allowables) > 0)


def test_fatigue_life_lowers_the_critical_rate(capfd):
    perply, governing, _ = tension(props(gc=100.0, c1=2.0, c2=3.0), inloadcycles=1000.0)
    assert governing == pytest.approx(interpolated_root(C_OUTER_0, 2 * 1000 ** (1 / 3)), rel=1e-12)
    assert capfd.readouterr().out == ""


@pytest.mark.parametrize("cycles", [1.0, 0.0])
def test_one_or_no_cycle_keeps_the_static_rate(capfd, cycles):
    assert tension(inloadcycles=cycles)[1] == pytest.approx(interpolated_root(C_OUTER_0, 0.3), rel=1e-12)
    assert capfd.readouterr().out == ""


def test_invalid_cycle_number_is_reported_and_the_static_rate_used(capfd):
    assert tension(inloadcycles=0.5)[1] == pytest.approx(interpolated_root(C_OUTER_0, 0.3), rel=1e-12)
    assert capfd.readouterr().out == " Invalid number of cycles was given\n Static limit is calculated\n"


def test_tension_first_step_past_the_limit_interpolates_from_the_unloaded_state():
    gc = 1e-3 * C_OUTER_0 * 0.001**2
    perply, governing, forces = tension(props(gc), cracks=np.array([1.0, 0, 0, 0, 0, 0, 0, 0]))
    assert governing == pytest.approx(0.001 * gc / (C_OUTER_0 * 0.001**2), rel=1e-10)
    assert forces[0] == pytest.approx(A11 * governing, rel=1e-10)


def test_tension_without_cracks_has_no_governing_strain():
    perply, governing, forces = tension(cracks=np.zeros(8))
    assert governing == 1.7976931348623157e308
    assert not perply.any() and not forces.any()


def test_limit_not_reached_in_the_steps_gives_the_last_step():
    perply, governing, forces = tension(props(1e9), cracks=np.array([1.0, 0, 0, 0, 0, 0, 0, 0]))
    assert governing == pytest.approx(0.1, rel=1e-12)
    assert forces[0] == pytest.approx(A11 * 0.1, rel=1e-12)
    assert recorded() == (-1, "No growth within the strain steps of Find_Allowable_nogrowth_tension")


def test_compression_history_and_governing_interface(capfd):
    governing, forces, history, perinterface = compression()
    line = capfd.readouterr().out
    assert line.startswith(" ERR for a life of Ncycles cycles is ")
    assert float(line.split()[-1]) == pytest.approx(0.3, rel=1e-15)
    counted = [0, 1, 3, 5, 6]
    assert governing == perinterface[counted].max()
    assert not perinterface[[2, 4]].any() and not history[[2, 4]].any()
    for i in counted:
        steps = np.flatnonzero(history[i, 0])
        n = steps[-1] + 1
        assert history[i, 0, :n] == pytest.approx(-0.001 * np.arange(1, n + 1), rel=1e-12)
        g = np.maximum(history[i, 1, :n], history[i, 2, :n])
        assert np.all(g[:-1] <= 0.3) and g[-1] > 0.3
        assert history[i, 3, :n] == pytest.approx(A11 * history[i, 0, :n], rel=1e-12)
        # Interpolated within the last step.
        assert n > 1 and history[i, 0, n - 1] <= perinterface[i] <= history[i, 0, n - 2]
        assert perinterface[i] == pytest.approx(
            history[i, 0, n - 1] - 0.001 * (0.3 - g[-1]) / (g[-1] - g[-2]), rel=1e-12)
        assert forces[i] == pytest.approx(A11 * perinterface[i], rel=1e-12)


def test_compression_allowable_falls_with_the_delamination_size():
    # Larger delaminations buckle earlier: a less compressive allowable.
    allowables = [compression(sizes=np.array([[s, s]]))[0] for s in (10.0, 20.0, 40.0)]
    assert np.all(np.diff(allowables) > 0) and allowables[-1] < 0


@pytest.mark.parametrize("increment", [0.002, -0.002])
def test_compression_steps_downward_whatever_the_sign(increment):
    governing, _, history, _ = compression(sizes=SIZES[:1], inincrement=increment)
    assert history[0, 0, 0] == -0.002 and governing < 0


def test_compression_fatigue_rate_is_printed(capfd):
    compression(props(gc=1e6, c1=2.0, c2=3.0), sizes=SIZES[:1], inloadcycles=1000.0)
    value = float(capfd.readouterr().out.split()[-1])
    assert value == pytest.approx(20.0, rel=4e-16)


def test_compression_without_delaminations_has_no_governing_strain(capfd):
    governing, forces, history, perinterface = compression(sizes=np.zeros((3, 2)))
    assert governing == -1.7976931348623157e308
    assert not history.any() and not perinterface.any()


@pytest.mark.parametrize("routine, name", [(compression, "comp"), (tension, "tension")])
def test_short_property_vector_is_refused(routine, name):
    out = routine(CFRP[:11])
    assert not any(np.any(x) for x in out)
    assert recorded() == (-2, f"Unsupported properties in Find_Allowable_nogrowth_{name}")


def specimen(**kw):
    """The specimen's arguments, some replaced."""
    return {**dict(layup=LAYUP, tply=TPLY, extensdmg=0.0, length=LENGTH, width=WIDTH, props=props(),
                   sizes=SIZES, cracks=CRACKS), **kw}


def call_compression(layup, tply, extensdmg, length, width, props, sizes, cracks, **kw):
    return d.find_allowable_nogrowth_comp(layup, tply, extensdmg, length, width, props, sizes, **kw)


def call_tension(layup, tply, extensdmg, length, width, props, sizes, cracks, **kw):
    return d.find_allowable_nogrowth_tension(layup, tply, extensdmg, length, width, props, cracks, sizes, **kw)


def with_entry(array, index, value):
    changed = np.array(array, float)
    changed[index] = value
    return changed


# (arguments replaced, the refusal's text before " in <routine>", or its whole description where it ends
# with a full stop and names no routine)
BAD_SPECIMENS = [
    # A negative thickness gave a tensile force (+5987) with the note -1 only, and +0.1 in tension.
    (dict(tply=-0.125), "Thickness tply not positive and finite."),
    (dict(tply=0.0), "Thickness tply not positive and finite."),
    (dict(tply=np.nan), "Thickness tply not positive and finite."),
    (dict(layup=with_entry(LAYUP, 2, np.nan)), "Angle of ply 3 not finite."),
    (dict(extensdmg=np.nan), "extensdmg not a finite number"),
    (dict(length=np.inf), "length not a finite number"),
    (dict(width=np.nan), "width not a finite number"),
    (dict(props=with_entry(props(), 9, np.nan)), "props(10) not a finite number"),  # no growth within the steps
    (dict(props=with_entry(props(), 0, np.inf)), "props(1) not a finite number"),
    (dict(props=props(gc=-1.0)), "Critical rate props(10) negative"),  # a negative tensile allowable
    (dict(sizes=with_entry(SIZES, (1, 0), np.nan)), "dmgsizes(2,1) not a finite number"),
    (dict(inincrement=np.nan), "inincrement not a finite number"),
    (dict(inloadcycles=np.inf), "inloadcycles not a finite number"),
]


@pytest.mark.parametrize("routine, name", [(call_compression, "comp"), (call_tension, "tension")])
@pytest.mark.parametrize("changes, text", BAD_SPECIMENS, ids=[t for _, t in BAD_SPECIMENS])
def test_a_specimen_that_cannot_be_analysed_is_refused_by_the_routine_called(capfd, routine, name, changes, text):
    out = routine(**specimen(**changes))
    assert not any(np.any(x) for x in out)
    assert recorded() == (-2, named(text, f"find_allowable_nogrowth_{name}") if text.endswith(".")
                          else f"{text} in Find_Allowable_nogrowth_{name}")
    assert capfd.readouterr().out == ""


def named(description, routine):
    """A description that names no routine as the record of a call of `routine`: the name after the
    description, or first where the record's 80 characters do not hold it there."""
    after = f"{description[:-1]}, called by {routine}."
    return after if len(after) <= 80 else f"{routine}: {description}"


ONE = np.array([[20.0, 20.0]])


@pytest.mark.parametrize("routine, name, changes, text", [
    (call_tension, "tension", dict(cracks=with_entry(CRACKS, 3, np.nan)), "fibercrack(4) not a finite number"),
    (call_tension, "tension", dict(cracks=with_entry(CRACKS, 0, -1.0)), "fibercrack(1) negative"),
    (call_tension, "tension", dict(sizes=with_entry(SIZES, (0, 1), -20.0)), "dmgsizes(1,2) negative"),
    (call_tension, "tension", dict(inincrement=0.0), "inincrement zero"),  # never loaded: an allowable of 0
    (call_compression, "comp", dict(dmgincrement_in=np.nan), "dmgincrement_in not a positive finite number"),
    (call_compression, "comp", dict(dmgincrement_in=0.0), "dmgincrement_in not a positive finite number"),  # NaN
    (call_compression, "comp", dict(inincrement=0.0), "inincrement zero"),
    # (20, -20) gave -0.003818 against -0.003153 for (20, 20); a negative length was taken as its magnitude.
    (call_compression, "comp", dict(sizes=np.array([[20.0, -20.0]])), "dmgsizes(1,2) negative"),
    (call_compression, "comp", dict(sizes=np.array([[-20.0, 20.0]])), "dmgsizes(1,1) negative"),
    # Geometry that does not fit the specimen (150 x 100).
    (call_compression, "comp", dict(sizes=np.array([[20.0, 150.0]])),
     "Interface 1 delamination leaves no clean strip"),
    (call_compression, "comp", dict(sizes=np.array([[20.0, 60.0]]), extensdmg=25.0),  # a strip -5 wide
     "Interface 1 delamination leaves no clean strip"),
    (call_compression, "comp", dict(sizes=np.array([[20.0, 60.0]]), extensdmg=-20.0),  # a strip 0 wide
     "Interface 1 delamination leaves no clean strip"),
    (call_compression, "comp", dict(sizes=np.array([[0.0, 0.0], [160.0, 20.0]])),
     "Interface 2 delamination longer than specimen"),
    (call_compression, "comp", dict(width=-100.0), "width not a positive finite number"),
    (call_compression, "comp", dict(length=0.0), "length not a positive finite number"),
    # Eight rows for eight plies: interface 8 is no interface (it gave "Matrix inverse becomes numerically
    # singular!" and -0.1); a row of zeros there is not counted and passes.
    (call_compression, "comp", dict(sizes=np.vstack([np.zeros((7, 2)), ONE])), "Interface 8 outside the laminate"),
])
def test_the_inputs_of_one_routine_are_refused_alike(capfd, routine, name, changes, text):
    assert not any(np.any(x) for x in routine(**specimen(**changes)))
    assert recorded() == (-2, f"{text} in Find_Allowable_nogrowth_{name}")


# The same specimen in metres and pascals (lengths 1e-3, stresses 1e6 times those in millimetres and megapascals;
# the critical energy release rate 1e3 times).
METRES, PASCALS = 1e-3, 1e6


def compression_in_metres(sizes=SIZES, **kw):
    p = props()
    p[[0, 1, 2, 6, 7, 8]] *= PASCALS
    p[9] *= PASCALS * METRES
    return d.find_allowable_nogrowth_comp(LAYUP, TPLY * METRES, 0.0, LENGTH * METRES, WIDTH * METRES, p,
                                          sizes * METRES, **kw)


def test_compression_allowables_with_the_increment_given_are_those_of_either_unit_system(capfd, record):
    mm = compression(sizes=SIZES[:2], dmgincrement_in=0.2)
    m = compression_in_metres(sizes=SIZES[:2], dmgincrement_in=0.2 * METRES)
    assert m[0] == pytest.approx(mm[0], rel=1e-9)                     # strains
    np.testing.assert_allclose(m[3], mm[3], rtol=1e-9)
    np.testing.assert_allclose(m[1], mm[1] * PASCALS * METRES, rtol=1e-9)   # forces per width
    assert record.errstat == 0


# Delaminations (length, width in millimetres) of the suite, with lengths or widths of 1.5 and 2.0 that a fixed
# step would not suit, and interfaces that are not counted (a zero size).
NARROW = [SIZES, np.array([[20.0, 20.0], [1.5, 20.0]]), np.array([[20.0, 1.5], [0.0, 1.0]]),
          np.array([[20.0, 2.0], [0.0, 1.0]])]


@pytest.mark.parametrize("sizes", NARROW)
def test_compression_without_an_increment_gives_the_allowables_given_increments_tend_to(capfd, sizes, record):
    """Allowables within 0.5 % of the limit that given increments of a tenth, a hundredth and a thousandth of
    the smallest half-size approach, and closer to it than the smallest of them."""
    half = sizes[sizes > 0].min() / 2
    steps = [compression(sizes=sizes, dmgincrement_in=f * half)[3] for f in (1e-1, 1e-2, 1e-3)]
    limit = compression(sizes=sizes, dmgincrement_in=1e-6 * half)[3]
    counted = (sizes > 0).all(axis=1)
    errors = [np.abs(x - limit)[counted].max() for x in steps]
    # The coarsest step of a 1.5 long delamination straddles the length at which a sublaminate buckles at some
    # strain step: its one-sided rate is nearer the limit than a first-order error would be.
    assert errors[2] < 0.2 * errors[1] < 0.2 * errors[0]
    default = compression(sizes=sizes)
    # The steps left out, a ten-thousandth of each half-size, are smaller than the smallest given here.
    assert np.abs(default[3] - limit)[counted].max() <= min(5e-3 * np.abs(limit).max(), errors[2])
    assert not default[3][~counted].any() and default[0] == default[3][counted].max() < 0
    assert record.errstat == 0


@pytest.mark.parametrize("sizes", NARROW)
def test_compression_without_an_increment_gives_the_allowables_of_either_unit_system(capfd, sizes, record):
    mm, m = compression(sizes=sizes), compression_in_metres(sizes=sizes)
    assert m[0] == pytest.approx(mm[0], rel=1e-9)                     # strains
    np.testing.assert_allclose(m[3], mm[3], rtol=1e-9)
    np.testing.assert_allclose(m[1], mm[1] * PASCALS * METRES, rtol=1e-9)   # forces per width
    assert record.errstat == 0


def test_compression_prints_the_critical_rate_on_every_call(capfd):
    # The line names the life "Ncycles" as a word, whatever the count; the static rate without one.
    lines = []
    for kw in ({}, dict(inloadcycles=1000.0), dict(inloadcycles=1.0)):
        compression(props(gc=0.3, c1=2.0, c2=3.0), sizes=SIZES[:1], **kw)
        lines.append(capfd.readouterr().out)
    assert [line.split()[:7] for line in lines] == [["ERR", "for", "a", "life", "of", "Ncycles", "cycles"]] * 3
    assert [float(line.split()[-1]) for line in lines] == pytest.approx([0.3, 20.0, 0.3], rel=1e-15)


def test_a_paris_pair_read_as_a_fatigue_threshold_is_never_reached(capfd):
    # nf = 2, cf = 0.001 as c1, c2: the threshold 2 * 1000 ** 1000 is infinite, and no step grows the delamination.
    governing, _, history, perinterface = compression(props(gc=0.3, c1=2.0, c2=1e-3), sizes=SIZES[:1],
                                                      inloadcycles=1000.0)
    assert capfd.readouterr().out.split()[-1] == "Infinity"
    assert governing == perinterface[0] == pytest.approx(-0.1, rel=1e-12)
    assert np.count_nonzero(history[0, 0]) == 100
    assert recorded() == (-1, "No growth within the strain steps of Find_Allowable_nogrowth_comp")


def test_sizes_are_full_lengths_and_widths_and_the_offset_is_that_of_the_release_rates(capfd):
    # The step history of a 30 long, 20 wide delamination off the centre line by 3 holds the rates of the half-sizes
    # 15 and 10 and the offset 3, computed from the energy balance of the plies on either side of the interface.
    sizes, e, step = np.array([[30.0, 20.0]]), 3.0, 0.2
    history = d.find_allowable_nogrowth_comp(LAYUP, TPLY, e, LENGTH, WIDTH, props(), sizes, dmgincrement_in=step)[2]
    for j in (0, 2):
        strain = history[0, 0, j]
        dof = np.array([strain, 0, 0, 0, 0, 0.0])
        whole, lower, upper = abd(CFRP, LAYUP, TPLY), abd(CFRP, LAYUP[:1], TPLY), abd(CFRP, LAYUP[1:], TPLY)
        rates = d.energyreleaserate(dof, whole, np.asfortranarray(np.stack([lower, upper])), 15.0, 10.0, WIDTH, LENGTH,
                                    0.0, np.asfortranarray(np.stack([whole @ dof, lower @ dof, upper @ dof])), e_in=e,
                                    da_in=step, db_in=step)
        assert history[0, [1, 2, 4, 5], j] == pytest.approx(rates, rel=1e-12)
