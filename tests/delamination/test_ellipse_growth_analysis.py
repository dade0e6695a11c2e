"""The whole growth analysis of an elliptical delamination: linear buckling
of the sublaminate, load steps, growth and the size limits."""
import numpy as np
import pytest

import _qwelta
from ellipse_support import recorded
from ritz_support import abd as ritz_abd, ritz_buckling

dg8 = _qwelta.dg8

# Carbon/epoxy in N and mm: E1, E2, E3, nu12, nu13, nu23, G12, G13, G23.
PLY = np.array([148e3, 9.65e3, 9.65e3, 0.3, 0.3, 0.45, 4.55e3, 4.55e3, 3.33e3])
PLYELASTIC = np.tile(PLY.reshape(9, 1), (1, 4))
ANGLES = np.array([0.0, 90.0, 0.0, 90.0])
THICKNESS = np.full(4, 0.125)
CIRCLE = np.array([10.0, 10.0, 0.0])
COMPRESSION = np.array([-1.0, 0.0, 0.0])


def analyse(limstrain=(0.0, 0.01), relstrain=COMPRESSION, delamination=CIRCLE, sublamstack=(3, 4), gamma=1e9,
            width=100.0, radius=40.0, ninc=40, nprec=8, thickness=THICKNESS, orientation=ANGLES, **kw):
    return dg8.delaminationgrowthanalysis(np.asarray(limstrain, float), np.asarray(relstrain, float), PLYELASTIC,
                                          orientation, thickness, np.asarray(delamination, float),
                                          np.asarray(sublamstack, np.int32), 1e4, gamma, width, radius, ninc, nprec,
                                          **kw)


def linear_buckling(relstrain=COMPRESSION, delamination=CIRCLE):
    eps, _, _ = _qwelta.sublaminate.getsublambucklingstrain(np.asarray(delamination, float), relstrain,
                                                            PLYELASTIC[:, 2:], ANGLES[2:], THICKNESS[2:], 1)
    return eps


def mirrored(limstrain, relstrain):
    """The same load, nominal strain and ratio both negated."""
    return tuple(-np.asarray(limstrain, float)), -np.asarray(relstrain, float)


AWAY_FROM_BUCKLING = "Error: The load does not run towards buckling in DelaminationGrowthAnalysis!"
NO_LOAD_STEP = "Error: Eps_End not above Eps_Start in DelaminationGrowthAnalysis!"
NO_RATIO = "Error: Zero or undefined load ratio in DelaminationGrowthAnalysis!"


@pytest.mark.parametrize("limstrain, relstrain, message", [
    ((0.0, 0.01), (1.0, 0.0, 0.0), AWAY_FROM_BUCKLING),      # tension does not buckle the sublaminate
    ((0.01, 0.005), (-0.5, 0.0, 0.0), AWAY_FROM_BUCKLING),   # compression being taken off
    ((0.01, 0.01), (-0.5, 0.0, 0.0), NO_LOAD_STEP),
    ((0.0, 0.01), (0.0, 0.0, 0.0), NO_RATIO),
    ((0.0, 0.01), (np.nan, 0.0, 0.0), NO_RATIO),
])
@pytest.mark.parametrize("form", ["as written", "mirrored"])
def test_a_load_that_cannot_buckle_the_sublaminate_is_refused_in_either_sign_form(limstrain, relstrain, message,
                                                                                 form):
    if form == "mirrored":
        limstrain, relstrain = mirrored(limstrain, relstrain)
    success, strains = analyse(limstrain=limstrain, relstrain=np.asarray(relstrain, float))
    assert success == 0.0 and not strains.any()
    assert recorded() == (-2, message)


# Loads written with a rising nominal strain; the mirrored form writes compression as a falling negative strain.
SIGN_FORM_LOADS = {
    "compression, growth": dict(limstrain=(0.0, 0.02), relstrain=(-1.0, 0.0, 0.0), gamma=0.2, width=21.0),
    "compression from a pre-strain": dict(limstrain=(0.0002, 0.01), relstrain=(-1.0, 0.0, 0.0)),
    "mixed load, turned ellipse": dict(limstrain=(0.0, 0.01), relstrain=(-1.0, 0.3, -0.2),
                                       delamination=(12.0, 8.0, 30.0)),
}


