/*
 * Reads a ply's nine elastic constants from materialdata::peprops, indexed (constant, ply,
 * section), once the record is allocated with at least nine rows and both state values fall inside
 * its extents; ply_record_number turns such a value into a whole number.
 */
#include "solver/ply_record.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/records/material.hpp"
#include "solver/missing_material.hpp"

namespace qw {

bool ply_constants_from_record(Vec<9>& constants, Real ply_value, Real section_value) {
  const auto& pe = materialdata::peprops;
  if (!pe.allocated() || pe.extent(0) < 9) return false;
  // Truncate only values that fit an Int; anything else is out of range anyway.
  if (!(ply_value >= 1.0 && ply_value < pe.extent(1) + 1.0)) return false;
  // With an extent of 4, a value of 4.9 passes and truncates to section 4, while 5.0 fails.
  if (!(section_value >= 1.0 && section_value < pe.extent(2) + 1.0)) return false;
  const Int ply = static_cast<Int>(ply_value), section = static_cast<Int>(section_value);
  for (Int i = 1; i <= 9; ++i) constants(i) = pe(i, ply, section);
  // Constants that are all zero still return false, though they are left written in `constants`.
  return !has_no_material(constants.data(), 9);
}

Int ply_record_number(Real value) {
  if (std::isnan(value)) return 0;
  constexpr Real lowest = std::numeric_limits<Int>::min(), highest = std::numeric_limits<Int>::max();
  return static_cast<Int>(std::clamp(std::trunc(value), lowest, highest));
}

}  // namespace qw
