"""Pressure-dependent plasticity: gradients, return mapping and its trace."""
import numpy as np
import pytest

import _qwelta as q
from support.frames import rotation, tensor_norm, turned_strain, turned_stress
from mechanics_support import recorded
from plasticity_support import radial_return

el = q.elasticity

# Et, Ec, G, nut, nuc, a0, a1, alpha
PROPS = np.array([3000.0, 3500.0, 1100.0, 0.35, 0.4, 2500.0, 30.0, 0.6])


def mises_sq(s):
    s11, s22, s33, s12, s13, s23 = s
    return 0.5 * ((s11 - s22) ** 2 + (s22 - s33) ** 2 + (s33 - s11) ** 2) + 3 * (s12**2 + s13**2 + s23**2)


def yield_f(s, a0, a1):
    return mises_sq(s) - a0 - a1 * (s[0] + s[1] + s[2]) / 3


def terms(s, a0, a1):
    """The size of the terms of f, against which the return judges |f|: sigma_vm^2 + a0 + |a1 I1/3|."""
    return mises_sq(s) + a0 + abs(a1 * (s[0] + s[1] + s[2]) / 3)


def potential_g(s, alpha):
    return mises_sq(s) + alpha / 9 * (s[0] + s[1] + s[2]) ** 2


def gradient(fun, s, h=1e-4):
    s = np.asarray(s, float)
    return np.array([(fun(s + h * e) - fun(s - h * e)) / (2 * h) for e in np.eye(6)])


def isotropic(e, nu, g):
    """The law's stiffness on tensorial shear strains: 2 G on the shear diagonal."""
    c = np.zeros((6, 6))
    lam = nu * e / ((1 - 2 * nu) * (1 + nu))
    c[:3, :3] = lam
    c[np.arange(3), np.arange(3)] = e * (1 - nu) / ((1 - 2 * nu) * (1 + nu))
    c[3:, 3:] = np.diag([2 * g] * 3)
    return c


def engineering(c):
    """The same stiffness on engineering shear strains: G on the shear diagonal."""
    return c * [1, 1, 1, 0.5, 0.5, 0.5]


STRESS = np.array([40.0, -15.0, 7.0, 12.0, -3.0, 5.0])


def test_gradients_are_those_of_the_yield_function_and_the_potential():
    np.testing.assert_allclose(el.getderivatef(STRESS, 2500.0, 30.0), gradient(lambda s: yield_f(s, 2500, 30), STRESS),
                               rtol=1e-8)
    np.testing.assert_allclose(el.getderivateg(STRESS, 0.6), gradient(lambda s: potential_g(s, 0.6), STRESS),
                               rtol=1e-8)


def test_gradients_of_a_hydrostatic_stress():
    p = 25.0
    hydro = [p, p, p, 0.0, 0.0, 0.0]
    np.testing.assert_allclose(el.getderivateg(hydro, 0.6), [2 * 0.6 * p / 3] * 3 + [0.0] * 3, rtol=1e-15)
    np.testing.assert_allclose(el.getderivatef(hydro, 0.0, 30.0), [-10.0] * 3 + [0.0] * 3, rtol=1e-15)


def test_reduced_stress_vectors():
    full = gradient(lambda s: yield_f(s, 0, 30), [40.0, -15.0, 0.0, 12.0, 0.0, 0.0])
    np.testing.assert_allclose(el.getderivatef([40.0, -15.0, 12.0], 0.0, 30.0), full[:3], rtol=1e-8)
    full = gradient(lambda s: potential_g(s, 0.6), [40.0, -15.0, 7.0, 12.0, 0.0, 0.0])
    np.testing.assert_allclose(el.getderivateg([40.0, -15.0, 7.0, 12.0], 0.6), full[:4], rtol=1e-8)


@pytest.mark.parametrize("n", [0, 1, 5, 7])
def test_unknown_stress_lengths_are_refused(n):
    # An empty vector too; the record names the routine called.
    assert not el.getderivatef(np.ones(n), 0.0, 1.0).any()
    assert recorded() == (-2, "Stress gradient in getderivatef needs 3, 4 or 6 components. Check nstress.")
    q.errorhandling.rsxerr(1)
    assert not el.getderivateg(np.ones(n), 0.6).any()
    assert recorded() == (-2, "Stress gradient in getderivateg needs 3, 4 or 6 components. Check nstress.")


