"""Volume fractions of the micromechanics are shares of one volume: every scheme, closed form and inclusion
routine refuses a fraction outside [0, 1] (a percentage, a negative share, NaN or an infinity) and fractions
that add up to more than 1, with error -2 naming the routine and the argument and zero results, instead of
clamping them into constants that look valid. Fractions on the edges of the range are computed as before.
The porosity of the resin (`vvoid`, `vv`) is the void share of the resin alone: it lies in [0, 1) and does
not add to the fibre and interphase shares."""
import math

import numpy as np
import pytest

import _qwelta
from mechanics_support import recorded
from micromechanics_support import (FIBRE, RESIN, bulk, fibre_constants, isotropic_compliance,
                                    isotropic_stiffness, matrix_constants, shear_modulus, sphere_eshelby)

mm = _qwelta.micromechanic

EF1, EF2, GF12, GF23, NUF12 = FIBRE
EM, NUM = RESIN
GM = shear_modulus(EM, NUM)
FIBRE4 = np.array([EF1, EF2, GF12, NUF12])
MATRIX4 = np.array([EM, EM, GM, NUM])
STRENGTHS = np.array([3500.0, 1000.0, 60.0, 90.0])

# Stiffnesses of an isotropic inclusion in the resin, for the inclusion routines.
CI, CM = isotropic_stiffness(72e3, 0.22), isotropic_stiffness(*RESIN)
SI, SM = np.linalg.inv(CI), np.linalg.inv(CM)
SPHERE = sphere_eshelby(NUM)
BRIDGE = np.diag([EM / EF1, 0.6, 0.6, 0.6, 0.55, 0.55])
MATRIX5 = [EM, GM, 1000.0, 60.0, 90.0]


def scheme(name):
    def call(vf, vvoid=0.0, vint=0.0):
        if name == "hashinshtrikman":
            return mm.hashinshtrikman(FIBRE, RESIN, vf, 0, vvoid=vvoid, vint=vint)
        return getattr(mm, name)(FIBRE, RESIN, vf, vvoid=vvoid, vint=vint)
    return call


def closed_form(name, fibre=FIBRE4):
    return lambda vf: getattr(mm, name)(fibre, RESIN, vf)


def with_strengths(name):
    return lambda vf, vvoid=0.0, vint=0.0: getattr(mm, name)(FIBRE, RESIN, vf, vvoid=vvoid, vint=vint,
                                                             strengthprops=STRENGTHS)


# Puck's formulas at vf = 1: E2 = E'(1 + 0.85)/(E'/E_f2), G12 = G_m (1 + 0.4)/(G_m/G_f12).
PUCK_FULL = np.array([EF1, 1.85 * EF2, 1.4 * GF12, NUF12])
# The cell model without fibre: each modulus is the matrix's (e = 0 in the cell formula).
LTH_EMPTY = np.array([EM, EM, GM, GM, NUM])

SCHEME_FRACTIONS = ("vf", "vint", "vvoid")
SHARES = ("vf", "vint")   # of the ply; the porosity vvoid is a share of the resin alone
POROSITIES = ("vvoid", "vv")

