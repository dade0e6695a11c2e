"""Endochronic viscoplastic stress update of a resin material point."""
import math

import numpy as np
import pytest

import _qwelta
from mechanics_support import recorded

evp = _qwelta.resin.endochroneviscoplasticity

NU = 0.35
# E, b, nu, Ep, c, E_1 .. E_6
PROPS = np.array([3000.0, 0.0, NU, 800.0, 40.0, 100.0, 200.0, 300.0, 400.0, 500.0, 600.0])
TAUS = [0.1, 1.0, 10.0, 100.0, 1000.0, 10000.0]


def isotropic(e, strain):
    """lambda tr(eps) + 2 G eps on the normal components, G gamma on the
    engineering shear components."""
    lam = e * NU / ((1 + NU) * (1 - 2 * NU))
    g = e / (2 * (1 + NU))
    strain = np.asarray(strain, float)
    s = g * strain
    s[:3] = 2 * g * strain[:3] + lam * strain[:3].sum()
    return s


STRAN = np.array([0.001, -0.0004, 0.0002, 0.0006, -0.0003, 0.0001])
DSTRAIN = np.array([0.0004, 0.0001, -0.0002, 0.0002, 0.0001, -0.0003])


def test_elastic_only_when_material_state_is_off():
    statev = np.arange(42.0)
    stress, sv = evp(STRAN, DSTRAIN, PROPS, np.full(6, 9.0), statev, 0.5, 1, 0)
    assert stress == pytest.approx(isotropic(15.0, STRAN + DSTRAIN), rel=1e-13)
    assert np.array_equal(sv, statev)


def test_first_step_from_rest():
    # From a zero state each part is its modulus times the increment, damped by
    # 1 + (c dz / sqrt(1 + 2 nu^2)) / 2 or 1 + dt / (2 tau).
    dtime = 0.5
    stress, sv = evp(STRAN, DSTRAIN, PROPS, np.zeros(6), np.zeros(42), dtime, 1, 1)
    dz = math.sqrt(sum(DSTRAIN[:3] ** 2) + 2 * sum((DSTRAIN[3:] / 2) ** 2))  # tensor shear gamma / 2
    plastic = isotropic(PROPS[3], DSTRAIN) / (1 + PROPS[4] / math.sqrt(1 + 2 * NU ** 2) * dz / 2)
    maxwell = [isotropic(em, DSTRAIN) / (1 + dtime / (2 * tau)) for em, tau in zip(PROPS[5:], TAUS)]
    expected = isotropic(PROPS[0], STRAN + DSTRAIN) + plastic + sum(maxwell)
    assert stress == pytest.approx(expected, rel=1e-12)
    assert sv == pytest.approx(np.concatenate([plastic, *maxwell]), rel=1e-12)


def test_maxwell_elements_relax_under_held_strain():
    # A held strain gives dz = 0: the plastic stress stays and each Maxwell
    # stress decays by the trapezoidal factor (1 - h)/(1 + h), h = dt / (2 tau).
    rng = np.random.default_rng(3)
    statev = rng.normal(size=42)
    dtime = 0.3
    stress, sv = evp(STRAN, np.zeros(6), PROPS, np.zeros(6), statev, dtime, 1, 1)
    factors = [(1 - dtime / (2 * tau)) / (1 + dtime / (2 * tau)) for tau in TAUS]
    expected = np.concatenate([statev[:6]] + [statev[6 * m:6 * m + 6] * f for m, f in enumerate(factors, 1)])
    assert sv == pytest.approx(expected, rel=1e-12)
    assert stress == pytest.approx(isotropic(PROPS[0], STRAN) + expected.reshape(7, 6).sum(axis=0), rel=1e-12)


def test_softening_of_the_elastic_part():
    b = 20.0
    props = PROPS.copy()
    props[1] = b
    shear = np.array([0.0, 0.0, 0.0, 0.004, 0.0, 0.0])
    stress, _ = evp(shear, np.zeros(6), props, np.zeros(6), np.zeros(42), 1.0, 0, 1)
    g = PROPS[0] / (2 * (1 + NU))
    softening = math.exp(b * math.sqrt(2) * 0.002 / (math.sqrt(2 / 3) * (1 + NU)))  # |e| of gamma 0.004
    assert stress[3] == pytest.approx(g * 0.004 / softening, rel=1e-12)
    volumetric = np.array([0.001, 0.001, 0.001, 0.0, 0.0, 0.0])
    stress, _ = evp(volumetric, np.zeros(6), props, np.zeros(6), np.zeros(42), 1.0, 0, 1)
    k = PROPS[0] / (3 * (1 - 2 * NU))
    assert stress[:3] == pytest.approx([k * 0.003 / math.exp(b * 0.003 / (1 - 2 * NU))] * 3, rel=1e-12)


