"""Temperature-dependent resin properties from property vectors and softening curves."""
import math

import numpy as np
import pytest

import _qwelta
from mechanics_support import recorded

rs = _qwelta.resin
md = _qwelta.materialdata

NAMES = ("e", "nu", "num", "gamma", "degr", "xt", "xc", "np", "a_woehler", "exp_woehler")
# Set order in the vector: E, nu, num, Xt, np, gamma, Xc/Xt, A_woehler, exp_woehler.
HOT = [2000.0, 0.38, 0.2, 60.0, 5.0, 1.1, 2.0, 100.0, -0.1]
ROOM = [3000.0, 0.35, 0.3, 80.0, 6.0, 1.2, 1.5, 120.0, -0.08]
COLD = [3600.0, 0.33, 0.4, 90.0, 7.0, 1.3, 1.4, 130.0, -0.07]
DEGR = 0.5
# c2, c1, c0; s, i; T_low, T_lin, T_quad; T_exp, p; E_inf
LAW = [-1e-4, 0.002, 0.98, -0.005, 1.1, 300.0, 320.0, 360.0, 400.0, 2.0, 100.0]


def vector(set_a, temp_a, set_b, temp_b, law=()):
    return np.array([*set_a, temp_a, *set_b, temp_b, DEGR, *law])


def named(s, temp=None):
    """Expected results of one set (as given in the vector order)."""
    e, nu, num, xt, np_, gamma, ratio, aw, ew = s
    return dict(e=e, nu=nu, num=num, gamma=gamma, degr=DEGR, xt=xt, xc=ratio * xt, np=np_,
                a_woehler=aw, exp_woehler=ew)


def mean(a, b, w=0.5):
    return [x + w * (y - x) for x, y in zip(a, b)]


def check(results, expected):
    assert dict(zip(NAMES, results)) == pytest.approx(expected, rel=1e-13)


@pytest.mark.parametrize("props", [vector(HOT, 353.15, ROOM, 293.15), vector(ROOM, 293.15, HOT, 353.15)])
@pytest.mark.parametrize("temp, expected", [
    (280.0, named(ROOM)),                   # below both sets
    (293.15, named(ROOM)),
    (323.15, named(mean(ROOM, HOT))),       # blended halfway
    (338.15, named(mean(ROOM, HOT, 0.75))),
    (400.0, named(HOT)),                    # no law in a vector of 21
])
def test_two_sets_blend_linearly(props, temp, expected):
    check(rs.getresinproperties(props, temp, 1), expected)


def test_equal_set_temperatures_take_set_b():
    check(rs.getresinproperties(vector(HOT, 300.0, ROOM, 300.0), 300.0, 1), named(ROOM))


LAW_PROPS = vector(ROOM, 293.15, COLD, 253.15, LAW)


def quadratic(theta):
    return LAW[0] * theta ** 2 + LAW[1] * theta + LAW[2]


def law_modulus(temp):
    theta = temp - 273.15
    if temp <= LAW[5]:
        return COLD[0]
    if temp < LAW[6]:
        return (LAW[3] * theta + LAW[4]) * ROOM[0]
    if temp < LAW[7]:
        return quadratic(theta) * ROOM[0]
    plateau = quadratic(LAW[7] - 273.15) * ROOM[0]
    return plateau - (plateau - LAW[10]) * math.exp(-(theta / (LAW[8] - 273.15)) ** LAW[9])


@pytest.mark.parametrize("temp, modulus", [
    (295.0, COLD[0]),               # at or below T_low: the set below 293 K
    (310.0, law_modulus(310.0)),    # linear law
    (340.0, law_modulus(340.0)),    # quadratic law
    (360.0, law_modulus(360.0)),    # exponential from T_quad on
    (380.0, law_modulus(380.0)),
    (320.0, ROOM[0]),               # exactly T_lin: the blended modulus stays
    (290.0, mean(COLD, ROOM, 36.85 / 40)[0]),  # at or below 293.15 K no law applies
])
def test_temperature_law_of_the_modulus(temp, modulus):
    expected = named(mean(COLD, ROOM, min((temp - 253.15) / 40, 1.0)))
    expected["e"] = modulus
    check(rs.getresinproperties(LAW_PROPS, temp, 1), expected)
    assert recorded()[0] == 0