def call(dstran, stran=np.zeros(6), props=PROPS, p0=0.0):
    peeq = np.array(p0)
    stress, ddsdde = el.getstressfromplastitcity(peeq, stran, dstran, props, 3, len(props), 293.15)
    return stress, ddsdde, float(peeq)


def central_tangent(stran, dstran, props=PROPS, p0=0.0, h=1e-8):
    """Central differences of the update in each strain component, from the same start."""
    numeric = np.empty((6, 6))
    for j in range(6):
        e = np.zeros(6)
        e[j] = h
        numeric[:, j] = (call(dstran + e, stran, props, p0)[0] - call(dstran - e, stran, props, p0)[0]) / (2 * h)
    return numeric


def labels(out):
    return [line.split()[0] if line.split() else "" for line in out.splitlines()]


@pytest.mark.parametrize("dstran, e, nu", [
    ([1e-4, -2e-5, 0.0, 3e-4, 0.0, -1e-4], 3000.0, 0.35),
    ([1e-4, -5e-5, -5e-5, 2e-4, 0.0, 0.0], 3000.0, 0.35),  # zero trace: tension constants
    ([-1e-4, 0.0, 0.0, 0.0, 1e-4, 0.0], 3500.0, 0.4),
])
def test_elastic_step_returns_the_trial_stress_and_stiffness(capfd, dstran, e, nu):
    stress, ddsdde, peeq = call(np.array(dstran), p0=0.02)
    c = isotropic(e, nu, 1100.0)
    strain = np.array(dstran) * [1, 1, 1, 0.5, 0.5, 0.5]  # tensorial shears with 2G on the diagonal
    np.testing.assert_allclose(stress, c @ strain, rtol=1e-12)
    np.testing.assert_allclose(ddsdde, engineering(c), rtol=1e-12)
    assert peeq == 0.02
    out = capfd.readouterr().out
    lines = out.splitlines()
    assert lines[0] == " START PLASTICITY CALCULATION"
    assert float(lines[1].split()[1]) == e and float(lines[3].split()[1]) == nu
    assert "Plastic Corrector" not in out
    fliessen = [line for line in lines if line.startswith(" Fliessen?")]
    assert len(fliessen) == 1 and float(fliessen[0].split()[1]) <= 0.0
    assert labels(out)[-4:] == ["Stresses", "newEqPlasticStrain", "Tangente", labels(out)[-1]]
    assert len(lines[-1].split()) == 36


# An isotropic set: G = E / 2(1 + nu), the same constants in tension and compression.
E_ISO, NU_ISO = 3000.0, 0.35
G_ISO = E_ISO / (2 * (1 + NU_ISO))


def isotropic_set(a0, a1=0.0, alpha=0.0):
    return np.array([E_ISO, E_ISO, G_ISO, NU_ISO, NU_ISO, a0, a1, alpha])


@pytest.mark.parametrize("dstran", [
    [0.03, -0.012, -0.006, 0.018, 0.0, 0.006],             # normal and shear components together
    [0.0, 0.0, 0.0, 0.06, 0.0, 0.0],                       # pure shear
    [0.04, -0.01, 0.0, 0.0, 0.0, 0.0],                     # normal components only
    [-0.02, 0.01, 0.005, 0.0, -0.03, 0.01],
])
def test_von_mises_set_returns_radially(capfd, dstran):
    """With a1 = alpha = 0 the return is the radial return: the shear components scale as the normal
    deviator does. (A stiffness with 2G on its shear diagonal against a gradient with 6 s12 once made shear
    flow twice as much: (72.525, 19.984, 27.490, 4.821, 0, 1.607) for the first increment, against
    (70.489, 21.237, 28.273, 10.554, 0, 3.518).) The equivalent plastic strain grows by sqrt(ep:ep)."""
    dstran = np.array(dstran)
    stress, ddsdde, peeq = call(dstran, props=isotropic_set(2500.0), p0=0.1)
    expected, plastic = radial_return(dstran, E_ISO, NU_ISO, 50.0)
    # |f| within 1e-12 of sigma_vm^2 + a0 = 5000 leaves 1e-12 on sigma_vm = 50.
    np.testing.assert_allclose(stress, expected, rtol=0, atol=1e-10 * 50)
    assert abs(yield_f(stress, 2500.0, 0.0)) <= 1e-12 * 5000
    assert peeq == pytest.approx(0.1 + tensor_norm(plastic), rel=1e-7)
    out = capfd.readouterr().out
    assert "Plastic Corrector" in out and out.count("plastic strain update") == 3
    iterations = [line for line in out.splitlines() if line.startswith(" plastische Iterationen ")]
    assert len(iterations) == 1 and 1 <= int(iterations[0].split()[-1]) <= 10
    # Associated flow: the tangent is the derivative of the return, not zero.
    numeric = central_tangent(np.zeros(6), dstran, isotropic_set(2500.0), 0.1)
    np.testing.assert_allclose(ddsdde, numeric, rtol=1e-5, atol=1e-5 * np.abs(numeric).max())
    assert np.abs(ddsdde).max() > 1.0


