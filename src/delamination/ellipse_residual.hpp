// Residual and Jacobian of the total functional of the elliptical
// delamination: strain energy plus contact penalty (minus the lifting force
// while w is false).
#pragma once

#include "core/native.hpp"

namespace qw {

// fp(8) := GetF8 with the contact gradient added to entries 5..8;
// dfp(64) := GetdF8 with the contact Hessian added to rows and columns 5..8.
void GetFdF8(Real* fp, Real* dfp, const Real* vec, const Real* eps, const Real* g0, const Real* epsbucklin,
             const Real* a, const Real* b, const Real* kmd, const Real* abd, const Int* nk, const Logical* w);

}  // namespace qw
