/*
 * Checks the inputs of the impact elements. Each check returns true when its values pass. On the
 * first value that fails, it records one error naming that value and the routine, with the value's
 * 1-based index and the value itself, and returns false. Callers chain the checks with && so
 * evaluation stops at the first refusal.
 */
#include "solver/impact_element_checks.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/error_record.hpp"
#include "solver/impact_element_call.hpp"

namespace qw::impact_element {

namespace {

// The index goes in the first integer slot and the value in the first real slot; the text ends in
// " in <routine>.".
void refuse(const std::string& what, std::string_view routine, Int index = 0, Real value = 0.0) {
  record_error(kError, what, " in " + std::string(routine) + ".", {index, 0}, {value, 0.0});
}

// The sign rules of the properties; the others need only be finite.
struct Rule {
  Int prop;
  const char* what;
  bool (*holds)(Real);
};

bool positive(Real x) { return x > 0.0; }
bool not_negative(Real x) { return x >= 0.0; }
bool poisson(Real x) { return x > -1.0 && x < 1.0; }

// Checked in this order, so only the first broken rule is reported.
constexpr Rule kRules[] = {
    {prop::kImpactorModulus, "Impactor modulus props(1) not positive", positive},
    {prop::kImpactorPoisson, "Poisson ratio props(2) outside (-1, 1)", poisson},
    {prop::kTargetModulus, "Target modulus props(3) not positive", positive},
    {prop::kTargetPoisson, "Poisson ratio props(4) outside (-1, 1)", poisson},
    {prop::kEnergy, "Impact energy props(5) negative", not_negative},
    {prop::kMass, "Impactor mass props(6) not positive", positive},
    {prop::kRadius, "Impactor radius props(7) not positive", positive},
};

}  // namespace

bool values_finite(const Real* values, Long count, std::string_view name, std::string_view routine) {
  // A negative count scans nothing and passes.
  const Real* const end = values + std::max<Long>(count, 0);
  const Real* const bad = std::find_if(values, end, [](Real v) { return !std::isfinite(v); });
  if (bad == end) return true;
  // 1-based: a non-finite value at offset 2 is reported as values(3).
  const Int index = static_cast<Int>(bad - values + 1);
  refuse("Non-finite " + std::string(name) + "(" + std::to_string(index) + ")", routine, index);
  return false;
}

bool properties_valid(const Real* props, Int nprops, std::string_view routine) {
  // Only the first 13 properties are required to be finite, or fewer when nprops is smaller.
  if (!values_finite(props, std::min(nprops, prop::kLawExponent), "props", routine)) return false;
  for (const Rule& rule : kRules) {
    // Rules for entries past nprops are skipped; props[rule.prop - 1] turns the 1-based number
    // into an offset.
    if (rule.prop > nprops || rule.holds(props[rule.prop - 1])) continue;
    refuse(rule.what, routine, rule.prop, props[rule.prop - 1]);
    return false;
  }
  return true;
}

bool time_increment_valid(Real dt, bool divides, std::string_view name, std::string_view routine) {
  const std::string n(name);
  if (!std::isfinite(dt)) {
    refuse("Non-finite time increment " + n, routine, 0, dt);
  } else if (dt < 0.0) {
    refuse("Negative time increment " + n, routine, 0, dt);
  } else if (divides && dt == 0.0) {
    refuse("Time increment " + n + " zero", routine, 0, dt);
  } else {
    return true;
  }
  return false;
}

bool impactor_mass_valid(Real mass, std::string_view routine) {
  if (mass > 0.0) return true;
  refuse("Impactor mass cprops(7) not positive", routine, 7, mass);
  return false;
}

bool dynamic_parameters_valid(const Real* params, Real mass, bool impact_step, std::string_view routine) {
  // The negated tests also refuse NaN parameters.
  if (!(params[0] > -1.0)) {
    refuse("Integration parameter params(1) not above -1", routine, 1, params[0]);
  } else if (!(params[1] > 0.0)) {
    refuse("Integration parameter params(2) not positive", routine, 2, params[1]);
  } else {
    return !impact_step || impactor_mass_valid(mass, routine);
  }
  return false;
}

}  // namespace qw::impact_element
