"""Energy of a sublaminate over the delaminated strip and the energy release
rates of a rectangular delamination."""
import numpy as np
import pytest

import _qwelta
from delamination_support import CFRP, abd, delamination_case, isotropic
from error_support import message

d = _qwelta.delisio

E, NU, T = 70e3, 0.3, 0.5
PLATE = abd(isotropic(E, NU), [0.0], T)           # one isotropic layer
A11 = E * T / (1 - NU**2)
D = E * T**3 / (12 * (1 - NU**2))


def buckling_force(a, b):
    """Mean of the simply supported and clamped long-plate buckling forces of an
    isotropic strip of width 2b (D12 + 2 D66 = D)."""
    return -0.5 * np.pi**2 * D / (2 * b) ** 2 * (4 + 4.53 + 2.62 * b**2 / a**2 + 2.62)


def uniaxial(eps):
    dof = np.array([eps, 0, 0, 0, 0, 0.0])
    return dof, PLATE @ dof


def test_sublaminate_below_its_buckling_force_stores_the_linear_energy():
    a, b = 20.0, 10.0
    dof, forces = uniaxial(0.5 * buckling_force(a, b) / A11)
    energy, nsub, buckled = d.energysublaminat(PLATE, dof, a, b, forces)
    assert buckled == 0
    assert nsub == forces[0]
    assert energy == pytest.approx(0.5 * dof @ PLATE @ dof * 4 * a * b, rel=1e-13)


def test_buckled_sublaminate_without_stiffness_keeps_its_buckling_force():
    a, b = 20.0, 10.0
    nb = buckling_force(a, b)
    eps = 3 * nb / A11
    dof, forces = uniaxial(eps)
    energy, nsub, buckled = d.energysublaminat(PLATE, dof, a, b, forces)
    assert buckled == 1
    assert nsub == pytest.approx(nb, rel=1e-13)
    # Work of a force rising linearly to nb, then staying at nb.
    work = 0.5 * nb**2 / A11 + (eps - nb / A11) * nb
    assert energy == pytest.approx(work * 4 * a * b, rel=1e-12)


def test_full_post_buckling_stiffness_gives_back_the_linear_path():
    a, b = 30.0, 10.0
    eps = 4 * buckling_force(a, b) / A11
    dof, forces = uniaxial(eps)
    energy, nsub, buckled = d.energysublaminat(PLATE, dof, a, b, forces, r_in=1.0)
    assert buckled == 1
    assert nsub == pytest.approx(forces[0], rel=1e-12)
    assert energy == pytest.approx(0.5 * A11 * eps**2 * 4 * a * b, rel=1e-12)


def test_buckling_factor_scales_the_buckling_force():
    a, b = 20.0, 10.0
    nb = buckling_force(a, b)
    dof, forces = uniaxial(5 * nb / A11)
    _, nsub, buckled = d.energysublaminat(PLATE, dof, a, b, forces, buckfactor_in=2.0)
    assert buckled == 1
    assert nsub == pytest.approx(2 * nb, rel=1e-12)


def test_coupled_sublaminate_buckles_with_its_reduced_bending_stiffness():
    k = abd(CFRP, [0.0, 90.0], 0.25)   # unsymmetric: B is not zero
    a, b = 25.0, 8.0
    bend = k[3:, 3:] - k[:3, 3:].T @ np.linalg.inv(k[:3, :3]) @ k[:3, 3:]
    d3, g = bend[0, 1] + 2 * bend[2, 2], np.sqrt(bend[0, 0] * bend[1, 1])
    nb = -0.5 * np.pi**2 / (2 * b) ** 2 * (2 * d3 + 2 * g + 4.53 * g + 2.62 * bend[0, 0] * b**2 / a**2 + 2.62 * d3)
    dof = np.array([-0.01, 0, 0, 0, 0, 0])
    _, nsub, buckled = d.energysublaminat(k, dof, a, b, k @ dof)
    assert buckled == 1
    assert nsub == pytest.approx(nb, rel=1e-12)


# A quasi-isotropic stack with a delamination below its top two plies.
LAYUP = np.array([0, 45, -45, 90, 90, -45, 45, 0.0])
TPLY, WIDTH, LENGTH = 0.125, 100.0, 150.0


def rates(strain, a=15.0, b=10.0, interface=6, **kw):
    dof, whole, abdsub, forces = delamination_case(CFRP, LAYUP, TPLY, interface, strain)
    return np.array(d.energyreleaserate(dof, whole, abdsub, a, b, WIDTH, LENGTH, 0.0, forces, **kw))


@pytest.mark.parametrize("e", [0.0, 6.0])
def test_no_energy_is_released_when_nothing_buckles(e):
    # Tension: the strips, the delaminated strip and the pristine region share one strain.
    scale = 0.5 * abd(CFRP, LAYUP, TPLY)[0, 0] * 0.003**2
    assert np.abs(rates([0.003], e_in=e, da_in=0.1)) == pytest.approx(np.zeros(4), abs=1e-10 * scale)


