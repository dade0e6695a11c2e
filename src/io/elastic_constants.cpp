#include "io/elastic_constants.hpp"

#include <algorithm>
#include <cmath>

#include "mechanics/lamina_stiffness.hpp"
#include "numerics/linalg.hpp"

namespace qw {

bool positive_definite_stiffness(const Real* nye) {
  const auto finite = [](Real v) { return std::isfinite(v); };
  if (!std::all_of(nye, nye + 9, finite)) return false;
  static const Int six = 6;
  Real c[36], factor[36];
  GetNyeStiffnessMatrix(c, nye, &six, nullptr);
  // A compliance near singular gives entries that overflow; those fail here.
  if (!std::all_of(c, c + 36, finite)) return false;
  CholeskyFactorization(c, factor, &six);
  return factor[0] != kCholeskyFailed;
}

}  // namespace qw
