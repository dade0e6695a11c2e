"""Transverse-shear stiffness of laminates and sections: quadrature of the F
matrices, improved shear from the small-f matrices, and shear-correction factors."""
import numpy as np
import pytest

import _qwelta
from laminate_support import (BAD_PLY_VALUES, PLY_REFUSALS, assert_ply_refused, bending_shear_coefficients,
                              isotropic_ply, ply_refusal, section, stack)
from mechanics_support import KS_PLY, recorded

la, lam = _qwelta.lamina, _qwelta.laminate

METHODS = ["gethmatrixquadrature", "gethmatriximprovedshear", "gethmatrixshearcorrect"]


def hoff(deg, ply=KS_PLY):
    return la.getoffaxisshearrigidmatrix(ply[7], ply[8], deg)


@pytest.mark.parametrize("name", METHODS)
@pytest.mark.parametrize("deg, ply", [(0.0, KS_PLY), (0.0, isotropic_ply()), (35.0, KS_PLY), (90.0, KS_PLY)])
def test_single_ply_takes_five_sixths_of_its_shear_stiffness(name, deg, ply):
    t = 1.5e-3
    h = getattr(lam, name)(*stack([deg], t, ply))
    expected = 5 / 6 * t * hoff(deg, ply)
    np.testing.assert_allclose(h, expected, rtol=1e-8, atol=1e-8 * t * ply[8])
    assert recorded()[0] == 0


def test_shear_correction_factors_of_a_single_ply():
    t = 1.5e-3
    sk = lam.getshearcorrectfactors(t * np.diag([KS_PLY[8], KS_PLY[7]]), *stack([0.0], t))
    np.testing.assert_allclose(sk, [5 / 6, 5 / 6], rtol=1e-12)


UNSYMMETRIC_STACKS = [stack([30.0, -45.0, 60.0, 0.0], [0.3e-3, 0.5e-3, 0.2e-3, 0.4e-3]),
                      stack([0.0, 45.0, 90.0, -30.0], [0.2e-3, 0.1e-3, 0.15e-3, 0.25e-3]),
                      stack([0.0] * 3 + [45.0] * 3, 0.1e-3)]
# T300/5208 (Kollar & Springer, Mechanics of Composite Structures, table 3.6),
# G23 = E2 / (2 (1 + nu23)); MPa and mm.
T300 = np.array([148e3, 9.65e3, 9.65e3, 0.3, 0.3, 0.6, 4.55e3, 4.55e3, 9.65e3 / 3.2])
# Stacks whose in-plane shear couples the two shear planes (F31 != F32).
COUPLED_STACKS = [stack([0.0, 45.0], 0.5, T300),
                  stack([30.0, -30.0], 0.5, T300),
                  stack([30.0, -30.0, -30.0, 30.0], 0.25, T300),
                  stack([45.0, -45.0, 0.0, 90.0, 90.0, 0.0, -45.0, 45.0], 0.125e-3)]


def ply_shear_stiffness(props, deg):
    """diag(G23, G13) on the ply axes, turned into the (yz, xz) laminate axes."""
    c, s = np.cos(np.radians(deg)), np.sin(np.radians(deg))
    r = np.array([[c, -s], [s, c]])
    return r.T @ np.diag([props[8], props[7]]) @ r


def thickness_weighted(plies):
    elastic, angles, thick = plies
    return sum(ply_shear_stiffness(elastic[:, k], angles[k]) * thick[k] for k in range(len(angles)))


@pytest.mark.parametrize("plies", [stack([0.0, 90.0, 90.0, 0.0], 0.125e-3),
                                   stack([0.0, 90.0, 0.0, 90.0, 0.0], [0.1e-3, 0.2e-3, 0.3e-3, 0.2e-3, 0.1e-3]),
                                   stack([0.0, 90.0], [0.1e-3, 0.3e-3]),
                                   stack([0.0, 90.0, 0.0, 90.0], [0.3e-3, 0.5e-3, 0.2e-3, 0.4e-3])])