def test_vector_without_two_sets_is_recorded():
    assert rs.getresinproperties(LAW_PROPS[:20], 300.0, 1) == (0.0,) * 10
    assert recorded() == (-2, "props too short for two resin property sets, called by getresinproperties.")


@pytest.mark.parametrize("props, temp, blended, message", [
    (LAW_PROPS[:31], 380.0, ROOM, "props too short for the resin temperature law, called by getresinproperties."),
    (vector(ROOM, 300.0, COLD, 253.15, LAW), 310.0, ROOM,
     "No resin property set at the reference 293.15 K, called by getresinproperties."),
    (vector(ROOM, 293.15, COLD, 295.0, LAW), 296.0, COLD,
     "No resin property set below 293 K for its law, called by getresinproperties."),
    (vector(ROOM, 330.0, COLD, 253.15, LAW), 310.0, mean(COLD, ROOM, 56.85 / 76.85),
     "No resin property set at the reference 293.15 K, called by getresinproperties."),
])
def test_law_that_cannot_apply_keeps_the_set_values(props, temp, blended, message):
    check(rs.getresinproperties(props, temp, 1), named(blended))
    assert recorded() == (-1, message)


def test_law_without_its_exponential_entries_below_t_quad():
    # 29 entries reach T_quad: the branches below it need nothing more.
    e = rs.getresinproperties(LAW_PROPS[:29], 310.0, 1)[0]
    assert e == pytest.approx(law_modulus(310.0), rel=1e-13)


def trace_lines(text):
    """(label, values) per trace line."""
    out = []
    for line in text.splitlines():
        words = line.split()
        values = []
        while words:
            try:
                values.insert(0, float(words[-1]))
            except ValueError:
                break
            words.pop()
        out.append((" ".join(words), values))
    return out


@pytest.fixture
def traced():
    _qwelta.debugdata.edebug = 7
    yield 7
    _qwelta.debugdata.edebug = 0


@pytest.mark.parametrize("temp, label, set_modulus, final", [
    (280.0, "E1 =", 3000.0, 3000.0),
    (323.15, "E =", 2500.0, 2500.0),
    (400.0, "E2 =", 2000.0, 2000.0),
])
def test_traces_of_the_debug_element(capfd, traced, temp, label, set_modulus, final):
    rs.getresinproperties(vector(HOT, 353.15, ROOM, 293.15), temp, traced)
    lines = trace_lines(capfd.readouterr().out)
    assert lines == [("temp", [temp]), ("T1", [293.15]), ("T2", [353.15]), (label, [set_modulus]),
                     ("E =", [pytest.approx(final)])]


def test_trace_shows_the_law_modulus(capfd, traced):
    rs.getresinproperties(LAW_PROPS, 310.0, traced)
    lines = trace_lines(capfd.readouterr().out)
    assert lines[-2] == ("E2 =", [3000.0])
    assert lines[-1] == ("E =", [pytest.approx(law_modulus(310.0), rel=1e-14)])


def test_no_trace_for_other_elements(capfd, traced):
    rs.getresinproperties(LAW_PROPS, 310.0, traced + 1)
    assert capfd.readouterr().out == ""


# ---------------------------------------------------------------- plastic sets

PNAMES = ("et", "ec", "g", "nut", "nuc", "a0", "a1", "alpha", "degr", "xt", "xc", "np", "a_woehler", "exp_woehler")
# Et, Ec, G, nut, nuc, alpha, Xt, Xc, np, A_woehler, exp_woehler
P_ROOM = [3000.0, 3300.0, 1100.0, 0.35, 0.36, 6e-5, 80.0, 120.0, 5.0, 100.0, -0.1]
P_HOT = [2000.0, 2300.0, 750.0, 0.38, 0.39, 7e-5, 60.0, 100.0, 6.0, 90.0, -0.12]
P_COLD = [3500.0, 3900.0, 1300.0, 0.33, 0.34, 5e-5, 90.0, 130.0, 7.0, 110.0, -0.09]
P_DEGR = 0.4
STRAIN = np.array([0.0, 0.01, 0.02, 0.04])
T1, T2 = 293.15, 353.15


def plastic_vector(set_a, temp_a, set_b, temp_b, law=()):
    return np.array([*set_a, temp_a, *set_b, temp_b, P_DEGR, *law])


