// Scalar helpers that recur across the library.
#pragma once

#include "core/native.hpp"

namespace qw {

// x * x, so that a formula of squares reads as written.
constexpr Real square(Real x) { return x * x; }

}  // namespace qw
