"""Lamina material points: the implicit, explicit and hypoelastic routines."""
import numpy as np
import pytest

import _qwelta
from support.elastic import orthotropic_stiffness
from error_support import message

tl = _qwelta.toplevel
PLY = np.array([100000.0, 8000.0, 8000.0, 0.3, 0.3, 0.4, 4000.0, 4000.0, 3000.0])


@pytest.fixture
def job(record):
    """Clear records before and after; the error record is the fixture's value."""
    _qwelta.datahandling.deallocall()
    _qwelta.jobdata.stepid = None
    yield record
    _qwelta.datahandling.deallocall()
    _qwelta.jobdata.stepid = None


def stiffness(props, ntens):
    """The ply's stiffness from its compliance, for 6, 4 (the first four
    components) or 3 (plane stress: the 11, 22, 12 block of the compliance) components."""
    c6 = orthotropic_stiffness(*props)
    if ntens == 3:
        return np.linalg.inv(np.linalg.inv(c6)[np.ix_([0, 1, 3], [0, 1, 3])])
    return c6[:ntens, :ntens]


def umat(stran, dstran, props, statev, ndi, nshr, jstep=1):
    ntens = len(stran)
    return tl.umat_lamina(
        np.zeros(ntens), np.asarray(statev, dtype=float), 0.0, 0.0, 0.0, 0.0, np.zeros(ntens), np.zeros(ntens), 0.0,
        np.asarray(stran, dtype=float), np.asarray(dstran, dtype=float), np.zeros(2), 0.0, 293.15, 0.0,
        np.zeros(1), np.zeros(1), "lamina", ndi, nshr, np.asarray(props, dtype=float), np.zeros(3), np.eye(3),
        1.0, 1.0, np.eye(3), np.eye(3), 1, 1, 1, 1, np.array([jstep, 0, 0, 0], dtype=np.int32), 1)


@pytest.mark.parametrize("ntens, ndi, nshr", [(6, 3, 3), (4, 3, 1), (3, 2, 1)])
def test_umat_lamina_is_linear_elastic(job, ntens, ndi, nshr):
    stran = np.linspace(0.0002, -0.0003, ntens)
    dstran = np.linspace(0.001, 0.0005, ntens)
    statev = np.full(8, 7.0)
    stress, statev_new, ddsdde, sse, spd, scd, pnewdt = umat(stran, dstran, PLY, statev, ndi, nshr)
    c = stiffness(PLY, ntens)
    total = stran + dstran
    np.testing.assert_allclose(ddsdde, c, rtol=1e-12)
    np.testing.assert_allclose(stress, c @ total, rtol=1e-12)
    assert sse == pytest.approx(0.5 * stress @ total, rel=1e-13)
    assert (spd, scd, pnewdt) == (0.0, 0.0, 1.0)
    # Direct stresses from entry 1, shear ones from entry 4; with two direct
    # components entry 3 keeps its value.
    expected = statev.copy()
    expected[:ndi] = stress[:ndi]
    expected[3:3 + nshr] = stress[ndi:]
    np.testing.assert_array_equal(statev_new, expected)
    assert job.errstat == 0


def test_umat_lamina_uniaxial_strain(job):
    stress, statev, ddsdde, sse, *_ = umat(np.zeros(6), [0.001, 0, 0, 0, 0, 0], PLY, np.zeros(6), 3, 3)
    np.testing.assert_allclose(stress, stiffness(PLY, 6)[:, 0] * 0.001, rtol=1e-12)
    assert sse == pytest.approx(0.5 * stress[0] * 0.001, rel=1e-14)
    np.testing.assert_array_equal(statev, stress)


def test_umat_lamina_five_state_variables_stay(job):
    statev = np.arange(1.0, 6.0)
    _, statev_new, *_ = umat(np.zeros(6), [0.001, 0, 0, 0, 0, 0], PLY, statev, 3, 3)
    np.testing.assert_array_equal(statev_new, statev)