def flow(strain, temp):
    """a0, a1 of the flow curves below: straight in the strain, linear in temperature."""
    w = (temp - T1) / (T2 - T1)
    return (10 + 100 * strain) * (1 - w) + (20 + 300 * strain) * w, 1.0 * (1 - w) + 2.0 * w


@pytest.fixture
def flow_curves():
    md.temperatures = [T1, T2]
    md.flowprops = np.array([np.column_stack((STRAIN, 10 + 100 * STRAIN, np.ones(4))),
                             np.column_stack((STRAIN, 20 + 300 * STRAIN, 2 * np.ones(4)))])
    md.nflowdata = 4
    yield
    md.temperatures = md.flowprops = None
    md.nflowdata = 0


def plastic_expected(values, a0, a1):
    et, ec, g, nut, nuc, alpha, xt, xc, np_, aw, ew = values
    return dict(et=et, ec=ec, g=g, nut=nut, nuc=nuc, a0=a0, a1=a1, alpha=alpha, degr=P_DEGR, xt=xt, xc=xc,
                np=np_, a_woehler=aw, exp_woehler=ew)


@pytest.mark.parametrize("temp, values", [
    (280.0, P_ROOM), (323.15, mean(P_ROOM, P_HOT)), (400.0, P_HOT)])
def test_plastic_sets_and_flow_curve(flow_curves, temp, values):
    got = rs.getresinplasticproperties(plastic_vector(P_HOT, 353.15, P_ROOM, 293.15), temp, 0.015)
    assert dict(zip(PNAMES, got)) == pytest.approx(plastic_expected(values, *flow(0.015, temp)), rel=1e-13)


@pytest.mark.parametrize("temp, modulus", [
    (280.0, P_COLD[0]),      # at or below T_low, also below 293.15 K: the law applies everywhere
    (320.0, P_COLD[0]),      # exactly T_lin: the set below 293 K as well
    (310.0, (LAW[3] * 36.85 + LAW[4]) * P_ROOM[0]),
    (340.0, quadratic(66.85) * P_ROOM[0]),
])
def test_plastic_temperature_law_scales_ec_and_g(flow_curves, temp, modulus):
    props = plastic_vector(P_ROOM, 293.15, P_COLD, 253.15, LAW)
    values = mean(P_COLD, P_ROOM, min((temp - 253.15) / 40, 1.0))
    values[:3] = [modulus, P_ROOM[1] * modulus / P_ROOM[0], P_ROOM[2] * modulus / P_ROOM[0]]
    got = rs.getresinplasticproperties(props, temp, 0.01)
    assert dict(zip(PNAMES, got)) == pytest.approx(plastic_expected(values, *flow(0.01, temp)), rel=1e-13)


def test_plastic_vector_without_two_sets(flow_curves):
    props = plastic_vector(P_ROOM, 293.15, P_COLD, 253.15, LAW)[:24]
    assert rs.getresinplasticproperties(props, 310.0, 0.01) == (0.0,) * 14
    assert recorded() == (-2, "getresinplasticproperties: props too short for two resin property sets.")


@pytest.mark.parametrize("props, temp, blended, message", [
    (plastic_vector(P_ROOM, 293.15, P_COLD, 253.15, LAW)[:30], 310.0, P_ROOM,
     "getresinplasticproperties: props too short for the resin temperature law."),
    (plastic_vector(P_ROOM, 300.0, P_COLD, 253.15, LAW), 310.0, P_ROOM,
     "getresinplasticproperties: No resin property set at the reference 293.15 K."),
    # the low set serves Et, but Ec and G cannot follow it without a reference set
    (plastic_vector(P_ROOM, 300.0, P_COLD, 253.15, LAW), 280.0, mean(P_COLD, P_ROOM, 26.85 / 46.85),
     "getresinplasticproperties: No resin property set at the reference 293.15 K."),
])
def test_plastic_law_that_cannot_apply_keeps_the_set_values(flow_curves, props, temp, blended, message):
    got = rs.getresinplasticproperties(props, temp, 0.01)
    assert dict(zip(PNAMES, got)) == pytest.approx(plastic_expected(blended, *flow(0.01, temp)), rel=1e-13)
    assert recorded() == (-1, message)


