// Crushing of a sandwich core, evaluated at its upper, middle and lower
// positions; the crushing term counts only where the normal stress is not
// tensile, the shear terms everywhere. Each criterion is at least 1e-20.
#pragma once

#include "core/native.hpp"

namespace qw {

// tao* = (shear with x23, shear with x13) at each position.
void CCPetras(Real* rcc, const Real* s33u, const Real* s33m, const Real* s33l, const Real* taou,
              const Real* taom, const Real* taol, const Real* xc33, const Real* x13, const Real* x23);

void CCBesant(Real* rcc, const Real* s33u, const Real* s33m, const Real* s33l, const Real* taou,
              const Real* taom, const Real* taol, const Real* xc33, const Real* x13, const Real* x23,
              const Real* besantexponent);

}  // namespace qw
