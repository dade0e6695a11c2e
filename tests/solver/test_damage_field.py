"""Damage field routine: the damage state block of an integration point, its front ends and the state marker."""
import math

import numpy as np
import pytest

import _qwelta as q
from error_support import message

tl = q.toplevel
dh = q.datahandling
sd = q.sectiondata
md = q.materialdata
ed = q.elementdata
jd = q.jobdata

HUGE = 1.7976931348623157e308
EYE = np.eye(3, order="F")
COORD = np.array([1.0, 2.0, 0.5])
DEFAULT_LIMITS = (0.999, 0.999, 0.995, 0.7, 0.999, 0.999, 0.999, 0.97, 0.995, 0.7, 0.999, 0.999)
STRENGTHS = np.array([2000.0, 50.0, 45.0, 1200.0, 200.0, 190.0, 70.0, 72.0, 60.0, 80.0])
ELASTIC = np.array([140e3, 10e3, 9.5e3, 0.3, 0.31, 0.45, 5e3, 4.8e3, 3.5e3])


@pytest.fixture(autouse=True)
def empty_records(clean_errors):
    """Released records, zero counters and a clear error record around every test."""
    def reset():
        dh.deallocall()
        sd.nplies = 0
        sd.nsec = 0
        ed.nelem = 0
        q.loaddata.nimp = 0
        q.damagedata.ndmg = 0
        q.debugdata.edebug = 0
        q.debugdata.nupdate = 0
    reset()
    yield clean_errors
    assert clean_errors.errstat == 0  # the routine records no error
    reset()


def steps(*kinds):
    jd.stepid = np.array(kinds, dtype=np.int32)


def section_records(nplies=2, nsec=1, pfflags=(0, 0, 0, 0, 0), peflags=(1, 1, 1, 1, 1), limits=None):
    """Ply tables of nplies plies in nsec sections, every ply with the same data."""
    sd.nplies, sd.nsec = nplies, nsec
    sd.secidlist = np.arange(1, nsec + 1, dtype=np.int32)
    sd.plyorientation = np.zeros((nplies, nsec), order="F")
    sd.plythickness = np.full((nplies, nsec), 0.125, order="F")
    md.psprops = np.asfortranarray(np.broadcast_to(STRENGTHS[:, None, None], (10, nplies, nsec)))
    md.peprops = np.asfortranarray(np.broadcast_to(ELASTIC[:, None, None], (9, nplies, nsec)))
    md.pdprops = np.full((5, nplies, nsec), HUGE, order="F")
    md.pfflags = np.asfortranarray(np.broadcast_to(np.array(pfflags, dtype=np.int32)[:, None, None], (5, nplies, nsec)))
    md.peflags = np.asfortranarray(np.broadcast_to(np.array(peflags, dtype=np.int32)[:, None, None], (5, nplies, nsec)))
    lim = DEFAULT_LIMITS if limits is None else limits
    md.pelimits = np.asfortranarray(np.broadcast_to(np.array(lim, dtype=float)[:, None, None], (12, nplies, nsec)))


def block(nstatv=40, **entries):
    """A state vector whose damage block (its last 40 entries) holds `entries` (b1=..., counted from 1)."""
    statev = np.zeros(nstatv)
    for name, value in entries.items():
        statev[nstatv - 40 + int(name[1:]) - 1] = value
    return statev


def started(**entries):
    """A damage block past its start: ply 1 of section 1, retention factors 1, angles unset."""
    values = dict(b18=1.0, b19=1.0, b20=1.0, b21=1.0, b22=1.0, b24=-1.0, b25=-1.0, b35=0.2)
    values.update(entries)
    return block(**values)


def damage(field, statev, cmname="PLY", celent=0.2, noel=7, npt=1, layer=1, kspt=1, kstep=2, kinc=3, **kw):
    return tl.gen_damage(field, statev, EYE, EYE, celent, np.zeros(2), 0.1, cmname, noel, npt, layer, kspt,
                         kstep, kinc, COORD, **kw)


def b(statev, k):
    return statev[len(statev) - 40 + k - 1]


# ---- the Python face --------------------------------------------------------------------------------

def test_given_nstatv_is_checked_against_statev():
    with pytest.raises(q.__qwelta_error) as err:
        damage(np.zeros(5), np.zeros(7), nstatv=8)
    assert str(err.value) == "(shape(statev, 0) == nstatv) failed for 2nd keyword nstatv: gen_damage:nstatv=8"


@pytest.mark.parametrize("where, value, text", [
    ("layer", object(), "_qwelta.toplevel.gen_damage() 11st argument (layer) can't be converted to int"),
    ("noel", object(), "_qwelta.toplevel.gen_damage() 9th argument (noel) can't be converted to int"),
    ("nfield", object(), "_qwelta.toplevel.gen_damage() 1st keyword (nfield) can't be converted to int"),
    ("celent", object(), "_qwelta.toplevel.gen_damage() 5th argument (celent) can't be converted to double"),
])
def test_argument_conversion_messages(where, value, text):
    with pytest.raises(TypeError) as err:
        damage(np.zeros(5), np.zeros(40), **{where: value})
    assert str(err.value) == text


def test_text_argument_message():
    with pytest.raises(Exception) as err:
        damage(np.zeros(5), np.zeros(40), cmname="PLY\u00e9")
    assert str(err.value) == ("string_from_pyobj failed in converting 8th argument`cmname' of "
                              "_qwelta.toplevel.gen_damage to C string")


def test_short_state_changes_nothing_and_arrays_come_back_new():
    """Fewer than 40 state variables: nothing changes (field included); the caller's arrays keep their values."""
    field, statev = np.full(5, 3.0), np.arange(1.0, 40.0)
    f, s = damage(field, statev)
    np.testing.assert_array_equal(f, 3.0)
    np.testing.assert_array_equal(s, np.arange(1.0, 40.0))
    assert f is not field and s is not statev
    f, s = damage(np.zeros(5), np.arange(1.0, 8.0))  # nstatv taken from statev: 7
    np.testing.assert_array_equal(s, np.arange(1.0, 8.0))


def test_overwrite_statev_changes_the_callers_array():
    steps(0, 1)
    section_records()
    statev, field = np.zeros(40), np.zeros(5)
    f, s = damage(field, statev, kstep=1, kinc=1, overwrite_statev=1)
    assert s is statev and statev[20] == 1.0
    assert f is not field


# ---- start of the damage block ----------------------------------------------------------------------

def test_fresh_block_gets_its_start_values():
    steps(0, 1)
    section_records(nplies=4)
    statev = np.zeros(45)
    f, s = damage(np.zeros(5), statev, celent=0.37, layer=3, kstep=1, kinc=1)
    assert (b(s, 21), b(s, 22)) == (3.0, 1.0)
    assert [b(s, k) for k in (18, 19, 20)] == [1.0, 1.0, 1.0]
    assert (b(s, 24), b(s, 25)) == (-1.0, -1.0)
    assert b(s, 35) == 0.37
    np.testing.assert_array_equal(s[:5], 0.0)  # ahead of the block nothing is touched


