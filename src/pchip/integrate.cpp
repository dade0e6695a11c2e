// Integration of piecewise cubic Hermite functions: one cubic between any
// limits, whole intervals in closed form, and any limits over the whole
// function (the end cubics extended beyond the data).
#include <algorithm>
#include <string>

#include "pchip/detail.hpp"
#include "pchip/pchip.hpp"

namespace qw {
namespace {

using pchip_detail::data_ok;
using pchip_detail::name;
using pchip_detail::report;

template <class T>
T chfie_impl(T x1, T x2, T f1, T f2, T d1, T d2, T a, T b) {
  // A zero-width interval integrates to 0, which also keeps h = 0 out of the divisions below.
  if (x1 == x2) return 0;
  const T half = 0.5, two = 2, three = 3, four = 4, six = 6;
  const T h = x2 - x1;
  // The t values put a and b on the interval's unit scale, measured from each end; limits outside
  // [x1, x2] fall outside [0, 1] and extend the cubic.
  const T ta1 = (a - x1) / h, ta2 = (x2 - a) / h;
  const T tb1 = (b - x1) / h, tb2 = (x2 - b) / h;
  const T ua1 = ta1 * ta1 * ta1, ua2 = ta2 * ta2 * ta2;
  const T ub1 = tb1 * tb1 * tb1, ub2 = tb2 * tb2 * tb2;
  const T phia1 = ua1 * (two - ta1), psia1 = ua1 * (three * ta1 - four);
  const T phia2 = ua2 * (two - ta2), psia2 = -ua2 * (three * ta2 - four);
  const T phib1 = ub1 * (two - tb1), psib1 = ub1 * (three * tb1 - four);
  const T phib2 = ub2 * (two - tb2), psib2 = -ub2 * (three * tb2 - four);
  // Example, the line y = x on [0, 1] (f1 = 0, f2 = d1 = d2 = 1, a = 0, b = 1): fterm = 1, the psi
  // differences are 1 and -1 so dterm = 0, and the result is 0.5. Swapping a and b negates it.
  const T fterm = f1 * (phia2 - phib2) + f2 * (phib1 - phia1);
  const T dterm = (d1 * (psia2 - psib2) + d2 * (psib1 - psia1)) * (h / six);
  return (half * h) * (fterm + dterm);
}

template <class T>
T pchid_impl(const Int* n_, const T* xp, const T* fp, const T* dp, const Int* incfd_, Logical* skip, const Int* ia_,
             const Int* ib_, Int* ierr) {
  const Int n = *n_, incfd = *incfd_, ia = *ia_, ib = *ib_;
  const std::string routine = name<T>("PCHID");
  // A failed breakpoint check returns 0 with ierr set by data_ok and skip unchanged.
  if (!truth(skip, false)) {
    if (!data_ok(routine, n, incfd, xp, ierr)) return 0;
  }
  *skip = 1;
  if (ia < 1 || ia > n || ib < 1 || ib > n) {
    report(routine, "IA OR IB OUT OF RANGE", ierr, -4);
    return 0;
  }
  *ierr = 0;
  if (ia == ib) return 0;
  const auto x = vec(xp, n);
  const auto f = mat(fp, incfd, n);
  const auto d = mat(dp, incfd, n);
  const T half = 0.5, six = 6;
  T sum = 0;
  // Each interval adds its exact integral h/2 (f_i + f_i+1) + h^2/12 (d_i - d_i+1); for y = x on
  // [0, 1] that is 0.5.
  for (Int i = std::min(ia, ib); i <= std::max(ia, ib) - 1; ++i) {
    const T h = x(i + 1) - x(i);
    sum = sum + h * ((f(1, i) + f(1, i + 1)) + (d(1, i) - d(1, i + 1)) * (h / six));
  }
  const T value = half * sum;
  return ia > ib ? -value : value;
}

template <class T>
T pchia_impl(const Int* n_, const T* xp, const T* fp, const T* dp, const Int* incfd_, Logical* skip, const T* a_,
             const T* b_, Int* ierr) {
  const Int n = *n_, incfd = *incfd_;
  const T a = *a_, b = *b_;
  const std::string routine = name<T>("PCHIA");
  if (!truth(skip, false)) {
    if (!data_ok(routine, n, incfd, xp, ierr)) return 0;
  }
  *skip = 1;
  const auto x = vec(xp, n);
  const auto f = mat(fp, incfd, n);
  const auto d = mat(dp, incfd, n);
  *ierr = 0;
  // Limits outside [x(1), x(n)] only warn (ierr 1 for a, 2 for b, 3 for both), and the end cubics
  // are extended to cover them.
  if (a < x(1) || a > x(n)) *ierr += 1;
  if (b < x(1) || b > x(n)) *ierr += 2;
  if (a == b) return 0;
  const T xa = std::min(a, b), xb = std::max(a, b);
  // The integral of the cubic of interval [x(il), x(il+1)] from lo to hi.
  auto piece = [&](Int il, T lo, T hi) {
    return chfie_impl<T>(x(il), x(il + 1), f(1, il), f(1, il + 1), d(1, il), d(1, il + 1), lo, hi);
  };
  // Passing a and b unsorted lets chfie_impl supply the sign.
  if (xb <= x(2)) return piece(1, a, b);
  if (xa >= x(n - 1)) return piece(n - 1, a, b);

  // ia becomes the smallest index with x(ia) >= xa (n if none) and ib the largest with x(ib) <=
  // xb; breakpoints ia..ib lie between the limits. With x = 0..4 and a = 1.5, b = 2.5, ia = ib =
  // 3, so only the two pieces below are added.
  Int ia = 1;
  for (Int i = 1; i <= n - 1; ++i) {
    if (xa > x(i)) ia = i + 1;
  }
  Int ib = n;
  for (Int i = n; i >= ia; --i) {
    if (xb < x(i)) ib = i - 1;
  }
  if (ib < ia) return piece(ib, a, b);  // both limits inside [x(ib), x(ia)]

  T value = 0;
  if (ib > ia) {
    Int ierd = 0;
    // skip is true here, so the breakpoint check is not repeated.
    value = pchid_impl<T>(n_, xp, fp, dp, incfd_, skip, &ia, &ib, &ierd);
    if (ierd < 0) {
      report(routine, "TROUBLE IN " + name<T>("PCHID"), ierr, -4);
      return 0;
    }
  }
  // With ia = 1 or ib = n, these pieces extend the first or last cubic beyond the data.
  if (xa < x(ia)) value = value + piece(std::max<Int>(1, ia - 1), xa, x(ia));
  if (xb > x(ib)) value = value + piece(std::min(ib + 1, n) - 1, x(ib), xb);
  // Pieces and sum run from xa to xb, so reversed limits flip the sign.
  return a > b ? -value : value;
}

template <class T>
T pchqa_impl(const Int* n, const T* x, const T* f, const T* d, const T* a, const T* b, Int* ierr) {
  // Values and derivatives are packed contiguously.
  const Int incfd = 1;
  Logical skip = 1;
  return pchia_impl<T>(n, x, f, d, &incfd, &skip, a, b, ierr);
}

}  // namespace

// These entries dereference their pointer arguments and forward them to the templates in Real; the
// undecorated twins below use Single.
Real dchfie(const Real* x1, const Real* x2, const Real* f1, const Real* f2, const Real* d1, const Real* d2,
            const Real* a, const Real* b) {
  return chfie_impl<Real>(*x1, *x2, *f1, *f2, *d1, *d2, *a, *b);
}
Real dpchid(const Int* n, const Real* x, const Real* f, const Real* d, const Int* incfd, Logical* skip, const Int* ia,
            const Int* ib, Int* ierr) {
  return pchid_impl<Real>(n, x, f, d, incfd, skip, ia, ib, ierr);
}
Real dpchia(const Int* n, const Real* x, const Real* f, const Real* d, const Int* incfd, Logical* skip, const Real* a,
            const Real* b, Int* ierr) {
  return pchia_impl<Real>(n, x, f, d, incfd, skip, a, b, ierr);
}
Real dpchqa(const Int* n, const Real* x, const Real* f, const Real* d, const Real* a, const Real* b, Int* ierr) {
  return pchqa_impl<Real>(n, x, f, d, a, b, ierr);
}

Single chfie(const Single* x1, const Single* x2, const Single* f1, const Single* f2, const Single* d1,
             const Single* d2, const Single* a, const Single* b) {
  return chfie_impl<Single>(*x1, *x2, *f1, *f2, *d1, *d2, *a, *b);
}
Single pchid(const Int* n, const Single* x, const Single* f, const Single* d, const Int* incfd, Logical* skip,
             const Int* ia, const Int* ib, Int* ierr) {
  return pchid_impl<Single>(n, x, f, d, incfd, skip, ia, ib, ierr);
}
Single pchia(const Int* n, const Single* x, const Single* f, const Single* d, const Int* incfd, Logical* skip,
             const Single* a, const Single* b, Int* ierr) {
  return pchia_impl<Single>(n, x, f, d, incfd, skip, a, b, ierr);
}
Single pchqa(const Int* n, const Single* x, const Single* f, const Single* d, const Single* a, const Single* b,
             Int* ierr) {
  return pchqa_impl<Single>(n, x, f, d, a, b, ierr);
}

}  // namespace qw
