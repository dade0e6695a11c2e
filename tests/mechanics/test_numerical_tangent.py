"""The numerical tangent and the linear stress laws it differentiates."""
import numpy as np
import pytest

import _qwelta as q

e = q.elasticity
err = q.__qwelta_error


@pytest.fixture
def stiffness():
    c = np.random.default_rng(7).random((6, 6))
    return c + c.T + 6.0 * np.eye(6)


def laws():
    return {
        "real": e.real_getstressfromanisotropichyperelasticity,
        "complex": e.cmplx_getstressfromanisotropichyperelasticity,
    }


def test_packed_triangles_are_read_in_their_own_orders():
    props = [1.0, 2.0, 3.0, 4.0, 5.0, 6.0]
    strain = np.array([1.0, 10.0, 100.0])
    real_c = np.array([[1, 2, 3], [2, 4, 5], [3, 5, 6]], float)
    cmplx_c = np.array([[1, 2, 4], [2, 3, 5], [4, 5, 6]], float)
    np.testing.assert_allclose(e.real_getstressfromanisotropichyperelasticity(strain, props, 2), real_c @ strain)
    np.testing.assert_allclose(e.cmplx_getstressfromanisotropichyperelasticity(strain + 0j, props, 2), cmplx_c @ strain)


def test_too_few_properties_are_refused(clean_errors):
    assert not e.real_getstressfromanisotropichyperelasticity(np.ones(3), [1.0, 2.0], 2).any()
    assert clean_errors.errstat == -2


def test_orthotropic_law_is_the_on_axis_stiffness_times_strain():
    props = [148e3, 9.65e3, 9.65e3, 0.3, 0.3, 0.45, 4.55e3, 4.55e3, 3.3e3]
    strain = np.array([1e-3, -2e-4, 0.0, 5e-4, 0.0, 0.0])
    c = q.lamina.getgeneralizednyeonaxissc(props, 6, 1) if hasattr(q.lamina, "getgeneralizednyeonaxissc") else None
    stress = e.getstressfromorthotropicelasticity(strain, props, 3)
    assert stress[0] > 0 and abs(stress[3] - 4.55e3 * 5e-4) < 1e-9
    if c is not None and np.ndim(c) == 2:
        np.testing.assert_allclose(stress, c @ strain)


@pytest.mark.parametrize("nmflag, law, tol", [(1, "complex", 1e-12), (0, "real", 1e-6)])
def test_capsule_laws_give_the_stiffness(stiffness, nmflag, law, tol):
    props = stiffness.flatten(order="F")
    z, d = np.zeros(6), np.full(6, 1e-3)
    tangent = e.getnumericaltangent(laws()[law]._cpointer, props, z, z, d, 3, 0, nmflag=nmflag, h=1e-6)
    np.testing.assert_allclose(tangent, stiffness, atol=tol * 10)


@pytest.mark.parametrize("nmflag", [0, 1])
def test_python_law_gives_the_same_tangent_as_the_capsule(stiffness, nmflag):
    props = stiffness.flatten(order="F")
    z, d = np.zeros(6), np.linspace(1e-3, 2e-3, 6)
    seen = []

    def law(stress, strain, props, ndi):
        seen.append(strain.dtype)
        stress[:] = np.asarray(props).reshape(6, 6, order="F") @ strain

    python = e.getnumericaltangent(law, props, z, z, d, 3, 0, nmflag=nmflag)
    native = e.getnumericaltangent(laws()["complex" if nmflag == 1 else "real"]._cpointer, props, z, z, d, 3, 0,
                                   nmflag=nmflag)
    # numpy's product and the library's sum the six terms in other orders (and
    # may fuse them), so each stress may differ by the rounding of a six-term
    # sum, about 6 eps sum|C||e|. Central differences divide the difference of
    # two stresses by 2 delta (delta = 2**-26 max(d) when h is left out); the
    # complex step only carries C(i, j) delta in the imaginary part, exactly.
    eps = np.finfo(float).eps
    if nmflag == 1:
        np.testing.assert_allclose(python, native, rtol=4 * eps, atol=0)
    else:
        delta = 2.0**-26 * d.max()
        sums = np.abs(stiffness) @ (np.abs(d) + delta)
        np.testing.assert_allclose(python, native, rtol=0, atol=2 * 6 * eps * sums.max() / (2 * delta))
        assert np.abs(python - stiffness).max() < 1e-4 * np.abs(stiffness).max()
    assert set(seen) == {np.dtype(complex if nmflag == 1 else float)}
    assert len(seen) == (6 if nmflag == 1 else 12)


