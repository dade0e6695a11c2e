"""Nonlinear isotropic secant stress laws of resins."""
import math

import numpy as np
import pytest

import _qwelta as q
from mechanics_support import from_nye, nye, recorded

el = q.elasticity
DIAG = np.array([1.0, 1.0, 1.0, 0.0, 0.0, 0.0])
STRAIN = np.array([0.012, -0.004, 0.002, 0.006, -0.003, 0.004])  # engineering shears


def tensor(strain):
    return from_nye(np.asarray(strain) * [1, 1, 1, 0.5, 0.5, 0.5])


def lame(g, k, strain):
    """2 G dev + K tr I of an engineering strain vector, as a Nye vector."""
    eps = tensor(strain)
    tr = np.trace(eps)
    return nye(2 * g * (eps - tr / 3 * np.eye(3)) + k * tr * np.eye(3))


def isotropic_stiffness(e, nu, shear):
    c = np.zeros((6, 6))
    c[:3, :3] = nu * e / ((1 - 2 * nu) * (1 + nu))
    c[np.arange(3), np.arange(3)] = (1 - nu) * e / ((1 - 2 * nu) * (1 + nu))
    c[np.arange(3, 6), np.arange(3, 6)] = shear
    return c


def test_components_by_sign():
    np.testing.assert_array_equal(el.getcomponentstensioncompression(np.arange(1.0, 10.0), [1, -1, 0, 5, 5, 5]),
                                  [1, 4, 6, 7, 8, 9])
    np.testing.assert_array_equal(el.getcomponentstensioncompression(np.arange(1.0, 10.0), [-0.5, 2, 1e-300, 0, 0, 0]),
                                  [2, 3, 5, 7, 8, 9])


DEV = np.array([[0.002, 0.001, -0.0005], [0.001, -0.003, 0.0007], [-0.0005, 0.0007, 0.001]])


@pytest.mark.parametrize("routine, factors", [
    ("getkaestnerstress", lambda gg, gk, nd, nv: (1 / (1 + gg * abs(nd)), 1 / (1 + gk * abs(nv)))),
    ("getkrausestress", lambda gg, gk, nd, nv: (math.exp(-gg * abs(nd)), math.exp(-gk * abs(nv)))),
])
def test_degraded_tensor_laws_are_lame_with_reduced_moduli(routine, factors):
    g, k, gg, gk, nd, nv, tr = 1200.0, 3000.0, 15.0, 9.0, -0.02, 0.013, 0.004
    fg, fk = factors(gg, gk, nd, nv)
    expected = el.getlamestress(tr, DEV, g * fg, k * fk)
    np.testing.assert_allclose(getattr(el, routine)(nd, nv, tr, DEV, g, gg, gk, k), expected, rtol=1e-14)
    np.testing.assert_allclose(expected, 2 * g * fg * DEV + k * fk * tr * np.eye(3), rtol=1e-14)


def test_tensor_laws_fill_only_their_block():
    out = el.getlamestress(0.01, DEV[:2, :2], 1000.0, 2000.0)
    np.testing.assert_allclose(out[:2, :2], 2000.0 * DEV[:2, :2] + 20.0 * np.eye(2))
    assert not out[2, :].any() and not out[:, 2].any()


def test_tensor_laws_refuse_a_block_larger_than_three():
    out = el.getlamestress(0.01, np.ones((4, 4)), 1000.0, 2000.0)
    assert out.shape == (3, 3) and not out.any()
    assert recorded()[0] == -2


@pytest.mark.parametrize("e, num", [(10000.0, 1e-4), (3000.0, 1e-4)])
def test_non_constant_poisson_ratio(e, num):
    g, nu, normdev, gamma, tr = 1200.0, 0.35, 0.01, 5.0, 0.004
    geff = g / (1 + math.sqrt(2) * gamma * normdev)
    nustar = min(nu + num * (e - 2 * geff * (1 + nu + num * e) / (1 + 2 * num * geff)), 0.47)
    if e == 10000.0:
        assert nustar == 0.47
    keff = 2 * geff * (1 + nustar) / (3 * (1 - 2 * nustar))
    out = el.getstressfromnonconstpoisson(normdev, 123.0, tr, DEV, e, g, nu, num, gamma)
    np.testing.assert_allclose(out, 2 * geff * DEV + keff * tr * np.eye(3), rtol=1e-13)