@pytest.mark.parametrize("layer, nplies, cmname, ply", [
    (1, 8, "CFRP_l@5@", 5.0),
    (6, 8, "CFRP_l@5@", 6.0),
    (9, 4, "CFRP", 4.0),
    (0, 4, "CFRP", 1.0),
])
def test_ply_from_layer_and_ply_tag(layer, nplies, cmname, ply):
    steps(0, 1)
    section_records(nplies=nplies)
    _, s = damage(np.zeros(5), np.zeros(40), cmname=cmname, layer=layer, kstep=1, kinc=1)
    assert b(s, 21) == ply


@pytest.mark.parametrize("cmname, section", [("CFRP_s@12@", 2.0), ("CFRP_s@10@", 1.0), ("CFRP_s@13@", -1.0)])
def test_section_from_section_tag(cmname, section):
    steps(0, 1)
    section_records(nsec=2)
    sd.secidlist = np.array([10, 12], dtype=np.int32)
    _, s = damage(np.zeros(5), np.zeros(40), cmname=cmname, kstep=1, kinc=1)
    assert b(s, 22) == section


def test_section_that_does_not_exist_is_not_evaluated():
    """A point whose section tag names no section keeps its block (only its start values are set)."""
    steps(0, 1)
    section_records(nsec=1, pfflags=(1, 0, 0, 0, 0))
    statev = started(b1=5000.0, b22=-1.0)
    _, s = damage(np.zeros(5), statev, kstep=2)
    np.testing.assert_array_equal(s, statev)


# ---- failure evaluation -----------------------------------------------------------------------------

STRESS = np.array([1500.0, 30.0, 10.0, 40.0, 5.0, 8.0])


def test_fatigue_step_runs_the_drivers_on_the_block_stress():
    steps(0, 1)
    section_records(pfflags=(2, 3, 0, 0, 0))
    statev = started(**{f"b{k}": STRESS[k - 1] for k in range(1, 7)})
    field, s = damage(np.zeros(5), statev)
    fg, rg = q.damage.generalfailure(STRESS, md.psprops, sd.plyorientation, 1, 1, 2)
    ff, rf = q.damage.fiberbreakage(STRESS, md.peprops, md.psprops, sd.plyorientation, 1, 1, 3)
    assert b(s, 13) == pytest.approx(rg) and b(s, 14) == pytest.approx(rf)
    assert (b(s, 7), b(s, 8)) == (fg, ff)
    assert b(s, 26) == 400.0 * ff
    np.testing.assert_array_equal(field, [fg, ff, 0.0, 0.0, 0.0])


@pytest.mark.parametrize("kinds, kstep, evaluated", [
    ((0, 1), 2, True), ((0, 3), 2, True), ((0, 2, 1), 3, True),       # fatigue and impact steps after the first
    ((1, 2), 1, False), ((3, 1), 1, False),                          # the first step, whatever its kind
    ((0, 2), 2, False), ((0, 4), 2, False), ((0, 5), 2, False),      # structural response, relaxation, image correlation
])
def test_drivers_run_in_fatigue_and_impact_steps_after_the_first(kinds, kstep, evaluated):
    """A ply stress past Yt sets the matrix flag only where the drivers run; without element records the
    element index stays 0 in every step."""
    steps(*kinds)
    section_records(pfflags=(0, 0, 1, 0, 0))                          # Hashin plane stress
    _, s = damage(np.zeros(5), started(b2=1.2 * STRENGTHS[1]), kstep=kstep)
    assert b(s, 9) == (1.0 if evaluated else 0.0)
    assert b(s, 23) == 0.0


def test_flags_only_rise_and_give_the_mode_code():
    steps(0, 1, 2)
    section_records()
    statev = started(b8=1.0, b9=1.0, b10=0.0, b13=0.7)
    _, s = damage(np.zeros(5), statev)
    assert (b(s, 8), b(s, 9), b(s, 26)) == (1.0, 1.0, 440.0)
    assert b(s, 13) == 0.0  # efforts are the current ones


def test_structural_response_step_clears_the_field_and_keeps_the_block():
    steps(0, 2)
    section_records(pfflags=(1, 1, 1, 0, 0))
    statev = started(b1=5000.0, b7=1.0, b13=0.4)
    field, s = damage(np.full(5, 9.0), statev)
    np.testing.assert_array_equal(field, 0.0)
    np.testing.assert_array_equal(s, statev)


def test_evolution_selector_zero_hides_the_field_variable():
    steps(0, 1)
    section_records(peflags=(1, 0, 1, 1, 1))
    field, _ = damage(np.zeros(5), started(b7=1.0, b8=1.0, b9=1.0))
    np.testing.assert_array_equal(field, [1.0, 0.0, 1.0, 0.0, 0.0])


def test_fracture_angle_is_set_once_at_the_first_matrix_failure():
    steps(0, 3)
    section_records(pfflags=(0, 0, 1, 0, 0))
    md.pdprops[0] = math.degrees(0.5)  # the fracture angle a0 of the criterion
    stress = {"b2": 500.0}
    _, s = damage(np.zeros(5), started(**stress))
    assert b(s, 9) == 1.0 and b(s, 24) == pytest.approx(0.5)
    phixz = q.lamina.getphimeasuredfromxzplane(0.5, 1)
    assert b(s, 25) == pytest.approx(phixz)
    md.pdprops[0] = 10.0
    _, again = damage(np.zeros(5), s)
    assert (b(again, 24), b(again, 25)) == (b(s, 24), b(s, 25))


def test_table_stress_replaces_the_block_stress():
    """With a table the block stress is the table's Voigt stress in Nye order; without one (all -1) it stays."""
    steps(0, 1)
    section_records()
    statev = started(b1=1.0, b2=2.0)
    table = np.full(16, -1.0)
    _, kept = damage(np.zeros(5), statev, table=table)
    _, default = damage(np.zeros(5), statev)
    np.testing.assert_array_equal(kept, default)
    assert (b(kept, 1), b(kept, 2)) == (1.0, 2.0)
    table = np.array([293.0, 11.0, 22.0, 33.0, 23.0, 13.0, 12.0] + [0.0] * 6 + [0.4, 0.5, 0.6])
    _, s = damage(np.zeros(5), statev, table=table)
    np.testing.assert_array_equal([b(s, k) for k in range(1, 7)], [11.0, 22.0, 33.0, 12.0, 13.0, 23.0])
    assert b(s, 35) == 0.4


@pytest.mark.parametrize("bad", [math.nan, math.inf, -math.inf])
@pytest.mark.parametrize("entry", [0, 2, 8, 15])
def test_table_value_not_finite_is_refused(empty_records, entry, bad):
    """A table entry that is not finite passed its "absent" test and the failure tests in silence (a NaN
    stress failed nothing, an infinite one was cut by the limits): it is refused, the fields come back zero
    and the state as it came."""
    steps(0, 1)
    section_records(pfflags=(2, 0, 0, 0, 0))
    statev = started(b1=1.0, b2=2.0)
    table = np.array([293.0, 11.0, 22.0, 33.0, 23.0, 13.0, 12.0] + [0.0] * 6 + [0.4, 0.5, 0.6])
    field, valid = damage(np.full(5, 0.25), statev, table=table)
    assert empty_records.errstat == 0 and np.isfinite(valid).all() and np.isfinite(field).all()
    table[entry] = bad
    field, s = damage(np.full(5, 0.25), statev, table=table)
    assert empty_records.errstat == -2 and message() == "table not finite in gen_damage."
    assert int(np.asarray(empty_records.errintv)[0]) == entry + 1
    np.testing.assert_array_equal(field, 0.0)
    np.testing.assert_array_equal(s, statev)
    q.errorhandling.rsxerr(1)                 # the fixture checks that nothing else was recorded


