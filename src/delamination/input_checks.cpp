/*
 * Validates routine arguments before they reach the models: finiteness, sign, ply constants,
 * orthotropic stiffness and whether a delamination fits the specimen. Each check returns true to
 * go on, or records one error naming the routine and the first failing entry and returns false. A
 * null pointer stands for an omitted optional argument and passes.
 */
#include "delamination/input_checks.hpp"

#include <cmath>
#include <string>

#include "core/error_record.hpp"

namespace qw {
namespace {

// "<name>", "<name>(i)" or "<name>(i,j)" of an entry of a rows x cols argument.
std::string entry_name(const char* name, Int i, Int j, Int rows, Int cols) {
  std::string what(name);
  // A matrix gets two indices, a vector one, a scalar none; an entry of a 6 by 6 abd reads
  // "abd(2,3)".
  if (cols > 1) what.append("(" + std::to_string(i) + "," + std::to_string(j) + ")");
  else if (rows > 1) what.append("(" + std::to_string(i) + ")");
  return what;
}

void refuse(const std::string& what, const char* routine, Int i, Int j, Real x) {
  record_error(kError, std::string(what).append(" in ").append(routine), {}, {i, j}, {x, 0.0});
}

// The first entry (1-based i, j) of values that fails `fits`; false when none.
template <class Fits>
bool first_misfit(const Real* values, Int rows, Int cols, Fits&& fits, Int* at_i, Int* at_j) {
  for (Int j = 1; j <= cols; ++j) {
    for (Int i = 1; i <= rows; ++i) {
      // Storage is column-major, so entry (i, j) sits at (j-1)*rows + i-1; with rows 6, entry
      // (2,3) is index 13.
      if (fits(values[(j - 1) * rows + (i - 1)])) continue;
      *at_i = i;
      *at_j = j;
      return true;
    }
  }
  return false;
}

}  // namespace

bool finite_input(const char* routine, const char* name, const Real* values, Int rows, Int cols) {
  if (!values) return true;
  Int i = 0, j = 0;
  if (!first_misfit(values, rows, cols, [](Real x) { return std::isfinite(x); }, &i, &j)) return true;
  refuse(entry_name(name, i, j, rows, cols) + " not a finite number", routine, i, j, values[(j - 1) * rows + (i - 1)]);
  return false;
}

bool finite_inputs(const char* routine, std::initializer_list<NamedInput> inputs) {
  // The first non-finite input ends the scan, so one call records at most one error.
  for (const NamedInput& x : inputs)
    if (!finite_input(routine, x.name, x.value)) return false;
  return true;
}

bool positive_input(const char* routine, const char* name, const Real* value) {
  // A NaN fails isfinite and is refused, since it would also make the comparison false.
  if (!value || (std::isfinite(*value) && *value > 0.0)) return true;
  refuse(std::string(name) + " not a positive finite number", routine, 1, 1, *value);
  return false;
}

bool nonnegative_input(const char* routine, const char* name, const Real* values, Int rows, Int cols) {
  // The finiteness check runs first, so a NaN or infinity is reported as not finite rather than as
  // negative.
  if (!finite_input(routine, name, values, rows, cols)) return false;
  Int i = 0, j = 0;
  if (!first_misfit(values, rows, cols, [](Real x) { return x >= 0.0; }, &i, &j)) return true;
  refuse(entry_name(name, i, j, rows, cols) + " negative", routine, i, j, values[(j - 1) * rows + (i - 1)]);
  return false;
}

bool ply_constants_fit(const Real* plyelastic, Int first, Int last, const char* routine, Int section) {
  for (Int k = first; k <= last; ++k) {
    for (Int i = 1; i <= 9; ++i) {
      // Nine constants per ply, one column per ply k; the message gives them as (constant, ply).
      const Real x = plyelastic[9 * (k - 1) + (i - 1)];
      if (std::isfinite(x)) continue;
      std::string what = "plyelastic(" + std::to_string(i) + "," + std::to_string(k) + ") not a finite number";
      if (section > 0) what.append(" of section ").append(std::to_string(section));
      refuse(what, routine, i, k, x);
      return false;
    }
  }
  return true;
}

bool ply_stiffness_fits(const Real* e, const char* name, const char* routine) {
  const Real e1 = e[0], e2 = e[1], nu12 = e[3], g12 = e[6];
  // With e1 = 140, e2 = 10 and nu12 = 0.3, 0.09 * 10 = 0.9 < 140 passes; any NaN fails every
  // comparison.
  if (e1 > 0.0 && e2 > 0.0 && g12 > 0.0 && nu12 * nu12 * e2 < e1) return true;
  record_error(kError, std::string(name).append(" not positive definite in ").append(routine), {}, {0, 0},
               {e1, e2});
  return false;
}

namespace {

// Whether the half-width b leaves a clean strip on either side.
bool clean_strips(Real b, Real width, Real offset) {
  // With width 10, b 3 and offset 1, the strips are 1 and 3 wide and fit; an offset of 2.5 leaves
  // -0.5 and fails.
  return 0.5 * width - b - offset > 0.0 && 0.5 * width - b + offset > 0.0;
}

}  // namespace

bool delamination_inside(Real dmglength, Real dmgwidth, Real length, Real width, Real offset) {
  return dmglength <= length && clean_strips(dmgwidth / 2.0, width, offset);
}

bool delamination_fits(const char* routine, Int interface, Real dmglength, Real dmgwidth, Real length, Real width,
                       Real offset) {
  const Real b = dmgwidth / 2.0;
  const char* misfit = nullptr;
  // Length is tested first, so a delamination too long and too wide is reported as too long.
  if (dmglength > length) misfit = " delamination longer than specimen in ";
  else if (!clean_strips(b, width, offset)) misfit = " delamination leaves no clean strip in ";
  if (!misfit) return true;
  record_error(kError, "Interface " + std::to_string(interface) + misfit + routine, {}, {interface, 0},
               {dmglength, dmgwidth});
  return false;
}

}  // namespace qw
