/*
 * Checks volume fractions and porosities before a micromechanics routine uses them, and records an
 * error naming the routine and the argument at fault. A shared template receives the values, their
 * names and the name of their sum through callables, so a list of named scalars and a plain array
 * pass the same range and sum test. Names are built only when a message is written.
 * PhaseFractionsUsable chains the fraction check and the porosity check with &&, so the porosity
 * is checked only after the fractions pass and at most one error is recorded.
 */
#include "mechanics/volume_fractions.hpp"

#include <string>

#include "core/error_record.hpp"

namespace qw {

namespace {

// The check over the fractions value(0) .. value(n - 1), named name(k); the
// sum is taken in that order and named summands(). The names are formed only
// for a message.
template <class Value, class Name, class Summands>
bool fractions_usable(std::string_view routine, Int n, Value value, Name name, Summands summands) {
  Real sum = 0.0;
  for (Int k = 0; k < n; ++k) {
    const Real v = value(k);
    if (!(v >= 0.0 && v <= 1.0)) {  // also for NaN
      std::string what = "Volume fraction ";
      what.append(name(k)).append(" not within [0, 1] in ").append(routine);
      record_error(kError, what);
      return false;
    }
    sum += v;
  }
  // Each value can pass the loop while the total is still too large: vf 0.6 and vint 0.5 both pass
  // but sum to 1.1 and are refused here, while a sum of exactly 1 passes.
  if (sum > 1.0) {
    std::string what = "Volume fractions ";
    what.append(summands()).append(" above 1 in ").append(routine);
    record_error(kError, what);
    return false;
  }
  return true;
}

}  // namespace

bool FractionsUsable(std::string_view routine, std::initializer_list<NamedFraction> fractions) {
  // f points into the initializer_list, which lives until the full call expression ends, and the
  // lambdas that capture it are used only within this call.
  const NamedFraction* f = fractions.begin();
  const auto summands = [fractions] {
    std::string names;
    // Joins the names with " + ", for example "vf + vint"; no separator is placed before the first
    // name.
    for (const NamedFraction& each : fractions) names.append(names.empty() ? "" : " + ").append(each.name);
    return names;
  };
  return fractions_usable(
      routine, static_cast<Int>(fractions.size()), [f](Int k) { return f[k].value; },
      [f](Int k) { return std::string(f[k].name); }, summands);
}

bool FractionArrayUsable(std::string_view routine, std::string_view name, const Real* fractions, Int n) {
  return fractions_usable(
      routine, n, [fractions](Int k) { return fractions[k]; },
      [name](Int k) { return std::string(name) + "(" + std::to_string(k + 1) + ")"; },
      [name] { return std::string(name); });
}

bool PorosityUsable(std::string_view routine, std::string_view name, Real porosity) {
  if (porosity >= 0.0 && porosity < 1.0) return true;  // false for NaN
  std::string what = "Porosity ";
  what.append(name).append(" not within [0, 1) in ").append(routine);
  record_error(kError, what);
  return false;
}

bool PhaseFractionsUsable(std::string_view routine, Real vf, Real vint, Real vvoid) {
  return FractionsUsable(routine, {{"vf", vf}, {"vint", vint}}) && PorosityUsable(routine, "vvoid", vvoid);
}

}  // namespace qw
