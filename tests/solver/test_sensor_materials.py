"""Sensor materials: vanishing isotropic stiffness, impactor values in the state."""
import numpy as np
import pytest

import _qwelta
from error_support import message

tl = _qwelta.toplevel
E, NU = 1e-20, 0.49                           # the sensor's vanishing isotropic stiffness
LAMBDA = E * NU / ((1 + NU) * (1 - 2 * NU))
G = E / (2 * (1 + NU))
LAMBDA_2G = LAMBDA + 2 * G
# The library holds these constants rounded once; the formulas above round several times.
ROUNDING = 4 * np.finfo(float).eps
CPROPS = np.arange(1.0, 21.0)                 # row r holds r


def dprops(flag=1.0):
    d = np.arange(101.0, 113.0)
    d[0] = flag
    return d


def umat(dstran, ndi, nshr, nstatv=6, stepid=3, props=(2.5, 1.5), d=None, stress=None):
    ntens = len(dstran)
    stress = np.zeros(ntens) if stress is None else stress
    z = np.zeros(ntens)
    return tl.umat_sensor(
        stress, np.full(nstatv, 9.0), 0.0, 0.0, 0.0, 0.0, z, z, 0.0, z, np.asarray(dstran, float), np.zeros(2),
        0.0, 0.0, 0.0, np.zeros(1), np.zeros(1), "sensor", ndi, nshr, np.asarray(props, float), np.zeros(3),
        np.eye(3), 1.0, 1.0, np.eye(3), np.eye(3), 1, 1, 1, 1, 1, stepid, CPROPS,
        dprops() if d is None else d)


def test_umat_sensor_tangent_and_stress(record):
    stress0 = np.array([1.0, 2.0, 3.0, 4.0, 5.0, 6.0]) * 1e-19
    stress, statev, ddsdde, sse, spd, scd, pnewdt, d = umat([1.0, 0, 0, 0, 0, 0], 3, 3, stress=stress0.copy())
    expected = np.zeros((6, 6))
    expected[:3, :3] = LAMBDA
    expected[[0, 1, 2], [0, 1, 2]] = LAMBDA_2G
    expected[[3, 4, 5], [3, 4, 5]] = G
    np.testing.assert_allclose(ddsdde, expected, rtol=ROUNDING, atol=0.0)
    np.testing.assert_allclose(stress - stress0, [LAMBDA_2G, LAMBDA, LAMBDA, 0, 0, 0], rtol=1e-12, atol=1e-33)
    assert sse == pytest.approx(0.5 * (stress[0] + stress0[0]), rel=1e-15)
    assert (spd, scd) == (0.0, 0.0)


@pytest.mark.parametrize("nstatv, stepid, expected", [
    (6, 3, [4, 5, 6, 1, 2, 3]),
    (8, 3, [4, 5, 6, 1, 2, 3, 0, 0]),
    (5, 3, [4, 5, 6, 0, 0]),
    (6, 2, [4, 5, 6, 0, 0, 0]),
    (2, 3, [4, 5]),
])
def test_umat_sensor_state_mirrors_the_impactor(record, nstatv, stepid, expected):
    _, statev, *_ = umat(np.zeros(6), 3, 3, nstatv=nstatv, stepid=stepid)
    assert statev.tolist() == expected


@pytest.mark.parametrize("props, flag, expected_head", [
    ((2.5, 1.5), 1.0, [-1.0, 2.5, 1.5, 0.0, 0.0]),
    ((2.5, 1.5), 0.0, [0.0, 2.5, 1.5, 0.0, 0.0]),
    ((2.5, 1.5, 7.0), 1.0, None),
])
def test_umat_sensor_hands_the_contact_zone_over(record, props, flag, expected_head):
    d0 = dprops(flag)
    *_, d = umat(np.zeros(6), 3, 3, props=props, d=d0.copy())
    expected = d0.copy()
    if expected_head is not None:
        expected[[0, 7, 8, 9, 10]] = expected_head
    np.testing.assert_array_equal(d, expected)


def test_umat_sensor_plane_stress_components(record):
    stress, statev, ddsdde, *_ = umat([1.0, 0.0, 0.5], 2, 1, nstatv=3)
    np.testing.assert_allclose(ddsdde, [[LAMBDA_2G, LAMBDA, 0], [LAMBDA, LAMBDA_2G, 0], [0, 0, G]], rtol=ROUNDING,
                               atol=0.0)
    np.testing.assert_allclose(stress, [LAMBDA_2G, LAMBDA, 0.5 * G], rtol=1e-15)


def test_umat_sensor_rejects_components_that_do_not_add_up(record):
    stress, statev, ddsdde, *_ = umat(np.ones(6), 3, 2)
    assert record.errstat == -2 and not stress.any() and not ddsdde.any()
    assert message() == "Unsupported stress components in umat_sensor."


