// Yield stress and hardening modulus from a tabulated hardening curve.
#pragma once

#include "core/native.hpp"

namespace qw {

// table(ntable, 2): column 1 the yield stress, column 2 the matching plastic
// strain, strictly increasing. Beyond the last strain the largest tabulated
// stress holds with zero modulus (ideal plasticity).
void GetHardeningFromTable(Real* yield, Real* gradient, const Real* strain, const Real* table,
                           const Int* ntable);

}  // namespace qw
