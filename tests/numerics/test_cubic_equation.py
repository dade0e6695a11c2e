"""Cubic equations in closed form."""
import math
from fractions import Fraction

import numpy as np
import pytest

import _qwelta
from error_support import message

m = _qwelta.math
EPS = np.finfo(float).eps


@pytest.mark.parametrize("a, expected", [(-8.0, -2.0), (27.0, 3.0), (0.0, 0.0), (2.0, 2.0 ** (1 / 3))])
def test_cube_root(a, expected):
    assert m.cuberoot(a) == pytest.approx(expected, rel=1e-15)


@pytest.mark.parametrize("p, q, expected", [
    (-7.0, 6.0, (-3.0, 1.0, 2.0)),      # three real roots, ascending
    (-3.0, 2.0, (-2.0, 1.0, 1.0)),      # D = 0: the simple root and the double root twice
    (1.0, 2.0, (-1.0, -1.0, -1.0)),     # D > 0: t^2 - t + 2 has no real root
    (-12.0, -16.0, (-2.0, -2.0, 4.0)),  # D = 0, the double root below the simple one
    (0.0, 0.0, (0.0, 0.0, 0.0)),        # triple root
    (0.0, -8.0, (2.0, 2.0, 2.0)),
    (3.0, -4.0, (1.0, 1.0, 1.0)),       # one real root, t^2 + t + 4 has none
])
def test_depressed_cubic(p, q, expected):
    np.testing.assert_allclose(m.specialcase(p, q), expected, atol=1e-12)


@pytest.mark.parametrize("roots", [(1.0, 2.0, 3.0), (-4.0, 0.5, 7.0), (-1e-3, 0.0, 1e-3), (10.0, 11.0, 12.5),
                                   (1.0, 1.0 + 1e-5, 2.0)])   # close, but resolved by the coefficients
@pytest.mark.parametrize("scale", [1.0, -2.5])
def test_cubic_with_three_real_roots_returns_them_ascending(roots, scale):
    coefficients = scale * np.poly(roots)
    np.testing.assert_allclose(m.solution3pe(*coefficients), sorted(roots), atol=1e-9)


@pytest.mark.parametrize("coefficients", [(2.0, -3.0, 5.0, 7.0),
                                          tuple(np.poly([1 + 1e-3j, 1 - 1e-3j, 2.0]).real)])
def test_cubic_with_one_real_root_agrees_with_numpy(coefficients):
    """One real root and a complex pair (also one near the real axis) give the real root three times."""
    real = [r.real for r in np.roots(coefficients) if abs(r.imag) < 1e-12]
    assert len(real) == 1
    np.testing.assert_allclose(m.solution3pe(*coefficients), real * 3, rtol=1e-12)


@pytest.mark.parametrize("p, q", [(1e-6, -1.0), (-1e-6, 1.0), (1e-9, 8.0), (3e-4, -2e-3), (0.0, 5.0)])
def test_depressed_cubic_whose_one_real_root_cancels_in_cardanos_sum(p, q):
    """With |p| small beside |q|^(2/3) one of Cardano's two cube roots is the difference of nearly equal
    terms: the real root came back with the digits lost there (1.0 for p = 1e-6, q = -1, where the root is
    0.99999967)."""
    roots = np.roots([1.0, 0.0, p, q])
    real = [r.real for r in roots if abs(r.imag) < 1e-12]
    assert len(real) == 1 and np.abs(roots.imag).max() > 0.1 * abs(real[0])
    got = m.specialcase(p, q)
    np.testing.assert_allclose(got, real * 3, rtol=4 * EPS)
    t = got[0]
    assert abs(t**3 + p * t + q) <= 4 * EPS * (abs(t) ** 3 + abs(p * t) + abs(q))


def test_cubic_with_one_real_root_of_small_p():
    coefficients = (-184.455334, 0.00239347115, 0.00378870756, -420.931302)
    real = [r.real for r in np.roots(coefficients) if abs(r.imag) < 1e-12]
    np.testing.assert_allclose(m.solution3pe(*coefficients), real * 3, rtol=1e-14)   # was -1.3165537


