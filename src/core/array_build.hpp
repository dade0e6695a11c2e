// Building, filling and reshaping arrays.
#pragma once

#include "core/native.hpp"

namespace qw {

void GetEyeMatrix(Real* a, const Int* k, const Int* n);
void GetIdentityMatrix(Real* a, const Int* n);
void VectorSplit(const Real* a, Real* b, const Int* k, const Int* n);

}  // namespace qw