def test_umat_lamina_reads_the_ply_of_the_material_record(job):
    other = PLY * np.array([2, 1.5, 1.5, 1, 1, 1, 1.2, 1.2, 1.1])
    pe = np.zeros((10, 3, 2), order="F")
    pe[:9, :, :] = PLY[:, None, None]
    pe[:9, 1, 0] = other          # ply 2 of section 1
    pe[9, :, :] = 99.0            # beyond the first nine: not read
    _qwelta.materialdata.peprops = pe
    statev = np.zeros(22)
    statev[20], statev[21] = 2.0, 1.0
    stress, statev_new, ddsdde, *_ = umat(np.zeros(6), [0.001, 0.0005, 0, 0.002, 0, 0], [1.0], statev, 3, 3)
    np.testing.assert_allclose(ddsdde, stiffness(other, 6), rtol=1e-12)
    assert statev_new[20:22].tolist() == [2.0, 1.0]
    assert job.errstat == 0


@pytest.mark.parametrize("ply, section, nstatv", [(4.0, 1.0, 22), (1.0, 3.0, 22), (0.0, 1.0, 22),
                                                   (1.0, 1.0, 21), (1e30, 1.0, 22), (np.nan, 1.0, 22)])
def test_umat_lamina_rejects_a_ply_outside_the_record(job, ply, section, nstatv):
    _qwelta.materialdata.peprops = np.ones((9, 3, 2), order="F")
    statev = np.zeros(nstatv)
    statev[20] = ply
    if nstatv > 21:
        statev[21] = section
    stress, statev_new, ddsdde, sse, *_ = umat(np.zeros(6), np.full(6, 0.001), [1.0], statev, 3, 3)
    assert job.errstat == -2
    assert "umat_lamina" in message()
    assert not stress.any() and not ddsdde.any() and sse == 0.0


@pytest.mark.parametrize("ntens, ndi, nshr", [(6, 3, 3), (3, 2, 1)])
@pytest.mark.parametrize("name, place", [("E1", 0), ("E2", 1), ("E3", 2)])
@pytest.mark.parametrize("value", [0.0, -8000.0])
def test_umat_lamina_refuses_a_modulus_that_is_not_positive(job, ntens, ndi, nshr, name, place, value):
    # A modulus of 0 made the compliance singular: NaN stress with a clear record.
    props = PLY.copy()
    props[place] = value
    statev = np.full(8, 7.0)
    stress, statev_new, ddsdde, sse, *_ = umat(np.full(ntens, 1e-4), np.full(ntens, 1e-4), props, statev, ndi, nshr)
    assert job.errstat == -2
    assert message() == f"Modulus {name} not positive in umat_lamina."
    assert not stress.any() and not ddsdde.any() and sse == 0.0
    np.testing.assert_array_equal(statev_new, statev)


def test_umat_lamina_refuses_a_modulus_of_the_material_record(job):
    pe = np.zeros((9, 1, 1), order="F")
    pe[:, 0, 0] = PLY
    pe[1, 0, 0] = 0.0  # E2
    _qwelta.materialdata.peprops = pe
    statev = np.zeros(22)
    statev[20] = statev[21] = 1.0
    stress, statev_new, ddsdde, sse, *_ = umat(np.zeros(6), np.full(6, 0.001), [1.0], statev, 3, 3)
    assert (job.errstat, message()) == (-2, "Modulus E2 not positive in umat_lamina.")
    assert not stress.any() and not ddsdde.any()
    np.testing.assert_array_equal(statev_new, statev)


def test_umat_lamina_without_a_material_record(job):
    statev = np.zeros(22)
    statev[20] = statev[21] = 1.0
    stress, *_ = umat(np.zeros(6), np.full(6, 0.001), [1.0], statev, 3, 3)
    assert job.errstat == -2 and not stress.any()


def degraded(statev, ntens):
    dds = [statev[7], 0, statev[8], 0, statev[9], 0, statev[10], statev[11], 0, 0]
    factors = _qwelta.degradation.kolvardegradation(dds, statev[17], 5, 1)
    return _qwelta.degradation.getnyedegradationmatrix(factors, ntens) * stiffness(PLY, ntens)