def test_quadratures_agree_on_cross_plies(plies):
    """For a cross-ply, coupled or not, both quadratures integrate the same
    quadratic shear profile exactly; the stiffness lies below the
    thickness-weighted ply stiffness."""
    quad, improved = lam.gethmatrixquadrature(*plies), lam.gethmatriximprovedshear(*plies)
    np.testing.assert_allclose(quad, improved, rtol=1e-8, atol=1e-8 * np.abs(quad).max())
    hlam = sum(hoff(deg) * t for deg, t in zip(plies[1], plies[2]))
    assert np.all(np.diag(quad) < np.diag(hlam))
    np.testing.assert_allclose(quad, np.diag(np.diag(quad)), atol=1e-9 * np.abs(quad).max())


def equilibrium_stiffness(plies, points=6):
    """H from H^-1 = integral of f^T Hoff^-1 f through the thickness: tau = f r,
    f = [[F22, F31], [F32, F11]] the shear stresses per shear force (yz, xz) from
    the equilibrium of the whole-ABD strain gradients (N' = 0), integrated by a
    Gauss rule of `points` points per ply (exact from 3 on: f is quadratic)."""
    elastic, angles, thick = plies
    zb = np.concatenate([[0.0], np.cumsum(thick)]) - thick.sum() / 2
    x, w = np.polynomial.legendre.leggauss(points)
    compliance = np.zeros((2, 2))
    for k in range(len(angles)):
        half, mid = thick[k] / 2, (zb[k] + zb[k + 1]) / 2
        f = bending_shear_coefficients(plies, mid + half * x)
        s = np.linalg.inv(ply_shear_stiffness(elastic[:, k], angles[k]))
        for g in range(len(x)):
            fz = np.array([[f[1, 1, g], f[2, 0, g]], [f[2, 1, g], f[0, 0, g]]])
            compliance += half * w[g] * fz.T @ s @ fz
    return np.linalg.inv(compliance)


@pytest.mark.parametrize("name", ["gethmatrixquadrature", "gethmatriximprovedshear"])
@pytest.mark.parametrize("plies", UNSYMMETRIC_STACKS + COUPLED_STACKS)
def test_stiffness_is_the_equilibrium_shear_energy(name, plies):
    """Both quadratures hold the complementary energy of the equilibrium shear
    stresses, couplings of the two shear planes included."""
    expected = equilibrium_stiffness(plies)
    np.testing.assert_allclose(getattr(lam, name)(*plies), expected, rtol=1e-8,
                               atol=1e-8 * np.abs(expected).max())


def test_coupling_of_a_zero_and_a_forty_five_degree_ply():
    """[0/45], T300/5208, 0.5 mm plies: the coupling term of the shear energy
    agrees with a fine midpoint sum of the equilibrium stresses (an independent
    quadrature) to its discretisation error."""
    plies = COUPLED_STACKS[0]
    elastic, angles, thick = plies
    m = 2000                                             # midpoints per ply
    compliance = np.zeros((2, 2))
    for k, z0 in enumerate((-0.5, 0.0)):
        z = z0 + (np.arange(m) + 0.5) * 0.5 / m
        f = bending_shear_coefficients(plies, z)
        phi = np.stack([np.stack([f[1, 1], f[2, 0]]), np.stack([f[2, 1], f[0, 0]])])  # (2, 2, m)
        s = np.linalg.inv(ply_shear_stiffness(elastic[:, k], angles[k]))
        compliance += np.einsum("aip,ab,bjp->ij", phi, s, phi) * 0.5 / m
    expected = np.linalg.inv(compliance)
    for name in ("gethmatrixquadrature", "gethmatriximprovedshear"):
        np.testing.assert_allclose(getattr(lam, name)(*plies), expected, rtol=1e-5)


