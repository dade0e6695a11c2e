// The Nye 6-vector (11, 22, 33, 12, 13, 23) of a stress or strain passed as a
// reduced vector of a point's components.
#pragma once

#include "core/native.hpp"
#include "core/small_matrix.hpp"

namespace qw {

// n = 3 reads (11, 22, 12), n = 4 (11, 22, 33, 12), any other count the Nye
// components in order, never more than n of them; missing components are 0.
Vec<6> NyeFromReduced(const Real* v, Int n);

}  // namespace qw
