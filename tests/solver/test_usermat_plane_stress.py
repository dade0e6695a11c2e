"""A failing point in plane stress through the USERMAT face: the answer is the plane-stress state of the branch
the point is on at the increment's start, and the failed branch only where that state fails it."""
import numpy as np
import pytest
from scipy.optimize import brentq

import _qwelta as q
from test_forwarding import condensed, face_increment, plane_stress_3d, point_3d
from support.shokrieh import DEGR_FAC, ELASTIC, ply_props, step_table, stiffness
from support.umat_arguments import umat_args


MATRIX_FAILED = 46                 # the matrix failure flag of the ply's block (state entry 47)
# In-plane total strains (11, 22, 12) of the suite's ply (E2 10 GPa, Yt 50): plane stress leaves the matrix
# intact up to 0.6 of (0.002, 0.007, 0.004) (sigma22 45.9); 0.8 of it fails the matrix (sigma22 61 intact);
# then on, and back, on the failed branch.
PATH = np.outer([0.2, 0.4, 0.6, 0.8, 1.0, 0.5], [0.002, 0.007, 0.004])
FAILS_AT = 4


def thickness_strain(moduli_first, strain):
    """The thickness strain of plane stress of a linear ply at in-plane strain (11, 22, 12)."""
    c = stiffness(moduli_first)
    return -(c[2, 0] * strain[0] + c[2, 1] * strain[1]) / c[2, 2]


@pytest.fixture
def static_step(record):
    step_table(fatigue=False, algo=5)
    yield
    q.shokriehdata.cycleprops = None


def test_shokrieh_face_in_plane_stress_stays_on_the_branch_of_the_increment_start(static_step):
    """Against the 3D point with the thickness strain from brentq within 5 % of the linear ply's plane-stress
    value on the branch (intact, then with E2, E3, the shear moduli and nu23 at DEGR_FAC), and against the point's own
    plane-stress layout (ndi 2, nshr 1). At increment 3 sigma33 has a second zero, on the failed branch, which
    the face used to return from its first guess eps33 = 0: (169.369, 4.563, 1.200), epszz -5.683e-4, the
    matrix failed for good."""
    props = ply_props()
    degraded = ELASTIC.copy()
    degraded[1:6] *= DEGR_FAC          # E2, E3, G12, G13, G23
    degraded[8] *= DEGR_FAC            # nu23
    stress, statev, sedel = np.zeros(3), np.zeros(312), np.zeros(())
    stress3d, statev3d, zeta = np.zeros(6), np.zeros(312), 0.0
    layout_stress, layout_state = np.zeros(3), np.zeros(312)
    previous = np.zeros(3)
    for kinc, total in enumerate(PATH, start=1):
        dstrain = total - previous
        dsdepl, tsstif, epszz, keycut = face_increment("usermat_shokrieh", props, previous, dstrain, stress,
                                                       statev, sedel, kinc)
        assert (keycut, int(q.errorhandling.errstat)) == (0, 0)
        failed = kinc >= FAILS_AT
        z_linear = thickness_strain(degraded if failed else ELASTIC, total)
        z, stress3d, statev3d, c, _ = plane_stress_3d(q.toplevel.umat_shokrieh, props, "", previous, dstrain,
                                                      zeta, stress3d, statev3d, kinc,
                                                      bracket=(1.05 * z_linear, 0.95 * z_linear))
        assert statev3d[MATRIX_FAILED] == statev[MATRIX_FAILED] == float(failed)
        scale = np.abs(stress3d).max()
        np.testing.assert_allclose(stress, stress3d[[0, 1, 3]], rtol=1e-7, atol=1e-7 * scale)
        assert epszz == pytest.approx(z, rel=1e-6)
        np.testing.assert_allclose(dsdepl, condensed(c), rtol=1e-6, atol=1e-6 * np.abs(c).max())
        np.testing.assert_allclose(statev, statev3d, rtol=1e-6, atol=1e-6 * scale)

        args = umat_args(layout_stress, layout_state, previous, dstrain, props, kinc=kinc, ndi=2)
        layout_stress, layout_state = q.toplevel.umat_shokrieh(*args)[:2]
        assert layout_state[MATRIX_FAILED] == float(failed)
        np.testing.assert_allclose(stress, layout_stress, rtol=1e-7, atol=1e-7 * scale)
        if kinc == 3:
            np.testing.assert_allclose(stress, [181.769, 45.895, 12.000], atol=5e-4)
            assert epszz == pytest.approx(-2.4548e-3, abs=1e-7)
        previous, zeta = total, z


