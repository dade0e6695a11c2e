"""Where the strip model of the compression no-growth allowables holds: its
buckling strain against that of the same film clamped along the edge of the
delamination (a converged Ritz solution of the anisotropic plate).

The film is the sublaminate below the delaminated interface (plies 1..i) of a
laminate under the strain (eps, 0, 0) that the allowables apply, so the film
carries its own A times that strain (lateral strain held: Ny = A12 eps,
Nxy = A16 eps) and bends with D - B A^-1 B, D16 and D26 included. The strip
model's buckling strain is the one its energy balance uses: the force that a
buckled sublaminate keeps (`energysublaminat`, no post-buckling stiffness)
over its A11. The allowable at a critical rate far below any rate of a
buckled film starts where that film buckles, so the same ratios hold for the
allowable's onset of growth (checked within one strain step).

The ratios below (strip over clamped) are those the user pages quote."""
import math

import numpy as np
import pytest

import _qwelta
from clamped_film_support import clamped_film_strain, film_matrices
from delamination_support import CFRP
from ritz_support import abd

d = _qwelta.delisio
PLY, TPLY = CFRP[:9], 0.125
EIGHT = np.array([0, 45, -45, 90, 90, -45, 45, 0.0])
TWENTYFOUR = np.array([0, 45, -45, 90] * 3 + [90, -45, 45, 0] * 3, float)

# (laminate, delaminated interface i: the film is plies 1..i, length along the load, width, strip / clamped)
CASES = [
    # one 0 ply: square, narrow (long along the load), wide
    (EIGHT, 1, 20.0, 20.0, 0.54), (EIGHT, 1, 20.0, 10.0, 0.67), (EIGHT, 1, 60.0, 20.0, 0.72),
    (EIGHT, 1, 20.0, 60.0, 0.36), (EIGHT, 1, 30.0, 60.0, 0.39), (EIGHT, 1, 10.0, 60.0, 0.33),
    # 0/45
    (EIGHT, 2, 20.0, 20.0, 0.84), (EIGHT, 2, 20.0, 10.0, 0.92), (EIGHT, 2, 60.0, 20.0, 0.96),
    (EIGHT, 2, 20.0, 60.0, 0.42), (EIGHT, 2, 30.0, 60.0, 0.52), (EIGHT, 2, 10.0, 60.0, 0.35),
    # films of 5, 6 and 7 plies of a 24-ply laminate
    (TWENTYFOUR, 5, 20.0, 20.0, 0.73), (TWENTYFOUR, 5, 20.0, 10.0, 0.89), (TWENTYFOUR, 5, 60.0, 20.0, 0.94),
    (TWENTYFOUR, 5, 20.0, 60.0, 0.39),
    (TWENTYFOUR, 6, 20.0, 20.0, 0.91), (TWENTYFOUR, 6, 20.0, 10.0, 1.11), (TWENTYFOUR, 6, 60.0, 20.0, 1.18),
    (TWENTYFOUR, 6, 20.0, 60.0, 0.42),
    (TWENTYFOUR, 7, 20.0, 20.0, 0.91), (TWENTYFOUR, 7, 20.0, 10.0, 1.03), (TWENTYFOUR, 7, 60.0, 20.0, 1.06),
    (TWENTYFOUR, 7, 20.0, 60.0, 0.43),
]
IDS = [f"{i}plies-{length:g}x{width:g}" for _, i, length, width, _ in CASES]


def stack(angles):
    return [PLY] * len(angles), list(angles), [TPLY] * len(angles)


def strip_buckling_strain(film, length, width):
    """The strain at which the strip model's film buckles: the force it keeps once buckled, over its A11."""
    dof = np.array([-1.0, 0, 0, 0, 0, 0])
    _, nbuck, buckled = d.energysublaminat(film, dof, length / 2, width / 2, film @ dof)
    assert buckled
    return nbuck / film[0, 0]


@pytest.mark.parametrize("k, sides, force", [
    (10.07, (1, 1), (1, 0, 0)),     # clamped square plate under uniaxial compression
    (5.30, (1, 1), (1, 1, 0)),      # under equal biaxial compression
    (7.21, (4, 1), (1, 0, 0)),      # four times as long as wide (6.97 for an endless strip)
])
def test_the_clamped_plate_reference_gives_the_published_coefficients(k, sides, force):
    # An isotropic plate, D = 1, nu = 0.3: N = k pi^2 D / w^2 with w the loaded width.
    dred = np.array([[1.0, 0.3, 0], [0.3, 1.0, 0], [0, 0, 0.35]])
    stiff, geo = film_matrices(dred, np.array(force, float), *sides, n=12)
    mu = 1 / np.linalg.eigvals(np.linalg.solve(stiff, geo)).real.max()
    assert mu * 4 / math.pi**2 == pytest.approx(k, abs=0.006)


@pytest.mark.parametrize("laminate, i, length, width", [(EIGHT, 1, 20.0, 60.0), (EIGHT, 2, 60.0, 20.0),
                                                       (TWENTYFOUR, 7, 10.0, 60.0)])
def test_the_clamped_film_strain_has_converged(laminate, i, length, width):
    # 8 x 8, 12 x 12 and 16 x 16 terms: the differences fall and the 12 x 12 series used below is within 1e-5.
    strains = [clamped_film_strain(*stack(laminate[:i]), length, width, n=n) for n in (8, 12, 16)]
    assert abs(strains[1] / strains[2] - 1) < min(1e-5, abs(strains[0] / strains[2] - 1))


@pytest.mark.parametrize("laminate, i, length, width, ratio", CASES, ids=IDS)
def test_strip_model_buckling_against_the_clamped_film(capfd, laminate, i, length, width, ratio):
    clamped = clamped_film_strain(*stack(laminate[:i]), length, width, n=12)
    film = abd(*stack(laminate[:i]))
    strip = strip_buckling_strain(film, length, width)
    # The quoted ratio is rounded to two decimals; the reference has converged to 1e-5.
    assert strip / clamped == pytest.approx(ratio, abs=0.005 + 1e-4)

    # The allowable at a critical rate far above the rounding of an unbuckled strip (the rates of the laminate's
    # energy density A11 eps^2 times 1e-10 and less) and far below those of a buckled film, in steps of 1.5 % of
    # the clamped strain: growth starts within one step of the strip's buckling strain (the delamination grown by
    # its step, a ten-thousandth of its size, buckles a hair earlier: a thousandth of a step here).
    step = 0.015 * clamped
    props = CFRP.copy()
    props[9] = 1e-8 * abd(*stack(laminate))[0, 0] * clamped**2
    sizes = np.zeros((i, 2))
    sizes[i - 1] = length, width
    governing = d.find_allowable_nogrowth_comp(laminate, TPLY, 0.0, 150.0, 100.0, props, sizes, inincrement=step)[0]
    assert _qwelta.errorhandling.errstat == 0
    assert abs(governing - strip) < 1.02 * abs(step)


@pytest.mark.parametrize("laminate, i, ratio", [(EIGHT, 2, 0.75), (TWENTYFOUR, 5, 0.61), (TWENTYFOUR, 6, 0.76),
                                                (TWENTYFOUR, 7, 0.72)])
def test_without_the_lateral_force_the_clamped_film_buckles_later(laminate, i, ratio):
    # The film over 20 x 20 loaded by Nx = A11 eps alone.
    clamped = clamped_film_strain(*stack(laminate[:i]), 20.0, 20.0, n=12, poisson=False)
    strip = strip_buckling_strain(abd(*stack(laminate[:i])), 20.0, 20.0)
    assert strip / clamped == pytest.approx(ratio, abs=0.005 + 1e-4)
