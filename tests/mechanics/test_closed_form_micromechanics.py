"""Rules of mixture, semi-empirical formulas, Foye, Krimmer and the cell model."""
import numpy as np
import pytest

import _qwelta
from mechanics_support import recorded
from micromechanics_support import FIBRE, RESIN, shear_modulus

mm = _qwelta.micromechanic

EF1, EF2, GF12, GF23, NUF12 = FIBRE
FIBRE4 = np.array([EF1, EF2, GF12, NUF12])
EM, NUM = RESIN
GM = shear_modulus(EM, NUM)
FOUR_VALUE = ["ruleofmixture", "hopkinschamis", "halpintsai", "puck", "abolinsh"]


def call(name, fibre, vf):
    return getattr(mm, name)(fibre, RESIN, vf)


@pytest.mark.parametrize("name", FOUR_VALUE + ["chamis"])
def test_no_fibre_gives_the_matrix_and_fractions_outside_are_refused(name):
    expected = [EM, EM / (1 - NUM**2) if name == "puck" else EM, GM, NUM]
    np.testing.assert_allclose(call(name, FIBRE4, 0.0), expected, rtol=1e-14)
    for vf in (-0.2, 1.3):
        assert not call(name, FIBRE4, vf).any()
        assert recorded()[0] == -2


@pytest.mark.parametrize("name", ["ruleofmixture", "hopkinschamis", "halpintsai", "abolinsh", "chamis"])
def test_full_fibre_gives_the_fibre(name):
    np.testing.assert_allclose(call(name, FIBRE4, 1.0), FIBRE4, rtol=1e-13)


@pytest.mark.parametrize("vf", [0.1, 0.45, 0.8])
def test_rule_of_mixture(vf):
    rm = mm.ruleofmixture(FIBRE4, RESIN, vf)
    expected = [vf * EF1 + (1 - vf) * EM, 1 / (vf / EF2 + (1 - vf) / EM), 1 / (vf / GF12 + (1 - vf) / GM),
                vf * NUF12 + (1 - vf) * NUM]
    np.testing.assert_allclose(rm, expected, rtol=1e-14)
    # every formula shares the longitudinal modulus and Poisson ratio
    for name in FOUR_VALUE + ["chamis"]:
        np.testing.assert_allclose(call(name, FIBRE4, vf)[[0, 3]], rm[[0, 3]], rtol=1e-15)


@pytest.mark.parametrize("vf", [0.3, 0.6])
def test_halpin_tsai_spans_the_reuss_and_voigt_estimates(vf):
    reuss = mm.ruleofmixture(FIBRE4, RESIN, vf)
    np.testing.assert_allclose(mm.halpintsai(FIBRE4, RESIN, vf, [0.0, 0.0]), reuss, rtol=1e-13)
    voigt = mm.halpintsai(FIBRE4, RESIN, vf, [1e12, 1e12])
    np.testing.assert_allclose(voigt[1:3], [vf * EF2 + (1 - vf) * EM, vf * GF12 + (1 - vf) * GM], rtol=1e-9)


def test_halpin_tsai_default_shape_factors():
    vf = 0.62
    expected = mm.halpintsai(FIBRE4, RESIN, vf, [2 + 40 * vf**10, 1 + 40 * vf**10])
    np.testing.assert_array_equal(mm.halpintsai(FIBRE4, RESIN, vf), expected)
    np.testing.assert_array_equal(mm.halpintsai(FIBRE4, RESIN, vf, [-1.0, -1.0]), expected)
    # at the full fibre the library's own factors give the fibre
    np.testing.assert_allclose(mm.halpintsai(FIBRE4, RESIN, 1.0, [-1.0, -1.0]), FIBRE4, rtol=1e-13)


