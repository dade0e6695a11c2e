"""Effective 6 x 6 stiffness of ply stacks: Voigt, Reuss, Chou, Sun and the exact
mixed-variable rule."""
import numpy as np
import pytest

import _qwelta
from mechanics_support import KS_PLY, compliance_3d, recorded

lam = _qwelta.laminate

RULES = ["getvoigteffectivestiffness", "getreusseffectivestiffness", "getchoueffectivestiffness",
         "getsuneffectivestiffness", "gethenryeffectivestiffness"]
# The thirteen entries the Chou and Sun rules form (1-based Voigt indices), and the coupling entries they leave 0.
THIRTEEN = [(1, 1), (1, 2), (1, 3), (1, 6), (2, 2), (2, 3), (2, 6), (3, 3), (3, 6), (6, 6), (4, 4), (4, 5), (5, 5)]
COUPLING = [(1, 4), (1, 5), (2, 4), (2, 5), (3, 4), (3, 5), (4, 6), (5, 6)]
NYE_TO_VOIGT = [0, 1, 2, 5, 4, 3]
PAIRS = {(0, 0): 0, (1, 1): 1, (2, 2): 2, (1, 2): 3, (2, 1): 3, (0, 2): 4, (2, 0): 4, (0, 1): 5, (1, 0): 5}


def voigt_stiffness(props, rotation=np.eye(3)):
    """The Voigt stiffness of a ply turned by the rotation, through the fourth-order tensor."""
    c = np.linalg.inv(compliance_3d(props))[np.ix_(NYE_TO_VOIGT, NYE_TO_VOIGT)]
    tensor = np.empty((3, 3, 3, 3))
    for idx in np.ndindex(3, 3, 3, 3):
        tensor[idx] = c[PAIRS[idx[:2]], PAIRS[idx[2:]]]
    turned = np.einsum("ia,jb,kc,ld,abcd->ijkl", rotation, rotation, rotation, rotation, tensor)
    out = np.empty((6, 6))
    for (i, j), p in PAIRS.items():
        for (k, m), q in PAIRS.items():
            out[p, q] = turned[i, j, k, m]
    return out


def about(axis, deg):
    c, s = np.cos(np.radians(deg)), np.sin(np.radians(deg))
    i, j = [k for k in range(3) if k != axis]
    r = np.eye(3)
    r[i, i], r[i, j], r[j, i], r[j, j] = c, -s, s, c
    return r


def layers(*matrices):
    return np.stack(matrices, axis=2)


def entries(m, pairs):
    return np.array([m[i - 1, j - 1] for i, j in pairs])


def test_rotated_ply_stiffness_helper_is_sound():
    c = voigt_stiffness(KS_PLY, about(2, 30.0))
    np.testing.assert_allclose(c, c.T, rtol=1e-12, atol=1e-3)
    mandel = np.sqrt([1.0, 1.0, 1.0, 2.0, 2.0, 2.0])  # orthonormal form: eigenvalues kept by a rotation
    np.testing.assert_allclose(np.linalg.eigvalsh(mandel[:, None] * c * mandel),
                               np.linalg.eigvalsh(mandel[:, None] * voigt_stiffness(KS_PLY) * mandel), rtol=1e-10)


@pytest.mark.parametrize("name", RULES)
@pytest.mark.parametrize("rotation", [about(2, 0.0), about(2, 35.0)])
def test_one_layer_is_returned(name, rotation):
    c = voigt_stiffness(KS_PLY, rotation)
    np.testing.assert_allclose(getattr(lam, name)(np.array([1.0]), layers(c)), c, rtol=1e-10, atol=1e-6 * c.max())


@pytest.mark.parametrize("name", RULES)
def test_two_identical_layers_return_their_matrix(name):
    c = voigt_stiffness(KS_PLY, about(2, -20.0))
    np.testing.assert_allclose(getattr(lam, name)(np.array([0.5, 0.5]), layers(c, c)), c, rtol=1e-10,
                               atol=1e-6 * c.max())


