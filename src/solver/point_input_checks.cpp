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

bool finite(std::uint64_t carries) { return (carries >> 63) == 0; }

// Rows first to last of `values` (a null pointer reads none): the first that
// is not finite is named by its row, "<label> <row> in <routine>.".
bool check_rows(const Real* values, Int first, Int last, std::string_view label, std::string_view routine) {
  if (!values || last < first) return true;
  const Real* const start = values + (first - 1);
  const Long count = static_cast<Long>(last) - first + 1;
  if (finite(run_carries(start, count))) return true;
  const Long bad = std::find_if(start, start + count, [](Real v) { return !std::isfinite(v); }) - values + 1;
  const Int row = static_cast<Int>(bad);
  record_error(kError, std::string(label) + " " + std::to_string(row), " in " + std::string(routine) + ".", {row, 0});
  return false;
}

// The carries of the rows a point reads (none for no rows).
std::uint64_t rows_carries(const ReadRows& rows) {
  if (!rows.values || rows.last < rows.first) return 0;
  return run_carries(rows.values + (rows.first - 1), static_cast<Long>(rows.last) - rows.first + 1);
}

bool check_properties(const Real* props, Int nprops, std::string_view routine) {
  return check_rows(props, 1, nprops, "Non-finite property", routine);
}

bool check_impactor(const ReadRows& rows, std::string_view routine) {
  return check_rows(rows.values, rows.first, rows.last, "Non-finite impactor value", routine);
}

bool check_finite_value(const Real* value, std::string_view what, std::string_view routine) {
  if (!value || std::isfinite(*value)) return true;
  record_fault(what, routine);
  return false;
}

// The carries of row k of a (nblock, cols) column-major array.
std::uint64_t row_carries(const Real* values, Int nblock, Int k, Int cols) {
  std::uint64_t carries = 0;
  if (values)
    for (Int j = 0; j < cols; ++j) carries |= exponent_carry(values + (k - 1) + static_cast<Long>(nblock) * j);
  return carries;
}

constexpr Int kLengths = 3;   // a crack-band length per direction

// The fault of point k of a block, or an empty text.
std::string_view point_fault(Int nblock, Int ntens, Int k, const Real* stressold, const Real* straininc,
                             const Real* stateold, Int nstatev, const Real* enerinternold, const Real* density,
                             const Real* charlength) {
  const std::uint64_t carries = row_carries(stressold, nblock, k, ntens) | row_carries(straininc, nblock, k, ntens) |
                                row_carries(stateold, nblock, k, nstatev) | row_carries(enerinternold, nblock, k, 1) |
                                row_carries(density, nblock, k, 1);
  if (!finite(carries)) return "Non-finite input";
  if (density && !(density[k - 1] > 0.0)) return "Density not positive";
  if (!charlength) return {};
  if (!finite(row_carries(charlength, nblock, k, kLengths))) return "Non-finite characteristic length";
  for (Int j = 0; j < kLengths; ++j)
    if (!(charlength[(k - 1) + static_cast<Long>(nblock) * j] > 0.0)) return "Characteristic length not positive";
  return {};
}

}  // namespace

bool check_point_inputs(Real* stress, Real* ddsdde, Int ntens, const Real* stran, const Real* dstran,
                        const Real* statev, Int nstatv, std::string_view routine, const PointReads& reads) {
  const std::uint64_t carries = component_carries(stress, stran, dstran, count_of(ntens)) |
                                run_carries(statev, count_of(nstatv)) | run_carries(reads.dtime, 1) |
                                run_carries(reads.time, 1);
  // The usual point is sound: every value it reads in one sum of carries, and
  // the checks below, which name the first fault, only for one that is not.
  const std::uint64_t read_carries = run_carries(reads.props, count_of(reads.nprops)) |
                                     run_carries(reads.temp, 1) | run_carries(reads.dtemp, 1) |
                                     rows_carries(reads.impactor);
  if (finite(carries | read_carries) && !(reads.dtime && *reads.dtime < 0.0)) return true;
  const bool sound = check_finite(carries, routine) && check_time_increment(reads.dtime, routine) &&
                     check_properties(reads.props, reads.nprops, routine) &&
                     check_finite_value(reads.temp, "Non-finite temperature", routine) &&
                     check_finite_value(reads.dtemp, "Non-finite temperature increment", routine) &&
                     check_impactor(reads.impactor, routine);
  if (!sound) zero_stress_and_tangent(stress, ddsdde, ntens);
  return sound;
}

bool check_material_constants(const Real* constants, Int count, std::string_view routine) {
  return check_rows(constants, 1, count, "Non-finite material constant", routine);
}

void RefusedPoints::refuse(Int k) {
  if (points_.empty()) points_.assign(static_cast<std::size_t>(std::max(nblock_, 0)), 0);
  points_[static_cast<std::size_t>(k - 1)] = 1;
}

RefusedPoints check_block_inputs(Int nblock, Int ntens, const Real* stressold, const Real* straininc,
                                 const Real* stateold, Int nstatev, const Real* enerinternold, const Real* density,
                                 std::string_view routine, const BlockReads& reads) {
  RefusedPoints refused(nblock);
  // What the block shares.
  if (!check_finite(run_carries(reads.dt, 1) | run_carries(reads.totaltime, 1), routine) ||
      !check_time_increment(reads.dt, routine) ||
      !check_properties(reads.props, reads.nprops, routine) || !check_impactor(reads.impactor, routine)) {
    refused.refuse_all();
    return refused;
  }
  // The points: one pass over the whole arrays finds the usual block sound.
  const Long values = count_of(nblock, ntens), points = count_of(nblock);
  const std::uint64_t carries = run_carries(stressold, values) | run_carries(straininc, values) |
                                run_carries(stateold, count_of(nblock, nstatev)) |
                                run_carries(enerinternold, points) | run_carries(density, points) |
                                run_carries(reads.charlength, count_of(nblock, kLengths));
  const auto positive = [](const Real* v, Long n) {
    return !v || std::all_of(v, v + n, [](Real x) { return x > 0.0; });
  };
  if (finite(carries) && positive(density, points) && positive(reads.charlength, count_of(nblock, kLengths)))
    return refused;
  for (Int k = 1; k <= nblock; ++k) {
    const std::string_view fault = point_fault(nblock, std::max(ntens, 0), k, stressold, straininc, stateold,
                                               std::max(nstatev, 0), enerinternold, density, reads.charlength);
    if (fault.empty()) continue;
    // The row of the first refused point (from 1) in the message, so that an
    // analyst can find its element.
    if (!refused.any())
      record_error(kError, fault, " at point " + std::to_string(k) + " in " + std::string(routine) + ".", {k, 0});
    refused.refuse(k);
  }
  return refused;
}

void keep_refused_points(const RefusedPoints& refused, Int nblock, Int ntens, Int nstatev, const Real* stateold,
                         Real* stressnew, Real* statenew, Real* enerinternnew, Real* enerinelasnew) {
  if (!refused.any()) return;
  const Long nb = std::max(nblock, 0);
  for (Int k = 1; k <= nblock; ++k) {
    if (!refused(k)) continue;
    for (Int j = 0; j < ntens; ++j) stressnew[(k - 1) + nb * j] = 0.0;
    for (Int j = 0; j < nstatev; ++j) statenew[(k - 1) + nb * j] = stateold[(k - 1) + nb * j];
    if (enerinternnew) enerinternnew[k - 1] = 0.0;
    if (enerinelasnew) enerinelasnew[k - 1] = 0.0;
  }
}

}  // namespace qw
