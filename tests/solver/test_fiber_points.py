"""The fibre material points (implicit and USERMAT) against their closed forms."""
import numpy as np
import pytest

from error_support import message
from point_call_support import HUGE, ORTHO, nye_stiffness, rec, tl, umat  # noqa: F401 (rec is a fixture)


# --- umat_fiber --------------------------------------------------------------

def fibre_props(scale=1.0, xt=2000.0, xc=1500.0):
    return np.concatenate([ORTHO * scale, [xt, xc]])


def test_fibre_secant_stress_and_failure_index(rec):
    props = fibre_props()
    eps = np.array([-2 * 1500.0 / nye_stiffness(ORTHO)[0, 0], 0, 0, 0, 0, 0])
    statev = np.zeros(12)
    stress, statev, ddsdde, sse, *_ = umat(tl.umat_fiber, np.zeros(6), statev, np.zeros(6), eps, props)
    np.testing.assert_allclose(ddsdde, nye_stiffness(ORTHO), rtol=1e-12)
    np.testing.assert_allclose(stress, nye_stiffness(ORTHO) @ eps, rtol=1e-12)
    assert statev[2] == 1.0 and statev[11] == HUGE
    assert sse == pytest.approx(0.5 * stress @ eps)
    # the failed fibre keeps props(12) of its stiffness
    props12 = np.append(props, 0.1)
    _, statev2, ddsdde2, *_ = umat(tl.umat_fiber, np.zeros(6), statev, np.zeros(6), eps, props12, kinc=2)
    np.testing.assert_allclose(ddsdde2, nye_stiffness(ORTHO) * 0.1, rtol=1e-12)


def test_fibre_failure_index_is_the_running_maximum(rec):
    statev = np.zeros(12)
    statev[2] = 0.7
    eps = np.array([1e-3, 0, 0, 0, 0, 0])
    stress, statev, *_ = umat(tl.umat_fiber, np.zeros(6), statev, np.zeros(6), eps, fibre_props())
    assert statev[2] == 0.7
    assert stress[0] / 2000.0 < 0.7


@pytest.mark.parametrize("t, weight", [(50.0, 0.5), (10.0, 0.0), (95.0, 1.0), (35.0, 0.25)])
def test_fibre_properties_between_two_temperatures(rec, t, weight):
    cold, hot = fibre_props(), fibre_props(0.5, 1000.0, 800.0)
    # the hotter set first: the routine orders them by temperature
    props = np.concatenate([hot, [80.0], cold, [20.0]])
    expected = nye_stiffness((1 - weight) * cold[:9] + weight * hot[:9])
    _, _, ddsdde, *_ = umat(tl.umat_fiber, np.zeros(6), np.zeros(12), np.zeros(6), np.zeros(6), props,
                            temp=t - 5.0, dtemp=5.0)
    np.testing.assert_allclose(ddsdde, expected, rtol=1e-12)


def test_fibre_warns_on_short_state_and_refuses_it(rec, capfd):
    """A state shorter than the twelve entries the point writes would lose the
    failure history: warned, recorded and refused, the state left alone."""
    statev0 = np.array([0.0, 0.0, 0.7, 9.9e34])
    stress, statev, ddsdde, *_ = umat(tl.umat_fiber, np.ones(6), statev0.copy(), np.zeros(6), np.full(6, 1e-3),
                                      fibre_props(), materl="CARBON")
    out = capfd.readouterr().out
    assert out == "****WARNING: To less nstatev allocated for material " + "CARBON".ljust(80) + "\n"
    assert rec.errstat == -2 and message() == "Too few state variables in umat_fiber."
    assert not stress.any() and not ddsdde.any()
    np.testing.assert_array_equal(statev, statev0)


def test_fibre_clears_the_marker_of_a_new_state(rec, capfd):
    statev = np.zeros(13)
    statev[12] = 9.9e34
    _, statev, *_ = umat(tl.umat_fiber, np.zeros(6), statev, np.zeros(6), np.zeros(6), fibre_props())
    assert statev[12] == 0.0 and statev[11] == HUGE
    assert capfd.readouterr().out == "" and rec.errstat == 0


def test_fibre_with_too_few_properties_records(rec):
    stress, statev, ddsdde, *_ = umat(tl.umat_fiber, np.ones(6), np.zeros(12), np.zeros(6), np.ones(6), ORTHO)
    assert rec.errstat == -2 and not ddsdde.any() and not stress.any()