@pytest.mark.parametrize("name", ["gethmatrixquadrature", "gethmatriximprovedshear"])
@pytest.mark.parametrize("plies", UNSYMMETRIC_STACKS)
def test_stiffness_never_exceeds_the_thickness_weighted_ply_stiffness(name, plies):
    """For given shear forces a uniform shear strain has the least complementary
    energy, so no through-thickness profile is stiffer: Sum(Hoff t) - H is
    positive semi-definite."""
    hlam = thickness_weighted(plies)
    margin = np.linalg.eigvalsh(hlam - getattr(lam, name)(*plies))
    assert np.all(margin > -1e-9 * np.abs(hlam).max())


def test_stiffness_of_an_unsymmetric_laminate_is_symmetric_and_positive():
    plies = stack([0.0, 45.0, 90.0, -30.0], [0.2e-3, 0.1e-3, 0.15e-3, 0.25e-3])
    for name in METHODS:
        h = getattr(lam, name)(*plies)
        np.testing.assert_allclose(h, h.T, rtol=1e-9, atol=1e-9 * np.abs(h).max())
        assert np.all(np.linalg.eigvalsh(h) > 0)


def turned(h, deg):
    """A (yz, xz) shear tensor of a section turned as a whole by deg about the normal."""
    c, s = np.cos(np.radians(deg)), np.sin(np.radians(deg))
    r = np.array([[c, -s], [s, c]])
    return r.T @ h @ r


def principal_angle(h):
    """The angle (degrees) by which a tensor turned back gives its principal axes: turned(h, -a) diagonal."""
    return 0.5 * np.degrees(np.arctan2(-2 * h[0, 1], h[0, 0] - h[1, 1]))


@pytest.mark.parametrize("system", ["Pa, m", "MPa, mm"])
@pytest.mark.parametrize("deg", np.arange(-90.0, 180.0, 7.5))
def test_shear_corrected_homogeneous_ply_turns_as_a_tensor(system, deg):
    """One homogeneous ply turned as a whole: (5/6) t diag(G23, G13) turned as a
    tensor, in any frame and unit system. Pairing each factor with the diagonal
    of the turned stiffness made the eigenvalues of this ply 2.4 % low at 45 degrees."""
    t = 1.5e-3
    ply = KS_PLY if system == "Pa, m" else KS_PLY * np.array([1e-6] * 3 + [1.0] * 3 + [1e-6] * 3)
    scale = 1.0 if system == "Pa, m" else 1e3
    h = lam.gethmatrixshearcorrect(*stack([deg], t * scale, ply))
    expected = 5 / 6 * t * scale * turned(np.diag([ply[8], ply[7]]), deg)
    np.testing.assert_allclose(h, expected, rtol=1e-12, atol=1e-12 * np.abs(expected).max())
    np.testing.assert_allclose(np.linalg.eigvalsh(h), 5 / 6 * t * scale * np.sort([ply[7], ply[8]]), rtol=1e-12)


SECTIONS = [stack([0.0, 45.0, 90.0, -30.0], [0.2e-3, 0.1e-3, 0.15e-3, 0.25e-3]),
            stack([30.0, -45.0, 60.0, 0.0], [0.3e-3, 0.5e-3, 0.2e-3, 0.4e-3]),
            stack([0.0] * 3 + [45.0] * 3, 0.1e-3),
            stack([10.0, 10.0, 70.0], [0.2e-3, 0.1e-3, 0.3e-3]),
            stack([0.0, 45.0], 0.5, T300),
            stack([0.0, 90.0, 0.0], 0.125e-3)]

# Plies whose shear stiffness is isotropic (G13 = G23), and a balanced fabric (E1 = E2 as well).
EVEN_SHEAR_PLY = KS_PLY * np.array([1.0] * 8 + [KS_PLY[7] / KS_PLY[8]])
FABRIC = np.array([60e9, 60e9, 9e9, 0.05, 0.3, 0.3, 4.5e9, 3.5e9, 3.5e9])

