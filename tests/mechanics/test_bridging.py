"""Bridging-matrix micromechanics and the strengths of a bridging matrix."""
import numpy as np
import pytest

import _qwelta
from mechanics_support import recorded
from micromechanics_support import FIBRE, RESIN, fibre_constants, matrix_constants, shear_modulus

mm = _qwelta.micromechanic

STRENGTHS = np.array([3500.0, 1000.0, 60.0, 90.0])  # fibre ultimate, matrix tangent modulus, yield, ultimate
EM, NUM = RESIN
GM = shear_modulus(EM, NUM)


@pytest.mark.parametrize("name", ["huang", "cumulative"])
def test_pure_phases(name):
    model = getattr(mm, name)
    np.testing.assert_allclose(model(FIBRE, RESIN, 0.0)[:9], matrix_constants(*RESIN), rtol=1e-12)
    np.testing.assert_allclose(model(FIBRE, RESIN, 1.0)[:9], fibre_constants(FIBRE), rtol=1e-12)
    # without strength data the strengths are zero
    assert not model(FIBRE, RESIN, 0.5)[9:].any()
    assert not model(FIBRE, RESIN, 0.5, strengthprops=np.zeros(4))[9:].any()
    assert recorded()[0] == 0


@pytest.mark.parametrize("name, fibre", [
    ("huang", [3500.0, 3500.0, 1458.3, 1458.3, 0.2]),          # Ef1 = Ef2 = Em: B12 is 0/0
    ("cumulative", [124000.0, 3500.0, 2900.0, 1500.0, 0.35]),  # Ef2 = Em: the cell-model correction is 0/0
])
def test_no_fibre_on_the_pole_of_the_bridging_formulas_gives_the_matrix(name, fibre):
    """A fibre on a pole of the bridging formulas: with vf = 0 there is no fibre, and the composite is the
    matrix (was refused with zeros)."""
    got = getattr(mm, name)(np.array(fibre), RESIN, 0.0)
    assert recorded()[0] == 0
    np.testing.assert_allclose(got[:9], matrix_constants(*RESIN), rtol=1e-14)
    assert not got[9:].any()


# A fibre whose transverse modulus is the matrix's (round data: 3.5 GPa both): the cell model of the
# cumulative scheme's correction divides 0 by 0 there.
POLE_FIBRE = np.array([124000.0, 3500.0, 2900.0, 1500.0, 0.35])


@pytest.mark.parametrize("moved", ["fibre E2", "matrix E"])
@pytest.mark.parametrize("vf", [1e-8, 1e-4, 0.3, 0.6])
def test_cumulative_answers_the_limit_on_the_pole_of_its_cell_model(vf, moved):
    """On the pole the scheme gives the limit of the values beside it (it refused with zeros at every vf > 0):
    the values a little off the pole on either side, in the fibre's E2 or the matrix's E, lie about it to
    first order and average to it to second order."""
    on = mm.cumulative(POLE_FIBRE, RESIN, vf)[:9]
    assert recorded()[0] == 0

    def off(h):
        fibre, matrix = POLE_FIBRE.copy(), RESIN.copy()
        if moved == "fibre E2":
            fibre[1] *= 1 + h
        else:
            matrix[0] *= 1 + h
        return mm.cumulative(fibre, matrix, vf)[:9]
    for h in (1e-7, 1e-5):
        up, down = off(h), off(-h)
        np.testing.assert_allclose(up, on, rtol=3 * h)
        np.testing.assert_allclose((up + down) / 2, on, rtol=1e-12 + 2 * h * h)
    assert recorded()[0] == 0
    if vf == 0.6:   # (E1, E2, G12) as a fibre of E2 3500.001 gives them, to its first order
        np.testing.assert_allclose(on[[0, 1, 5]], [75800.0, 3722.47, 2131.72], rtol=2e-6)


def cumulative_fibre(e1, e2, nu12):
    return np.array([e1, e2, 2900.0, 1500.0, nu12])


def richardson_limit(f):
    """The value at 0 of f(h) from values off 0 only: the means of f(h) and f(-h) at h and 2h, their
    second-order errors cancelled (Richardson), so fourth order in h."""
    h = 3e-4
    mean = [(f(k * h) + f(-k * h)) / 2 for k in (1, 2)]
    return (4 * mean[0] - mean[1]) / 3


