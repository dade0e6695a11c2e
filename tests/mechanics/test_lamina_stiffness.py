"""On-axis ply stiffness and compliance, invariants, condensation, stress update."""
import numpy as np
import pytest

import _qwelta
from mechanics_support import KS_PLY, compliance_3d, recorded

la = _qwelta.lamina


# ---- short forms of the constants ---------------------------------------------
def g(e, nu):
    return e / (2 * (1 + nu))


@pytest.mark.parametrize(
    "given, expected",
    [
        ((70e9, 0.3), (70e9,) * 3 + (0.3,) * 3 + (g(70e9, 0.3),) * 3),
        # (E1, E2, nu12, nu23, G12): G23 from E2 and nu23
        ((140e9, 10e9, 0.3, 0.4, 5e9), (140e9, 10e9, 10e9, 0.3, 0.3, 0.4, 5e9, 5e9, g(10e9, 0.4))),
        # third value exactly 1 is still a Poisson ratio
        ((140e9, 10e9, 1.0, 0.4, 5e9), (140e9, 10e9, 10e9, 1.0, 1.0, 0.4, 5e9, 5e9, g(10e9, 0.4))),
        # (E1, E2, G12, G23, nu12): nu23 from E2 and G23
        ((140e9, 10e9, 5e9, 4e9, 0.3), (140e9, 10e9, 10e9, 0.3, 0.3, 10e9 / 8e9 - 1, 5e9, 5e9, 4e9)),
        # neither G23 nor nu23: G23 = E2/2, nu23 = 0
        ((140e9, 10e9, 5e9, 0.0, 0.3), (140e9, 10e9, 10e9, 0.3, 0.3, 0.0, 5e9, 5e9, 5e9)),
        # moduli first, regrouped
        ((1, 2, 3, 7, 8, 9, 0.1, 0.2, 0.3), (1, 2, 3, 0.1, 0.2, 0.3, 7, 8, 9)),
        # already in the vector's order (a value above 1 in entries 7 to 9)
        ((1, 2, 3, 0.1, 0.2, 0.3, 7, 8, 1.5), (1, 2, 3, 0.1, 0.2, 0.3, 7, 8, 1.5)),
        ((1, 2, 3, 4, 5, 6, 0.1, 0.2, np.nan), (1, 2, 3, 4, 5, 6, 0.1, 0.2, np.nan)),
    ],
)
def test_short_forms_expand_to_nine_constants(given, expected):
    np.testing.assert_allclose(la.getnyeproperties(np.array(given, float)), expected, rtol=1e-15)
    assert recorded()[0] == 0


def test_unsupported_count_of_constants_is_recorded():
    out = la.getnyeproperties(np.array([1.0, 2.0, 3.0]))
    assert recorded() == (-2, "Unsupported input in GetNyeProperties")
    assert not out.any()


# ---- on-axis stiffness and compliance ------------------------------------------
def test_published_plane_stress_stiffness():
    q = la.getnyestiffnessmatrix(KS_PLY, 3)
    np.testing.assert_allclose(q / 1e9, [[148.87, 2.91, 0], [2.91, 9.71, 0], [0, 0, 4.55]], atol=0.006)


@pytest.mark.parametrize("ntens", [4, 6])
def test_plane_stress_request_fills_only_the_in_plane_terms(ntens):
    q3 = la.getnyestiffnessmatrix(KS_PLY, 3)
    c = la.getnyestiffnessmatrix(KS_PLY, ntens, 0)
    expected = np.zeros((ntens, ntens))
    expected[np.ix_([0, 1, 3], [0, 1, 3])] = q3
    np.testing.assert_array_equal(c, expected)
    s = la.getnyecompliancematrix(KS_PLY, ntens, 0)
    expected[np.ix_([0, 1, 3], [0, 1, 3])] = np.linalg.inv(q3)
    np.testing.assert_allclose(s, expected, rtol=1e-12, atol=1e-30)