# Sections whose thickness-weighted ply shear stiffness Sum(Hoff t) is isotropic: it has no principal axes,
# and the frame of the factors comes from the next quantity of the section that tells directions.
ISOTROPIC_SHEAR_SECTIONS = {
    "[0/90/90/0]": stack([0.0, 90.0, 90.0, 0.0], 0.125e-3),
    "[45/-45/-45/45]": stack([45.0, -45.0, -45.0, 45.0], 0.125e-3),
    "[0/45/90/-45]s": stack([0.0, 45.0, 90.0, -45.0, -45.0, 90.0, 45.0, 0.0], 0.125e-3),
    "[0/90]": stack([0.0, 90.0], 0.125e-3),                   # its z^2 moment is isotropic too
    "[30/-60/-60/30]": stack([30.0, -60.0, -60.0, 30.0], [0.1e-3, 0.15e-3, 0.15e-3, 0.1e-3]),
    "[0/90/90/0], G13 = G23": stack([0.0, 90.0, 90.0, 0.0], 0.125e-3, EVEN_SHEAR_PLY),
    "[0/90/90/0/90/0/0/90]": stack([0.0, 90.0, 90.0, 0.0, 90.0, 0.0, 0.0, 90.0], 0.125e-3),
    "fabric [0/45/0]": stack([0.0, 45.0, 0.0], 0.25e-3, FABRIC),
}


@pytest.mark.parametrize("plies", SECTIONS + list(ISOTROPIC_SHEAR_SECTIONS.values()),
                         ids=[f"section{k}" for k in range(len(SECTIONS))] + list(ISOTROPIC_SHEAR_SECTIONS))
@pytest.mark.parametrize("alpha", [17.0, 45.0, 90.0, -63.0])
def test_shear_corrected_section_turns_as_a_tensor(plies, alpha):
    """Every ply turned by alpha turns the corrected stiffness by alpha: the
    factors are paired with axes that turn with the section, also where the
    plies' shear stiffness has none. Taking the section's own frame there gave
    [0/90/90/0] turned by 45 degrees the eigenvalues 1.6016e6 twice, against
    1.2572e6 and 1.5578e6 at 0 degrees."""
    elastic, angles, thick = plies
    h = lam.gethmatrixshearcorrect(*plies)
    expected = turned(h, alpha)
    np.testing.assert_allclose(lam.gethmatrixshearcorrect(elastic, angles + alpha, thick), expected, rtol=1e-10,
                               atol=1e-10 * np.abs(h).max())


def test_shear_corrected_cross_ply_turned_by_45_degrees():
    """[45/-45/-45/45] is [0/90/90/0] turned as a whole: the same eigenvalues."""
    on_axes = lam.gethmatrixshearcorrect(*ISOTROPIC_SHEAR_SECTIONS["[0/90/90/0]"])
    turned_45 = lam.gethmatrixshearcorrect(*ISOTROPIC_SHEAR_SECTIONS["[45/-45/-45/45]"])
    np.testing.assert_allclose(np.linalg.eigvalsh(turned_45), np.linalg.eigvalsh(on_axes), rtol=1e-12)
    np.testing.assert_allclose(np.linalg.eigvalsh(on_axes), [1.2572443e6, 1.5578392e6], rtol=1e-7)


def with_thickness(plies, share, positions):
    """The stack with the plies at `positions` thicker by the share given."""
    elastic, angles, thick = plies
    thick = thick.copy()
    thick[positions] *= 1.0 + share
    return elastic, angles, thick


@pytest.mark.parametrize("alpha", [0.0, 30.0])
@pytest.mark.parametrize("outer", [True, False])
def test_shear_corrected_stiffness_is_continuous_where_the_ply_stiffness_turns_isotropic(alpha, outer):
    """[0/90/90/0] turned as a whole by alpha, with its 0 plies (or its 90 plies)
    thicker or thinner by a share e: Sum(Hoff t) is isotropic at e = 0 and its
    anisotropy changes sign there, while its axes stay the plies' ones, as do
    those the factors take at e = 0. The corrected stiffness goes through
    that point on the line of its rate, without the jump of axes that change
    over (0.1 to 0.2 of H here, the spread of the factors over the direction):
    to e^2 and to the rounding of those axes, which a tensor whose anisotropy
    is a share e of its terms knows only to about eps / e."""
    elastic, angles, thick = ISOTROPIC_SHEAR_SECTIONS["[0/90/90/0]"]
    plies = (elastic, angles + alpha, thick)
    positions = [0, 3] if outer else [1, 2]
    h0 = lam.gethmatrixshearcorrect(*plies)
    rate = (lam.gethmatrixshearcorrect(*with_thickness(plies, 1e-4, positions))
            - lam.gethmatrixshearcorrect(*with_thickness(plies, -1e-4, positions))) / 2e-4
    eps = np.finfo(float).eps
    for e in (-1e-6, -1e-9, -1e-12, -1e-15, 1e-15, 1e-12, 1e-9, 1e-6):
        h = lam.gethmatrixshearcorrect(*with_thickness(plies, e, positions))
        tolerance = 1e-10 + min(8 * eps / abs(e), 1e-3)
        np.testing.assert_allclose(h, h0 + rate * e, rtol=0, atol=tolerance * np.abs(h0).max(), err_msg=str(e))


