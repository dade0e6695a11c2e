"""Element and 3D stress, strain and tangent conversions."""
import itertools

import numpy as np
import pytest

import _qwelta
from error_support import message

eh = _qwelta.elementhandling
RNG = np.random.default_rng(7102)

# Nye order (11, 22, 33, 12, 13, 23) as index pairs.
NYE = [(0, 0), (1, 1), (2, 2), (0, 1), (0, 2), (1, 2)]


def spd6():
    a = RNG.uniform(-1.0, 1.0, (6, 6))
    return a @ a.T + 6.0 * np.eye(6)


def isotropic(e, nu):
    lam, mu = e * nu / ((1 + nu) * (1 - 2 * nu)), e / (2 * (1 + nu))
    c = np.zeros((6, 6))
    c[:3, :3] = lam
    c[range(3), range(3)] += 2 * mu
    c[range(3, 6), range(3, 6)] = mu
    return c


def rotated_nye_stiffness(c, r):
    """The Nye stiffness (engineering shears) in the frame whose axes are the rows of r."""
    t = np.zeros((3, 3, 3, 3))
    for (a, (i, j)), (b, (k, l)) in itertools.product(enumerate(NYE), repeat=2):
        for p, q in {(i, j), (j, i)}:
            for s, u in {(k, l), (l, k)}:
                t[p, q, s, u] = c[a, b]
    t = np.einsum("ia,jb,kc,ld,abcd->ijkl", r, r, r, r, t)
    return np.array([[t[i, j, k, l] for (k, l) in NYE] for (i, j) in NYE])


def element_vectors(n):
    return [RNG.uniform(-5.0, 5.0, n) for _ in range(3)]


@pytest.mark.parametrize("n, isaxial, positions", [
    (3, False, [0, 1, 3]),
    (4, False, [0, 1, 2, 3]),
    (4, True, [0, 2, 1, 4]),
    (6, False, [0, 1, 2, 3, 4, 5]),
])
def test_round_trip_through_3d(n, isaxial, positions, record):
    stress, strain, dstrain = element_vectors(n)
    full = eh.get3dinputfromelem(stress, strain, dstrain, isaxial=isaxial)
    for elem, vec3d in zip((stress, strain, dstrain), full):
        want = np.zeros(6)
        want[positions] = elem
        np.testing.assert_array_equal(vec3d, want)
    # Back with a tangent whose 33 entry is zero: a plain selection for every count.
    tangent3d = spd6()
    tangent3d[2, 2] = 0.0
    back, tangent = eh.getelemoutputfrom3d(full[0], tangent3d, n, isaxial=isaxial)
    np.testing.assert_array_equal(back, stress)
    np.testing.assert_array_equal(tangent, tangent3d[np.ix_(positions, positions)])
    assert record.errstat == 0


def test_single_routines_agree_with_the_dispatchers():
    s4, e4, d4 = element_vectors(4)
    for flag in (False, True):
        assert np.array_equal(np.array(eh.get3dstressfromplanestrain(s4, e4, d4, flag)),
                              np.array(eh.get3dinputfromelem(s4, e4, d4, isaxial=flag)))
    s6, e6, d6 = element_vectors(6)
    assert np.array_equal(np.array(eh.get3dstressfromhex(s6, e6, d6)), [s6, e6, d6])
    c = spd6()
    for out in (eh.gethexoutputfrom3d(s6, c), eh.getelemoutputfrom3d(s6, c, 6)):
        np.testing.assert_array_equal(out[0], s6)
        np.testing.assert_array_equal(out[1], c)
    np.testing.assert_array_equal(eh.getplanestressoutputfrom3d(s6, c)[1],
                                  eh.getelemoutputfrom3d(s6, c, 3)[1])


