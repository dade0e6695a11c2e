// Declarations of the numerical-library entries the mechanics calls, standing
// in until their own headers are on the main line.
#pragma once

#include "core/native.hpp"

namespace qw {

void GetRotationMatrix(Real* trot, const Real* n, const Real* alpha_r);
void GetTransformationMatrix(Real* tbase, const Real* nx, const Real* ny, const Real* nz);

void CentralStepDerivative(Real* derivative, const Real* y, const Real* x, const Int* n);
void linearinterpolation(Real* result, const Real* x, const Real* y, const Real* p, const Int* nx, const Int* np);

}  // namespace qw
