"""Material routines of one solver convention run under another (namespace wrapper)."""
import ctypes

import numpy as np
import pytest

import _qwelta as q
from error_support import message

w = q.wrapper
err = q.__qwelta_error

E, NU = 70000.0, 0.3
G = E / (2 * (1 + NU))
PROPS = np.array([E, NU])
STRAN = np.array([1e-3, -2e-4, 3e-4, 5e-4, -4e-4, 2e-4])
DSTRAN = np.array([2e-4, 1e-4, -1e-4, 1e-4, 3e-4, -2e-4])
NYE_TO_CYCLIC = [0, 1, 2, 3, 5, 4]  # (11, 22, 33, 12, 13, 23) -> (11, 22, 33, 12, 23, 31)


def isotropic(e=E, nu=NU):
    """The 6 x 6 stiffness of an isotropic material; the same in every shear order."""
    lam = e * nu / ((1 + nu) * (1 - 2 * nu))
    g = e / (2 * (1 + nu))
    c = np.zeros((6, 6))
    c[:3, :3] = lam
    c[range(3), range(3)] = lam + 2 * g
    c[range(3, 6), range(3, 6)] = g
    return c


def plane_stress(e=E, nu=NU):
    f = e / (1 - nu * nu)
    return np.array([[f, f * nu, 0], [f * nu, f, 0], [0, 0, e / (2 * (1 + nu))]])


# Reduced element components and the 3D (Nye) positions they stand for.
REDUCED = {6: [0, 1, 2, 3, 4, 5], 4: [0, 1, 2, 3], 3: [0, 1, 3]}


def expected(ntens, total):
    """Stress and tangent of the isotropic material for the element's total strain."""
    if ntens == 3:
        c = plane_stress()
    else:
        idx = REDUCED[ntens]
        c = isotropic()[np.ix_(idx, idx)]
    return c @ total, c


def umat_list(ntens, stress=None, statev=None, materl="MATERIAL", **over):
    """The material-routine arguments after dfunc, as numpy arrays where the adapters write in place."""
    idx = REDUCED[ntens]
    a = dict(
        stress=np.asfortranarray(stress if stress is not None else np.zeros(ntens), dtype=float),
        statev=np.asfortranarray(statev if statev is not None else np.arange(1.0, 4.0)),
        sse=np.array(0.25), spd=np.array(0.5), scd=np.array(0.75), rpl=0.0,
        ddsddt=np.zeros(ntens), drplde=np.zeros(ntens), drpldt=0.0,
        stran=STRAN[idx], dstran=DSTRAN[idx], time=np.array([0.5, 2.5]), dtime=0.1, temp=20.0, dtemp=1.0,
        predef=[0.0], dpred=[0.0], materl=materl, ndi=3 if ntens != 3 else 2, nshr=ntens - (3 if ntens != 3 else 2),
        props=PROPS, coords=[1.0, 2.0, 3.0], drot=np.eye(3), pnewdt=np.array(0.5), celent=2.0,
        dfgrd0=np.eye(3), dfgrd1=2 * np.eye(3), noel=11, npt=2, kslay=3, kspt=4, jstep=[5, 6, 7, 8], kinc=9)
    a.update(over)
    return a


def positional(a):
    return list(a.values())


# ---- muesli_to_abq_umat ----------------------------------------------------------------

def muesli_material(matid, stress_3d, statev, ddsdde_3d, sse, spd, scd, rpl, ddsddt_3d, drplde_3d, drpldt,
                    strain_3d, dstrain_3d, time, dtime, temp, dtemp, predef, dpred, materl, props, coords, drot,
                    pnewdt, celent, dfgrd0, dfgrd1, noel, npt, kslay, kspt, jstep, kinc, ndir_3d=3, nshr_3d=3,
                    ntens_3d=6, nstatv=0, nprops=0):
    c = isotropic(props[0], props[1])
    ddsdde_3d[:] = c
    stress_3d[:] = c @ (strain_3d + dstrain_3d)
    muesli_material.seen = dict(matid=matid, materl=materl, counts=(ndir_3d, nshr_3d, ntens_3d, nstatv, nprops),
                                time=tuple(time), noel=noel, kslay=kslay, jstep=tuple(jstep), kinc=kinc)


