"""Equivalent stresses, principal stresses and the components of reduced vectors."""
import numpy as np
import pytest

import _qwelta
from mechanics_support import recorded

la = _qwelta.lamina

VOIGT = np.array([80.0, -20.0, 35.0, 12.0, -7.0, 25.0])  # 11, 22, 33, 23, 13, 12


def voigt_matrix(v):
    return np.array([[v[0], v[5], v[4]], [v[5], v[1], v[3]], [v[4], v[3], v[2]]])


def reduced_to_voigt(v):
    if len(v) == 3:
        return np.array([v[0], v[1], 0.0, 0.0, 0.0, v[2]])
    if len(v) == 4:
        return np.array([v[0], v[1], v[2], 0.0, 0.0, v[3]])
    return np.asarray(v, float)


def mises_from_principals(v):
    p = np.linalg.eigvalsh(voigt_matrix(reduced_to_voigt(v)))
    return np.sqrt(((p[0] - p[1]) ** 2 + (p[1] - p[2]) ** 2 + (p[2] - p[0]) ** 2) / 2)


@pytest.mark.parametrize("v, sf, expected", [
    ([1.0, 2.0, 3.0], 0.5, (1, 2, 0, 1.5, 0, 0)),
    ([1.0, 2.0, 3.0, 4.0], 1.0, (1, 2, 3, 4, 0, 0)),
    ([1.0, 2.0, 3.0, 4.0, 5.0, 6.0], 2.0, (1, 2, 3, 12, 10, 8)),
])
def test_tensor_components(v, sf, expected):
    assert la.gettensorcomponents(np.array(v), shearfactor=sf) == pytest.approx(expected)


def test_tensor_components_default_shear_factor():
    assert la.gettensorcomponents(VOIGT) == (80.0, -20.0, 35.0, 25.0, -7.0, 12.0)


@pytest.mark.parametrize("v", [[80.0, -20.0, 25.0], [80.0, -20.0, 35.0, 25.0], VOIGT])
def test_trace_pressure_and_mean_stress(v):
    v = np.asarray(v, float)
    full = reduced_to_voigt(v)
    trace = full[:3].sum()
    # a 3-vector's third entry is a shear; numpy may add in another order
    assert la.gettrace(v) == pytest.approx(trace, rel=0, abs=4 * np.finfo(float).eps * np.abs(full[:3]).sum())
    assert la.gethydrostaticpressure(v) == pytest.approx(trace / 3, rel=1e-15)
    np.testing.assert_allclose(la.getmeanstress(v), np.eye(3) * trace / 3, rtol=1e-15)


def test_deviator_has_no_trace():
    dev = la.getdeviatoricstress(VOIGT)
    np.testing.assert_allclose(dev, voigt_matrix(VOIGT) - np.eye(3) * VOIGT[:3].sum() / 3, rtol=1e-15, atol=1e-13)
    assert np.trace(dev) == pytest.approx(0, abs=1e-12)


@pytest.mark.parametrize("v", [[-50.0, 0, 0], [0, 0, 0, -50.0], [50.0, 0, 0, 0, 0, 0], [0, 0, 0, 0, 50.0, 0],
                               [80.0, -20.0, 25.0], [80.0, -20.0, 35.0, 25.0], VOIGT])
def test_mises_stress_equals_the_principal_form(v):
    v = np.asarray(v, float)
    assert la.getmisesstress(v) == pytest.approx(mises_from_principals(v), rel=1e-12)


def test_uniaxial_and_pure_shear_mises():
    for n in (3, 4, 6):
        assert la.getmisesstress(np.r_[-7.0, np.zeros(n - 1)]) == 7.0
    assert la.getmisesstress(np.array([0, 0, 0, 0, 0, 4.0])) == pytest.approx(4 * np.sqrt(3), rel=1e-15)


