// Strain measures of a deformation gradient F (3 x 3).
#pragma once

#include "core/native.hpp"

namespace qw {

void GetSmallStrain(Real* small, const Real* dfgrd);      // (F + F^T)/2 - I
void GetGreenStrain(Real* green, const Real* dfgrd);      // (F^T F - I)/2
void GetAlmansiStrain(Real* almansi, const Real* dfgrd);  // (I - (F F^T)^-1)/2

}  // namespace qw
