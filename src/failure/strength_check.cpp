/*
 * Checks the inputs of the failure criteria and records one error, naming the routine, for the
 * first input that fails. ValuesUsable tests finiteness and an optional sign; the strength and
 * range-end checks only fix its kind and sign. The stress checks test finiteness alone and also
 * set the criterion's index to NaN through refuse_stress. The ply, transverse and vector forms
 * build the named list and pass it on. Every check stops at its first failing value, so one call
 * records at most one error.
 */
#include "failure/strength_check.hpp"

#include <cmath>
#include <limits>
#include <string>

#include "core/error_record.hpp"

namespace qw {

namespace {

// Records "<kind> <name> <condition> in <routine>" at level -2.
void refuse(std::string_view kind, std::string_view name, std::string_view condition, std::string_view routine) {
  std::string what(kind);
  what.append(" ").append(name).append(" ").append(condition).append(" in ").append(routine);
  record_error(kError, what);
}

void refuse_stress(std::string_view routine, Real* index, std::string_view name) {
  refuse("Stress", name, "not a finite number", routine);
  // The index is written only when a pointer was given, and only after the error is recorded.
  if (index) *index = std::numeric_limits<Real>::quiet_NaN();
}

}  // namespace

bool ValuesUsable(std::string_view routine, std::string_view kind, int sign,
                  std::initializer_list<NamedValue> values) {
  for (const NamedValue& x : values) {
    // A NaN fails the finiteness test before any sign test, and a zero fails both signed tests, so
    // a strength of 0 is refused under sign 1.
    if (std::isfinite(x.value) && (sign == 0 || (sign > 0 ? x.value > 0.0 : x.value < 0.0))) continue;
    refuse(kind, x.name,
           sign == 0 ? "not a finite number" : sign > 0 ? "not a positive finite number" : "not a negative finite number",
           routine);
    return false;
  }
  return true;
}

bool StrengthsUsable(std::string_view routine, std::initializer_list<NamedValue> strengths) {
  return ValuesUsable(routine, "Strength", 1, strengths);
}

bool StressesUsable(std::string_view routine, Real* index, std::initializer_list<NamedValue> stresses) {
  for (const NamedValue& s : stresses) {
    if (std::isfinite(s.value)) continue;
    refuse_stress(routine, index, s.name);
    return false;
  }
  return true;
}

bool PlyStressUsable(std::string_view routine, Real* index, const Real* s11, const Real* s22, const Real* s33,
                     const Real* s12, const Real* s13, const Real* s23) {
  return StressesUsable(routine, index,
                        {{"s11", *s11}, {"s22", *s22}, {"s33", *s33}, {"s12", *s12}, {"s13", *s13}, {"s23", *s23}});
}

bool TransverseStressUsable(std::string_view routine, Real* index, const Real* s22, const Real* s33,
                            const Real* s12, const Real* s13, const Real* s23) {
  return StressesUsable(routine, index, {{"s22", *s22}, {"s33", *s33}, {"s12", *s12}, {"s13", *s13}, {"s23", *s23}});
}

bool StressVectorUsable(std::string_view routine, Real* index, std::string_view name, const Real* values, Int n) {
  for (Int k = 1; k <= n; ++k) {
    if (std::isfinite(values[k - 1])) continue;
    std::string entry(name);
    // Entries are named from 1: values[2] of "sig" is reported as "sig(3)".
    entry.append("(").append(std::to_string(k)).append(")");
    refuse_stress(routine, index, entry);
    return false;
  }
  return true;
}

bool RangeEndsUsable(std::string_view routine, std::initializer_list<NamedValue> ends) {
  return ValuesUsable(routine, "Range end", 0, ends);
}

}  // namespace qw
