"""Every material point of the solver layer refuses input it cannot use: a
value that is not finite among the stresses, strains, state and energies it
reads, a time increment that runs backwards, a density that is not positive,
properties that hold no elastic constants. A refusal records level -2 and
answers zero stress and tangent; the state it carries is left as it came."""
import numpy as np
import pytest

import _qwelta
from error_support import message
from support.umat_arguments import umat_args

tl, wr = _qwelta.toplevel, _qwelta.wrapper
# E1, E2, E3, nu12, nu13, nu23, G12, G13, G23
PLY = np.array([140e3, 10e3, 9e3, 0.3, 0.28, 0.45, 5e3, 4.5e3, 3.5e3])
SENSOR_COLUMNS = (3, np.arange(1.0, 21.0), np.arange(101.0, 113.0))   # stepid, cprops, dprops
NSTATV = 90                     # enough for every point's state


def never_called(*args):
    raise AssertionError("a refused point calls no material routine")


def sound_inputs(ntens=6):
    return dict(stress=np.full(ntens, 1.0), strain=np.full(ntens, 1e-3), increment=np.full(ntens, 1e-4),
                state=np.full(NSTATV, 0.5), energy=np.full(1, 3.0))


# --- the four argument lists; each runner answers (stress, tangent, state, energy) --

def implicit(routine, first=(), last=(), tail=slice(None), stress_in_place=False, keeps_state=True):
    """A UMAT-list point; `tail` trims the list's end, `last` follows it."""
    def run(inputs, props=PLY, dtime=0.1):
        args = list(umat_args(inputs["stress"].copy(), inputs["state"].copy(), inputs["strain"], inputs["increment"],
                              props, dtime=dtime))
        args = args[tail] + list(last)
        out = routine(*first, *args)
        if stress_in_place == "all":                      # stress and state in place, the tangent returned
            return args[0], out, args[1], None
        if stress_in_place:                               # umat_resin writes its stress in place
            statev, tangent = out[:2]
            return args[0], tangent, statev, None
        return out[0], out[2], out[1], None
    run.keeps_state = keeps_state
    return run


def usermat(routine, first=()):
    def run(inputs, props=PLY, dtime=0.1):
        stress, state = inputs["stress"].copy(), inputs["state"].copy()
        _, dsdepl, _ = routine(*first, 1, 1, 1, 1, 1, 1, 1, 3, 3, 0.0, dtime, 293.0, 0.0, stress, state,
                               np.zeros(()), np.zeros(()), np.zeros(()), inputs["strain"], inputs["increment"],
                               np.zeros(6), props, np.zeros(3), 0.0, np.eye(3), np.eye(3), np.zeros(2),
                               0, 0, 0, 0, 0, 0, 0, 0)
        return stress, dsdepl, state, None
    return run


def of_the_point(run, text):
    """The refusal of a fault of one point: a block routine names the point, here the first and only row."""
    return f"{text} at point 1" if getattr(run, "block", False) else text


def peridigm(routine, first=()):
    def run(inputs, props=PLY, dtime=0.1):
        stressnew, statenew = routine(*first, inputs["stress"][None, :], inputs["state"][None, :],
                                      inputs["increment"][None, :], props, 0.0, 1.0, dtime, 1, 3, 3)
        return stressnew[0], None, statenew[0], None
    run.block = True
    return run


def explicit(routine, props, last=(), keeps_state=True, charlength=(1,)):
    """A VUMAT-list point, one point in the block; `keeps_state` for a routine
    whose new state starts as the old one (the others clear it every call)."""
    def run(inputs, props=props, dtime=1e-3, density=1.0):
        z, n = np.zeros, 6
        out = routine(3, 3, 0, 0.5, 1.0, dtime, "POINT", z((1, 3)), np.ones(charlength), props, np.array([density]),
                      np.asfortranarray(inputs["increment"][None, :]), z((1, 3)), z(1), z((1, n)), z((1, 9)),
                      z((1, 1)), inputs["stress"][None, :], inputs["state"][None, :], inputs["energy"], z(1), z(1),
                      z((1, n)), z((1, 9)), z((1, 1)), *last)
        stressnew, statenew, enerintern = out[-5:-2] if last else out[:3]
        return stressnew[0], None, statenew[0], enerintern
    run.keeps_state = keeps_state
    run.block = True
    return run