@pytest.mark.parametrize("ntens", [6, 4, 3])
def test_muesli_material_gives_the_element_stress_and_tangent(ntens):
    a = umat_list(ntens)
    stress, statev, ddsdde, sse, spd, scd, pnewdt = w.muesli_to_abq_umat(muesli_material, *positional(a), 42)
    sig, c = expected(ntens, a["stran"] + a["dstran"])
    assert np.allclose(stress, sig, rtol=1e-12, atol=1e-9)
    assert np.allclose(ddsdde, c, rtol=1e-12)
    # a call-back that returns nothing leaves the state and the energies as they were
    assert np.array_equal(statev, [1.0, 2.0, 3.0]) and (sse, spd, scd, pnewdt) == (0.25, 0.5, 0.75, 0.5)
    seen = muesli_material.seen
    assert seen["matid"] == 42 and seen["counts"] == (3, 3, 6, 3, 2)
    assert seen["materl"] == "MATERIAL".ljust(80) and seen["time"] == (0.5, 2.5)
    assert (seen["noel"], seen["kslay"], seen["jstep"], seen["kinc"]) == (11, 3, (5, 6, 7, 8), 9)


def test_muesli_results_replace_the_callers_state_and_energy():
    new = np.array([7.0, 8.0, 9.0])

    def material(matid, stress_3d, statev, *rest):
        return new, 1.5

    out = w.muesli_to_abq_umat(material, *positional(umat_list(6)), 1)
    assert np.array_equal(out[1], new) and out[3] == 1.5
    assert out[4:] == (0.5, 0.75, 0.5)  # spd, scd, pnewdt: no item, unchanged

    out = w.muesli_to_abq_umat(lambda *args: (new, 1.0, 2.0, 3.0, 0.25, "surplus"), *positional(umat_list(6)), 1)
    assert np.array_equal(out[1], new) and out[3:] == (1.0, 2.0, 3.0, 0.25)


def test_muesli_short_state_raises_value_error(capfd):
    def material(matid, stress_3d, statev):
        return statev[:-1]

    with pytest.raises(ValueError):
        w.muesli_to_abq_umat(material, *positional(umat_list(6)), 1)
    stderr = capfd.readouterr().err
    assert "rv_cb_arr is NULL\n" in stderr
    assert "Call-back cb_dfunc_in_muesli_to_abq_umat__user__routines failed.\n" in stderr


def test_muesli_state_of_another_size_than_the_buffer_is_refused(capfd):
    # one value would fit an empty state by the fitting rules, but the buffer holds nothing
    with pytest.raises(ValueError, match="new_size=0, got array with arr_size=1"):
        w.muesli_to_abq_umat(lambda matid, stress_3d, statev: 0.0, *positional(umat_list(6, statev=np.zeros(0))), 1)
    stderr = capfd.readouterr().err
    assert "rv_cb_arr is NULL\n" in stderr
    assert "Call-back cb_dfunc_in_muesli_to_abq_umat__user__routines failed.\n" in stderr


@pytest.mark.parametrize("size", [0, 5, 4096])
def test_muesli_resized_in_place_array_is_refused(capfd, size):
    def material(matid, stress_3d, statev):
        stress_3d.resize(size, refcheck=False)
        stress_3d[:] = 1.0

    a = umat_list(6)
    with pytest.raises(err, match=r"^Call-back cb_dfunc_in_muesli_to_abq_umat__user__routines failed: its "
                                  r"argument stress_3d holds \d+ bytes instead of 48\.$"):
        w.muesli_to_abq_umat(material, *positional(a), 1)
    assert "Call-back cb_dfunc_in_muesli_to_abq_umat__user__routines failed.\n" in capfd.readouterr().err