# Entries of the damage block that the routine clamps or compares: a flag (b7-b12), a retention factor (b18),
# the ply index (b21) and the ply stress (b2).
STATE_CASES = [("b12", math.nan), ("b7", -math.inf), ("b18", math.inf), ("b21", math.nan), ("b2", math.inf),
               ("b9", math.nan)]


@pytest.mark.parametrize("entry, bad", STATE_CASES)
def test_state_entry_not_finite_is_refused(empty_records, entry, bad):
    """The block's clamps turned a state entry that is not finite into a plausible one with a clear record
    (b12 NaN came back 0, b7 -inf 0, b18 inf 1, b21 NaN made b13 0): it is refused, the fields come back zero
    and the state as it came, also through the implicit host's front end."""
    steps(0, 1)
    section_records(pfflags=(2, 0, 0, 0, 0))
    statev = started(b1=1.0, b2=2.0)
    statev[int(entry[1:]) - 1] = bad
    field, s = damage(np.full(5, 0.25), statev)
    assert empty_records.errstat == -2 and message() == "statev not finite in gen_damage."
    assert int(np.asarray(empty_records.errintv)[0]) == int(entry[1:])
    np.testing.assert_array_equal(field, 0.0)
    np.testing.assert_array_equal(s, statev)
    q.errorhandling.rsxerr(1)
    longer = np.concatenate([np.full(6, 3.0), statev])
    f, s, pnewdt = usdfld(np.full(5, 0.25), longer)
    assert empty_records.errstat == -2 and message() == "statev not finite in gen_damage, called by usdfld_dmg."
    np.testing.assert_array_equal(f, 0.0)
    np.testing.assert_array_equal(s, longer)
    q.errorhandling.rsxerr(1)                 # the fixture checks that nothing else was recorded


def test_explicit_front_end_refuses_only_the_point_whose_state_is_not_finite(empty_records):
    steps(0, 1)
    section_records()
    stateold = np.zeros((2, 42))
    stateold[1, 2 + 17] = math.inf           # b18 of the second point
    statenew, field = vusdfld(stateold, np.full((2, 5), 0.25))
    assert empty_records.errstat == -2 and message() == "statev not finite in gen_damage, called by vusdfld_dmg."
    np.testing.assert_array_equal(statenew[1], stateold[1])
    np.testing.assert_array_equal(field[1], 0.0)
    assert np.isfinite(statenew[0]).all() and statenew[0, 2 + 34] == 0.3  # the first point went on
    q.errorhandling.rsxerr(1)


LIMITS_SET = (0.9, 0.9, 0.5) + (0.9,) * 9
LIMITS_ONE_UNSET = (0.9, 0.9, 0.5, 0.9, -1.0) + (0.9,) * 7
MATRIX_PROPS = (0.0, 1e-4, 1e-4, 1e-4, 1.0)  # fracture energies, mode-mixity exponent


def strain_table(eps22):
    """Transverse tension 80 with the strain eps22 on a point of lengths 0.2."""
    return np.array([293.0, 0.0, 80.0, 0.0, 0.0, 0.0, 0.0, 0.0, eps22, 0.0, 0.0, 0.0, 0.0, 0.2, 0.2, 0.2])


@pytest.mark.parametrize("limits, eps22, l3", [(LIMITS_SET, 0.0105, 0.5), (LIMITS_SET, 0.02, 0.5),
                                               (LIMITS_ONE_UNSET, 0.02, 0.995), (LIMITS_ONE_UNSET, 0.011, 0.995)])
def test_matrix_degradation_is_clamped_by_the_limit(limits, eps22, l3):
    """The damage of the fracture plane (onset at the first evaluation) is capped by limit 3; a single unset
    limit brings in the whole default vector."""
    steps(0, 1)
    section_records(peflags=(0, 0, 2, 0, 0), limits=limits)
    md.pfprops = np.asfortranarray(np.broadcast_to(np.array(MATRIX_PROPS)[:, None, None], (5, 2, 1)))
    phi = 0.3
    statev = started(b24=phi, b25=phi, b27=-1.0, b28=-1.0, b29=-1.0, b30=-1.0)
    field, statev = damage(np.zeros(7), statev, table=strain_table(0.01))
    assert field[6] == 0.0 and b(statev, 20) == 1.0
    field, s = damage(np.zeros(7), statev, table=strain_table(eps22))

    props = np.array((phi,) + MATRIX_PROPS[1:])
    t0, t1 = strain_table(0.01), strain_table(eps22)
    _, state = q.degradation.bogenfelddegradation(np.full(4, -1.0), t0[1:7], t0[7:13], t0[13:16], props, 3)
    d, state = q.degradation.bogenfelddegradation(state, t1[1:7], t1[7:13], t1[13:16], props, 3)
    assert d > 0.0
    expected = min(max(d, 0.0), l3)
    assert field[5] == pytest.approx(phi / math.pi)
    assert field[6] == pytest.approx(expected)
    assert b(s, 20) == pytest.approx(1.0 - expected)
    np.testing.assert_allclose([b(s, k) for k in range(27, 31)], state)


def held_table(strain):
    """A laterally held ply: equal Poisson stresses s22 = s33 = 80 and equal transverse strains (Voigt order),
    so every plane through the fibres carries the normal traction 80 and the normal strain `strain`, no shear."""
    return np.array([293.0, 0.0, 80.0, 80.0, 0.0, 0.0, 0.0, 0.0, strain, strain, 0.0, 0.0, 0.0, 0.2, 0.2, 0.2])