@pytest.mark.parametrize("vf", [0.05, 0.3, 0.6, 0.8])
@pytest.mark.parametrize("e2", [2500.0, EM, 4000.0])
@pytest.mark.parametrize("moved", ["fibre E1", "matrix E"])
def test_cumulative_answers_the_limit_where_fibre_and_matrix_share_e1_and_nu12(moved, e2, vf):
    """Fibre E1 equal to the matrix's E: the factor (Sf12 - Sm12)/(Sf11 - Sm11) of the corrected bridging
    matrix is 0/0, and with equal Poisson ratios nu12 it is -nu12 on either side (it was refused with the
    generic "No stiffness" at every vf, whatever the fibre's E2). On the pole the scheme gives the limit: the
    values off it in E1 or in the matrix's E, extrapolated to it to fourth order, agree to rounding; and the
    phases, alike along the fibre, give the composite their E1 and nu12 exactly, as they carry one axial
    strain with one lateral contraction."""
    fibre = cumulative_fibre(EM, e2, NUM)
    on = mm.cumulative(fibre, RESIN, vf)
    assert recorded()[0] == 0

    def off(h):
        if moved == "fibre E1":
            return mm.cumulative(cumulative_fibre(EM * (1 + h), e2, NUM), RESIN, vf)[:9]
        return mm.cumulative(fibre, np.array([EM * (1 + h), NUM]), vf)[:9]
    limit = richardson_limit(off)
    np.testing.assert_allclose(on[:6], limit[:6], rtol=1e-11)       # moduli
    np.testing.assert_allclose(on[6:9], limit[6:], atol=1e-11)      # Poisson ratios, one near 0
    assert recorded()[0] == 0
    np.testing.assert_allclose(on[[0, 7, 8]], [EM, NUM, NUM], rtol=1e-14)   # E1, nu13, nu12
    if (e2, vf) == (EM, 0.3):   # (E1, E2, G12) of the fibre of the matrix's E2
        np.testing.assert_allclose(on[[0, 1, 5]], [3500.0, 3508.1385, 1640.436], rtol=1e-7)


@pytest.mark.parametrize("vf", [0.3, 0.6])
def test_cumulative_limit_on_its_pole_in_another_unit(vf):
    """The same phases in GPa (the moduli a thousandth): the same limit, its moduli a thousandth."""
    mpa = mm.cumulative(cumulative_fibre(EM, 4000.0, NUM), RESIN, vf)[:9]
    gpa = mm.cumulative(cumulative_fibre(EM, 4000.0, NUM) * [1e-3, 1e-3, 1e-3, 1e-3, 1], RESIN * [1e-3, 1], vf)[:9]
    assert recorded()[0] == 0
    np.testing.assert_allclose(gpa[:6], mpa[:6] * 1e-3, rtol=1e-13)
    np.testing.assert_allclose(gpa[6:], mpa[6:], atol=1e-14)


def test_cumulative_limit_on_its_pole_keeps_the_strengths():
    """Strengths of the corrected bridging matrix on the pole of equal E1 and nu12: the limit of those beside
    it as well."""
    on = mm.cumulative(cumulative_fibre(EM, 4000.0, NUM), RESIN, 0.3, strengthprops=STRENGTHS)
    assert recorded()[0] == 0
    near = richardson_limit(lambda h: mm.cumulative(cumulative_fibre(EM * (1 + h), 4000.0, NUM), RESIN, 0.3,
                                                    strengthprops=STRENGTHS))
    np.testing.assert_allclose(on, near, rtol=1e-11)
    assert (on[9:] > 0).all()


@pytest.mark.parametrize("nu12", [0.30, 0.2, 0.36])
@pytest.mark.parametrize("vf", [1e-8, 0.05, 0.3, 0.8])
def test_cumulative_refuses_its_true_pole_naming_it(vf, nu12):
    """Fibre E1 equal to the matrix's E, another nu12: the coupling factor is infinite there and the two sides
    do not meet (refused before with the generic "No stiffness from Cumulative for these phases")."""
    res = mm.cumulative(cumulative_fibre(EM, EM, nu12), RESIN, vf, strengthprops=STRENGTHS)
    assert not res.any()
    assert recorded() == (-2, "Fibre's E1 equals the matrix's E, its nu12 not the matrix's nu, in Cumulative.")


def test_cumulative_true_pole_has_no_limit():
    """Beside the pole of unequal Poisson ratios the two sides part as 1/h: E2 at vf 0.05 with nu12 0.30 is
    3532.6 and 3473.1 a thousandth above and below the matrix's E, ten times as far apart as a hundredth
    away."""
    def spread(h):
        up, down = (mm.cumulative(cumulative_fibre(EM * (1 + s * h), EM, 0.30), RESIN, 0.05)[1] for s in (1, -1))
        assert recorded()[0] == 0
        return up, down
    near, far = spread(1e-3), spread(1e-2)
    np.testing.assert_allclose(near, [3532.59, 3473.06], rtol=1e-5)
    assert (near[0] - near[1]) / (far[0] - far[1]) == pytest.approx(10.0, rel=0.05)