def test_muesli_energy_that_is_no_number_raises(capfd):
    with pytest.raises((TypeError, ValueError, err)) as info:
        w.muesli_to_abq_umat(lambda matid, stress_3d, statev: (statev, "x"), *positional(umat_list(6)), 1)
    assert "argument sse of call-back function cb_dfunc_in_muesli_to_abq_umat__user__routines" in str(info.value)


# ---- argument counts -------------------------------------------------------------------

def test_a_callable_of_fewer_parameters_gets_the_leading_ones():
    got = []
    w.muesli_to_abq_umat(lambda matid, stress_3d: got.append((matid, stress_3d.shape)), *positional(umat_list(6)), 3)
    assert got == [(3, (6,))]


def test_dimension_arguments_come_last_and_extra_arguments_follow():
    got = []

    def material(*args):
        got.append(args)

    class Everything:
        def __call__(self, *args):
            got.append(args)

    w.muesli_to_abq_umat(Everything(), *positional(umat_list(6)), 3, dfunc_extra_args=("extra",))
    args = got[-1]
    assert len(args) == 39 and args[-1] == "extra" and args[-6:-1] == (3, 3, 6, 3, 2)
    assert args[19] == "MATERIAL".ljust(80)  # materl, in the callable's order

    # a plain function with *args declares no positional parameter: it gets the extra ones only
    w.muesli_to_abq_umat(material, *positional(umat_list(6)), 3, dfunc_extra_args=("extra",))
    assert got[-1] == ()


def adapter_arguments(routine):
    """A valid argument list (after dfunc) of each adapter."""
    if routine == "muesli_to_abq_umat":
        return positional(umat_list(6)) + [1]
    if routine == "ansys_usermat_to_abq_umat":
        return positional(umat_list(6))
    if routine == "abq_umat_to_ansys_usermat":
        return positional(usermat_list(3, 3, 6, STRAN, DSTRAN))
    return [np.zeros((1, 6)), np.zeros((1, 1)), np.zeros((1, 6)), PROPS, 0.0, 1.0, 0.1, 1, 3, 3]


ADAPTERS = [("muesli_to_abq_umat", 38), ("ansys_usermat_to_abq_umat", 41),
            ("abq_umat_to_ansys_usermat", 37), ("abq_umat_to_peridigm_upermat", 37)]


@pytest.mark.parametrize("routine, maxnofargs", ADAPTERS)
def test_a_callable_that_needs_more_arguments_is_refused(capfd, routine, maxnofargs):
    needs = maxnofargs + 1
    f = eval("lambda " + ", ".join(f"a{k}" for k in range(needs)) + ": None")
    with pytest.raises(err, match="failed in processing argument list for call-back dfunc."):
        getattr(w, routine)(f, *adapter_arguments(routine))
    assert (f"(siz,tot,opt={maxnofargs}, {needs}, 0)") in capfd.readouterr().err


@pytest.mark.parametrize("routine", [r for r, _ in ADAPTERS])
def test_a_raising_callable_unwinds_the_adapter(capfd, routine):
    class Raising:
        def __call__(self, *args):
            raise RuntimeError("material failed")

    with pytest.raises(RuntimeError, match="material failed"):
        getattr(w, routine)(Raising(), *adapter_arguments(routine))
    stderr = capfd.readouterr().err
    assert "capi_return is NULL\n" in stderr
    assert f"Call-back cb_dfunc_in_{routine}__user__routines failed.\n" in stderr


@pytest.mark.parametrize("routine", [r for r, _ in ADAPTERS])
def test_a_capsule_of_another_argument_list_is_refused(routine):
    # bdsafe's root function, and an adapter's own list, are not the procedure the adapter calls
    for capsule in (q.math.bdsafe._cpointer, w.ansys_usermat_to_abq_umat._cpointer):
        with pytest.raises(err, match="failed in processing argument list for call-back dfunc."):
            getattr(w, routine)(capsule, *adapter_arguments(routine))


# ---- ansys_usermat_to_abq_umat ---------------------------------------------------------

