"""A real input that is not finite is refused by the ply, laminate and
micromechanics routines whose formulas would have hidden it: an infinite
stiffness inverted to 0, a ratio with an infinite term taken as 0 or 1, a NaN
passed over by a comparison, a clamp or a branch. Each routine records -2
"<argument> not finite in <Routine>." with the value's place in the argument
as first integer, and returns zeros."""
import numpy as np
import pytest

import _qwelta
from laminate_support import section_points, stack
from mechanics_support import KS_PLY, recorded
from micromechanics_support import FIBRE, RESIN, isotropic_compliance, isotropic_stiffness

la, lam, mm = _qwelta.lamina, _qwelta.laminate, _qwelta.micromechanic
eh = _qwelta.errorhandling

# (E1, E2, G12, nu12) of a closed-form fibre; (E_l, E_lt, nu_lt) of a measured ply.
FIBRE4 = np.array([230e3, 15e3, 24e3, 0.2])
PLY = np.array([140e3, 9e3, 0.3])
A = np.array([[1e5, 3e3, 0.0], [3e3, 1e4, 0.0], [0.0, 0.0, 5e3]])
B = np.array([[1e2, 0.0, 0.0], [0.0, -1e2, 0.0], [0.0, 0.0, 0.0]])
D = A * 1e-2
Q = np.array([[140e3, 3e3, 0.0], [3e3, 9e3, 0.0], [0.0, 0.0, 5e3]])
STIFF = isotropic_stiffness(3.5e3, 0.35)
PLIES = stack([0.0, 45.0, 90.0])
Z = section_points(PLIES[2])
COUNTS = np.full(3, 2, np.int32)
CURVED = lam.getarbitrarylaminateintegral(1.0, PLIES[0], PLIES[1], Z, COUNTS)
TABLE = np.array([[100.0, 0.0], [150.0, 0.01], [180.0, 0.03]])  # stress, plastic strain
ESHELBY = mm.geteshelbytensor(1, 1.0, 0.35)
BRIDGING = np.diag([0.02, 0.4, 0.4, 0.4, 0.3, 0.3])
STRENGTHS = np.array([3500.0, 500.0, 60.0, 90.0])  # fibre strength, matrix E_t, yield, ultimate


def linear_law(stress, strain, props, ntens, ndi, nprops):
    stress[:] = Q @ strain


def tangent(stress1, stress0, dstrain, h, tgref):
    """The complex-step tangent of a linear law, with a reference that does not reproduce the stresses."""
    return _qwelta.elasticity.getnumericaltangent(linear_law, np.zeros(1), stress1, stress0, dstrain, 2, 0,
                                                  tgref=tgref, h=h, nmflag=1)


TANGENT = (np.array([1.0, 2.0, 3.0]), np.zeros(3), np.array([1e-3, -2e-3, 5e-4]), 1e-8, 2.0 * Q)


def layers(n):
    return np.repeat(STIFF[:, :, None], n, axis=2)


