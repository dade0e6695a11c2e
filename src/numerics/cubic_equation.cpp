#include "numerics/cubic_equation.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>

#include "core/error_record.hpp"

namespace qw {

namespace {

constexpr Real kEps = std::numeric_limits<Real>::epsilon();

// Units of eps that p and q carry from their own reduction (the rounding of
// its terms, which cancel where p or q is small).
constexpr Real kReductionRounding = 8.0;

// Units of eps, at the scale of the roots, that coefficients formed from data
// carry (the invariants of a turned stress: up to some tens). A complex pair
// closer than about sqrt(4 kDataRounding eps) * scale (3e-7 of it) to the real
// axis is a double root lost in that rounding.
constexpr Real kDataRounding = 128.0;

// The depressed cubic t^3 + p t + q = 0 of a cubic, with the sizes of the
// terms p and q were formed from and the shift s of its roots.
struct Depressed {
  Real p, q;
  Real p_terms, q_terms;
  Real s;
};

// The change of the discriminant's two terms q^2/4 and p^3/27 when p and q
// move by dp and dq, and the rounding of forming them.
Real discriminant_rounding(Real p, Real q, Real dp, Real dq) {
  const Real aq = std::abs(q), ap = std::abs(p);
  const Real q_term = aq * aq / 4.0, p_term = ap * ap * ap / 27.0;
  const Real q_moved = (aq + dq) * (aq + dq) / 4.0, p_moved = (ap + dp) * (ap + dp) * (ap + dp) / 27.0;
  return (q_moved - q_term) + (p_moved - p_term) + 4.0 * kEps * (q_term + p_term);
}

// Cardano's real root u + v of t^3 + p t + q = 0 for a discriminant d >= 0.
// u^3 and v^3 are -q/2 -+ sqrt(d), and u v = -p/3: the cube root is taken of
// the one whose two terms add up (the other cancels where |p| is small beside
// |q|^(2/3)), and its partner follows from the product.
Real cardano_root(Real p, Real q, Real d) {
  const Real w3 = -q / 2.0 - std::copysign(std::sqrt(d), q);
  const Real w = cuberoot(&w3);
  return w == 0.0 ? 0.0 : w - p / (3.0 * w);  // w = 0 only where p = q = 0
}

// What the discriminant of the depressed cubic says of its roots.
enum class RootKind { kOneReal, kDouble, kTriple, kThreeReal };

// Roots of the depressed cubic: t[0] holds the one real root, or the simple
// root with the double root in t[1] and t[2], or the three real roots.
//
// A discriminant d zero to within the rounding of its two terms gives a
// double root: where |d| lies within the rounding of the reduction, and where
// d > 0 (one real root) lies within the rounding that data coefficients carry
// at the scale of the roots. A double root is only determined to about
// sqrt(eps) * scale by such coefficients; Cardano's single root there would
// drop two real roots. A d < 0 beyond the reduction's rounding keeps the
// three roots of the trigonometric method.
RootKind depressed_roots(const Depressed& c, Real t[3]) {
  constexpr Real kSixthPi = 0.5235987755982988;
  constexpr Real kTwoThirdsPi = 2.0943951023931953;
  constexpr Real kFourThirdsPi = 4.1887902047863905;
  const Real p = c.p, q = c.q;
  const Real discriminant = q * q / 4.0 + p * p * p / 27.0;

  // The scale of the roots: exact where d vanishes (roots s + r, s + r, s - 2 r, r^2 = -p/3).
  const Real scale = std::abs(c.s) + 2.0 * std::sqrt(std::abs(p) / 3.0);
  const Real dp_reduction = kReductionRounding * kEps * c.p_terms;
  const Real dq_reduction = kReductionRounding * kEps * c.q_terms;
  const Real dp_data = kDataRounding * kEps * scale * scale, dq_data = dp_data * scale;
  const bool vanishes =
      std::abs(discriminant) <= discriminant_rounding(p, q, dp_reduction, dq_reduction) ||
      (discriminant > 0.0 && discriminant <= discriminant_rounding(p, q, dp_data, dq_data));
  if (vanishes) {
    // A double root r and the simple root -2 r (the roots add up to 0); with
    // p and q both lost in the rounding, the triple root 0.
    const bool triple = std::abs(p) <= std::max(dp_reduction, dp_data) &&
                        std::abs(q) <= std::max(dq_reduction, dq_data);
    t[0] = triple ? 0.0 : cardano_root(p, q, std::max(discriminant, 0.0));
    t[1] = t[2] = -t[0] / 2.0;
    return triple ? RootKind::kTriple : RootKind::kDouble;
  }
  if (discriminant > 0.0) {
    t[0] = t[1] = t[2] = cardano_root(p, q, discriminant);
    return RootKind::kOneReal;
  }
  const Real r = std::sqrt(-(p * p * p) / 27.0);
  const Real theta = std::atan(q / std::sqrt(4.0 * r * r - q * q));
  const Real alpha = theta / 3.0 + kSixthPi;
  const Real m = 2.0 * cuberoot(&r);
  t[0] = m * std::cos(alpha);
  t[1] = m * std::cos(alpha + kTwoThirdsPi);
  t[2] = m * std::cos(alpha + kFourThirdsPi);
  return RootKind::kThreeReal;
}

// The monic cubic y^3 + b y^2 + c y + d.
struct Monic {
  Real b, c, d;
  Real value(Real y) const { return ((y + b) * y + c) * y + d; }
  Real slope(Real y) const { return (3.0 * y + 2.0 * b) * y + c; }
};

// A simple root y of the cubic, polished by Newton's steps on the cubic
// itself while they lower its value: the shift back from the depressed form
// costs a root small beside the shift its leading digits.
Real polished(const Monic& f, Real y) {
  Real value = std::abs(f.value(y));
  for (int step = 0; step < 4 && value > 0.0; ++step) {
    const Real slope = f.slope(y);
    if (slope == 0.0) break;
    const Real next = y - f.value(y) / slope;
    const Real next_value = std::abs(f.value(next));
    if (!(next_value < value)) break;
    y = next;
    value = next_value;
  }
  return y;
}

// The two roots of the cubic besides its simple root y1 (polished): the
// quadratic y^2 + P y + Q that y1 divides out, formed from the cubic's
// coefficients without the cancellation that the depressed form's shift
// brings (Q = -d/y1 from the product of the roots; P from the sum of the
// roots or from the y-coefficient, whichever rounds less), and solved
// without cancellation. The pair merges into a double root where the
// quadratic's discriminant lies within the rounding that data coefficients
// carry at the pair's own scale. Below that it is a complex pair: false,
// unless `three_real` (the cubic's discriminant said the three roots are
// real beyond the rounding of its reduction, as for principal stresses),
// where it is a double root lost in the rounding of the largest root and
// merges too.
bool remaining_pair(const Monic& f, Real y1, Real* y2, Real* y3, bool three_real) {
  Real big_p = f.b, big_q = f.c;
  if (y1 != 0.0) {
    big_q = -f.d / y1;
    const Real from_sum = f.b + y1, from_coefficient = (big_q - f.c) / y1;
    const bool sum_rounds_less = std::abs(f.b) + std::abs(y1) <= (std::abs(big_q) + std::abs(f.c)) / std::abs(y1);
    big_p = sum_rounds_less ? from_sum : from_coefficient;
  }
  const Real half = -big_p / 2.0;
  const Real discriminant = half * half - big_q;
  const Real band = kDataRounding * kEps * (big_p * big_p + 4.0 * std::abs(big_q));
  if (discriminant < -band && !three_real) return false;
  if (discriminant <= band) {
    *y2 = *y3 = half;
    return true;
  }
  const Real outer = half + std::copysign(std::sqrt(discriminant), half);
  *y2 = outer;
  *y3 = big_q / outer;
  return true;
}

// ceil(n / j) for j > 0.
int ceil_div(int n, int j) { return n >= 0 ? (n + j - 1) / j : -(-n / j); }

// a x^3 + b x^2 + c x + d = 0 divided by a and written in y = x / 2^e:
// y^3 + b y^2 + c y + d = 0 with coefficients below 2 in magnitude and the
// largest of them above 1/8, so that its roots are below 3 in magnitude
// and the largest is not far below 1. Scaling by powers of two is exact (a
// coefficient far below the others may underflow, where it cannot move the
// roots), so the roots keep every digit, and the terms of the discriminant
// neither overflow nor underflow for roots of any size.
struct ScaledCubic {
  Real b, c, d;
  int e;
};

ScaledCubic scale_cubic(Real a, Real b, Real c, Real d) {
  int ea = 0;
  const Real ma = std::frexp(a, &ea);
  const Real coefficient[3] = {b, c, d};
  Real mantissa[3];
  int exponent[3];
  int e = 0;
  bool first = true;
  for (int j = 0; j < 3; ++j) {
    mantissa[j] = std::frexp(coefficient[j], &exponent[j]);
    if (coefficient[j] == 0.0) continue;
    // The size of the roots this coefficient implies, |coefficient / a|^(1/(j+1)),
    // in powers of two.
    const int size = ceil_div(exponent[j] - ea, j + 1);
    e = first ? size : std::max(e, size);
    first = false;
  }
  return {std::ldexp(mantissa[0] / ma, exponent[0] - ea - e), std::ldexp(mantissa[1] / ma, exponent[1] - ea - 2 * e),
          std::ldexp(mantissa[2] / ma, exponent[2] - ea - 3 * e), e};
}

// The roots of a cubic with finite coefficients and a != 0, ascending: the
// depressed form tells how many are real and where they lie; the largest
// simple root (the simple root beside a double one) is then polished on the
// cubic itself and divided out, so that roots far smaller than the largest
// keep their own digits instead of the largest root's rounding.
void cubic_roots(Real a, Real b, Real c, Real d, Real* x1, Real* x2, Real* x3) {
  const ScaledCubic y = scale_cubic(a, b, c, d);
  const Real s = y.b / 3.0;
  const Real p = y.c - 3.0 * s * s;
  const Real q = y.d - y.c * s + 2.0 * s * s * s;
  const Real p_terms = std::abs(y.c) + 3.0 * s * s;
  const Real q_terms = std::abs(y.d) + std::abs(y.c * s) + 2.0 * std::abs(s * s * s);
  Real t[3] = {0.0, 0.0, 0.0};
  const RootKind kind = depressed_roots({p, q, p_terms, q_terms, s}, t);
  Real roots[3] = {t[0] - s, t[1] - s, t[2] - s};
  const Monic f{y.b, y.c, y.d};
  switch (kind) {
    case RootKind::kTriple:
      break;
    case RootKind::kOneReal:
      roots[0] = roots[1] = roots[2] = polished(f, roots[0]);
      break;
    case RootKind::kThreeReal:
    case RootKind::kDouble:
      // The largest first; the other two follow from it.
      if (kind == RootKind::kThreeReal) {
        if (std::abs(roots[1]) > std::abs(roots[0])) std::swap(roots[0], roots[1]);
        if (std::abs(roots[2]) > std::abs(roots[0])) std::swap(roots[0], roots[2]);
      }
      roots[0] = polished(f, roots[0]);
      // A double root taken from the rounding of the largest root whose pair
      // is complex at its own scale: one real root.
      if (!remaining_pair(f, roots[0], &roots[1], &roots[2], kind == RootKind::kThreeReal))
        roots[1] = roots[2] = roots[0];
      break;
  }
  // Three compare-exchanges sort them (safe with not-a-number entries too).
  if (roots[1] < roots[0]) std::swap(roots[0], roots[1]);
  if (roots[2] < roots[1]) std::swap(roots[1], roots[2]);
  if (roots[1] < roots[0]) std::swap(roots[0], roots[1]);
  *x1 = std::ldexp(roots[0], y.e);
  *x2 = std::ldexp(roots[1], y.e);
  *x3 = std::ldexp(roots[2], y.e);
}

bool finite_coefficients(std::initializer_list<Real> coefficients, const char* routine) {
  for (const Real v : coefficients) {
    if (!std::isfinite(v)) {
      record_error(kError, std::string("Coefficient not a finite number: not a cubic in ") + routine);
      return false;
    }
  }
  return true;
}

}  // namespace

Real cuberoot(const Real* a) {
  const Real v = *a;
  if (v == 0.0) return 0.0;
  if (v > 0.0) return std::exp(std::log(v) / 3.0);
  return -std::exp(std::log(std::abs(v)) / 3.0);
}

void SpecialCase(const Real* p, const Real* q, Real* xx1, Real* xx2, Real* xx3) {
  *xx1 = *xx2 = *xx3 = 0.0;
  if (!finite_coefficients({*p, *q}, "SpecialCase")) return;
  cubic_roots(1.0, 0.0, *p, *q, xx1, xx2, xx3);
}

void Solution3PE(const Real* a, const Real* b, const Real* c, const Real* d, Real* x1, Real* x2,
                 Real* x3) {
  *x1 = *x2 = *x3 = 0.0;
  if (!finite_coefficients({*a, *b, *c, *d}, "Solution3PE")) return;
  if (*a == 0.0) {
    record_error(kError, "Leading coefficient a = 0: not a cubic in Solution3PE");
    return;
  }
  cubic_roots(*a, *b, *c, *d, x1, x2, x3);
}

Real partialcurvelength(const Real* dy) { return std::sqrt(*dy * *dy + 1.0); }

}  // namespace qw
