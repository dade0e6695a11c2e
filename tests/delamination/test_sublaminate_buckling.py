"""Weighted Ritz matrices and the buckling of one sublaminate, against an
independent Rayleigh-Ritz solution, the clamped circular plate and the
scaling and symmetry identities of plate buckling."""
import math

import numpy as np
import pytest
import scipy.linalg

import _qwelta
from error_support import message
from ritz_support import NORMALISATION, abd, gram, ritz_buckling, ritz_matrices, xx, yy

sub = _qwelta.sublaminate

CFRP = np.array([140e9, 10e9, 10e9, 0.3, 0.3, 0.45, 5e9, 5e9, 3.5e9])
E, NU = 70e9, 0.3
ISOTROPIC = np.array([E, E, E, NU, NU, NU, E / (2 + 2 * NU), E / (2 + 2 * NU), E / (2 + 2 * NU)])
BESSEL_J1_ROOT_SQUARED = 3.8317059702075125**2  # clamped circular plate, radial compression


def stack(angles, thickness, ply=CFRP):
    n = len(angles)
    return (np.tile(ply.reshape(9, 1), (1, n)), np.asarray(angles, float),
            np.broadcast_to(np.asarray(thickness, float), (n,)).copy())


def buckle(plies, dsize, nglob=(-1.0, 0.0, 0.0), shape=1):
    return sub.getsublambucklingstrain(dsize, nglob, *plies, shape)


def same_mode(u, v):
    return abs(abs(np.dot(u, v)) - 1) < 1e-8


def test_clamped_circular_plate_under_radial_compression(record):
    h, r = 2e-3, 0.05
    eps, nx, mode = buckle(stack([0.0], h, ISOTROPIC), [r, r, 0.0], (-1.0, -1.0, 0.0))
    stiffness = E * h**3 / (12 * (1 - NU**2))
    k = nx * h * r**2 / stiffness
    # A Ritz estimate bounds the exact load from above and comes close.
    assert BESSEL_J1_ROOT_SQUARED <= k < 1.005 * BESSEL_J1_ROOT_SQUARED
    assert eps == pytest.approx(nx / E, rel=1e-12)  # a11 = 1/(E h) of one isotropic ply
    assert np.linalg.norm(mode) == pytest.approx(1.0)
    assert record.errstat == 0


CASES = [
    # angles, thicknesses, (a, b, angle), nglob, shape
    ([0.0], [1e-3], (0.03, 0.02, 0.0), (-1.0, 0.0, 0.0), 1),
    ([0.0, 90.0], [0.3e-3, 0.5e-3], (0.02, 0.03, 30.0), (-1.0, -0.5, -0.1), 1),
    ([45.0, -45.0, 0.0], [0.2e-3, 0.2e-3, 0.4e-3], (0.025, 0.015, -20.0), (-1.0, -0.5, -0.1), 2),
    ([30.0], [0.5e-3], (0.02, 0.02, 60.0), (-1.0, 0.0, 0.0), 2),
    ([0.0, 90.0], [0.3e-3, 0.5e-3], (0.02, 0.03, 30.0), (-1.0, -0.5, -0.1), 3),
    ([45.0, -45.0, 0.0], [0.2e-3, 0.2e-3, 0.4e-3], (0.015, 0.025, 70.0), (-0.3, -1.0, 0.0), 3),
]


@pytest.mark.parametrize("angles, thick, dsize, nglob, shape", CASES)
def test_buckling_matches_an_independent_ritz_solution(angles, thick, dsize, nglob, shape, record):
    plies = stack(angles, thick)
    eps, nx, mode = buckle(plies, dsize, nglob, shape)
    ref_eps, ref_nx, ref_mode = ritz_buckling([CFRP] * len(angles), angles, thick, *dsize, nglob, shape)
    assert eps == pytest.approx(ref_eps, rel=1e-8)
    assert nx == pytest.approx(ref_nx, rel=1e-8)
    assert same_mode(mode, ref_mode)
    assert record.errstat == 0


