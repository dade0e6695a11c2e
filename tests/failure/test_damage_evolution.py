"""Damage evolution laws: time regularisation, plane traction norm, bilinear
crack-band softening and the delamination-growth threshold strain."""
import math

import numpy as np
import pytest

import _qwelta as q
from error_support import message

ERROR = getattr(q, "__qwelta_error")

ev = q.evocollection


@pytest.mark.parametrize("reg_factor, dt", [(1.0, 0.1), (1.0, 7.0), (0.0, 0.3), (3.0, 1e-6), (0.25, 2.0)])
def test_time_regularization_weights(reg_factor, dt):
    d_old = np.array([0.0, 0.2, 0.5, 1.0])
    d_new = np.array([1.0, 0.4, 0.5, 0.0])
    expected = (reg_factor * d_old + d_new) / (1 + reg_factor)   # the same for every increment
    np.testing.assert_allclose(ev.timeregularization(d_old, d_new, dt, reg_factor), expected, rtol=1e-14)


def test_time_regularization_extents():
    assert ev.timeregularization(np.zeros(0), np.zeros(0), 1.0, 1.0).shape == (0,)
    with pytest.raises((ValueError, ERROR)):
        ev.timeregularization(np.zeros(4), np.zeros(3), 1.0, 1.0)
    with pytest.raises((ValueError, ERROR)):
        ev.timeregularization(np.zeros(4), np.zeros(4), 1.0, 1.0, 5)


@pytest.mark.parametrize("nn, expected", [(1, math.sqrt(1 + 36 + 25)), (2, math.sqrt(36 + 4 + 16)),
                                          (3, math.sqrt(25 + 16 + 9))])
def test_traction_norm_on_coordinate_planes(nn, expected, record):
    # Voigt order: 11, 22, 33, 23, 13, 12
    assert ev.equivalentquadstressstrain([1.0, 2, 3, 4, 5, 6], nn) == pytest.approx(expected, rel=1e-15)
    assert record.errstat == 0


@pytest.mark.parametrize("nn", [0, 4, -1, 2**31 - 1])
def test_traction_norm_rejects_other_axes(nn, record):
    assert ev.equivalentquadstressstrain([1.0, 2, 3, 4, 5, 6], nn) == 0.0
    assert record.errstat == -2
    assert message() == "Unsupported axis in EquivalentQuadStressStrain"


@pytest.mark.parametrize("eps, d", [(2.0, 1.0), (1.5, 2 / 3), (1.0, 0.0), (0.5, -2.0), (3.0, 4 / 3)])
def test_bilinear_law(eps, d):
    # eps1 = max(2 gc / (lc sig_f), 1.2 eps0) = 2; d is neither clamped nor kept
    out, eps1 = ev.bilinearevolution(eps, 1.0, 1.0, 1.0, 1.0, 0.0)
    assert eps1 == 2.0
    assert out == pytest.approx(d, rel=1e-15)


@pytest.mark.parametrize("gc, lc, eps1_in, eps1", [
    (1.0, 0.0005, 3.0, 3.0),        # no crack band: eps1 as passed
    (1.0, -0.0009, 3.0, 3.0),
    (0.1, 1.0, 0.0, 1.2),           # at least 1.2 eps0
    (0.0, 1.0, 0.0, 1.2),
    (1.0, -2.0, 0.0, 1.2),          # a negative band value
])
def test_bilinear_final_strain(gc, lc, eps1_in, eps1):
    assert ev.bilinearevolution(1.5, 1.0, 1.0, gc, lc, eps1_in)[1] == pytest.approx(eps1)


def test_bilinear_final_strain_of_an_undefined_band_value():
    assert ev.bilinearevolution(1.5, 2.0, 0.0, 0.0, 1.0, 0.0)[1] == 2.4   # 0/0: 1.2 eps0


@pytest.mark.parametrize("eps0, sig_f, gc, lc", [(0.01, 50.0, 0.8, 0.5), (0.002, 1500.0, 90.0, 0.25)])
def test_bilinear_band_dissipates_the_fracture_energy(eps0, sig_f, gc, lc):
    """The area under sigma = (1 - d) E eps up to eps1, times lc, is gc."""
    _, eps1 = ev.bilinearevolution(eps0, eps0, sig_f, gc, lc, 0.0)
    e = sig_f / eps0
    # the stress is linear on either side of the onset strain: the trapezoid rule is exact on this grid
    strains = np.concatenate([np.linspace(0.0, eps0, 11), np.linspace(eps0, eps1, 41)[1:]])
    damage = np.array([max(ev.bilinearevolution(x, eps0, sig_f, gc, lc, 0.0)[0], 0.0) if x > 0 else 0.0
                       for x in strains])
    stress = (1 - damage) * e * strains
    energy = np.sum((stress[1:] + stress[:-1]) * np.diff(strains)) / 2
    assert energy * lc == pytest.approx(gc, rel=1e-12)


@pytest.mark.parametrize("eps_c, gic, a11, r", [(0.004, 0.3, 2.0e5, None), (0.01, 0.5, 5.0e4, 0.5),
                                                (0.002, 0.2, 1.0e5, -0.3)])
def test_delamination_growth_threshold(eps_c, gic, a11, r):
    extra = {} if r is None else {"r_stiff": r}
    x = ev.dgstrainrhead(eps_c, gic, a11, **extra)
    r = r or 0.0
    a, b, c = 1 + r, 3 + r, 1 - r
    y = x / eps_c
    # The threshold solves c y^2 + 2 a y - b = 2 gic / (a11 eps_c^2) on its positive branch.
    assert c * y * y + 2 * a * y - b == pytest.approx(2 * gic / (a11 * eps_c**2), rel=1e-12)
    if r == 0.0:
        assert x == pytest.approx((math.sqrt(2 * gic / (a11 * eps_c**2) + 4) - 1) * eps_c, rel=1e-15)


def test_delamination_growth_threshold_at_zero_strain():
    assert ev.dgstrainrhead(0.0, 0.3, 2.0e5) == 0.0
    assert ev.dgstrainrhead(0.0, 0.3, 2.0e5, 1.0) == 0.0