def residual_scale(coefficients, roots):
    """The size of the polynomial's terms at the scale of its roots: sum |c_j| R^(3-j), R the largest |root|."""
    r = np.abs(roots).max()
    return sum(abs(c) * r ** (3 - j) for j, c in enumerate(coefficients))


@pytest.mark.parametrize("kind", ["normal", "spread over decades"])
def test_random_cubics_against_numpy(kind):
    """Every real root returned satisfies the polynomial to 1e-10 of the size of its terms at the scale of the
    roots (1,641 roots of 20,000 cubics with coefficients spread over eight decades failed it). Where numpy's roots
    are a complex pair clearly off the real axis and one real root, that root comes back three times; where they
    are three real roots clearly apart, the three ascending."""
    rng = np.random.default_rng(60)
    n = 10000
    if kind == "normal":
        cubics = rng.standard_normal((n, 4))
    else:
        cubics = rng.choice([-1.0, 1.0], (n, 4)) * 10.0 ** rng.uniform(-4.0, 4.0, (n, 4))
    failing, one, three = 0, 0, 0
    for a, b, c, d in cubics:
        reference = np.roots([a, b, c, d])
        size = np.abs(reference).max()
        got = m.solution3pe(a, b, c, d)
        scale = residual_scale((a, b, c, d), reference)
        failing += sum(abs(((a * x + b) * x + c) * x + d) > 1e-10 * scale for x in got)
        if np.abs(reference.imag).max() > 1e-6 * size:
            one += 1
            real = reference[np.abs(reference.imag).argmin()].real
            np.testing.assert_allclose(got, [real] * 3, rtol=0, atol=1e-13 * size)
        elif np.diff(np.sort(reference.real)).min() > 1e-6 * size:
            three += 1
            np.testing.assert_allclose(got, np.sort(reference.real), rtol=0, atol=1e-9 * size)
    assert failing == 0
    assert one > n // 2 and three > n // 5         # both kinds were met


ROOTS_AT_SCALE = [(1.0, 2.0, 2.0), (1.0, 2.0, 3.0), (-1.0, 0.5, 4.0), (3.0, 1 + 2j, 1 - 2j), (-0.7, 5 + 1j, 5 - 1j)]


# (k, leading coefficient a): a = 10^(-1.5 k) keeps the coefficients within range at every scale, a = 1 where
# they stay in range.
SCALES = ([(k, 10.0 ** (-1.5 * k)) for k in (-150, -100, -60, -20, 0, 20, 60, 100)]
          + [(k, 1.0) for k in (-60, 0, 60, 100)])


@pytest.mark.parametrize("exponent, a", SCALES)
@pytest.mark.parametrize("roots", ROOTS_AT_SCALE)
def test_cubics_at_any_scale(record, roots, exponent, a):
    """Roots of size 10^k: the terms of the discriminant overflowed beyond about 1e51 (NaN with errstat 0 for
    (1, 2, 2) * 1e100) and underflowed near 1e-60. Coefficients c_j = a 10^(k j) s_j with s_j those of the roots
    at scale 1 (np.poly)."""
    k = exponent
    sigma = np.poly(roots).real
    shift = math.log10(a)
    coefficients = [s * 10.0 ** (shift + k * j) for j, s in enumerate(sigma)]
    got = np.array(m.solution3pe(*coefficients))
    assert record.errstat == 0
    real = np.sort([r.real for r in roots if np.imag(r) == 0])
    expected = real if real.size == 3 else np.repeat(real, 3)
    # double roots to the accuracy the rounded coefficients allow
    np.testing.assert_allclose(got / 10.0 ** k, expected, rtol=0, atol=1e-6 if len(set(roots)) < 3 else 1e-12)
    y = got / 10.0 ** k
    residual = ((y + sigma[1]) * y + sigma[2]) * y + sigma[3]
    assert np.all(np.abs(residual) <= 1e-10 * residual_scale(sigma, np.array(roots)))


def own_terms(coefficients, x):
    """The size of the polynomial's terms at the root x itself: sum |c_j| |x|^(3-j)."""
    return sum(abs(c) * abs(x) ** (3 - j) for j, c in enumerate(coefficients))


