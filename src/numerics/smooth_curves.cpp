#include "numerics/smooth_curves.hpp"

#include <algorithm>
#include <cmath>

#include "numerics/binomial.hpp"

namespace qw {

namespace {

// Up to this order every running product of the coefficients fits 32 bits,
// and the alternating power sum below is the reference form.
constexpr Int kSmoothStepPowerSumOrder = 14;

// Higher orders: the same polynomial in the Bernstein basis,
//   S_n(t) = sum_{j=n+1}^{2n+1} C(2n+1, j) t^j (1-t)^(2n+1-j),
// a sum of positive terms (no cancellation), taken for t <= 1/2 where they fall
// from the first one on, and by S_n(t) = 1 - S_n(1 - t) above.
Real smoothstep_bernstein(Real t, Long order) {
  if (t > 0.5) return 1.0 - smoothstep_bernstein(1.0 - t, order);
  if (t == 0.0) return 0.0;
  const Long degree = 2 * order + 1;
  const Real odds = t / (1.0 - t);
  Long j = order + 1;
  Real term = std::exp(std::lgamma(degree + 1.0) - std::lgamma(j + 1.0) -
                       std::lgamma(static_cast<Real>(degree - j) + 1.0) + j * std::log(t) +
                       static_cast<Real>(degree - j) * std::log1p(-t));
  Real sum = 0.0;
  for (; j <= degree && term > 0.0; ++j) {
    sum += term;
    if (term < 1e-17 * sum) break;
    term *= static_cast<Real>(degree - j) / static_cast<Real>(j + 1) * odds;
  }
  return sum;
}

}  // namespace

Real GeneralSigmoidal(const Real* x, const Real* k) {
  const Real xx = *x, kk = *k;
  return (xx - xx * kk) / (kk - 2.0 * kk * std::abs(xx) + 1.0);
}

Real GeneralSmoothStep(const Real* x, const Int* n) {
  const Int order = *n;
  if (order < 0) return 0.0;
  Real t = *x;
  if (t < 0.0) t = 0.0;
  if (t > 1.0) t = 1.0;
  if (order == 0 || std::isnan(t)) return t;
  if (order > kSmoothStepPowerSumOrder) return smoothstep_bernstein(t, order);

  // sum_{j=0}^{n} C(-n-1, j) C(2n+1, n-j) x^(n+1+j)
  const Int negative = -order - 1, degree = 2 * order + 1;
  Real sum = 0.0;
  for (Int j = 0; j <= order; ++j) {
    const Int lower = order - j;
    sum += PascalTriangle(&negative, &j) * PascalTriangle(&degree, &lower) * std::pow(t, order + 1 + j);
  }
  return sum;
}

Real generallogistic(const Real* x, const Real* a, const Real* k, const Real* b, const Real* q,
                     const Real* v, const Real* c) {
  const Real base = opt(c, 1.0) + *q * std::exp(-*b * *x);
  return *a + (*k - *a) / std::pow(base, 1.0 / *v);
}

Real logistic(const Real* x, const Real* k, const Real* x0, const Real* l) {
  return opt(l, 1.0) / (1.0 + std::exp(-*k * (*x - *x0)));
}

Real LogarithmicBarrier(const Real* x, const Real* b) {
  return -std::log(std::max(*b - *x, kEpsilon));
}

}  // namespace qw
