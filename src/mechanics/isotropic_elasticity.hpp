// The Poisson ratio of an isotropic elastic body: with -1 < nu < 0.5 (and a
// positive modulus) its bulk and shear moduli are positive and its stiffness
// positive definite; nu = 0.5 and nu = -1 make the stiffness singular.
#pragma once

#include "core/native.hpp"

namespace qw {

// False for a ratio outside -1 < nu < 0.5, not-a-number included.
inline bool admissible_poisson_ratio(Real nu) { return nu > -1.0 && nu < 0.5; }

}  // namespace qw