HUANG_POLE = np.array([3500.0, 3500.0, 1458.3, 1458.3, 0.2])     # E1 = E2 = Em, another Poisson ratio


@pytest.mark.parametrize("fibre, text", [
    (HUANG_POLE, "Fibre's E1 and E2 equal the matrix's E in Huang: no bridging matrix."),
    (np.array([3500.0, 15000.0, 1458.3, 5000.0, 0.2]), "Fibre's E1 equals the matrix's E in Huang: no bridging matrix."),
], ids=["E1 and E2", "E1 only"])
@pytest.mark.parametrize("vf", [1e-8, 0.3, 0.6])
def test_huang_refuses_its_pole_naming_the_moduli(fibre, text, vf):
    assert not mm.huang(fibre, RESIN, vf, strengthprops=STRENGTHS).any()
    assert recorded() == (-2, text)


def test_huang_pole_has_no_limit():
    """Where E1 and E2 of the fibre both equal the matrix's modulus, the bridging matrix's B12 is 0/0 with a
    limit that depends on the way there: E1 moved alone, or E1 and E2 together, leads to values apart by far
    more than their first-order change."""
    vf, h = 0.3, 1e-7
    alone = mm.huang(HUANG_POLE * [1 + h, 1, 1, 1, 1], RESIN, vf)
    together = mm.huang(HUANG_POLE * [1 + h, 1 + h, 1, 1, 1], RESIN, vf)
    assert recorded()[0] == 0
    assert abs(alone[1] / together[1] - 1) > 1e-3


def test_huang_with_beta_1_has_no_pole():
    """With beta 1 the transverse bridging entries are 1 and B12 is (Sf12 - Sm12) E_m at any E1: a fibre of
    the matrix's E1 gives the values beside it."""
    fibre, vf, cp = np.array([3500.0, 15000.0, 1458.3, 5000.0, 0.2]), 0.3, [1.0, 0.5]
    on = mm.huang(fibre, RESIN, vf, cp=cp)[:9]
    assert recorded()[0] == 0
    for h in (1e-7, 1e-5):
        up, down = (mm.huang(fibre * [1 + s * h, 1, 1, 1, 1], RESIN, vf, cp=cp)[:9] for s in (1, -1))
        np.testing.assert_allclose(up, on, rtol=3 * h)
        np.testing.assert_allclose((up + down) / 2, on, rtol=1e-12 + 2 * h * h)


@pytest.mark.parametrize("vf", [0.2, 0.45, 0.7])
def test_huang_longitudinal_constants_follow_the_rule_of_mixtures(vf):
    hg = mm.huang(FIBRE, RESIN, vf)
    assert hg[0] == pytest.approx(vf * FIBRE[0] + (1 - vf) * EM, rel=1e-12)
    assert hg[8] == pytest.approx(vf * FIBRE[4] + (1 - vf) * NUM, rel=1e-12)
    # with the default bridging parameter 0.5 the axial shear modulus is Hashin's
    gf = FIBRE[2]
    assert hg[5] == pytest.approx(GM * ((gf + GM) + vf * (gf - GM)) / ((gf + GM) - vf * (gf - GM)), rel=1e-12)


def test_huang_bridging_parameters():
    vf = 0.5
    np.testing.assert_array_equal(mm.huang(FIBRE, RESIN, vf, cp=[2.0, -1.0]), mm.huang(FIBRE, RESIN, vf, cp=[1.0, 0.0]))
    np.testing.assert_array_equal(mm.huang(FIBRE, RESIN, vf), mm.huang(FIBRE, RESIN, vf, cp=[0.5, 0.5]))
    # beta acts on the transverse terms only, alpha on the axial shear
    low, high = mm.huang(FIBRE, RESIN, vf, cp=[0.3, 0.5]), mm.huang(FIBRE, RESIN, vf, cp=[0.7, 0.5])
    assert low[1] != high[1] and low[5] == high[5]
    assert low[0] == pytest.approx(high[0], rel=1e-12)


