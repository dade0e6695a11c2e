// Machine constants of the cubic Hermite package.
#pragma once

#include "core/native.hpp"

namespace qw {

// Integer constants 1 to 16 (units, integer and floating-point model).
Int i1mach(const Int* i);
// Double-precision constants 1 to 5: smallest and largest magnitude, smallest
// and largest relative spacing, log10 of the base.
Real d1mach(const Int* i);
// The same in single precision.
float r1mach(const Int* i);

}  // namespace qw