KRAUSE = np.array([3000.0, 0.2, 0.35, 1500.0, 40.0, 100.0, 80.0, 60.0, 40.0, 20.0, 10.0])
CARTESIAN = np.r_[150e3, 10e3, 9e3, 5e3, 4.5e3, 3.5e3, 0.3, 0.28, 0.4, np.ones(30)]
BOGENFELD = np.r_[150e3, 10e3, 9e3, 5e3, 4.5e3, 3.5e3, 0.3, 0.28, 0.4, np.ones(20)]

# routine, the routine that refuses (naming the routine called; or the whole message, "{text}" standing for the
# fault), runner, inputs read
ALL = ("stress", "strain", "increment", "state")
POINTS = [
    ("umat_lamina", None, implicit(tl.umat_lamina), ALL),
    ("umat_hail", None, implicit(tl.umat_hail), ("stress", "increment", "state")),
    ("umat_resin", None, implicit(tl.umat_resin, stress_in_place=True), ALL),
    ("umat_sensor", None, implicit(tl.umat_sensor, tail=slice(-2), last=(2, *SENSOR_COLUMNS), keeps_state=False),
     ("stress", "increment")),
    ("umat_shokrieh", None, implicit(tl.umat_shokrieh), ALL),
    ("umat_krause", None, implicit(tl.umat_krause), ALL),
    ("umat_fiber", None, implicit(tl.umat_fiber), ALL),
    ("umat_hyper", None, implicit(tl.umat_hyper), ALL),
    ("umat_porosity", None, implicit(tl.umat_porosity, tail=slice(-2), last=(2,)),
     ("stress", "increment", "state")),
    ("umat_prony", None, implicit(tl.umat_prony), ALL),
    ("muesli_to_abq_umat", None, implicit(wr.muesli_to_abq_umat, first=(never_called,), last=(1,)), ALL),
    ("ansys_usermat_to_abq_umat", None, implicit(wr.ansys_usermat_to_abq_umat, first=(never_called,), stress_in_place="all"), ALL),
    ("usermat_fiber", None, usermat(tl.usermat_fiber), ("stress", "increment")),
    ("usermat_lamina", "abq_umat_to_ansys_usermat, called by usermat_lamina", usermat(tl.usermat_lamina), ALL),
    ("usermat_prony", "abq_umat_to_ansys_usermat, called by usermat_prony", usermat(tl.usermat_prony), ALL),
    ("usermat_resin", "abq_umat_to_ansys_usermat, called by usermat_resin", usermat(tl.usermat_resin), ALL),
    ("usermat_shokrieh", "abq_umat_to_ansys_usermat, called by usermat_shokrieh", usermat(tl.usermat_shokrieh), ALL),
    ("abq_umat_to_ansys_usermat", None, usermat(wr.abq_umat_to_ansys_usermat, first=(never_called,)), ALL),
    ("upermat_lamina", "upermat_lamina: {text} in abq_umat_to_peridigm_upermat.", peridigm(tl.upermat_lamina),
     ("stress", "increment", "state")),
    ("abq_umat_to_peridigm_upermat", None, peridigm(wr.abq_umat_to_peridigm_upermat, first=(never_called,)),
     ("stress", "increment", "state")),
    ("vumat_lamina", None, explicit(tl.vumat_lamina, PLY, keeps_state=False), ("stress", "increment", "energy")),
    ("vumat_sensor", None, explicit(tl.vumat_sensor, np.array([2.5, 1.5]), last=SENSOR_COLUMNS, keeps_state=False),
     ("stress", "increment", "energy")),
    ("vumat_cartesian", None, explicit(tl.vumat_cartesian, CARTESIAN, charlength=(1, 3)), ("stress", "increment", "state", "energy")),
    ("vumat_bogenfeld", None, explicit(tl.vumat_bogenfeld, BOGENFELD, charlength=(1, 3)), ("stress", "increment", "state", "energy")),
]
RUNNERS = {name: (refuser or name, run) for name, refuser, run, _ in POINTS}


