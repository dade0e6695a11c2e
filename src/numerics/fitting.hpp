// Least-squares polynomial fitting of tabulated data.
#pragma once

#include "core/native.hpp"

namespace qw {

// c(1..d+1) = polynomialfitting(vx(:), vy(size(vx)), d): the coefficients, in
// ascending powers, of the least-squares polynomial of degree d, from the
// normal equations. A singular normal matrix records level -2.
void polynomialfitting(Real* c, const Real* vx, const Real* vy, const Int* d, const Int* nvx);

}  // namespace qw
