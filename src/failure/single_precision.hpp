// Values as single precision holds them.
#pragma once

#include <cmath>
#include <limits>

#include "core/native.hpp"

namespace qw {

// x rounded to single precision and back; a magnitude beyond the single range
// becomes an infinity, as the hardware conversion gives it (the plain cast
// would be undefined there).
inline Real through_single(Real x) {
  constexpr Real kSingleOverflow = 3.4028235677973366e38;   // largest float plus half its spacing
  if (std::fabs(x) >= kSingleOverflow) return std::copysign(std::numeric_limits<Real>::infinity(), x);
  return static_cast<Real>(static_cast<float>(x));
}

}  // namespace qw
