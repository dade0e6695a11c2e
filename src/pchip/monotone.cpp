// Monotonicity of piecewise cubic Hermite functions, per interval and overall.
#include <string>

#include "pchip/detail.hpp"
#include "pchip/pchip.hpp"

namespace qw {
namespace {

using pchip_detail::data_ok;
using pchip_detail::name;

// Monotonicity code of one cubic from its end derivatives and its slope:
// 0 constant, +-1 monotone, +-3 too close to the boundary to tell, 2 not.
template <class T>
Int chfcm_impl(T d1, T d2, T delta) {
  const T zero = 0, two = 2, three = 3, four = 4, ten = 10;
  const T eps = ten * pchip_detail::machine_epsilon<T>();
  // A flat secant gives 0 only when both end derivatives are 0 too; otherwise the cubic cannot be
  // monotone, so the code is 2.
  if (delta == zero) return (d1 == zero && d2 == zero) ? 0 : 2;
  const Int itrue = delta < zero ? -1 : 1;
  // Scaling the derivatives by the secant lets one test serve both directions; a ratio of the
  // wrong sign means not monotone.
  T a = d1 / delta, b = d2 / delta;
  if (a < zero || b < zero) return 2;
  // Both ratios up to 3 lie inside the monotone region, and both above 4 lie outside; in between,
  // the ellipse test decides.
  if (a <= three - eps && b <= three - eps) return itrue;
  if (a > four + eps && b > four + eps) return 2;
  a = a - two;
  b = b - two;
  // phi < 0 inside the ellipse centred at (2, 2); for example a = b = 3.5 gives 3 * 1.5^2 - 3 =
  // 3.75, not monotone. Within eps of the boundary the result is ±3.
  const T phi = ((a * a + b * b) + a * b) - three;
  if (phi < -eps) return itrue;
  if (phi > eps) return 2;
  return 3 * itrue;
}

template <class T>
void pchcm_impl(const Int* n_, const T* xp, const T* fp, const T* dp, const Int* incfd_, Logical* skip, Int* ismon,
                Int* ierr) {
  const Int n = *n_, incfd = *incfd_;
  if (!truth(skip, false)) {
    if (!data_ok(name<T>("PCHCM"), n, incfd, xp, ierr)) return;
  }
  *skip = 1;
  const auto x = vec(xp, n);
  const auto f = mat(fp, incfd, n);
  const auto d = mat(dp, incfd, n);
  const auto mon = vec(ismon, n);
  // ismon(i) gets each interval's code and ismon(n) accumulates the overall one: a 2 wins, 0
  // yields to anything, opposite signs give 2, and same-sign mixes of 1 and 3 give ±3.
  for (Int i = 1; i <= n - 1; ++i) {
    const T delta = (f(1, i + 1) - f(1, i)) / (x(i + 1) - x(i));
    mon(i) = chfcm_impl<T>(d(1, i), d(1, i + 1), delta);
    if (i == 1) {
      mon(n) = mon(1);
    } else if (mon(i) != mon(n) && mon(i) != 0 && mon(n) != 2) {
      if (mon(i) == 2 || mon(n) == 0) {
        mon(n) = mon(i);
      } else if (mon(i) * mon(n) < 0) {
        mon(n) = 2;
      } else {
        mon(n) = mon(n) < 0 ? -3 : 3;
      }
    }
  }
  *ierr = 0;
}

}  // namespace

Int dchfcm(const Real* d1, const Real* d2, const Real* delta) { return chfcm_impl<Real>(*d1, *d2, *delta); }
void dpchcm(const Int* n, const Real* x, const Real* f, const Real* d, const Int* incfd, Logical* skip, Int* ismon,
            Int* ierr) {
  pchcm_impl<Real>(n, x, f, d, incfd, skip, ismon, ierr);
}

Int chfcm(const Single* d1, const Single* d2, const Single* delta) { return chfcm_impl<Single>(*d1, *d2, *delta); }
void pchcm(const Int* n, const Single* x, const Single* f, const Single* d, const Int* incfd, Logical* skip,
           Int* ismon, Int* ierr) {
  pchcm_impl<Single>(n, x, f, d, incfd, skip, ismon, ierr);
}

}  // namespace qw