def usermat(matid, noel, npt, kslay, kspt, ldstep, kinc, keycut, ans_time, dtime, temp, dtemp, stress_3d, statev,
            ddsdde_3d, sse, sedpl, epseq, strain_3d, dstrain_3d, epspl_3d, props, coords, var0, dfgrd0, dfgrd1,
            tsstif, epszz, var1, var2, var3, var4, var5, var6, var7, var8, ndir_3d=3, nshr_3d=3, ntens_3d=6,
            nstatv=0, nprops=0):
    c = isotropic(props[0], props[1])
    ddsdde_3d[:] = c
    stress_3d[:] = c @ (strain_3d + dstrain_3d)
    statev[0] += 10.0
    sse[()] = 2.5
    usermat.seen = dict(matid=matid, ids=(noel, npt, kslay, kspt, ldstep, kinc), time=ans_time,
                        strain=strain_3d.copy(), counts=(ndir_3d, nshr_3d, ntens_3d, nstatv, nprops))


@pytest.mark.parametrize("ntens", [6, 4, 3])
def test_usermat_gives_the_element_stress_and_tangent(ntens):
    a = umat_list(ntens)
    ddsdde = w.ansys_usermat_to_abq_umat(usermat, *positional(a))
    sig, c = expected(ntens, a["stran"] + a["dstran"])
    assert np.allclose(a["stress"], sig, rtol=1e-12, atol=1e-9) and np.allclose(ddsdde, c, rtol=1e-12)
    # state and energy changed in place; pnewdt, spd, scd set by the adapter
    assert np.array_equal(a["statev"], [11.0, 2.0, 3.0]) and a["sse"][()] == 2.5
    assert (a["pnewdt"][()], a["spd"][()], a["scd"][()]) == (1.0, 0.0, 0.0)
    seen = usermat.seen
    assert seen["ids"] == (11, 2, 3, 4, 5, 9) and seen["time"] == 0.5 and seen["counts"] == (3, 3, 6, 3, 2)


def test_usermat_sees_cyclic_order_and_its_results_come_back_in_nye_order():
    def labelled(matid, noel, npt, kslay, kspt, ldstep, kinc, keycut, ans_time, dtime, temp, dtemp, stress_3d,
                 statev, ddsdde_3d, sse, sedpl, epseq, strain_3d):
        labelled.strain = strain_3d.copy()
        stress_3d[:] = np.arange(1.0, 7.0)
        ddsdde_3d[:] = np.arange(1.0, 37.0).reshape(6, 6)

    a = umat_list(6)
    ddsdde = w.ansys_usermat_to_abq_umat(labelled, *positional(a))
    assert np.array_equal(labelled.strain, STRAN[NYE_TO_CYCLIC])
    assert np.array_equal(a["stress"], np.arange(1.0, 7.0)[NYE_TO_CYCLIC])
    cyc = np.arange(1.0, 37.0).reshape(6, 6)
    assert np.array_equal(ddsdde, cyc[np.ix_(NYE_TO_CYCLIC, NYE_TO_CYCLIC)])


@pytest.mark.parametrize("materl, matid", [
    ("CFRP", 1), ("CFRP_M@7@", 7), ("ply_m@7@_s@2@", 7), ("CFRP_m@0@", 1), ("CFRP_m@-3@", 1)])
def test_usermat_material_number_comes_from_the_name_tag(materl, matid):
    w.ansys_usermat_to_abq_umat(usermat, *positional(umat_list(6, materl=materl)))
    assert usermat.seen["matid"] == matid


# ---- abq_umat_to_ansys_usermat ---------------------------------------------------------

