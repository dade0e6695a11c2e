"""USERMAT and Peridigm forms of the lamina material point."""
import math
import sys
from pathlib import Path

import numpy as np
import pytest

import _qwelta as q

t = q.toplevel
# E1, E2, E3, nu12, nu13, nu23, G12, G13, G23
PLY = np.array([148e3, 9.65e3, 9.65e3, 0.3, 0.3, 0.45, 4.55e3, 4.2e3, 3.3e3])
NYE_TO_CYCLIC = [0, 1, 2, 3, 5, 4]  # cyclic (11, 22, 33, 12, 23, 31) from Nye (11, 22, 33, 12, 13, 23)


def usermat(ndirect, nshear, strain, tsstif=None, props=PLY):
    ncomp = ndirect + nshear
    stress = np.zeros(ncomp)
    tsstif = np.full(2, -7.0) if tsstif is None else tsstif
    zero = np.zeros(1)
    keycut, dsdepl, epszz = t.usermat_lamina(
        1, 1, 1, 1, 1, 1, 1, ndirect, nshear, 0.0, 1.0, 293.0, 0.0, stress, np.zeros(30), np.zeros(()),
        np.zeros(()), np.zeros(()), np.asarray(strain, float), np.zeros(ncomp), np.zeros(ncomp), props, np.zeros(3), 0.0,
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


@pytest.mark.parametrize("ndirect, nshear", [(3, 3), (2, 1)])
@pytest.mark.parametrize("place, name", [(1, "E2"), (2, "E3")])
def test_usermat_passes_on_the_refusal_of_a_zero_modulus(record, ndirect, nshear, place, name):
    # The face forwards to umat_lamina, whose refusal it hands back: zero stress and tangent, no NaN.
    props = PLY.copy()
    props[place] = 0.0
    stress, dsdepl, tsstif, epszz, keycut = usermat(ndirect, nshear, np.full(ndirect + nshear, 1e-4), props=props)
    assert record.errstat == -2
    assert record.errstring.item().rstrip().decode() == f"Modulus {name} not positive in umat_lamina."
    assert not stress.any() and not dsdepl.any()
    assert math.isfinite(epszz)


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


# ---------------------------------------------------------------- inputs that are not finite

USERMAT_REALS = ["time", "dtime", "temp", "dtemp", "stress", "ustatev", "sedel", "sedpl", "epseq", "strain",
                 "dstrain", "epspl", "prop", "coords", "var0", "defgrad_t", "defgrad", "tsstif", "var1", "var2",
                 "var3", "var4", "var5", "var6", "var7", "var8"]


def forwarded_point(routine):
    """A valid USERMAT call of a forwarding routine with the shared records its material needs:
    (keyword arguments, the records to put back)."""
    import test_curing
    from test_resin_point import resin_props
    sys.path.insert(0, str(Path(__file__).parents[1] / "failure"))
    from shokrieh_support import ply_props, step_table

    md = q.materialdata
    if routine == "usermat_prony":
        md.cuprops = np.asfortranarray(test_curing.cure_sets()[:, :, None, None])
        prop, statev = test_curing.prony_props([[(0.3, 1.0)], [(0.2, 2.0)], [], [], []]), np.zeros(510)
        statev[2] = 330.0
    elif routine == "usermat_resin":
        md.modelid, md.regularization = 1, np.array([0.2, 0.0])
        q.shokriehdata.cycleprops = np.zeros((10, 1), order="F")
        prop, statev = resin_props(), np.zeros(22)
    else:
        step_table(fatigue=False, algo=5)
        prop, statev = ply_props(), np.zeros(312)
    strain = np.array([1e-3, -2e-4, 3e-4, 5e-4, -1e-4, 2e-4])
    args = dict(time=0.5, dtime=0.1, temp=300.0, dtemp=0.0, stress=np.zeros(6), ustatev=statev,
                sedel=np.zeros(()), sedpl=np.zeros(()), epseq=np.zeros(()), strain=strain, dstrain=0.1 * strain,
                epspl=np.zeros(6), prop=prop, coords=np.zeros(3), var0=0.0, defgrad_t=np.eye(3), defgrad=np.eye(3),
                tsstif=np.zeros(2), **{f"var{k}": 0.0 for k in range(1, 9)})
    return args


@pytest.fixture
def forwarded_records(record):
    yield
    md = q.materialdata
    md.cuprops = md.regularization = None
    md.modelid = 0
    q.shokriehdata.cycleprops = None


def run_usermat(routine, args):
    """Every output of the call (results and in-place arrays), copied, with the error level."""
    a = {k: (np.array(v, dtype=float, order="F") if isinstance(v, np.ndarray) else v) for k, v in args.items()}
    q.errorhandling.rsxerr(1)
    keycut, dsdepl, epszz = getattr(t, routine)(
        1, 1, 1, 1, 1, 1, 1, 3, 3, a["time"], a["dtime"], a["temp"], a["dtemp"], a["stress"], a["ustatev"],
        a["sedel"], a["sedpl"], a["epseq"], a["strain"], a["dstrain"], a["epspl"], a["prop"], a["coords"], a["var0"],
        a["defgrad_t"], a["defgrad"], a["tsstif"], *[a[f"var{k}"] for k in range(1, 9)])
    outputs = [np.atleast_1d(np.asarray(x, float)).ravel() for x in
               (keycut, dsdepl, epszz, a["stress"], a["ustatev"], a["sedel"], a["sedpl"], a["epseq"], a["tsstif"])]
    return np.concatenate(outputs), int(q.errorhandling.errstat)


def places(value):
    """A scalar, or the first, middle and last entry of an array."""
    n = np.size(value)
    return [None] if np.ndim(value) == 0 and not isinstance(value, np.ndarray) else sorted({0, n // 2, n - 1})


def with_value(args, name, place, value):
    changed = {k: (v.copy() if isinstance(v, np.ndarray) else v) for k, v in args.items()}
    if place is None:
        changed[name] = value
    else:
        changed[name].reshape(-1, order="F")[place] = value
    return changed


@pytest.mark.parametrize("routine", ["usermat_prony", "usermat_resin", "usermat_shokrieh"])
def test_forwarded_points_never_answer_a_non_finite_input_with_a_plausible_number(forwarded_records, routine):
    """Each real input made NaN, +inf or -inf: the point is refused or an output is not finite, unless the
    call does not read that input (two other finite values there change nothing either)."""
    args = forwarded_point(routine)
    base, level = run_usermat(routine, args)
    assert level == 0 and np.all(np.isfinite(base)) and np.any(base[1:37])   # a valid call: a tangent
    silent = []
    for name in USERMAT_REALS:
        for place in places(args[name]):
            for bad in (math.nan, math.inf, -math.inf):
                out, level = run_usermat(routine, with_value(args, name, place, bad))
                if level < 0 or not np.all(np.isfinite(out)):
                    continue
                unread = all(np.array_equal(run_usermat(routine, with_value(args, name, place, v))[0], base)
                             for v in (0.37, -2.9e3))
                if not unread:
                    silent.append(f"{name}[{place}] = {bad}")
    assert silent == []
