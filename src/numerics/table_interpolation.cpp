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
// increasing or decreasing (nearest interpolation).
enum class Order { kIncreasing, kMonotone };

// Whether the table can be interpolated by `routine` with a method that needs
// `needed` points and abscissas in `order`; records the refusal when not (an
// abscissa that is not finite in the name of `routine`; the caller's
// routine is named on the record for a Python caller). The order check reads every abscissa once and is the
// finite check too: a NaN breaks the order, and in a strictly ordered table
// only the ends can be infinite. Only a table that fails is read again, for
// the message: an abscissa that is not finite is named (with its place),
// else the order.
bool table_ok(std::string_view routine, Int n, const Real* x, Int needed, Order order) {
  if (n < needed) {
    record_error(kError, needed == 1 ? "At least one table point is needed." : "At least two table points are needed.");
    return false;
  }
  const bool ordered = order == Order::kIncreasing ? r8vec_ascends_strictly(&n, x) != 0
                                                   : r8vec_monotone_strictly(n, x);
  if (ordered && std::isfinite(x[0]) && std::isfinite(x[n - 1])) return true;
  if (!finite_inputs({{x, n, "x"}}, routine)) return false;
  record_error(kError, order == Order::kIncreasing ? "Table abscissas not strictly increasing."
                                                   : "Abscissas x neither ascend nor descend strictly.");
  return false;
}

void zero(Real* result, Int n) {
  for (Int i = 0; i < n; ++i) result[i] = 0.0;
}

// Monotone shape-preserving derivatives at the table points, for a table
// whose abscissas table_ok has passed. The one pass that checks the
// derivatives checks the values too: a value that is not finite is refused
// (named, with its place), as is a table whose steps or slopes overflow
// (derivatives that are not finite); the caller then gives zeros.
bool hermite_derivatives(std::string_view routine, const Int* n, const Real* x, const Real* y,
                         std::vector<Real>& d) {
  d.assign(static_cast<std::size_t>(*n), 0.0);
  const Logical spline = 0;
  const Int lwk = 0;
  Int ierr = 0;
  dpchez(n, x, y, d.data(), &spline, nullptr, &lwk, &ierr);
  bool finite = true;
  for (Int i = 0; i < *n; ++i) finite &= std::isfinite(y[i]) && std::isfinite(d[i]);
  if (finite) return true;
  if (finite_inputs({{y, *n, "y"}}, routine))
    record_error(kError, "Table x, y overflows: slopes not finite.");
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
  if (!table_ok("nearestinterpolation", *nx, x, 1, Order::kMonotone)) return zero(result, *np);
  const Int one = 1;
  interp_nearest(&one, nx, x, y, np, p, result);
}

void linear_interpolation(std::string_view routine, Real* result, const Real* x, const Real* y, const Real* p,
                          Int nx, Int np) {
  if (!table_ok(routine, nx, x, 2, Order::kIncreasing)) return zero(result, np);
  interp_linear_ascending(1, nx, x, y, np, p, result);  // table_ok has checked the order
}

void linearinterpolation(Real* result, const Real* x, const Real* y, const Real* p, const Int* nx, const Int* np) {
  linear_interpolation("linearinterpolation", result, x, y, p, *nx, *np);
}

void cubic_hermite_interpolation(std::string_view routine, Real* result, const Real* x, const Real* y,
                                 const Real* p, Int nx, Int np) {
  std::vector<Real> d;
  if (!table_ok(routine, nx, x, 2, Order::kIncreasing) || !hermite_derivatives(routine, &nx, x, y, d))
    return zero(result, np);
  if (np < 1) return;  // nothing to evaluate
  const auto evaluate = [&](Int ne, const Real* xe, Real* fe) {
    const Int incfd = 1;
    Logical skip = 0;
    Int ierr = 0;  // a positive count of extrapolated points is no error
    dpchfe(&nx, x, y, d.data(), &incfd, &skip, &ne, xe, fe, &ierr);
  };
  // Only the points that are finite numbers are evaluated; a point that is
  // not has the value not-a-number.
  Int finite_points = 0;
  for (Int i = 0; i < np; ++i) finite_points += std::isfinite(p[i]) ? 1 : 0;
  if (finite_points == np) {
    evaluate(np, p, result);
  } else {
    std::vector<Real> points, values(static_cast<std::size_t>(finite_points));
    for (Int i = 0; i < np; ++i)
      if (std::isfinite(p[i])) points.push_back(p[i]);
    if (finite_points > 0) evaluate(finite_points, points.data(), values.data());
    for (Int i = 0, k = 0; i < np; ++i) result[i] = std::isfinite(p[i]) ? values[k++] : std::nan("");
  }
  // A point whose value overflows is refused by itself: its result is 0, the
  // others are kept.
  for (Int i = 0; i < np; ++i) {
    if (std::isfinite(result[i]) || !std::isfinite(p[i])) continue;
    result[i] = 0.0;
    record_error(kError, "Value overflows at p(" + std::to_string(i + 1) + ")", " in " + std::string(routine) + ".");
  }
}

void cubichermitianinterpolation(Real* result, const Real* x, const Real* y, const Real* p, const Int* nx,
                                 const Int* np) {
  cubic_hermite_interpolation("cubichermitianinterpolation", result, x, y, p, *nx, *np);
}

Real cubichermitianintegration(const Real* x, const Real* y, const Real* a, const Real* b, const Int* nx) {
  constexpr std::string_view routine = "cubichermitianintegration";
  if (!table_ok(routine, *nx, x, 2, Order::kIncreasing) || !finite_inputs({{a, 1, "a"}, {b, 1, "b"}}, routine))
    return 0.0;
  std::vector<Real> d;
  if (!hermite_derivatives(routine, nx, x, y, d)) return 0.0;
  return finite_integral(routine, hermite_integral(nx, x, y, d, a, b));
}

Real cubichermitianarclength(const Real* x, const Real* y, const Real* a, const Real* b, const Int* nx) {
  constexpr std::string_view routine = "cubichermitianarclength";
  if (!table_ok(routine, *nx, x, 2, Order::kIncreasing) || !finite_inputs({{a, 1, "a"}, {b, 1, "b"}}, routine))
    return 0.0;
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