def test_a_fracture_plane_without_strain_waits_for_its_onset():
    """The plane of a held ply carries its traction with no strain: its law would start from a zero onset
    strain (a 0/0 damage, hidden only by the order of the clamps, and an onset of 0 stored). It stays undamaged
    and its state unset until it strains; the onset is then that strain and traction, and the damage follows
    the closed-form band: final strain 2 Gc / (lm s) with lm = L2 / cos(phi), the opening toughness alone."""
    steps(0, 1)
    section_records(peflags=(0, 0, 2, 0, 0), limits=LIMITS_SET)
    md.pfprops = np.asfortranarray(np.broadcast_to(np.array(MATRIX_PROPS)[:, None, None], (5, 2, 1)))
    phi = 0.3
    statev = started(b24=phi, b25=phi, b27=-1.0, b28=-1.0, b29=-1.0, b30=-1.0)
    for _ in range(2):
        field, statev = damage(np.zeros(7), statev, table=held_table(0.0))
        assert np.isfinite(field).all() and np.isfinite(statev).all()
        assert field[6] == 0.0 and b(statev, 20) == 1.0
        assert [b(statev, k) for k in range(27, 31)] == [-1.0] * 4

    onset, gc = 5e-6, MATRIX_PROPS[1]
    final = 2.0 * gc / (0.2 / math.cos(phi) * 80.0)
    assert final > 1.2 * onset                             # the band, not its floor
    field, statev = damage(np.zeros(7), statev, table=held_table(onset))
    assert field[6] == 0.0 and b(statev, 20) == 1.0
    np.testing.assert_allclose([b(statev, k) for k in range(27, 31)], [onset, 80.0, gc, final], rtol=1e-12)

    strain = 6e-6
    d = (1.0 - onset / strain) * final / (final - onset)
    assert 0.0 < d < LIMITS_SET[2]
    field, statev = damage(np.zeros(7), statev, table=held_table(strain))
    assert field[6] == pytest.approx(d, rel=1e-9) and b(statev, 20) == pytest.approx(1.0 - d, rel=1e-9)
    # Unloaded to no strain again: undamaged this call, the retention kept.
    field, statev = damage(np.zeros(7), statev, table=held_table(0.0))
    assert field[6] == 0.0 and b(statev, 20) == pytest.approx(1.0 - d, rel=1e-9)
    assert np.isfinite(statev).all()


# ---- front ends ---------------------------------------------------------------------------------------

def usdfld(field, statev, **kw):
    args = dict(field=field, statev=statev, pnewdt=1.0, tdirect=EYE, t=EYE, celent=0.2, time=np.zeros(2),
                dtime=0.1, cmname="PLY", orname="", noel=7, npt=1, layer=1, kspt=1, kstep=2, kinc=3, ndi=3,
                nshr=3, coord=COORD, jmac=np.zeros(1, dtype=np.int32), jmatyp=np.zeros(1, dtype=np.int32),
                matlayo=0, laccfla=0)
    args.update(kw)
    return tl.usdfld_dmg(**args)


def test_usdfld_forwards_to_the_damage_field_without_table():
    steps(0, 1)
    section_records(pfflags=(2, 0, 0, 0, 0))
    statev = started(b1=1500.0)
    f1, s1, pnewdt = usdfld(np.zeros(5), statev)
    f2, s2 = damage(np.zeros(5), statev)
    np.testing.assert_array_equal(s1, s2)
    np.testing.assert_array_equal(f1, f2)
    assert pnewdt == 1.0


@pytest.mark.parametrize("kinds, kstep", [((0, 1), 3), ((0, 1), 0), (None, 2)])
def test_usdfld_outside_the_job_leaves_the_block_and_records(empty_records, kinds, kstep):
    """A step the job does not have, or a call after job end (no step kinds), evaluates nothing."""
    if kinds is not None:
        steps(*kinds)
    section_records(pfflags=(2, 0, 0, 0, 0))
    statev = block(nstatv=46)
    field = np.full(5, 0.25)
    f, s, pnewdt = usdfld(field, statev, kstep=kstep)
    np.testing.assert_array_equal(s, block(nstatv=46))
    np.testing.assert_array_equal(f, 0.25)
    assert empty_records.errstat == -2
    assert message() == "usdfld_dmg: step outside the steps of the job. Start the job first."
    q.errorhandling.rsxerr(1)                 # the fixture checks that nothing else was recorded


def vusdfld(stateold, field, steptime=0.2, dt=0.1, stress=None, ndir=3, nshr=3, kstep=2, jelem=(7, 8), ksecpt=1):
    nb = len(jelem)
    stress = np.zeros((nb, ndir + nshr)) if stress is None else stress
    return tl.vusdfld_dmg(ndir, nshr, np.array(jelem, dtype=np.int32), 1, 1, ksecpt, kstep, np.full(nb, 293.0),
                          steptime, 1.0, dt, "PLY", np.zeros((nb, 3)), np.tile(EYE, (nb, 1, 1)),
                          np.tile(EYE, (nb, 1, 1)), np.full((nb, 3), 0.3), np.zeros(1), stateold, stress,
                          np.zeros_like(stress), field)


def test_vusdfld_hands_each_point_its_stress_in_nye_order():
    steps(0, 1)
    section_records()
    stateold = np.zeros((2, 42))
    stateold[:, 0] = 5.0
    # cyclic order 11, 22, 33, 12, 23, 31
    stress = np.array([[1.0, 2.0, 3.0, 12.0, 23.0, 31.0], [4.0, 5.0, 6.0, 45.0, 56.0, 64.0]])
    statenew, field = vusdfld(stateold, np.zeros((2, 5)), stress=stress)
    np.testing.assert_array_equal(statenew[:, 2:8], [[1.0, 2.0, 3.0, 12.0, 31.0, 23.0], [4.0, 5.0, 6.0, 45.0, 64.0, 56.0]])
    np.testing.assert_array_equal(statenew[:, 0], 5.0)
    assert statenew[0, 2 + 34] == 0.3  # the characteristic length


def test_vusdfld_plane_stress_block_reads_four_components():
    steps(0, 1)
    section_records()
    stress = np.array([[1.0, 2.0, 3.0, 12.0]])
    statenew, _ = vusdfld(np.zeros((1, 40)), np.zeros((1, 5)), stress=stress, ndir=3, nshr=1, jelem=(7,))
    np.testing.assert_array_equal(statenew[0, :6], [1.0, 2.0, 3.0, 12.0, 0.0, 0.0])


@pytest.mark.parametrize("steptime, counted", [(0.1, True), (0.3, False)])
def test_vusdfld_increment_number_from_the_step_time(steptime, counted):
    """Section points are counted at the first increment only: 0.1/0.1 is increment 1, 0.3/0.1 increment 3."""
    steps(0, 2)
    section_records()
    ed.nelem = 2
    ed.elemlist = np.array([7, 8], dtype=np.int32)
    sd.nsectionpoints = np.ones(2, dtype=np.int32)
    vusdfld(np.zeros((2, 40)), np.zeros((2, 5)), steptime=steptime, ksecpt=3)
    np.testing.assert_array_equal(sd.nsectionpoints, [3, 3] if counted else [1, 1])


def test_vusdfld_zero_time_increment_and_empty_block():
    steps(0, 1)
    section_records()
    statenew, _ = vusdfld(np.ones((1, 40)), np.zeros((1, 5)), dt=0.0, jelem=(7,))
    assert statenew.shape == (1, 40)
    statenew, field = vusdfld(np.zeros((0, 40)), np.zeros((0, 5)), jelem=())
    assert statenew.shape == (0, 40)


# ---- state marker -------------------------------------------------------------------------------------

def test_sdvini_marks_an_all_zero_state_once():
    s = tl.gen_sdvini(np.zeros(40), np.zeros(3), 1, 1, 1, 1)
    assert s[-1] == HUGE and not s[:-1].any()
    again = tl.gen_sdvini(s, np.zeros(3), 1, 1, 1, 1)
    np.testing.assert_array_equal(again, s)
    used = np.zeros(40)
    used[3] = 2.0
    np.testing.assert_array_equal(tl.gen_sdvini(used, np.zeros(3), 1, 1, 1, 1), used)