@pytest.mark.parametrize("coefficients, roots", [
    ((1.0, -(1e8 + 1), 1e8 - 2, 2e8), (-1.0, 2.0, 1e8)),        # diag(1e8, 2, -1) from its invariants
    (tuple(np.poly([1e-6, 1e-3, 1e12])), (1e-6, 1e-3, 1e12)),   # rounded coefficients: roots to 1e-12
    ((1.25e9, 1.6e13, 0.0, -8e6), None),                        # the impact element's cubic at a short increment
    ((1.25e9, 6.4e13, 0.0, -1.6e7), None),
])
def test_roots_far_smaller_than_the_largest_keep_their_digits(coefficients, roots):
    """Roots 1e-7 of the largest and smaller: the shift back from the depressed form cost them their digits, and
    the double-root band at the scale of the largest merged two of them ((1e8, 2, -1) came back (0.5, 0.5, 1e8);
    +-7.0711e-4 beside -12800 came back +-7.0556e-4, +-5e-4 beside -51200 a double root -3.6e-12). Each root
    satisfies the polynomial to rounding of its own terms."""
    got = m.solution3pe(*coefficients)
    for x in got:
        assert abs(np.polyval(coefficients, x)) <= 8 * EPS * own_terms(coefficients, x)
    assert len(set(got)) == 3
    if roots is not None:
        np.testing.assert_allclose(got, roots, rtol=1e-12)


def test_spread_real_roots_each_satisfy_the_polynomial_to_its_own_rounding():
    """Three real roots of sizes spread over six decades: every root returned satisfies the polynomial to 1e-10
    of its own terms (3,749 of 35,308 did not, the small roots beside a large one)."""
    rng = np.random.default_rng(61)
    for _ in range(5000):
        roots = rng.choice([-1.0, 1.0], 3) * 10.0 ** rng.uniform(-3.0, 3.0, 3)
        coefficients = np.poly(roots)
        for x in m.solution3pe(*coefficients):
            assert abs(np.polyval(coefficients, x)) <= 1e-10 * own_terms(coefficients, x)


# Coefficients that carry c units of rounding at the scale of the roots move a double root by about
# sqrt(c eps) of that scale and a triple root by about (c eps)^(1/3) of it: numpy's roots of exact
# coefficients (c of a few) and coefficients formed from invariants (c up to some tens) are no closer.
# With c = 100 that is 1.5e-7 and 2.8e-5; the tolerances allow several times that.
DOUBLE_TOL, TRIPLE_TOL = 1e-6, 1e-4


@pytest.mark.parametrize("coefficients, expected", [
    ((1.0, -100.0, 0.0, 0.0), (0.0, 0.0, 100.0)),       # principal stresses of uniaxial 100 MPa
    ((1.0, -60.0, 900.0, -4000.0), (10.0, 10.0, 40.0)),  # diag(40, 10, 10) from its invariants
    ((1.0, -4.0, 5.0, -2.0), (1.0, 1.0, 2.0)),           # (x - 1)^2 (x - 2)
    ((-3.0, 15.0, -9.0, -27.0), (-1.0, 3.0, 3.0)),       # -3 (x + 1) (x - 3)^2
    ((2.0, 6e-3, 0.0, -8e-9), (-2e-3, -2e-3, 1e-3)),     # 2 (x + 2e-3)^2 (x - 1e-3), rounded coefficients
    ((0.5, -3.0, 6.0, -4.0), (2.0, 2.0, 2.0)),           # 0.5 (x - 2)^3
])
def test_cubic_with_a_double_or_triple_root(coefficients, expected):
    """The real roots ascending with the double root twice (the roots from exact coefficients to rounding),
    and in agreement with numpy's roots within the accuracy a double or triple root allows."""
    got = m.solution3pe(*coefficients)
    scale = max(abs(x) for x in expected)
    np.testing.assert_allclose(got, expected, rtol=0, atol=1e-12 * scale)
    assert got[0] == got[1] or got[1] == got[2]
    reference = np.sort(np.roots(coefficients).real)
    tol = TRIPLE_TOL if len(set(expected)) == 1 else DOUBLE_TOL
    np.testing.assert_allclose(got, reference, rtol=0, atol=tol * scale)