@pytest.mark.parametrize("plies", SECTIONS)
def test_shear_corrected_stiffness_scales_the_principal_ply_stiffness(plies):
    """On the principal axes of the thickness-weighted ply stiffness Sum(Hoff t)
    each principal value is scaled by the factor of its direction, taken for the
    section turned onto those axes: H = diag(lambda sk) turned back."""
    elastic, angles, thick = plies
    hlam = thickness_weighted(plies)
    beta = principal_angle(hlam)
    on_axes = turned(hlam, -beta)
    np.testing.assert_allclose(on_axes[0, 1], 0.0, atol=1e-12 * np.abs(hlam).max())
    sk = lam.getshearcorrectfactors(on_axes, elastic, angles - beta, thick)
    assert np.all((sk > 0.5) & (sk < 1.0))
    expected = turned(np.diag(np.diag(on_axes) * sk), beta)
    np.testing.assert_allclose(lam.gethmatrixshearcorrect(*plies), expected, rtol=1e-10,
                               atol=1e-10 * np.abs(expected).max())


@pytest.mark.parametrize("plies", [stack([0.0, 90.0, 90.0, 0.0], 0.125e-3),
                                   stack([0.0, 45.0, -45.0, 90.0], [0.2e-3, 0.1e-3, 0.1e-3, 0.3e-3]),
                                   stack([90.0, 0.0, 0.0], [0.3e-3, 0.1e-3, 0.2e-3]),
                                   stack([30.0, -30.0, 0.0], 0.2e-3, isotropic_ply()),
                                   stack([0.0], 1e-3),
                                   ISOTROPIC_SHEAR_SECTIONS["[0/90]"],
                                   ISOTROPIC_SHEAR_SECTIONS["[0/90/90/0], G13 = G23"],
                                   ISOTROPIC_SHEAR_SECTIONS["[0/90/90/0/90/0/0/90]"],
                                   ISOTROPIC_SHEAR_SECTIONS["fabric [0/45/0]"]])
def test_shear_corrected_sections_on_their_own_axes_keep_the_factors_of_their_axes(plies):
    """Where the quantity that gives the frame (the ply shear stiffness, or
    the next one that tells directions) has no coupling term in the section's
    own 0/90 frame, each factor scales its direction's diagonal term as before."""
    hlam = thickness_weighted(plies)
    sk = lam.getshearcorrectfactors(hlam, *plies)
    np.testing.assert_allclose(lam.gethmatrixshearcorrect(*plies), hlam * np.sqrt(np.outer(sk, sk)), rtol=1e-12,
                               atol=1e-12 * np.abs(hlam).max())


def test_shear_correction_factors_of_a_laminate_without_bending_stiffness():
    """A22 D22 - B22^2 = 0 within the rounding of A22 D22 (here plies without
    thickness) gives factors of 1. Small numbers in their own units are no such
    laminate: unit moduli and 1 mm plies in metres (A D - B^2 about 1e-13) get
    the 5/6 of a homogeneous stack, not 1."""
    np.testing.assert_array_equal(lam.getshearcorrectfactors(np.eye(2), *stack([0.0, 90.0], 0.0)), [1.0, 1.0])
    plies = stack([0.0, 90.0], 1e-3, np.array([1.0, 1.0, 1.0, 0.3, 0.3, 0.3, 0.4, 0.4, 0.4]))
    np.testing.assert_allclose(lam.getshearcorrectfactors(thickness_weighted(plies), *plies), [5 / 6, 5 / 6],
                               rtol=1e-12)


