"""What every fibre-matrix scheme refuses and what it keeps: phases that are no stiffness, incompressible
phases whose stiffness the scheme forms, and results that are no stiffness or lie more than 5 % outside the
Reuss and Voigt bounds are refused with error -2 naming the scheme and zero results; phases alike to
rounding are one material. The bounds are formed here from the phases with numpy."""
import numpy as np
import pytest

import _qwelta
from mechanics_support import recorded
from micromechanics_support import (FIBRE, GLASS, RESIN, compliance_of, hill_moduli, isotropic_compliance,
                                    isotropic_fibre, matrix_constants, shear_modulus)

mm = _qwelta.micromechanic

EM, NUM = RESIN
EPOXY_SOFT_FIBRE_NU = 0.2  # the fibre's Poisson ratio below the resin's: the cumulative scheme's pole

# Python name, the name the scheme records, and whether it returns strengths
SCHEMES = [("dilute", "Dilute"), ("moritanaka", "MoriTanaka"), ("chow", "Chow"), ("lielens", "Lielens"),
           ("mura", "Mura"), ("hs_lower", "HashinShtrikman"), ("hs_upper", "HashinShtrikman"),
           ("cscs", "CSCS"), ("reuss", "Reuss"), ("voigt", "Voigt"), ("huang", "Huang"),
           ("cumulative", "Cumulative")]
# schemes whose estimate lies within the bounds for any two phases: they keep every value
BOUNDED = {"moritanaka", "chow", "lielens", "mura", "hs_lower", "hs_upper", "reuss", "voigt", "huang"}


def run(name, fibre, matrix, vf, **kw):
    if name.startswith("hs_"):
        return mm.hashinshtrikman(fibre, matrix, vf, 0 if name == "hs_lower" else 1, **kw)
    return getattr(mm, name)(fibre, matrix, vf, **kw)


def refused_by_result(routine):
    return {f"No stiffness from {routine} for these phases",
            f"Result of {routine} more than 5% outside the Reuss-Voigt bounds"}


RATIOS = np.unique(np.concatenate([np.geomspace(0.01, 100.0, 33), np.linspace(0.5, 1.5, 41),
                                   [0.575, 1.0001, 1.001]]))


@pytest.mark.parametrize("vf", [0.3, 0.6])
@pytest.mark.parametrize("name, routine", SCHEMES)
def test_no_result_outside_the_bounds_is_returned(name, routine, vf):
    """An isotropic fibre from 1/100 to 100 times as stiff as the resin, close to it on a fine grid: every
    result returned is a stiffness within 5 % of the Reuss and Voigt values of each modulus; the rest is
    refused. The bounded schemes keep every value, within the bounds to rounding."""
    refused = []
    for ratio in RATIOS:
        fibre = isotropic_fibre(ratio * EM, EPOXY_SOFT_FIBRE_NU)
        _qwelta.errorhandling.rsxerr(1)
        res = run(name, fibre, RESIN, vf)
        level, message = recorded()
        if level == -2:
            # the poles of huang and cumulative name the fibre's moduli (and Poisson ratio) against the matrix's
            poles = {"huang": "Fibre's E1 and E2 equal the matrix's E in Huang: no bridging matrix.",
                     "cumulative": "Fibre's E1 equals the matrix's E, its nu12 not the matrix's nu, in Cumulative."}
            pole = name in poles and ratio == 1.0
            expected = {poles[name]} if pole else refused_by_result(routine)
            assert message in expected and not res.any()
            refused.append(ratio)
            continue
        assert level in (0, -1)  # the self-consistent iteration may note its round limit
        low, high = hill_moduli(fibre, RESIN, vf)
        moduli = res[:6]
        tight = name in BOUNDED and name != "huang"
        share = 1e-9 if tight else 0.05
        assert (moduli >= (1 - share) * low).all() and (moduli <= (1 + share) * high).all(), ratio
        assert np.linalg.eigvalsh(compliance_of(res[:9])).min() > 0
    if name == "huang":
        # where the phases' S11 agree exactly its bridging term (S12f - S12m)(B11 - B22)/(S11f - S11m) is 0/0,
        # with a limit that depends on the way there
        assert refused == [1.0]
    elif name in BOUNDED:
        assert refused == []


