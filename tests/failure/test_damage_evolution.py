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
    (1.0, 0.0005, 3.0, 4000.0),     # a short band is a band: 2 gc / (lc sig_f)
    (1.0, 2e-300, 3.0, 1e300),
    (1.0, 0.0, 3.0, 3.0),           # no crack band: eps1 as passed
    (0.1, 1.0, 0.0, 1.2),           # at least 1.2 eps0
    (0.0, 1.0, 0.0, 1.2),
    (1.0, -2.0, 0.0, 1.2),          # a negative band value
    (1.0, -0.0009, 3.0, 1.2),
])
def test_bilinear_final_strain(gc, lc, eps1_in, eps1):
    assert ev.bilinearevolution(1.5, 1.0, 1.0, gc, lc, eps1_in)[1] == pytest.approx(eps1, rel=1e-15)


def test_bilinear_band_too_short_to_represent_keeps_its_onset_stress():
    """A band value past the largest double: the final strain is the largest double and the damage
    the law's limit for an unbounded final strain, 1 - eps0 / eps, the onset stress held."""
    d, eps1 = ev.bilinearevolution(1.5, 1.0, 1.0, 1.0, 5e-324, 0.0)
    assert eps1 == np.finfo(float).max
    assert d == pytest.approx(1 - 1 / 1.5, rel=1e-15)


# The same band in N, mm, MPa and in N, m, Pa: strains and damage are numbers without unit, the
# onset stress scales by 1e6, the fracture energy (N/mm) by 1e3, the length by 1e-3.
@pytest.mark.parametrize("length_mm", [0.5, 0.05, 2.0, 40.0])
@pytest.mark.parametrize("ratio", [1.0, 1.1, 3.0, 10.0])
def test_bilinear_band_is_the_same_in_every_unit_system(length_mm, ratio):
    eps0, sig_mpa, gc_nmm = 0.004, 60.0, 0.3
    mm = ev.bilinearevolution(ratio * eps0, eps0, sig_mpa, gc_nmm, length_mm, 0.0)
    si = ev.bilinearevolution(ratio * eps0, eps0, sig_mpa * 1e6, gc_nmm * 1e3, length_mm * 1e-3, 0.0)
    eps1 = max(2 * gc_nmm / (length_mm * sig_mpa), 1.2 * eps0)
    assert mm[1] == pytest.approx(eps1, rel=1e-15) and si[1] == pytest.approx(eps1, rel=1e-14)
    d = (1 - 1 / ratio) * eps1 / (eps1 - eps0)
    assert mm[0] == pytest.approx(d, rel=1e-13, abs=1e-15) and si[0] == pytest.approx(d, rel=1e-13, abs=1e-15)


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


@pytest.mark.parametrize("bad", [math.nan, math.inf, -math.inf])
@pytest.mark.parametrize("law, args, position, name, native", [
    *[("bilinearevolution", [1.5, 1.0, 1.0, 1.0, 1.0, 3.0], k, n, "BiLinearEvolution")
      for k, n in enumerate(["eps", "eps0", "sig_f", "gc", "lc"])],   # a NaN band value or length was no band
    *[("dgstrainrhead", [0.004, 0.3, 2.0e5, 0.5], k, n, "DGStrainRhead")
      for k, n in enumerate(["eps_c", "gic", "a11", "r_stiff"])],     # an infinite a11 took its term to 0
])
def test_inputs_not_finite_are_refused(record, law, args, position, name, native, bad):
    assert np.all(np.isfinite(getattr(ev, law)(*args))) and record.errstat == 0
    args = list(args)
    args[position] = bad
    out = np.atleast_1d(getattr(ev, law)(*args))
    assert record.errstat == -2 and message() == f"{name} not finite in {native}."
    assert out[0] == 0.0
    if law == "bilinearevolution":
        assert out[1] == 3.0    # eps1 as it came
