/*
 * Finds material points whose constants are all zero and answers them. has_no_material tests the
 * constants, elastic_constants_fault turns that test and an unsupported count into a fault text,
 * and fail_without_material records a fault and zeroes stress and tangent.
 */
#include "solver/missing_material.hpp"

#include <algorithm>
#include <string>

#include "core/error_record.hpp"
#include "solver/point_input_checks.hpp"

namespace qw {

bool has_no_material(const Real* constants, Int count) {
  // A negative count is taken as zero, so all_of sees an empty range and returns true.
  return std::all_of(constants, constants + std::max<Int>(count, 0), [](Real v) { return v == 0.0; });
}

std::string no_ply_material(Int ply, Int section) {
  return "No material data for ply " + std::to_string(ply) + " of section " + std::to_string(section);
}

std::string_view elastic_constants_fault(const Real* props, Int count) {
  if (has_no_material(props, count)) return kNoPropsMaterial;
  if (count != 2 && count != 5 && count != 9) return kUnsupportedPropertyCount;
  return {};
}

void fail_without_material(std::string_view what, std::string_view routine, Real* stress, Real* ddsdde,
                           Int ntens, std::array<Int, 2> intv) {
  record_error(kError, what, std::string(" in ").append(routine).append("."), intv);
  zero_stress_and_tangent(stress, ddsdde, ntens);
}

}  // namespace qw