# routine as it names itself: (call taking the fractions by keyword, fraction arguments, arguments whose sum
# is bounded, and valid neighbours: (fractions, independent result or None where only the acceptance is
# checked)).
ROUTINES = {
    # (the dilute estimate of a full bundle lies far outside the bounds and is refused for that)
    **{routine: (scheme(name), SCHEME_FRACTIONS, SHARES,
                 [(dict(vf=0.0), matrix_constants(*RESIN)),
                  (dict(vf=0.75, vint=0.25) if name != "dilute" else dict(vf=0.15, vint=0.05, vvoid=0.8), None)]
                 + ([(dict(vf=1.0), fibre_constants(FIBRE))] if full else []))
       for routine, name, full in [("Dilute", "dilute", False), ("MoriTanaka", "moritanaka", True),
                                   ("Chow", "chow", True), ("Lielens", "lielens", True), ("Mura", "mura", True),
                                   ("HashinShtrikman", "hashinshtrikman", True), ("CSCS", "cscs", False),
                                   ("Reuss", "reuss", True), ("Voigt", "voigt", True)]},
    **{routine: (with_strengths(name), SCHEME_FRACTIONS, SHARES,
                 [(dict(vf=0.0), None), (dict(vf=1.0), None), (dict(vf=0.5, vint=0.25, vvoid=0.25), None)])
       for routine, name in [("Huang", "huang"), ("Cumulative", "cumulative")]},
    "GetPhaseReduction": (lambda vf, vvoid=0.0, vint=0.0: mm.getphasereduction(FIBRE, RESIN, vf, vvoid, vint),
                          SCHEME_FRACTIONS, SHARES,
                          [(dict(vf=1.0), (mm.getvoigtcompliancematrix(FIBRE), isotropic_compliance(*RESIN))),
                           (dict(vf=0.5, vint=0.25, vvoid=0.25), None)]),
    "GetFiberBundleComplianceMatrix": (
        lambda vf, vinter: mm.getfiberbundlecompliancematrix(SI, SM, vf, vinter), ("vf", "vinter"),
        ("vf", "vinter"), [(dict(vf=1.0, vinter=0.0), SI), (dict(vf=0.0, vinter=1.0), SM)]),
    "GetPorousResinComplianceMatrix": (lambda vv: mm.getporousresincompliancematrix(SM, vv, 0), ("vv",), (),
                                       [(dict(vv=0.0), SM), (dict(vv=0.5), None), (dict(vv=1.0 - 2.0**-53), None)]),
    "GetStrainConcentrationTensor": (
        lambda vinc: mm.getstrainconcentrationtensor(SPHERE, CI, CM, vinc, 3), ("vinc",), (),
        # Mori-Tanaka without inclusions is the dilute tensor [I + E Sm (Ci - Cm)]^-1; with nothing else, I
        [(dict(vinc=0.0), np.linalg.inv(np.eye(6) + SPHERE @ SM @ (CI - CM))), (dict(vinc=1.0), np.eye(6))]),
    "GetAverageSCFromDualEquation": (lambda vinc: mm.getaveragescfromdualequation(np.eye(6), SI, SM, vinc),
                                     ("vinc",), (), [(dict(vinc=0.0), SM), (dict(vinc=1.0), SI)]),
    "GetUDStrengthFromBridgingMatrix": (
        lambda vf: mm.getudstrengthfrombridgingmatrix(BRIDGE, [EF1, EF2, GF12, 3500.0], MATRIX5, vf), ("vf",), (),
        [(dict(vf=1.0), None), (dict(vf=0.0), None)]),
    "GeneralizedMoriTanaka": (
        lambda vinc1, vinc2: mm.generalizedmoritanaka(np.dstack([CI, CI]), np.dstack([SPHERE, SPHERE]),
                                                      [vinc1, vinc2], CM),
        ("vinc1", "vinc2"), ("vinc1", "vinc2"),
        [(dict(vinc1=0.0, vinc2=0.0), CM), (dict(vinc1=0.25, vinc2=0.75), CI)]),
    **{routine: (closed_form(name), ("vf",), (), [(dict(vf=0.0), MATRIX4), (dict(vf=1.0), FIBRE4)])
       for routine, name in [("RuleOfMixture", "ruleofmixture"), ("Chamis", "chamis"),
                             ("HopkinsChamis", "hopkinschamis"), ("HalpinTsai", "halpintsai"),
                             ("Abolinsh", "abolinsh")]},
    "Puck": (closed_form("puck"), ("vf",), (),
             [(dict(vf=0.0), [EM, EM / (1 - NUM**2), GM, NUM]), (dict(vf=1.0), PUCK_FULL)]),
    "Krimmer": (lambda vf: mm.krimmer([140e3, 9e3, 0.3], FIBRE, RESIN, vf), ("vf",), (),
                [(dict(vf=0.0), None), (dict(vf=1.0), None)]),
    "LTH": (lambda vf: mm.lth(FIBRE, RESIN, vf, 1, 0), ("vf",), (),
            [(dict(vf=0.0), LTH_EMPTY), (dict(vf=1.0), None)]),
}

# A percentage, shares just outside either end and values that are no finite number.
BAD = [50.0, 1.0 + 2.0**-52, -1e-300, math.nan, math.inf]


def baseline(routine):
    """Valid fractions for every argument: 0, except a fibre share of 0.3 where it is the first argument."""
    names = ROUTINES[routine][1]
    return {name: (0.3 if k == 0 else 0.0) for k, name in enumerate(names)}


def flat(result):
    parts = result if isinstance(result, tuple) else (result,)
    return np.concatenate([np.ravel(p) for p in parts])


def message_name(argument):
    # the array of the generalised scheme names its entries
    return {"vinc1": "vinc(1)", "vinc2": "vinc(2)"}.get(argument, argument)


REFUSALS = [(routine, argument, bad) for routine, entry in ROUTINES.items() for argument in entry[1] for bad in BAD]


