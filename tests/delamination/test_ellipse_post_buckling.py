"""Newton-Raphson solve of the post-buckling state of a circular delamination
and the energy release rates of growth along its semi-axes."""
import numpy as np
import pytest

import _qwelta
from ellipse_support import recorded

dg8 = _qwelta.dg8


def isotropic_abd(e=1.0, nu=0.3, h=0.05):
    q = e / (1 - nu**2) * np.array([[1, nu, 0], [nu, 1, 0], [0, 0, (1 - nu) / 2]])
    abd = np.zeros((6, 6))
    abd[:3, :3], abd[3:, 3:] = q * h, q * h**3 / 12
    return abd


ABD = isotropic_abd()
BIAXIAL = np.array([-1.0, -1.0, 0.0])   # equibiaxial compression; linear buckling near 0.0031
G0 = 0.5 * BIAXIAL @ ABD[:3, :3] @ BIAXIAL
KMD, NK, EPSB = 100.0, 10, 0.003
START = np.array([0, 0, 0, 0, 0.1, 0, 0, 0.0])


def solve(sol, epsnom, maxiter, a=1.0, b=1.0, tol=1e-15, w=1):
    return dg8.newtonraphson8(sol, a, b, KMD, G0, epsnom, EPSB, BIAXIAL, ABD, tol, maxiter, NK, w)


def test_buckled_circle_is_a_symmetric_equilibrium_below_the_flat_energy():
    sol, nrerr = solve(START, 0.008, 100)
    assert nrerr < 1e-15
    fp, _ = dg8.getfdf8(sol, 0.008 * BIAXIAL, G0, EPSB, 1.0, 1.0, KMD, ABD, NK, 1)
    assert np.abs(fp).max() < 1e-15
    assert sol[4] > 0.05                                   # lifted off the base
    assert sol[5] == pytest.approx(sol[6], rel=1e-10)      # r2 = r3 on a circle under equibiaxial load
    assert sol[2] == pytest.approx(0.0, abs=1e-15) and sol[1] == pytest.approx(0.0, abs=1e-15)
    assert dg8.getstrainenergy8(sol, 0.008 * BIAXIAL, 1.0, 1.0, ABD) < dg8.getstrainenergy8(
        np.zeros(8), 0.008 * BIAXIAL, 1.0, 1.0, ABD)


def test_no_iteration_returns_the_start_unchanged():
    sol, nrerr = solve(START, 0.008, 0)
    np.testing.assert_array_equal(sol, START)
    assert nrerr == 0.0
    solve(START, 0.008, -5)
    assert recorded()[0] == 0


def test_iteration_stops_at_the_first_step_below_the_tolerance():
    runs = [solve(START, 0.008, n, tol=1e-12) for n in range(1, 40)]
    first = next(n for n, (_, e) in enumerate(runs, 1) if e < 1e-12)
    assert first > 2 and all(e >= 1e-12 for _, e in runs[:first - 1])
    sol, nrerr = solve(START, 0.008, 100, tol=1e-12)
    np.testing.assert_array_equal(sol, runs[first - 1][0])
    assert nrerr == runs[first - 1][1]


def test_the_start_array_is_kept_unless_overwritten():
    start = START.copy()
    solve(start, 0.008, 20)
    np.testing.assert_array_equal(start, START)
    sol, _ = dg8.newtonraphson8(start, 1.0, 1.0, KMD, G0, 0.008, EPSB, BIAXIAL, ABD, 1e-15, 20, NK, 1,
                                overwrite_sol=True)
    np.testing.assert_array_equal(start, sol)


def rate(vec, epsnom, *extra, a=1.0, b=1.0, w=1):
    return dg8.getenergyreleaserate8(vec, a, b, KMD, G0, epsnom, EPSB, BIAXIAL, ABD, NK, w, *extra)


def test_zero_load_releases_nothing_and_a_tie_grows_a():
    assert rate(np.zeros(8), 0.0) == (0.0, 1.001, 1.0)
    assert recorded()[0] == 0


def test_flat_membrane_releases_only_the_finite_difference_remainder():
    # Unbuckled: Pi = pi a b g1, so both rates are g1 (1 - 1.00001^-2).
    epsnom = 0.001
    g1 = epsnom**2 * G0
    serr, fa, fb = rate(np.zeros(8), epsnom, a=1.3, b=0.7)
    assert serr == pytest.approx(g1 * (1 - 1.00001**-2), rel=1e-5)
    assert (fa, fb) in [(1.001, 1.0), (1.0, 1.001)]


def test_defaults_and_unchanged_state():
    vec, _ = solve(START, 0.008, 100)
    kept = vec.copy()
    assert rate(vec, 0.008) == rate(vec, 0.008, 1e-15, 100)
    np.testing.assert_array_equal(vec, kept)


def total(vec, epsnom, a, b):
    return (dg8.getstrainenergy8(vec, epsnom * BIAXIAL, a, b, ABD)
            + dg8.getcontactenergy8(vec, a, b, KMD, NK))