@pytest.mark.parametrize("coord", [np.zeros(2), np.zeros(3), np.zeros(5)])
def test_coordinates_of_any_length(coord):
    """The solver passes coord(*): any length is taken, missing coordinates count as 0."""
    steps(0, 1)
    section_records()
    _, s = tl.gen_damage(np.zeros(5), np.zeros(40), EYE, EYE, 0.1, np.zeros(2), 0.1, "PLY", 1, 1, 1, 1, 1, 1, coord)
    assert b(s, 21) == 1.0


# ---- the element's stores -----------------------------------------------------------------------------

def shell_element(n=3, nplies=2, kind=2):
    """Element label 7 in slot 1 with n section points per ply and a section stress store whose slot j holds
    the stress (j, 10 + j, ...)."""
    ed.nelem = 1
    ed.elemlist = np.array([7], dtype=np.int32)
    ed.elemkind = np.array([kind], dtype=np.int32)
    sd.nsectionpoints = np.array([n], dtype=np.int32)
    store = np.zeros((6, n * nplies, 4, 1), order="F")
    for j in range(n * nplies):
        store[:, j, 0, 0] = [j + 1.0, 10.0 + j, 0.5, 2.0 + j, 0.1, 0.2]
    sd.sestress = store


@pytest.mark.parametrize("layer, kspt, idx", [(1, 1, 1), (1, 2, 2), (2, 3, 6), (2, 1, 4)])
def test_stress_from_the_section_store_of_the_point(layer, kspt, idx):
    steps(0, 1)
    section_records(nplies=2)
    shell_element()
    _, s = damage(np.zeros(5), started(), layer=layer, kspt=kspt)
    np.testing.assert_array_equal([b(s, k) for k in range(1, 7)], sd.sestress[:, idx - 1, 0, 0])
    assert b(s, 23) == 1.0


def test_top_point_of_a_ply_evaluates_delamination_at_its_interface():
    steps(0, 1)
    section_records(nplies=2, pfflags=(0, 0, 0, 1, 0))
    shell_element(n=3)
    _, s = damage(np.zeros(5), started(), layer=1, kspt=3)
    store = sd.sestress[:, :, 0, 0]
    point, lower, upper = store[:, 2], store[:, 1], store[:, 4]  # slots 3, ply*n - n//2 = 2 and 2n - n//2 = 5
    fd, rd = q.damage.delamination(point[2], lower, upper, md.peprops, md.psprops, sd.plyorientation,
                                   sd.plythickness, 1, 1, 1)
    assert rd > 0.0
    assert b(s, 16) == pytest.approx(rd) and b(s, 10) == fd
    _, last_ply = damage(np.zeros(5), started(b21=2.0), layer=2, kspt=3)
    assert b(last_ply, 16) == 0.0  # the last ply has no interface


def test_table_stress_is_kept_in_the_section_store():
    steps(0, 1)
    section_records(nplies=2)
    shell_element()
    sd.sestress = np.zeros((6, 6, 4, 1), order="F")
    table = np.array([293.0, 11.0, 22.0, 33.0, 23.0, 13.0, 12.0] + [0.0] * 6 + [0.4, 0.5, 0.6])
    damage(np.zeros(5), started(), layer=2, kspt=2, npt=3, table=table)
    np.testing.assert_array_equal(sd.sestress[:, 4, 2, 0], [11.0, 22.0, 33.0, 12.0, 13.0, 23.0])


def test_section_points_counted_in_the_structural_response_step():
    steps(0, 2)
    section_records()
    shell_element(n=1)
    damage(np.zeros(5), started(), kspt=5, kinc=1)
    damage(np.zeros(5), started(), kspt=3, kinc=1)
    damage(np.zeros(5), started(), kspt=9, kinc=2)  # only at the first increment
    assert sd.nsectionpoints[0] == 5


def test_brick_element_lengths_from_its_nodes():
    steps(0, 1)
    section_records()
    shell_element(kind=11)
    ed.elemlength = np.full((3, 1), -1.0, order="F")
    a, bb, c = 2.0, 3.0, 0.5
    base = [(0, 0), (a, 0), (a, bb), (0, bb)]
    nodes = np.array([(x, y, 0.0) for x, y in base] + [(x, y, c) for x, y in base]).T
    q.nodaldata.nodalcoords = np.asfortranarray(nodes.reshape(3, 8, 1))
    damage(np.zeros(5), started(b35=0.2), celent=0.2)
    np.testing.assert_allclose(ed.elemlength[:, 0], [a, bb, c])


def test_relaxation_step_grows_the_damage_site_of_a_failed_point():
    steps(0, 1, 4)
    section_records()
    assert q.damagedata.generaldds is None
    _, s = damage(np.zeros(5), started(b7=1.0), kstep=3)
    assert q.damagedata.generaldds.max() > 0.0
    assert b(s, 7) == 1.0


@pytest.mark.parametrize("centres, grown", [
    # site 1 has no centre (its entries unset): the point grows site 2, measured from (100, 0, 0)
    ([(-HUGE, -HUGE, -HUGE), (100.0, 0.0, 0.0)], [[0.0, 0.0], [99.0, 2.0]]),
    ([(-HUGE, 0.0, 0.0), (-HUGE, -HUGE, -HUGE)], [[0.0, 0.0], [0.0, 0.0]]),     # no site to grow
    ([(0.0, 0.0, 0.0), (2.0, 3.0, 0.0)], [[0.0, 0.0], [1.0, 1.0]]),             # the nearer of two
    ([(0.0, 0.0, 0.0), (2.0, 4.0, 0.0)], [[1.0, 2.0], [0.0, 0.0]]),             # of two alike, site 1
    ([(0.0, 0.0, 5.0), (3.0, 4.0, 0.0)], [[1.0, 2.0], [0.0, 0.0]]),             # distances in the ply plane
])
def test_relaxation_step_grows_the_nearest_site_with_a_centre(centres, grown):
    """A failed point at (1, 2) of ply 1 outside every matrix zone grows the matrix zone of the site whose centre
    lies nearest in the ply plane; its half-axes are its offsets from that centre."""
    steps(0, 1, 4)
    section_records()
    dh.allocatedamagedata(2, 1, 2)
    plane = np.full((4, 2), -HUGE, order="F")
    for k, centre in enumerate(centres):
        plane[:3, k] = centre
    q.damagedata.dmgplane = plane
    damage(np.zeros(5), started(b9=1.0), kstep=3)
    np.testing.assert_allclose(q.damagedata.matrixdds[:2, 0, :].T, grown, rtol=1e-12)
    assert not q.damagedata.generaldds.any()


def test_relaxation_step_with_sites_beyond_the_plane_records_grows_nothing(empty_records):
    steps(0, 1, 4)
    section_records()
    dh.allocatedamagedata(2, 1, 2)
    q.damagedata.dmgplane = np.zeros((4, 1), order="F")
    _, s = damage(np.zeros(5), started(b9=1.0), kstep=3)
    assert b(s, 9) == 1.0 and not q.damagedata.matrixdds.any()
    assert (empty_records.errstat, message()) == (
        -2, "Damage records too small for the sites in GrowDamageSites, called by gen_damage")
    q.errorhandling.rsxerr(1)


