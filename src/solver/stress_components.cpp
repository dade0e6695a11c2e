/*
 * Checks stress-component counts and, when they do not fit, records an error naming the routine;
 * callers then return zero stress and tangent through the zeroing helpers.
 */
#include "solver/stress_components.hpp"

#include <algorithm>
#include <string>

#include "core/error_record.hpp"

namespace qw {

bool stress_components_valid(Int ndi, Int nshr, Int ntens) {
  return ndi >= 1 && ndi <= 3 && nshr >= 0 && nshr <= 3 && ndi + nshr == ntens;
}

bool check_stress_components(Int ndi, Int nshr, Int ntens, std::string_view routine) {
  if (stress_components_valid(ndi, nshr, ntens)) return true;
  record_error(kError, "Unsupported stress components", " in " + std::string(routine) + ".", {ndi, nshr});
  return false;
}

bool check_stress_components(Int ndi, Int nshr, std::string_view routine) {
  // Ranges first: the sum of two arbitrary counts may overflow.
  const bool in_range = ndi >= 1 && ndi <= 3 && nshr >= 0 && nshr <= 3;
  // Out-of-range counts pass ntens 0, which the full check rejects since ndi is at least 1.
  return check_stress_components(ndi, nshr, in_range ? ndi + nshr : 0, routine);
}

void zero_values(Real* values, Int rows, Int cols) {
  // The Long product keeps rows times cols from overflowing Int.
  if (rows > 0 && cols > 0) std::fill_n(values, static_cast<Long>(rows) * cols, 0.0);
}

void zero_stress_and_tangent(Real* stress, Real* tangent, Int ntens) {
  zero_values(stress, ntens);
  zero_values(tangent, ntens, ntens);
}

}  // namespace qw
