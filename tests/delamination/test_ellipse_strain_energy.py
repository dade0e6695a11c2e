"""Strain energy of the elliptical delamination's Ritz field, its gradient and
its Hessian, against closed forms, a polar Gauss quadrature of the field
written out in the test, and central differences."""
import numpy as np
import pytest

import _qwelta
from ellipse_support import random_abd, strain_energy

dg8 = _qwelta.dg8
PI = np.pi


def only(**entries):
    """An abd with the named upper-triangle entries, e.g. only(a11=2.0, d12=1.0)."""
    abd = np.zeros((6, 6))
    for name, value in entries.items():
        block, i, j = name[0], int(name[1]) - 1, int(name[2]) - 1
        off = {"a": (0, 0), "b": (0, 3), "d": (3, 3)}[block]
        abd[off[0] + i, off[1] + j] = value
    return abd


def amplitude(name, value):
    vec = np.zeros(8)
    vec[["p1", "p2", "q1", "q2", "r1", "r2", "r3", "r4"].index(name)] = value
    return vec


A, B = 1.7, 0.6
ZERO = np.zeros(3)


@pytest.mark.parametrize("name, abd, expected", [
    ("p1", only(a11=3.0), PI * 3.0 * 0.25 * B / (4 * A)),
    ("p1", only(a33=3.0), PI * 3.0 * 0.25 * A / (12 * B)),
    ("p2", only(a11=3.0), PI * 3.0 * 0.25 * B / (12 * A)),
    ("p2", only(a33=3.0), PI * 3.0 * 0.25 * A / (4 * B)),
    ("q1", only(a22=3.0), PI * 3.0 * 0.25 * A / (12 * B)),
    ("q1", only(a33=3.0), PI * 3.0 * 0.25 * B / (4 * A)),
    ("q2", only(a22=3.0), PI * 3.0 * 0.25 * A / (4 * B)),
    ("q2", only(a33=3.0), PI * 3.0 * 0.25 * B / (12 * A)),
    ("r1", only(d11=2.0, d22=3.0, d33=5.0, d12=7.0),
     PI * 0.25 * (4 * 2.0 * B / A**3 + 4 * 3.0 * A / B**3 + 16 / 3 * 5.0 / (A * B) + 8 / 3 * 7.0 / (A * B))),
])
def test_single_amplitudes_of_published_closed_forms(name, abd, expected):
    assert dg8.getstrainenergy8(amplitude(name, 0.5), ZERO, A, B, abd) == pytest.approx(expected, rel=1e-13)


def test_membrane_energy_of_the_central_deflection_and_the_twist_shape():
    assert dg8.getstrainenergy8(amplitude("r1", 0.3), ZERO, 1.0, 1.0, only(a11=1.0)) == pytest.approx(
        4 / 35 * PI * 0.3**4, rel=1e-13)
    assert dg8.getstrainenergy8(amplitude("r4", 0.3), ZERO, 1.0, 1.0, only(d11=1.0)) == pytest.approx(
        PI * 0.09 / 4, rel=1e-13)


def test_uniform_strain_of_the_flat_plate():
    eps = np.array([2e-3, 0.0, 0.0])
    assert dg8.getstrainenergy8(np.zeros(8), eps, A, B, only(a11=5.0)) == pytest.approx(
        0.5 * PI * A * B * 5.0 * 4e-6, rel=1e-14)
    np.testing.assert_allclose(dg8.getf8(np.zeros(8), eps, 0.0, 0.0, A, B, only(a11=5.0), 1), 0.0, atol=1e-16)


def test_zero_state_and_zero_load_give_zero_energy_and_gradient():
    abd = random_abd(np.random.default_rng(1))
    assert dg8.getstrainenergy8(np.zeros(8), ZERO, A, B, abd) == 0.0
    np.testing.assert_array_equal(dg8.getf8(np.zeros(8), ZERO, 0.0, 0.0, A, B, abd, 1), 0.0)


@pytest.mark.parametrize("seed", [2, 3, 4])
def test_energy_of_a_general_state_equals_the_quadrature_of_the_field(seed):
    rng = np.random.default_rng(seed)
    vec, eps, abd = rng.normal(size=8), rng.normal(size=3) * 0.1, random_abd(rng)
    a, b = 0.5 + rng.random(), 0.5 + rng.random()
    assert dg8.getstrainenergy8(vec, eps, a, b, abd) == pytest.approx(strain_energy(vec, eps, a, b, abd),
                                                                      rel=1e-12)


def test_entries_below_the_diagonal_are_ignored_and_the_coupling_block_is_mirrored():
    rng = np.random.default_rng(5)
    vec, eps, abd = rng.normal(size=8), rng.normal(size=3) * 0.1, random_abd(rng)
    lower = abd + np.tril(rng.normal(size=(6, 6)), -1)
    mirrored = abd.copy()
    mirrored[1, 3], mirrored[2, 3], mirrored[2, 4] = abd[0, 4], abd[0, 5], abd[1, 5]
    u = dg8.getstrainenergy8(vec, eps, A, B, abd)
    assert dg8.getstrainenergy8(vec, eps, A, B, lower) == u
    assert dg8.getstrainenergy8(vec, eps, A, B, mirrored) == pytest.approx(u, rel=1e-14)
    full = mirrored.copy()
    full[3:, :3] = full[:3, 3:].T
    full = np.triu(full) + np.triu(full, 1).T
    assert dg8.getstrainenergy8(vec, eps, A, B, full) == pytest.approx(u, rel=1e-14)