def test_untouched_element_stores_in_a_fatigue_step_without_element():
    """A point whose element is not registered keeps its block stress and gets element index -1."""
    steps(0, 1)
    section_records()
    shell_element()
    _, s = damage(np.zeros(5), started(b1=3.0), noel=99)
    assert b(s, 23) == -1.0 and b(s, 1) == 3.0


# ---- finding the point's element ----------------------------------------------------------------------

def registered(labels):
    ed.nelem = len(labels)
    ed.elemlist = np.array(labels, dtype=np.int32)
    sd.nsectionpoints = np.ones(len(labels), dtype=np.int32)


def slot_found(noel):
    """The element slot that a fresh point of element noel keeps after a call in a fatigue step."""
    _, s = damage(np.zeros(5), started(), noel=int(noel))
    return b(s, 23)


def listed(labels, noel):
    """The first slot (from 1) of the label in the list, -1 when the list holds none: numpy's own search."""
    hits = np.flatnonzero(np.asarray(labels) == noel)
    return float(hits[0] + 1) if hits.size else -1.0


def test_point_finds_its_element_among_many():
    steps(0, 1)
    section_records()
    labels = 10 + 7 * np.random.default_rng(5).permutation(5000)
    labels[4321] = labels[17]                      # a label listed twice: its first slot counts
    registered(labels)
    for noel in [labels[0], labels[-1], labels[17], labels[2500], 3, 10 + 7 * 5000, 10 + 7 * 4321]:
        assert slot_found(noel) == listed(labels, noel)


def test_section_points_counted_at_the_slot_of_the_points_element():
    steps(0, 2)
    section_records()
    labels = 10 + 7 * np.random.default_rng(3).permutation(3000)
    registered(labels)
    damage(np.zeros(5), started(), noel=int(labels[1234]), kspt=4, kinc=1)
    expected = np.ones(3000)
    expected[1234] = 4
    np.testing.assert_array_equal(sd.nsectionpoints, expected)


def new_list(change, before, after):
    """Replaces the element list `before` by `after` in one of the ways a host or a job does it."""
    if change == "in place":
        ed.elemlist[:] = after
    elif change == "assigned":
        ed.elemlist = np.array(after, dtype=np.int32)
    elif change in ("released", "job end"):
        if change == "released":
            dh.deallocall()
        else:
            tl.uexternaldb_iocontrol(3, 0, np.zeros(2), 0.0, 1, 1)
        steps(0, 1)
        section_records()
        registered(after)
    else:                                          # the registry writes slot 2
        ed.elemkind = np.zeros(len(before), dtype=np.int32)
        ed.elemnodes = np.zeros((4, len(before)), dtype=np.int32, order="F")
        assert q.elementhandling.getabqelementconnectivity([1, 2, 3, 4], after[1], "S4R", iele=1) == 2


@pytest.mark.parametrize("change, after", [
    ("in place", [10, 9, 8, 7]),
    ("in place", [7, 11, 9, 7]),
    ("assigned", [10, 9, 8, 7]),
    ("released", [10, 9, 8, 7]),
    ("job end", [10, 12, 8, 7]),
    ("registry", [7, 11, 9, 10]),
])
def test_element_found_in_the_list_as_it_stands(change, after):
    """A point finds its element in the list as it is at the call, however the list changed after other points
    found theirs: the lookup never answers from a list that has changed since."""
    steps(0, 1)
    section_records()
    before = [7, 8, 9, 10]
    registered(before)
    assert [slot_found(n) for n in before] == [1.0, 2.0, 3.0, 4.0]
    new_list(change, before, after)
    assert ed.elemlist.tolist() == after
    for noel in sorted(set(before + after)):
        assert slot_found(noel) == listed(after, noel), noel


@pytest.mark.parametrize("nfield, started_state", [(7, -1.0), (6, 0.0)])
def test_matrix_degradation_state_starts_at_minus_one_with_seven_fields(nfield, started_state):
    steps(0, 2)
    section_records()
    _, s = damage(np.zeros(nfield), started(b27=0.0, b28=0.5, b29=0.5, b30=0.5))
    expected = [started_state] * 4 if started_state == -1.0 else [0.0, 0.5, 0.5, 0.5]
    assert [b(s, k) for k in range(27, 31)] == expected


def test_initialisation_step_takes_damage_from_the_damage_sites_only():
    """In a step of kind 0 no driver runs: the efforts stay as they were."""
    steps(0, 1)
    section_records(pfflags=(1, 1, 1, 0, 0))
    statev = started(b1=5000.0, b13=0.25)
    _, s = damage(np.zeros(5), statev, kstep=1, kinc=2)
    assert b(s, 13) == 0.25 and b(s, 7) == 0.0


def test_first_increment_records_the_nearest_element_of_each_impactor():
    """At the first increment of the first step the points of ply 1 update the impactors' contact zones."""
    steps(0, 1)
    section_records()
    q.loaddata.nimp = 1
    dprops = np.zeros((12, 1), order="F")
    q.loaddata.dprops = dprops
    table = np.array([293.0] + [0.0] * 12 + [0.4, 0.6, 0.0])
    far, near = np.array([3.0, 4.0, 0.0]), np.array([0.3, 0.4, 0.0])
    tl.gen_damage(np.zeros(5), started(), EYE, EYE, 0.2, np.zeros(2), 0.1, "PLY", 11, 1, 1, 1, 1, 1, far,
                  table=table)
    assert q.loaddata.dprops[5, 0] == pytest.approx(5.0)  # the first distance
    tl.gen_damage(np.zeros(5), started(), EYE, EYE, 0.2, np.zeros(2), 0.1, "PLY", 12, 1, 1, 1, 1, 1, near,
                  table=table)
    np.testing.assert_allclose(q.loaddata.dprops[[4, 5, 7, 8], 0], [12.0, 0.5, 0.2, 0.3])
    tl.gen_damage(np.zeros(5), started(b21=2.0), EYE, EYE, 0.2, np.zeros(2), 0.1, "PLY", 13, 1, 2, 1, 1, 1,
                  np.zeros(3), table=table)
    assert q.loaddata.dprops[4, 0] == 12.0  # only points of the first ply count


@pytest.mark.parametrize("layer, kspt, entries", [
    (2**31 - 1, 2**31 - 1, {}),
    (-5, -7, {}),
    (1, 1, {"b21": 1e300, "b22": 1e300, "b23": -1e300}),
    (1, 1, {"b21": float("nan"), "b22": 1e300, "b23": -1e300}),
    (1, 1, {"b23": 1e12}),
])
def test_host_indices_beyond_the_records_read_nothing_past_them(empty_records, layer, kspt, entries):
    steps(0, 1)
    section_records(nplies=2, pfflags=(1, 1, 1, 1, 1))
    shell_element()
    statev = started(**entries)
    _, s = damage(np.zeros(7), statev, layer=layer, kspt=kspt)
    assert s.shape == (40,)
    if not np.isfinite(statev).all():
        # a ply index that is not a number is refused, the state as it came
        assert empty_records.errstat == -2 and message() == "statev not finite in gen_damage."
        np.testing.assert_array_equal(s, statev)
        q.errorhandling.rsxerr(1)


