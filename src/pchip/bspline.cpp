// The B-spline form of a piecewise cubic Hermite function (order 4, double
// knots at the breakpoints) and the evaluation of a B-spline and its
// derivatives.
#include <string>

#include "pchip/detail.hpp"
#include "pchip/pchip.hpp"

namespace qw {
namespace {

using pchip_detail::name;
using pchip_detail::report;

// Builds the 2n+4 knots: each breakpoint x(k) is doubled at t(2k+1) and t(2k+2), and the two knots
// at each end are equal. knotyp 1 places them one end-interval length outside the table, 2 swaps
// the two lengths, and any other value places them at x(1) and x(n). x(2) and x(n-1) are read, so
// n must be at least 2. Example: n = 3, x = 0, 1, 3, knotyp 1 gives t = -1, -1, 0, 0, 1, 1, 3, 3,
// 5, 5.
template <class T>
void pchkt_impl(const Int* n_, const T* xp, const Int* knotyp, T* tp) {
  const Int n = *n_;
  const Int ndim = 2 * n;
  const auto x = vec(xp, n);
  const auto t = vec(tp, ndim + 4);
  for (Int k = 1; k <= n; ++k) t(2 * k + 1) = t(2 * k + 2) = x(k);
  const T hbeg = x(2) - x(1), hend = x(n) - x(n - 1);
  if (*knotyp == 1) {
    t(2) = x(1) - hbeg;
    t(ndim + 3) = x(n) + hend;
  } else if (*knotyp == 2) {
    t(2) = x(1) - hend;
    t(ndim + 3) = x(n) + hbeg;
  } else {
    t(2) = x(1);
    t(ndim + 3) = x(n);
  }
  t(1) = t(2);
  t(ndim + 4) = t(ndim + 3);
}

// Turns values f and derivatives d into 2n coefficients of order 4. A negative knotyp keeps the
// caller's knots, which must number exactly 2n+4. Each breakpoint gives f(k) minus d(k)/3 times
// the knot span before it, and f(k) plus d(k)/3 times the span after it. With the knots of the
// pchkt example, k = 1 gives f(1) - d(1)/3 and f(1) + d(1)/3, both spans being 1.
template <class T>
void pchbs_impl(const Int* n_, const T* xp, const T* fp, const T* dp, const Int* incfd, const Int* knotyp,
                Int* nknots, T* tp, T* bcoefp, Int* ndim, Int* kord, Int* ierr) {
  const Int n = *n_;
  // Library and routine are passed as 8-character names.
  const std::string library = "SLATEC  ", routine = (name<T>("PCHBS") + "        ").substr(0, 8);
  *ndim = 2 * n;
  *kord = 4;
  *ierr = 0;
  // The knotyp checks return before knots or coefficients are written; ndim and kord are already
  // set.
  if (*knotyp > 2) {
    *ierr = -1;
    return xermsg(library, routine, "KNOTYP GREATER THAN 2", -1, 1);
  }
  if (*knotyp < 0) {
    if (*nknots != *ndim + 4) {
      *ierr = -2;
      return xermsg(library, routine, "KNOTYP.LT.0 AND NKNOTS.NE.(2*N+4)", -2, 1);
    }
  } else {
    *nknots = *ndim + 4;
    pchkt_impl<T>(n_, xp, knotyp, tp);
  }
  // f and d have stride incfd: breakpoint k is element (k-1)*incfd.
  const auto f = mat(fp, *incfd, n);
  const auto d = mat(dp, *incfd, n);
  const auto t = vec(tp, *ndim + 4);
  const auto bcoef = vec(bcoefp, *ndim);
  T hnew = t(3) - t(1);
  for (Int k = 1; k <= n; ++k) {
    const Int kk = 2 * k;
    const T hold = hnew;
    const T dov3 = d(1, k) / T(3);
    bcoef(kk - 1) = f(1, k) - hold * dov3;
    hnew = t(kk + 3) - t(kk + 1);
    bcoef(kk) = f(1, k) + hnew * dov3;
  }
}

// Finds ileft with xt(ileft) <= x < xt(ileft+1) in a nondecreasing table, starting from the hint
// ilo and leaving it at the bracket for the next call. mflag is -1 (ileft 1) below xt(1), 1 (ileft
// lxt) at or above xt(lxt), else 0. It steps outward by 1, 2, 4, ... until x is bracketed, then
// halves. Example: xt = 1..5, x = 2.5, ilo 1 gives ileft 2.
template <class T>
void intrv_impl(const T* xtp, const Int* lxt_, const T* x_, Int* ilo, Int* ileft, Int* mflag) {
  const Int lxt = *lxt_;
  const T x = *x_;
  const auto xt = vec(xtp, lxt);
  if (*ilo < 1) *ilo = 1;  // a hint before the table would read outside it
  Int ihi = *ilo + 1;
  auto below = [&] { *mflag = -1; *ileft = 1; };
  auto inside = [&] { *mflag = 0; *ileft = *ilo; };
  auto above = [&] { *mflag = 1; *ileft = lxt; };

  // Hint at or past the last entry: x at or beyond the end is above, a one-entry table with x
  // below it is below, else the search starts from the last interval.
  if (ihi >= lxt) {
    if (x >= xt(lxt)) return above();
    if (lxt <= 1) return below();
    *ilo = lxt - 1;
    ihi = lxt;
  }
  if (x < xt(ihi)) {
    if (x >= xt(*ilo)) return inside();
    // Step down until x is bracketed.
    Int istep = 1;
    for (;;) {
      ihi = *ilo;
      *ilo = ihi - istep;
      // The downward steps reached the start: x below xt(1) is below the table, else the bracket
      // is 1..ihi.
      if (*ilo <= 1) {
        *ilo = 1;
        if (x < xt(1)) return below();
        break;
      }
      if (x >= xt(*ilo)) break;
      istep *= 2;
    }
  } else {
    // Step up until x is bracketed.
    Int istep = 1;
    for (;;) {
      *ilo = ihi;
      ihi = *ilo + istep;
      if (ihi >= lxt) {
        if (x >= xt(lxt)) return above();
        ihi = lxt;
        break;
      }
      if (x < xt(ihi)) break;
      istep *= 2;
    }
  }
  // Now xt(ilo) <= x < xt(ihi): halve the bracket.
  for (;;) {
    const Int middle = (*ilo + ihi) / 2;
    // A bracket one entry wide leaves ilo as the answer.
    if (middle == *ilo) return inside();
    if (x < xt(middle)) {
      ihi = middle;
    } else {
      *ilo = middle;
    }
  }
}

// Value at x of the ideriv-th derivative of the B-spline of order k with knots t(1..n+k) and
// coefficients a(1..n), using work(1..3k). Errors are reported at level 2 and give 0. inbv carries
// the interval hint from call to call.
template <class T>
T bvalu_impl(const T* tp, const T* ap, const Int* n_, const Int* k_, const Int* ideriv_, const T* x_, Int* inbv,
             T* workp) {
  const Int n = *n_, k = *k_, ideriv = *ideriv_;
  const T x = *x_;
  const std::string routine = name<T>("BVALU");
  auto fail = [&](const char* message) {
    xermsg("SLATEC", routine, message, 2, 1);
    return T(0);
  };
  if (k < 1) return fail("K DOES NOT SATISFY K.GE.1");
  if (n < k) return fail("N DOES NOT SATISFY N.GE.K");
  if (ideriv < 0 || ideriv >= k) return fail("IDERIV DOES NOT SATISFY 0.LE.IDERIV.LT.K");
  const auto t = vec(tp, n + k);
  const auto a = vec(ap, n);
  const auto work = vec(workp, 3 * k);
  const Int kmider = k - ideriv;
  const Int km1 = k - 1;
  Int i = 0, mflag = 0;
  const Int np1 = n + 1;
  // Searching t(1..n+1) gives t(i) <= x < t(i+1); x at or past t(n+1) gives mflag 1.
  intrv_impl<T>(tp, &np1, x_, inbv, &i, &mflag);
  if (x < t(k)) return fail("X IS N0T GREATER THAN OR EQUAL TO T(K)");
  // x below t(1) already failed the t(k) test, so only mflag 1 arrives here; for x = t(n+1), i
  // steps down past the knots equal to x, giving the limit from the left.
  if (mflag != 0) {
    if (x > t(i)) return fail("X IS NOT LESS THAN OR EQUAL TO T(N+1)");
    // At the right end take the limit from the left.
    do {
      if (i == k) return fail("A LEFT LIMITING VALUE CANNOT BE OBTAINED AT T(K)");
      --i;
    } while (x == t(i));
  }
  const Int imk = i - k;
  // The k coefficients a(i-k+1..i) are those acting on [t(i), t(i+1)).
  for (Int j = 1; j <= k; ++j) work(j) = a(imk + j);
  // Each pass differences the coefficients, scaled by (k-j) over their knot span, lowering the
  // order by one.
  for (Int j = 1; j <= ideriv; ++j) {
    const Int kmj = k - j;
    const T fkmj = static_cast<T>(kmj);
    for (Int jj = 1; jj <= kmj; ++jj) {
      const Int ihi = i + jj;
      work(jj) = (work(jj + 1) - work(jj)) / (t(ihi) - t(ihi - kmj)) * fkmj;
    }
  }
  // For ideriv = k-1 the derivative is constant on the interval, and work(1) already holds it.
  if (ideriv != km1) {
    const Int kpk = k + k;
    for (Int j = 1; j <= kmider; ++j) {
      // Distances from x to the knots right and left of the interval, kept in work(k+1..2k) and
      // work(2k+1..3k).
      work(k + j) = t(i + j) - x;
      work(kpk + j) = x - t(i + 1 - j);
    }
    for (Int j = ideriv + 1; j <= km1; ++j) {
      const Int kmj = k - j;
      Int ilo = kmj;
      for (Int jj = 1; jj <= kmj; ++jj) {
        // Each pass blends neighbouring coefficients, weighted by these distances, leaving one
        // fewer and finally the value in work(1).
        work(jj) = (work(jj + 1) * work(kpk + ilo) + work(jj) * work(k + jj)) / (work(kpk + ilo) + work(k + jj));
        --ilo;
      }
    }
  }
  return work(1);
}

}  // namespace

// Each d-prefixed entry point runs its template in Real; the unprefixed ones run it in Single.
void dpchkt(const Int* n, const Real* x, const Int* knotyp, Real* t) { pchkt_impl<Real>(n, x, knotyp, t); }
void dpchbs(const Int* n, const Real* x, const Real* f, const Real* d, const Int* incfd, const Int* knotyp,
            Int* nknots, Real* t, Real* bcoef, Int* ndim, Int* kord, Int* ierr) {
  pchbs_impl<Real>(n, x, f, d, incfd, knotyp, nknots, t, bcoef, ndim, kord, ierr);
}
void dintrv(const Real* xt, const Int* lxt, const Real* x, Int* ilo, Int* ileft, Int* mflag) {
  intrv_impl<Real>(xt, lxt, x, ilo, ileft, mflag);
}
Real dbvalu(const Real* t, const Real* a, const Int* n, const Int* k, const Int* ideriv, const Real* x, Int* inbv,
            Real* work) {
  return bvalu_impl<Real>(t, a, n, k, ideriv, x, inbv, work);
}

void pchkt(const Int* n, const Single* x, const Int* knotyp, Single* t) { pchkt_impl<Single>(n, x, knotyp, t); }
void pchbs(const Int* n, const Single* x, const Single* f, const Single* d, const Int* incfd, const Int* knotyp,
           Int* nknots, Single* t, Single* bcoef, Int* ndim, Int* kord, Int* ierr) {
  pchbs_impl<Single>(n, x, f, d, incfd, knotyp, nknots, t, bcoef, ndim, kord, ierr);
}
void intrv(const Single* xt, const Int* lxt, const Single* x, Int* ilo, Int* ileft, Int* mflag) {
  intrv_impl<Single>(xt, lxt, x, ilo, ileft, mflag);
}
Single bvalu(const Single* t, const Single* a, const Int* n, const Int* k, const Int* ideriv, const Single* x,
             Int* inbv, Single* work) {
  return bvalu_impl<Single>(t, a, n, k, ideriv, x, inbv, work);
}

}  // namespace qw