@pytest.mark.parametrize("load", SIGN_FORM_LOADS.values(), ids=SIGN_FORM_LOADS.keys())
def test_both_sign_forms_of_a_load_give_the_same_strains(load):
    rising = analyse(**{**load, "relstrain": np.asarray(load["relstrain"], float)})
    assert recorded()[0] == 0
    limstrain, relstrain = mirrored(load["limstrain"], load["relstrain"])
    falling = analyse(**{**load, "limstrain": limstrain, "relstrain": relstrain})
    assert recorded()[0] == 0
    assert rising[0] == falling[0] == 1.0
    # Negating both factors is exact, so the loads epsilon * relstrain of the two forms are the same numbers; the
    # strains may differ by rounding only.
    np.testing.assert_allclose(falling[1], rising[1], rtol=1e-12, atol=0.0)
    assert rising[1][1] < rising[1][0] < 0.0   # buckled past the linear buckling strain, in compression
    if load.get("gamma"):
        assert rising[1][2] < rising[1][1]


NOTHING_FOUND = "delaminationgrowthanalysis: Note: Neither buckling nor growth up to Eps_End!"


@pytest.mark.parametrize("limstrain, relstrain, ninc", [
    ((0.0, 0.0003), (-1.0, 0.0, 0.0), 40),     # the range ends below the linear buckling strain 5.03e-4
    ((0.0, -0.0003), (1.0, 0.0, 0.0), 40),     # the same, compression written negative
    ((0.0, 0.01), (-1.0, 0.0, 0.0), 4),        # four steps: the step control sees buckling from the sixth on
    ((0.01, 0.005), (1.0, 0.0, 0.0), 40),      # tension being taken off
])
def test_a_run_that_finds_nothing_is_not_reported_completed(limstrain, relstrain, ninc):
    relstrain = np.asarray(relstrain, float)
    success, strains = analyse(limstrain=limstrain, relstrain=relstrain, ninc=ninc)
    assert success == 0.0
    assert recorded() == (-1, NOTHING_FOUND)
    # The linear buckling strain of the compressive direction, as an x-strain.
    np.testing.assert_array_equal(strains, [-linear_buckling(np.array([-1.0, 0.0, 0.0])), 0.0, 0.0])


@pytest.mark.parametrize("form", ["as written", "mirrored"])
def test_a_load_without_x_strain_notes_that_its_strains_are_zero(form):
    limstrain, relstrain = (0.0, 0.01), np.array([0.0, -1.0, 0.0])   # compression along y
    if form == "mirrored":
        limstrain, relstrain = mirrored(limstrain, relstrain)
    success, strains = analyse(limstrain=limstrain, relstrain=relstrain)
    assert success == 1.0 and not strains.any()
    assert recorded() == (-1, "delaminationgrowthanalysis: Note: Zero relstrain(1): the x-strains are all zero!")


def test_compression_buckles_the_sublaminate_without_growth_below_the_critical_rate():
    success, strains = analyse()
    assert success == 1.0 and recorded()[0] == 0
    assert strains[0] == -linear_buckling()
    assert strains[1] <= -5 * 0.01 / 40 < strains[0]   # found from the sixth load step on, past the linear strain
    assert strains[2] == 0.0


def test_too_coarse_load_steps_end_without_convergence():
    success, strains = analyse(ninc=3)
    assert success == -1.0
    assert recorded() == (-2, "delaminationgrowthanalysis: Error: No convergence in load increment iteration!")
    assert strains[0] == -linear_buckling()


def test_twenty_load_steps_converge():
    # Steps of 0.0005, each as large as the linear buckling strain.
    success, strains = analyse(ninc=20)
    assert success == 1.0 and recorded()[0] == 0
    assert strains[1] < strains[0] < 0.0


# Four isotropic plies (E 70000, nu 0.3), the sublaminate plies 1-2 of 0.125 over a circle of radius 10.
E_ISO, NU_ISO, R_ISO, H_ISO = 70000.0, 0.3, 10.0, 0.25
ISO_PLY = np.array([E_ISO] * 3 + [NU_ISO] * 3 + [E_ISO / (2 * (1 + NU_ISO))] * 3)
J11_SQUARED = 3.8317059702075125 ** 2     # the clamped circle: N = j11^2 D / R^2 under an equal biaxial force