def test_rates_of_a_buckled_ellipse_follow_from_the_re_solved_states():
    a, b, epsnom = 1.0, 0.8, 0.012
    vec, _ = solve(START, epsnom, 100, a=a, b=b)
    ia, ib = 1.00001 * a, 1.00001 * b
    sa, _ = solve(vec, epsnom, 100, a=ia, b=b)
    sb, _ = solve(sa, epsnom, 100, a=a, b=ib)     # the second solve starts where the first ended
    pi0 = total(vec, epsnom, a, b)
    ga = epsnom**2 * G0 - (total(sa, epsnom, ia, b) - pi0) / (1e-5 * ia) / (np.pi * ib)
    gb = epsnom**2 * G0 - (total(sb, epsnom, a, ib) - pi0) / (1e-5 * ib) / (np.pi * ia)
    serr, fa, fb = rate(vec, epsnom, a=a, b=b)
    assert ga > 0 and gb > 0
    assert serr == pytest.approx(max(ga, gb), rel=1e-9)
    assert (fa, fb) == ((1.001, 1.0) if ga >= gb else (1.0, 1.001))


def test_a_failed_solve_returns_the_marker_with_neutral_factors():
    tol, maxiter = 1e-30, 1                # one step cannot reach the tolerance
    vec, _ = solve(START, 0.008, 100)
    vec = vec * 0.5
    # A rate from an unconverged state would be used as a result; the marker stops a growth loop instead.
    assert rate(vec, 0.008, tol, maxiter) == (-1.0, 1.0, 1.0)
    # The documented words do not stand beside the name: whole, without it.
    assert recorded() == (-2, "Error: No convergence while computing energy release rate!")


SINGULAR = dict(abd=np.zeros((6, 6)), kmd=0.0)   # no stiffness, no contact: the Jacobian is zero


def test_a_singular_jacobian_is_no_convergence():
    sol, nrerr = dg8.newtonraphson8(START, 1.0, 1.0, SINGULAR["kmd"], G0, 0.008, EPSB, BIAXIAL, SINGULAR["abd"],
                                    1e-15, 20, NK, 1)
    assert recorded() == (-2, "Matrix inverse becomes numerically singular, called by newtonraphson8!")
    assert not nrerr <= 1e-15               # a zero step from the failed inverse is no converged state
    np.testing.assert_array_equal(sol, START)
    serr, fa, fb = dg8.getenergyreleaserate8(START, 1.0, 1.0, SINGULAR["kmd"], G0, 0.008, EPSB, BIAXIAL,
                                             SINGULAR["abd"], NK, 1)
    assert (serr, fa, fb) == (-1.0, 1.0, 1.0)


def solve_with(argument, value):
    args = dict(sol=START.copy(), a=1.0, b=1.0, tol=1e-15)
    if argument == "sol":
        args["sol"][4] = value
    else:
        args[argument] = value
    return solve(args["sol"], 0.008, 100, a=args["a"], b=args["b"], tol=args["tol"])


def rate_with(argument, value):
    vec, _ = solve(START, 0.008, 100)
    args = dict(vec=vec, a=1.0, b=1.0, tol=1e-15)
    if argument == "vec":
        args["vec"] = vec.copy()
        args["vec"][4] = value
    else:
        args[argument] = value
    return dg8.getenergyreleaserate8(args["vec"], args["a"], args["b"], KMD, G0, 0.008, EPSB, BIAXIAL, ABD, NK, 1,
                                     tol=args["tol"])


@pytest.mark.parametrize("bad", [np.nan, np.inf, -np.inf])
@pytest.mark.parametrize("routine, argument, place", [
    ("NewtonRaphson8", "sol", 5), ("NewtonRaphson8", "a", 1), ("NewtonRaphson8", "b", 1),
    ("NewtonRaphson8", "tolerance", 1),
    ("GetEnergyReleaseRate8", "vec", 5), ("GetEnergyReleaseRate8", "a", 1), ("GetEnergyReleaseRate8", "b", 1),
    ("GetEnergyReleaseRate8", "tol", 1),
])
def test_a_state_semi_axis_or_tolerance_that_is_not_finite_is_refused(routine, argument, place, bad):
    """An infinite tolerance stopped the solve after one step, a NaN one never, and the
    last step length came back as if it were an answer; an infinite tol took any rate."""
    if routine == "NewtonRaphson8":
        sol, nrerr = solve_with("tol" if argument == "tolerance" else argument, bad)
        start = START.copy()
        if argument == "sol":
            start[4] = bad
        np.testing.assert_array_equal(sol, start)      # the state as it came
        assert nrerr == np.finfo(float).max             # the failed solve's marker
    else:
        assert rate_with(argument, bad) == (0.0, 1.0, 1.0)   # no rate, neutral growth factors
    assert recorded() == (-2, f"{argument} not finite in {routine}.")
    assert int(_qwelta.errorhandling.errintv[0]) == place