# --- usermat_fiber -----------------------------------------------------------

def usermat(ncomp, ndirect, dstrain, prop, stress=None):
    stress = np.zeros(ncomp) if stress is None else stress
    state = np.zeros(1)
    scalars = [np.zeros(1) for _ in range(4)]          # sedel, sedpl, epseq, var0
    tsstif = np.zeros(2)
    var = [np.zeros(1) for _ in range(8)]
    keycut, dsdepl, epszz = tl.usermat_fiber(1, 1, 1, 1, 1, 1, 1, ndirect, ncomp - ndirect, 0.0, 1.0, 293.0, 0.0,
                                             stress, state, scalars[0], scalars[1], scalars[2], np.zeros(ncomp),
                                             dstrain, np.zeros(ncomp), prop, np.zeros(3), scalars[3], np.eye(3),
                                             np.eye(3), tsstif, *var)
    return keycut, dsdepl, epszz, stress, scalars[0][0], tsstif


def test_usermat_three_dimensional_tangent_in_cyclic_order(rec):
    d = np.array([1e-3, 0, 0, 2e-3, 3e-3, 4e-3])
    keycut, dsdepl, epszz, stress, sedel, tsstif = usermat(6, 3, d, ORTHO, stress=np.ones(6))
    nye = nye_stiffness(ORTHO)
    cyclic = [0, 1, 2, 3, 5, 4]                       # (11, 22, 33, 12, 23, 31) from Nye
    np.testing.assert_allclose(dsdepl, nye[np.ix_(cyclic, cyclic)], rtol=1e-12)
    np.testing.assert_allclose(stress, 1.0 + dsdepl @ d, rtol=1e-12)
    assert sedel == pytest.approx(0.5 * (stress + 1.0) @ d)
    assert keycut == 0 and epszz == 0.0
    assert list(tsstif) == [ORTHO[7], 0.0]


def test_usermat_plane_stress_through_thickness_strain(rec):
    d = np.array([1e-3, 5e-4, 2e-4])
    keycut, dsdepl, epszz, stress, sedel, tsstif = usermat(3, 2, d, ORTHO)
    e1, e2, e3, n12, n13, n23 = ORTHO[:6]
    q = 1 - n12 * n12 * e2 / e1
    np.testing.assert_allclose(dsdepl, [[e1 / q, n12 * e2 / q, 0], [n12 * e2 / q, e2 / q, 0], [0, 0, ORTHO[6]]],
                               rtol=1e-12)
    nu31, nu32 = e3 * n13 / e1, e3 * n23 / e2
    assert epszz == pytest.approx(-(nu31 / e3) * stress[0] - (nu32 / e3) * stress[1], rel=1e-12)
    assert list(tsstif) == [ORTHO[7], ORTHO[8]]


def test_usermat_plane_stress_thickness_strain_is_the_total_one_over_a_path(rec):
    """The stress is updated from the stress handed back, increment by increment, but epszz is the total
    thickness strain of the plane-stress state: the 3D ply's eps33 at which sigma33 vanishes for the total
    in-plane strain, not the increment's, along loading, unloading and reloading."""
    c = nye_stiffness(ORTHO)
    path = np.outer([0.3, 0.7, 1.0, 0.4, -0.2, 0.6], [2e-3, -1e-3, 1.5e-3])        # (11, 22, 12)
    stress, previous = np.zeros(3), np.zeros(3)
    for total in path:
        keycut, dsdepl, epszz, stress, sedel, tsstif = usermat(3, 2, total - previous, ORTHO, stress=stress)
        eps33 = -(c[2, 0] * total[0] + c[2, 1] * total[1]) / c[2, 2]
        full = np.array([total[0], total[1], eps33, total[2], 0.0, 0.0])
        np.testing.assert_allclose(stress, (c @ full)[[0, 1, 3]], rtol=1e-12, atol=1e-12 * np.abs(c @ full).max())
        assert epszz == pytest.approx(eps33, rel=1e-12)
        increment = eps33 + (c[2, 0] * previous[0] + c[2, 1] * previous[1]) / c[2, 2]
        if previous.any():                                                             # not the first one
            assert abs(epszz - increment) > 0.1 * abs(eps33)
        assert keycut == 0 and rec.errstat == 0
        previous = total