def isotropic_run(relstrain):
    return dg8.delaminationgrowthanalysis(np.array([0.0, 0.02]), relstrain, np.tile(ISO_PLY.reshape(9, 1), (1, 4)),
                                          np.zeros(4), np.full(4, 0.125), np.array([R_ISO, R_ISO, 0.0]),
                                          np.array([1, 2], np.int32), 1e4, 1e9, 1000.0, 40.0, 400, 8)


def ritz_x_strain(nglob):
    """The x-strain a11 / lambda of the six-term Ritz series written in the tests, for the membrane force nglob."""
    return ritz_buckling([ISO_PLY, ISO_PLY], [0.0, 0.0], [0.125, 0.125], R_ISO, R_ISO, 0.0, nglob, 1)[0]


@pytest.mark.parametrize("relstrain, entries, strain_load", [
    ((-1.0, -1.0, 0.0), (-8.414e-4, -7.0e-4), -5.890e-4),
    ((-1.0, 0.0, 0.0), (-1.5714e-3, -1.35e-3), -1.1533e-3),
], ids=["equibiaxial", "uniaxial strain"])
def test_the_first_strain_is_the_buckling_strain_of_a_force_along_relstrain(relstrain, entries, strain_load):
    """Entry 1 reads relstrain as a membrane force: a11 Nx of the force (Nx, Ny, Nxy) along relstrain at which the
    sublaminate buckles linearly. Entries 2 and 3 are x-strains of the strain load, which buckles linearly at
    another strain, so the run's own buckling strain (entry 2) lies below entry 1 here."""
    relstrain = np.array(relstrain)
    success, strains = isotropic_run(relstrain)
    assert success == 1.0 and recorded()[0] == 0
    np.testing.assert_allclose(strains[:2], entries, rtol=1e-4, atol=0.0)      # the reference's figures
    assert strains[2] == 0.0
    # The force reading, against the Ritz series written in the tests.
    assert strains[0] == pytest.approx(relstrain[0] * ritz_x_strain(relstrain), rel=1e-8)
    # The linear buckling strain of the strain load: the force A * relstrain of the sublaminate's membrane
    # stiffness A, its x-strain relstrain(1) / lambda = relstrain(1) * nx * h.
    a = ritz_abd([ISO_PLY, ISO_PLY], [0.0, 0.0], [0.125, 0.125])[:3, :3]
    a11 = np.linalg.inv(a)[0, 0]
    linear = relstrain[0] * ritz_x_strain(a @ relstrain) / a11
    _, nx, _ = _qwelta.sublaminate.getsublambucklingstrain(np.array([R_ISO, R_ISO, 0.0]), a @ relstrain,
                                                          np.tile(ISO_PLY.reshape(9, 1), (1, 2)), np.zeros(2),
                                                          np.full(2, 0.125), 1)
    assert relstrain[0] * nx * H_ISO == pytest.approx(linear, rel=1e-8) == pytest.approx(strain_load, rel=1e-4)
    assert strains[0] < strains[1] < linear < 0.0
    if relstrain[1] == relstrain[0]:
        # The clamped circle in closed form (the six-term series lies 0.13 % above it): under the equal biaxial
        # force a11 N = N / (E h); under the equal biaxial strain (1 - nu) N / (E h).
        d = E_ISO * H_ISO ** 3 / (12 * (1 - NU_ISO ** 2))
        force = J11_SQUARED * d / R_ISO ** 2
        assert strains[0] == pytest.approx(-force / (E_ISO * H_ISO), rel=2e-3)
        assert linear == pytest.approx(-(1 - NU_ISO) * force / (E_ISO * H_ISO), rel=2e-3)
        assert linear == pytest.approx((1 - NU_ISO) * strains[0], rel=1e-8)


# A 16-ply quasi-isotropic laminate [0/45/-45/90]2s with delaminations under its top one, two and three plies, in
# three unit systems: lengths (relative to millimetres) and stresses (relative to megapascals). The contact
# stiffness is a stress per length and the critical energy release rate a stress times a length.
LAMINATE = np.array([0.0, 45.0, -45.0, 90.0] * 2 + [90.0, -45.0, 45.0, 0.0] * 2)
UNITS = {"mm/MPa": (1.0, 1.0), "m/Pa": (1e-3, 1e6), "um/kPa": (1e3, 1e3)}
SUBLAMINATES = [(15, 16), (14, 16), (13, 16)]
DELAMINATIONS = [(10.0, 10.0, 0.0), (15.0, 8.0, 30.0), (12.0, 12.0, 45.0)]