@pytest.mark.parametrize("matstate", [0, 1])
def test_pure_shear_takes_the_shear_modulus_of_the_resin(matstate):
    """tau = G gamma for an engineering shear strain, without softening (b = 0)
    and, with the full law, from a held strain and a state at rest, so that the
    plastic and Maxwell parts add nothing."""
    gamma = np.array([0.0, 0.0, 0.0, 0.003, -0.002, 0.001])
    stress, _ = evp(gamma, np.zeros(6), PROPS, np.zeros(6), np.zeros(42), 0.5, 1, matstate)
    e = PROPS[0] if matstate else 15.0
    np.testing.assert_allclose(stress, e / (2 * (1 + NU)) * gamma, rtol=1e-13, atol=0)


def test_shear_increment_of_every_part_takes_its_shear_modulus():
    """A pure shear increment from rest: each part adds its own G times the
    engineering shear increment, damped as the part relaxes."""
    dgamma = np.array([0.0, 0.0, 0.0, 0.0, 0.002, 0.0])
    dtime = 0.5
    stress, sv = evp(np.zeros(6), dgamma, PROPS, np.zeros(6), np.zeros(42), dtime, 1, 1)
    shear = lambda e: e / (2 * (1 + NU)) * 0.002
    dz = math.sqrt(2) * 0.001  # the tensor shear strain 0.001 on two components
    plastic = shear(PROPS[3]) / (1 + PROPS[4] / math.sqrt(1 + 2 * NU ** 2) * dz / 2)
    maxwell = [shear(em) / (1 + dtime / (2 * tau)) for em, tau in zip(PROPS[5:], TAUS)]
    assert sv.reshape(7, 6)[:, 4] == pytest.approx([plastic] + maxwell, rel=1e-12)
    assert stress[4] == pytest.approx(shear(PROPS[0]) + plastic + sum(maxwell), rel=1e-12)


def rotation(axis, angle):
    axis = np.asarray(axis, float) / np.linalg.norm(axis)
    k = np.array([[0, -axis[2], axis[1]], [axis[2], 0, -axis[0]], [-axis[1], axis[0], 0]])
    return np.eye(3) + math.sin(angle) * k + (1 - math.cos(angle)) * k @ k


def tensor_of(v, shear_factor):
    """3 x 3 tensor of a vector (11, 22, 33, 12, 13, 23); shear_factor 0.5 for engineering strain."""
    t = np.diag(v[:3]).astype(float)
    t[0, 1] = t[1, 0] = shear_factor * v[3]
    t[0, 2] = t[2, 0] = shear_factor * v[4]
    t[1, 2] = t[2, 1] = shear_factor * v[5]
    return t


def vector_of(t, shear_factor):
    """The vector of a 3 x 3 tensor; shear_factor 2 for engineering strain."""
    return np.array([t[0, 0], t[1, 1], t[2, 2], shear_factor * t[0, 1], shear_factor * t[0, 2],
                     shear_factor * t[1, 2]])


def rotated_strain(v, r):
    return vector_of(r @ tensor_of(v, 0.5) @ r.T, 2.0)


def rotated_stress(v, r):
    return vector_of(r @ tensor_of(v, 1.0) @ r.T, 1.0)


def test_pure_shear_is_the_same_deformation_in_the_45_degree_frame():
    """gamma12 = 0.01 and (e11, e22) = (0.005, -0.005) are one deformation; the
    softened elastic law gives tau12 in the first frame equal to sigma11 in the
    second (10.7604 for E 3000, b 5, nu 0.35; gamma read as tensor shear gave 10.4207)."""
    props = np.array([3000.0, 5.0, NU] + [0.0] * 8)
    shear, _ = evp(np.zeros(6), [0, 0, 0, 0.01, 0, 0], props, np.zeros(6), np.zeros(42), 0.0, 1, 1)
    normal, _ = evp(np.zeros(6), [0.005, -0.005, 0, 0, 0, 0], props, np.zeros(6), np.zeros(42), 0.0, 1, 1)
    g = 3000.0 / (2 * (1 + NU))
    expected = g * 0.01 / math.exp(5.0 * math.sqrt(2) * 0.005 / (math.sqrt(2 / 3) * (1 + NU)))
    assert shear[3] == pytest.approx(expected, rel=1e-13)
    assert normal[0] == pytest.approx(shear[3], rel=1e-12) and normal[1] == pytest.approx(-shear[3], rel=1e-12)
    assert shear[3] == pytest.approx(10.7604, abs=5e-5)