VISCO = [3200.0, 12.0, 0.36, 1e-5]


def test_viscoelastic_selector_zero_is_linear_elasticity():
    e, nu = VISCO[0], VISCO[2]
    stress = el.getstressfromisotropicviscoelasticity(STRAIN, VISCO + [0.0], 3)
    np.testing.assert_allclose(stress, isotropic_stiffness(e, nu, e / (2 * (1 + nu))) @ STRAIN, rtol=1e-12)


@pytest.mark.parametrize("selector, reduce", [
    (1.0, lambda m, gamma, x: m / (1 + gamma * x)),
    (2.0, lambda m, gamma, x: m * math.exp(-gamma * x)),
])
def test_viscoelastic_reduced_moduli(selector, reduce):
    e, gamma, nu = VISCO[0], VISCO[1], VISCO[2]
    eps = tensor(STRAIN)
    tr = np.trace(eps)
    normdev = np.linalg.norm(eps - tr / 3 * np.eye(3))
    g = reduce(e / (2 * (1 + nu)), math.sqrt(1.5) * gamma / (1 + nu), normdev)
    k = reduce(e / (3 * (1 - 2 * nu)), gamma / (1 - 2 * nu), abs(tr))
    stress = el.getstressfromisotropicviscoelasticity(STRAIN, VISCO + [selector], 3)
    np.testing.assert_allclose(stress, lame(g, k, STRAIN), rtol=1e-12)


@pytest.mark.parametrize("selector", [7.0, -1.0, 1.5, math.nan])
def test_viscoelastic_unknown_selector_gives_zero_stress_and_is_recorded(selector):
    assert not el.getstressfromisotropicviscoelasticity(STRAIN, VISCO + [selector], 3).any()
    # The routine's long name leaves no room for the law and the advice.
    assert recorded() == (-2, "getstressfromisotropicviscoelasticity: Selector props(5) not 0, 1, 2 or 3.")


def test_viscoelastic_law_as_a_capsule_of_the_numerical_tangent():
    e, nu = VISCO[0], VISCO[2]
    props = np.array(VISCO + [0.0])
    z = np.zeros(6)
    law = el.getstressfromisotropicviscoelasticity._cpointer
    tangent = el.getnumericaltangent(law, props, z, z, STRAIN, 3, 0, h=1e-6)
    np.testing.assert_allclose(tangent, isotropic_stiffness(e, nu, e / (2 * (1 + nu))), rtol=1e-8, atol=1e-6)


def test_nonlinear_isotropic_law_as_a_capsule_of_the_numerical_tangent():
    props = np.array([3200.0, 0.0, 1150.0, 0.35, 0.0])  # no reduction: linear
    z = np.zeros(6)
    tangent = el.getnumericaltangent(el.getstressfromnonlinearisotropic._cpointer, props, z, z, STRAIN, 3, 0, h=1e-6)
    np.testing.assert_allclose(tangent, isotropic_stiffness(3200.0, 0.35, 1150.0), rtol=1e-8, atol=1e-6)


@pytest.mark.parametrize("nu", [0.3, 0.5])
def test_nonlinear_isotropic_without_normal_strain(capfd, nu):
    eini, gini, gamma_s = 3200.0, 1150.0, 40.0
    strain = np.array([0.0, 0.0, 0.0, 0.01, -0.02, 0.005])
    stress = el.getstressfromnonlinearisotropic(strain, [eini, 80.0, gini, nu, gamma_s], 3)
    g = gini / (np.linalg.norm(strain[3:]) * gamma_s + 1)
    np.testing.assert_allclose(stress, [0, 0, 0, g * 0.01, -g * 0.02, g * 0.005], rtol=1e-14)
    assert capfd.readouterr().out == ""


def test_nonlinear_isotropic_iterates_to_a_consistent_modulus_and_ratio(capfd):
    # a strong coupling: the first Poisson ratio moves the modulus by more than 1 %
    eini, gamma_n, nuini = 1e4, 60.0, 0.0
    strain = np.array([0.04, -0.01, 0.03, 0.0, 0.0, 0.0])
    stress = el.getstressfromnonlinearisotropic(strain, [eini, gamma_n, 1150.0, nuini, 0.0], 3)
    # recover E and nu from the normal stresses of distinct normal strains
    two_mu = (stress[0] - stress[1]) / (strain[0] - strain[1])
    lam = (stress[0] - two_mu * strain[0]) / strain[:3].sum()
    nu = lam / (2 * (lam + two_mu / 2))
    e = two_mu * (1 + nu)
    norm = np.linalg.norm(strain[:3])
    assert e == pytest.approx(eini / (gamma_n / math.sqrt(nu * nu + 1) * norm + 1), rel=0.02)
    assert nu == pytest.approx(min((eini - e) * 4e-5 + nuini, 0.46), rel=0.02)
    out = capfd.readouterr().out.splitlines()
    assert out and len(out) <= 6
    assert [line.split() for line in out] == [["Iteration", str(i)] for i in range(len(out))]