@pytest.mark.parametrize("ntens", [4, 6])
def test_3d_stiffness_is_the_inverse_of_the_written_out_compliance(ntens):
    keep = list(range(ntens))
    expected = np.linalg.inv(compliance_3d(KS_PLY)[np.ix_(keep, keep)])
    for psflag in ((), (1,), (7,)):  # absent (Python passes 1) or any value but 0
        c = la.getnyestiffnessmatrix(KS_PLY, ntens, *psflag)
        np.testing.assert_allclose(c, expected, rtol=1e-12, atol=1e-3)
        np.testing.assert_allclose(la.getnyecompliancematrix(KS_PLY, ntens, *psflag),
                                   compliance_3d(KS_PLY)[np.ix_(keep, keep)], rtol=1e-15)


@pytest.mark.parametrize("props", [KS_PLY, np.array([200e9] * 3 + [0.3] * 3 + [200e9 / 2.6] * 3)])
@pytest.mark.parametrize("ntens", [3, 4, 6])
def test_stiffness_times_compliance_is_the_identity(props, ntens):
    c = la.getnyestiffnessmatrix(props, ntens)
    s = la.getnyecompliancematrix(props, ntens)
    np.testing.assert_allclose(c @ s, np.eye(ntens), atol=1e-12)
    np.testing.assert_array_equal(c, c.T)


@pytest.mark.parametrize("routine, name", [("getnyestiffnessmatrix", "GetNyeStiffnessMatrix"),
                                           ("getnyecompliancematrix", "GetNyeComplianceMatrix")])
def test_unsupported_dimension_gives_zeros(routine, name):
    out = getattr(la, routine)(KS_PLY, 5)
    assert out.shape == (5, 5) and not out.any()
    assert recorded() == (-2, f"Unsupported dimension in {name}")


# ---- generalised on-axis matrix ------------------------------------------------
GEN_ERROR = (-2, "Unsupported number of properties or dimensions in GetGeneralizedNyeOnAxisSC.")


@pytest.mark.parametrize("ntens, psflag", [(3, 1), (4, 1), (6, 1), (4, 0), (6, 0)])
def test_nine_constants_match_the_plain_routines(ntens, psflag):
    c = la.getnyestiffnessmatrix(KS_PLY, ntens, psflag)
    np.testing.assert_allclose(la.getgeneralizednyeonaxissc(KS_PLY, ntens, 1, psflag=psflag), c, rtol=1e-14)
    if psflag:
        np.testing.assert_allclose(la.getgeneralizednyeonaxissc(KS_PLY, ntens, 0, psflag=psflag),
                                   la.getnyecompliancematrix(KS_PLY, ntens), rtol=1e-10, atol=1e-25)
    assert recorded()[0] == 0


def test_moduli_first_and_given_minor_ratios():
    e1, e2, e3, n12, n13, n23, g12, g13, g23 = KS_PLY
    moduli_first = np.array([e1, e2, e3, g12, g13, g23, n12, n13, n23])
    minors = [n12 * e2 / e1, n13 * e3 / e1, n23 * e3 / e2]
    c = la.getnyestiffnessmatrix(KS_PLY, 6)
    np.testing.assert_allclose(la.getgeneralizednyeonaxissc(moduli_first, 6, 1), c, rtol=1e-14)
    np.testing.assert_allclose(la.getgeneralizednyeonaxissc(np.r_[KS_PLY, minors], 6, 1), c, rtol=1e-13)
    # plane stress with a given nu21: (2,1) = E1 nu21 / q, unsymmetric until symmetrised
    nu21 = 0.05
    q = 1 - n12 * nu21
    raw = la.getgeneralizednyeonaxissc(np.r_[KS_PLY, nu21, 0, 0], 3, 1, unsymm=1)
    np.testing.assert_allclose(raw[:2, :2], [[e1 / q, n12 * e2 / q], [e1 * nu21 / q, e2 / q]], rtol=1e-14)
    sym = la.getgeneralizednyeonaxissc(np.r_[KS_PLY, nu21, 0, 0], 3, 1)
    np.testing.assert_allclose(sym, (raw + raw.T) / 2, rtol=1e-14)


def test_isotropic_pair_gives_the_isotropic_stiffness():
    e, nu = 70e9, 0.33
    lam, mu = e * nu / ((1 + nu) * (1 - 2 * nu)), e / (2 * (1 + nu))
    expected = np.diag([2 * mu] * 3 + [mu] * 3) + np.pad(np.full((3, 3), lam), ((0, 3), (0, 3)))
    np.testing.assert_allclose(la.getgeneralizednyeonaxissc(np.array([e, nu]), 6, 1), expected, rtol=1e-12)


