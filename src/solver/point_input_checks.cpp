#include "solver/point_input_checks.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "core/error_record.hpp"

namespace qw {

bool stress_components_valid(Int ndi, Int nshr, Int ntens) {
  return ndi >= 1 && ndi <= 3 && nshr >= 0 && nshr <= 3 && ndi + nshr == ntens;
}

bool check_stress_components(Int ndi, Int nshr, Int ntens, std::string_view routine) {
  if (stress_components_valid(ndi, nshr, ntens)) return true;
  record_error(kError, "Unsupported stress components", " in " + std::string(routine) + ".", {ndi, nshr});
  return false;
}

bool check_stress_components(Int ndi, Int nshr, std::string_view routine) {
  // Ranges first: the sum of two arbitrary counts may overflow.
  const bool in_range = ndi >= 1 && ndi <= 3 && nshr >= 0 && nshr <= 3;
  return check_stress_components(ndi, nshr, in_range ? ndi + nshr : 0, routine);
}

void zero_values(Real* values, Int rows, Int cols) {
  if (rows > 0 && cols > 0) std::fill_n(values, static_cast<Long>(rows) * cols, 0.0);
}

void zero_stress_and_tangent(Real* stress, Real* tangent, Int ntens) {
  zero_values(stress, ntens);
  zero_values(tangent, ntens, ntens);
}

namespace {

void record_fault(std::string_view what, std::string_view routine) {
  record_error(kError, what, " in " + std::string(routine) + ".");
}

// A time increment that runs backwards (a finite one: no number fails the
// finiteness check first).
bool check_time_increment(const Real* dtime, std::string_view routine) {
  if (!dtime || *dtime >= 0.0) return true;
  record_fault("Negative time increment", routine);
  return false;
}

Long count_of(Int rows, Int cols = 1) { return static_cast<Long>(std::max(rows, 0)) * std::max(cols, 0); }

// A run of `count` values a routine reads; a null `values` reads nothing.
struct ReadValues {
  const Real* values;
  Long count;
};

// Whether all `count` values are finite: a double is infinite or not a number
// exactly when its exponent bits are all set, and adding one to an exponent
// field that is all ones (and only then) carries into the sign bit. Or-ing
// those sums needs no branch and no compare, so the check vectorises and stays
// a small share of a material point's cost.
bool all_finite(const Real* values, Long count) {
  constexpr std::uint64_t kExponent = 0x7ff0000000000000u, kExponentOne = 0x0010000000000000u;
  std::uint64_t carries = 0;
  for (Long i = 0; i < count; ++i) {
    std::uint64_t bits;
    std::memcpy(&bits, values + i, sizeof bits);
    carries |= (bits & kExponent) + kExponentOne;
  }
  return (carries >> 63) == 0;
}

bool check_finite(std::initializer_list<ReadValues> inputs, std::string_view routine) {
  for (const ReadValues& in : inputs) {
    if (!in.values || all_finite(in.values, in.count)) continue;
    record_fault("Non-finite input", routine);
    return false;
  }
  return true;
}

}  // namespace

bool check_point_inputs(Real* stress, Real* ddsdde, Int ntens, const Real* stran, const Real* dstran,
                        const Real* statev, Int nstatv, std::string_view routine, const Real* dtime) {
  const Long n = count_of(ntens);
  const bool sound = check_finite({{stress, n}, {stran, n}, {dstran, n}, {statev, count_of(nstatv)}, {dtime, 1}},
                                  routine) &&
                     check_time_increment(dtime, routine);
  if (!sound) zero_stress_and_tangent(stress, ddsdde, ntens);
  return sound;
}

bool check_block_inputs(Int nblock, Int ntens, const Real* stressold, const Real* straininc, const Real* stateold,
                        Int nstatev, const Real* enerinternold, const Real* density, std::string_view routine,
                        const Real* dt) {
  const Long values = count_of(nblock, ntens), points = count_of(nblock);
  if (!check_finite({{stressold, values}, {straininc, values}, {stateold, count_of(nblock, nstatev)},
                     {enerinternold, points}, {density, points}, {dt, 1}},
                    routine))
    return false;
  if (density && !std::all_of(density, density + points, [](Real rho) { return rho > 0.0; })) {
    record_fault("Density not positive", routine);
    return false;
  }
  return check_time_increment(dt, routine);
}

}  // namespace qw