def random_rotation(rng):
    q, r = np.linalg.qr(rng.standard_normal((3, 3)))
    return q * np.sign(np.diag(r))


def invariants(s):
    """I1, I2 (sum of the principal minors), I3 of a symmetric 3x3 tensor."""
    i2 = s[0, 0] * s[1, 1] + s[1, 1] * s[2, 2] + s[0, 0] * s[2, 2] - s[0, 1] ** 2 - s[1, 2] ** 2 - s[0, 2] ** 2
    return np.trace(s), i2, np.linalg.det(s)


@pytest.mark.parametrize("principal", [
    (100.0, 0.0, 0.0), (-250.0, 0.0, 0.0),             # uniaxial tension and compression: a double root 0
    (50.0, 50.0, 0.0), (-80.0, 0.0, -80.0),            # equal biaxial
    (40.0, 10.0, 10.0), (-30.0, -30.0, 80.0), (2e-3, -1e-3, 2e-3),
    (1200.0, 1200.0, 1200.0), (-5.0, -5.0, -5.0),       # hydrostatic: a triple root
])
def test_principal_stresses_of_a_turned_state_from_its_invariants(principal):
    """A state with repeated principal stresses, turned by random rotations: the characteristic polynomial
    lambda^3 - I1 lambda^2 + I2 lambda - I3 from the invariants computed here carries their rounding, which
    decides the sign of the discriminant. The roots are the eigenvalues of the turned tensor (eigvalsh)."""
    rng = np.random.default_rng(53)
    scale = max(abs(x) for x in principal)
    tol = TRIPLE_TOL if len(set(principal)) == 1 else DOUBLE_TOL
    for _ in range(25):
        q = random_rotation(rng)
        s = q @ np.diag(principal) @ q.T
        i1, i2, i3 = invariants(s)
        got = m.solution3pe(1.0, -i1, i2, -i3)
        assert got[0] <= got[1] <= got[2]
        if exact_discriminant((1.0, -i1, i2, -i3)) < 0 and got[0] == got[2] and len(set(principal)) > 1:
            # The rounding of the invariants made the cubic's pair complex, far from the real axis at the
            # pair's own size (a double root 0 beside the uniaxial stress): the cubic's one real root.
            assert principal.count(0.0) == 2
            np.testing.assert_allclose(got, [one_real_root((1.0, -i1, i2, -i3))] * 3, rtol=1e-14)
            continue
        np.testing.assert_allclose(got, np.linalg.eigvalsh(s), rtol=0, atol=tol * scale)


def exact_discriminant(coefficients):
    """18abcd - 4b^3 d + b^2 c^2 - 4ac^3 - 27a^2 d^2 of the coefficients as given, in exact fractions: below 0
    one real root and a complex pair, 0 a multiple root, above 0 three real roots."""
    a, b, c, d = (Fraction(float(v)) for v in coefficients)
    return 18 * a * b * c * d - 4 * b**3 * d + b**2 * c**2 - 4 * a * c**3 - 27 * a**2 * d**2


def one_real_root(coefficients):
    roots = np.roots(coefficients)
    return roots[np.abs(roots.imag).argmin()].real


def pair_off_the_axis(coefficients):
    """|Im| / |z| of numpy's complex pair."""
    roots = np.roots(coefficients)
    z = roots[np.abs(roots.imag).argmax()]
    return abs(z.imag) / abs(z)


@pytest.mark.parametrize("coefficients", [
    (1e-8, 1.0, 0.0, 1.0),                        # -1e8 and 5e-9 +- 1.0i: came back (-1e8, 5e-9, 5e-9)
    (1.0, 1e8, 1.0, 1.0),                         # -1e8 and -5e-9 +- 1e-4 i
    (0.0015368, 7373.39, -224.09, 6.36991),       # -4.8e6 and -0.0152 +- 0.0251i
    (1.0, -1e8, 0.0, -1e8),                       # the first mirrored: 1e8 and -5e-9 +- 1.0i
])
def test_complex_pair_small_beside_the_real_root_is_no_double_root(coefficients):
    """A complex pair far smaller than the real root, but far off the real axis at its own size, was merged into
    a double root at its real part, which misses the cubic by the whole size of its terms there. The cubic's
    exact discriminant is negative: the one real root three times."""
    assert exact_discriminant(coefficients) < 0 and pair_off_the_axis(coefficients) > 0.1
    got = m.solution3pe(*coefficients)
    np.testing.assert_allclose(got, [one_real_root(coefficients)] * 3, rtol=1e-14)
    x = got[0]
    assert abs(np.polyval(coefficients, x)) <= 8 * EPS * own_terms(coefficients, x)