def ply_with(**moduli):
    """The suite's ply with some constants changed (E2, Yt, S12 by name), and its moduli-first constants."""
    places = {"e2": 1, "yt": 10, "s12": 15}
    props, constants = ply_props(), ELASTIC.copy()
    for name, value in moduli.items():
        props[[places[name], 74 + places[name]]] = value
        if name == "e2":
            constants[1] = value
    return props, constants


def matrix_failed(constants):
    """The constants of the ply once its matrix has failed: E2, E3, the shear moduli and nu23 at DEGR_FAC."""
    out = constants.copy()
    out[1:6] *= DEGR_FAC
    out[8] *= DEGR_FAC
    return out


def plane_stress(constants, strain):
    """The plane-stress stress (11, 22, 12) of a linear ply at in-plane strain (11, 22, 12): the reduced
    stiffness, the inverse of the in-plane block of the compliance."""
    compliance = np.linalg.inv(stiffness(constants))[np.ix_([0, 1, 3], [0, 1, 3])]
    return np.linalg.solve(compliance, strain)


def turned(c, angle):
    """The stiffness c of a layer turned by `angle` degrees about axis 3: T^T c T with T the Nye strain
    transformation (engineering shear) into the layer's axes."""
    a = np.radians(angle)
    co, si = np.cos(a), np.sin(a)
    t = np.zeros((6, 6))
    t[0, [0, 1, 3]] = co * co, si * si, co * si
    t[1, [0, 1, 3]] = si * si, co * co, -co * si
    t[2, 2] = 1.0
    t[3, [0, 1, 3]] = -2 * co * si, 2 * co * si, co * co - si * si
    t[4, [4, 5]] = co, si
    t[5, [4, 5]] = -si, co
    return t.T @ c @ t


def woven_plane_stress(layers, angle, strain):
    """The plane-stress stress (11, 22, 12) and thickness strain of a woven ply, the mean of its two layers at
    +angle and -angle (their moduli-first constants `layers`), at in-plane strain (11, 22, 12)."""
    c = 0.5 * (turned(stiffness(layers[0]), angle) + turned(stiffness(layers[1]), -angle))
    p = [0, 1, 3]
    reduced = c[np.ix_(p, p)] - np.outer(c[p, 2], c[2, p]) / c[2, 2]
    return reduced @ strain, -(c[2, p] @ strain) / c[2, 2]


def roots_3d(props, stress, statev, strain, dstrain, zeta, kinc):
    """The thickness strains at which the 3D point, from the stress and state of the increment's start (its
    thickness strain zeta), gives sigma33 = 0: brentq on each sign change of a scan, kept where sigma33 is zero
    there (not a jump of sigma33 over zero where the point fails)."""
    start = np.array([stress[0], stress[1], 0.0, stress[2], 0.0, 0.0])

    def call(z):
        stran = np.array([strain[0], strain[1], zeta, strain[2], 0.0, 0.0])
        dstran = np.array([dstrain[0], dstrain[1], z - zeta, dstrain[2], 0.0, 0.0])
        return point_3d(q.toplevel.umat_shokrieh, props, "", stran, dstran, start, statev, kinc)

    grid = np.linspace(-0.02, 0.02, 801)
    s33 = np.array([call(z)[0][2] for z in grid])
    found = []
    for a, b, fa, fb in zip(grid, grid[1:], s33, s33[1:]):
        if fa * fb < 0.0:
            z = brentq(lambda z: call(z)[0][2], a, b, xtol=1e-16, rtol=4 * np.finfo(float).eps)
            out = call(z)
            if abs(out[0][2]) <= 1e-8 * np.abs(out[0]).max():
                found.append((z, out))
    return found