def test_no_energy_is_released_when_buckled_sublaminates_keep_their_stiffness():
    scale = 0.5 * abd(CFRP, LAYUP, TPLY)[0, 0] * 0.004**2
    assert np.abs(rates([-0.004], da_in=0.1, r_in=1.0)) == pytest.approx(np.zeros(4), abs=1e-8 * scale)


def test_buckled_delamination_releases_energy_that_grows_with_the_load():
    low, high = rates([-0.002], da_in=0.1), rates([-0.004], da_in=0.1)
    assert np.all(low > 0) and np.all(high > low)


def test_centred_delamination_grows_alike_to_both_sides():
    gx, gy, left, right = rates([-0.004], da_in=0.1)
    assert left == pytest.approx(right, rel=1e-12)


def test_mirrored_offset_swaps_the_sides():
    _, _, left, right = rates([-0.004], e_in=5.0)
    _, _, left_m, right_m = rates([-0.004], e_in=-5.0)
    assert (left, right) == (pytest.approx(right_m, rel=1e-10), pytest.approx(left_m, rel=1e-10))
    assert left != pytest.approx(right, rel=1e-6)


# The same specimen in metres and pascals: lengths 1e-3, stresses 1e6, energy release rates 1e3 times the values in
# millimetres and megapascals.
METRES, PASCALS = 1e-3, 1e6


def rates_in_metres(strain, a=15.0, b=10.0, interface=6, **kw):
    """The rates of the specimen in metres, the delamination of half-sizes a and b given in millimetres."""
    ply = CFRP.copy()
    ply[[0, 1, 2, 6, 7, 8]] *= PASCALS
    dof, whole, abdsub, forces = delamination_case(ply, LAYUP, TPLY * METRES, interface, strain)
    return np.array(d.energyreleaserate(dof, whole, abdsub, a * METRES, b * METRES, WIDTH * METRES,
                                        LENGTH * METRES, 0.0, forces, **kw))


def test_steps_given_in_either_unit_system_give_the_same_rates(record):
    mm = rates([-0.004], e_in=5.0, da_in=0.5, db_in=0.2)
    m = rates_in_metres([-0.004], e_in=5.0 * METRES, da_in=0.5 * METRES, db_in=0.2 * METRES)
    np.testing.assert_allclose(m, mm * PASCALS * METRES, rtol=1e-9)
    assert record.errstat == 0


# Delaminations of the suite in millimetres that buckle, the small and narrow ones among them that a step of fixed
# length would not suit: (a, b, strain).
BUCKLED_MM = [(15.0, 10.0, -0.004), (15.0, 10.0, -0.01), (9.9, 10.0, -0.004), (5.0, 5.0, -0.002),
              (3.0, 3.0, -0.004), (5.0, 2.0, -0.01), (20.0, 1.5, -0.012), (20.0, 1.5, -0.02), (0.95, 10.0, -0.01)]


@pytest.mark.parametrize("a, b, strain", BUCKLED_MM)
def test_left_out_steps_give_the_rates_that_given_steps_tend_to(a, b, strain, record):
    """No delamination is refused a left-out step: its rates lie within 0.5 % of the limit that given steps
    of a/10, a/100, a/1000 (b alike) approach, closer than the smallest of them."""
    rate_of = lambda **steps: rates([strain], a, b, **steps)
    steps = [rate_of(da_in=f * a, db_in=f * b) for f in (1e-1, 1e-2, 1e-3)]
    limit = rate_of(da_in=1e-6 * a, db_in=1e-6 * b)     # the error of a step falls with it, to rounding there
    scale = np.abs(limit).max()
    errors = [np.abs(x - limit).max() for x in steps]
    assert errors[2] < 0.2 * errors[1] < 0.04 * errors[0]   # the given steps converge
    default = rate_of()
    assert np.abs(default - limit).max() <= 5e-3 * scale
    assert np.abs(default - limit).max() <= 0.2 * errors[2]
    assert record.errstat == 0


@pytest.mark.parametrize("a, b", [(15.0, 0.9), (2.0, 1.5), (9.9, 10.0), (0.5, 0.5)])
def test_no_delamination_is_refused_a_left_out_step(a, b, record):
    # Unbuckled (the first two, and the smallest): no energy is released, to the rounding of the energy balance.
    got = rates([-0.004], a, b)
    assert np.all(np.isfinite(got)) and record.errstat == 0
    if a * b < 5.0:
        assert np.abs(got).max() < 1e-5


@pytest.mark.parametrize("a, b, strain", BUCKLED_MM[:5] + [(15.0, 0.9, -0.004), (2.0, 1.5, -0.004)])
def test_left_out_steps_give_the_same_rates_in_metres_and_millimetres(a, b, strain, record):
    mm = rates([strain], a, b, e_in=2.0 * min(b, 1.0))
    m = rates_in_metres([strain], a, b, e_in=2.0 * min(b, 1.0) * METRES)
    if np.abs(mm).max() < 1e-5:
        # Nothing buckles: rates of the rounding of the energy balance, as small in either system.
        assert np.abs(m).max() < 1e-5 * PASCALS * METRES
    else:
        np.testing.assert_allclose(m, mm * PASCALS * METRES, rtol=1e-8)
    assert record.errstat == 0
