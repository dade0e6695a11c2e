// Whether a material's nine elastic constants describe an elastic body: the
// test the card readers apply to the constants they store.
#pragma once

#include "core/native.hpp"

namespace qw {

// True when the constants (E1, E2, E3, nu12, nu13, nu23, G12, G13, G23) are
// finite and the 6 x 6 three-dimensional orthotropic stiffness they give is
// finite and positive definite. A plane-stress test would pass a ratio nu23
// above 1 or a negative G23; the 3D stiffness does not.
bool positive_definite_stiffness(const Real* nye);

}  // namespace qw