LAYER_2 = 77                       # the second layer's block follows the first's


@pytest.mark.parametrize("moduli, angle, path, inconsistent", [
    # uniaxial transverse compression: the intact plane-stress state of increment 4 fails the matrix (sigma22
    # -202 past Yc 200), and the failed branch's plane stress lies where the intact 3D stress fails nothing
    (dict(), 0.0, np.outer(np.arange(1, 7), [0.0, -0.005, 0.0]), {4}),
    # a random in-plane path on a ply of E2 12 GPa, the matrix failing at its last increment
    (dict(e2=12e3), 0.0, np.outer(np.arange(1, 7) / 6, [-0.00044, -0.01653, -0.00081]), {6}),
    # a woven ply of layers at +-30 degrees under compression along 2: both layers' matrix fails at increment 5
    (dict(), 30.0, np.outer(np.arange(1, 9), [0.0, -0.004, 0.0]), {5}),
])
def test_shokrieh_face_takes_a_ply_through_transverse_failure_without_a_cut(static_step, moduli, angle, path,
                                                                          inconsistent):
    """Where the intact branch's plane-stress state fails the ply and no thickness strain gives the 3D point a
    zero sigma33 (sigma33 jumps over zero where the intact stress fails), the ply fails in the increment and the
    face answers the failed branch's plane-stress state: the point's own plane-stress layout, and the closed
    form of the failed ply. Elsewhere it is the 3D point with the thickness strain from brentq. The face used to
    return keycut 1 there at every cut ("No thickness strain gives plane stress"): on the transverse path
    sigma22 -202.0 and failed nowhere, where the layout fails at -20.013. A woven ply meets the same increment
    in both its layers."""
    props, constants = ply_with(**moduli)
    props[148] = angle
    stress, statev, sedel = np.zeros(3), np.zeros(312), np.zeros(())
    layout_stress, layout_state = np.zeros(3), np.zeros(312)
    previous, zeta, no_root = np.zeros(3), 0.0, set()
    layers = [0] if angle == 0.0 else [0, LAYER_2]
    for kinc, total in enumerate(path, start=1):
        dstrain = total - previous
        found = roots_3d(props, stress, statev, previous, dstrain, zeta, kinc)
        _, _, epszz, keycut = face_increment("usermat_shokrieh", props, previous, dstrain, stress, statev, sedel,
                                             kinc)
        assert (keycut, int(q.errorhandling.errstat)) == (0, 0)
        args = umat_args(layout_stress, layout_state, previous, dstrain, props, kinc=kinc, ndi=2)
        layout_stress, layout_state = q.toplevel.umat_shokrieh(*args)[:2]

        branch = [matrix_failed(constants) if statev[k + MATRIX_FAILED] else constants for k in layers]
        branch = branch * (2 // len(branch))                         # a unidirectional ply: both layers its own
        expected, thickness = woven_plane_stress(branch, angle, total)
        scale = np.abs(layout_stress).max()
        np.testing.assert_allclose(stress, expected, rtol=1e-9, atol=1e-9 * scale)
        assert epszz == pytest.approx(thickness, rel=1e-9)
        np.testing.assert_allclose(stress, layout_stress, rtol=1e-9, atol=1e-9 * scale)
        for k in layers:
            flags = slice(k + MATRIX_FAILED - 1, k + MATRIX_FAILED + 1)
            assert statev[flags].tolist() == layout_state[flags].tolist() == [0.0, float(kinc >= min(inconsistent))]
        if found:
            (z, (stress3d, statev3d, _, _)), = found
            np.testing.assert_allclose(stress, stress3d[[0, 1, 3]], rtol=1e-7, atol=1e-7 * scale)
            assert epszz == pytest.approx(z, rel=1e-7)
            np.testing.assert_allclose(statev, statev3d, rtol=1e-7, atol=1e-7 * scale)
        else:
            no_root.add(kinc)
        previous, zeta = total, epszz
    assert no_root == inconsistent


FIBRE_FAILED, FIRST_STRESS = 45, slice(53, 59)   # the ply's fibre flag and the stress of its first update


def test_shokrieh_plane_stress_layout_judges_its_own_intact_plane_stress(static_step):
    """A ply of E2 8 GPa, Yt 40, S12 60 to e11 0.0155 and back to -0.0124: the fibres fail in tension at the
    second increment, and from there the stresses of the plane-stress layout, the USERMAT face and the 3D point
    with e33 from brentq agree. Where the ply fails, each judges the matrix at the intact stress of its first
    update: the layout at the intact plane-stress state (sigma33 0), where Puck's index stays below 1; the 3D
    point, and the face that runs it, at the intact stress of the thickness strain the failed ply's plane stress
    needs, whose sigma33 (68.8) and sigma22 (69.8) fail the matrix too. So the layout keeps its matrix flag
    (state entry 47) at 0 where the other two set it: its state is the ply's in plane stress."""
    props, constants = ply_with(e2=8e3, yt=40.0, s12=60.0)
    path = np.array([[0.005, 0.001, 0.002], [0.0109, 0.0015, 0.003], [0.0155, 0.002, 0.004],
                     [0.005, 0.001, 0.002], [-0.005, 0.0, 0.001], [-0.0124, -0.001, 0.0]])
    stress, statev, sedel = np.zeros(3), np.zeros(312), np.zeros(())
    layout_stress, layout_state = np.zeros(3), np.zeros(312)
    stress3d, statev3d = np.zeros(3), np.zeros(312)
    previous, zeta = np.zeros(3), 0.0
    intact = stiffness(constants)
    for kinc, total in enumerate(path, start=1):
        dstrain = total - previous
        (z, (out3d, statev3d, _, _)), = roots_3d(props, stress3d, statev3d, previous, dstrain, zeta, kinc)
        stress3d = out3d[[0, 1, 3]]
        _, _, epszz, keycut = face_increment("usermat_shokrieh", props, previous, dstrain, stress, statev, sedel,
                                             kinc)
        assert (keycut, int(q.errorhandling.errstat)) == (0, 0)
        args = umat_args(layout_stress, layout_state, previous, dstrain, props, kinc=kinc, ndi=2)
        layout_stress, layout_state = q.toplevel.umat_shokrieh(*args)[:2]

        scale = np.abs(stress3d).max()
        np.testing.assert_allclose(stress, stress3d, rtol=1e-7, atol=1e-7 * scale)
        np.testing.assert_allclose(layout_stress, stress3d, rtol=1e-7, atol=1e-7 * scale)
        np.testing.assert_allclose(statev, statev3d, rtol=1e-7, atol=1e-7 * scale)
        fibres = kinc >= 2
        assert statev3d[FIBRE_FAILED] == layout_state[FIBRE_FAILED] == float(fibres)
        assert statev3d[MATRIX_FAILED] == float(fibres) and layout_state[MATRIX_FAILED] == 0.0
        if kinc == 2:
            plane = plane_stress(constants, total)
            np.testing.assert_allclose(layout_state[FIRST_STRESS], [plane[0], plane[1], 0, plane[2], 0, 0],
                                       rtol=1e-9, atol=1e-9 * scale)
            strain3d = np.array([total[0], total[1], z, total[2], 0.0, 0.0])
            np.testing.assert_allclose(statev3d[FIRST_STRESS], intact @ strain3d, rtol=1e-9, atol=1e-9 * scale)
            assert statev3d[FIRST_STRESS][2] == pytest.approx(68.77, abs=0.01)
            assert layout_state[3] == pytest.approx(0.99864, abs=1e-5) and statev3d[3] == 1.0   # Puck's index
        previous, zeta = total, z
