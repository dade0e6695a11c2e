/*
 * Binds Eshelby-tensor, concentration-tensor and phase-compliance routines as
 * micromechanic_inclusion, the first table of micromechanic.cpp's namespace. The tensors are 6x6.
 * et from geteshelbytensor matches the et input of getstrainconcentrationtensor. The s from
 * getvoigtcompliancematrix matches the input of getengconstsfromcompliancematrix.
 */
#include "python/binding.hpp"
#include "mechanics/eshelby.hpp"
#include "mechanics/phase_compliance.hpp"

namespace qw::py {

// getphasereduction writes two outputs, sf and sm. It takes the same vvoid, vint, interprops and
// voidtype defaults as the homogenisation options. c_m defaults to 0 in geteshelbytensor.
static const RoutineDef defs[] = {
    QW_ROUTINE("geteshelbytensor",
               "et: out d(6,6); incltype: i; inclratio: d; nu_m: d; c_m: d(6,6) = 0", GetEshelbyTensor),
    QW_ROUTINE("getstrainconcentrationtensor",
               "a: out d(6,6); et: d(6,6); cinc: d(6,6); cm: d(6,6); vinc: d; atype: i = 0",
               GetStrainConcentrationTensor),
    QW_ROUTINE("getaveragescfromdualequation",
               "sc: out d(6,6); bainc: d(6,6); scinc: d(6,6); scm: d(6,6); vinc: d",
               GetAverageSCFromDualEquation),
    QW_ROUTINE("getvoigtcompliancematrix", "s: out d(6,6); props: d(5)", GetVoigtComplianceMatrix),
    QW_ROUTINE("getengconstsfromcompliancematrix", "eng: out d(9); s: d(6,6)",
               GetEngConstsFromComplianceMatrix),
    QW_ROUTINE("getfiberbundlecompliancematrix",
               "sfb: out d(6,6); sf: d(6,6); sinter: d(6,6); vf: d; vinter: d",
               GetFiberBundleComplianceMatrix),
    QW_ROUTINE("getporousresincompliancematrix",
               "spm: out d(6,6); sm: d(6,6); vv: d {porosity, 0 <= vv < 1}; voidtype: i",
               GetPorousResinComplianceMatrix),
    QW_ROUTINE("getphasereduction",
               "sf: out d(6,6); sm: out d(6,6); fiberprops: d(5); matrixprops: d(2); vf: d; "
               "vvoid: d = 0 {porosity of the resin, 0 <= vvoid < 1}; vint: d = 0; interprops: d(2) = (0, 0); "
               "voidtype: i = 0",
               GetPhaseReduction),
};

extern const RoutineTable micromechanic_inclusion{defs};

}  // namespace qw::py