@pytest.mark.parametrize("props", [isotropic_set(2500.0), isotropic_set(2500.0, 30.0, 0.6)],
                         ids=["von Mises", "pressure-dependent"])
@pytest.mark.parametrize("dstran", [
    [0.03, -0.012, -0.006, 0.018, 0.0, 0.006],
    [0.0, 0.0, 0.0, 0.06, 0.0, 0.0],
    [-0.05, 0.01, 0.0, 0.0, 0.02, 0.0],
])
def test_an_isotropic_set_returns_alike_in_a_turned_frame(capfd, props, dstran):
    """The same increment written in a turned frame gives the turned stress and the same plastic strain
    (pure shear turned and turned back once differed by 27 %, the plastic strain by 0.0222 against 0.0170)."""
    dstran = np.array(dstran)
    r = rotation([1.0, -2.0, 0.5], 0.7)
    stress, _, peeq = call(dstran, props=props, p0=0.02)
    turned, _, turned_peeq = call(turned_strain(dstran, r), props=props, p0=0.02)
    assert peeq > 0.02
    np.testing.assert_allclose(turned, turned_stress(stress, r), rtol=0, atol=1e-10 * np.abs(stress).max())
    assert turned_peeq == pytest.approx(peeq, rel=1e-12)
    capfd.readouterr()


@pytest.mark.parametrize("dstran", [
    [0.05, -0.03, -0.01, 0.04, 0.0, 0.01],
    [0.05, 0.0, 0.0, 0.0, 0.0, 0.0],
    [-0.06, 0.01, 0.01, 0.0, 0.02, 0.0],                   # compression constants
    [0.002, 0.0, 0.0, 0.0, 0.0, 0.06],                     # shear (a zero trace would switch constants)
])
def test_pressure_dependent_return_reaches_the_yield_surface(capfd, dstran):
    dstran = np.array(dstran)
    stress, ddsdde, peeq = call(dstran)
    assert abs(yield_f(stress, 2500.0, 30.0)) <= 1e-12 * terms(stress, 2500.0, 30.0)
    assert peeq > 0.0
    assert "dlambda_np1" in capfd.readouterr().out
    # The non-associated return's tangent is the derivative of the update.
    numeric = central_tangent(np.zeros(6), dstran)
    np.testing.assert_allclose(ddsdde, numeric, rtol=1e-5, atol=1e-5 * np.abs(numeric).max())


@pytest.mark.parametrize("ntens, ndi, nprops", [(4, 3, 8), (6, 2, 8), (6, 3, 7)])
def test_vectors_other_than_3d_and_short_properties_are_refused(capfd, ntens, ndi, nprops):
    peeq = np.array(0.5)
    stress, ddsdde = el.getstressfromplastitcity(peeq, np.zeros(ntens), np.full(ntens, 0.01), PROPS[:nprops], ndi,
                                                 nprops, 0.0)
    assert not stress.any() and not ddsdde.any() and float(peeq) == 0.5
    assert recorded()[0] == -2
    assert capfd.readouterr().out == ""