def test_zero_strain_gives_zero_stress_in_every_law():
    z = np.zeros(6)
    assert not el.getstressfromisotropicviscoelasticity(z, VISCO + [3.0], 3).any()
    assert not el.getstressfromnonlinearisotropic(z, [3200.0, 60.0, 1150.0, 0.3, 10.0], 3).any()
    stress, ddsdde = el.getstressfromdevvoldecomposition(z, [0, 0, 0, 0, 1.0], 3)
    assert not stress.any()
    k, g, gs = 4871.70629979, 2541.75978925, 2692.3559712
    expected = np.zeros((6, 6))
    expected[:3, :3] = k - g / 3
    expected[np.arange(3), np.arange(3)] = k + 2 * g / 3
    expected[np.arange(3, 6), np.arange(3, 6)] = gs / 2
    np.testing.assert_allclose(ddsdde, expected, rtol=1e-15)


def test_dev_vol_decomposition_branches():
    # compression with the creep branches of all three moduli
    strain = np.array([-0.09, 0.01, 0.0, 0.12, 0.0, 0.0])
    stress, ddsdde = el.getstressfromdevvoldecomposition(strain, [0, 0, 0, 0, 1.0], 3)
    eps = tensor(strain)
    tr = np.trace(eps)
    dev = eps - tr / 3 * np.eye(3)
    nvol = np.linalg.norm(np.diag(eps))
    ndn = np.linalg.norm(np.diag(dev))
    nds = math.sqrt(dev[0, 1] ** 2 + dev[0, 2] ** 2 + dev[1, 2] ** 2)
    assert tr < 0 and nvol > 0.0570360383455 and ndn > 0.0568363759446 and nds > 0.04327625
    g = 94899909.3371 / (1084488.43482 * ndn + 1)
    k = 759238107.839 / (3077414.06005 * nvol + 1)
    gs = 4447152.2077 / (88218.6212448 * nds + 1)
    expected = g * np.diag(np.diag(dev)) + k * tr * np.eye(3) + gs * (dev - np.diag(np.diag(dev)))
    np.testing.assert_allclose(stress, nye(expected), rtol=1e-13)
    assert ddsdde[0, 0] == pytest.approx(k + 2 * g / 3) and ddsdde[3, 3] == pytest.approx(gs / 2)
    assert recorded()[0] == 0


@pytest.mark.parametrize("selector", [0.0, 2.0, 1.5, math.nan])
def test_dev_vol_decomposition_without_the_stress_switch_is_recorded(selector):
    """Only props(5) = 1 forms the stress; any other value keeps it zero, forms the
    tangent all the same and records the unsupported selector."""
    strain = np.array([-0.09, 0.01, 0.0, 0.12, 0.0, 0.0])
    _, ddsdde = el.getstressfromdevvoldecomposition(strain, [0, 0, 0, 0, 1.0], 3)
    stress, tangent = el.getstressfromdevvoldecomposition(strain, [0, 0, 0, 0, selector], 3)
    assert not stress.any()
    np.testing.assert_array_equal(tangent, ddsdde)
    assert recorded() == (-2, "Selector props(5) not 1, called by getstressfromdevvoldecomposition.")


@pytest.mark.parametrize("routine", ["getstressfromisotropicviscoelasticity", "getstressfromnonlinearisotropic",
                                     "getstressfromdevvoldecomposition"])
@pytest.mark.parametrize("ntens, ndi, nprops", [(4, 3, 5), (6, 2, 5), (6, 3, 4)])
def test_vector_laws_refuse_other_than_3d_and_short_properties(routine, ntens, ndi, nprops):
    result = getattr(el, routine)(np.full(ntens, 0.01), np.ones(nprops), ndi)
    for array in result if isinstance(result, tuple) else (result,):
        assert not array.any()
    assert recorded()[0] == -2