def test_axisymmetric_tangent_is_the_stiffness_with_axes_2_and_3_exchanged():
    c = spd6()
    r = np.array([[1.0, 0, 0], [0, 0, 1], [0, 1, 0]])
    stress3d = RNG.uniform(-1, 1, 6)
    stress, tangent = eh.getplanestrainoutputfrom3d(stress3d, c, isaxial=True)
    np.testing.assert_allclose(tangent, rotated_nye_stiffness(c, r)[:4, :4], rtol=1e-14)
    sigma = np.zeros((3, 3))
    for a, (i, j) in enumerate(NYE):
        sigma[i, j] = sigma[j, i] = stress3d[a]
    turned = r @ sigma @ r.T
    np.testing.assert_allclose(stress, [turned[i, j] for (i, j) in NYE[:4]], rtol=1e-14)
    # Without the flag (absent) the first four components.
    stress, tangent = eh.getplanestrainoutputfrom3d(stress3d, c)
    np.testing.assert_array_equal(stress, stress3d[:4])
    np.testing.assert_array_equal(tangent, c[:4, :4])


def test_plane_stress_of_an_isotropic_law(record):
    e, nu = 70000.0, 0.3
    stress3d = np.array([120.0, -40.0, 0.0, 25.0, 0.0, 0.0])
    stress, tangent = eh.getplanestressoutputfrom3d(stress3d, isotropic(e, nu))
    np.testing.assert_allclose(stress, [120.0, -40.0, 25.0], rtol=1e-12)
    q = e / (1 - nu**2) * np.array([[1, nu, 0], [nu, 1, 0], [0, 0, (1 - nu) / 2]])
    np.testing.assert_allclose(tangent, q, rtol=1e-12)
    assert record.errstat == 0


def test_plane_stress_is_the_condensed_response_to_the_in_plane_strains():
    c = spd6()
    stress3d = RNG.uniform(-10, 10, 6)
    stress, tangent = eh.getplanestressoutputfrom3d(stress3d, c)
    eps = np.linalg.solve(c, stress3d)
    p = [0, 1, 3]
    # Condensation: the plane-stress stiffness is the inverse of the in-plane compliance block
    # of the 6x6 stiffness with only the 33 row and column kept.
    keep = [0, 1, 2, 3]
    q = np.linalg.inv(np.linalg.inv(c[np.ix_(keep, keep)])[np.ix_([0, 1, 3], [0, 1, 3])])
    np.testing.assert_allclose(tangent, q, rtol=1e-12)
    np.testing.assert_allclose(stress, q @ eps[p], rtol=1e-12)


def test_singular_plane_stress_tangent_is_recorded(record):
    c = np.diag([1.0, 1.0, 1.0, 1.0, 1.0, 0.0])
    eh.getplanestressoutputfrom3d(np.ones(6), c)
    assert record.errstat == -2
    assert message() == "getplanestressoutputfrom3d: Matrix inverse becomes numerically singular!"


@pytest.mark.parametrize("itnsflag, itshrflag, s33, s13_23, e33, g13_23", [
    (0, 0, 0.0, (0.0, 0.0), 0.0, (0.0, 0.0)),
    (1, 0, 6.0, (0.0, 0.0), 3.0, (0.0, 0.0)),
    (0, 1, 0.0, (4.0, 5.0), 0.0, (1.0, 2.0)),
    (-3, 7, 6.0, (4.0, 5.0), 3.0, (1.0, 2.0)),
])
def test_plane_stress_input_takes_the_flagged_transverse_values(itnsflag, itshrflag, s33, s13_23,
                                                                e33, g13_23):
    transverse = [1.0, 2.0, 3.0, 4.0, 5.0, 6.0]  # (g13, g23, e33, s13, s23, s33)
    stress, strain, dstrain = [10.0, 20.0, 30.0], [0.1, 0.2, 0.3], [0.01, 0.02, 0.03]
    want_stress = [10.0, 20.0, s33, 30.0, *s13_23]
    want_strain = [0.1, 0.2, e33, 0.3, *g13_23]
    for got in (eh.get3dstressfromplanestress(stress, strain, dstrain, transverse, itnsflag, itshrflag),
                eh.get3dinputfromelem(stress, strain, dstrain, transverse=transverse,
                                      itnsflag=itnsflag, itshrflag=itshrflag)):
        np.testing.assert_array_equal(got[0], want_stress)
        np.testing.assert_array_equal(got[1], want_strain)
        np.testing.assert_array_equal(got[2], [0.01, 0.02, 0.0, 0.03, 0.0, 0.0])


