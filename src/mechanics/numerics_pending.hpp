// Declarations of the numerical-library entries the mechanics calls, standing
// in until their own headers are on the main line.
#pragma once

#include "core/native.hpp"

namespace qw {

void GetRotationMatrix(Real* trot, const Real* n, const Real* alpha_r);
void GetTransformationMatrix(Real* tbase, const Real* nx, const Real* ny, const Real* nz);

void CentralStepDerivative(Real* derivative, const Real* y, const Real* x, const Int* n);
void interp_linear(const Int* m, const Int* data_num, const Real* t_data, const Real* p_data,
                   const Int* interp_num, const Real* t_interp, Real* p_interp);

}  // namespace qw
