// Scalar helpers that recur across the library: the square of a value and
// the nearest integer of a real.
#pragma once

#include <cmath>
#include <limits>

#include "core/native.hpp"

namespace qw {

// x * x, so that a formula of squares reads as written.
constexpr Real square(Real x) { return x * x; }

// The nearest whole number of x as an integer; halves round away from zero
// (2.5 gives 3, -2.5 gives -3). A value beyond the integer range gives the
// nearest end of the range, a value that is not a number gives 0.
inline Int nearest_int(Real x) {
  const Real r = std::round(x);
  if (!(r > std::numeric_limits<Int>::min())) return std::isnan(r) ? 0 : std::numeric_limits<Int>::min();
  if (!(r < std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
  return static_cast<Int>(r);
}

}  // namespace qw
