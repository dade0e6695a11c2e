"""Strain measures of a deformation gradient."""
import numpy as np
import pytest

import _qwelta
from mechanics_support import recorded

la = _qwelta.lamina

F = np.array([[1.1, 0.05, -0.02], [0.03, 0.95, 0.04], [0.0, -0.06, 1.02]])


def test_strain_measures_of_a_general_gradient():
    np.testing.assert_allclose(la.getsmallstrain(F), (F + F.T) / 2 - np.eye(3), atol=1e-15)
    np.testing.assert_allclose(la.getgreenstrain(F), (F.T @ F - np.eye(3)) / 2, atol=1e-15)
    np.testing.assert_allclose(la.getalmansistrain(F), (np.eye(3) - np.linalg.inv(F @ F.T)) / 2, atol=1e-14)
    # Almansi strain is the Green strain pushed forward: e = F^-T E F^-1
    finv = np.linalg.inv(F)
    np.testing.assert_allclose(la.getalmansistrain(F), finv.T @ la.getgreenstrain(F) @ finv, atol=1e-14)


def test_identity_and_small_rotation():
    for routine in (la.getsmallstrain, la.getgreenstrain, la.getalmansistrain):
        assert not routine(np.eye(3)).any()
    a = 1e-6
    rot = np.array([[np.cos(a), -np.sin(a), 0], [np.sin(a), np.cos(a), 0], [0, 0, 1.0]])
    assert np.abs(la.getsmallstrain(rot)).max() < 1e-12
    assert np.abs(la.getgreenstrain(rot)).max() < 1e-15


def test_singular_gradient_is_reported_by_the_inverse():
    la.getalmansistrain(np.zeros((3, 3)))
    assert recorded() == (-2, "Matrix inverse becomes numerically singular, called by getalmansistrain!")
