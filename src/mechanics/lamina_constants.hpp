// Expansion of the short forms of a ply's engineering constants.
#pragma once

#include "core/native.hpp"

namespace qw {

// nyeprops := (E1, E2, E3, nu12, nu13, nu23, G12, G13, G23) from 2 (isotropic),
// 5 (transversely isotropic) or 9 values.
void GetNyeProperties(Real* nyeprops, const Real* elastic, const Int* nelastic);

}  // namespace qw
