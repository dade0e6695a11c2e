// Clamping and cyclic wrapping of numbers.
#pragma once

#include "core/native.hpp"

namespace qw {

// xup when x > xup, else xlow when x < xlow, else x (upper bound tested first).
// fLimit records error -2 and gives 0 for an x or a bound that is not finite.
Real fLimit(const Real* x, const Real* xlow, const Real* xup);
Int iLimit(const Int* x, const Int* xlow, const Int* xup);

// x modulo xmod with the sign of xmod, a zero remainder replaced by xmod
// (1..xmod for positive xmod); 0 when xmod is 0.
Int mLimit(const Int* x, const Int* xmod);

}  // namespace qw