def test_chamis_dimensions():
    vf = 0.55
    four = mm.chamis(FIBRE4, RESIN, vf)
    root = np.sqrt(vf)
    assert four[1] == pytest.approx(EM / (1 - root * (1 - EM / EF2)), rel=1e-14)
    six = mm.chamis(np.append(FIBRE, 0.0), RESIN, vf)
    five = mm.chamis(FIBRE, RESIN, vf)
    np.testing.assert_array_equal(six[:5], five)
    np.testing.assert_allclose(five[[0, 1, 2, 4]], four, rtol=1e-15)
    assert five[3] == pytest.approx(GM / (1 - root * (1 - GM / GF23)), rel=1e-14)
    assert six[5] == pytest.approx(six[1] / (2 * six[3]) - 1, rel=1e-14)
    assert not mm.chamis(FIBRE[:3], RESIN, vf).any()
    assert not mm.chamis(np.ones(7), RESIN, vf).any()


def test_transverse_estimates_lie_between_the_mixture_bounds():
    vf = 0.6
    reuss = mm.ruleofmixture(FIBRE4, RESIN, vf)
    for name in ["hopkinschamis", "puck", "abolinsh", "halpintsai"]:
        res = call(name, FIBRE4, vf)
        assert (res[1:3] > reuss[1:3]).all(), name
        if name == "puck":  # its plane-strain matrix modulus may pass the upper bound
            continue
        assert (res[1:3] < [vf * EF2 + (1 - vf) * EM, vf * GF12 + (1 - vf) * GM]).all(), name


# ---- Foye, Krimmer and the cell model -------------------------------------------------
def test_foye_of_a_homogeneous_ply_is_the_matrix_ratio():
    assert mm.foye([EM, NUM], RESIN) == pytest.approx(NUM, rel=1e-15)
    nu_m, em, el, nult = 0.35, 3.5e3, 140e3, 0.3
    assert mm.foye([el, nult], [em, nu_m]) == pytest.approx(
        nu_m * (1 + nu_m - nult * em / el) / (1 - nu_m**2 + nult * nu_m * em / el), rel=1e-15)


def test_krimmer_of_a_homogeneous_ply_gives_the_matrix_moduli():
    e, nu = 5e3, 0.3
    g = shear_modulus(e, nu)
    km = mm.krimmer([e, e, nu], [e, e, g, g, nu], [e, nu], 0.6)
    np.testing.assert_allclose(km[:4], [e, e, g, g], rtol=1e-14)


@pytest.mark.parametrize("fmflag", [0, 1])
def test_cell_model_limits(fmflag):
    np.testing.assert_allclose(mm.lth(FIBRE, RESIN, 0.0, fmflag, 0), [EM, EM, GM, GM, NUM], rtol=1e-14)
    limit = 0.75 if fmflag == 0 else 0.9
    np.testing.assert_array_equal(mm.lth(FIBRE, RESIN, limit + 0.05, fmflag, 0), mm.lth(FIBRE, RESIN, limit, fmflag, 0))
    lh = mm.lth(FIBRE, RESIN, limit + 0.05, fmflag, 0)
    assert lh[0] == pytest.approx(limit * EF1 + (1 - limit) * EM, rel=1e-15)
    assert lh[4] == pytest.approx(limit * FIBRE[4] + (1 - limit) * NUM, rel=1e-15)


def test_cell_model_lies_within_the_mixture_bounds():
    vf = 0.5
    lh = mm.lth(FIBRE, RESIN, vf, 1, 0)
    for k, (f, m) in zip((1, 2, 3), ((EF2, EM), (GF12, GM), (GF23, GM))):
        assert 1 / (vf / f + (1 - vf) / m) < lh[k] < vf * f + (1 - vf) * m


