// Permanent indentation (dent depth a0) left in a laminate after an impact.
#pragma once

#include "core/native.hpp"

namespace qw {

// a0 = 0.0009 delarea tges^-0.81 from the total thickness and the delaminated area;
// records -2 and returns 0 for a thickness that is not positive.
void PIOrvane(Real* a0, const Real* tges, const Real* delarea);
// The three depth laws below take indentation depths amax and acr that are
// finite and not negative; for others they record -2 and return 0 in every
// result.
//
// With lbnds false: a1 = -1, a0 = (1 - kcce)(amax - acr) when llesscrit and
// amax > acr; with lbnds true the coefficient is 0.667 and a1 = amax - acr.
void PISuresh(Real* a0, Real* a1, const Real* amax, const Real* acr, const Real* kcce, const Logical* lbnds,
              const Logical* llesscrit);
// a0 = amax (1 - (acr/amax)^0.4) beyond the critical indentation, else 0.
void PITanSunNonLinear(Real* a0, const Real* amax, const Real* acr);
// a0 = (amax - acr) ksc beyond the critical indentation, else 0.
void PITanSunLinear(Real* a0, const Real* amax, const Real* acr, const Real* ksc);

}  // namespace qw