def assert_refused(record, refuser, run, inputs, out, text):
    stress, tangent, state, energy = out
    assert record.errstat == -2
    assert message() == (refuser.format(text=text) if "{text}" in refuser else f"{text} in {refuser}.")
    np.testing.assert_array_equal(stress, 0.0)
    if tangent is not None:
        np.testing.assert_array_equal(tangent, 0.0)
    if energy is not None:
        np.testing.assert_array_equal(energy, 0.0)
    if state is not None and getattr(run, "keeps_state", True):
        np.testing.assert_array_equal(state, inputs["state"][:len(state)])


@pytest.mark.parametrize("value", [np.nan, np.inf])
@pytest.mark.parametrize("name, kind", [(name, kind) for name, _, _, reads in POINTS for kind in reads])
def test_non_finite_input_is_refused(record, name, kind, value):
    refuser, run = RUNNERS[name]
    inputs = sound_inputs()
    inputs[kind][-1] = value if kind != "strain" else -value
    out = run(inputs)
    assert_refused(record, refuser, run, inputs, out, of_the_point(run, "Non-finite input"))


@pytest.mark.parametrize("ndi, ntens", [(2, 3), (3, 4), (3, 6)])
@pytest.mark.parametrize("name, props, reads", [
    ("umat_lamina", PLY, ALL),                                               # the components read in one pass
    ("umat_hail", np.array([70e3, 0.3]), ("stress", "increment", "state")),  # no total strain
])
def test_a_non_finite_value_anywhere_in_a_run_is_refused(record, name, props, reads, ndi, ntens):
    """Runs of odd and even length and an odd number of state variables: a
    value that is not finite at any place of any run refuses the point, and
    the same values all finite are taken."""
    nstatv = 15
    sound = sound_inputs(ntens)
    sound["state"] = np.linspace(0.1, 0.9, nstatv)

    def call(inputs):
        record.rsxerr(1)
        state = inputs["state"].copy()
        out = getattr(tl, name)(*umat_args(inputs["stress"].copy(), state, inputs["strain"], inputs["increment"], props,
                                 ndi=ndi))
        return out[0], out[2], state

    stress, _, _ = call(sound)
    assert record.errstat == 0 and stress.any()
    values = [np.nan, np.inf, -np.inf]
    for kind in reads:
        for place in range(len(sound[kind])):
            inputs = {k: v.copy() for k, v in sound.items()}
            inputs[kind][place] = values[place % 3]
            stress, tangent, state = call(inputs)
            assert (record.errstat, message()) == (-2, f"Non-finite input in {name}."), (kind, place)
            assert not stress.any() and not tangent.any()
            np.testing.assert_array_equal(state, inputs["state"])


@pytest.mark.parametrize("name", ["umat_krause", "umat_resin", "umat_prony", "umat_shokrieh", "vumat_cartesian"])
@pytest.mark.parametrize("dtime, text", [(-1.0, "Negative time increment"), (np.nan, "Non-finite input")])
def test_a_time_increment_that_runs_backwards_is_refused(record, name, dtime, text):
    """Before, umat_krause took dtime -1 silently and answered a stress of 7.55."""
    refuser, run = RUNNERS[name]
    inputs = sound_inputs()
    props = {"umat_krause": KRAUSE, "vumat_cartesian": CARTESIAN}.get(name, PLY)
    out = run(inputs, props=props, dtime=dtime)
    assert_refused(record, refuser, run, inputs, out, text)


@pytest.mark.parametrize("name", ["vumat_lamina", "vumat_sensor", "vumat_cartesian", "vumat_bogenfeld"])
@pytest.mark.parametrize("density", [0.0, -2.0])
def test_a_density_that_is_not_positive_is_refused(record, name, density):
    """Energies per unit mass would be infinite or of the wrong sign."""
    refuser, run = RUNNERS[name]
    inputs = sound_inputs()
    out = run(inputs, density=density)
    assert_refused(record, refuser, run, inputs, out, of_the_point(run, "Density not positive"))