def test_default_perturbation_gives_a_correct_central_difference_tangent(stiffness):
    props = stiffness.flatten(order="F")
    z, d = np.zeros(6), np.full(6, 2e-3)
    np.testing.assert_allclose(e.getnumericaltangent(laws()["real"]._cpointer, props, z, z, d, 3, 0), stiffness,
                               rtol=1e-6)


def test_reference_tangent_that_reproduces_the_increment_is_returned(stiffness):
    d = np.full(6, 1e-3)
    stress1 = q.math.matrixvectorproduct(stiffness, d)  # the same summation as the routine
    calls = []

    def law(stress, strain, props, ndi):
        calls.append(1)

    out = e.getnumericaltangent(law, [0.0], stress1, np.zeros(6), d, 3, 0, tgref=stiffness)
    np.testing.assert_array_equal(out, stiffness)
    assert not calls
    stress1[0] = np.nextafter(stress1[0], 1.0)  # one ulp off: the law is differentiated
    e.getnumericaltangent(law, [0.0], stress1, np.zeros(6), d, 3, 0, tgref=stiffness)
    assert len(calls) == 12


def test_tensor_strains_have_their_shear_doubled():
    seen = []

    def law(stress, strain, props, ndi):
        seen.append(strain.copy())

    e.getnumericaltangent(law, [0.0], np.zeros(4), np.zeros(4), np.array([1.0, 1.0, 1.0, 1.0]), 3, 1, h=0.5)
    centre = (seen[0] + seen[1]) / 2
    np.testing.assert_array_equal(centre, [1.0, 1.0, 1.0, 2.0])


def test_failing_law_raises_its_exception(capfd):
    def law(stress, strain, props, ndi):
        raise ValueError("law failed")

    with pytest.raises(ValueError, match="law failed"):
        e.getnumericaltangent(law, [0.0], np.zeros(3), np.zeros(3), np.ones(3), 2, 0)
    err_text = capfd.readouterr().err
    assert "capi_return is NULL" in err_text
    assert "Call-back cb_getstressfromelasticity_in_getnumericaltangent__user__routines failed." in err_text


def test_capsule_of_an_unrelated_routine_is_refused():
    with pytest.raises(err, match="^failed in processing argument list for call-back getstressfromelasticity.$"):
        e.getnumericaltangent(q.math.bdsafe._cpointer, [0.0], np.zeros(3), np.zeros(3), np.ones(3), 2, 0)


def test_docstring_describes_both_forms_of_the_call_back():
    doc = e.getnumericaltangent.__doc__
    assert doc.startswith(
        "ddsdde = getnumericaltangent(getstressfromelasticity,props,stress1,stress0,dstrain,ndi,istensor,"
        "[ntens,nprops,tgref,h,nmflag,getstressfromelasticity_extra_args])\n"
    )
    assert "def getstressfromelasticity(stresspercmplx,dstrainpercmplx,props,ndi,[ntens,nprops]): return \n" in doc
    assert "central differences (real vectors)" in doc


def test_orthotropic_law_capsule_matches_the_python_path():
    props = np.array([148e3, 9.65e3, 9.65e3, 0.3, 0.3, 0.45, 4.55e3, 4.55e3, 3.3e3])
    z, d = np.zeros(6), np.full(6, 1e-3)

    def law(stress, strain, props, ndi):
        stress[:] = e.getstressfromorthotropicelasticity(strain, props, ndi)

    native = e.getnumericaltangent(e.getstressfromorthotropicelasticity._cpointer, props, z, z, d, 3, 0)
    python = e.getnumericaltangent(law, props, z, z, d, 3, 0)
    np.testing.assert_array_equal(native, python)
    np.testing.assert_allclose(native, native.T, rtol=1e-6)