def umat(stress_3d, statev, ddsdde_3d, sse, spd, scd, rpl, ddsddt_3d, drplde_3d, drpldt, strain_3d, dstrain_3d,
         abq_time, dtime, temp, dtemp, predef, dpred, materl, props, coords, drot, pnewdt, celent, dfgrd0, dfgrd1,
         noel, npt, kslay, kspt, jstep, kinc, ndir_3d=3, nshr_3d=3, ntens_3d=6, nstatv=0, nprops=0):
    c = isotropic(props[0], props[1])
    ddsdde_3d[:] = c
    stress_3d[:] = c @ (strain_3d + dstrain_3d)
    statev += 1.0
    if isinstance(sse, np.ndarray):
        sse[()] = sse + 1.0
    umat.seen = dict(materl=materl, time=tuple(abq_time), ids=(noel, npt, kslay, kspt, kinc), jstep=tuple(jstep),
                     drot=drot.copy(), dfgrd=(dfgrd0.copy(), dfgrd1.copy()), scalars=(pnewdt, celent, temp, dtemp),
                     counts=(ndir_3d, nshr_3d, ntens_3d, nstatv, nprops), strain=strain_3d.copy())


def usermat_list(ndirect, nshear, ncomp, strain, dstrain):
    ustatev = np.zeros(2)
    return dict(
        matid=1, elemid=21, kdomintpt=2, klayer=3, ksectpt=4, ldstep=5, isubst=6, ndirect=ndirect, nshear=nshear,
        time=1.25, dtime=0.1, temp=300.0, dtemp=1.0, stress=np.zeros(ncomp), ustatev=ustatev, sedel=np.array(0.0),
        sedpl=np.array(3.0), epseq=np.array(4.0), strain=np.asarray(strain, float), dstrain=np.asarray(dstrain, float),
        epspl=np.zeros(ncomp), prop=PROPS, coords=[0.0, 0.0, 0.0], var0=0.0, defgrad_t=np.eye(3),
        defgrad=3 * np.eye(3), tsstif=np.array([-1.0, -1.0]), **{f"var{k}": 0.0 for k in range(1, 9)})


def test_umat_under_usermat_in_3d():
    cyc_strain, cyc_dstrain = STRAN[NYE_TO_CYCLIC], DSTRAN[NYE_TO_CYCLIC]
    a = usermat_list(3, 3, 6, cyc_strain, cyc_dstrain)
    keycut, dsdepl, epszz = w.abq_umat_to_ansys_usermat(umat, *positional(a))
    c = isotropic()
    assert keycut == 0 and epszz == 0.0
    assert np.allclose(a["stress"], c @ (cyc_strain + cyc_dstrain), rtol=1e-12) and np.allclose(dsdepl, c)
    assert np.allclose(umat.seen["strain"], STRAN)  # the routine sees Nye order
    assert a["tsstif"][0] == pytest.approx(G, rel=1e-12) and a["tsstif"][1] == -1.0  # G23 not written in 3D
    assert np.array_equal(a["ustatev"], [1.0, 1.0]) and a["sedel"][()] == 1.0  # changed in place
    assert a["sedpl"][()] == 0.0 and a["epseq"][()] == 0.0
    seen = umat.seen
    assert seen["materl"] == "ABQ_WRAPPER".ljust(80)
    assert seen["time"] == (1.25, 1.7976931348623157e308) and seen["jstep"] == (5, 2147483647, 1, 0)
    assert seen["ids"] == (21, 2, 3, 4, 6) and seen["scalars"] == (1.0, 1.0, 300.0, 1.0)
    assert np.array_equal(seen["drot"], np.eye(3)) and np.array_equal(seen["dfgrd"][1], 3 * np.eye(3))
    assert seen["counts"] == (3, 3, 6, 2, 2)


def test_umat_results_come_back_in_cyclic_order():
    def labelled(stress_3d, statev, ddsdde_3d):
        stress_3d[:] = np.arange(1.0, 7.0)
        ddsdde_3d[:] = isotropic() + np.diag(np.arange(6.0))

    a = usermat_list(3, 3, 6, np.zeros(6), np.zeros(6))
    _, dsdepl, _ = w.abq_umat_to_ansys_usermat(labelled, *positional(a))
    assert np.array_equal(a["stress"], np.arange(1.0, 7.0)[NYE_TO_CYCLIC])
    nye = isotropic() + np.diag(np.arange(6.0))
    assert np.array_equal(dsdepl, nye[np.ix_(NYE_TO_CYCLIC, NYE_TO_CYCLIC)])