@pytest.mark.parametrize("nplies, nsec, kinds", [(1, 3, (0, 2)), (3, 2, (0, 1)), (2, 2, (0, 5))])
def test_first_step_collects_the_reference_record_of_the_points_section(nplies, nsec, kinds):
    """The reference record of an element takes the first ply of the point's own section (here the last, at
    30 degrees, the others at 0) in an untilted element; the step kind after the first decides only whether
    the (element, section point) pair is kept (not in a structural-response step)."""
    section_records(nplies=nplies, nsec=nsec)
    angles = np.zeros((nplies, nsec), order="F")
    angles[0, nsec - 1] = 30.0
    sd.plyorientation = angles
    steps(*kinds)
    lists = q.listhandling
    for flag in (0, 1, 2):
        lists.deallocatelist(1, flag)
    damage(np.zeros(1), block(b21=1.0, b22=float(nsec)), cmname=f"CFRP_s@{nsec}@", npt=1, kstep=1, kinc=1)
    record, ierror = lists.real_getcopyoflist(1, np.zeros(7))
    t = np.radians(30.0)
    assert ierror == 0
    np.testing.assert_allclose(record, [30.0, np.cos(t), -np.sin(t), 0, np.sin(t), np.cos(t), 0], atol=1e-12)
    assert lists.getsizeoflist(1, 2) == (-1 if kinds[1] == 2 else 1)
    for flag in (0, 1, 2):
        lists.deallocatelist(1, flag)


# ---- damage from the damage sites, whatever their order ----------------------------------------------

CFRP = np.array([140e3, 10e3, 10e3, 0.3, 0.3, 0.45, 5e3, 5e3, 3.5e3])
LAYUP = [0.0, 45.0, -45.0, 90.0, 90.0, -45.0, 45.0, 0.0]
ZONE = (20.0, 10.0)   # semi-axes of the delamination at every interface


def sites_job(sites):
    """An initialisation step over an 8-ply section with delaminated sites (x, y, site angle[, semi-axes]), in
    this order."""
    dh.deallocall()
    n = len(LAYUP)
    steps(0, 1)
    section_records(nplies=n)
    sd.plyorientation = np.array([LAYUP]).T.copy(order="F")
    sd.xcstrength = np.array([1200.0])
    md.peprops = np.asfortranarray(np.tile(CFRP.reshape(9, 1, 1), (1, n, 1)))
    md.matidlist = np.arange(1, n + 1, dtype=np.int32).reshape(n, 1).copy(order="F")
    dd = q.damagedata
    dd.ndmg = len(sites)
    dh.allocatedamagedata(n, 1, len(sites))
    plane = np.full((5, len(sites)), -HUGE, order="F")
    for k, (x, y, angle, *zone) in enumerate(sites):
        plane[:4, k] = (x, y, 0.0, angle)
        dd.delamdds[:2, :, k] = np.array(zone[0] if zone else ZONE)[:, None]
    dd.dmgplane = plane


def damage_at(ply, xy):
    """Flags of damage kinds 1-5, the buckling flag and the knock-down of a fresh point of the ply at xy."""
    _, s = tl.gen_damage(np.zeros(5), started(b21=float(ply)), EYE, EYE, 0.2, np.zeros(2), 0.1, "PLY", 7, 1, ply, 1,
                         1, 2, np.array([*xy, 0.0]))
    return np.array([b(s, k) for k in range(7, 13)] + [b(s, 18)])


def damage_of(sites, points):
    sites_job(sites)
    return {(ply, xy): damage_at(ply, xy) for ply, xy in points}


def test_a_sites_damage_is_that_of_the_site_alone_wherever_it_stands():
    """The site at (100, 100) (site angle 20 degrees) as the only site and behind a far-away one: its centre in
    ply 4 lies in a buckling delamination, with the same knock-down in both jobs. The second site's delaminations
    used to keep an orientation of 0 degrees (the first took its plies' angles): knock-down 0.0192 against
    0.0024."""
    site, far = (100.0, 100.0, 20.0), (5000.0, 5000.0, 0.0)
    alone = damage_of([site], [(4, (100.0, 100.0))])[(4, (100.0, 100.0))]
    behind = damage_of([far, site], [(4, (100.0, 100.0))])[(4, (100.0, 100.0))]
    assert alone[5] == 1.0 and alone[6] < 0.1
    np.testing.assert_array_equal(behind[:6], alone[:6])
    assert behind[6] == pytest.approx(alone[6], rel=1e-12)