def test_random_cubics_with_a_small_pair_against_the_exact_discriminant():
    """One real root R and a pair 10^-3 to 10^-12 of its size, at any angle to the real axis, with coefficients
    rounded from the roots. Where the exact discriminant of the rounded coefficients is negative and numpy's pair
    lies off the real axis beyond rounding at its own size, the real root three times (74 of 12,000 random
    cubics came back with a double root); where it is positive, three real roots that each satisfy the cubic
    to rounding of their own terms."""
    rng = np.random.default_rng(71)
    complex_pairs = three_real = 0
    for _ in range(3000):
        big = rng.choice([-1.0, 1.0]) * 10.0 ** rng.uniform(-3.0, 3.0)
        size = abs(big) * 10.0 ** rng.uniform(-12.0, -3.0)
        if rng.uniform() < 0.75:  # a complex pair at any angle to the real axis
            pair = size * np.exp(1j * rng.uniform(0.0, np.pi))
            small = [pair, np.conj(pair)]
        else:                     # two real roots
            small = list(size * rng.choice([-1.0, 1.0], 2) * rng.uniform(0.1, 1.0, 2))
        coefficients = tuple(rng.uniform(0.5, 2.0) * np.poly([big] + small).real)
        got = m.solution3pe(*coefficients)
        for x in got:
            assert abs(np.polyval(coefficients, x)) <= 16 * EPS * own_terms(coefficients, x)
        discriminant = exact_discriminant(coefficients)
        if discriminant < 0 and pair_off_the_axis(coefficients) > 1e-4:
            complex_pairs += 1
            np.testing.assert_allclose(got, [one_real_root(coefficients)] * 3, rtol=1e-13)
        elif discriminant > 0:
            three_real += 1
            assert got[0] <= got[1] <= got[2]
    assert complex_pairs > 1500 and three_real > 300


@pytest.mark.parametrize("coefficients, what", [
    ((0.0, 1.0, 2.0, 3.0), "Leading coefficient a = 0: not a cubic in Solution3PE"),
    ((0.0, 0.0, 0.0, 0.0), "Leading coefficient a = 0: not a cubic in Solution3PE"),
    ((math.nan, 1.0, 1.0, 1.0), "Coefficient not a finite number: not a cubic in Solution3PE"),
    ((1.0, math.inf, 0.0, 0.0), "Coefficient not a finite number: not a cubic in Solution3PE"),
    ((1.0, 0.0, 0.0, math.nan), "Coefficient not a finite number: not a cubic in Solution3PE"),
])
def test_solution3pe_refuses_what_is_not_a_cubic(record, coefficients, what):
    """A zero leading coefficient divided by zero (NaN roots with errstat 0): refused, roots 0."""
    assert m.solution3pe(*coefficients) == (0.0, 0.0, 0.0)
    assert record.errstat == -2
    assert message() == what


@pytest.mark.parametrize("p, q", [(math.nan, 1.0), (1.0, math.nan), (math.inf, 1.0), (0.0, -math.inf)])
def test_specialcase_refuses_a_coefficient_that_is_not_a_number(record, p, q):
    """As Solution3PE does: NaN gave NaN roots with errstat 0."""
    assert m.specialcase(p, q) == (0.0, 0.0, 0.0)
    assert record.errstat == -2
    assert message() == "Coefficient not a finite number: not a cubic in SpecialCase"


@pytest.mark.parametrize("dy, expected", [(0.0, 1.0), (0.75, 1.25), (-2.4, 2.6)])
def test_partial_curve_length(dy, expected):
    assert m.partialcurvelength(dy) == pytest.approx(expected)
