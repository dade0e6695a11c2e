"""USERMAT and Peridigm forms of the lamina material point."""
import math

import numpy as np
from scipy.optimize import brentq
import pytest

import _qwelta as q
from support.curing_sets import cure_sets
from support.elastic import orthotropic_stiffness
from support.shokrieh import ply_props, step_table
from support.umat_arguments import umat_args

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
    assert record.errstring.item().rstrip().decode() == f"Modulus {name} not positive in umat_lamina, called by usermat_lamina."
    assert not stress.any() and not dsdepl.any()
    assert math.isfinite(epszz)


def test_peridigm_block_adds_the_increment_stress_to_the_old_stress():
    c = q.lamina.getnyestiffnessmatrix(PLY, 6)
    old = np.array([[1.0, 2.0, 3.0, 0.0, 0.0, 0.0], [0.0, 0.0, 0.0, 4.0, 5.0, 6.0]])
    inc = np.array([[1e-4, 0.0, 0.0, 0.0, 0.0, 0.0], [0.0, 2e-4, 0.0, 1e-4, 0.0, 0.0]])
    stressnew, statenew = t.upermat_lamina(old, np.zeros((2, 30)), inc, PLY, 0.0, 1.0, 1.0, 1, 3, 3)
    np.testing.assert_allclose(stressnew, old + inc @ c.T, rtol=1e-12)
    assert statenew.shape == (2, 30)


def test_peridigm_state_holds_the_last_increment_stress_not_the_total():
    """The interface passes no total strain: state 1-6 hold the stress of the increment alone."""
    e1, e2, e3, n12, n13, n23, g12, g13, g23 = PLY
    s = np.diag([1 / e1, 1 / e2, 1 / e3, 1 / g12, 1 / g13, 1 / g23])
    s[0, 1] = s[1, 0] = -n12 / e1
    s[0, 2] = s[2, 0] = -n13 / e1
    s[1, 2] = s[2, 1] = -n23 / e2
    c = np.linalg.inv(s)                                     # Nye order, engineering shear
    inc = np.array([[1e-3, 0.0, 0.0, 0.0, 0.0, 0.0]])
    stress, state = np.zeros((1, 6)), np.zeros((1, 30))
    for _ in range(4):
        stress, state = t.upermat_lamina(stress, state, inc, PLY, 0.0, 1.0, 1.0, 1, 3, 3)
    np.testing.assert_allclose(stress[0], 4 * c @ inc[0], rtol=1e-12)
    np.testing.assert_allclose(state[0, :6], c @ inc[0], rtol=1e-12)


# ---------------------------------------------------------------- the Peridigm face beside the damage flags

# Three points along (6, 3, -1, 4, 1, 2) 1e-3 (Nye order): loaded to 1 in 40 increments, unloaded to 0 in 30,
# reloaded to 0.8 in 24. Point 1 carries no flag, points 2 and 3 the damage field's matrix flag (state entry 9)
# from increment 20, point 3 also its fibre flag (entry 8) from increment 40; entry 18 is the knock-down factor 1.
DIRECTION = np.array([6.0, 3.0, -1.0, 4.0, 1.0, 2.0]) * 1e-3
LEVELS = np.concatenate([np.linspace(0, 1, 41)[1:], np.linspace(1, 0, 31)[1:], np.linspace(0, 0.8, 25)[1:]])
MATRIX_FROM, FIBRE_FROM, BACK_AT_ZERO = 20, 40, 70


def set_flags(state, n):
    """The flags of the damage field at increment n (counted from 1)."""
    if n >= MATRIX_FROM:
        state[1:, 8] = 1.0
    if n >= FIBRE_FROM:
        state[2, 7] = 1.0


def lamina_point(total, state, kstep):
    """umat_lamina at the total strain `total` with the state's flags in solver step kstep: (stress, tangent)."""
    out = t.umat_lamina(*umat_args(np.zeros(6), state, np.zeros(6), total, PLY, jstep=(kstep, 0, 0, 0)))
    return out[0], out[2]


