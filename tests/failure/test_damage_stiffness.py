"""Continuum damage stiffness: Matzenmiller's damaged orthotropic stiffness,
stiffness damage from failure modes, and damage in a rotated base."""
import math

import numpy as np
import pytest

import _qwelta as q
from error_support import message

dg = q.degradation
# grouped: E1, E2, E3, G23, G13, G12, nu23, nu13, nu12
PROPS = np.array([140e3, 10e3, 9e3, 3.5e3, 4.5e3, 5e3, 0.45, 0.28, 0.3])


def compliance(props, dnorm=(0.0, 0.0, 0.0)):
    """The normal block of the damaged compliance: moduli scaled by 1 - d, Poisson terms kept."""
    e1, e2, e3, _, _, _, n23, n13, n12 = props
    m = 1 - np.asarray(dnorm)
    return np.array([[1 / (m[0] * e1), -n12 / e1, -n13 / e1],
                     [-n12 / e1, 1 / (m[1] * e2), -n23 / e2],
                     [-n13 / e1, -n23 / e2, 1 / (m[2] * e3)]])


def matzenmiller(props=PROPS, dnorm=(0.0, 0.0, 0.0), d23=0.0, d13=0.0, d12=0.0):
    return dg.matzenmillerdegradation(props, dnorm, d23, d13, d12)


def test_undamaged_stiffness_is_the_inverse_compliance():
    c = matzenmiller()
    np.testing.assert_allclose(c[:3, :3], np.linalg.inv(compliance(PROPS)), rtol=1e-13)
    np.testing.assert_array_equal(np.diag(c)[3:], 2 * PROPS[3:6])     # 2 G: tensorial shear strains
    np.testing.assert_array_equal(c[:3, 3:], 0.0)
    np.testing.assert_array_equal(c[3:, :3], 0.0)


@pytest.mark.parametrize("dnorm, shear", [((0.3, 0.5, 0.2), (0.1, 0.4, 0.9)), ((0.99, 0.0, 0.7), (1.0, 0.0, 0.5)),
                                          ((0.0, 0.8, 0.0), (0.0, 0.0, 0.0))])
def test_damaged_stiffness(dnorm, shear):
    c = matzenmiller(dnorm=dnorm, d23=shear[0], d13=shear[1], d12=shear[2])
    np.testing.assert_allclose(c[:3, :3], np.linalg.inv(compliance(PROPS, dnorm)), rtol=1e-12)
    np.testing.assert_allclose(np.diag(c)[3:], 2 * (1 - np.array(shear)) * PROPS[3:6], rtol=1e-15)
    np.testing.assert_array_equal(c, c.T)
    assert np.all(np.linalg.eigvalsh(c[:3, :3]) > 0)


def test_fibre_direction_fully_damaged():
    c = matzenmiller(dnorm=(1.0, 0.0, 0.0))
    np.testing.assert_array_equal(c[0, :], 0.0)
    np.testing.assert_array_equal(c[:, 0], 0.0)
    # what stays is the stiffness of directions 2 and 3 alone
    np.testing.assert_allclose(c[1:3, 1:3], np.linalg.inv(compliance(PROPS)[1:, 1:]), rtol=1e-13)


def test_fully_damaged_stiffness_vanishes():
    np.testing.assert_array_equal(matzenmiller(dnorm=(1.0, 1.0, 1.0), d23=1.0, d13=1.0, d12=1.0), np.zeros((6, 6)))


# --- damage from failure modes ------------------------------------------------

# stiffness quantity (row) damaged by failure mode (column), as the model defines it
COUPLING = np.zeros((9, 9))
for row, entries in enumerate([{1: 1, 2: .5}, {1: .5, 2: 1}, {3: 1, 4: 1, 6: .5, 7: 1, 8: .5, 9: .5},
                               {4: 1 / 3, 6: 1 / 3, 8: 1 / 3}, {5: 1, 9: .5}, {4: 1 / 3, 6: 1 / 3},
                               {1: 1, 2: 1, 3: 1, 4: .5, 6: .5, 7: 1, 8: .5}, {3: 1, 4: 1, 6: 1, 7: 1, 8: 1, 9: 1},
                               {1: 1, 2: 1, 4: .5, 6: .5, 8: .5, 9: 1}]):
    for col, value in entries.items():
        COUPLING[row, col - 1] = value


@pytest.mark.parametrize("d_modes, summed, largest", [
    ([1, 0, 0, 0, 0, 0, 0, 0, 0], [1, .5, 0, 0, 0, 0, 1, 0, 1], [1, .5, 0, 0, 0, 0, 1, 0, 1]),
    ([0, 0, 0, 1, 0, 1, 0, 0, 0], [0, 0, 1.5, 2 / 3, 0, 2 / 3, 1, 2, 1], [0, 0, 1, 1 / 3, 0, 1 / 3, .5, 1, .5]),
])
def test_mode_interaction(d_modes, summed, largest):
    w_sum, _ = dg.degradationfrommodes(1, np.array(d_modes, dtype=float))
    w_max, _ = dg.degradationfrommodes(0, np.array(d_modes, dtype=float))
    np.testing.assert_allclose(w_sum, summed, rtol=1e-15, atol=0)
    np.testing.assert_allclose(w_max, largest, rtol=1e-15, atol=0)


