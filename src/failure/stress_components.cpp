#include "failure/stress_components.hpp"

#include <algorithm>

namespace qw {

std::array<Real, 6> NyeStressFromVector(const Real* v, Int n) {
  std::array<Real, 6> s{};
  if (n == 3) {
    s[0] = v[0], s[1] = v[1], s[3] = v[2];
  } else if (n == 4) {
    s[0] = v[0], s[1] = v[1], s[2] = v[2], s[3] = v[3];
  } else {
    // A vector shorter than the full Nye vector is read no further than its end.
    std::copy_n(v, std::clamp<Int>(n, 0, 6), s.begin());
  }
  return s;
}

}  // namespace qw