# (metres per length unit, pascals per stress unit) of the unit systems.
UNITS = {"m, Pa": (1.0, 1.0), "mm, MPa": (1e-3, 1e6), "m, GPa": (1.0, 1e9), "mm, GPa": (1e-3, 1e9)}
SOFT_CORE = np.array([5e6, 5e6, 5e6, 0.25, 0.25, 0.25, 2e6, 2e6, 2e6])  # a soft foam (Pa)


def sandwich():
    """[0/90] carbon faces of 0.25 mm plies on a 10 mm foam core."""
    elastic = np.column_stack([KS_PLY, KS_PLY, SOFT_CORE, KS_PLY, KS_PLY])
    return elastic, np.array([0.0, 90.0, 0.0, 90.0, 0.0]), np.array([0.25e-3, 0.25e-3, 10e-3, 0.25e-3, 0.25e-3])


def in_units(plies, units):
    """The stack written in a unit system: moduli and lengths divided by their units."""
    metre, pascal = UNITS[units]
    elastic, angles, thick = plies
    moduli = np.array([1.0, 1.0, 1.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0]).astype(bool)
    return np.where(moduli[:, None], elastic / pascal, elastic), angles, thick / metre


@pytest.mark.parametrize("units", list(UNITS))
@pytest.mark.parametrize("plies", [stack([0.0, 90.0, 90.0, 0.0], 0.125e-3), sandwich(),
                                   stack([0.0, 45.0, 90.0, -30.0], [0.2e-3, 0.1e-3, 0.15e-3, 0.25e-3])],
                         ids=["[0/90/90/0]", "sandwich", "[0/45/90/-30]"])
def test_shear_correction_is_the_same_in_every_unit_system(plies, units):
    """The factors are numbers and H is a stiffness times a length: the same
    section in m and Pa, mm and MPa, m and GPa, mm and GPa gives the same
    factors and H in its units. The tests of a vanishing A D - B^2 and of a
    singular ply stiffness were absolute: in m and GPa the 0.125 mm cross-ply
    (A D - B^2 about 2e-13) fell back to factors of 1, and in GPa the foam core
    (determinant 4e-6) was left out of the shear energy."""
    metre, pascal = UNITS[units]
    sk_si = lam.getshearcorrectfactors(thickness_weighted(plies), *plies)
    assert np.all(sk_si < 0.9)
    written = in_units(plies, units)
    np.testing.assert_allclose(lam.getshearcorrectfactors(thickness_weighted(written), *written), sk_si, rtol=1e-12)
    h_si = lam.gethmatrixshearcorrect(*plies)
    np.testing.assert_allclose(lam.gethmatrixshearcorrect(*written) * pascal * metre, h_si, rtol=1e-12,
                               atol=1e-12 * np.abs(h_si).max())
    assert recorded()[0] == 0


FILL = 2147483647


def sections():
    """Three sections of up to three plies: full, two plies then fill, all fill."""
    lst = np.array([[1, 1, FILL], [2, 2, FILL], [3, FILL, FILL]], np.int32)
    elastic, angles, thick = stack([0.0, 45.0, 90.0], [0.2e-3, 0.1e-3, 0.3e-3])
    return (lst, np.tile(angles.reshape(3, 1), (1, 3)), np.tile(thick.reshape(3, 1), (1, 3)),
            np.tile(elastic.reshape(9, 3, 1), (1, 1, 3)))


@pytest.mark.parametrize("method, name", [(0, "gethmatrixshearcorrect"), (1, "gethmatriximprovedshear"),
                                          (2, "gethmatrixquadrature"), (3, "gethmatriximprovedshear"),
                                          (-1, "gethmatriximprovedshear"), (None, "gethmatriximprovedshear")])