def test_packed_triangle_and_full_matrix():
    c = la.getnyestiffnessmatrix(KS_PLY, 6)
    c[3, 4] = c[4, 3] = 1e8  # some coupling to see where it goes
    packed = np.concatenate([c[i, : i + 1] for i in range(6)])
    np.testing.assert_allclose(la.getgeneralizednyeonaxissc(packed, 6, 1), c, rtol=1e-15)
    unsym = c.copy()
    unsym[0, 1] += 2e9
    full = unsym.flatten(order="F")
    np.testing.assert_allclose(la.getgeneralizednyeonaxissc(full, 6, 1), (unsym + unsym.T) / 2, rtol=1e-15)
    np.testing.assert_array_equal(la.getgeneralizednyeonaxissc(full, 6, 1, unsymm=1), unsym)
    np.testing.assert_array_equal(la.getgeneralizednyeonaxissc(full, 4, 1, unsymm=1), unsym[:4, :4])
    # plane stress copies the (11, 22, 12) entries without condensation; row and column 3 are ignored
    for props in (packed, full):
        q = la.getgeneralizednyeonaxissc(props, 3, 1, unsymm=1)
        src = unsym if props is full else c
        np.testing.assert_array_equal(q, src[np.ix_([0, 1, 3], [0, 1, 3])])


@pytest.mark.parametrize("props, ntens, scflag", [(np.ones(7), 6, 1), (np.ones(7), 3, 0), (np.zeros(21), 6, 1),
                                                  (KS_PLY, 2, 1), (KS_PLY, 5, 0), (np.ones(36), 7, 1)])
def test_unsupported_generalised_input_gives_zeros(props, ntens, scflag):
    out = la.getgeneralizednyeonaxissc(props, ntens, scflag)
    assert out.shape == (ntens, ntens) and not out.any()
    assert recorded() == GEN_ERROR


# ---- invariants and condensation -----------------------------------------------
def test_invariants_of_an_isotropic_ply():
    u = la.getinvariantsfromreducedstiffness(np.array([70e9, 0.3]))
    assert u[1] == pytest.approx(0, abs=1e-3) and u[2] == pytest.approx(0, abs=1e-3)
    assert u[4] == pytest.approx((u[0] - u[3]) / 2, rel=1e-14)


def test_invariants_rebuild_the_off_axis_stiffness():
    u1, u2, u3, u4, u5 = la.getinvariantsfromreducedstiffness(KS_PLY)
    for deg in (0.0, 30.0, 45.0, -60.0):
        t = np.radians(deg)
        c2, c4, s2, s4 = np.cos(2 * t), np.cos(4 * t), np.sin(2 * t), np.sin(4 * t)
        expected = [[u1 + u2 * c2 + u3 * c4, u4 - u3 * c4, u2 / 2 * s2 + u3 * s4],
                    [u4 - u3 * c4, u1 - u2 * c2 + u3 * c4, u2 / 2 * s2 - u3 * s4],
                    [u2 / 2 * s2 + u3 * s4, u2 / 2 * s2 - u3 * s4, u5 - u3 * c4]]
        np.testing.assert_allclose(la.getnyeoffaxissc(deg, KS_PLY, 3, 1), expected, rtol=1e-12, atol=1e-3)


@pytest.mark.parametrize("plflag, plane", [(1, [0, 1, 3]), (7, [0, 1, 3]), (2, [1, 2, 5]), (3, [0, 2, 4])])
def test_condensation_is_the_inverse_of_the_plane_compliance(plflag, plane):
    c = la.getnyestiffnessmatrix(KS_PLY, 6)
    expected = np.linalg.inv(compliance_3d(KS_PLY)[np.ix_(plane, plane)])
    np.testing.assert_allclose(la.getreducednyestiffnessmatrix(c, plflag), expected, rtol=1e-10, atol=1.0)
    if plflag == 1:
        np.testing.assert_allclose(la.getreducednyestiffnessmatrix(c), la.getnyestiffnessmatrix(KS_PLY, 3),
                                   rtol=1e-10, atol=1.0)


