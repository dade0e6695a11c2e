#include "solver/point_input_checks.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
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

bool accept_stress_components(Int ndi, Int nshr, Int ntens, Real* stress, Real* tangent, std::string_view routine) {
  if (check_stress_components(ndi, nshr, ntens, routine)) return true;
  zero_stress_and_tangent(stress, tangent, ntens);
  return false;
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

// A double is infinite or not a number exactly when its exponent bits are all
// set, and adding one to an exponent field that is all ones (and only then)
// carries into the sign bit. Or-ing those sums over many values needs no
// branch and no compare, and the sign bit of the result is tested once.
constexpr std::uint64_t kExponent = 0x7ff0000000000000u, kExponentOne = 0x0010000000000000u;

inline std::uint64_t exponent_carry(const Real* value) {
  std::uint64_t bits;
  std::memcpy(&bits, value, sizeof bits);
  return (bits & kExponent) + kExponentOne;
}

// The carries of a run of `count` values a routine reads; a null `values`
// reads nothing.
std::uint64_t run_carries(const Real* values, Long count) {
  std::uint64_t carries = 0;
  if (values)
    for (Long i = 0; i < count; ++i) carries |= exponent_carry(values + i);
  return carries;
}

// The carries of the stress, strain and strain increment of a point: one
// loop over the components when all three are read. The runs are short, so
// setting up a loop (and its vector reduction) per run would cost more than
// the values themselves.
std::uint64_t component_carries(const Real* stress, const Real* stran, const Real* dstran, Long count) {
  if (!stress || !stran || !dstran)
    return run_carries(stress, count) | run_carries(stran, count) | run_carries(dstran, count);
  std::uint64_t carries = 0;
  for (Long i = 0; i < count; ++i)
    carries |= exponent_carry(stress + i) | exponent_carry(stran + i) | exponent_carry(dstran + i);
  return carries;
}

bool check_finite(std::uint64_t carries, std::string_view routine) {
  if ((carries >> 63) == 0) return true;
  record_fault("Non-finite input", routine);
  return false;
}

}  // namespace

bool check_point_inputs(Real* stress, Real* ddsdde, Int ntens, const Real* stran, const Real* dstran,
                        const Real* statev, Int nstatv, std::string_view routine, const Real* dtime) {
  const std::uint64_t carries = component_carries(stress, stran, dstran, count_of(ntens)) |
                                run_carries(statev, count_of(nstatv)) | run_carries(dtime, 1);
  const bool sound = check_finite(carries, routine) && check_time_increment(dtime, routine);
  if (!sound) zero_stress_and_tangent(stress, ddsdde, ntens);
  return sound;
}

bool check_block_inputs(Int nblock, Int ntens, const Real* stressold, const Real* straininc, const Real* stateold,
                        Int nstatev, const Real* enerinternold, const Real* density, std::string_view routine,
                        const Real* dt) {
  const Long values = count_of(nblock, ntens), points = count_of(nblock);
  const std::uint64_t carries = run_carries(stressold, values) | run_carries(straininc, values) |
                                run_carries(stateold, count_of(nblock, nstatev)) | run_carries(enerinternold, points) |
                                run_carries(density, points) | run_carries(dt, 1);
  if (!check_finite(carries, routine)) return false;
  if (density && !std::all_of(density, density + points, [](Real rho) { return rho > 0.0; })) {
    record_fault("Density not positive", routine);
    return false;
  }
  return check_time_increment(dt, routine);
}

}  // namespace qw
