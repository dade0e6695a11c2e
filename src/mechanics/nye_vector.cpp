#include "mechanics/nye_vector.hpp"

#include <algorithm>

namespace qw {

Vec<6> NyeFromReduced(const Real* v, Int n) {
  Vec<6> s;
  if (n == 3) {
    s(1) = v[0], s(2) = v[1], s(4) = v[2];
  } else if (n == 4) {
    s(1) = v[0], s(2) = v[1], s(3) = v[2], s(4) = v[3];
  } else {
    // A vector shorter than the full Nye vector is read no further than its end.
    std::copy_n(v, std::clamp<Int>(n, 0, 6), s.data());
  }
  return s;
}

}  // namespace qw
