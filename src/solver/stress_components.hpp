// The stress-component counts a material point is called with, checked once
// for every material point and adapter: a routine indexes its vectors and
// state variables by them, so counts that do not describe the arrays would
// read or write past them.
#pragma once

#include <string_view>

#include "core/native.hpp"

namespace qw {

// ndi direct components (1 to 3) come first, then nshr shear ones (0 to 3);
// ntens = ndi + nshr of them in all.
bool stress_components_valid(Int ndi, Int nshr, Int ntens);

// Checks the counts; when they do not fit, records "Unsupported stress
// components in <routine>." (level -2) and returns false, and the routine
// returns its outputs zero.
bool check_stress_components(Int ndi, Int nshr, Int ntens, std::string_view routine);
// The same where the vectors have ndi + nshr components by definition.
bool check_stress_components(Int ndi, Int nshr, std::string_view routine);

// Sets a rows x cols block of values to zero; nothing when a count is not
// positive.
void zero_values(Real* values, Int rows, Int cols = 1);

// The answer of a point that cannot be evaluated: stress (ntens) and tangent
// (ntens x ntens) zero.
void zero_stress_and_tangent(Real* stress, Real* tangent, Int ntens);

}  // namespace qw