@pytest.mark.parametrize("vf", [0.3, 0.6])
def test_cumulative_transverse_moduli_lie_within_the_bounds(vf):
    ch = mm.cumulative(FIBRE, RESIN, vf)
    voigt, reuss = mm.voigt(FIBRE, RESIN, vf), mm.reuss(FIBRE, RESIN, vf)
    assert (reuss[1:6] < ch[1:6]).all() and (ch[1:6] < voigt[1:6]).all()
    # its cell-model correction lets E1 pass the rule of mixtures slightly
    assert ch[0] == pytest.approx(vf * FIBRE[0] + (1 - vf) * EM, rel=2e-2)


def test_cumulative_elliptic_fibre_and_cell_types():
    vf = 0.6
    ell = mm.cumulative(FIBRE, RESIN, vf, yzratio=2.0)
    assert ell[1] > ell[2]  # long semi-axis along 2
    np.testing.assert_array_equal(mm.cumulative(FIBRE, RESIN, vf, yzratio=1.0), mm.cumulative(FIBRE, RESIN, vf))
    np.testing.assert_array_equal(mm.cumulative(FIBRE, RESIN, vf, rvetype=5), mm.cumulative(FIBRE, RESIN, vf))
    assert not np.array_equal(mm.cumulative(FIBRE, RESIN, vf, rvetype=0), mm.cumulative(FIBRE, RESIN, vf))


@pytest.mark.parametrize("model, name", [(mm.huang, "Huang"), (mm.cumulative, "Cumulative")])
def test_fractions_above_one_give_zeros_and_a_record(model, name):
    assert not model(FIBRE, RESIN, 0.9, vint=0.2, strengthprops=STRENGTHS).any()
    assert recorded() == (-2, f"Volume fractions vf + vint above 1 in {name}")


# ---- strengths ---------------------------------------------------------------------
def bridging_of(b11, b22, b66):
    b = np.zeros((6, 6))
    b[0, 0], b[1, 1], b[5, 5] = b11, b22, b66
    return b


def test_full_fibre_fails_at_the_fibre_strength():
    b = bridging_of(EM / FIBRE[0], 0.6, 0.55)
    ud = mm.getudstrengthfrombridgingmatrix(b, [FIBRE[0], FIBRE[1], FIBRE[2], 3500.0], [EM, GM, 1000.0, 60.0, 90.0], 1.0)
    assert ud[0] == pytest.approx(3500.0, rel=1e-14)
    # the matrix's moduli play no part
    np.testing.assert_array_equal(
        ud, mm.getudstrengthfrombridgingmatrix(b, [FIBRE[0], FIBRE[1], FIBRE[2], 3500.0], [0, 0, 1000.0, 60.0, 90.0], 1.0))


def test_pure_matrix_fails_at_the_matrix_strength_across_the_fibres():
    b = bridging_of(EM / FIBRE[0], 0.6, 0.55)
    ud = mm.getudstrengthfrombridgingmatrix(b, [FIBRE[0], FIBRE[1], FIBRE[2], 3500.0], [EM, GM, 1000.0, 60.0, 90.0], 0.0)
    np.testing.assert_allclose(ud[1:], [90.0, 90.0], rtol=1e-14)


def test_elastic_brittle_fibre_with_a_perfectly_plastic_matrix():
    """Longitudinal tension, hand-derived: the matrix yields first, then only the fibre takes load."""
    vf, b, ef1, su_f, sy, su = 0.5, 0.02, 230e3, 3500.0, 60.0, 90.0
    ud = mm.getudstrengthfrombridgingmatrix(bridging_of(b, 0.6, 0.55), [ef1, 15e3, 24e3, su_f], [0, 0, 0.0, sy, su], vf)
    sigma1 = sy / (b / (vf + (1 - vf) * b))  # the matrix reaches its yield strength
    fibre_stress = sigma1 / (vf + (1 - vf) * b)
    assert ud[0] == pytest.approx(sigma1 + vf * (su_f - fibre_stress), rel=1e-13)


def test_huang_strengths_come_from_its_bridging_matrix():
    vf = 0.55
    hg = mm.huang(FIBRE, RESIN, vf, strengthprops=STRENGTHS)
    ef1, ef2, gf12 = FIBRE[0], FIBRE[1], FIBRE[2]
    b = np.zeros((6, 6))
    b[0, 0] = EM / ef1
    b[1, 1] = 0.5 + 0.5 * EM / ef2
    b[5, 5] = 0.5 + 0.5 * GM / gf12
    expected = mm.getudstrengthfrombridgingmatrix(b, [ef1, ef2, gf12, STRENGTHS[0]], [EM, GM, *STRENGTHS[1:]], vf)
    np.testing.assert_allclose(hg[9:], expected, rtol=1e-12)
    assert (hg[9:] > 0).all()
