#include "numerics/smooth_curves.hpp"

#include <algorithm>
#include <cmath>

#include "core/finite_input.hpp"

namespace qw {

namespace {

// Up to this order the coefficients C(n+k, k) are whole numbers well within
// the 53 bits of a double (C(28, 14) = 40116600), and so are their running
// products.
constexpr Int kSmoothStepPositiveSumOrder = 500;

// The smoothstep of order n written with positive terms only,
//   S_n(t) = t^(n+1) sum_{k=0}^{n} C(n+k, k) (1-t)^k,
// the same polynomial as the alternating power sum
//   sum_{j=0}^{n} C(-n-1, j) C(2n+1, n-j) t^(n+1+j)
// without its cancellation, which lost up to 4e-5 at order 14. Taken for
// t <= 1/2 and by S_n(t) = 1 - S_n(1 - t) above, so the result stays in [0, 1].
Real smoothstep_positive_sum(Real t, Int order) {
  if (t > 0.5) return 1.0 - smoothstep_positive_sum(1.0 - t, order);
  const Real u = 1.0 - t;
  Real coefficient = 1.0, power = 1.0, sum = 0.0;
  for (Int k = 0; k <= order; ++k) {
    if (k > 0) {
      coefficient = coefficient * static_cast<Real>(order + k) / static_cast<Real>(k);
      power *= u;
    }
    sum += coefficient * power;
  }
  return std::pow(t, order + 1) * sum;
}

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
  // The clamp would turn an infinity into an end of the step.
  if (!finite_input(x, "x", "GeneralSmoothStep")) return 0.0;
  Real t = *x;
  if (t < 0.0) t = 0.0;
  if (t > 1.0) t = 1.0;
  if (order == 0) return t;
  if (order > kSmoothStepPositiveSumOrder) return smoothstep_bernstein(t, order);
  return smoothstep_positive_sum(t, order);
}

Real generallogistic(const Real* x, const Real* a, const Real* k, const Real* b, const Real* q,
                     const Real* v, const Real* c) {
  // An infinite x, b or q reaches an asymptote as a finite number.
  if (!finite_inputs({{x, 1, "x"}, {a, 1, "a"}, {k, 1, "k"}, {b, 1, "b"}, {q, 1, "q"}, {v, 1, "v"}, {c, 1, "c"}},
                     "generallogistic"))
    return 0.0;
  const Real base = opt(c, 1.0) + *q * std::exp(-*b * *x);
  return *a + (*k - *a) / std::pow(base, 1.0 / *v);
}

Real logistic(const Real* x, const Real* k, const Real* x0, const Real* l) {
  if (!finite_inputs({{x, 1, "x"}, {k, 1, "k"}, {x0, 1, "x0"}, {l, 1, "l"}}, "logistic")) return 0.0;
  return opt(l, 1.0) / (1.0 + std::exp(-*k * (*x - *x0)));
}

Real LogarithmicBarrier(const Real* x, const Real* b) {
  // Beyond the barrier the value saturates, whatever came in.
  if (!finite_inputs({{x, 1, "x"}, {b, 1, "b"}}, "LogarithmicBarrier")) return 0.0;
  return -std::log(std::max(*b - *x, kEpsilon));
}

}  // namespace qw