def peridigm_path():
    """The three points driven through upermat_lamina: stressnew after each increment."""
    stress, state = np.zeros((3, 6)), np.zeros((3, 40))
    state[:, 17] = 1.0
    history, previous = [], 0.0
    for n, level in enumerate(LEVELS, start=1):
        set_flags(state, n)
        stress, state = t.upermat_lamina(stress, state, np.tile((level - previous) * DIRECTION, (3, 1)), PLY, 0.0,
                                         1.0, 1.0, 1, 3, 3)
        history.append(stress.copy())
        previous = level
    return history, state


@pytest.fixture
def step_kinds(record):
    yield q.jobdata
    q.jobdata.stepid = None


def test_peridigm_face_answers_intact_where_the_image_correlation_step_is_not_step_one(step_kinds):
    """The Peridigm list has no step: the face runs the point as in solver step 1, whose kind here (2) does not
    degrade. Every point answers C * eps of the intact ply, flags or not, where umat_lamina in the image-correlation
    step 2 degrades the flagged ones."""
    step_kinds.stepid = np.array([2, 5], np.int32)
    c = orthotropic_stiffness(*PLY)
    history, state = peridigm_path()
    for level, stressnew in zip(LEVELS, history):
        np.testing.assert_allclose(stressnew, np.tile(c @ (level * DIRECTION), (3, 1)), rtol=1e-12,
                                   atol=1e-12 * np.abs(c @ DIRECTION).max())
    assert state[1, 8] == state[2, 8] == state[2, 7] == 1.0            # the flags are there, and not read
    end = LEVELS[-1] * DIRECTION
    degraded = [lamina_point(end, state[i], kstep=2)[0] for i in range(3)]
    np.testing.assert_allclose(degraded[0], history[-1][0], rtol=1e-12)
    # sigma11 of the fibre-failed point at the end: the guide's figures
    assert (history[-1][2][0], degraded[2][0]) == pytest.approx((734.495, 360.794), abs=1e-3)
    assert int(q.errorhandling.errstat) == 0


def test_peridigm_face_adds_each_increment_degraded_when_step_one_is_an_image_correlation_step(step_kinds):
    """With step 1 of kind 5 the point degrades by the flags, but the face adds its answer to each increment to
    the stress already carried: a flag set after strain has built up softens only the increments after it. Back
    at zero strain the flagged points keep (C - C_m) eps_19 (+ (C_m - C_mf) eps_39), where umat_lamina on the
    same flags answers 0."""
    step_kinds.stepid = np.array([5], np.int32)
    c = orthotropic_stiffness(*PLY)
    history, state = peridigm_path()
    # Each point's stiffness between flag changes: the point's tangent with those flags.
    flags = np.zeros((3, 40))
    flags[:, 17] = 1.0
    stiffness = {}
    for n in (1, MATRIX_FROM, FIBRE_FROM):
        set_flags(flags, n)
        stiffness[n] = [lamina_point(np.zeros(6), flags[i], kstep=1)[1] for i in range(3)]
    np.testing.assert_allclose(stiffness[1][2], c, rtol=1e-12)
    assert np.abs(stiffness[FIBRE_FROM][2] - c).max() > 0.5 * c[0, 0]   # the fibre flag takes most of C11

    scale = np.abs(c @ DIRECTION).max()
    expected, previous = np.zeros((3, 6)), 0.0
    for n, (level, stressnew) in enumerate(zip(LEVELS, history), start=1):
        now = max(m for m in stiffness if m <= n)
        expected += np.array([stiffness[now][i] @ ((level - previous) * DIRECTION) for i in range(3)])
        np.testing.assert_allclose(stressnew, expected, rtol=1e-10, atol=1e-12 * scale)
        previous = level
    # The unflagged point follows the intact ply; back at zero strain the flagged ones keep the stress earned
    # before each flag, with the stiffness lost by it.
    np.testing.assert_allclose(history[-1][0], c @ (LEVELS[-1] * DIRECTION), rtol=1e-12)
    at_zero = history[BACK_AT_ZERO - 1]
    assert LEVELS[BACK_AT_ZERO - 1] == 0.0
    eps_matrix, eps_fibre = LEVELS[MATRIX_FROM - 2] * DIRECTION, LEVELS[FIBRE_FROM - 2] * DIRECTION
    np.testing.assert_allclose(at_zero[0], 0.0, atol=1e-12 * scale)
    np.testing.assert_allclose(at_zero[1], (c - stiffness[MATRIX_FROM][1]) @ eps_matrix, rtol=1e-10,
                               atol=1e-12 * scale)
    np.testing.assert_allclose(at_zero[2], (c - stiffness[MATRIX_FROM][2]) @ eps_matrix
                               + (stiffness[MATRIX_FROM][2] - stiffness[FIBRE_FROM][2]) @ eps_fibre,
                               rtol=1e-10, atol=1e-12 * scale)
    assert (at_zero[2][0], at_zero[1][1]) == pytest.approx((447.381, 30.167), abs=1e-3)   # the guide's figures
    np.testing.assert_array_equal(lamina_point(np.zeros(6), state[2], kstep=1)[0], np.zeros(6))
    assert int(q.errorhandling.errstat) == 0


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

    md = q.materialdata
    if routine == "usermat_prony":
        md.cuprops = np.asfortranarray(cure_sets()[:, :, None, None])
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


