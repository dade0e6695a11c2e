// Least-squares polynomial fitting of tabulated data.
#pragma once

#include "core/native.hpp"

namespace qw {

// c(1..d+1) = polynomialfitting(vx(:), vy(size(vx)), d): the coefficients, in
// ascending powers, of the least-squares polynomial of degree d, to the
// accuracy the data's own conditioning allows (solved on the abscissas mapped
// onto [-1, 1], then written in powers of x). Abscissas that do not determine
// the d + 1 coefficients (fewer of them distinct, to working precision) and
// abscissas that are not finite are refused (-2, zeros).
void polynomialfitting(Real* c, const Real* vx, const Real* vy, const Int* d, const Int* nvx);

}  // namespace qw