@pytest.mark.parametrize("name, props, text", [
    ("umat_lamina", PLY[:3], "Unsupported number of properties"),
    ("umat_lamina", np.r_[PLY, 1.0], "Unsupported number of properties"),
    ("vumat_lamina", PLY[:4], "Unsupported number of properties"),
    ("umat_hyper", PLY[:3], "Unsupported number of properties"),
    ("umat_hyper", np.ones(20), "Unsupported number of properties"),      # a packed 6 x 6 triangle needs 21
    ("usermat_fiber", PLY[:6], "Unsupported number of properties"),
    ("umat_fiber", PLY, "umat_fiber: needs eleven properties and at most six stress components"),
])
def test_properties_without_elastic_constants_are_refused(record, name, props, text):
    refuser, run = RUNNERS[name]
    inputs = sound_inputs()
    stress, tangent, _, _ = run(inputs, props=props)
    assert record.errstat == -2
    assert message() == (text if name == "umat_fiber" else f"{text} in {refuser}.")
    assert np.isfinite(stress).all() and not stress.any()
    if tangent is not None:
        assert np.isfinite(tangent).all() and not tangent.any()


# --- every real input a point reads: properties, temperature and its increment ---------------------

HAIL = np.array([70e3, 0.3, 1.0, 100.0, 0.0, 150.0, 0.1])     # E, nu, plastic; two rows of the table
FIBRE = np.r_[PLY, 2000.0, 1200.0, 0.1]                       # twelve: the residual factor last
PRONY = np.r_[np.zeros(5), 8e3, 4e3, 7e3, 3e3, 2e3]            # no Prony terms: five constants
# routine, properties it reads (each finite set is taken), the place spoiled
PROPERTY_POINTS = [
    ("umat_lamina", PLY, 4), ("umat_hail", HAIL, 0), ("umat_resin", PLY, 8), ("umat_shokrieh", PLY, 2),
    ("umat_krause", KRAUSE, 10), ("umat_fiber", FIBRE, 11), ("umat_hyper", PLY, 6), ("umat_porosity", PLY, 1),
    ("umat_prony", PRONY, 7), ("usermat_fiber", PLY, 3), ("vumat_lamina", PLY, 8),
    ("vumat_cartesian", CARTESIAN, 20), ("vumat_bogenfeld", BOGENFELD, 28),
    ("umat_sensor", np.array([2.5, 1.5]), 1), ("vumat_sensor", np.array([2.5, 1.5]), 0),
]


@pytest.mark.parametrize("value", [np.nan, -np.inf])
@pytest.mark.parametrize("name, props, place", PROPERTY_POINTS, ids=[p[0] for p in PROPERTY_POINTS])
def test_a_property_that_is_not_finite_is_refused_by_its_place(record, name, props, place, value):
    """A NaN or infinite property used to give NaN stress and tangent with no record (or, in umat_resin and
    umat_shokrieh, a record that blamed a strength)."""
    refuser, run = RUNNERS[name]
    inputs = sound_inputs()
    spoiled = np.array(props, float)
    spoiled[place] = value
    out = run(inputs, props=spoiled)
    assert_refused(record, refuser, run, inputs, out, f"Non-finite property {place + 1}")
    assert record.errintv[0] == place + 1


@pytest.mark.parametrize("name, props", [
    ("umat_sensor", np.array([2.5, 1.5, np.nan])),     # three properties: none read
    ("vumat_sensor", np.array([np.nan])),
])
def test_properties_a_point_does_not_read_are_not_checked(record, name, props):
    _, run = RUNNERS[name]
    stress, _, _, _ = run(sound_inputs(), props=props)
    assert record.errstat == 0 and np.isfinite(stress).all() and stress.any()


def temperature_runner(routine, props):
    def run(temp, dtemp):
        state = np.full(NSTATV if routine != "umat_prony" else 600, 0.5)
        if routine == "umat_prony":
            state[:] = 0.0
        args = umat_args(np.ones(6), state.copy(), np.full(6, 1e-3), np.full(6, 1e-4), props, temp=temp, dtemp=dtemp)
        out = getattr(tl, routine)(*args)
        if routine == "umat_resin":
            return args[0], out[1], out[0], state
        return out[0], out[2], out[1], state
    return run


TWO_FIBRE_SETS = np.r_[PLY, 2000.0, 1200.0, 20.0, PLY, 1800.0, 1100.0, 80.0]    # sets at 20 and 80 degrees
TEMPERATURE_POINTS = [("umat_prony", PRONY), ("umat_resin", PLY), ("umat_shokrieh", PLY),
                      ("umat_fiber", TWO_FIBRE_SETS)]
