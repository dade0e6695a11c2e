"""The stress law whose moduli come from the material record's calibration curves."""
import numpy as np
import pytest

import _qwelta
from mechanics_support import recorded

el = _qwelta.elasticity
md = _qwelta.materialdata

STRAIN = np.array([-0.1, 0.0, 0.05, 0.1])


def flat(value):
    """A curve (slot, point, column) with the same value at every strain and temperature."""
    slot = np.column_stack((STRAIN, np.full(STRAIN.size, value)))
    return np.array([slot, slot])


@pytest.fixture
def curves():
    md.temperatures = [293.15, 353.15]
    md.alpha1props, md.alpha2props, md.alpha3props = flat(1000.0), flat(500.0), flat(300.0)
    md.nalpha1data = md.nalpha2data = md.nalpha3data = STRAIN.size
    yield
    for name in ("temperatures", "alpha1props", "alpha2props", "alpha3props"):
        setattr(md, name, None)
    md.nalpha1data = md.nalpha2data = md.nalpha3data = 0


def test_parts_of_the_strain_take_their_own_moduli(curves, clean_errors):
    strain = np.array([0.01, -0.004, 0.002, 0.006, -0.002, 0.001])  # Nye order, engineering shear
    factor = 2.0
    stress = el.getstressfromcubicelasticity(strain, [300.0, factor], 3, np.zeros((6, 6)), 1)
    tr = strain[:3].sum()
    expected_normal = factor * (1000.0 * tr / 3 + 500.0 * (strain[:3] - tr / 3))
    expected_shear = factor * 300.0 * strain[3:] / 2  # tensorial shear
    np.testing.assert_allclose(stress, np.concatenate((expected_normal, expected_shear)), rtol=1e-12)
    assert clean_errors.errstat == 0


def test_one_table_temperature_takes_its_slot(curves, clean_errors):
    md.temperatures = [353.15]
    md.alpha1props, md.alpha2props, md.alpha3props = flat(1000.0)[:1], flat(500.0)[:1], flat(300.0)[:1]
    strain = np.array([0.004, 0.0, 0.0, 0.0, 0.0, 0.002])
    stress = el.getstressfromcubicelasticity(strain, [500.0, 1.0], 3, np.zeros((6, 6)), 1)
    tr = strain[:3].sum()
    expected = np.concatenate((1000.0 * tr / 3 + 500.0 * (strain[:3] - tr / 3), 300.0 * strain[3:] / 2))
    np.testing.assert_allclose(stress, expected, rtol=1e-12)
    assert clean_errors.errstat == 0


def test_missing_curves_give_zero_stress_and_an_error(clean_errors):
    md.temperatures = [293.15, 353.15]
    try:
        stress = el.getstressfromcubicelasticity(np.full(6, 1e-3), [300.0, 1.0], 3, np.zeros((6, 6)), 1)
        assert not stress.any() and recorded()[0] == -2
    finally:
        md.temperatures = None


def test_only_three_dimensional_vectors(curves, clean_errors):
    assert not el.getstressfromcubicelasticity(np.ones(4), [300.0, 1.0], 3, np.zeros((4, 4)), 1).any()
    assert clean_errors.errstat == -2
