#include "numerics/table_interpolation.hpp"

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

// Monotone shape-preserving derivatives at the table points.
std::vector<Real> hermite_derivatives(const Int* n, const Real* x, const Real* y) {
  std::vector<Real> d(static_cast<std::size_t>(*n));
  const Logical spline = 0;
  const Int lwk = 0;
  Int ierr = 0;
  dpchez(n, x, y, d.data(), &spline, nullptr, &lwk, &ierr);
  return d;
}

}  // namespace

void nearestinterpolation(Real* result, const Real* x, const Real* y, const Real* p, const Int* nx, const Int* np) {
  if (!finite_inputs({{x, *nx, "x"}}, "nearestinterpolation") || !table_ok(*nx, x, 1, Order::kMonotone))
    return zero(result, *np);
  const Int one = 1;
  interp_nearest(&one, nx, x, y, np, p, result);
}

void linearinterpolation(Real* result, const Real* x, const Real* y, const Real* p, const Int* nx, const Int* np) {
  if (!table_ok(*nx, x, 2, Order::kIncreasing)) return zero(result, *np);
  interp_linear_ascending(1, *nx, x, y, *np, p, result);  // table_ok has checked the order
}

void cubichermitianinterpolation(Real* result, const Real* x, const Real* y, const Real* p, const Int* nx,
                                 const Int* np) {
  if (!table_ok(*nx, x, 2, Order::kIncreasing)) return zero(result, *np);
  if (*np < 1) return;  // nothing to evaluate
  const std::vector<Real> d = hermite_derivatives(nx, x, y);
  const Int incfd = 1;
  Logical skip = 0;
  Int ierr = 0;  // a positive count of extrapolated points is no error
  dpchfe(nx, x, y, d.data(), &incfd, &skip, np, p, result, &ierr);
}

Real cubichermitianintegration(const Real* x, const Real* y, const Real* a, const Real* b, const Int* nx) {
  if (!table_ok(*nx, x, 2, Order::kIncreasing)) return 0.0;
  const std::vector<Real> d = hermite_derivatives(nx, x, y);
  Int ierr = 0;  // limits outside the table are no error
  return dpchqa(nx, x, y, d.data(), a, b, &ierr);
}

Real cubichermitianarclength(const Real* x, const Real* y, const Real* a, const Real* b, const Int* nx) {
  if (!table_ok(*nx, x, 2, Order::kIncreasing)) return 0.0;
  std::vector<Real> g = hermite_derivatives(nx, x, y);
  // The arc-length integrand sqrt(1 + y'^2) at the table points.
  for (Real& slope : g) slope = partialcurvelength(&slope);
  return cubichermitianintegration(x, g.data(), a, b, nx);
}

Real trapezoidintegration(const Real* x, const Real* y, const Int* nx) {
  const Int n = *nx;
  if (n < 2) return 0.0;
  Real sum = 0.0;
  for (Int i = 0; i < n - 1; ++i) sum += (x[i + 1] - x[i]) * (y[i] + y[i + 1]);
  return 0.5 * sum;
}

}  // namespace qw
