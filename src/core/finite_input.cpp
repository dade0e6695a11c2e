#include "core/finite_input.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/error_record.hpp"

namespace qw {

namespace {

// Place (from 1) of the first value that is not finite, 0 when all are.
Long first_not_finite(const Real* values, Long count) {
  if (!values || count <= 0) return 0;
  const Real* const end = values + count;
  const Real* const bad = std::find_if(values, end, [](Real v) { return !std::isfinite(v); });
  return bad == end ? 0 : bad - values + 1;
}

// Records the refusal of the value at `place` (from 1) of argument `name`.
void refuse(Long place, std::string_view name, std::string_view routine) {
  const Int where = static_cast<Int>(std::min<Long>(place, kIntFill));
  record_error(kError, std::string(name) + " not finite", " in " + std::string(routine) + ".", {where, 0});
}

}  // namespace

bool all_finite(const Real* values, Long count) { return first_not_finite(values, count) == 0; }

bool finite_inputs(std::initializer_list<FiniteArg> args, std::string_view routine) {
  for (const FiniteArg& a : args) {
    const Long place = first_not_finite(a.values, a.count);
    if (place == 0) continue;
    refuse(place, a.name, routine);
    return false;
  }
  return true;
}

bool finite_entries(const Real* values, std::span<const Long> places, std::string_view name,
                    std::string_view routine) {
  for (const Long place : places) {
    if (std::isfinite(values[place - 1])) continue;
    refuse(place, name, routine);
    return false;
  }
  return true;
}

}  // namespace qw