@pytest.mark.parametrize("routine, argument, bad", REFUSALS)
def test_fraction_outside_the_unit_range_is_refused(routine, argument, bad):
    call = ROUTINES[routine][0]
    result = flat(call(**{**baseline(routine), argument: bad}))
    assert not result.any()
    if argument in POROSITIES:
        assert recorded() == (-2, f"Porosity {argument} not within [0, 1) in {routine}")
    else:
        assert recorded() == (-2, f"Volume fraction {message_name(argument)} not within [0, 1] in {routine}")


POROUS = [routine for routine, entry in ROUTINES.items() if set(entry[1]) & set(POROSITIES)]


@pytest.mark.parametrize("routine", POROUS)
def test_a_resin_that_is_all_void_is_refused(routine):
    # a porosity of 1 leaves the resin no stiffness: its compliance was the inverse of a zero matrix
    argument = next(a for a in ROUTINES[routine][1] if a in POROSITIES)
    assert not flat(ROUTINES[routine][0](**{**baseline(routine), argument: 1.0})).any()
    assert recorded() == (-2, f"Porosity {argument} not within [0, 1) in {routine}")


SUMMED = [routine for routine, entry in ROUTINES.items() if entry[2]]


@pytest.mark.parametrize("routine", SUMMED)
def test_fractions_adding_up_to_more_than_one_are_refused(routine):
    call, _, summed, _ = ROUTINES[routine]
    # each fraction valid, together a little above 1
    fractions = {name: share for name, share in zip(summed, [0.6, 0.3, 0.2][:len(summed) - 1] + [0.45])}
    assert not flat(call(**fractions)).any()
    names = " + ".join(message_name(n) for n in summed)
    if routine == "GeneralizedMoriTanaka":
        names = "vinc"
    assert recorded() == (-2, f"Volume fractions {names} above 1 in {routine}")


NEIGHBOURS = [(routine, fractions, expected) for routine, entry in ROUTINES.items()
              for fractions, expected in entry[3]]


@pytest.mark.parametrize("routine, fractions, expected", NEIGHBOURS,
                         ids=[f"{r}-{'-'.join(f'{k}={v}' for k, v in f.items())}" for r, f, _ in NEIGHBOURS])
def test_fractions_on_the_edges_of_the_range_are_computed(routine, fractions, expected):
    result = ROUTINES[routine][0](**{**baseline(routine), **fractions})
    assert recorded()[0] == 0
    values = flat(result)
    assert np.isfinite(values).all() and values.any()
    if expected is not None:
        expected = flat(tuple(expected)) if isinstance(expected, tuple) else np.ravel(expected)
        np.testing.assert_allclose(values, expected, rtol=1e-10, atol=1e-12 * np.abs(expected).max())


def porous_resin(e, nu, p):
    """(E, nu) of a resin with the share p of spherical voids: Mori-Tanaka, the upper Hashin-Shtrikman bound
    of a porous solid."""
    k, g = bulk(e, nu), shear_modulus(e, nu)
    kp = k * (1 - p) * 4 * g / (4 * g + 3 * p * k)
    gp = g * (1 - p) / (1 + p * (6 * k + 12 * g) / (9 * k + 8 * g))
    return 9 * kp * gp / (3 * kp + gp), (3 * kp - 2 * gp) / (2 * (3 * kp + gp))


@pytest.mark.parametrize("vf, vvoid", [(0.0, 0.5), (0.6, 0.5), (0.5, 0.5), (0.7, 0.9)])
def test_the_porosity_is_the_void_share_of_the_resin(vf, vvoid):
    # vf + vvoid above 1 was refused as fractions of one volume; the phase reduction makes the resin porous
    # by its own void share, and the fibre keeps its share of the ply
    porous = porous_resin(*RESIN, vvoid)
    sf, sm = mm.getphasereduction(FIBRE, RESIN, vf, vvoid)
    assert recorded()[0] == 0
    np.testing.assert_allclose(sm, isotropic_compliance(*porous), rtol=1e-10, atol=1e-14 / RESIN[0])
    np.testing.assert_allclose(mm.moritanaka(FIBRE, RESIN, vf, vvoid=vvoid), mm.moritanaka(FIBRE, porous, vf),
                               rtol=1e-9)
    assert recorded()[0] == 0


def test_a_percentage_no_longer_reads_as_the_fibre():
    # a fibre fraction of 50 (meant as 50 %) gave the fibre's own constants without a word
    assert not mm.moritanaka(FIBRE, RESIN, 50.0).any()
    assert recorded() == (-2, "Volume fraction vf not within [0, 1] in MoriTanaka")
    np.testing.assert_allclose(mm.moritanaka(FIBRE, RESIN, 0.5)[0], 0.5 * EF1 + 0.5 * EM, rtol=2e-3)