CROSS_PLY = stack([0.0, 90.0, 90.0, 0.0], 0.5)
MIXED = [
    # nglob with a tension at least as large as the compression
    (-1.0, 1.0, 0.0),
    (-1.0, 2.5, 0.0),
    (3.0, -1.0, 0.0),
    (-0.6, 1.2, 0.4),
]


@pytest.mark.parametrize("shape", [1, 2])
@pytest.mark.parametrize("nglob", MIXED)
def test_compression_with_a_larger_tension_buckles_at_the_lowest_positive_load(nglob, shape, record):
    """The tension mode dominates KK^-1 KG; the critical load is still the
    lowest positive one, as the full eigenproblem written in the test gives."""
    dsize = (10.0, 10.0, 0.0)
    eps, nx, mode = buckle(CROSS_PLY, dsize, nglob, shape)
    ref_eps, ref_nx, ref_mode = ritz_buckling([CFRP] * 4, CROSS_PLY[1], CROSS_PLY[2], *dsize, nglob, shape,
                                              lowest_positive=True)
    dominant = ritz_buckling([CFRP] * 4, CROSS_PLY[1], CROSS_PLY[2], *dsize, nglob, shape)[1]
    assert dominant < 0.0 < ref_nx                       # the case the dominant mode gets wrong
    assert eps == pytest.approx(ref_eps, rel=1e-8)
    assert nx == pytest.approx(ref_nx, rel=1e-8)
    assert same_mode(mode, ref_mode)
    assert record.errstat == 0


@pytest.mark.parametrize("shape", [1, 2, 3])
@pytest.mark.parametrize("nglob", MIXED)
def test_a_tension_across_the_compression_raises_the_critical_load(nglob, shape, record):
    """Dropping the tension leaves a compression whose critical load is lower
    (the geometric stiffness of a tension is negative semi-definite)."""
    dsize = (10.0, 10.0, 0.0)
    eps, nx, mode = buckle(CROSS_PLY, dsize, nglob, shape)
    compression = [min(nglob[0], 0.0), min(nglob[1], 0.0), nglob[2]]
    assert eps > 0.0 and nx > buckle(CROSS_PLY, dsize, compression, shape)[1] > 0.0
    assert np.linalg.norm(mode) == pytest.approx(1.0)
    assert record.errstat == 0


@pytest.mark.parametrize("shape", [1, 2, 3])
@pytest.mark.parametrize("nglob", [(1.0, 0.0, 0.0), (1.0, 1.0, 0.0), (0.5, 2.0, 0.0), (0.0, 1.0, 0.0)])
def test_tension_alone_does_not_buckle(nglob, shape, record):
    """No positive critical load: the values of a sublaminate that does not
    buckle (strain, stress and mode 0), never a negative strain."""
    eps, nx, mode = buckle(CROSS_PLY, (10.0, 10.0, 0.0), nglob, shape)
    assert (eps, nx) == (0.0, 0.0)
    assert not np.any(mode)
    assert record.errstat == 0
    assert ritz_buckling([CFRP] * 4, CROSS_PLY[1], CROSS_PLY[2], 10.0, 10.0, 0.0, nglob, shape,
                         lowest_positive=True)[1] == 0.0


def random_sublaminates(count, seed):
    """Valid sublaminates of the rectangles (shapes 2 and 3) as a laminate's search meets them: 1 to 9 plies of
    random angles and thicknesses over a random delamination, under axial compression."""
    rng = np.random.default_rng(seed)
    for _ in range(count):
        n = int(rng.integers(1, 10))
        angles, thick = rng.uniform(-90.0, 90.0, n).round(), rng.uniform(0.05e-3, 0.4e-3, n)
        dsize = (*rng.uniform(0.005, 0.04, 2), rng.uniform(-90.0, 90.0))
        yield angles, thick, dsize, int(rng.choice([2, 3]))


