#include "numerics/differentiation.hpp"

#include <algorithm>
#include <cmath>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "interp/interp.hpp"

namespace qw {

void Gradient(Real* jacp, const Real* dyp, const Real* dx, const Int* a, const Int* b) {
  const auto jac = mat(jacp, *a, *b);
  const auto dy = mat(dyp, *a, *b);
  // A step that is not finite would give a column of zeros (or NaN).
  if (!finite_inputs({{dx, *b, "dx"}}, "Gradient")) {
    std::fill(jac.data(), jac.data() + jac.size(), 0.0);
    return;
  }
  for (Int j = 1; j <= *b; ++j) {
    for (Int i = 1; i <= *a; ++i) jac(i, j) = dy(i, j) / dx[j - 1];
  }
}

void ComplexStepDerivative(Real* derivative, const Complex* y, const Complex* x, const Int* n) {
  for (Int i = 0; i < *n; ++i) derivative[i] = y[i].imag() / x[i].imag();
}

void CentralStepDerivative(Real* derivativep, const Real* yp, const Real* xp, const Int* n_) {
  const Int n = *n_;
  const auto derivative = vec(derivativep, n);
  if (n < 2) {
    record_error(kError, "Central differences need at least two points.");
    for (Int i = 1; i <= n; ++i) derivative(i) = 0.0;
    return;
  }
  // Differences across repeated, unordered or infinite abscissas are no
  // derivative (an infinite or undefined quotient, or a plausible wrong one).
  // Strictly monotone abscissas lie between the two ends.
  if (!std::isfinite(xp[0]) || !std::isfinite(xp[n - 1]) || !r8vec_monotone_strictly(n, xp)) {
    record_error(kError, "Abscissas x not finite and strictly monotone.");
    for (Int i = 1; i <= n; ++i) derivative(i) = 0.0;
    return;
  }
  const auto y = vec(yp, n);
  const auto x = vec(xp, n);
  derivative(1) = (y(2) - y(1)) / (x(2) - x(1));
  for (Int i = 2; i <= n - 1; ++i) derivative(i) = (y(i + 1) - y(i - 1)) / (x(i + 1) - x(i - 1));
  derivative(n) = (y(n) - y(n - 1)) / (x(n) - x(n - 1));
}

}  // namespace qw
