// Cubic equations in closed form, and the arc-length integrand.
#pragma once

#include "core/native.hpp"

namespace qw {

// Real cube root: 0 for 0, sign(a) |a|^(1/3) otherwise.
Real cuberoot(const Real* a);

// Roots of t^3 + p t + q = 0: one real root (Cardano) repeated three times, or
// three real roots (trigonometric method) in ascending order. Where the
// discriminant is zero to within the rounding of its terms, the simple and
// the double root (twice) in ascending order.
void SpecialCase(const Real* p, const Real* q, Real* xx1, Real* xx2, Real* xx3);

// Roots of a x^3 + b x^2 + c x + d = 0 through the depressed form. A zero a or
// a coefficient that is not finite is refused (error -2, roots 0).
void Solution3PE(const Real* a, const Real* b, const Real* c, const Real* d, Real* x1, Real* x2,
                 Real* x3);

// sqrt(1 + dy^2).
Real partialcurvelength(const Real* dy);

}  // namespace qw
