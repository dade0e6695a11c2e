"""A failing point in plane stress through the USERMAT face: the answer is the plane-stress state of the branch
the point is on at the increment's start, and the failed branch only where that state fails it."""
import sys
from pathlib import Path

import numpy as np
import pytest

import _qwelta as q
from test_forwarding import condensed, face_increment, plane_stress_3d
from umat_argument_list import umat_args

sys.path.insert(0, str(Path(__file__).parents[1] / "failure"))
from shokrieh_support import DEGR_FAC, ELASTIC, ply_props, step_table, stiffness  # noqa: E402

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
