"""Energy release rates of a fibre crack and of a tension delamination."""
import numpy as np
import pytest

import _qwelta
from delamination_support import recorded

d = _qwelta.delisio

A_R = np.array([[50.0, 4.0, 1.0], [4.0, 20.0, 0.5], [1.0, 0.5, 8.0]])
DOF_R = np.array([0.004, -0.001, 0.002, 0.3, 0.2, 0.1])   # only the first three count


def test_fibre_crack_worked_case():
    assert d.fibertension_lefm(100.0, 1 / np.pi, 0.0, [10000.0]) == pytest.approx(1.0, rel=1e-14)


@pytest.mark.parametrize("sigma, half_length, e1", [(250.0, 0.4, 140e3), (-80.0, 2.0, 70e3)])
def test_fibre_crack_is_k_squared_over_the_modulus(sigma, half_length, e1):
    props = np.array([e1, 9e3, 9e3, 0.3, 0.3, 0.4, 5e3, 5e3, 3e3])
    expected = sigma**2 * np.pi * half_length / e1
    assert d.fibertension_lefm(sigma, half_length, 1.0, props) == pytest.approx(expected, rel=1e-14)


def test_fibre_crack_without_properties_is_refused():
    assert d.fibertension_lefm(100.0, 1.0, 0.0, np.zeros(0)) == 0.0
    assert recorded() == (-2, "Unsupported properties in fiber_tension_lefm")


@pytest.mark.parametrize("direction", [1, 2, 3])
def test_released_stress_gives_its_share_of_the_energy_per_front(direction):
    e = DOF_R[:3]
    share = 0.5 * e[direction - 1] * (A_R @ e)[direction - 1]
    inner = d.serr_delatension(DOF_R, A_R, 1.0, 1.0, 3.0, 0.0, direction)
    outer = d.serr_delatension(DOF_R, A_R, 1.0, 1.0, 3.0, 0.0, direction, outer=1)
    assert inner == pytest.approx(share / 2, rel=1e-13)
    assert outer == pytest.approx(2 * inner, rel=1e-15)


def test_crack_length_does_not_change_the_rate():
    rates = [d.serr_delatension(DOF_R, A_R, 0.0, 0.0, length, 0.0, 1) for length in (0.5, 4.0, 30.0)]
    assert rates == pytest.approx([rates[0]] * 3, rel=1e-13)


def test_no_released_component_releases_nothing():
    assert d.serr_delatension(DOF_R, A_R, 0.0, 0.0, 1.0, 0.0, 0) == 0.0


@pytest.mark.parametrize("direction", [4, -1])
def test_a_direction_outside_the_plane_is_refused(direction):
    assert d.serr_delatension(DOF_R, A_R, 0.0, 0.0, 1.0, 0.0, direction) == 0.0
    assert recorded() == (-2, "Unsupported direction in sERR_delaTension")
