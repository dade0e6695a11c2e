"""USERMAT and Peridigm forms of the lamina material point."""
import numpy as np
import pytest

import _qwelta as q

t = q.toplevel
# E1, E2, E3, nu12, nu13, nu23, G12, G13, G23
PLY = np.array([148e3, 9.65e3, 9.65e3, 0.3, 0.3, 0.45, 4.55e3, 4.2e3, 3.3e3])
NYE_TO_CYCLIC = [0, 1, 2, 3, 5, 4]  # cyclic (11, 22, 33, 12, 23, 31) from Nye (11, 22, 33, 12, 13, 23)


def usermat(ndirect, nshear, strain, tsstif=None):
    ncomp = ndirect + nshear
    stress = np.zeros(ncomp)
    tsstif = np.full(2, -7.0) if tsstif is None else tsstif
    zero = np.zeros(1)
    keycut, dsdepl, epszz = t.usermat_lamina(
        1, 1, 1, 1, 1, 1, 1, ndirect, nshear, 0.0, 1.0, 293.0, 0.0, stress, np.zeros(30), np.zeros(()),
        np.zeros(()), np.zeros(()), np.asarray(strain, float), np.zeros(ncomp), np.zeros(ncomp), PLY, np.zeros(3), 0.0,
        np.eye(3), np.eye(3), tsstif, 0, 0, 0, 0, 0, 0, 0, 0)
    return stress, dsdepl, tsstif, epszz, keycut


def test_three_dimensional_usermat_gives_the_stiffness_in_cyclic_order():
    c = q.lamina.getnyestiffnessmatrix(PLY, 6)
    strain = np.array([1e-3, -2e-4, 3e-4, 5e-4, -1e-4, 2e-4])  # cyclic order
    stress, dsdepl, tsstif, epszz, keycut = usermat(3, 3, strain)
    c_cyclic = c[np.ix_(NYE_TO_CYCLIC, NYE_TO_CYCLIC)]
    np.testing.assert_allclose(dsdepl, c_cyclic, rtol=1e-12)
    np.testing.assert_allclose(stress, c_cyclic @ strain, rtol=1e-12)
    assert keycut == 0
    assert tsstif[0] == pytest.approx(PLY[7]) and tsstif[1] == -7.0  # G13 only


def test_plane_stress_usermat_gives_both_shear_stiffnesses_and_the_thickness_strain():
    strain = np.array([1e-3, -4e-4, 2e-4])
    stress, dsdepl, tsstif, epszz, _ = usermat(2, 1, strain)
    np.testing.assert_allclose(tsstif, [PLY[7], PLY[8]], rtol=1e-10)
    e1, e2, nu13, nu23 = PLY[0], PLY[1], PLY[4], PLY[5]
    assert epszz == pytest.approx(-(nu13 / e1) * stress[0] - (nu23 / e2) * stress[1], rel=1e-10)


def test_peridigm_block_adds_the_increment_stress_to_the_old_stress():
    c = q.lamina.getnyestiffnessmatrix(PLY, 6)
    old = np.array([[1.0, 2.0, 3.0, 0.0, 0.0, 0.0], [0.0, 0.0, 0.0, 4.0, 5.0, 6.0]])
    inc = np.array([[1e-4, 0.0, 0.0, 0.0, 0.0, 0.0], [0.0, 2e-4, 0.0, 1e-4, 0.0, 0.0]])
    stressnew, statenew = t.upermat_lamina(old, np.zeros((2, 30)), inc, PLY, 0.0, 1.0, 1.0, 1, 3, 3)
    np.testing.assert_allclose(stressnew, old + inc @ c.T, rtol=1e-12)
    assert statenew.shape == (2, 30)


def test_forwarding_routines_take_the_usermat_list_without_a_material_routine():
    for name in ("usermat_lamina", "usermat_prony", "usermat_resin", "usermat_shokrieh"):
        first = getattr(q.toplevel, name).__doc__.split("\n")[0]
        assert first.startswith(f"keycut,dsdepl,epszz = {name}(matid,elemid,kdomintpt,klayer,ksectpt,ldstep,")
        assert first.endswith("var7,var8,[ncomp,nstatev,nprop])")
    assert q.toplevel.upermat_lamina.__doc__.startswith(
        "stressnew,statenew = upermat_lamina(stressold,stateold,straininc,props,steptime,totaltime,dt,matid,ndir,"
        "nshr,[npoint,nstatev,nprops])"
    )
