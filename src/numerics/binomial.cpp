#include "numerics/binomial.hpp"

#include <algorithm>
#include <cmath>

namespace qw {

namespace {

// C(top, kk) for 0 <= kk <= top: the running product v = v (top - i) / (i + 1),
// exact at every step, kept in 64-bit integers while the product fits and in
// extended floating point once it does not (the value is returned as a real
// anyway). Stops early once the value has overflowed to infinity.
long double running_binomial(Long top, Long kk) {
  Long v = 1;
  Long i = 0;
  for (; i < kk; ++i) {
    Long next = 0;
    if (__builtin_mul_overflow(v, top - i, &next)) break;
    v = next / (i + 1);
  }
  long double w = static_cast<long double>(v);
  for (; i < kk && std::isfinite(w); ++i) w = w * static_cast<long double>(top - i) / static_cast<long double>(i + 1);
  return w;
}

}  // namespace

Real PascalTriangle(const Int* n, const Int* k) {
  const Long top = *n, kk = *k;
  if (kk <= 0) return 1.0;
  if (top >= 0) {
    if (top < kk) return 0.0;
    // C(n, k) = C(n, n - k): the shorter product gives the same integer.
    return static_cast<Real>(running_binomial(top, std::min(kk, top - kk)));
  }
  // Negative upper argument: C(n, k) = (-1)^k C(k - n - 1, k).
  const Long reflected = kk - top - 1;
  const long double magnitude = running_binomial(reflected, std::min(kk, reflected - kk));
  return static_cast<Real>(kk % 2 == 0 ? magnitude : -magnitude);
}

}  // namespace qw