def generalised_buckling(angles, thick, dsize, shape):
    """(eps, nx, mode, eigenvalues) of the lowest positive critical load of K c = mu G c, by scipy's symmetric
    definite solver (mu = 1/lambda, lambda the eigenvalues of G c = lambda K c)."""
    plies = [CFRP] * len(angles)
    k, g = ritz_matrices(plies, angles, thick, *dsize, (-1.0, 0.0, 0.0), shape)
    lam, vec = scipy.linalg.eigh(g, k)
    mode = vec[:, -1] / np.linalg.norm(vec[:, -1])
    a11 = np.linalg.inv(abd(plies, angles, thick))[0, 0]
    return a11 / lam[-1], 1 / lam[-1] / sum(thick), mode, lam


# The power iteration's step shrinks the error by the ratio of the two largest eigenvalue magnitudes: at a ratio
# above 1e-10 ** (1 / 2000) it cannot reach its tolerance 1e-10 within its 2000 steps.
ITERATION_REACH = 1e-10 ** (1 / 2000)


def test_sublaminates_with_two_near_equal_leading_modes_buckle_at_the_lowest_critical_load(record):
    """Where two modes of nearly equal critical load compete, the iteration alone gives up (about one
    sublaminate of a hundred): every sublaminate gives its buckling strain, that of the generalised eigenproblem
    solved in the test, without an error."""
    competing = 0
    for angles, thick, dsize, shape in random_sublaminates(1500, 46):
        eps, nx, mode = buckle(stack(angles, thick), dsize, shape=shape)
        ref_eps, ref_nx, ref_mode, lam = generalised_buckling(angles, thick, dsize, shape)
        magnitudes = np.sort(np.abs(lam))
        assert lam[-1] == magnitudes[-1] > 0        # compression: the dominant mode buckles
        competing += magnitudes[-2] > ITERATION_REACH * magnitudes[-1]
        assert eps == pytest.approx(ref_eps, rel=1e-9)
        assert nx == pytest.approx(ref_nx, rel=1e-9)
        if magnitudes[-2] < (1 - 1e-6) * magnitudes[-1]:   # a mode of its own, not a near double root
            assert same_mode(mode, ref_mode)
        assert record.errstat == 0
    assert competing >= 10


@pytest.mark.parametrize("shape", [1, 2, 3])
def test_strain_scales_with_thickness_squared_over_size_squared(shape):
    plies = stack([0.0], 1e-3, ISOTROPIC)
    eps, nx, _ = buckle(plies, [0.02, 0.015, 10.0], shape=shape)
    thick = stack([0.0], 2e-3, ISOTROPIC)
    assert buckle(thick, [0.02, 0.015, 10.0], shape=shape)[0] == pytest.approx(4 * eps, rel=1e-9)
    assert buckle(plies, [0.04, 0.03, 10.0], shape=shape)[0] == pytest.approx(eps / 4, rel=1e-9)
    # Twice the load factor halves the critical stress and strain.
    assert buckle(plies, [0.02, 0.015, 10.0], (-2.0, 0.0, 0.0), shape)[1] == pytest.approx(nx / 2, rel=1e-9)


@pytest.mark.parametrize("shape", [1, 2, 3])
def test_a_quarter_turn_of_the_delamination_swaps_its_axes(shape):
    plies = stack([0.0], 1e-3, ISOTROPIC)
    turned = buckle(plies, [0.02, 0.03, 90.0], shape=shape)
    swapped = buckle(plies, [0.03, 0.02, 0.0], shape=shape)
    assert turned[0] == pytest.approx(swapped[0], rel=1e-9)


# Simply supported plates: the rectangle with tangential terms, w0 = (1 - xi^2)(1 - eta^2), vanishes on the
# edges with free slopes. A stack in which D16 = D26 = 0 ([0/90]2s) or an isotropic plate then buckles exactly
# at Whitney's closed form (Whitney, Structural Analysis of Laminated Anisotropic Plates, 1987): for a plate lx
# long along the load and ly wide, N = pi^2/lx^2 min_m [D11' m^2 + 2 D3 (lx/ly)^2 + D22' (lx/ly)^4 / m^2], with
# D11' the bending stiffness along the load, D22' across it and D3 = D12 + 2 D66.
CROSS_PLY_2S = [0.0, 90.0, 0.0, 90.0, 90.0, 0.0, 90.0, 0.0]