def analyse_laminate(stack, delamination, length, stress):
    ply = PLY.copy()
    ply[[0, 1, 2, 6, 7, 8]] *= stress
    a, b, angle = delamination
    return dg8.delaminationgrowthanalysis(
        np.array([0.0, 0.012]), COMPRESSION, np.tile(ply.reshape(9, 1), (1, 16)), LAMINATE,
        np.full(16, 0.125 * length), np.array([a * length, b * length, angle]), np.array(stack, np.int32),
        1e4 * stress / length, 0.2 * stress * length, 100.0 * length, 1.05 * max(a, b) * length, 40, 8)


@pytest.mark.parametrize("delamination", DELAMINATIONS)
@pytest.mark.parametrize("stack", SUBLAMINATES)
def test_the_same_laminate_grows_alike_in_every_unit_system(stack, delamination, record):
    found = {}
    for units, (length, stress) in UNITS.items():
        success, strains = analyse_laminate(stack, delamination, length, stress)
        assert (success, int(record.errstat)) == (1.0, 0), units
        found[units] = strains
    reference = found["mm/MPa"]
    # Buckled past the linear buckling strain, then grown.
    assert reference[2] < reference[1] < 0.0 and reference[0] < 0.0
    for units, strains in found.items():
        np.testing.assert_allclose(strains, reference, rtol=1e-9, err_msg=units)


def test_growth_starts_later_for_a_tougher_interface_and_ends_at_the_laminate_width():
    onset = []
    for gamma in (0.05, 0.1, 0.2):
        success, strains = analyse(gamma=gamma, width=21.0)
        assert success == 1.0 and recorded()[0] == 0
        assert strains[2] < strains[1] < 0.0
        onset.append(strains[2])
    assert onset[0] > onset[1] > onset[2]


def test_an_unconverged_growth_step_ends_only_the_growth_loop():
    success, strains = analyse(gamma=0.5, width=21.0)
    assert success == -3.0
    assert recorded() == (-2, "delaminationgrowthanalysis: Error: No convergence in delamination grow loop!")
    assert strains[2] < strains[1] < 0.0


def test_growth_ends_at_the_largest_semi_axis_with_success():
    success, strains = analyse(gamma=-1.0, radius=10.005)
    assert success == 1.0 and recorded()[0] == 0
    assert strains[1] == 0.0 and strains[2] == 0.0


@pytest.mark.parametrize("stack", [(0, 2), (3, 5), (3, 2), (-7, 4)])
def test_a_sublaminate_outside_the_laminate_is_refused(stack):
    success, strains = analyse(sublamstack=stack)
    assert success == 0.0 and not strains.any()
    assert recorded() == (-2, "Error: Sublaminate plies out of range in DelaminationGrowthAnalysis!")


@pytest.mark.parametrize("change", [
    dict(ninc=0), dict(ninc=-3),
    dict(limstrain=(0.0, np.nan)), dict(limstrain=(np.nan, 0.01)), dict(limstrain=(0.0, np.inf)),
    dict(limstrain=(-np.inf, 0.01)), dict(limstrain=(0.01, np.nan)),
])
def test_unusable_increments_or_strain_limits_are_refused_before_any_step(change):
    success, strains = analyse(**change)
    assert success == 0.0 and not strains.any()
    assert recorded() == (-2, "Error: Unusable load increments or strain limits in DelaminationGrowthAnalysis!")


def test_nplies_beyond_the_arrays_is_an_argument_error():
    with pytest.raises(_qwelta.__qwelta_error):
        analyse(nplies=5)


@pytest.mark.parametrize("ply, bad", [(3, -0.125), (4, np.nan)])
def test_a_negative_or_non_finite_sublaminate_ply_thickness_is_refused(ply, bad):
    """Formerly "The load does not run towards buckling!" (or success with zero strains for a ply outside
    it): refused naming the ply by its place in the whole list. A ply outside the sublaminate is not read."""
    thickness = THICKNESS.copy()
    thickness[ply - 1] = bad
    success, strains = analyse(thickness=thickness)
    assert success == 0.0 and not strains.any()
    assert recorded() == (-2, f"Thickness of ply {ply} < 0 or not finite, called by delaminationgrowthanalysis.")
    _qwelta.errorhandling.rsxerr(1)
    thickness = THICKNESS.copy()
    thickness[0] = bad                               # below the sublaminate (3, 4)
    outside = analyse(thickness=thickness)
    assert recorded()[0] == 0
    np.testing.assert_allclose(outside[1], analyse()[1], rtol=1e-15, atol=0.0)


