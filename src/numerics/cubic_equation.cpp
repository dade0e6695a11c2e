#include "numerics/cubic_equation.hpp"

#include <utility>
#include <cmath>

namespace qw {

Real cuberoot(const Real* a) {
  const Real v = *a;
  if (v == 0.0) return 0.0;
  if (v > 0.0) return std::exp(std::log(v) / 3.0);
  return -std::exp(std::log(std::abs(v)) / 3.0);
}

void SpecialCase(const Real* p, const Real* q, Real* xx1, Real* xx2, Real* xx3) {
  constexpr Real kSixthPi = 0.5235987755982988;
  constexpr Real kTwoThirdsPi = 2.0943951023931953;
  constexpr Real kFourThirdsPi = 4.1887902047863905;
  const Real pp = *p, qq = *q;
  const Real discriminant = qq * qq / 4.0 + pp * pp * pp / 27.0;

  if (discriminant >= 0.0) {
    const Real root_d = std::sqrt(discriminant);
    const Real s1 = root_d - qq / 2.0, s2 = -qq / 2.0 - root_d;
    const Real t = cuberoot(&s1) + cuberoot(&s2);
    *xx1 = *xx2 = *xx3 = t;
    return;
  }
  // Three real roots.
  const Real r = std::sqrt(-(pp * pp * pp) / 27.0);
  const Real theta = std::atan(qq / std::sqrt(4.0 * r * r - qq * qq));
  const Real alpha = theta / 3.0 + kSixthPi;
  const Real m = 2.0 * cuberoot(&r);
  Real roots[3] = {m * std::cos(alpha), m * std::cos(alpha + kTwoThirdsPi),
                   m * std::cos(alpha + kFourThirdsPi)};
  // Three compare-exchanges sort them (safe with not-a-number entries too).
  if (roots[1] < roots[0]) std::swap(roots[0], roots[1]);
  if (roots[2] < roots[1]) std::swap(roots[1], roots[2]);
  if (roots[1] < roots[0]) std::swap(roots[0], roots[1]);
  *xx1 = roots[0];
  *xx2 = roots[1];
  *xx3 = roots[2];
}

void Solution3PE(const Real* a, const Real* b, const Real* c, const Real* d, Real* x1, Real* x2,
                 Real* x3) {
  const Real s = *b / (3.0 * *a);
  const Real ca = *c / *a;
  const Real p = ca - 3.0 * s * s;
  const Real q = *d / *a - ca * s + 2.0 * s * s * s;
  Real t1 = 0.0, t2 = 0.0, t3 = 0.0;
  SpecialCase(&p, &q, &t1, &t2, &t3);
  *x1 = t1 - s;
  *x2 = t2 - s;
  *x3 = t3 - s;
}

Real partialcurvelength(const Real* dy) { return std::sqrt(*dy * *dy + 1.0); }

}  // namespace qw