def simply_supported_load(angles, thickness, lx, ly, along_y, ply=CFRP):
    d = abd([ply] * len(angles), angles, [thickness] * len(angles))[3:, 3:]
    along, across = (d[1, 1], d[0, 0]) if along_y else (d[0, 0], d[1, 1])
    if along_y:
        lx, ly = ly, lx
    d3, r = d[0, 1] + 2 * d[2, 2], lx / ly
    return min(math.pi**2 / lx**2 * (along * m * m + 2 * d3 * r * r + across * r**4 / (m * m)) for m in range(1, 8))


def plate_load(angles, thickness, lx, ly, nglob, turn=0.0, ply=CFRP):
    """Critical force per width of the plate lx by ly along the axes of its delamination, which lie turned by
    turn against the laminate axes of the plies and the force nglob."""
    return buckle(stack(angles, thickness, ply), [lx / 2, ly / 2, turn], nglob, 3)[1] * thickness * len(angles)


def test_cross_ply_square_loaded_along_y_buckles_at_whitneys_load(record):
    exact = simply_supported_load(CROSS_PLY_2S, 0.125e-3, 0.1, 0.1, along_y=True)
    along_y = plate_load(CROSS_PLY_2S, 0.125e-3, 0.1, 0.1, (0.0, -1.0, 0.0))
    along_x = plate_load(CROSS_PLY_2S, 0.125e-3, 0.1, 0.1, (-1.0, 0.0, 0.0))
    # A Ritz estimate lies at or above the exact load, and close to it for this one-half-wave mode; along x
    # the square has the same exact load (m = 1 is symmetric in D11 and D22).
    assert exact == pytest.approx(simply_supported_load(CROSS_PLY_2S, 0.125e-3, 0.1, 0.1, False), rel=1e-12)
    assert exact <= along_y < 1.002 * exact
    assert exact <= along_x < 1.002 * exact
    assert record.errstat == 0


def test_isotropic_plate_twice_as_long_as_wide_under_y_load():
    # 100 wide, 200 long along the load: k = N b^2/(pi^2 D) is 4 for the exact plate (two half-waves); the
    # six-term series (one half-wave each way) bounds it from above, at the Ritz value written in the test.
    t, width, length = 1e-3, 0.1, 0.2
    stiffness = E * t**3 / (12 * (1 - NU**2))
    k = plate_load([0.0], t, width, length, (0.0, -1.0, 0.0), ply=ISOTROPIC) * width**2 / (math.pi**2 * stiffness)
    assert simply_supported_load([0.0], t, width, length, True, ISOTROPIC) * width**2 / (math.pi**2 * stiffness) == \
        pytest.approx(4.0, rel=1e-12)
    ritz = ritz_buckling([ISOTROPIC], [0.0], [t], width / 2, length / 2, 0.0, (0.0, -1.0, 0.0), 3)[1] * t
    assert 4.0 <= k == pytest.approx(ritz * width**2 / (math.pi**2 * stiffness), rel=1e-8)


@pytest.mark.parametrize("angles, thickness, lx, ly, ply", [
    (CROSS_PLY_2S, 0.125e-3, 0.1, 0.1, CFRP),
    ([0.0], 1e-3, 0.1, 0.2, ISOTROPIC),
    ([0.0, 45.0, -45.0, 90.0], 0.25e-3, 0.06, 0.1, CFRP),
])
def test_a_plate_loaded_along_y_buckles_as_the_plate_turned_and_loaded_along_x(angles, thickness, lx, ly, ply):
    along_y = plate_load(angles, thickness, lx, ly, (0.0, -1.0, 0.0), ply=ply)
    turned = plate_load([a + 90.0 for a in angles], thickness, ly, lx, (-1.0, 0.0, 0.0), ply=ply)
    # The same plate and load, its delamination described along the laminate's y axis.
    described_turned = plate_load(angles, thickness, ly, lx, (0.0, -1.0, 0.0), turn=90.0, ply=ply)
    assert turned == pytest.approx(along_y, rel=1e-10)
    assert described_turned == pytest.approx(along_y, rel=1e-10)