def central_difference(fun, x, h):
    cols = []
    for k in range(8):
        step = np.zeros(8)
        step[k] = h
        cols.append((fun(x + step) - fun(x - step)) / (2 * h))
    return np.array(cols)


@pytest.mark.parametrize("seed", [6, 7])
def test_gradient_and_hessian_agree_with_central_differences(seed):
    rng = np.random.default_rng(seed)
    vec, eps, abd = rng.normal(size=8), rng.normal(size=3) * 0.1, random_abd(rng)
    f = dg8.getf8(vec, eps, 0.0, 0.0, A, B, abd, 1)
    fd = central_difference(lambda v: dg8.getstrainenergy8(v, eps, A, B, abd), vec, 1e-5)
    np.testing.assert_allclose(f, fd, rtol=1e-7, atol=1e-7 * np.abs(f).max())
    df = dg8.getdf8(vec, eps, 0.0, A, B, abd, 1).reshape(8, 8, order="F")
    dfd = central_difference(lambda v: dg8.getf8(v, eps, 0.0, 0.0, A, B, abd, 1), vec, 1e-5)
    np.testing.assert_allclose(df, dfd.T, rtol=1e-7, atol=1e-7 * np.abs(df).max())
    np.testing.assert_allclose(df, df.T, rtol=1e-13, atol=1e-13 * np.abs(df).max())


def test_lifting_force_changes_only_the_central_entry_until_buckling_is_found():
    rng = np.random.default_rng(8)
    vec, eps, abd = rng.normal(size=8), rng.normal(size=3) * 0.1, random_abd(rng)
    found = dg8.getf8(vec, eps, 2.0, 0.01, A, B, abd, 1)
    lifting = dg8.getf8(vec, eps, 2.0, 0.01, A, B, abd, 0)
    shift = np.zeros(8)
    shift[4] = -PI * A * B * 2.0 * 0.01**2 / 10
    np.testing.assert_allclose(lifting - found, shift, rtol=1e-8, atol=1e-12)
    # The Hessian has no such term, whatever g0 and w.
    np.testing.assert_array_equal(dg8.getdf8(vec, eps, 2.0, A, B, abd, 0), dg8.getdf8(vec, eps, 0.0, A, B, abd, 1))


def test_the_perturbing_term_is_an_energy_whose_weight_changes_with_the_length_unit():
    # The same plate in millimetres and newtons, then in metres: the term pi a b g0 eb^2 / 10 (N mm, then N m) is
    # 1000 times smaller in metres, while the stiffness it acts on (N/mm, then N/m) is 1000 times larger: its
    # first push off the flat state, measured in one length, is a thousandth of the one in millimetres.
    rng = np.random.default_rng(9)
    abd_mm = random_abd(rng)
    abd_mm[3:, 3:] = np.abs(abd_mm[3:, 3:]) + 10 * np.eye(3)
    units = np.concatenate([np.ones(3), np.ones(3) * 1e-6])     # A in N/m from N/mm, D in N m from N mm
    push = []
    for length, abd in ((1.0, abd_mm), (1e-3, abd_mm * 1e3 * np.outer(np.sqrt(units), np.sqrt(units)))):
        a, b, g0 = 10.0 * length, 8.0 * length, 500.0 / length    # g0 in N/mm, then N/m
        flat = np.zeros(8)
        term = dg8.getf8(flat, ZERO, g0, 0.003, a, b, abd, 1)[4] - dg8.getf8(flat, ZERO, g0, 0.003, a, b, abd, 0)[4]
        assert term == pytest.approx(PI * a * b * g0 * 0.003**2 / 10, rel=1e-12)
        stiffness = dg8.getdf8(flat, ZERO, g0, a, b, abd, 0).reshape(8, 8, order="F")[4, 4]
        push.append(term / stiffness / length)                      # in millimetres
    assert push[1] == pytest.approx(1e-3 * push[0], rel=1e-10)


def test_symmetry_of_the_field_under_reflection_of_the_ellipse():
    # y -> -y turns p2, q1 and r4 over and keeps the energy (no shear coupling).
    rng = np.random.default_rng(9)
    vec, abd = rng.normal(size=8), np.diag(rng.random(6) + 1.0)
    abd[0, 1], abd[3, 4] = 0.3, 0.2
    flipped = vec * np.array([1, -1, -1, 1, 1, 1, 1, -1])
    eps = np.array([1e-2, -2e-2, 0.0])
    assert dg8.getstrainenergy8(flipped, eps, A, B, abd) == pytest.approx(dg8.getstrainenergy8(vec, eps, A, B, abd),
                                                                          rel=1e-13)


@pytest.mark.parametrize("a, b", [(0.0, 1.0), (1.0, 0.0)])
def test_a_zero_semi_axis_gives_what_the_arithmetic_gives_without_a_crash(a, b):
    u = dg8.getstrainenergy8(np.ones(8), ZERO, a, b, np.eye(6))
    assert not np.isfinite(u) or u == 0.0