def test_fifty_sites_in_any_order_give_each_point_the_damage_of_its_site_alone():
    """Fifty sites on a 300 mm grid, each with its own site angle; five points around each of twelve of them in
    all eight plies (480 point-plies). Each point's flags and knock-down are those of a job with its site alone,
    in the card's order, reversed and shuffled; before, 300 (card's order) and 330 (the others) of the 480
    differed."""
    rng = np.random.default_rng(62)
    sites = [(300.0 * (k % 10), 300.0 * (k // 10), float(7 * k % 180)) for k in range(50)]
    chosen = list(range(0, 50, 4)) + [49]
    offsets = [(0.0, 0.0), (12.0, 0.0), (0.0, 8.0), (-15.0, -3.0), (5.0, -9.0)]
    points_of = {k: [(ply, (sites[k][0] + dx, sites[k][1] + dy)) for dx, dy in offsets for ply in range(1, 9)]
                 for k in chosen[:12]}
    alone = {}
    for k, points in points_of.items():
        alone.update(damage_of([sites[k]], points))
    assert len(alone) == 480
    found = np.array(list(alone.values()))
    assert 0 < found[:, 3].sum() < 480 and found[:, 5].sum() > 0 and found[:, 6].min() < 0.1
    every_point = [p for points in points_of.values() for p in points]
    for order in (np.arange(50), np.arange(50)[::-1], rng.permutation(50)):
        together = damage_of([sites[k] for k in order], every_point)
        for p, reference in alone.items():
            np.testing.assert_array_equal(together[p][:6], reference[:6], err_msg=str(p))
            assert together[p][6] == pytest.approx(reference[6], rel=1e-12), p


def test_overlapping_sites_give_the_lowest_knock_down_in_any_order():
    """Two sites on one centre whose delaminations differ in size: a point in both buckling zones gets the lower
    of the two single-site knock-downs, in either order (it used to get the last site's)."""
    small, large = (100.0, 100.0, 20.0, (12.0, 6.0)), (100.0, 100.0, 70.0, (30.0, 15.0))
    where = [(ply, (100.0, 100.0)) for ply in range(1, 9)]
    one, other = damage_of([small], where), damage_of([large], where)
    both = [damage_of(order, where) for order in ([small, large], [large, small])]
    differing = 0
    for p in where:
        lowest = min(one[p][6], other[p][6])
        differing += one[p][6] != other[p][6]
        for together in both:
            np.testing.assert_array_equal(together[p][:6], np.maximum(one[p][:6], other[p][:6]))
            assert together[p][6] == pytest.approx(lowest, rel=1e-12), p
    assert differing > 0


# ---- the set-up increment's reference records, against a scan of the visits ---------------------------

INT_FILL = 2**31 - 1
SETUP_PLIES, SETUP_POINTS, PLY_ANGLE = 3, 3, 15.0


def setup_model():
    """150 element labels in slots of a shuffled order, one label in two slots, and the host's points of the
    set-up increment as (layer, section point, labels in visit order): every element in every ply, one label
    twice in each visit, an element seen only in plies 2 and 3, and a label no slot holds."""
    rng = np.random.default_rng(91)
    labels = (10 + 7 * rng.permutation(150)).astype(np.int32)
    labels[40] = labels[3]
    upper_only, unknown = int(labels[77]), 99999
    visits = []
    for layer in range(1, SETUP_PLIES + 1):
        for kspt in range(1, SETUP_POINTS + 1):
            order = [int(x) for x in rng.permutation(labels)]
            order.insert(60, order[5])
            order.insert(20, unknown)
            if layer == 1:
                order = [x for x in order if x != upper_only]
            visits.append((layer, kspt, order))
    return labels, visits


def setup_records(labels):
    steps(0, 1)
    section_records(nplies=SETUP_PLIES)
    angles = np.zeros((SETUP_PLIES, 1), order="F")
    angles[0, 0] = PLY_ANGLE
    sd.plyorientation = angles
    ed.nelem = len(labels)
    ed.elemlist = labels
    ed.elemreforientation = np.zeros((7, len(labels)), order="F")
    sd.nsectionpoints = np.zeros(len(labels), dtype=np.int32)


def turn_of(noel):
    """Each element's own frame: turned about z by an angle of its label, in degrees."""
    return float(noel % 37 * 5 - 90)


def frame(noel):
    c, s = math.cos(math.radians(turn_of(noel))), math.sin(math.radians(turn_of(noel)))
    return np.array([[c, -s, 0.0], [s, c, 0.0], [0.0, 0.0, 1.0]])


def closed_form_record(noel):
    """The first ply's fibre at turn + ply angle in the untilted element: that angle and the directions turned
    back by it."""
    t = math.radians(turn_of(noel) + PLY_ANGLE)
    return [math.degrees(t), math.cos(t), -math.sin(t), 0.0, math.sin(t), math.cos(t), 0.0]


def run_setup(visits, host, size):
    """The points of the set-up increment (step 1, increment 1) as the host hands them over."""
    for layer, kspt, order in visits:
        if host == "usdfld":
            for noel in order:
                usdfld(np.zeros(5), np.zeros(40), tdirect=frame(noel), noel=noel, layer=layer, kspt=kspt,
                       kstep=1, kinc=1)
            continue
        for first in range(0, len(order), size or len(order)):
            jelem = np.array(order[first:first + (size or len(order))], dtype=np.int32)
            n = len(jelem)
            tl.vusdfld_dmg(3, 3, jelem, 1, layer, kspt, 1, np.full(n, 293.0), 0.1, 0.1, 0.1, "PLY",
                           np.zeros((n, 3)), np.array([frame(x) for x in jelem]), np.tile(EYE, (n, 1, 1)),
                           np.full((n, 3), 0.3), np.zeros(1), np.zeros((n, 40)), np.zeros((n, 6)),
                           np.zeros((n, 6)), np.zeros((n, 5)))


def scanned_lists(visits):
    """The lists as the points make them, each append "unless equal to an entry" by a scan."""
    labels, records, pairs = [], [], []
    for layer, kspt, order in visits:
        for noel in order:
            if min(layer, SETUP_PLIES) == 1 and noel not in labels:
                labels.append(noel)
                records += closed_form_record(noel)
            if complex(noel, kspt) not in pairs:
                pairs.append(complex(noel, kspt))
    return labels, records, pairs


def scanned_tables(elemlist, labels, records, pairs):
    """elemreforientation and nsectionpoints from the lists, row by row: the slot p of each listed label (first
    slot holding it), cut to the number of labels, takes the record of that position; a slot's count is its
    highest point."""
    nelem = len(elemlist)
    slot = {}
    for j, label in enumerate(elemlist, 1):
        slot.setdefault(int(label), j)
    ni = max(len(labels), 1)
    buffer = (labels + [INT_FILL] * nelem)[:nelem]
    orientation = np.full((7, nelem), -1.0)
    counts = np.full(nelem, -1)
    found = [slot.get(label, -1) for label in buffer]
    if any(p != -1 for p in found):
        for p in found:
            if p != -1:
                p = min(p, ni)
                orientation[:, p - 1] = records[7 * (p - 1):7 * p]
        counts[:] = 1
        for pair in pairs:
            p = slot.get(int(pair.real), -1)
            if p != -1:
                counts[p - 1] = max(counts[p - 1], int(pair.imag))
    return orientation, counts


def assert_setup_records(labels, visits):
    lists = q.listhandling
    ints, records, pairs = scanned_lists(visits)
    assert lists.getsizeoflist(1, 0) == len(ints)
    assert lists.int_getcopyoflist(1, np.zeros(len(ints), dtype=np.int32))[0].tolist() == ints
    assert lists.getsizeoflist(1, 1) == len(records)
    np.testing.assert_allclose(lists.real_getcopyoflist(1, np.zeros(len(records)))[0], records, atol=1e-12)
    assert lists.getsizeoflist(1, 2) == len(pairs)
    assert lists.cmplx_getcopyoflist(1, np.zeros(len(pairs), dtype=complex))[0].tolist() == pairs
    orientation, counts = scanned_tables(labels, ints, records, pairs)
    nshell, ierror = q.elementhandling.getelementreferencedata(1)
    assert ierror == 0
    np.testing.assert_allclose(ed.elemreforientation, orientation, atol=1e-12)
    np.testing.assert_array_equal(sd.nsectionpoints, counts)
    assert [lists.getsizeoflist(1, flag) for flag in (0, 1, 2)] == [-1, -1, -1]


@pytest.mark.parametrize("host, size", [("vusdfld", 1), ("vusdfld", 100), ("vusdfld", None), ("usdfld", 1)])
def test_setup_increment_lists_and_tables_equal_a_scan_of_the_visits(host, size):
    labels, visits = setup_model()
    setup_records(labels)
    run_setup(visits, host, size)
    assert_setup_records(labels, visits)


@pytest.mark.parametrize("before", ["whole set-up step", "ended inside its set-up step"])
def test_a_job_after_a_job_collects_what_a_fresh_process_collects(before):
    """A first job over part of the model (the same labels, other section points) ends, wholly or inside its
    set-up increment; the next job's lists and tables are those of a fresh process: no label or pair of the
    first job is taken as already there."""
    labels, visits = setup_model()
    setup_records(labels)
    earlier = [(layer, kspt + 1, order[::2]) for layer, kspt, order in visits[:4]]
    run_setup(earlier if before == "whole set-up step" else earlier[:2], "vusdfld", 100)
    if before == "whole set-up step":
        q.elementhandling.getelementreferencedata(1)
    tl.uexternaldb_iocontrol(3, 0, np.zeros(2), 0.0, 1, 1)      # the job end
    setup_records(labels)
    run_setup(visits, "vusdfld", 100)
    assert_setup_records(labels, visits)