def test_turning_plies_delamination_and_load_together_keeps_the_stress():
    angles, delta = [0.0, 45.0, 90.0], 25.0
    thick = [0.2e-3, 0.3e-3, 0.4e-3]
    nglob = np.array([-1.0, -0.4, 0.0])
    c, s = math.cos(math.radians(delta)), math.sin(math.radians(delta))
    # The same force in axes turned by -delta.
    turned_force = np.array([c * c * nglob[0] + s * s * nglob[1], s * s * nglob[0] + c * c * nglob[1],
                             c * s * (nglob[0] - nglob[1])])
    base = buckle(stack(angles, thick), [0.02, 0.03, 10.0], nglob)
    turned = buckle(stack([t + delta for t in angles], thick), [0.02, 0.03, 10.0 + delta], turned_force)
    assert turned[1] == pytest.approx(base[1], rel=1e-9)
    assert same_mode(turned[2], base[2])


def test_an_upside_down_stack_buckles_alike():
    angles, thick = [0.0, 45.0, 90.0], [0.2e-3, 0.3e-3, 0.4e-3]
    up = buckle(stack(angles, thick), [0.02, 0.03, 15.0])
    down = buckle(stack(angles[::-1], thick[::-1]), [0.02, 0.03, 15.0])
    assert down[0] == pytest.approx(up[0], rel=1e-9)
    assert same_mode(down[2], up[2])


def test_weighted_matrices_from_the_stack_matrices():
    a, b, phi = 0.02, 0.03, 30.0
    plies = stack([0.0, 60.0], [0.3e-3, 0.5e-3])
    m = abd([CFRP, CFRP], [0.0 - phi, 60.0 - phi], plies[2])
    c, s = math.cos(math.radians(phi)), math.sin(math.radians(phi))
    kg = sub.getsubkg([2.0, 0.0, 0.0], m, np.linalg.inv(m), a, b, phi, 1)
    # A force along the laminate x axis, in delamination axes, carried with
    # the curvature of the unsupported sublaminate free.
    n = m[:3, :3] @ np.linalg.inv(m)[:3, :3] @ (2.0 * np.array([c * c, s * s, -c * s]))
    expected = NORMALISATION[1] * (n[0] * b / a * gram(1, xx) + n[1] * a / b * gram(1, yy))
    expected += n[2] * sub.getkgellipse(3)
    np.testing.assert_allclose(kg, expected, rtol=1e-12, atol=1e-12 * np.abs(expected).max())


@pytest.mark.parametrize("routine, args", [
    (sub.getsubkg, ([-1.0, 0.0, 0.0], np.eye(6), np.eye(6), 0.02, 0.03, 0.0)),
    (sub.getsubkk, (np.eye(3), 0.02, 0.03)),
])
def test_shape_zero_gives_zeros_and_unknown_shapes_record_an_error(routine, args, record):
    assert not np.any(routine(*args, 0))
    assert record.errstat == 0
    assert not np.any(routine(*args, 4))
    assert record.errstat == -2
    name = "GetSubKG" if routine is sub.getsubkg else "GetSubKK"
    # The documented text with its advice is longer than the record: the description whole (a native caller
    # keeps the first 80 characters).
    assert message() == f"Error: Default case in subroutine {name}."


@pytest.mark.parametrize("shape", [0, 5])
def test_no_delamination_reports_the_singular_stiffness(shape, record):
    eps, nx, mode = buckle(stack([0.0], 1e-3), [0.02, 0.02, 0.0], shape=shape)
    assert record.errstat == -2
    expected = ("Matrix inverse becomes numerically singular, called by getsublambucklingstrain!" if shape == 0
                else "Error: Default case in subroutine GetSubKK, called by getsublambucklingstrain.")
    assert message() == expected



def test_ply_count_must_agree_with_the_arrays():
    plies = stack([0.0, 90.0], 1e-3)
    with pytest.raises(_qwelta.__qwelta_error):
        sub.getsublambucklingstrain([0.02, 0.02, 0.0], [-1.0, 0.0, 0.0], *plies, 1, 3)