def vumat(ndir, nshr, straininc, nstatev=6, stepid=3, props=(2.5, 1.5), density=None, d=None):
    nblock, n = straininc.shape
    z = np.zeros(nblock)
    return tl.vumat_sensor(
        ndir, nshr, 0, 0.0, 0.0, 1e-6, "sensor", np.zeros((nblock, 3)), z, np.asarray(props, float),
        np.ones(nblock) if density is None else density, straininc, np.zeros((nblock, nshr)), z,
        np.ones((nblock, n)), np.ones((nblock, ndir + 2 * nshr)), np.zeros((nblock, 1)), np.zeros((nblock, n)),
        np.ones((nblock, nstatev)), np.full(nblock, 3.0), z, z, np.ones((nblock, n)),
        np.ones((nblock, ndir + 2 * nshr)), np.zeros((nblock, 1)), stepid, CPROPS, dprops() if d is None else d)


def test_vumat_sensor_plane_stress_block(record):
    deps = np.array([[1.0, 0.0, 0.0, 0.0], [0.5, -2.0, 0.0, 1.0]])
    density = np.array([1.0, 2.0])
    straininc, stressnew, statenew, enerintern, enerinelas, d = vumat(3, 1, deps, density=density)
    for k in range(2):
        ds = np.array([LAMBDA_2G * deps[k, 0] + LAMBDA * deps[k, 1],
                       LAMBDA * deps[k, 0] + LAMBDA_2G * deps[k, 1],
                       LAMBDA * (deps[k, 0] + deps[k, 1]), 2 * G * deps[k, 3]])   # tensorial shear
        np.testing.assert_allclose(stressnew[k], ds, rtol=1e-14, atol=1e-35)
        assert straininc[k, 2] == pytest.approx(-(NU / E) * (ds[0] + ds[1]), rel=1e-14)
        assert straininc[k, [0, 1, 3]].tolist() == deps[k, [0, 1, 3]].tolist()
        e = 0.5 * ds @ (straininc[k] * [1, 1, 1, 2])
        assert enerintern[k] == pytest.approx(3.0 + e / density[k], rel=1e-12)
        assert statenew[k].tolist() == [4, 5, 6, 1, 2, 3]
    assert not enerinelas.any()
    assert d[[0, 7, 8]].tolist() == [-1.0, 2.5, 1.5]
    assert not deps[:, 2].any()       # the caller's array is not overwritten by default


def test_vumat_sensor_matches_its_implicit_twin(record):
    """The same deformation, given as tensorial shear strains to the explicit
    point and as engineering ones to the implicit point, gives the same stress
    and energy; each shear stress is G times the engineering strain."""
    gamma = np.array([4e-3, -2e-3, 6e-3])                 # engineering 12, 23, 31
    normal = np.array([1e-3, -5e-4, 2e-4])
    cyclic = np.r_[normal, gamma / 2][None, :]
    *_, stressnew, _, enerintern, _, _ = vumat(3, 3, cyclic.copy())
    nye = np.r_[normal, gamma[[0, 2, 1]]]                  # 12, 13, 23
    stress, _, _, sse, *_ = umat(nye, 3, 3)
    np.testing.assert_allclose(stressnew[0], stress[[0, 1, 2, 3, 5, 4]], rtol=1e-14)
    np.testing.assert_allclose(stressnew[0, 3:], G * gamma, rtol=1e-14)
    assert enerintern[0] - 3.0 == pytest.approx(sse, rel=1e-12)


@pytest.mark.parametrize("rho", [0.0, -1.0])
def test_vumat_sensor_refuses_a_density_that_is_not_positive(record, rho):
    """Only the point of that density is refused; its neighbour is the point run alone."""
    straininc, stressnew, statenew, enerintern, *_ = vumat(3, 3, np.ones((2, 6)), density=np.array([1.0, rho]))
    assert record.errstat == -2 and message() == "Density not positive at point 2 in vumat_sensor."
    assert record.errintv[0] == 2
    assert not stressnew[1].any() and enerintern[1] == 0.0
    np.testing.assert_array_equal(statenew[1], 1.0)             # the state as it came
    record.rsxerr(1)
    alone = vumat(3, 3, np.ones((1, 6)))
    assert record.errstat == 0
    np.testing.assert_allclose(stressnew[0], alone[1][0], rtol=1e-15)
    np.testing.assert_allclose(statenew[0], alone[2][0], rtol=1e-15)
    assert enerintern[0] == pytest.approx(alone[3][0], rel=1e-15)


def test_vumat_sensor_outside_impact_steps(record):
    _, _, statenew, *_ = vumat(3, 3, np.zeros((1, 6)), nstatev=7, stepid=2)
    assert statenew[0].tolist() == [4, 5, 6, 0, 0, 0, 0]


@pytest.mark.parametrize("ndir, nshr", [(4, 2), (0, 6), (3, 4)])
def test_vumat_sensor_rejects_components_that_do_not_fit(record, ndir, nshr):
    straininc, stressnew, statenew, enerintern, enerinelas, d = vumat(ndir, nshr, np.ones((2, ndir + nshr)))
    assert record.errstat == -2 and message() == "Unsupported stress components in vumat_sensor."
    assert not stressnew.any() and not statenew.any() and not enerintern.any() and not enerinelas.any()
