// Iterative solvers: power iteration and conjugate gradients.
#include <algorithm>
#include <cmath>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "numerics/arithmetic_inplace.hpp"
#include "numerics/arithmetic_norms.hpp"
#include "numerics/arithmetic_products.hpp"
#include "numerics/linalg.hpp"
#include "numerics/linalg_work.hpp"

namespace qw {

namespace {

// Index (1-based) of the entry of largest magnitude, the first on ties; 1
// when every entry is not a number.
Int largest_magnitude(const Real* y, Int n) {
  // k stays 0 until a non-NaN entry is seen, so that entry is taken even at magnitude 0, and the
  // strict > keeps the earliest index on ties; example: y = (NaN, -3, 3) gives 2.
  Int k = 0;
  Real best = 0.0;
  for (Int i = 1; i <= n; ++i) {
    const Real mag = std::fabs(y[i - 1]);
    if (std::isnan(mag)) continue;
    if (k == 0 || mag > best) {
      k = i;
      best = mag;
    }
  }
  return k == 0 ? 1 : k;
}

Real dot(const Real* x, const Real* y, Int n) {
  Real sum = 0.0;
  for (Int i = 0; i < n; ++i) sum += x[i] * y[i];
  return sum;
}

}  // namespace

void PowerIteration(Real* eigenval, Real* eigenvec, const Real* a, const Int* n, const Int* maxiter,
                    const Real* startvec, const Real* abstol) {
  const Int nn = *n;
  *eigenval = 0.0;
  if (nn <= 0) return;
  // With a limit of 0 the loop never runs, err stays 1, the failure is recorded and the start
  // vector is returned unnormalised.
  const Int limit = opt(maxiter, 2000);
  const Real tolerance = opt(abstol, 1e-10);

  WorkArray<Real, 64> x(nn), y(nn);
  if (startvec) {
    std::copy(startvec, startvec + nn, x.data());
  } else {
    std::fill(x.data(), x.data() + nn, 1.0);
  }
  Real err = 1.0;
  for (Int iter = 0; err > tolerance && iter < limit; ++iter) {
    MatrixVectorProduct(a, x.data(), y.data(), n, n);
    const Int k = largest_magnitude(y.data(), nn);
    const Real scale = 1.0 / VectorNorm(y.data(), n);
    VectorAmplify(y.data(), &scale, n);
    // s flips x where y and x differ in sign at the dominant entry k, so a negative dominant
    // eigenvalue, which flips the iterate each pass, still converges; example: x = (1, 0) and a y
    // scaled to (-1, 0) give s = -1 and err = 0.
    const Real s = std::signbit(y[k - 1] * x[k - 1]) ? -1.0 : 1.0;
    Real sum = 0.0;
    for (Int i = 0; i < nn; ++i) {
      const Real diff = y[i] - s * x[i];
      sum += diff * diff;
    }
    err = std::sqrt(sum);
    std::copy(y.data(), y.data() + nn, x.data());
  }
  // Non-convergence only records: the last unit iterate is still returned, with eigenval = x^T a x
  // as its Rayleigh quotient.
  if (err > tolerance) record_error(kError, "No convergence in von Mises eigenvalue computation");

  std::copy(x.data(), x.data() + nn, eigenvec);
  MatrixVectorProduct(a, x.data(), y.data(), n, n);
  *eigenval = dot(x.data(), y.data(), nn);
}

void ConjugateGradient(Real* xgrad, const Real* a, const Real* b, const Real* x0, const Int* n,
                       const Int* m) {
  const Int nn = *n, mm = *m;
  // xgrad is cleared over m entries before any check, so each early return leaves a zero
  // correction.
  std::fill(xgrad, xgrad + std::max<Int>(mm, 0), 0.0);
  if (nn != mm) {
    // Residuals and products would run past the shorter of the two extents.
    record_error(kError, "Conjugate gradients need a square matrix!", {}, {nn, mm});
    return;
  }
  if (mm <= 0) return;
  const std::ptrdiff_t size = static_cast<std::ptrdiff_t>(mm) * mm;
  if (!finite_inputs({{a, size, "a"}, {b, mm, "b"}, {x0, mm, "x0"}}, "ConjugateGradient")) return;

  WorkArray<Real, 64> r(mm), p(mm), ap(mm);
  // r = b - a x0 seeds the direction p; xgrad gathers only the steps alpha p, never x0 itself.
  MatrixVectorProduct(a, x0, ap.data(), n, m);
  for (Int i = 0; i < mm; ++i) r[i] = b[i] - ap[i];
  std::copy(r.data(), r.data() + mm, p.data());
  Real rsold = dot(r.data(), r.data(), mm);
  // At most m steps, stopping early once the residual norm falls below the fixed 1e-10.
  for (Int step = 1; step <= mm; ++step) {
    MatrixVectorProduct(a, p.data(), ap.data(), n, m);
    const Real alpha = rsold / dot(p.data(), ap.data(), mm);
    for (Int i = 0; i < mm; ++i) {
      xgrad[i] += alpha * p[i];
      r[i] -= alpha * ap[i];
    }
    const Real rsnew = dot(r.data(), r.data(), mm);
    if (std::sqrt(rsnew) < 1e-10) break;
    const Real ratio = rsnew / rsold;
    for (Int i = 0; i < mm; ++i) p[i] = r[i] + ratio * p[i];
    rsold = rsnew;
  }
}

}  // namespace qw