TEMPERATURES = [(np.nan, 0.0, "Non-finite temperature"), (np.inf, 0.0, "Non-finite temperature")]
INCREMENTS = [(300.0, np.nan, "Non-finite temperature increment"), (300.0, -np.inf, "Non-finite temperature increment")]
TEMPERATURE_CASES = [(*point, *case) for point in TEMPERATURE_POINTS for case in TEMPERATURES] + \
                    [(*point, *case) for point in TEMPERATURE_POINTS[2:] for case in INCREMENTS]   # read by two


@pytest.mark.parametrize("name, props, temp, dtemp, text", TEMPERATURE_CASES)
def test_a_temperature_that_is_not_finite_is_refused(record, name, props, temp, dtemp, text):
    """umat_prony used to answer a NaN temperature with its glassy response, silently."""
    stress, tangent, state, state_in = temperature_runner(name, props)(temp, dtemp)
    assert (record.errstat, message()) == (-2, f"{text} in {name}.")
    assert not stress.any() and not tangent.any()
    np.testing.assert_array_equal(state, state_in)


def test_the_fibre_point_reads_its_temperature_only_between_two_sets(record):
    stress, _, _, _ = temperature_runner("umat_fiber", FIBRE)(np.nan, np.nan)
    assert record.errstat == 0 and np.isfinite(stress).all() and stress.any()


# --- a block with one bad point: the others as if alone ----------------------------------------------

# Long forms with strengths and toughnesses of a carbon/epoxy ply, so that the damage parts run on
# usual numbers (the all-ones forms above serve for refusals only).
CARTESIAN_PLY = np.r_[150e3, 10e3, 9e3, 5e3, 4.5e3, 3.5e3, 0.3, 0.28, 0.4, 2000.0, 50.0, 45.0, -1200.0, 200.0,
                      190.0, 80.0, 75.0, 60.0, 130e3, 9.5e3, 0.0, 0.0, 0.0, 0.0, 100.0, 50.0, 0.3, 4.0, 0.4,
                      0.0, 0.0, 0.0, 2, 2, 0, 0, 1, 1, 0]
BOGENFELD_PLY = np.r_[150e3, 10e3, 9e3, 5e3, 4.5e3, 3.5e3, 0.3, 0.28, 0.4, 2000.0, 50.0, 0.0, -1200.0, 200.0,
                      0.0, 80.0, 75.0, np.zeros(7), 100.0, 50.0, 0.3, 1.0, 0.8]
# routine, properties, what the routine reads per point, trailing arguments
BLOCK_POINTS = {
    "vumat_lamina": (PLY, ("stress", "increment", "energy", "density"), ()),
    "vumat_sensor": (np.array([2.5, 1.5]), ("stress", "increment", "energy", "density"), SENSOR_COLUMNS),
    "vumat_cartesian": (CARTESIAN_PLY, ("stress", "increment", "state", "energy", "density", "charlength"), ()),
    "vumat_bogenfeld": (BOGENFELD_PLY, ("stress", "increment", "state", "energy", "density", "charlength"), ()),
}


def block_inputs(nblock=3):
    """Points of their own, each with a strain increment that starts damage in the damage routines."""
    k = np.arange(1.0, nblock + 1.0)[:, None]
    increment = np.array([4e-3, -2e-3, 1e-3, 2e-3, -1e-3, 1.5e-3]) * k
    increment[:, 1] *= np.resize([-3.0, -1.5, -1.2], nblock)      # transverse tension
    state = np.zeros((nblock, NSTATV))
    state[:, 18] = 1.0                                    # an active point of the damage routines
    return dict(stress=np.array([10.0, -5.0, 2.0, 1.0, 0.5, -0.5]) * k, increment=increment, state=state,
                energy=3.0 * k[:, 0], density=1.5 * k[:, 0], charlength=np.array([1.0, 2.0, 0.5]) * k)