def test_fully_anisotropic_layer_in_the_layered_rules():
    """A ply turned about an in-plane axis couples the two groups: the mixed-variable
    rule keeps all 36 entries, Chou and Sun keep their thirteen and zero the rest."""
    c = voigt_stiffness(KS_PLY, about(0, 25.0) @ about(2, 30.0))
    assert np.abs(entries(c, COUPLING)).max() > 1e8
    v = np.array([1.0])
    np.testing.assert_allclose(lam.gethenryeffectivestiffness(v, layers(c)), c, rtol=1e-9, atol=1e-6 * c.max())
    for name in ("getchoueffectivestiffness", "getsuneffectivestiffness"):
        got = getattr(lam, name)(v, layers(c))
        np.testing.assert_allclose(entries(got, THIRTEEN), entries(c, THIRTEEN), rtol=1e-10, atol=1e-6 * c.max())
        assert not entries(got, COUPLING).any() and not entries(got.T, COUPLING).any()


@pytest.mark.parametrize("fractions", [(0.5, 0.5), (0.3, 0.7), (0.8, 0.2)])
def test_layered_rules_agree_and_lie_between_the_bounds(fractions):
    v = np.array(fractions)
    c = layers(voigt_stiffness(KS_PLY, about(2, 0.0)), voigt_stiffness(KS_PLY, about(2, 55.0)))
    chou, sun, henry = (getattr(lam, n)(v, c) for n in RULES[2:])
    scale = c.max()
    np.testing.assert_allclose(sun, chou, rtol=1e-9, atol=1e-9 * scale)
    np.testing.assert_allclose(henry, chou, rtol=1e-9, atol=1e-9 * scale)
    np.testing.assert_allclose(chou, chou.T, atol=1e-9 * scale)
    voigt, reuss = lam.getvoigteffectivestiffness(v, c), lam.getreusseffectivestiffness(v, c)
    np.testing.assert_allclose(voigt, v[0] * c[:, :, 0] + v[1] * c[:, :, 1], rtol=1e-15)
    compliance = v[0] * np.linalg.inv(c[:, :, 0]) + v[1] * np.linalg.inv(c[:, :, 1])
    np.testing.assert_allclose(reuss, np.linalg.inv(compliance), rtol=1e-9, atol=1e-9 * scale)
    assert np.all(np.diag(voigt) >= np.diag(chou) * (1 - 1e-12))
    assert np.all(np.diag(reuss) <= np.diag(chou) * (1 + 1e-12))


def test_mixed_variable_rule_is_the_exact_response_of_the_stack():
    """Equal in-plane strains and out-of-plane stresses in every layer: the averaged
    stresses and strains of anisotropic layers satisfy the effective law."""
    v = np.array([0.25, 0.45, 0.3])
    c = layers(voigt_stiffness(KS_PLY, about(0, 20.0) @ about(2, 10.0)),
               voigt_stiffness(KS_PLY, about(2, -60.0)),
               voigt_stiffness(np.array([3.5e9, 3.5e9, 3.5e9, 0.35, 0.35, 0.35] + [3.5e9 / 2.7] * 3)))
    ip, op = [0, 1, 5], [2, 3, 4]
    rng = np.random.default_rng(7)
    eps_i, sig_o = rng.normal(size=3) * 1e-3, rng.normal(size=3) * 1e7
    mean_eps_o, mean_sig_i = np.zeros(3), np.zeros(3)
    for k in range(3):
        ck = c[:, :, k]
        eps_o = np.linalg.solve(ck[np.ix_(op, op)], sig_o - ck[np.ix_(op, ip)] @ eps_i)
        mean_eps_o += v[k] * eps_o
        mean_sig_i += v[k] * (ck[np.ix_(ip, ip)] @ eps_i + ck[np.ix_(ip, op)] @ eps_o)
    eps, sig = np.zeros(6), np.zeros(6)
    eps[ip], eps[op], sig[ip], sig[op] = eps_i, mean_eps_o, mean_sig_i, sig_o
    np.testing.assert_allclose(lam.gethenryeffectivestiffness(v, c) @ eps, sig, rtol=1e-9,
                               atol=1e-6 * np.abs(sig).max())