@pytest.mark.parametrize("accumulation", [0, 1])
@pytest.mark.parametrize("d_modes", [[np.nan, 0.2, 0, 0, 0, 0, 0, 0, 0], [np.nan] * 9])
def test_a_mode_damage_that_is_not_a_number_is_refused(record, accumulation, d_modes):
    # the largest once passed over NaN products and gave (0.1, 0.2, 0, ..., 0.2)
    w, c = dg.degradationfrommodes(accumulation, np.array(d_modes, dtype=float))
    assert w.tolist() == [0.0] * 9 and not c.any()
    assert record.errstat == -2
    assert message() == "d_modes not finite in DegradationFromModes."


def test_mode_interaction_is_linear_when_summed():
    d_modes = np.random.default_rng(7).uniform(0, 1, 9)
    np.testing.assert_allclose(dg.degradationfrommodes(1, d_modes)[0], COUPLING @ d_modes, rtol=1e-14)
    products = COUPLING * d_modes
    np.testing.assert_allclose(dg.degradationfrommodes(0, d_modes)[0], products.max(axis=1), rtol=1e-15)


def test_default_moduli_give_the_undamaged_unit_stiffness():
    w, c = dg.degradationfrommodes(1)
    np.testing.assert_array_equal(w, np.zeros(9))
    np.testing.assert_allclose(c, matzenmiller(np.array([1.0] * 6 + [0.3] * 3)), rtol=1e-15)


@pytest.mark.parametrize("effort, picks", [((1.0, 1.0, 1.0), (0, 2, 4)), ((1.0, -1.0, 0.0), (0, 3, 5)),
                                           ((-2.0, 3.0, -1e-9), (1, 2, 5))])
def test_effort_signs_pick_tension_or_compression(effort, picks):
    moduli = np.array([140e3, 120e3, 10e3, 11e3, 9e3, 9.5e3, 3.5e3, 4.5e3, 5e3])
    vnu = np.array([0.45, 0.28, 0.3])
    d_modes = np.array([0.1, 0.05, 0.2, 0.3, 0.0, 0.1, 0.25, 0.15, 0.05])
    w, c = dg.degradationfrommodes(1, d_modes, moduli, vnu, effort)
    props = np.concatenate([moduli[list(picks)], moduli[6:], vnu])
    expected = matzenmiller(props, dnorm=w[list(picks)], d23=w[7], d13=w[8], d12=w[6])
    np.testing.assert_allclose(c, expected, rtol=1e-14)


# --- damage in a rotated base -------------------------------------------------

CSIX = matzenmiller()


@pytest.mark.parametrize("angle, d, baseid, nn", [(0.0, 0.0, 2, 0), (0.7, 0.0, 3, 0), (1.1, 0.6, 0, 0),
                                                  (-0.4, 0.5, 5, -1)])
def test_tensor_degradation_without_effect(angle, d, baseid, nn):
    np.testing.assert_allclose(dg.tensordegradation(CSIX, angle, d, baseid, nn), CSIX, rtol=1e-12, atol=1e-9)


@pytest.mark.parametrize("nn", [0, -1])
def test_tensor_degradation_in_the_material_base(nn):
    d = 0.4
    cd = dg.tensordegradation(CSIX, 0.0, d, 1, nn)
    factor = np.ones((6, 6))
    # Voigt 11, 22, 33, 23, 13, 12: every component with an index 1
    factor[0, :] = factor[:, 0] = 1 - d
    factor[4, :] = factor[:, 4] = 1 - d
    factor[5, :] = factor[:, 5] = 1 - d
    if nn == -1:
        factor[:3, :3] = 1.0             # normal-normal components kept
    np.testing.assert_allclose(cd, factor * CSIX, rtol=1e-14, atol=1e-9)


@pytest.mark.parametrize("nn", [0, -1])
def test_tensor_degradation_follows_the_rotation(nn):
    # about the fibre axis, the fibre index does not mix with the others (the
    # normal-normal set that nn = -1 keeps does mix)
    if nn == 0:
        for angle in (0.3, 1.2, -2.0):
            np.testing.assert_allclose(dg.tensordegradation(CSIX, angle, 0.7, 1, nn),
                                       dg.tensordegradation(CSIX, 0.0, 0.7, 1, nn), rtol=1e-12, atol=1e-8)
    # a quarter turn carries axis 2 into axis 3
    np.testing.assert_allclose(dg.tensordegradation(CSIX, math.pi / 2, 0.7, 2, nn),
                               dg.tensordegradation(CSIX, 0.0, 0.7, 3, nn), rtol=1e-12, atol=1e-8)


def test_tensor_degradation_stays_symmetric():
    cd = dg.tensordegradation(CSIX, 0.6, 0.35, 2, 0)
    np.testing.assert_allclose(cd, cd.T, rtol=1e-14, atol=1e-9)
    assert np.all(np.linalg.eigvalsh(cd) > 0)