def test_section_stiffness_by_method(method, name):
    lst, ang, th, el = sections()
    kwargs = {} if method is None else {"method": method}
    got = lam.getsectionhmatrix(lst, ang, th, el, **kwargs)
    full = getattr(lam, name)(el[:, :, 0], ang[:, 0], th[:, 0])
    two = getattr(lam, name)(el[:, :2, 1], ang[:2, 1], th[:2, 1])
    np.testing.assert_allclose(got[:, :, 0], full, rtol=1e-13)
    np.testing.assert_allclose(got[:, :, 1], two, rtol=1e-13)
    assert not got[:, :, 2].any()
    assert recorded()[0] == 0


def test_section_stiffness_skips_sections_without_constants():
    lst, ang, th, el = sections()
    el[:, :2, 1] = 0.0
    got = lam.getsectionhmatrix(lst, ang, th, el)
    assert not got[:, :, 1].any() and got[:, :, 0].any()
    assert not lam.getsectionhmatrix(lst, ang, th, np.zeros_like(el)).any()
    assert recorded()[0] == 0


def test_section_stiffness_of_a_section_from_the_shared_helpers():
    plies = stack([0.0, 90.0, 0.0], 0.2e-3)
    lst, ang, th, _, el = section(plies)
    np.testing.assert_allclose(lam.getsectionhmatrix(lst, ang, th, el, method=2)[:, :, 0],
                               lam.gethmatrixquadrature(*plies), rtol=1e-13)


THREE_PLIES = stack([0.0, 45.0, 90.0], [1e-4, 2e-4, 1.5e-4])
SHEAR_STIFFNESS_ROUTINES = {
    "GetHMatrixQuadrature": lambda e, a, t: lam.gethmatrixquadrature(e, a, t),
    "GetHMatrixImprovedShear": lambda e, a, t: lam.gethmatriximprovedshear(e, a, t),
    "GetHMatrixShearCorrect": lambda e, a, t: lam.gethmatrixshearcorrect(e, a, t),
    "GetShearCorrectFactors": lambda e, a, t: lam.getshearcorrectfactors(np.eye(2), e, a, t),
}


@pytest.mark.parametrize("routine", sorted(SHEAR_STIFFNESS_ROUTINES))
@pytest.mark.parametrize("what, ply, bad", BAD_PLY_VALUES)
def test_a_bad_ply_thickness_or_angle_is_refused(routine, what, ply, bad):
    """[0/90] with thicknesses (0.1, -0.1) gave H11 = -333 with errstat 0, a NaN angle a NaN H: refused naming the
    ply, result zero."""
    assert_ply_refused(routine, SHEAR_STIFFNESS_ROUTINES[routine], THREE_PLIES, what, ply, bad)


@pytest.mark.parametrize("what, bad", [("thickness", -2e-4), ("angle", np.nan)])
@pytest.mark.parametrize("method", [0, 1, 2])
def test_a_section_with_a_bad_ply_is_refused_alone(method, what, bad):
    """The bad ply of section 2 is named with its section; section 1 keeps its stiffness."""
    (elastic, angles, thick), n = THREE_PLIES, 3
    lists = np.tile(np.arange(1, n + 1, dtype=np.int32).reshape(n, 1), (1, 2))
    both = [np.column_stack([angles, angles]), np.column_stack([thick, thick])]
    both[PLY_REFUSALS[what][0] - 1][1, 1] = bad
    h = lam.getsectionhmatrix(lists, *both, np.stack([elastic, elastic], 2), method=method)
    assert recorded() == (-2, ply_refusal(what, 2, "GetSectionHMatrix", " (section 2)"))
    assert not h[:, :, 1].any()
    alone = lam.getsectionhmatrix(lists[:, :1], angles.reshape(n, 1), thick.reshape(n, 1),
                                  elastic.reshape(9, n, 1), method=method)
    np.testing.assert_allclose(h[:, :, 0], alone[:, :, 0], rtol=1e-15, atol=0.0)
