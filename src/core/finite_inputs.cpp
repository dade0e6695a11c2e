/*
 * Scans each named input, scalar or array, stops at the first value that is not finite, and
 * records an error naming that input and, for an array, its entry.
 */
#include "core/finite_inputs.hpp"

#include <cmath>
#include <string>

#include "core/error_record.hpp"

namespace qw {

bool inputs_finite(std::string_view routine, std::initializer_list<RealInput> inputs) {
  for (const RealInput& input : inputs) {
    if (!input.values) continue;
    const Long count = input.count == kScalarInput ? 1 : input.count;
    for (Long i = 0; i < count; ++i) {
      if (std::isfinite(input.values[i])) continue;
      std::string what = "Non-finite " + std::string(input.name);
      // Entries are reported counted from 1: values[0] of input x reads as x(1).
      if (input.count != kScalarInput) what += "(" + std::to_string(i + 1) + ")";
      record_error(kError, what, " in " + std::string(routine) + ".");
      return false;
    }
  }
  return true;
}

}  // namespace qw