def run_block(name, inputs, rows, props=None, totaltime=1.0):
    own_props, _, last = BLOCK_POINTS[name]
    props = own_props if props is None else props
    nb, z = len(rows), np.zeros
    take = {key: np.ascontiguousarray(value[rows]) for key, value in inputs.items()}
    # the two elastic points take one length per point, and read none
    one_length = name in ("vumat_lamina", "vumat_sensor")
    lengths = take["charlength"][:, 0].copy() if one_length else take["charlength"]
    out = getattr(tl, name)(3, 3, 0, 0.5, totaltime, 1e-3, "POINT", z((nb, 3)), lengths, props, take["density"],
                            np.asfortranarray(take["increment"]), z((nb, 3)), z(nb), z((nb, 6)), z((nb, 9)),
                            z((nb, 1)), take["stress"], take["state"], take["energy"], z(nb), z(nb), z((nb, 6)),
                            z((nb, 9)), z((nb, 1)), *last)
    return out[1:5] if last else out     # stressnew, statenew, enerinternnew, enerinelasnew


BAD_VALUES = {"stress": [(np.nan, "Non-finite input")], "increment": [(np.inf, "Non-finite input")],
              "state": [(np.nan, "Non-finite input")], "energy": [(-np.inf, "Non-finite input")],
              "density": [(0.0, "Density not positive"), (-1.0, "Density not positive"), (np.nan, "Non-finite input")],
              "charlength": [(0.0, "Characteristic length not positive"),
                             (-0.5, "Characteristic length not positive"),
                             (np.nan, "Non-finite characteristic length")]}
BLOCK_CASES = [(name, kind, value, text) for name, (_, reads, _) in BLOCK_POINTS.items() for kind in reads
               for value, text in BAD_VALUES[kind]]


@pytest.mark.parametrize("name, kind, value, text", BLOCK_CASES)
def test_one_bad_point_leaves_its_neighbours_as_if_alone(record, name, kind, value, text):
    """The whole block used to be refused (zero stress; zero state in vumat_lamina and vumat_sensor) for
    one point's bad value; now only that point is: zero stress and energies, its state as it came."""
    inputs = block_inputs()
    bad = {key: value_.copy() for key, value_ in inputs.items()}
    place = (1, -1) if bad[kind].ndim == 2 else 1
    bad[kind][place] = value
    stress, state, enerintern, enerinelas = run_block(name, bad, [0, 1, 2])
    assert (record.errstat, message()) == (-2, f"{text} at point 2 in {name}.")
    assert record.errintv[0] == 2                          # the point refused
    assert not stress[1].any() and enerintern[1] == 0.0 and enerinelas[1] == 0.0
    np.testing.assert_array_equal(state[1], bad["state"][1])
    record.rsxerr(1)
    alone = run_block(name, inputs, [0, 2])
    assert record.errstat == 0
    for got, want in zip((stress, state, enerintern, enerinelas), alone):
        np.testing.assert_allclose(got[[0, 2]], want, rtol=1e-14, atol=1e-300)
    assert np.isfinite(stress).all()


def test_every_point_bad_refuses_the_block_point_by_point(record):
    inputs = block_inputs()
    inputs["density"][:] = 0.0
    stress, state, enerintern, _ = run_block("vumat_cartesian", inputs, [0, 1, 2])
    assert record.errstat == -2 and record.errintv[0] == 1
    assert not stress.any() and not enerintern.any()
    np.testing.assert_array_equal(state, inputs["state"])


@pytest.mark.parametrize("name", list(BLOCK_POINTS))
@pytest.mark.parametrize("nblock, bad_rows", [(5, (2, 4)), (1200, (1186, 1199))])
def test_a_block_refusal_names_its_first_refused_point(record, name, nblock, bad_rows):
    """The message named only the routine; an analyst could not find the element. It names the first refused
    point by its row in the block, counted from 1 (the record's first integer too), within the record's 80
    characters; the second bad point is refused as well, unnamed."""
    inputs = block_inputs()
    rows = np.arange(nblock) % 3
    bad = {key: np.ascontiguousarray(value[rows]) for key, value in inputs.items()}
    for row in bad_rows:
        bad["stress"][row, 0] = np.nan
    stress = run_block(name, bad, np.arange(nblock))[0]
    first = bad_rows[0] + 1
    expected = f"Non-finite input at point {first} in {name}."
    assert len(expected) <= 80
    assert (record.errstat, message(), record.errintv[0]) == (-2, expected, first)
    assert not stress[list(bad_rows)].any() and stress[0].any()