@pytest.mark.parametrize("ratio", [1.0001, 1.001, 0.575, 0.3, 0.1, 0.05])
def test_cumulative_near_its_pole_is_refused(ratio):
    """Unequal Poisson ratios: the cumulative scheme's strain concentration has a pole where the phases'
    S11 agree; near it E2 came back negative or far above the bounds, and NaN for soft fibres."""
    res = mm.cumulative(isotropic_fibre(ratio * EM, EPOXY_SOFT_FIBRE_NU), RESIN, 0.3)
    assert not res.any()
    assert recorded()[1] in refused_by_result("Cumulative")


def test_cumulative_of_a_fibre_as_stiff_as_the_resin_across_it_answers_its_limit():
    """An aramid-like fibre whose transverse modulus equals the resin's: its cell-model correction is 0/0
    (it gave NaN, then was refused); the scheme gives the limit, a stiffness within the bounds and midway
    between the values of a transverse modulus a little above and below the resin's."""
    aramid = np.array([124e3, EM, 2.9e3, 1.2e3, 0.36])
    res = mm.cumulative(aramid, RESIN, 0.6)
    assert recorded()[0] == 0
    low, high = hill_moduli(aramid, RESIN, 0.6)
    assert (res[:6] >= 0.95 * low).all() and (res[:6] <= 1.05 * high).all()
    assert np.linalg.eigvalsh(compliance_of(res[:9])).min() > 0
    up, down = (mm.cumulative(aramid * [1, 1 + h, 1, 1, 1], RESIN, 0.6)[:9] for h in (1e-6, -1e-6))
    np.testing.assert_allclose((up + down) / 2, res[:9], rtol=1e-11)


@pytest.mark.parametrize("vf", [0.0, 0.3, 0.7, 1.0])
@pytest.mark.parametrize("name, routine", SCHEMES)
def test_identical_phases_give_the_phase(name, routine, vf):
    """A fibre of the resin itself is the resin, in every scheme (the bridging schemes divided 0 by 0)."""
    res = run(name, isotropic_fibre(*RESIN), RESIN, vf)
    assert recorded()[0] == 0
    np.testing.assert_allclose(res[:9], matrix_constants(*RESIN), rtol=1e-13)


@pytest.mark.parametrize("name", ["huang", "cumulative"])
def test_one_material_fails_at_its_strength_in_tension(name):
    """Identical phases of one strength X, yielding at X: both carry the same stress and fail at X along
    and across the fibres."""
    x = 80.0
    res = getattr(mm, name)(isotropic_fibre(*RESIN), RESIN, 0.4, strengthprops=[x, 1000.0, x, x])
    assert recorded()[0] == 0
    np.testing.assert_allclose(res[9:11], [x, x], rtol=1e-14)


@pytest.mark.parametrize("name", ["huang", "cumulative"])
def test_phases_alike_to_rounding_are_one_material(name):
    """A fibre one part in 10^10 stiffer than the resin: the result is the resin to that accuracy."""
    res = getattr(mm, name)(isotropic_fibre(EM * (1 + 1e-10), NUM), RESIN, 0.5)
    assert recorded()[0] == 0
    np.testing.assert_allclose(res[:9], matrix_constants(*RESIN), rtol=1e-9)


G = shear_modulus(*GLASS)
# (argument, fibre, matrix, fault)
BAD_PHASES = [
    ("fiberprops", np.array([0.0, 0.0, G, G, 0.22]), RESIN, "no stiffness"),
    ("fiberprops", np.array([np.nan, *isotropic_fibre(*GLASS)[1:]]), RESIN, "not a number"),
    ("fiberprops", np.array([*FIBRE[:3], 0.0, FIBRE[4]]), RESIN, "G23 zero"),
    ("fiberprops", np.array([*FIBRE[:3], -FIBRE[3], FIBRE[4]]), RESIN, "G23 negative"),
    ("fiberprops", np.array([*FIBRE[:4], 5.0]), RESIN, "nu12 beyond the definite range"),
    ("matrixprops", FIBRE, np.array([0.0, NUM]), "no stiffness"),
    ("matrixprops", FIBRE, np.array([EM, 0.6]), "nu above 0.5"),
    ("matrixprops", FIBRE, np.array([EM, -1.0]), "nu of -1"),
    ("matrixprops", FIBRE, np.array([-EM, NUM]), "negative modulus"),
]


