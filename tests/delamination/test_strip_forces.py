"""Forces of the clean strips beside a delaminated strip, the force shed by
buckled sublaminates and the equivalent end displacement."""
import numpy as np
import pytest

import _qwelta

d = _qwelta.delisio


@pytest.mark.parametrize("n11, nsub, b, w, e", [
    (-100.0, -40.0, 10.0, 100.0, 0.0),
    (-100.0, -40.0, 10.0, 100.0, 7.0),
    (-80.0, -100.0, 15.0, 120.0, -12.0),
    (50.0, 10.0, 5.0, 60.0, 3.0),
])
def test_strip_forces_balance_the_force_and_the_moment(n11, nsub, b, w, e):
    wl, wr = 0.5 * w - b - e, 0.5 * w - b + e
    left, right = d.momentumbalance(n11, nsub, b, wr, wl, w, e)
    fsub = 2 * b * nsub
    # Force: the strips carry what the delaminated strip does not.
    assert left * wl + right * wr == pytest.approx(n11 * w - fsub, rel=1e-13)
    # Moment of the strip forces on their lever arms against the offset laminate force.
    lever_l, lever_r = 0.5 * (b - e) + 0.25 * w, 0.5 * (b + e) + 0.25 * w
    assert right * wr * lever_r - left * wl * lever_l == pytest.approx(e * n11 * w, abs=1e-12 * abs(n11 * w * w))


def test_centred_strips_carry_equal_forces():
    left, right = d.momentumbalance(-100.0, -30.0, 10.0, 35.0, 35.0, 90.0, 0.0)
    assert left == pytest.approx(right, rel=1e-15)
    left, right = d.momentumbalance(-100.0, -100.0, 10.0, 40.0, 40.0, 100.0, 0.0)
    assert (left, right) == (pytest.approx(-100.0, rel=1e-15), pytest.approx(-100.0, rel=1e-15))


def _transfer_inputs():
    abd = np.diag([100.0, 90.0, 30.0, 5.0, 4.0, 2.0])
    abdsub = np.zeros((2, 6, 6), order="F")
    abdsub[0, 0, 0], abdsub[1, 0, 0] = 40.0, 60.0
    forces = np.zeros((3, 6), order="F")
    forces[:, 0] = (-10.0, -4.0, -6.0)
    return abd, abdsub, forces


def test_no_buckled_sublaminate_transfers_nothing():
    abd, abdsub, forces = _transfer_inputs()
    out = d.forcetransfer(abd, abdsub, forces, -4.0, -6.5, 99.0, 4.0, 4.0, 2.0, 10.0, 0.0)
    nleft, nright, nsub1, nsub2, deltadof, ie1, ie2 = out
    assert (nsub1, nsub2, deltadof, ie1, ie2) == (-4.0, -6.5, 0.0, 0.0, 0.0)
    assert (nleft, nright) == pytest.approx(d.momentumbalance(-10.0, -10.5, 1.0, 4.0, 4.0, 10.0, 0.0), rel=1e-15)


@pytest.mark.parametrize("r", [0.0, 0.3])
def test_shed_force_goes_to_the_strips_and_the_unbuckled_sublaminate(r):
    abd, abdsub, forces = _transfer_inputs()
    # Sublaminate 1 keeps -3 of its share -4 (buckled); sublaminate 2 carries its share.
    nleft, nright, nsub1, nsub2, deltadof, ie1, ie2 = d.forcetransfer(
        abd, abdsub, forces, -3.0, -6.0, 0.0, 4.0, 4.0, 2.0, 10.0, 0.0, r_in=r)
    shed = -1.0 * 2.0
    assert deltadof == pytest.approx(shed / (100.0 * 8.0 + 2.0 * (r * 40.0 + 60.0)), rel=1e-15)
    assert 100.0 * 8.0 * deltadof + 2.0 * ((nsub1 + 3.0) + (nsub2 + 6.0)) == pytest.approx(shed, rel=1e-14)
    assert nsub1 == pytest.approx(-3.0 + r * 40.0 * deltadof, rel=1e-15)
    # Energy increments: the mean force over the strain increment.
    assert ie1 == pytest.approx(0.5 * (-3.0 + nsub1) * deltadof, rel=1e-15)
    assert ie2 == pytest.approx(0.5 * (-6.0 + nsub2) * deltadof, rel=1e-15)
    assert (nleft, nright) == pytest.approx(
        d.momentumbalance(-10.0, nsub1 + nsub2, 1.0, 4.0, 4.0, 10.0, 0.0), rel=1e-15)


def test_equivalent_displacement_of_uniform_strips_is_the_strain_times_the_length():
    abd = np.diag([200.0, 1, 1, 1, 1, 1])
    eps = -0.002
    dof = np.array([eps, 0, 0, 0, 0, 0])
    n = 200.0 * eps
    assert d.equivdisp(abd, 15.0, 5.0, 50.0, dof, 0.0, n, n, 25.0, 15.0) == pytest.approx(30.0 * eps, rel=1e-14)
    # Left strip at twice the strain, equal widths: ratio sqrt((4 + 1)/2).
    assert d.equivdisp(abd, 15.0, 5.0, 50.0, dof, 0.0, 2 * n, n, 20.0, 20.0) == pytest.approx(
        30.0 * eps * np.sqrt(2.5), rel=1e-14)