def test_umat_under_usermat_in_plane_stress():
    strain, dstrain = [1e-3, -2e-4, 5e-4], [1e-4, 1e-4, 0.0]
    a = usermat_list(2, 1, 3, strain, dstrain)
    keycut, dsdepl, epszz = w.abq_umat_to_ansys_usermat(umat, *positional(a))
    q_ = plane_stress()
    sig = q_ @ (np.array(strain) + dstrain)
    assert np.allclose(a["stress"], sig, rtol=1e-10) and np.allclose(dsdepl, q_, rtol=1e-12)
    assert np.allclose(a["tsstif"], [G, G], rtol=1e-12)
    assert epszz == pytest.approx(-NU / E * (sig[0] + sig[1]), rel=1e-10)


def test_umat_under_usermat_in_plane_strain_writes_both_shear_stiffnesses():
    a = usermat_list(3, 1, 4, STRAN[:4], DSTRAN[:4])
    _, dsdepl, epszz = w.abq_umat_to_ansys_usermat(umat, *positional(a))
    sig, c = expected(4, STRAN[:4] + DSTRAN[:4])
    assert np.allclose(a["stress"], sig, rtol=1e-12) and np.allclose(dsdepl, c)
    assert np.allclose(a["tsstif"], [G, G], rtol=1e-12) and epszz == 0.0


LAYOUTS = [(3, 3, 6), (3, 1, 4), (2, 1, 3)]     # ndirect, nshear, ncomp: solid, plane strain, plane stress


def usermat_call(call, ndirect, nshear, ncomp, tsstif=(-7.0, -7.0), prop=PROPS):
    """`call` (an adapter with its dfunc, or a face) on the USERMAT list: (keycut, dsdepl, epszz, arguments)."""
    a = usermat_list(ndirect, nshear, ncomp, STRAN[:ncomp], DSTRAN[:ncomp])
    a.update(tsstif=np.array(tsstif, float), prop=np.asarray(prop, float))
    keycut, dsdepl, epszz = call(*positional(a))
    return keycut, dsdepl, epszz, a


def singular_umat(stress_3d, statev, ddsdde_3d, sse, spd, scd, rpl, ddsddt_3d, drplde_3d, drpldt, strain_3d,
                  dstrain_3d):
    """An isotropic point that has lost its transverse shear stiffness: its tangent cannot be inverted."""
    c = isotropic()
    c[4, 4] = c[5, 5] = 0.0
    ddsdde_3d[:] = c
    stress_3d[:] = c @ (strain_3d + dstrain_3d)


REFUSING = {
    # a point that refuses answers zero stress and tangent (-2)
    "usermat_lamina": lambda: (q.toplevel.usermat_lamina, [1.0, 2.0, 3.0]),       # three constants: no layout
    "usermat_resin": lambda: (q.toplevel.usermat_resin, PROPS),                    # 2 properties: far too few
}


@pytest.mark.parametrize("ndirect, nshear, ncomp", LAYOUTS)
@pytest.mark.parametrize("face", sorted(REFUSING))
def test_a_refused_point_leaves_the_transverse_shear_stiffness_as_it_came(clean_errors, face, ndirect, nshear,
                                                                           ncomp):
    """The zero tangent of a refused point has no compliance: tsstif used to become (inf, inf)."""
    call, prop = REFUSING[face]()
    keycut, dsdepl, epszz, a = usermat_call(call, ndirect, nshear, ncomp, prop=prop)
    assert clean_errors.errstat == -2
    assert a["tsstif"].tolist() == [-7.0, -7.0] and epszz == 0.0 and keycut == 0
    assert not a["stress"].any() and not dsdepl.any()