def test_mises_flow():
    s = np.array([2.0, 1.0, 0, 0, 0, 0])
    vm = np.sqrt(3.0)
    np.testing.assert_allclose(la.getmisesflow(s), np.array([1.0, 0.0, -1.0, 0, 0, 0]) / vm, rtol=1e-15)
    flow = la.getmisesflow(VOIGT)
    p = VOIGT[:3].mean()
    np.testing.assert_allclose(flow, np.r_[VOIGT[:3] - p, VOIGT[3:]] / la.getmisesstress(VOIGT), rtol=1e-14)
    plane = np.array([80.0, -20.0, 25.0])
    np.testing.assert_allclose(la.getmisesflow(plane),
                               np.r_[plane[:2] - plane[:2].sum() / 3, plane[2]] / la.getmisesstress(plane), rtol=1e-14)


@pytest.mark.parametrize("v, sign", [(VOIGT, 1.0), (-VOIGT, -1.0)])
def test_stassi_with_equal_strengths_is_the_signed_mises_stress(v, sign):
    assert la.getstassistress(v, 100.0, 100.0) == pytest.approx(sign * la.getmisesstress(v), rel=1e-14)


def test_stassi_under_uniaxial_stress_reaches_each_strength():
    xt, xc = 50.0, 200.0
    assert la.getstassistress(np.array([xt, 0, 0, 0, 0, 0.0]), xt, xc) == pytest.approx(xt)
    assert la.getstassistress(np.array([-xc, 0, 0, 0, 0, 0.0]), xt, xc) == pytest.approx(-xc)


@pytest.mark.parametrize("v", [[3.0, -1.0, 7.0, 0, 0, 0], [80.0, -20.0, 25.0], [80.0, -20.0, 35.0, 25.0], VOIGT])
def test_principal_stresses_descend(v):
    v = np.asarray(v, float)
    ps = la.getprincipals(v)
    np.testing.assert_allclose(ps, np.sort(np.linalg.eigvalsh(voigt_matrix(reduced_to_voigt(v))))[::-1],
                               rtol=1e-12, atol=1e-12)
    if len(v) == 3:
        assert np.min(np.abs(ps)) == pytest.approx(0, abs=1e-12)


@pytest.mark.parametrize("n, entry, bad", [(6, 1, np.nan), (6, 3, np.nan), (6, 6, -np.inf), (6, 1, np.inf),
                                           (3, 3, np.nan), (4, 3, np.inf)])
def test_principal_stresses_of_a_non_finite_component_are_refused(n, entry, bad):
    """A NaN component gave (0, 0, 0), a NaN s33 alone (100, 0, 0), an infinite s11 (0, NaN, NaN), errstat 0."""
    v = np.array([100.0, 0.0, 0.0, 0.0, 0.0, 0.0])[:n]
    v[entry - 1] = bad
    assert not la.getprincipals(v).any()
    assert recorded() == (-2, f"Stress svoigt({entry}) not a finite number in GetPrincipals")


@pytest.mark.parametrize("p, tresca, rankine", [((-1.0, -2.0, -5.0), 4.0, 5.0), ((3.0, 0.0, -2.0), 5.0, 3.0),
                                                ((1.0, 0.0, -4.0), 5.0, 4.0), ((6.0, 2.0, 1.0), 5.0, 6.0)])
def test_tresca_and_rankine(p, tresca, rankine):
    assert la.gettrescastress(np.array(p)) == tresca
    assert la.getrankinestress(np.array(p)) == rankine


@pytest.mark.parametrize("call", [
    lambda v: la.gettensorcomponents(v),
    lambda v: la.gettrace(v),
    lambda v: la.gethydrostaticpressure(v),
    lambda v: la.getmeanstress(v),
    lambda v: la.getmisesstress(v),
    lambda v: la.getmisesflow(v),
    lambda v: la.getprincipals(v),
])
@pytest.mark.parametrize("n", [1, 2, 5])
def test_other_vector_lengths_are_rejected(call, n):
    out = np.asarray(call(np.full(n, 7.0)), float)
    assert not out.any()
    level, message = recorded()
    assert level == -2 and message.startswith("Unsupported dimension in Get")