@pytest.mark.parametrize("place, value, text", [
    (5, 0.0, "Yield surface does not hold zero stress (a0 <= 0)"),
    (5, -2400.0, "Yield surface does not hold zero stress (a0 <= 0)"),     # f(0) = -a0 > 0
    (3, 0.5, "Poisson ratio nut outside -1 < nu < 0.5"),                  # singular stiffness
    (4, -1.0, "Poisson ratio nuc outside -1 < nu < 0.5"),
    (0, 0.0, "Modulus Et not positive"),
    (2, -1100.0, "Modulus G not positive"),
    (6, np.inf, "Plasticity constant a1 not finite"),
    (7, np.nan, "Plasticity constant alpha not finite"),
])
def test_sets_that_describe_no_elastic_plastic_body_are_refused(capfd, place, value, text):
    props = PROPS.copy()
    props[place] = value
    stress, ddsdde, peeq = call(np.array([0.05, -0.02, 0.0, 0.01, 0.0, 0.0]), props=props, p0=0.25)
    assert recorded() == (-2, text + " in getstressfromplastitcity.")
    assert not stress.any() and not ddsdde.any() and peeq == 0.25
    assert capfd.readouterr().out == ""


@pytest.mark.parametrize("bad", [np.nan, np.inf, -np.inf])
@pytest.mark.parametrize("name, entry", [("stran", 0), ("stran", 5), ("dstran", 0), ("dstran", 3)])
def test_strains_not_finite_are_refused(capfd, name, entry, bad):
    """The strain's trace picks the tension or compression constants: a NaN there chose compression."""
    strains = {"stran": np.zeros(6), "dstran": np.array([0.05, -0.02, 0.0, 0.01, 0.0, 0.0])}
    strains[name][entry] = bad
    stress, ddsdde, peeq = call(strains["dstran"], stran=strains["stran"], p0=0.25)
    assert recorded() == (-2, f"{name} not finite in getstressfromplastitcity.")
    assert q.errorhandling.errintv.tolist()[0] == entry + 1
    assert not stress.any() and not ddsdde.any() and peeq == 0.25
    assert capfd.readouterr().out == ""


@pytest.mark.parametrize("props", [isotropic_set(2500.0), isotropic_set(2500.0, 30.0, 0.6), PROPS],
                         ids=["von Mises", "pressure-dependent", "tension and compression"])
def test_stress_has_no_jump_where_the_increment_starts_to_yield(capfd, props):
    """A fine sweep of one increment's size through the onset of yield: neighbouring stresses differ by no
    more than the elastic steps do (the increment's trace is positive: the tension constants)."""
    direction = np.array([0.03, -0.012, -0.006, 0.018, 0.0, 0.006])
    sizes = np.linspace(0.0, 1.0, 401)
    stresses = np.array([call(t * direction, props=props)[0] for t in sizes])
    f = np.array([yield_f(s, props[5], props[6]) for s in stresses])
    assert f[1] < 0.0 and abs(f[-1]) <= 1e-12 * terms(stresses[-1], props[5], props[6])   # both branches swept
    elastic_step = np.linalg.norm(engineering(isotropic(props[0], props[3], props[2])) @ direction) * sizes[1]
    steps = np.linalg.norm(np.diff(stresses, axis=0), axis=1)
    assert steps.max() <= elastic_step * (1 + 1e-9)
    capfd.readouterr()


def in_units(props, scale):
    """The same set with stresses in another unit: moduli and sqrt(a0) and a1 scale with the stress."""
    return np.array([*(np.array(props[:3]) * scale), props[3], props[4], props[5] * scale**2, props[6] * scale,
                     props[7]])


@pytest.mark.parametrize("props", [isotropic_set(2500.0), isotropic_set(2400.0, -60.0, 0.05), PROPS],
                         ids=["von Mises", "apex in tension", "tension and compression"])
