#include "numerics/arithmetic_norms.hpp"

#include <cmath>

#include "core/array_view.hpp"
#include "core/finite_input.hpp"

namespace qw {

namespace {

// Sum of f(x(i, j)) over all entries, row by row.
template <class F>
Real sum_rowwise(const Real* x, Int n, Int m, F f) {
  const auto X = mat(x, n, m);
  Real sum = 0.0;
  for (Int i = 1; i <= n; ++i)
    for (Int j = 1; j <= m; ++j) sum += f(X(i, j));
  return sum;
}

Real lp_exponent(Real p) { return std::fmax(p, kTinyExponent); }

}  // namespace

Real VectorNorm(const Real* x, const Int* n) {
  Real sum = 0.0;
  for (Int i = 0; i < *n; ++i) sum += x[i] * x[i];
  return std::sqrt(sum);
}

Real MatrixNorm(const Real* x, const Int* n, const Int* m) {
  return std::sqrt(sum_rowwise(x, *n, *m, [](Real v) { return v * v; }));
}

Real LpVectorNorm(const Real* x, const Real* p, const Int* n) {
  // The clamp of the exponent takes NaN and -inf to the smallest one, and
  // +inf gives 1 for any x: an exponent that is not finite is refused.
  if (!finite_input(p, "p", "LpVectorNorm")) return 0.0;
  const Real q = lp_exponent(*p);
  Real sum = 0.0;
  for (Int i = 0; i < *n; ++i) sum += std::pow(std::fabs(x[i]), q);
  return std::pow(sum, 1.0 / q);
}

Real LpMatrixNorm(const Real* x, const Real* p, const Int* n, const Int* m) {
  if (!finite_input(p, "p", "LpMatrixNorm")) return 0.0;
  const Real q = lp_exponent(*p);
  return std::pow(sum_rowwise(x, *n, *m, [q](Real v) { return std::pow(std::fabs(v), q); }), 1.0 / q);
}

Real EuclideanDistance(const Real* x, const Real* y, const Int* n) {
  Real sum = 0.0;
  for (Int i = 0; i < *n; ++i) {
    const Real d = x[i] - y[i];
    sum += d * d;
  }
  return std::sqrt(sum);
}

Real EuclideanAngle(const Real* x, const Real* y, const Int* n) {
  // The clamp below would turn a NaN cosine into an angle of pi.
  if (!finite_inputs({{x, *n, "x"}, {y, *n, "y"}}, "EuclideanAngle")) return 0.0;
  Real dot = 0.0;
  for (Int i = 0; i < *n; ++i) dot += x[i] * y[i];
  Real r = dot / (VectorNorm(x, n) * VectorNorm(y, n));
  // Clamp into the domain of acos; a zero vector (0/0) lands on -1.
  r = r >= -1.0 ? r : -1.0;
  r = r <= 1.0 ? r : 1.0;
  return std::acos(r);
}

Real RootMeanSquareError(const Real* x, const Real* y, const Int* n) {
  return std::sqrt(1.0 / *n) * EuclideanDistance(x, y, n);
}

Real MeanAbsoluteError(const Real* x, const Real* y, const Int* n) {
  Real sum = 0.0;
  for (Int i = 0; i < *n; ++i) sum += std::fabs(x[i] - y[i]);
  return (1.0 / *n) * sum;
}

Real VectorModalAssuranceCriterion(const Real* a, const Real* b, const Int* n) {
  Real ab = 0.0, aa = 0.0, bb = 0.0;
  for (Int i = 0; i < *n; ++i) ab += a[i] * b[i];
  for (Int i = 0; i < *n; ++i) aa += a[i] * a[i];
  for (Int i = 0; i < *n; ++i) bb += b[i] * b[i];
  return (ab * ab) / (aa * bb);
}

}  // namespace qw