@pytest.mark.parametrize("argument, fibre, matrix, fault", BAD_PHASES, ids=[f"{a}-{f}" for a, *_, f in BAD_PHASES])
@pytest.mark.parametrize("name, routine", SCHEMES)
def test_phase_without_positive_definite_stiffness_is_refused(name, routine, argument, fibre, matrix, fault):
    res = run(name, fibre, matrix, 0.4)
    assert not res.any()
    assert recorded() == (-2, f"Stiffness of {argument} not positive definite in {routine}")


def written_out_compliance(e, nu):
    s = np.zeros((6, 6))
    s[:3, :3] = -nu / e
    s[np.arange(3), np.arange(3)] = 1 / e
    s[np.arange(3, 6), np.arange(3, 6)] = 2 * (1 + nu) / e
    return s


@pytest.mark.parametrize("name, routine", SCHEMES)
def test_incompressible_phase_is_refused_where_its_stiffness_is_formed(name, routine):
    """Glass in an incompressible resin. Every scheme of stiffnesses refuses the resin (Mori-Tanaka recorded
    a singular inverse with E2 -2.2, or nothing with E2 3780.9); the compliance average needs no stiffness
    and keeps it, as the mixture of the two compliances, unless voids make it form one."""
    matrix = np.array([2900.0, 0.5])
    fibre = isotropic_fibre(*GLASS)
    res = run(name, fibre, matrix, 0.35)
    if name != "reuss":
        assert not res.any()
        assert recorded() == (-2, f"Incompressible phase matrixprops in {routine}")
        return
    assert recorded()[0] == 0
    mixture = 0.35 * isotropic_compliance(*GLASS) + 0.65 * written_out_compliance(*matrix)
    moduli, poisson = 1 / np.diag(mixture), -mixture[0, 1] / mixture[0, 0]
    np.testing.assert_allclose(res, [*moduli, poisson, poisson, poisson], rtol=1e-13)
    assert not mm.reuss(fibre, matrix, 0.35, vvoid=0.05).any()
    assert recorded() == (-2, "Incompressible phase matrixprops in Reuss")


@pytest.mark.parametrize("name, routine", [("reuss", "Reuss"), ("moritanaka", "MoriTanaka")])
def test_incompressible_fibre_or_interphase_is_refused_where_the_bundle_forms_its_stiffness(name, routine):
    fibre = isotropic_fibre(GLASS[0], 0.5)
    assert not run(name, FIBRE, RESIN, 0.4, vint=0.05, interprops=[1000.0, 0.5]).any()
    assert recorded() == (-2, f"Incompressible phase interprops in {routine}")
    _qwelta.errorhandling.rsxerr(1)
    assert not run(name, fibre, RESIN, 0.4, vint=0.05).any()
    assert recorded() == (-2, f"Incompressible phase fiberprops in {routine}")
    _qwelta.errorhandling.rsxerr(1)
    # an interphase value that is not a number is refused, not replaced by the matrix's
    assert not run(name, FIBRE, RESIN, 0.4, vint=0.05, interprops=[np.nan, 0.3]).any()
    assert recorded() == (-2, f"Stiffness of interprops not positive definite in {routine}")
    _qwelta.errorhandling.rsxerr(1)
    # an interphase that is given but not there is not looked at
    run(name, FIBRE, RESIN, 0.4, interprops=[1000.0, 0.5])
    assert recorded()[0] == 0


@pytest.mark.parametrize("vf, vint", [(0.75, 0.25), (1.0, 0.0)])
def test_dilute_estimate_of_a_full_bundle_is_refused(vf, vint):
    """At a full inclusion fraction the dilute tensor still concentrates strain: not the fibre, far outside
    the bounds, which meet at the fibre bundle."""
    assert not mm.dilute(FIBRE, RESIN, vf, vint=vint).any()
    assert recorded()[1] in refused_by_result("Dilute")