# ---------------------------------------------------------------- plane stress through the faces
# The host's plane-stress increments (ndirect 2, ncomp 3) against the same point in 3D (ntens 6) whose
# thickness strain is found by a root search on its own sigma_33; each side hands its own stress and state on
# to its next increment, as a host does.

# In-plane total strains (11, 22, 12): loading, unloading, reloading.
PATH = np.outer([0.2, 0.4, 0.6, 0.8, 1.0, 0.7, 0.4, 0.1, 0.5, 0.9], [0.02, -0.006, 0.01])
FACE_NAME = "ABQ_WRAPPER".ljust(80)   # the name a point sees under the faces: no criterion tag


def face_increment(routine, prop, strain, dstrain, stress, statev, sedel, kinc, temp=300.0):
    """One plane-stress increment of a face; stress, statev, sedel change in place."""
    tsstif = np.zeros(2)
    keycut, dsdepl, epszz = getattr(t, routine)(
        1, 1, 1, 1, 1, 1, kinc, 2, 1, 0.5, 0.1, temp, 0.0, stress, statev, sedel, np.zeros(()), np.zeros(()),
        strain, dstrain, np.zeros(3), prop, np.zeros(3), 0.0, np.eye(3), np.eye(3), tsstif, 0, 0, 0, 0, 0, 0, 0, 0)
    return dsdepl, tsstif, epszz, keycut


def point_3d(umat, props, materl, stran, dstran, stress, statev, kinc, temp=300.0):
    """The 3D point (ntens 6) as a host calls it: (stress, statev, tangent, sse)."""
    stress, statev = stress.copy(), statev.copy()
    out = umat(stress, statev, 0.0, 0.0, 0.0, 0.0, np.zeros(6), np.zeros(6), 0.0, stran, dstran,
               np.array([0.5, 0.5]), 0.1, temp, 0.0, np.zeros(1), np.zeros(1), materl, 3, 3, props, np.zeros(3),
               np.eye(3), 1.0, 1.0, np.eye(3), np.eye(3), 1, 1, 1, 1, np.array([1, 0, 0, 0], np.int32), kinc)
    if len(out) == 7:   # a point that returns its stress rather than changing it in place
        stress, out = out[0], out[1:]
    return stress, out[0], out[1], float(out[2])


def plane_stress_3d(umat, props, materl, strain, dstrain, zeta, stress, statev, kinc, temp=300.0, bracket=None):
    """The 3D increment from in-plane strain `strain` and thickness strain `zeta` whose sigma_33 is zero
    (brentq on the new thickness strain, within `bracket`, else zeta +- 0.2): (new thickness strain, stress,
    statev, tangent, sse)."""
    def at(z):
        stran = np.array([strain[0], strain[1], zeta, strain[2], 0.0, 0.0])
        dstran = np.array([dstrain[0], dstrain[1], z - zeta, dstrain[2], 0.0, 0.0])
        return point_3d(umat, props, materl, stran, dstran, stress, statev, kinc, temp)

    low, high = (zeta - 0.2, zeta + 0.2) if bracket is None else bracket
    z = brentq(lambda z: at(z)[0][2], low, high, xtol=1e-16, rtol=4 * np.finfo(float).eps)
    return (z, *at(z))