# routine, its call, the finite arguments of a valid call, the argument made
# non-finite (its name, position and flat index in Fortran order).
CASES = [
    ("GetNyeComplianceMatrix", la.getnyecompliancematrix, (KS_PLY, 6), "props", 0, 0),
    ("GetNyeComplianceMatrix", la.getnyecompliancematrix, (KS_PLY, 3), "props", 0, 6),
    ("GetReducedNyeStiffnessMatrix", la.getreducednyestiffnessmatrix, (STIFF, 2), "c", 0, 0),
    ("GetTrescaStress", la.gettrescastress, (np.array([3.0, 1.0, -2.0]),), "principals", 0, 2),
    ("GetRankineStress", la.getrankinestress, (np.array([3.0, 1.0, -2.0]),), "principals", 0, 0),
    ("GetRankineStress", la.getrankinestress, (np.array([3.0, 1.0, -2.0]),), "principals", 0, 2),
    ("GetPhiMeasuredFromXZPlane", la.getphimeasuredfromxzplane, (0.5, 1), "phixy", 0, 0),
    ("GetHardeningFromTable", la.gethardeningfromtable, (0.05, TABLE), "strain", 0, 0),
    ("GetHardeningFromTable", la.gethardeningfromtable, (0.05, TABLE), "table", 1, 0),
    ("GetHardeningFromTable", la.gethardeningfromtable, (0.02, TABLE), "table", 1, 5),
    ("GetMatParamByCurveFitting", la.getmatparambycurvefitting, (1e3, 50.0, 10.0, 0.01, 0.002, 1), "eta", 1, 0),
    ("GetMatParamByCurveFitting", la.getmatparambycurvefitting, (1e3, 50.0, 10.0, 0.01, 0.002, 2), "strain0", 3, 0),
    ("GetMatParamByCurveFitting", la.getmatparambycurvefitting, (1e3, 50.0, 10.0, 0.01, 0.002, 2), "dstrain", 4, 0),
    ("GetMatParamByCurveFitting", la.getmatparambycurvefitting, (1e3, 1e-9, 10.0, 0.01, 0.0, 3), "stress0", 2, 0),
    ("GetABDTilde", lam.getabdtilde, (A, B, D), "a", 0, 0),
    ("GetABDTilde", lam.getabdtilde, (A, B, D), "d", 2, 8),
    ("GetReducedBendingStiffness", lam.getreducedbendingstiffness, (A, B, D), "a", 0, 4),
    ("GetArbitraryLaminateIntegral", lam.getarbitrarylaminateintegral, (2.0, *PLIES[:2], Z, COUNTS), "expo", 0, 0),
    ("GetPartialCDwithCurvature", lam.getpartialcdwithcurvature,
     (CURVED, *PLIES[:2], Z, COUNTS, 0.5, 0.2, 1), "ki", 5, 0),
    ("GetPartialCDwithCurvature", lam.getpartialcdwithcurvature,
     (CURVED, *PLIES[:2], Z, COUNTS, 0.5, 0.2, 0), "kj", 6, 0),
    ("GetChaiDelamFactors", lam.getchaidelamfactors, (Q, Q, 30.0, 0.2, 0.1, 3e3, 3.5e3, 5e3, 4e3), "qonu", 1, 4),
    ("GetChaiDelamFactors", lam.getchaidelamfactors, (Q, Q, 30.0, 0.2, 0.1, 3e3, 3.5e3, 5e3, 4e3), "plythicku", 4, 0),
    ("GetChaiDelamFactors", lam.getchaidelamfactors, (Q, Q, 30.0, 0.2, 0.1, 3e3, 3.5e3, 5e3, 4e3), "g23l", 5, 0),
    ("GetDecoupAngle", lam.getdecoupangle, stack([45.0, 0.0, 30.0]), "plyelastic", 0, 0),
    ("GetReussEffectiveStiffness", lam.getreusseffectivestiffness, (np.array([0.5, 0.5]), layers(2)),
     "rotatedstiffnessmatrices", 1, 71),
    ("GetShearCorrectFactors", lam.getshearcorrectfactors, (np.diag([4e8, 5e8]), *PLIES), "hlam", 0, 3),
    ("GetShearCorrectFactors", lam.getshearcorrectfactors, (np.diag([4e8, 5e8]), *PLIES), "plyelastic", 1, 10),
    ("Chamis", mm.chamis, (FIBRE4, RESIN, 0.6), "fiberprops", 0, 2),
    ("Chamis", mm.chamis, (np.r_[FIBRE[:4], 0.2, 0.0], RESIN, 0.6), "fiberprops", 0, 3),
    ("HopkinsChamis", mm.hopkinschamis, (FIBRE4, RESIN, 0.6), "fiberprops", 0, 2),
    ("Puck", mm.puck, (FIBRE4, RESIN, 0.6), "fiberprops", 0, 1),
    ("RuleOfMixture", mm.ruleofmixture, (FIBRE4, RESIN, 0.6), "matrixprops", 1, 0),
    ("HalpinTsai", mm.halpintsai, (FIBRE4, RESIN, 0.6), "fiberprops", 0, 2),
    ("Abolinsh", mm.abolinsh, (FIBRE4, RESIN, 0.6), "matrixprops", 1, 1),
    ("Foye", mm.foye, (PLY[[0, 2]], RESIN), "laminaprops", 0, 0),
    ("Krimmer", mm.krimmer, (PLY, FIBRE, RESIN, 0.6), "laminaprops", 0, 0),
    ("Krimmer", mm.krimmer, (PLY, FIBRE, RESIN, 0.6), "fiberprops", 1, 3),
    ("LTH", mm.lth, (FIBRE, RESIN, 0.6, 1, 1), "fiberprops", 0, 2),
    ("LTH", mm.lth, (FIBRE, RESIN, 0.6, 0, 0), "matrixprops", 1, 1),
    ("CSCS", lambda *a: mm.cscs(*a[:3], threshold=a[3]), (FIBRE, RESIN, 0.6, 1e-8), "threshold", 3, 0),
    ("Huang", lambda *a: mm.huang(*a[:3], strengthprops=a[3]), (FIBRE, RESIN, 0.6, STRENGTHS),
     "strengthprops", 3, 2),
    ("Cumulative", lambda *a: mm.cumulative(*a[:3], strengthprops=a[3]), (FIBRE, RESIN, 0.6, STRENGTHS),
     "strengthprops", 3, 3),
    ("GeneralizedMoriTanaka", mm.generalizedmoritanaka,
     (layers(2) * 20, np.repeat(ESHELBY[:, :, None], 2, axis=2), np.array([0.2, 0.3]), STIFF), "eshinc", 1, 71),
    ("GeneralizedMoriTanaka", mm.generalizedmoritanaka,
     (layers(2) * 20, np.repeat(ESHELBY[:, :, None], 2, axis=2), np.array([0.2, 0.3]), STIFF), "c0", 3, 0),
    ("GetEngConstsFromComplianceMatrix", mm.getengconstsfromcompliancematrix, (isotropic_compliance(*RESIN),),
     "s", 0, 35),
    ("GetFiberBundleComplianceMatrix", mm.getfiberbundlecompliancematrix,
     (isotropic_compliance(72e3, 0.22), isotropic_compliance(*RESIN), 0.5, 0.1), "sf", 0, 0),
    ("GetFiberBundleComplianceMatrix", mm.getfiberbundlecompliancematrix,
     (isotropic_compliance(72e3, 0.22), isotropic_compliance(*RESIN), 0.5, 0.1), "sinter", 1, 35),
    ("GetPhaseReduction", mm.getphasereduction, (FIBRE, RESIN, 0.6, 0.0, 0.05, np.array([10e3, 0.3])),
     "fiberprops", 0, 0),
    ("GetPhaseReduction", mm.getphasereduction, (FIBRE, RESIN, 0.6, 0.0, 0.05, np.array([10e3, 0.3])),
     "interprops", 5, 0),
    ("GetStrainConcentrationTensor", mm.getstrainconcentrationtensor,
     (ESHELBY, STIFF * 20, STIFF, 0.5, 3), "et", 0, 35),
    ("GetStrainConcentrationTensor", mm.getstrainconcentrationtensor,
     (ESHELBY, STIFF * 20, STIFF, 0.5, 0), "cm", 2, 0),
    ("GetUDStrengthFromBridgingMatrix", mm.getudstrengthfrombridgingmatrix,
     (BRIDGING, np.r_[FIBRE4[:3], 3500.0], np.r_[RESIN[0], 1.3e3, 500.0, 60.0, 90.0], 0.6), "fiberprops", 1, 3),
    ("GetUDStrengthFromBridgingMatrix", mm.getudstrengthfrombridgingmatrix,
     (BRIDGING, np.r_[FIBRE4[:3], 3500.0], np.r_[RESIN[0], 1.3e3, 500.0, 60.0, 90.0], 0.6), "matrixprops", 2, 4),
    ("GetVoigtComplianceMatrix", mm.getvoigtcompliancematrix, (FIBRE,), "props", 0, 2),
    ("GetGeneralizedNyeOnAxisSC", la.getgeneralizednyeonaxissc, (KS_PLY, 3, 1), "props", 0, 8),
    ("GetGeneralizedNyeOnAxisSC", la.getgeneralizednyeonaxissc, (KS_PLY, 6, 0), "props", 0, 4),
    ("Huang", lambda *a: mm.huang(*a[:3], cp=a[3]), (FIBRE, RESIN, 0.6, np.array([0.3, 0.6])), "cp", 3, 0),
    ("Huang", lambda *a: mm.huang(*a[:3], cp=a[3]), (FIBRE, RESIN, 0.6, np.array([0.3, 0.6])), "cp", 3, 1),
    ("GetNumericalTangent", tangent, TANGENT, "stress1", 0, 1),
    ("GetNumericalTangent", tangent, TANGENT, "stress0", 1, 2),
    ("GetNumericalTangent", tangent, TANGENT, "dstrain", 2, 0),
    ("GetNumericalTangent", tangent, TANGENT, "h", 3, 0),
    ("GetNumericalTangent", tangent, TANGENT, "tgref", 4, 4),
]


