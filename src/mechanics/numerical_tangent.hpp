// The tangent stiffness of a stress law by central differences or the
// complex step.
#pragma once

#include "core/native.hpp"
#include "mechanics/linear_stress_laws.hpp"

namespace qw {

// ddsdde(ntens, ntens). With nmflag 1 the law is called with complex vectors
// (it is then a ComplexStressLaw), otherwise with real ones. tgref, h and
// nmflag may be absent: no reference tangent, the relative perturbation
// 2^-26 max(dstrain) (1e-8 when 0), central differences.
void getnumericaltangent(Real* ddsdde, StressLaw getstressfromelasticity, const Real* props, const Real* stress1,
                         const Real* stress0, const Real* dstrain, const Int* ntens, const Int* ndi,
                         const Int* nprops, const Logical* istensor, const Real* tgref, const Real* h,
                         const Int* nmflag);

}  // namespace qw
