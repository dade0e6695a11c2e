#include "numerics/limits.hpp"

#include "core/finite_input.hpp"

namespace qw {

namespace {

template <class T>
T clamp_upper_first(T x, T xlow, T xup) {
  if (x > xup) return xup;
  if (x < xlow) return xlow;
  return x;
}

}  // namespace

// A clamp cannot show a value that is not finite: such a value, or a bound,
// is refused.
Real fLimit(const Real* x, const Real* xlow, const Real* xup) {
  if (!finite_inputs({{x, 1, "x"}, {xlow, 1, "xlow"}, {xup, 1, "xup"}}, "fLimit")) return 0.0;
  return clamp_upper_first(*x, *xlow, *xup);
}

Int iLimit(const Int* x, const Int* xlow, const Int* xup) { return clamp_upper_first(*x, *xlow, *xup); }

Int mLimit(const Int* x, const Int* xmod) {
  // 64-bit remainder: the smallest integer modulo -1 does not overflow.
  const Long m = *xmod;
  if (m == 0) return 0;
  Long r = static_cast<Long>(*x) % m;
  if (r != 0 && ((r < 0) != (m < 0))) r += m;
  return static_cast<Int>(r == 0 ? m : r);
}

}  // namespace qw