def test_plastic_without_flow_curve_leaves_only_the_flow_parameters():
    """A law without plasticity needs no flow curve: the set values are formed
    and a0, a1 stay 0."""
    md.temperatures = [T1, T2]
    try:
        got = rs.getresinplasticproperties(plastic_vector(P_HOT, 353.15, P_ROOM, 293.15), 300.0, 0.01)
    finally:
        md.temperatures = None
    expected = plastic_expected(mean(P_ROOM, P_HOT, (300.0 - 293.15) / 60), 0.0, 0.0)
    assert dict(zip(PNAMES, got)) == pytest.approx(expected, rel=1e-13)
    assert recorded()[0] == 0


def test_plastic_with_an_unusable_flow_curve_is_recorded(flow_curves):
    md.nflowdata = 1  # one point cannot be interpolated
    got = rs.getresinplasticproperties(plastic_vector(P_HOT, 353.15, P_ROOM, 293.15), 300.0, 0.01)
    expected = plastic_expected(mean(P_ROOM, P_HOT, (300.0 - 293.15) / 60), 0.0, 0.0)
    assert dict(zip(PNAMES, got)) == pytest.approx(expected, rel=1e-13)
    assert recorded() == (-2, "At least two table points are needed, called by getresinplasticproperties.")


# ------------------------------------------------------------ orthotropic softening

ONAMES = ("e1", "e2", "e3", "nu12", "nu13", "nu23", "nu21", "nu31", "nu32", "g12", "g13", "g23",
          "xt", "xc", "np", "a_woehler", "exp_woehler", "degr")
ENDSTRAN = np.array([0.01, -0.02, 0.0, 0.03, 0.0, -0.01])
RESIN = vector(HOT, 353.15, ROOM, 293.15)


@pytest.fixture
def softening_curves():
    md.temperatures = [T1, T2]
    # normal coefficient 10 + 100 x at T1, 20 + 100 x at T2; shear 5 + 50 x and 15 + 50 x
    md.normalprops = np.array([np.column_stack((STRAIN - 0.02, 10 + 100 * (STRAIN - 0.02))),
                               np.column_stack((STRAIN - 0.02, 20 + 100 * (STRAIN - 0.02)))])
    md.shearprops = np.array([np.column_stack((STRAIN - 0.02, 5 + 50 * (STRAIN - 0.02))),
                              np.column_stack((STRAIN - 0.02, 15 + 50 * (STRAIN - 0.02)))])
    md.nnormaldata = md.nsheardata = 4
    yield
    md.temperatures = md.normalprops = md.shearprops = None
    md.nnormaldata = md.nsheardata = 0


def orthotropic(e, nu, a_normal, a_shear):
    """Softened moduli from the resin's E and nu and the coefficient functions."""
    moduli = [e if x == 0 else e / (abs(x) * a_normal(x) + 1) for x in ENDSTRAN[:3]]
    g0 = e / (2 * (1 + nu))
    shear = [g0 / (abs(x) * a_shear(x) + 1) for x in ENDSTRAN[3:]]
    e1, e2, e3 = moduli
    nu21 = 2 * nu / (e1 / e2 + 1)
    nu31 = 2 * nu / (e1 / e3 + 1)
    nu32 = 2 * nu / (e2 / e3 + 1)
    return [e1, e2, e3, 2 * nu - nu21, 2 * nu - nu31, 2 * nu - nu32, nu21, nu31, nu32, *shear]


@pytest.mark.parametrize("temp, w", [(323.15, 0.5), (400.0, 1.0), (250.0, 0.0)])  # curve temperature clamped
def test_orthotropic_softening(softening_curves, temp, w):
    resin = dict(zip(NAMES, rs.getresinproperties(RESIN, temp, 1)))
    expected = orthotropic(resin["e"], resin["nu"], lambda x: 10 + 10 * w + 100 * x, lambda x: 5 + 10 * w + 50 * x)
    expected += [resin[k] for k in ("xt", "xc", "np", "a_woehler", "exp_woehler", "degr")]
    got = rs.getresinorthotropicproperties(RESIN, temp, 0.1, np.zeros(6), ENDSTRAN, 1, 0.5)
    assert dict(zip(ONAMES, got)) == pytest.approx(dict(zip(ONAMES, expected)), rel=1e-13)