@pytest.mark.parametrize("ntens, ndi, nshr", [(6, 3, 3), (3, 2, 1)])
def test_umat_lamina_degrades_in_an_image_correlation_step(job, ntens, ndi, nshr):
    _qwelta.jobdata.stepid = np.array([2, 5], dtype=np.int32)
    statev = np.zeros(40)
    statev[7], statev[8] = 1.0, 1.0     # fibre and matrix flags
    dstran = np.full(ntens, 0.001)
    stress, _, ddsdde, *_ = umat(np.zeros(ntens), dstran, PLY, statev, ndi, nshr, jstep=2)
    expected = degraded(statev, ntens)
    assert not np.allclose(expected, stiffness(PLY, ntens))
    np.testing.assert_allclose(ddsdde, expected, rtol=1e-12)
    np.testing.assert_allclose(stress, expected @ dstran, rtol=1e-12)
    # Step 1 of the same job is a structural step: no degradation.
    _, _, ddsdde1, *_ = umat(np.zeros(ntens), dstran, PLY, statev, ndi, nshr, jstep=1)
    np.testing.assert_allclose(ddsdde1, stiffness(PLY, ntens), rtol=1e-12)


@pytest.mark.parametrize("stepid, jstep", [(None, 1), ([5], 2), ([5], 0)])
def test_umat_lamina_without_a_step_kind_does_not_degrade(job, stepid, jstep):
    _qwelta.jobdata.stepid = None if stepid is None else np.array(stepid, dtype=np.int32)
    statev = np.zeros(40)
    statev[7] = 1.0
    _, _, ddsdde, *_ = umat(np.zeros(6), np.full(6, 0.001), PLY, statev, 3, 3, jstep=jstep)
    np.testing.assert_allclose(ddsdde, stiffness(PLY, 6), rtol=1e-12)
    assert job.errstat == 0


def test_umat_lamina_degradation_needs_the_discount_value(job):
    _qwelta.jobdata.stepid = np.array([5], dtype=np.int32)
    stress, *_ = umat(np.zeros(6), np.full(6, 0.001), PLY, np.zeros(17), 3, 3)
    assert job.errstat == -2 and not stress.any()


@pytest.mark.parametrize("ndi, nshr", [(3, 1), (4, 2), (0, 6)])
def test_umat_lamina_rejects_components_that_do_not_add_up(job, ndi, nshr):
    stress, statev, ddsdde, *_ = umat(np.zeros(6), np.full(6, 0.001), PLY, np.ones(12), ndi, nshr)
    assert job.errstat == -2
    assert not stress.any() and not ddsdde.any()
    np.testing.assert_array_equal(statev, np.ones(12))


def vumat(ndir, nshr, straininc, props=PLY, stressold=None, density=None, nstatev=3):
    nblock, n = straininc.shape
    z = np.zeros(nblock)
    stressold = np.zeros((nblock, n)) if stressold is None else stressold
    density = np.ones(nblock) if density is None else density
    out = tl.vumat_lamina(
        ndir, nshr, 0, 0.0, 0.0, 1e-6, "lamina", np.zeros((nblock, 3)), z, np.asarray(props, float), density,
        straininc, np.zeros((nblock, nshr)), z, np.ones((nblock, n)), np.ones((nblock, ndir + 2 * nshr)),
        np.zeros((nblock, 1)), stressold, np.ones((nblock, nstatev)), np.full(nblock, 2.0), z, z,
        np.ones((nblock, n)), np.ones((nblock, ndir + 2 * nshr)), np.zeros((nblock, 1)))
    return out


@pytest.mark.parametrize("nprops", [2, 9])
def test_vumat_lamina_without_material_records_and_returns_zeros(record, nprops):
    stressnew, statenew, enerinternnew, enerinelasnew = vumat(3, 3, np.full((2, 6), 1e-3, order="F"), props=np.zeros(nprops))
    assert record.errstat == -2
    assert message() == "No material data in the properties in vumat_lamina."
    assert not stressnew.any() and not enerinternnew.any()
    np.testing.assert_array_equal(statenew, 1.0)      # the state as it came, as every refused point keeps it


