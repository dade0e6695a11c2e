// The criteria's shared input check. The strengths of the failure criteria are
// magnitudes: a criterion refuses a strength that is not a positive finite
// number instead of returning a quotient of the wrong sign or size. A stress
// component that is not a finite number (a diverged solution) is no stress: a
// criterion refuses it instead of reading it as "no failure", and its index is
// then NaN, which no comparison with 1 takes for a safe ply.
#pragma once

#include <initializer_list>
#include <string_view>

#include "core/native.hpp"

namespace qw {

// One input of a criterion, by its argument name (a vector's entry as
// "name(k)").
struct NamedValue {
  std::string_view name;
  Real value;
};
using NamedStrength = NamedValue;

// Whether every value is a finite number, and positive (sign 1) or negative
// (sign -1) where a sign is asked (sign 0: any). Otherwise records error -2
// "<kind> <name> not a [positive |negative ]finite number in <routine>" for
// the first that is not, and returns false.
bool ValuesUsable(std::string_view routine, std::string_view kind, int sign,
                  std::initializer_list<NamedValue> values);

// Whether every strength is a positive finite number. Otherwise records error
// -2 "Strength <name> not a positive finite number in <routine>" for the first
// that is not, and returns false; the criterion then returns its refusal.
bool StrengthsUsable(std::string_view routine, std::initializer_list<NamedValue> strengths);

// Whether every stress component is a finite number. Otherwise records error
// -2 "Stress <name> not a finite number in <routine>" for the first that is
// not, sets *index (when given) to NaN and returns false; the criterion then
// returns at once, leaving its other outputs (damage, fracture angle, mode
// flags) as they came.
bool StressesUsable(std::string_view routine, Real* index, std::initializer_list<NamedValue> stresses);

// The same for the six ply stress components (s11, s22, s33, s12, s13, s23),
// and for the five of them that the matrix criteria read (all but s11).
bool PlyStressUsable(std::string_view routine, Real* index, const Real* s11, const Real* s22, const Real* s33,
                     const Real* s12, const Real* s13, const Real* s23);
bool TransverseStressUsable(std::string_view routine, Real* index, const Real* s22, const Real* s33,
                            const Real* s12, const Real* s13, const Real* s23);

// The same for the first n entries of the stress vector `name`, named
// "<name>(k)".
bool StressVectorUsable(std::string_view routine, Real* index, std::string_view name, const Real* values, Int n);

// Whether both ends of a search range are finite numbers. Otherwise records
// error -2 "Range end <name> not a finite number in <routine>" for the first
// that is not, and returns false.
bool RangeEndsUsable(std::string_view routine, std::initializer_list<NamedValue> ends);

}  // namespace qw