def condensed(c):
    """The 3D tangent condensed by sigma_33 = 0 over (11, 22, 12)."""
    p = [0, 1, 3]
    return c[np.ix_(p, p)] - np.outer(c[p, 2], c[2, p]) / c[2, 2]


@pytest.fixture
def resin_law(record):
    from test_resin_point import FLOW_STRAIN, A00, HARDENING
    md = q.materialdata
    md.regularization = np.array([0.2, 0.0])
    q.shokriehdata.cycleprops = np.zeros((10, 1), order="F")
    md.temperatures = [293.15, 353.15]
    flow = np.column_stack((FLOW_STRAIN, A00 * (1 + HARDENING * FLOW_STRAIN), np.zeros(4)))   # law 4's flow curve
    md.flowprops = np.array([flow, flow])
    md.nflowdata = 4
    yield md
    md.modelid, md.nflowdata = 0, 0
    md.regularization = md.temperatures = md.flowprops = None
    q.shokriehdata.cycleprops = None


def resin_case(law):
    from test_resin_point import resin_props, VON_MISES, DEGR
    if law == 4:
        return np.array([*VON_MISES, 293.15, *VON_MISES, 353.15, DEGR])
    return resin_props(gamma=20.0)


@pytest.mark.parametrize("law", [1, 3, 4, 5])
def test_resin_face_in_plane_stress_follows_the_3d_point_with_zero_normal_stress(resin_law, law):
    """Laws 1, 3 and 5 take their stress from the total strain: epszz is the thickness strain found. Law 4
    updates incrementally from the stress handed back: the face starts each increment from a thickness
    strain of 0, so epszz is the increment's. Strain energy (state 10) is left out: the face has no thickness
    strain of the increment's start and counts all of epszz as the increment's."""
    resin_law.modelid = law
    props = resin_case(law)
    stress, statev, sedel = np.zeros(3), np.zeros(22), np.zeros(())
    stress3d, statev3d, zeta = np.zeros(6), np.zeros(22), 0.0
    previous = np.zeros(3)
    for kinc, total in enumerate(PATH, start=1):
        dstrain = total - previous
        dsdepl, tsstif, epszz, keycut = face_increment("usermat_resin", props, previous, dstrain, stress, statev,
                                                       sedel, kinc)
        z, stress3d, statev3d, c, _ = plane_stress_3d(t.umat_resin, props, FACE_NAME, previous, dstrain,
                                                      zeta, stress3d, statev3d, kinc)
        assert (keycut, int(q.errorhandling.errstat)) == (0, 0)
        scale = np.abs(stress3d).max()
        np.testing.assert_allclose(stress, stress3d[[0, 1, 3]], rtol=1e-7, atol=1e-7 * scale)
        np.testing.assert_allclose(dsdepl, condensed(c), rtol=1e-5, atol=1e-5 * np.abs(c).max())
        assert epszz == pytest.approx(z - zeta if law == 4 else z, rel=1e-6)
        assert tsstif[0] == pytest.approx(1.0 / np.linalg.inv(c)[4, 4], rel=1e-5)
        kept = np.arange(22) != 9
        np.testing.assert_allclose(statev[kept], statev3d[kept], rtol=1e-6, atol=1e-9)
        previous, zeta = total, z
    # the running extremes of the equivalent stress, and law 4's plastic strain, carry the history
    assert statev[7] > statev[21] / statev[15] and (law != 4 or statev[13] > 0.0)   # largest eq/xt, the last


