// The strengths of the failure criteria are magnitudes: a criterion refuses a
// strength that is not a positive finite number instead of returning a
// quotient of the wrong sign or size.
#pragma once

#include <initializer_list>
#include <string_view>

#include "core/native.hpp"

namespace qw {

// One strength argument of a criterion, by its argument name.
struct NamedStrength {
  std::string_view name;
  Real value;
};

// Whether every strength is a positive finite number. Otherwise records error
// -2 "Strength <name> not a positive finite number in <routine>" for the first
// that is not, and returns false; the criterion then returns its refusal.
bool StrengthsUsable(std::string_view routine, std::initializer_list<NamedStrength> strengths);

}  // namespace qw