@pytest.mark.parametrize("deg", [0.0, 90.0, 30.0, -135.0])
def test_off_axis_transverse_shear_stiffness(deg):
    g13, g23 = 5e9, 3e9
    c, s = np.cos(np.radians(deg)), np.sin(np.radians(deg))
    r = np.array([[c, -s], [s, c]])
    expected = r.T @ np.diag([g23, g13]) @ r
    np.testing.assert_allclose(la.getoffaxisshearrigidmatrix(g13, g23, deg), expected, rtol=1e-14, atol=1e-3)
    if deg == 90.0:
        np.testing.assert_allclose(expected, np.diag([g13, g23]), atol=1e-3)


# ---- stress update and strain energy ---------------------------------------------
DDSDDE = la.getnyestiffnessmatrix(KS_PLY, 6)
STRAIN0 = np.array([1e-3, -2e-4, 3e-4, 5e-4, -1e-4, 2e-4])
DSTRAIN = np.array([1e-4, 2e-5, -3e-5, -4e-5, 6e-5, 1e-5])


def engineering(v, ndi):
    out = v.copy()
    out[ndi:] *= 2
    return out


@pytest.mark.parametrize("istensor", [0, 1])
def test_secant_stress_ignores_the_incoming_stress(istensor):
    total = STRAIN0 + DSTRAIN
    expected = DDSDDE @ (engineering(total, 3) if istensor else total)
    got = la.getstressvector(np.full(6, 123.0), DDSDDE, STRAIN0, DSTRAIN, 3, 1, istensor)
    np.testing.assert_allclose(got, expected, rtol=1e-13)


@pytest.mark.parametrize("ndi", [0, 1, 3, 6, 9])
def test_incremental_stress_doubles_only_the_shear_entries(ndi):
    stress = np.arange(1.0, 7.0) * 1e6
    expected = stress + DDSDDE @ engineering(DSTRAIN, ndi)
    got = la.getstressvector(stress, DDSDDE, STRAIN0, DSTRAIN, ndi, 0, 1)
    np.testing.assert_allclose(got, expected, rtol=1e-13)


def test_negative_direct_count_with_tensorial_strains_is_rejected():
    got = la.getstressvector(np.ones(6), DDSDDE, STRAIN0, DSTRAIN, -2, 0, 1)
    assert not got.any()
    assert recorded() == (-2, "Unsupported dimension in GetStressVector")
    _qwelta.errorhandling.rsxerr(1)
    assert la.getspecificstrainenergy(5.0, np.ones(6), np.ones(6), STRAIN0, DSTRAIN, -1, 0, 1) == 0.0
    assert recorded() == (-2, "Unsupported dimension in GetSpecificStrainEnergy")


def test_specific_strain_energy():
    sigma = DDSDDE @ STRAIN0
    # incremental with equal stresses adds sigma . dstrain; numpy's dot sums in
    # its own order, so the two agree to the rounding of six products and sums
    sse = la.getspecificstrainenergy(2.5, sigma, sigma, STRAIN0, DSTRAIN, 3, 0, 0)
    bound = 8 * np.finfo(float).eps * (2.5 + float(np.abs(sigma) @ np.abs(DSTRAIN)))
    assert sse == pytest.approx(2.5 + float(np.dot(sigma, DSTRAIN)), rel=0, abs=bound)
    # secant: half the work of the stress on the total (engineering) strain
    total = engineering(STRAIN0 + DSTRAIN, 3)
    sse = la.getspecificstrainenergy(99.0, sigma, sigma * 0, STRAIN0, DSTRAIN, 3, 1, 1)
    assert sse == pytest.approx(0.5 * np.dot(sigma, total), rel=1e-14)
    # trapezoidal increment
    s0 = sigma * 0.5
    sse = la.getspecificstrainenergy(1.0, sigma, s0, STRAIN0, DSTRAIN, 3, 0, 1)
    assert sse == pytest.approx(1.0 + 0.5 * np.dot(sigma + s0, engineering(DSTRAIN, 3)), rel=1e-14)