def test_vumat_lamina_shear_increment_is_tensorial(record):
    deps = np.asfortranarray(np.zeros((1, 6)))
    deps[0, 3] = 0.001
    stressnew, statenew, enerintern, enerinelas = vumat(3, 3, deps)
    np.testing.assert_allclose(stressnew, [[0, 0, 0, 8.0, 0, 0]], atol=1e-12)
    assert not statenew.any() and not enerinelas.any()
    # Internal energy: old value 2 plus 1/2 * 8 * 0.002.
    assert enerintern[0] == pytest.approx(2.0 + 0.5 * 8.0 * 0.002, rel=1e-14)


def test_vumat_lamina_3d_is_in_cyclic_order(record):
    deps = np.asfortranarray([[0.001, -0.0002, 0.0003, 0.0004, 0.0005, 0.0006]])
    stressold = np.array([[1.0, 2.0, 3.0, 4.0, 5.0, 6.0]])
    stressnew, *_ = vumat(3, 3, deps, stressold=stressold)
    c = stiffness(PLY, 6)   # Nye (11, 22, 33, 12, 13, 23)
    cyclic_from_nye = [0, 1, 2, 3, 5, 4]   # cyclic (11, 22, 33, 12, 23, 31)
    c_cyclic = c[np.ix_(cyclic_from_nye, cyclic_from_nye)]
    engineering = deps[0] * [1, 1, 1, 2, 2, 2]
    np.testing.assert_allclose(stressnew[0], stressold[0] + c_cyclic @ engineering, rtol=1e-13)


def test_vumat_lamina_plane_stress_block(record):
    deps = np.asfortranarray([[0.001, 0.0, 0.0, 0.0], [0.0, -0.002, 0.0, 0.0005]])
    density = np.array([1.0, 4.0])
    stressnew, statenew, enerintern, _ = vumat(3, 1, deps, density=density)
    c = _qwelta.lamina.getnyestiffnessmatrix(PLY, 4, 0)    # plane-strain style 4 x 4
    e1, e2, nu13, nu23 = PLY[0], PLY[1], PLY[4], PLY[5]
    for k in range(2):
        engineering = np.array([deps[k, 0], deps[k, 1], 0.0, 2 * deps[k, 3]])
        ds = c @ engineering
        np.testing.assert_allclose(stressnew[k], ds, rtol=1e-13, atol=1e-12)
        # The thickness strain increment was written back in place.
        assert deps[k, 2] == pytest.approx(-(nu13 / e1) * ds[0] - (nu23 / e2) * ds[1], rel=1e-13)
        e = 0.5 * ds @ np.array([deps[k, 0], deps[k, 1], deps[k, 2], 2 * deps[k, 3]])
        assert enerintern[k] == pytest.approx(2.0 + e / density[k], rel=1e-13)
    assert not statenew.any()


def test_vumat_lamina_rejects_an_unknown_layout(record):
    deps = np.asfortranarray(np.full((2, 5), 0.001))
    stressnew, statenew, enerintern, _ = vumat(3, 2, deps)
    assert record.errstat == -2
    assert not stressnew.any() and not enerintern.any()


def test_hypela_lamina_returns_zeros(record):
    z4 = np.ones(4)
    d, g, s, error_code = tl.hypela_lamina(
        z4, z4, np.zeros(2), np.zeros(2), [1, 1], 1, [1, 1], [1, 1], 3, 1, np.ones((3, 8)), np.ones((3, 8)),
        np.ones((3, 8)), np.ones((2, 3)), np.ones((2, 3)), np.ones(2), np.ones((2, 3)), np.ones((2, 3)),
        np.ones((2, 3)), np.ones(2), np.ones((2, 3)), 3, 3, 7, [1, 1], 0, 0, 6, [1], [1.0], "x", 1)
    assert d.shape == (4, 4) and not d.any()
    assert not g.any() and not s.any() and g.shape == (4,) and error_code == 0