def test_lamina_face_in_plane_stress_follows_the_3d_lamina(record):
    """A linear point: the face gives what the condensation of its 3D stiffness gives, and epszz is the
    thickness strain of the plane-stress state, -(nu13/E1) s11 - (nu23/E2) s22."""
    stress, statev, sedel = np.zeros(3), np.zeros(30), np.zeros(())
    stress3d, statev3d, zeta = np.zeros(6), np.zeros(30), 0.0
    previous = np.zeros(3)
    for kinc, total in enumerate(PATH, start=1):
        dstrain = total - previous
        dsdepl, tsstif, epszz, keycut = face_increment("usermat_lamina", PLY, previous, dstrain, stress, statev,
                                                       sedel, kinc)
        z, stress3d, statev3d, c, sse = plane_stress_3d(t.umat_lamina, PLY, "", previous, dstrain, zeta, stress3d,
                                                        statev3d, kinc)
        assert (keycut, int(q.errorhandling.errstat)) == (0, 0)
        np.testing.assert_allclose(stress, stress3d[[0, 1, 3]], rtol=1e-9, atol=1e-9 * np.abs(stress3d).max())
        np.testing.assert_allclose(dsdepl, condensed(c), rtol=1e-12)
        assert epszz == pytest.approx(z, rel=1e-8)
        assert epszz == pytest.approx(-(PLY[4] / PLY[0]) * stress[0] - (PLY[5] / PLY[1]) * stress[1], rel=1e-8)
        np.testing.assert_allclose(tsstif, [PLY[7], PLY[8]], rtol=1e-10)
        np.testing.assert_allclose(statev, statev3d, rtol=1e-9, atol=1e-9 * np.abs(stress3d).max())
        assert float(sedel) == pytest.approx(sse, rel=1e-8)
        previous, zeta = total, z


@pytest.mark.parametrize("temp", [250.0, 600.0], ids=["glassy", "relaxed"])
def test_prony_face_in_plane_stress_follows_the_3d_point(forwarded_records, temp):
    """The Prony point's stress is incremental and linear in the increment, its internal variables follow the
    total strain: its one call condensed through its tangent is its plane-stress answer, and epszz the
    thickness strain of the engineering constants (a search would hand the internal variables the increment's
    thickness strain as the total one: 8 % off in the fourth increment at 300 K)."""
    args = forwarded_point("usermat_prony")
    prop, statev = args["prop"], args["ustatev"]
    stress, sedel = np.zeros(3), np.zeros(())
    stress3d, statev3d, zeta = np.zeros(6), statev.copy(), 0.0
    previous = np.zeros(3)
    for kinc, total in enumerate(0.05 * PATH, start=1):
        dstrain = total - previous
        dsdepl, tsstif, epszz, keycut = face_increment("usermat_prony", prop, previous, dstrain, stress, statev,
                                                       sedel, kinc, temp)
        z, stress3d, statev3d, c, _ = plane_stress_3d(t.umat_prony, prop, FACE_NAME, previous, dstrain, zeta,
                                                      stress3d, statev3d, kinc, temp)
        assert (keycut, int(q.errorhandling.errstat)) == (0, 0)
        np.testing.assert_allclose(stress, stress3d[[0, 1, 3]], rtol=1e-9, atol=1e-9 * np.abs(stress3d).max())
        np.testing.assert_allclose(dsdepl, condensed(c), rtol=1e-12)
        assert epszz == pytest.approx(z, rel=1e-8)
        previous, zeta = total, z


@pytest.mark.parametrize("temp", [300.0, 330.0])
def test_prony_face_thickness_strain_between_the_regimes_is_near_the_total_one(forwarded_records, temp):
    """Between the glassy and relaxed regimes epszz, from the tangent's constants and the new stress, is close
    to the total thickness strain of the 3D point with sigma33 = 0 (within 1 % of its largest value on the path),
    not the increment's."""
    args = forwarded_point("usermat_prony")
    prop, statev = args["prop"], args["ustatev"]
    stress, sedel = np.zeros(3), np.zeros(())
    stress3d, statev3d, zeta = np.zeros(6), statev.copy(), 0.0
    previous, found = np.zeros(3), []
    for kinc, total in enumerate(0.05 * PATH, start=1):
        dstrain = total - previous
        _, _, epszz, keycut = face_increment("usermat_prony", prop, previous, dstrain, stress, statev, sedel, kinc,
                                             temp)
        z, stress3d, statev3d, _, _ = plane_stress_3d(t.umat_prony, prop, FACE_NAME, previous, dstrain, zeta,
                                                      stress3d, statev3d, kinc, temp)
        assert (keycut, int(q.errorhandling.errstat)) == (0, 0)
        found.append((epszz, z, z - zeta))
        previous, zeta = total, z
    epszz, total_strain, increment = np.array(found).T
    largest = np.abs(total_strain).max()
    assert np.abs(epszz - total_strain).max() < 0.01 * largest
    # after the first increment, ten times nearer the total strain than the increment's in every increment
    assert (np.abs(epszz - total_strain) < 0.1 * np.abs(epszz - increment))[1:].all()