@pytest.mark.parametrize("ndirect, nshear, ncomp", LAYOUTS)
def test_a_tangent_that_cannot_be_inverted_keeps_tsstif(clean_errors, ndirect, nshear, ncomp):
    keycut, dsdepl, epszz, a = usermat_call(lambda *args: w.abq_umat_to_ansys_usermat(singular_umat, *args),
                                            ndirect, nshear, ncomp)
    assert a["tsstif"].tolist() == [-7.0, -7.0] and epszz == 0.0 and keycut == 0
    if ncomp == 3:
        # the plane-stress reduction of the single call needs the inverse itself, and reports that it has none
        assert clean_errors.errstat == -2
        return
    assert clean_errors.errstat == -1
    assert message() == "Tangent not invertible: tsstif kept in abq_umat_to_ansys_usermat."
    assert np.isfinite(a["stress"]).all() and np.isfinite(dsdepl).all() and a["stress"].any()


# The native material-routine list: 37 pointers, then the name's length.
UMAT_NATIVE = ctypes.CFUNCTYPE(None, *[ctypes.c_void_p] * 37, ctypes.c_size_t)


def native_umat(pnewdt_given):
    """A native isotropic routine (a ctypes function in a capsule) that sets pnewdt to `pnewdt_given`; a
    routine written in Python cannot change pnewdt, which it receives as a value."""
    c = isotropic()

    def routine(stress, statev, ddsdde, sse, spd, scd, rpl, ddsddt, drplde, drpldt, stran, dstran, *rest):
        vector = lambda p: np.ctypeslib.as_array(ctypes.cast(p, ctypes.POINTER(ctypes.c_double)), (6,))
        vector(stress)[:] = c @ (vector(stran) + vector(dstran))
        np.ctypeslib.as_array(ctypes.cast(ddsdde, ctypes.POINTER(ctypes.c_double)), (36,))[:] = c.ravel()
        ctypes.cast(rest[15], ctypes.POINTER(ctypes.c_double))[0] = pnewdt_given   # pnewdt, after nprops

    function = UMAT_NATIVE(routine)
    capsule_new = ctypes.pythonapi.PyCapsule_New
    capsule_new.restype, capsule_new.argtypes = ctypes.py_object, [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_void_p]
    return capsule_new(ctypes.cast(function, ctypes.c_void_p), None, None), function   # keep the function alive


@pytest.mark.parametrize("ndirect, nshear, ncomp", LAYOUTS)
@pytest.mark.parametrize("pnewdt, keycut", [(0.5, 1), (1.0, 0), (1.5, 0)])
def test_a_request_for_a_shorter_increment_sets_keycut(clean_errors, ndirect, nshear, ncomp, pnewdt, keycut):
    """The USERMAT asks its host to cut the increment back with keycut 1; the adapter used to set it to 0."""
    capsule, _function = native_umat(pnewdt)
    got, dsdepl, _, a = usermat_call(lambda *args: w.abq_umat_to_ansys_usermat(capsule, *args), ndirect, nshear, ncomp)
    assert got == keycut and clean_errors.errstat == 0
    sig, c = expected(ncomp, STRAN[:ncomp] + DSTRAN[:ncomp])   # isotropic: alike in cyclic order
    np.testing.assert_allclose(a["stress"], sig, rtol=1e-12, atol=1e-9)
    np.testing.assert_allclose(dsdepl, c, rtol=1e-12)


# ---- abq_umat_to_peridigm_upermat ------------------------------------------------------

