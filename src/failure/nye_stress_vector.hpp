// The Nye 6-vector (s11, s22, s33, s12, s13, s23) of a stress passed as a
// reduced vector, as the multi-mode criteria read it.
#pragma once

#include "core/native.hpp"
#include "core/small_matrix.hpp"

namespace qw {

// n = 3 reads (s11, s22, s12), n = 4 (s11, s22, s33, s12), any other count the
// Nye components in order, never more than n of them; missing components are 0.
Vec<6> NyeStressFromVector(const Real* v, Int n);

}  // namespace qw