@pytest.mark.parametrize("axis, angle", [((0, 0, 1), math.pi / 4), ((1, 2, 3), 0.7), ((-2, 1, 0.5), 2.1)])
def test_a_path_gives_the_same_stress_in_a_rotated_frame(axis, angle):
    """The isotropic law with softening, endochronic and Maxwell parts, over a
    path of increments with the state carried: the path written in a rotated
    frame gives the rotated stress and state."""
    props = PROPS.copy()
    props[1] = 8.0
    r = rotation(axis, angle)
    rng = np.random.default_rng(11)
    stran, stran_r = np.zeros(6), np.zeros(6)
    statev, statev_r = np.zeros(42), np.zeros(42)
    for _ in range(6):
        dstrain = rng.normal(scale=2e-3, size=6)
        stress, statev = evp(stran, dstrain, props, np.zeros(6), statev, 0.4, 1, 1)
        stress_r, statev_r = evp(stran_r, rotated_strain(dstrain, r), props, np.zeros(6), statev_r, 0.4, 1, 1)
        stran, stran_r = stran + dstrain, stran_r + rotated_strain(dstrain, r)
        scale = np.abs(stress).max()
        np.testing.assert_allclose(stress_r, rotated_stress(stress, r), rtol=0, atol=1e-12 * scale)
        for m in range(7):
            part = statev[6 * m:6 * m + 6]
            np.testing.assert_allclose(statev_r[6 * m:6 * m + 6], rotated_stress(part, r), rtol=0,
                                       atol=1e-12 * np.abs(part).max())


def test_state_kept_without_writesdv():
    statev = np.linspace(-1, 1, 42)
    s1, sv = evp(STRAN, DSTRAIN, PROPS, np.zeros(6), statev, 0.5, 0, 1)
    assert np.array_equal(sv, statev)
    s2, _ = evp(STRAN, DSTRAIN, PROPS, np.zeros(6), statev, 0.5, 1, 1)
    assert np.array_equal(s1, s2)  # same update from the same old state


@pytest.mark.parametrize("props, nstatev, matstate", [
    (PROPS[:10], 42, 1),   # a Maxwell modulus missing
    (PROPS, 41, 1),        # a state entry missing
    (PROPS[:2], 42, 0),    # no Poisson ratio
])
def test_short_vectors_are_recorded(props, nstatev, matstate):
    statev = np.ones(nstatev)
    stress, sv = evp(STRAN, DSTRAIN, props, np.ones(6), statev, 0.5, 1, matstate)
    assert np.array_equal(stress, np.zeros(6)) and np.array_equal(sv, statev)
    assert recorded() == (-2, "Too few properties or state variables, called by endochroneviscoplasticity.")


def test_short_state_is_enough_for_the_elastic_part():
    stress, _ = evp(STRAN, DSTRAIN, PROPS[:3], np.zeros(6), np.zeros(1), 0.5, 1, 0)
    assert stress == pytest.approx(isotropic(15.0, STRAN + DSTRAIN), rel=1e-13)


@pytest.mark.parametrize("place, bad, matstate", [
    (2, math.inf, 1),      # softening b: the stress came back (1.5403, 0.9242, ...) with a clear record
    (3, math.inf, 1),      # nu: the moduli divided to zero stress
    (3, -math.inf, 1),
    (3, math.inf, 0),      # the elastic part alone reads nu too
    (1, math.nan, 1),
    (11, -math.inf, 1),    # the last Maxwell modulus
])
def test_a_constant_that_is_not_finite_is_refused(place, bad, matstate):
    props = PROPS.copy()
    props[place - 1] = bad
    statev = np.arange(42.0)
    stress, sv = evp(STRAN, DSTRAIN, props, np.full(6, 9.0), statev, 0.5, 1, matstate)
    assert recorded() == (-2, "props not finite in EndochroneViscoPlasticity.")
    assert int(np.asarray(_qwelta.errorhandling.errintv)[0]) == place
    assert not stress.any()
    assert np.array_equal(sv, statev)


def test_an_infinite_time_increment_is_refused():
    statev = np.arange(42.0)
    stress, sv = evp(STRAN, DSTRAIN, PROPS, np.full(6, 9.0), statev, math.inf, 1, 1)
    assert recorded() == (-2, "dtime not finite in EndochroneViscoPlasticity.")
    assert not stress.any() and np.array_equal(sv, statev)


def test_the_elastic_part_alone_reads_no_other_constant():
    props = PROPS.copy()
    props[1] = props[3] = math.inf
    stress, _ = evp(STRAN, DSTRAIN, props, np.zeros(6), np.zeros(42), math.inf, 1, 0)
    assert stress == pytest.approx(isotropic(15.0, STRAN + DSTRAIN), rel=1e-13)
    assert recorded()[0] == 0
