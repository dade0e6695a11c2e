"""Stored energy of a strip: the full quadratic form and the form with one
stress or strain component released."""
import numpy as np
import pytest

import _qwelta
from delamination_support import recorded

d = _qwelta.delisio

STIFF = np.array([[4.0, 1.0, 0.5], [1.0, 3.0, 0.2], [0.5, 0.2, 2.0]])
STRAIN = np.array([0.3, -0.2, 0.1])


def test_linear_energy_of_the_identity():
    assert d.linearelasticenergy([1.0, 2.0], np.eye(2), 2.0) == pytest.approx(5.0, rel=1e-15)


def test_linear_energy_is_half_the_work_times_the_area():
    expected = 0.5 * STRAIN @ STIFF @ STRAIN * 7.0
    assert d.linearelasticenergy(STRAIN, STIFF, 7.0) == pytest.approx(expected, rel=1e-14)


def test_linear_energy_of_no_components_is_zero():
    assert d.linearelasticenergy(np.zeros(0), np.zeros((0, 0)), 3.0) == 0.0


def test_reduced_energy_without_release_is_the_energy_per_unit_area():
    full = d.linearelasticenergy(STRAIN, STIFF, 1.0)
    assert d.reducedelasticenergy(STRAIN, STIFF, 5.0, 0, 0) == pytest.approx(full, rel=1e-15)


@pytest.mark.parametrize("row", [1, 2, 3])
def test_releasing_a_stress_removes_its_share_of_the_work(row):
    # 1/2 e^T K e less 1/2 e_r (K e)_r: the released row does no work.
    full = 0.5 * STRAIN @ STIFF @ STRAIN
    share = 0.5 * STRAIN[row - 1] * (STIFF @ STRAIN)[row - 1]
    assert d.reducedelasticenergy(STRAIN, STIFF, 1.0, row, 0) == pytest.approx(full - share, rel=1e-14)


@pytest.mark.parametrize("col", [1, 3])
def test_releasing_a_strain_removes_its_column(col):
    k = STIFF.copy()
    k[:, col - 1] = 0.0
    assert d.reducedelasticenergy(STRAIN, STIFF, 1.0, 0, col) == pytest.approx(0.5 * STRAIN @ k @ STRAIN, rel=1e-14)


@pytest.mark.parametrize("stresszero, strainzero", [(4, 0), (-1, 0), (0, 4), (0, -2)])
def test_a_component_outside_the_matrix_is_refused(stresszero, strainzero):
    assert d.reducedelasticenergy(STRAIN, STIFF, 1.0, stresszero, strainzero) == 0.0
    assert recorded() == (-2, "Unsupported component in reducedElasticEnergy")