def test_a_non_finite_sublaminate_ply_angle_is_refused():
    angles = np.array(ANGLES, float)
    angles[3] = np.nan
    success, strains = analyse(orientation=angles)
    assert success == 0.0 and not strains.any()
    assert recorded() == (-2, "Angle of ply 4 not finite, called by delaminationgrowthanalysis.")


@pytest.mark.parametrize("bad", [np.nan, np.inf, -np.inf])
@pytest.mark.parametrize("argument", ["gamma", "width", "radius"])
def test_a_critical_rate_or_size_limit_that_is_not_finite_is_refused(argument, bad):
    """They are only compared with: a NaN or infinite one let the run complete with errstat 0
    (growth never, or without end up to the other limits)."""
    success, strains = analyse(**{argument: bad})
    assert success == 0.0 and not strains.any()
    assert recorded() == (-2, f"{argument} not finite in DelaminationGrowthAnalysis.")


# A 16-ply [45/0/-45/90/45/0/-45/90]s laminate whose three lowest plies carry a delamination 10 x 8 that grows.
FINE_PLY = np.array([140e3, 9e3, 9e3, 0.3, 0.3, 0.45, 4.6e3, 4.6e3, 3.1e3])
FINE_ANGLES = np.array([45, 0, -45, 90, 45, 0, -45, 90] * 2, float)
FINE_ANGLES[8:] = FINE_ANGLES[7::-1]


def fine_run(ninc, plyelastic=None):
    plyelastic = np.tile(FINE_PLY.reshape(9, 1), (1, 16)) if plyelastic is None else plyelastic
    return dg8.delaminationgrowthanalysis(np.array([0.0, 0.01]), COMPRESSION, plyelastic, FINE_ANGLES,
                                          np.full(16, 0.125), np.array([10.0, 8.0, 0.0]), np.array([1, 3], np.int32),
                                          1e5, 0.3, 100.0, 40.0, ninc, 20)


def test_the_growth_strain_does_not_depend_on_how_finely_the_load_is_stepped():
    """From 2000 increments on, the step control once took the noise of deflection steps at the solver's
    tolerance for buckling, below the linear buckling strain, and the unperturbed sublaminate went back to the
    flat state: success -2, "trivial solution". The growth strain converges with the increments; the run cut
    into 400 to 6400 increments gives it within 0.5 %, each completed with an empty record."""
    growth = {}
    for ninc in (400, 1600, 3200, 6400):
        success, strains = fine_run(ninc)
        assert (success, recorded()[0]) == (1.0, 0)
        growth[ninc] = strains[2]
        # the linear buckling strain of the sublaminate, independent of the steps; growth far beyond it
        assert strains[0] == pytest.approx(-0.001458, rel=1e-3)
        assert strains[2] < 3.5 * strains[0]
    values = np.array(list(growth.values()))
    assert np.ptp(values) <= 5e-3 * np.abs(values).min()


@pytest.mark.parametrize("entry, value", [(0, 0.0), (0, -140e3), (6, 0.0), (3, 4.0)])
def test_ply_constants_without_a_stiffness_are_refused_in_the_name_of_the_analysis(entry, value):
    """Zero constants were refused by an inner stiffness routine ("... in GetReducedBendingStiffness"), a zero
    or negative modulus by what the arithmetic gave; nu12 = 4 makes the plane-stress stiffness indefinite."""
    plyelastic = np.tile(FINE_PLY.reshape(9, 1), (1, 16))
    plyelastic[entry, 1] = value
    success, strains = fine_run(40, plyelastic)
    assert success == 0.0 and not strains.any()
    assert recorded() == (-2, "plyelastic(:,2) not positive definite in DelaminationGrowthAnalysis")


def test_a_delamination_that_is_not_finite_is_refused_in_the_name_of_the_analysis():
    success, strains = analyse(delamination=(10.0, np.nan, 0.0))
    assert success == 0.0 and not strains.any()
    assert recorded() == (-2, "delamination(2) not a finite number in DelaminationGrowthAnalysis")