def test_sun_rule_weights_the_upper_layers_by_their_fractions():
    """With fractions 0.3 and 0.7 the rule relative to layer 1 matches the layered-media
    rule; changing only layer 2's weight changes the in-plane result."""
    c = layers(voigt_stiffness(KS_PLY, about(2, 90.0)), voigt_stiffness(KS_PLY, about(2, 30.0)))
    sun = lam.getsuneffectivestiffness(np.array([0.3, 0.7]), c)
    np.testing.assert_allclose(sun, lam.getchoueffectivestiffness(np.array([0.3, 0.7]), c), rtol=1e-9,
                               atol=1e-9 * c.max())
    assert not np.allclose(sun[:2, :2], lam.getsuneffectivestiffness(np.array([0.3, 0.6]), c)[:2, :2], rtol=1e-6)


def test_reuss_rule_with_a_singular_layer_is_reported():
    c = voigt_stiffness(KS_PLY)
    lam.getreusseffectivestiffness(np.array([0.5, 0.5]), layers(c, np.zeros((6, 6))))
    assert recorded()[0] == -2


def zero_layer(c):
    return np.zeros_like(c)


def with_nan(c):
    c = c.copy()
    c[0, 1] = c[1, 0] = np.nan
    return c


@pytest.mark.parametrize("rule", ["getchoueffectivestiffness", "getsuneffectivestiffness",
                                  "gethenryeffectivestiffness"])
@pytest.mark.parametrize("spoil", [zero_layer, with_nan])
@pytest.mark.parametrize("position", [0, 1])
def test_layered_rules_refuse_a_zero_or_nan_layer(rule, spoil, position):
    """An empty layer divides by zero (its C33, its shear block, its out-of-plane
    pivots) in every layered rule; the result is zeroed and the failure recorded."""
    stack_ = [voigt_stiffness(KS_PLY), voigt_stiffness(KS_PLY, about(2, 45.0))]
    stack_[position] = spoil(stack_[position])
    got = getattr(lam, rule)(np.array([0.4, 0.6]), layers(*stack_))
    assert not got.any()
    assert recorded()[0] == -2


@pytest.mark.parametrize("rule", ["getchoueffectivestiffness", "getsuneffectivestiffness",
                                  "gethenryeffectivestiffness"])
def test_layered_rules_refuse_no_layers(rule):
    assert not getattr(lam, rule)(np.zeros(0), np.zeros((6, 6, 0))).any()
    assert recorded()[0] == -2


@pytest.mark.parametrize("rule, name", [("getchoueffectivestiffness", "GetChouEffectiveStiffness"),
                                        ("getsuneffectivestiffness", "GetSunEffectiveStiffness"),
                                        ("gethenryeffectivestiffness", "GetHenryEffectiveStiffness")])
@pytest.mark.parametrize("entry, bad", [((4, 3), np.inf), ((4, 3), -np.inf), ((2, 2), np.inf),
                                        ((2, 2), -np.inf), ((0, 0), np.nan)])
@pytest.mark.parametrize("position", [0, 1])
def test_layered_rules_refuse_an_entry_that_is_not_finite(rule, name, entry, bad, position):
    """C54 or C33 = +-inf passed through a reciprocal or an entry the rule does not use (Sun: C44 and C55
    finite, C54 0, with a clear record): every entry of every layer must be finite."""
    stack_ = [voigt_stiffness(KS_PLY), voigt_stiffness(KS_PLY, about(2, 45.0))]
    stack_[position][entry] = bad
    got = getattr(lam, rule)(np.array([0.4, 0.6]), layers(*stack_))
    assert not got.any()
    assert recorded() == (-2, f"rotatedstiffnessmatrices not finite in {name}.")
    assert int(np.asarray(_qwelta.errorhandling.errintv)[0]) == 36 * position + 6 * entry[1] + entry[0] + 1
