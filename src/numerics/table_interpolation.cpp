#include "numerics/table_interpolation.hpp"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "interp/interp.hpp"
#include "numerics/cubic_equation.hpp"
#include "pchip/pchip.hpp"

namespace qw {
namespace {

// The order of abscissas a method needs: strictly increasing, or strictly
// increasing or decreasing (nearest interpolation, which names itself).
enum class Order { kIncreasing, kMonotone };

// Whether the table can be interpolated with a method that needs `needed`
// points and abscissas in `order`; records the error when not.
bool table_ok(Int n, const Real* x, Int needed, Order order) {
  if (n < needed) {
    record_error(kError, "Too few table points for interpolation,",
                 needed == 1 ? " at least one is needed." : " at least two are needed.");
    return false;
  }
  if (order == Order::kIncreasing && !r8vec_ascends_strictly(&n, x)) {
    record_error(kError, "Table abscissas are not strictly increasing,", " interpolation needs them so.");
    return false;
  }
  if (order == Order::kMonotone && !r8vec_monotone_strictly(n, x)) {
    record_error(kError, "Abscissas x neither ascend nor descend strictly in nearestinterpolation");
    return false;
  }
  return true;
}

void zero(Real* result, Int n) {
  for (Int i = 0; i < n; ++i) result[i] = 0.0;
}

// The cubic Hermite package takes every number as given: an infinite abscissa
// passes the order check, and an entry that is not finite would reach an
// integral as a plausible number. The table must be finite and of the order
// the method needs.
bool hermite_table_ok(std::string_view routine, const Int* n, const Real* x, const Real* y) {
  return finite_inputs({{x, *n, "x"}, {y, *n, "y"}}, routine) && table_ok(*n, x, 2, Order::kIncreasing);
}

// Monotone shape-preserving derivatives at the table points. Steps or slopes
// of the table that overflow give derivatives that are not finite: that is
// recorded naming the routine, and the caller gives zeros.
bool hermite_derivatives(std::string_view routine, const Int* n, const Real* x, const Real* y,
                         std::vector<Real>& d) {
  d.assign(static_cast<std::size_t>(*n), 0.0);
  const Logical spline = 0;
  const Int lwk = 0;
  Int ierr = 0;
  dpchez(n, x, y, d.data(), &spline, nullptr, &lwk, &ierr);
  if (all_finite(d.data(), *n)) return true;
  record_error(kError, "Table x, y overflows, its slopes are not finite,", " in " + std::string(routine) + ".");
  return false;
}

// An integral of finite data that overflows is refused rather than returned.
Real finite_integral(std::string_view routine, Real value) {
  if (std::isfinite(value)) return value;
  record_error(kError, "Integral overflows", " in " + std::string(routine) + ".");
  return 0.0;
}

// The integral from a to b of the interpolant of x, y with derivatives d.
Real hermite_integral(const Int* n, const Real* x, const Real* y, const std::vector<Real>& d, const Real* a,
                      const Real* b) {
  Int ierr = 0;  // limits outside the table are no error
  return dpchqa(n, x, y, d.data(), a, b, &ierr);
}

}  // namespace

void nearestinterpolation(Real* result, const Real* x, const Real* y, const Real* p, const Int* nx, const Int* np) {
  if (!finite_inputs({{x, *nx, "x"}}, "nearestinterpolation") || !table_ok(*nx, x, 1, Order::kMonotone))
    return zero(result, *np);
  const Int one = 1;
  interp_nearest(&one, nx, x, y, np, p, result);
}

void linearinterpolation(Real* result, const Real* x, const Real* y, const Real* p, const Int* nx, const Int* np) {
  // An infinite abscissa passes the order check and takes its piece's weight to 0 or 1.
  if (!finite_inputs({{x, *nx, "x"}}, "linearinterpolation") || !table_ok(*nx, x, 2, Order::kIncreasing))
    return zero(result, *np);
  interp_linear_ascending(1, *nx, x, y, *np, p, result);  // table_ok has checked the order
}

void cubichermitianinterpolation(Real* result, const Real* x, const Real* y, const Real* p, const Int* nx,
                                 const Int* np) {
  constexpr std::string_view routine = "cubichermitianinterpolation";
  std::vector<Real> d;
  if (!hermite_table_ok(routine, nx, x, y) || !hermite_derivatives(routine, nx, x, y, d)) return zero(result, *np);
  if (*np < 1) return;  // nothing to evaluate
  const auto evaluate = [&](Int ne, const Real* xe, Real* fe) {
    const Int incfd = 1;
    Logical skip = 0;
    Int ierr = 0;  // a positive count of extrapolated points is no error
    dpchfe(nx, x, y, d.data(), &incfd, &skip, &ne, xe, fe, &ierr);
  };
  // Only the points that are finite numbers are evaluated; a point that is
  // not has the value not-a-number.
  Int finite_points = 0;
  for (Int i = 0; i < *np; ++i) finite_points += std::isfinite(p[i]) ? 1 : 0;
  if (finite_points == *np) {
    evaluate(*np, p, result);
  } else {
    std::vector<Real> points, values(static_cast<std::size_t>(finite_points));
    for (Int i = 0; i < *np; ++i)
      if (std::isfinite(p[i])) points.push_back(p[i]);
    if (finite_points > 0) evaluate(finite_points, points.data(), values.data());
    for (Int i = 0, k = 0; i < *np; ++i) result[i] = std::isfinite(p[i]) ? values[k++] : std::nan("");
  }
  // A point whose value overflows is refused by itself: its result is 0, the
  // others are kept.
  for (Int i = 0; i < *np; ++i) {
    if (std::isfinite(result[i]) || !std::isfinite(p[i])) continue;
    result[i] = 0.0;
    record_error(kError, "Value overflows at p(" + std::to_string(i + 1) + ")", " in " + std::string(routine) + ".");
  }
}

Real cubichermitianintegration(const Real* x, const Real* y, const Real* a, const Real* b, const Int* nx) {
  constexpr std::string_view routine = "cubichermitianintegration";
  if (!hermite_table_ok(routine, nx, x, y) || !finite_inputs({{a, 1, "a"}, {b, 1, "b"}}, routine)) return 0.0;
  std::vector<Real> d;
  if (!hermite_derivatives(routine, nx, x, y, d)) return 0.0;
  return finite_integral(routine, hermite_integral(nx, x, y, d, a, b));
}

Real cubichermitianarclength(const Real* x, const Real* y, const Real* a, const Real* b, const Int* nx) {
  constexpr std::string_view routine = "cubichermitianarclength";
  if (!hermite_table_ok(routine, nx, x, y) || !finite_inputs({{a, 1, "a"}, {b, 1, "b"}}, routine)) return 0.0;
  std::vector<Real> g;
  if (!hermite_derivatives(routine, nx, x, y, g)) return 0.0;
  // The arc-length integrand sqrt(1 + y'^2) at the table points, integrated
  // as a table of its own; a slope beyond 1e154 overflows the integrand.
  for (Real& slope : g) slope = partialcurvelength(&slope);
  if (!all_finite(g.data(), *nx)) {
    record_error(kError, "Arc-length integrand overflows", " in " + std::string(routine) + ".");
    return 0.0;
  }
  std::vector<Real> dg;
  if (!hermite_derivatives(routine, nx, x, g.data(), dg)) return 0.0;
  return finite_integral(routine, hermite_integral(nx, x, g.data(), dg, a, b));
}

Real trapezoidintegration(const Real* x, const Real* y, const Int* nx) {
  const Int n = *nx;
  if (n < 2) return 0.0;
  Real sum = 0.0;
  for (Int i = 0; i < n - 1; ++i) sum += (x[i + 1] - x[i]) * (y[i] + y[i + 1]);
  return 0.5 * sum;
}

}  // namespace qw