def test_failed_point_keeps_virgin_moduli():
    # d >= 1 with degr < 1: no curve is read (none exists here).
    got = dict(zip(ONAMES, rs.getresinorthotropicproperties(RESIN, 293.15, 0.1, np.zeros(6), ENDSTRAN, 1, 1.0)))
    e, nu = ROOM[0], ROOM[1]
    assert [got[k] for k in ("e1", "e2", "e3")] == [e] * 3
    assert [got[k] for k in ONAMES[3:9]] == pytest.approx([nu] * 6, rel=1e-15)
    assert [got[k] for k in ("g12", "g13", "g23")] == pytest.approx([e / (2 * (1 + nu))] * 3, rel=1e-15)
    assert recorded()[0] == 0


def test_orthotropic_without_curves_is_recorded():
    got = rs.getresinorthotropicproperties(RESIN, 300.0, 0.1, np.zeros(6), ENDSTRAN, 1, 0.0)
    assert got == (0.0,) * 18
    assert recorded() == (-2, "getresinorthotropicproperties: Calibration curve unallocated or too short.")


def test_orthotropic_traces(capfd, softening_curves, traced):
    rs.getresinorthotropicproperties(RESIN, 323.15, 0.25, np.zeros(6), ENDSTRAN, traced, 0.0)
    lines = trace_lines(capfd.readouterr().out)
    assert [label for label, _ in lines[:5]] == ["temp", "T1", "T2", "E =", "E ="]
    rest = lines[5:]
    assert rest[:2] == [("eta", [0.0]), ("dt", [0.25])]
    alpha = [pytest.approx(15 + 100 * x) for x in ENDSTRAN[:3]]
    assert rest[2:8] == [("endstran(i)", [1, ENDSTRAN[0]]), ("alpha_0", [alpha[0]]),
                         ("endstran(i)", [2, ENDSTRAN[1]]), ("alpha_0", [alpha[1]]),
                         ("endstran(i)", [3, ENDSTRAN[2]]), ("alpha_0", [alpha[2]])]
    assert rest[8:] == [("alpha 12 ohne vr", [pytest.approx(10 + 50 * ENDSTRAN[3])])]


# ------------------------------------------------------------------ inputs that are not finite

def resin_calls():
    """Valid calls of the three routines: (native name, arguments, names of the real arguments by position)."""
    return {
        "getresinproperties": ("GetResinProperties", [LAW_PROPS.copy(), 310.0, 1], ["props", "temp"]),
        "getresinplasticproperties": ("GetResinPlasticProperties",
                                      [plastic_vector(P_HOT, 353.15, P_ROOM, 293.15, LAW), 310.0, 0.015],
                                      ["props", "temp", "eqplaststrain"]),
        "getresinorthotropicproperties": ("GetResinOrthotropicProperties",
                                          [RESIN.copy(), 323.15, 0.1, np.zeros(6), ENDSTRAN.copy(), 1, 0.5],
                                          ["props", "temp", None, None, "endstran", None, "d"]),
    }


@pytest.mark.parametrize("bad", [math.nan, math.inf, -math.inf])
@pytest.mark.parametrize("routine, position, element", [
    ("getresinproperties", 0, 0),        # set A's modulus
    ("getresinproperties", 0, 9),        # set B's temperature
    ("getresinproperties", 0, 24),       # a constant of the temperature law
    ("getresinproperties", 1, None),     # held at a set beyond the set temperatures
    ("getresinplasticproperties", 0, 0),  # an infinite reference modulus scaled Ec and G to 0
    ("getresinplasticproperties", 1, None),
    ("getresinplasticproperties", 2, None),
    ("getresinorthotropicproperties", 0, 1),
    ("getresinorthotropicproperties", 1, None),
    ("getresinorthotropicproperties", 4, 0),
    ("getresinorthotropicproperties", 4, 5),
    ("getresinorthotropicproperties", 6, None),  # a NaN d is a point not failed
])
def test_inputs_not_finite_are_refused(flow_curves, softening_curves, routine, position, element, bad):
    native, args, names = resin_calls()[routine]
    assert np.all(np.isfinite(getattr(rs, routine)(*args))) and recorded()[0] == 0
    if element is None:
        args[position] = bad
    else:
        args[position][element] = bad
    assert not np.any(getattr(rs, routine)(*args))
    assert recorded() == (-2, f"{names[position]} not finite in {native}.")
    assert _qwelta.errorhandling.errintv.tolist()[0] == (1 if element is None else element + 1)