# ------------------------------------------------------------------ inputs that are not finite

def nonlinear_law_calls():
    """Valid calls (routine, native name, arguments) of the laws: a non-finite
    value in any input they read is refused, not turned into a plausible stress."""
    visco, nonlinear = np.array(VISCO + [1.0]), np.array([3200.0, 5.0, 1150.0, 0.35, 4.0])
    tensor_args = [-0.02, 0.013, 0.004, DEV.copy(), 1200.0, 15.0, 9.0, 3000.0]
    return {
        "getcomponentstensioncompression": ("GetComponentsTensionCompression",
                                            [np.arange(1.0, 10.0), np.array([1.0, -1.0, 0.5, 0, 0, 0])]),
        "getkaestnerstress": ("GetKaestnerStress", list(tensor_args)),
        "getkrausestress": ("GetKrauseStress", list(tensor_args)),
        "getstressfromnonconstpoisson": ("GetStressFromNonConstPoisson",
                                         [0.01, 123.0, 0.004, DEV.copy(), 3000.0, 1200.0, 0.35, 1e-4, 5.0]),
        "getstressfromisotropicviscoelasticity": ("GetStressFromIsotropicViscoElasticity", [STRAIN.copy(), visco, 3]),
        "getstressfromnonlinearisotropic": ("GetStressFromNonlinearIsotropic", [STRAIN.copy(), nonlinear, 3]),
    }


# (routine, argument position, element or None for a scalar, name in the message)
NOT_FINITE_CASES = [
    ("getcomponentstensioncompression", 1, 0, "criterion"),   # a NaN sign chose compression
    ("getcomponentstensioncompression", 1, 2, "criterion"),
    *[(r, k, None, n) for r in ("getkaestnerstress", "getkrausestress")
      for k, n in [(0, "normdev"), (1, "normvol"), (2, "spureps"), (4, "g"), (5, "gammag"), (6, "gammak"),
                   (7, "komp")]],
    ("getkaestnerstress", 3, (1, 2), "endstrandev"),
    *[("getstressfromnonconstpoisson", k, None, n)
      for k, n in [(0, "normdev"), (2, "spureps"), (4, "e"), (5, "g"), (6, "nu"), (7, "num"), (8, "gamma")]],
    ("getstressfromisotropicviscoelasticity", 0, 3, "strain"),
    *[("getstressfromisotropicviscoelasticity", 1, k, "props") for k in range(4)],
    ("getstressfromnonlinearisotropic", 0, 5, "strain"),
    *[("getstressfromnonlinearisotropic", 1, k, "props") for k in range(5)],
]


@pytest.mark.parametrize("bad", [math.nan, math.inf, -math.inf])
@pytest.mark.parametrize("routine, position, element, name", NOT_FINITE_CASES)
def test_inputs_not_finite_are_refused(routine, position, element, name, bad):
    native, args = nonlinear_law_calls()[routine]
    assert np.all(np.isfinite(getattr(el, routine)(*args))) and recorded()[0] == 0  # the finite call
    if element is None:
        args[position] = bad
    else:
        args[position][element] = bad
    out = getattr(el, routine)(*args)
    assert recorded() == (-2, f"{name} not finite in {native}.")
    assert not np.any(out)
    place = 1 if element is None else np.ravel_multi_index(np.atleast_1d(element), np.shape(args[position]),
                                                           order="F") + 1
    assert q.errorhandling.errintv.tolist()[0] == place


@pytest.mark.parametrize("bad", [math.nan, math.inf, -math.inf])
@pytest.mark.parametrize("entry", [2, 4])   # nu of the viscoelastic law, gamma_s of the nonlinear one
def test_numerical_tangent_of_a_law_that_refuses_is_zero(entry, bad):
    law = (el.getstressfromisotropicviscoelasticity if entry == 2 else el.getstressfromnonlinearisotropic)
    props = np.array(VISCO + [0.0]) if entry == 2 else np.array([3200.0, 5.0, 1150.0, 0.35, 4.0])
    props[entry] = bad
    z = np.zeros(6)
    tangent = el.getnumericaltangent(law._cpointer, props, z, z, STRAIN, 3, 0, h=1e-6)
    assert recorded()[0] == -2 and recorded()[1].startswith("getnumericaltangent: props not finite in GetStress")
    assert not tangent.any()