@pytest.mark.parametrize("ndir, nshr", [(3, 3), (3, 1)])
def test_peridigm_block_adds_the_stress_of_each_increment(ndir, nshr):
    n = ndir + nshr
    stressold = np.array([np.arange(1.0, n + 1), -np.arange(1.0, n + 1)])
    stateold = np.array([[1.0, 2.0], [3.0, 4.0]])
    straininc = np.array([DSTRAN[:n], 2 * STRAN[:n]])
    seen = []

    def material(stress_3d, statev, ddsdde_3d, sse, spd, scd, rpl, ddsddt_3d, drplde_3d, drpldt, strain_3d,
                 dstrain_3d, abq_time, dt, temp, dtemp, predef, dpred, materl, props, coords, drot, pnewdt, celent,
                 dfgrd0, dfgrd1, noel, npt, kslay, kspt, jstep, kinc):
        assert not strain_3d.any()  # the Peridigm point has no total strain
        stress_3d[:] = isotropic(props[0], props[1]) @ dstrain_3d
        statev *= 10.0
        seen.append((tuple(abq_time), dt, materl, tuple(jstep), (noel, npt, kslay, kspt, kinc), pnewdt, celent,
                     np.array_equal(dfgrd1, np.eye(3))))

    stressnew, statenew = w.abq_umat_to_peridigm_upermat(material, stressold, stateold, straininc, PROPS,
                                                         0.5, 3.5, 0.25, 1, ndir, nshr)
    for i in range(2):
        sig, _ = expected(n, straininc[i])
        assert np.allclose(stressnew[i], stressold[i] + sig, rtol=1e-12)
    assert np.array_equal(statenew, 10 * stateold)
    fixed = ((0.5, 3.5), 0.25, "ABQ_WRAPPER".ljust(80), (1, 2147483647, 0, 0), (1, 1, 1, 1, 1), 1.0, 1.0, True)
    assert seen == [fixed] * 2


def test_peridigm_zero_increments_keep_the_old_stress():
    stressold = np.array([[1.0, 2, 3, 4, 5, 6], [6.0, 5, 4, 3, 2, 1]])
    def material(stress_3d, statev, ddsdde_3d, sse, spd, scd, rpl, ddsddt_3d, drplde_3d, drpldt, strain_3d,
                 dstrain_3d):
        stress_3d[:] = isotropic() @ dstrain_3d

    stressnew, statenew = w.abq_umat_to_peridigm_upermat(material, stressold, np.zeros((2, 1)), np.zeros((2, 6)),
                                                         PROPS, 0.0, 0.0, 0.1, 1, 3, 3)
    assert np.array_equal(stressnew, stressold) and np.array_equal(statenew, np.zeros((2, 1)))


def test_peridigm_more_components_than_3d_are_refused(clean_errors):
    # seven components (four direct ones) have no 3D form: recorded, zero outputs, the routine is not called
    called = []
    stressold = np.arange(14.0).reshape(2, 7)
    stressnew, statenew = w.abq_umat_to_peridigm_upermat(lambda *a: called.append(a), stressold, np.ones((2, 1)),
                                                         np.ones((2, 7)), PROPS, 0.0, 0.0, 0.1, 1, 4, 3)
    assert not stressnew.any() and not statenew.any() and not called
    assert clean_errors.errstat == -2


def test_adapters_nest_and_the_outer_callable_continues():
    inner = []

    def outer(matid, noel, npt, kslay, kspt, ldstep, kinc, keycut, ans_time, dtime, temp, dtemp, stress_3d, statev,
              ddsdde_3d):
        out = w.muesli_to_abq_umat(muesli_material, *positional(umat_list(6)), 5)
        inner.append(muesli_material.seen["matid"])
        stress_3d[:] = out[0][NYE_TO_CYCLIC]
        ddsdde_3d[:] = out[2]

    a = umat_list(6)
    ddsdde = w.ansys_usermat_to_abq_umat(outer, *positional(a))
    sig, c = expected(6, STRAN + DSTRAN)
    assert inner == [5] and np.allclose(a["stress"], sig, rtol=1e-12) and np.allclose(ddsdde, c)


def test_a_bound_method_is_counted_without_self():
    class Material:
        def umat(self, stress_3d, statev, ddsdde_3d):
            self.got = (stress_3d.shape, statev.shape, ddsdde_3d.shape)
            ddsdde_3d[:] = isotropic()

    m = Material()
    _, dsdepl, _ = w.abq_umat_to_ansys_usermat(m.umat, *positional(usermat_list(3, 3, 6, STRAN, DSTRAN)))
    assert m.got == ((6,), (2,), (6, 6)) and np.allclose(dsdepl, isotropic())