@pytest.mark.parametrize("dstran", [[0.03, -0.012, -0.006, 0.018, 0.0, 0.006], [-0.05, 0.01, 0.0, 0.0, 0.02, 0.0]])
@pytest.mark.parametrize("scale", [1e6, 1e-3], ids=["Pa", "GPa"])
def test_the_return_ends_alike_in_every_stress_unit(capfd, props, dstran, scale):
    """The same increment in Pa or GPa is the MPa answer in that unit, to 1e-8. The return once stopped at
    |f| <= 1e-4 in the unit's square: a von Mises set of yield stress 50 MPa answered in GPa a Mises stress of
    50.922 MPa, 1.8 % outside the surface."""
    dstran = np.array(dstran)
    stress, ddsdde, peeq = call(dstran, props=props, p0=0.01)
    scaled, scaled_ddsdde, scaled_peeq = call(dstran, props=in_units(props, scale), p0=0.01)
    assert peeq > 0.01
    np.testing.assert_allclose(scaled / scale, stress, rtol=0, atol=1e-8 * np.abs(stress).max())
    np.testing.assert_allclose(scaled_ddsdde / scale, ddsdde, rtol=0, atol=1e-8 * np.abs(ddsdde).max())
    assert scaled_peeq == pytest.approx(peeq, rel=1e-8)
    assert abs(yield_f(scaled, *in_units(props, scale)[5:7])) <= 1e-12 * terms(scaled, *in_units(props, scale)[5:7])
    capfd.readouterr()


# a0 2400, a1 -60: the surface closes at its apex, a mean stress of 40
@pytest.mark.parametrize("dstran", [[0.005, 0.005, 0.005, 0.0, 0.0, 0.0], [0.02, 0.012, 0.012, 0.0, 0.0, 0.0],
                                    [0.03, 0.01, 0.01, 0.01, 0.0, 0.0]])
def test_a_deviatoric_potential_returns_a_trial_beyond_the_apex_to_the_apex(capfd, dstran):
    """With alpha = 0 the mean stress stays the trial's, where the surface has no point: the apex (40, 40, 40),
    tangent zero, the plastic strain the rest of the trial strain. Once NaN, and f = 4.6 a0 with no error."""
    dstran = np.array(dstran)
    stress, ddsdde, peeq = call(dstran, props=isotropic_set(2400.0, -60.0), p0=0.01)
    np.testing.assert_allclose(stress, [40.0, 40.0, 40.0, 0.0, 0.0, 0.0], rtol=1e-14, atol=1e-14)
    assert not ddsdde.any()
    compliance = np.linalg.inv(engineering(isotropic(E_ISO, NU_ISO, G_ISO)))
    assert peeq == pytest.approx(0.01 + tensor_norm(dstran - compliance @ stress), rel=1e-12)
    assert recorded()[0] == 0
    assert "plastische Iterationen            0" in capfd.readouterr().out


@pytest.mark.parametrize("alpha, dstran", [
    (0.05, [0.03, 0.01, 0.01, 0.01, 0.0, 0.0]),          # once ended at f = 0.54 a0 when ten corrections ran out
    (0.05, [0.1, 0.01, 0.01, 0.05, 0.0, 0.0]),
    (0.5, [0.03, 0.03, 0.03, 0.001, 0.0, 0.0]),
    (0.05, [0.01, 0.01, 0.01, 0.0, 0.0, 0.0]),           # hydrostatic: to the apex
])
def test_a_pressure_dependent_potential_brings_a_trial_beyond_the_apex_to_the_surface(capfd, alpha, dstran):
    stress, ddsdde, peeq = call(np.array(dstran), props=isotropic_set(2400.0, -60.0, alpha))
    assert abs(yield_f(stress, 2400.0, -60.0)) <= 1e-12 * terms(stress, 2400.0, -60.0)
    assert np.isfinite(ddsdde).all() and peeq > 0.0
    assert recorded()[0] == 0
    if not np.any(dstran[3:]) and dstran[0] == dstran[1] == dstran[2]:
        np.testing.assert_allclose(stress, [40.0, 40.0, 40.0, 0.0, 0.0, 0.0], rtol=1e-12, atol=1e-12)
    capfd.readouterr()


def test_a_return_that_does_not_reach_the_surface_is_refused(capfd):
    """alpha 0.001 far beyond the apex: fifty first-order corrections do not reach the surface."""
    stress, ddsdde, peeq = call(np.array([0.03, 0.01, 0.01, 0.01, 0.0, 0.0]), props=isotropic_set(2400.0, -60.0, 0.001),
                                p0=0.25)
    assert recorded() == (-2, "Return does not reach the yield surface in getstressfromplastitcity.")
    assert not stress.any() and not ddsdde.any() and peeq == 0.25
    assert capfd.readouterr().out.count("dlambda_np1") == 50
