// Refusal of input values that are not finite, at a routine's door.
//
// A routine whose result cannot show a NaN or an infinity it was given (an
// integer or logical result, a comparison that a NaN fails in silence, a
// clamp, a branch) asks its real inputs here before it computes: the first
// value that is not finite is recorded as a refusal, level kError,
// "<name> not finite in <routine>.", with the value's place in the argument
// (from 1) as the first integer. The routine then sets its outputs to zero
// and returns.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "core/native.hpp"

namespace qw {

// True when the `count` values are all finite (a null pointer holds none).
bool all_finite(const Real* values, Long count);

// One argument: `count` values (1 for a scalar; a null pointer, an absent
// optional argument, passes).
struct FiniteArg {
  const Real* values;
  Long count;
  std::string_view name;
};

// True when every value of every argument is finite; else records the first
// that is not (see above) and returns false.
bool finite_inputs(std::initializer_list<FiniteArg> args, std::string_view routine);

// Some values of one argument, those a routine reads: the values at `places`
// (from 1) of `values`. True when they are all finite; else records the first
// that is not as above, with its place, and returns false.
bool finite_entries(const Real* values, std::span<const Long> places, std::string_view name,
                    std::string_view routine);

// A single scalar argument.
inline bool finite_input(const Real* value, std::string_view name, std::string_view routine) {
  return finite_inputs({{value, 1, name}}, routine);
}

}  // namespace qw