@pytest.mark.parametrize("n", [1, 2, 5, 7])
def test_unsupported_counts_give_zero_outputs(n):
    full = eh.get3dinputfromelem(*element_vectors(n))
    assert not np.any(full)
    stress, tangent = eh.getelemoutputfrom3d(np.ones(6), np.ones((6, 6)), n)
    assert stress.shape == (n,) and tangent.shape == (n, n)
    assert not stress.any() and not tangent.any()


def test_component_count_must_match_the_vectors():
    with pytest.raises(_qwelta.__qwelta_error):
        eh.get3dinputfromelem([1.0, 2.0, 3.0], [1.0, 2.0, 3.0], [1.0, 2.0, 3.0], ncomp=4)


@pytest.mark.parametrize("args, expected", [
    ((1.0, 0.3, 0.2, 10.0, 20.0), -7.0),
    ((2.0, 0.3, 0.2, 10.0, 20.0), -3.5),
    ((5.0, 0.0, 0.0, 10.0, 20.0), 0.0),
])
def test_through_thickness_strain(args, expected):
    assert eh.getplanestressepszz(*args) == pytest.approx(expected, abs=1e-15)


def test_through_thickness_strain_with_zero_modulus_follows_ieee_division():
    assert eh.getplanestressepszz(0.0, 0.3, 0.2, 10.0, 20.0) == -np.inf


def plane_stress_output(place, value, dispatcher):
    c = np.asfortranarray(isotropic(70000.0, 0.3))
    c.T.flat[place - 1] = value
    stress3d = np.array([120.0, -40.0, 0.0, 25.0, 0.0, 0.0])
    if dispatcher:
        return eh.getelemoutputfrom3d(stress3d, c, 3)
    return eh.getplanestressoutputfrom3d(stress3d, c)


EPSZZ_ARGS = ["e33", "nu31", "nu32", "s11", "s22"]


@pytest.mark.parametrize("bad", [np.nan, np.inf, -np.inf])
@pytest.mark.parametrize("routine, argument, place", [
    ("GetPlaneStressOutputFrom3D", "tangent3d", 15),      # (3, 3)
    ("GetPlaneStressOutputFrom3D", "tangent3d", 36),      # (6, 6): not in the plane, inverted to 0
    ("GetPlaneStressOutputFrom3D", "tangent3d", 7),       # (1, 2)
    ("getelemoutputfrom3d", "tangent3d", 36),
] + [("GetPlaneStressEpsZZ", name, 1) for name in EPSZZ_ARGS])
def test_a_modulus_stiffness_or_stress_that_is_not_finite_is_refused(record, routine, argument, place, bad):
    """An infinite stiffness entry is inverted to its limit, a zero compliance, and an infinite
    e33 gives its limit, a strain of 0: both came back finite with no error."""
    called = routine
    if routine == "GetPlaneStressEpsZZ":
        args = [1.0, 0.3, 0.2, 10.0, 20.0]
        args[EPSZZ_ARGS.index(argument)] = bad
        assert eh.getplanestressepszz(*args) == 0.0
    else:
        for result in plane_stress_output(place, bad, called == "getelemoutputfrom3d"):
            assert not result.any()
        routine = "GetPlaneStressOutputFrom3D"
    expected = f"{argument} not finite in {routine}."
    if called == "getelemoutputfrom3d":  # the routine called hands the conversion on: it is named first
        expected = "getelemoutputfrom3d: " + expected
    assert record.errstat == -2
    assert message() == expected
    assert int(_qwelta.errorhandling.errintv[0]) == place