@pytest.mark.parametrize("name", ["vumat_cartesian", "vumat_bogenfeld"])
def test_lengths_are_checked_only_where_the_update_reads_them(record, name):
    """The first call (totaltime 0) of the continuum damage point and the elastic forms of the action-plane
    point read no crack-band length."""
    inputs = block_inputs()
    inputs["charlength"][1, 2] = 0.0
    if name == "vumat_cartesian":
        stress = run_block(name, inputs, [0, 1, 2], totaltime=0.0)[0]
    else:
        stress = run_block(name, inputs, [0, 1, 2], props=BLOCK_POINTS[name][0][:9])[0]
    assert record.errstat == 0 and stress[1].any()


@pytest.mark.parametrize("name", ["vumat_lamina", "vumat_cartesian"])
def test_a_bad_property_refuses_the_whole_block(record, name):
    """Properties are shared by the block."""
    spoiled = BLOCK_POINTS[name][0].copy()
    spoiled[1] = np.nan
    inputs = block_inputs()
    stress, state, enerintern, _ = run_block(name, inputs, [0, 1, 2], props=spoiled)
    assert (record.errstat, message()) == (-2, f"Non-finite property 2 in {name}.")
    assert not stress.any() and not enerintern.any()
    np.testing.assert_array_equal(state, inputs["state"])


@pytest.mark.parametrize("kind", ["stress", "increment", "state"])
def test_the_peridigm_forwarder_refuses_only_the_bad_point(record, kind):
    inputs = block_inputs()
    bad = {key: value.copy() for key, value in inputs.items()}
    bad[kind][1, 0] = np.nan

    def call(d, rows):
        return tl.upermat_lamina(d["stress"][rows], d["state"][rows], d["increment"][rows], PLY, 0.0, 1.0, 1e-3, 1,
                                 3, 3)

    stress, state = call(bad, [0, 1, 2])
    assert (record.errstat, message()) == (
        -2, "upermat_lamina: Non-finite input at point 2 in abq_umat_to_peridigm_upermat.")
    assert not stress[1].any()
    np.testing.assert_array_equal(state[1], bad["state"][1])
    record.rsxerr(1)
    alone_stress, alone_state = call(inputs, [0, 2])
    np.testing.assert_allclose(stress[[0, 2]], alone_stress, rtol=1e-14)
    np.testing.assert_allclose(state[[0, 2]], alone_state, rtol=1e-14)


# --- constants a point takes from the material record, values it copies from the impactor -------------

@pytest.fixture
def ply_in_record():
    """Ply 1 of section 2 of the material record holds PLY; the states below name it."""
    md = _qwelta.materialdata
    _qwelta.datahandling.deallocall()
    pe = np.zeros((9, 1, 2), order="F")
    pe[:, 0, 1] = PLY
    md.peprops = pe
    yield md
    _qwelta.datahandling.deallocall()


@pytest.mark.parametrize("value", [np.nan, -np.inf])
@pytest.mark.parametrize("place", [0, 3, 8])
@pytest.mark.parametrize("name", ["umat_lamina", "umat_hyper", "vumat_bogenfeld"])
def test_a_record_constant_that_is_not_finite_is_refused_by_its_place(record, ply_in_record, name, place, value):
    """A one-value property vector takes the constants of the ply and section the state names; set from
    Python they can be anything. Finite, they answer as the same constants given as properties; a NaN or
    infinite one is refused as a property is (it gave NaN stress and tangent with no record)."""
    refuser, run = RUNNERS[name]
    inputs = sound_inputs()
    inputs["state"][20:22] = (1.0, 2.0)
    from_props = run(inputs, props=PLY)
    from_record = run(inputs, props=np.array([1.0]))
    assert record.errstat == 0
    np.testing.assert_allclose(from_record[0], from_props[0], rtol=1e-12)
    spoiled = ply_in_record.peprops.copy()
    spoiled[place, 0, 1] = value
    ply_in_record.peprops = spoiled
    out = run(inputs, props=np.array([1.0]))
    assert_refused(record, refuser, run, inputs, out, f"Non-finite material constant {place + 1}")
    assert record.errintv[0] == place + 1


def sensor_runner(name, stepid, cprops):
    columns = (stepid, cprops, np.arange(101.0, 113.0))
    if name == "umat_sensor":
        return implicit(tl.umat_sensor, tail=slice(-2), last=(2, *columns), keeps_state=False)
    return explicit(tl.vumat_sensor, np.array([2.5, 1.5]), last=columns, keeps_state=False)