def outputs(result):
    """Every output of a call as one flat array."""
    parts = result if isinstance(result, tuple) else (result,)
    return np.concatenate([np.ravel(np.asarray(p, float)) for p in parts])


def with_value(args, position, index, bad):
    args = list(args)
    if np.ndim(args[position]) == 0:
        args[position] = bad
    else:
        a = np.array(args[position], float, order="F")
        a.reshape(-1, order="F")[index] = bad
        args[position] = a
    return args


@pytest.mark.parametrize("bad", [np.nan, np.inf, -np.inf], ids=["nan", "+inf", "-inf"])
@pytest.mark.parametrize("routine, call, args, name, position, index", CASES,
                         ids=[f"{c[0]}-{c[3]}[{c[5]}]" for c in CASES])
def test_a_non_finite_input_is_refused(record, routine, call, args, name, position, index, bad):
    valid = outputs(call(*args))
    assert int(record.errstat) == 0 and np.isfinite(valid).all() and valid.any()
    out = outputs(call(*with_value(args, position, index, bad)))
    assert recorded() == (-2, f"{name} not finite in {routine}.")
    assert int(np.asarray(record.errintv)[0]) == index + 1
    assert not out.any()


def test_a_finite_degenerate_phase_is_not_refused_on_the_way(record):
    """The refusal guards a routine's own arguments only: a fibre without
    transverse shear stiffness (G23 = 0, a finite input) has an infinite
    compliance, which the phase reduction coats with the interphase as
    before, instead of refusing it at the bundle's door. The coated fibre is
    softer in transverse shear than the one with its G23."""
    interphase = np.array([10e3, 0.3])
    soft = FIBRE.copy()
    soft[3] = 0.0
    sf_soft, _ = mm.getphasereduction(soft, RESIN, 0.6, 0.0, 0.05, interphase)
    assert int(record.errstat) == 0
    sf, _ = mm.getphasereduction(FIBRE, RESIN, 0.6, 0.0, 0.05, interphase)
    assert np.isfinite(sf_soft).all() and sf_soft[3, 3] > sf[3, 3]