def test_cell_model_matrix_sources():
    vf = 0.5
    full = np.array([EM, EM, GM, GM, NUM])
    np.testing.assert_allclose(mm.lth(FIBRE, full, vf, 1, 0), mm.lth(FIBRE, RESIN, vf, 1, 0), rtol=1e-15)
    # tcflag 1: the matrix values are Krimmer's, back-calculated from the cell model itself
    lh0 = mm.lth(FIBRE, RESIN, vf, 1, 0)
    km = mm.krimmer(lh0[[0, 1, 4]], FIBRE, RESIN, vf)
    np.testing.assert_allclose(mm.lth(FIBRE, RESIN, vf, 1, 1), mm.lth(FIBRE, km, vf, 1, 1), rtol=1e-15)
    # the Poisson ratio is the last of the matrix values passed
    assert mm.lth(FIBRE, [EM, 0.0, NUM], 0.0, 1, 0)[4] == pytest.approx(NUM)


@pytest.mark.parametrize("matrix, tcflag", [(np.zeros(0), 0), (np.array([EM]), 1)])
def test_cell_model_refuses_matrix_data_it_would_read_past(matrix, tcflag):
    assert not mm.lth(FIBRE, matrix, 0.5, 1, tcflag).any()
    assert recorded() == (-2, "Too few matrix properties in LTH")


def cell_value(f, m, phi, fmflag):
    """The cell model's value of a pair (fibre value f, matrix value m) as its formula stands, with its two
    terms that grow without bound as t = 1 - m/f goes to 0."""
    e, d = (2 * np.sqrt(phi / np.pi), 2.0) if fmflag == 0 else (np.sqrt(2 * np.sqrt(3) * phi / np.pi), np.sqrt(3))
    rho = m / f
    t = 1 - rho
    r = (np.arctan(t * e / np.sqrt(1 - e**2 * (1 - rho**2))) + np.pi / 2) / (t * np.sqrt(1 - t**2 * e**2))
    return m * (2 / d) * (d / 2 - e - np.pi / (2 * t) + r)


@pytest.mark.parametrize("fmflag, vf", [(0, 0.5), (0, 0.75), (1, 0.3), (1, 0.9)])
@pytest.mark.parametrize("t", [0.9, 0.3, 1e-3, -1e-3, -0.3])
def test_cell_model_values_are_those_of_its_formula(fmflag, vf, t):
    # fibre values m/(1 - t) about the matrix's, stiffer (t > 0) or softer; near t = 0 the formula's two
    # large terms cancel to about 1e-13 of the value
    fibre = np.array([EF1, EM / (1 - t), GM / (1 - t), GM / (1 - t), NUF12])
    lh = mm.lth(fibre, RESIN, vf, fmflag, 0)
    want = [cell_value(f, m, vf, fmflag) for f, m in zip(fibre[1:4], (EM, GM, GM))]
    np.testing.assert_allclose(lh[1:4], want, rtol=1e-15 / abs(t) + 1e-14)
    assert recorded()[0] == 0


@pytest.mark.parametrize("fmflag", [0, 1])
@pytest.mark.parametrize("vf", [1e-8, 0.3, 0.75])
def test_equal_fibre_and_matrix_moduli_give_the_matrix_values(fmflag, vf):
    """Fibre and matrix moduli equal (t = 0): the formula's two poles cancel and the cell, one material,
    has the matrix's moduli; the values a little off the pole on either side lie about them to first order
    and average to them to second order. (The values were not finite.)"""
    iso = np.array([EF1, EM, GM, GM, NUF12])
    lh = mm.lth(iso, RESIN, vf, fmflag, 0)
    np.testing.assert_allclose(lh[1:4], [EM, GM, GM], rtol=1e-14)
    assert recorded()[0] == 0
    for h in (1e-9, 1e-7, 1e-5):
        up, down = (mm.lth(iso * [1, 1 + s * h, 1 + s * h, 1 + s * h, 1], RESIN, vf, fmflag, 0)[1:4] for s in (1, -1))
        np.testing.assert_allclose(up, lh[1:4], rtol=2 * h)
        np.testing.assert_allclose((up + down) / 2, lh[1:4], rtol=1e-14 + h * h)