@pytest.mark.parametrize("stepid, row, copied", [
    (3, 1, True), (3, 3, True), (3, 4, True), (3, 6, True),   # an impact step copies rows 1-6
    (2, 4, True), (2, 2, False),                              # other steps rows 4-6 only
    (3, 7, False), (3, 20, False),
])
@pytest.mark.parametrize("name", ["umat_sensor", "vumat_sensor"])
def test_an_impactor_value_a_sensor_copies_must_be_finite(record, name, stepid, row, copied):
    """The sensors copy rows of the impactor's column into their state; a NaN there used to go into the state
    unrecorded. It is refused as a property is (shared by the whole block); rows not copied are not read."""
    cprops = np.arange(1.0, 21.0)
    cprops[row - 1] = np.nan
    run = sensor_runner(name, stepid, cprops)
    inputs = sound_inputs()
    out = run(inputs)
    if copied:
        assert_refused(record, name, run, inputs, out, f"Non-finite impactor value {row}")
        assert record.errintv[0] == row
    else:
        stress, _, state, _ = out
        assert record.errstat == 0 and stress.any() and np.isfinite(stress).all() and np.isfinite(state).all()


# --- every refusal of an explicit point names it in full -------------------------------------------------

def explicit_refusal(name, ndir=3, nshr=3, nstatev=NSTATV, props=None, charlength=1.0):
    """One point of an explicit routine, past its first call; the message it records."""
    ntens, z = ndir + nshr, np.zeros
    props = {"vumat_lamina": PLY, "vumat_sensor": np.array([2.5, 1.5]), "vumat_cartesian": CARTESIAN_PLY,
             "vumat_bogenfeld": BOGENFELD_PLY}[name] if props is None else props
    lengths = np.full((1, 3), charlength) if name in ("vumat_cartesian", "vumat_bogenfeld") else np.ones(1)
    state = np.zeros((1, nstatev))
    last = SENSOR_COLUMNS if name == "vumat_sensor" else ()
    getattr(tl, name)(ndir, nshr, 0, 0.5, 1.0, 1e-3, "POINT", z((1, 3)), lengths, props, np.ones(1),
                      np.full((1, ntens), 1e-4), z((1, nshr)), z(1), z((1, ntens)), z((1, ndir + 2 * nshr)),
                      z((1, 1)), z((1, ntens)), state, z(1), z(1), z(1), z((1, ntens)), z((1, ndir + 2 * nshr)),
                      z((1, 1)), *last)
    return message()


@pytest.mark.parametrize("name, kwargs, text", [
    ("vumat_cartesian", dict(nstatev=81), "Unsupported block, state or property size"),
    ("vumat_cartesian", dict(props=CARTESIAN_PLY[:38]), "Unsupported block, state or property size"),
    ("vumat_cartesian", dict(ndir=3, nshr=1), "Unsupported block, state or property size"),
    ("vumat_cartesian", dict(props=np.zeros(39)), "No material data in the properties"),
    ("vumat_bogenfeld", dict(nstatev=46), "Unsupported block, state or property size"),
    ("vumat_bogenfeld", dict(props=BOGENFELD_PLY[:28]), "Unsupported block, state or property size"),
    ("vumat_bogenfeld", dict(charlength=0.0), "Characteristic length not positive at point 1"),
    ("vumat_bogenfeld", dict(charlength=np.nan), "Non-finite characteristic length at point 1"),
    ("vumat_bogenfeld", dict(ndir=4), "Unsupported stress components"),
    ("vumat_lamina", dict(props=PLY[:4]), "Unsupported number of properties"),
    ("vumat_lamina", dict(props=np.zeros(9)), "No material data in the properties"),
    ("vumat_sensor", dict(ndir=3, nshr=4), "Unsupported stress components"),
])
def test_every_refusal_of_an_explicit_point_names_it_in_full(record, name, kwargs, text):
    """The record keeps 80 characters: the action-plane routine's size refusal ran past them and lost its
    end ("...in the explicit action-plane damage routi"), the continuum damage routine's too."""
    expected = f"{text} in {name}."
    assert len(expected) <= 80
    assert explicit_refusal(name, **kwargs) == expected
    assert record.errstat == -2
