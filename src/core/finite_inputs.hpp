// Refusal of real inputs that are not finite numbers.
//
// A routine whose result cannot show a not-a-number or an infinity that came
// in (a clamp, a comparison, a branch, a law that tends to a finite limit)
// refuses such an input instead of answering with a plausible number.
#pragma once

#include <initializer_list>
#include <string_view>

#include "core/native.hpp"

namespace qw {

// One real input of a routine: its name, its values and, for an array, how
// many entries (kScalarInput for a scalar). A null pointer (an optional
// argument left out by a library caller) is passed over.
inline constexpr Long kScalarInput = -1;
struct RealInput {
  std::string_view name;
  const Real* values;
  Long count = kScalarInput;
};

// Whether every value of every input is finite. At the first that is not, it
// records level -2 with "Non-finite <name> in <routine>." for a scalar or "Non-finite <name>(<i>) in <routine>." for entry i of an
// array, and returns false; the caller then sets its outputs to zero.
bool inputs_finite(std::string_view routine, std::initializer_list<RealInput> inputs);

}  // namespace qw
