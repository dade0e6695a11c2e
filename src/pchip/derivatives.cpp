// Derivative estimates of the cubic Hermite package: the shape-preserving
// rule (Brodlie's weighted harmonic mean inside, cut-back three-point formulas
// at the ends), the cubic spline with end conditions, the general routine with
// end conditions and extremum treatment, and their helpers.
#include <algorithm>
#include <cmath>

#include "pchip/detail.hpp"
#include "pchip/pchip.hpp"

namespace qw {
namespace {

using pchip_detail::data_ok;
using pchip_detail::name;
using pchip_detail::report;
using pchip_detail::sign_test;

// The shape-preserving derivatives from interval lengths h(i) and slopes
// slope(i), i = 1..n-1 (n >= 3). With `count` given, the changes of direction
// of the data are counted into it (a run of flat intervals counts once).
template <class T, class H, class S>
void shape_preserving(Int n, H h, S slope, MatView<T> d, Int* count) {
  // del1 and del2 are the slopes left and right of the current point; dsave keeps the last nonzero
  // slope, so a direction change across a flat run counts once.
  const T three = 3;
  T del1 = slope(1), del2 = slope(2);
  T dsave = del1;
  T hsum = h(1) + h(2);
  // Left end: the three-point estimate ((2h1+h2) del1 - h1 del2)/(h1+h2). Example: h1 = h2 = 1,
  // del1 = 1, del2 = 2 gives 0.5, kept because it agrees with del1.
  T w1 = (h(1) + hsum) / hsum;
  T w2 = -h(1) / hsum;
  d(1, 1) = w1 * del1 + w2 * del2;
  // An estimate not agreeing in sign with del1 becomes 0; where the data turn (del1 and del2 of
  // opposite sign) it is cut back to at most 3|del1|.
  if (sign_test(d(1, 1), del1) <= 0) {
    d(1, 1) = 0;
  } else if (sign_test(del1, del2) < 0) {
    const T dmax = three * del1;
    if (std::abs(d(1, 1)) > std::abs(dmax)) d(1, 1) = dmax;
  }
  for (Int i = 2; i <= n - 1; ++i) {
    // For i = 2 the sums and slopes set before the loop are used.
    if (i > 2) {
      hsum = h(i - 1) + h(i);
      del1 = del2;
      del2 = slope(i);
    }
    d(1, i) = 0;
    const T sign = sign_test(del1, del2);
    // The derivative is nonzero only where both slopes share a sign: the weighted harmonic mean
    // dmin/(w1 drat1 + w2 drat2), with w1 + w2 = 1. Example: equal h, del1 = 1, del2 = 3 gives
    // 1/(1/6 + 1/2) = 1.5.
    if (sign > 0) {
      const T hsumt3 = three * hsum;
      w1 = (hsum + h(i - 1)) / hsumt3;
      w2 = (hsum + h(i)) / hsumt3;
      const T dmax = std::max(std::abs(del1), std::abs(del2));
      const T dmin = std::min(std::abs(del1), std::abs(del2));
      // Dividing by dmax keeps both ratios within [-1, 1], so the denominator cannot overflow.
      const T drat1 = del1 / dmax, drat2 = del2 / dmax;
      d(1, i) = dmin / (w1 * drat1 + w2 * drat2);
    } else if (sign < 0) {
      // Opposite signs: the data change direction, counted, and the derivative stays 0.
      if (count) ++*count;
      dsave = del2;
    } else if (del2 != T(0)) {
      if (count && sign_test(dsave, del2) < 0) ++*count;
      dsave = del2;
    }
  }
  // The right end mirrors the left, with hsum now h(n-2) + h(n-1) from the last pass.
  w1 = -h(n - 1) / hsum;
  w2 = (h(n - 1) + hsum) / hsum;
  d(1, n) = w1 * del1 + w2 * del2;
  if (sign_test(d(1, n), del2) <= 0) {
    d(1, n) = 0;
  } else if (sign_test(del1, del2) < 0) {
    const T dmax = three * del2;
    if (std::abs(d(1, n)) > std::abs(dmax)) d(1, n) = dmax;
  }
}

template <class T>
void pchim_impl(const Int* n_, const T* xp, const T* fp, T* dp, const Int* incfd_, Int* ierr) {
  const Int n = *n_, incfd = *incfd_;
  // ierr is later handed to shape_preserving as the counter, so it ends as the number of direction
  // changes in the data.
  if (!data_ok(name<T>("PCHIM"), n, incfd, xp, ierr)) return;
  const auto x = vec(xp, n);
  const auto f = mat(fp, incfd, n);
  const auto d = mat(dp, incfd, n);
  *ierr = 0;
  // Lengths and slopes are computed from x and f at each use instead of being stored.
  auto h = [&](Int i) { return x(i + 1) - x(i); };
  auto slope = [&](Int i) { return (f(1, i + 1) - f(1, i)) / (x(i + 1) - x(i)); };
  // With two points both derivatives take the one slope, giving the straight line.
  if (n == 2) {
    d(1, 1) = d(1, 2) = slope(1);
    return;
  }
  shape_preserving<T>(n, h, slope, d, ierr);
}

// The derivative at x(k) of the polynomial through k points, from the k-1
// interval slopes (overwritten by divided differences).
template <class T>
T pchdf_impl(const Int* k_, const T* xp, T* sp, Int* ierr) {
  const Int k = *k_;
  // The polynomial needs at least three points.
  if (k < 3) {
    report(name<T>("PCHDF"), "K LESS THAN THREE", ierr, -1);
    return 0;
  }
  const auto x = vec(xp, k);
  const auto s = vec(sp, k);
  for (Int j = 2; j <= k - 1; ++j) {
    // After pass j, s(i) holds the j-th divided difference over x(i..i+j).
    for (Int i = 1; i <= k - j; ++i) s(i) = (s(i + 1) - s(i)) / (x(i + j) - x(i));
  }
  T value = s(1);
  // The derivative of the Newton form at x(k), nested. Example: x = 0, 1, 2 with slopes 1, 3 of f
  // = x^2 gives s(1) = 1, then 3 + 1*(2-1) = 4, the slope of x^2 at 2.
  for (Int i = 2; i <= k - 1; ++i) value = s(i) + value * (x(k) - x(i));
  *ierr = 0;
  return value;
}

// End derivative from the polynomial through the first (left) or last (right)
// k points; slope_at(i) is the slope of interval [x(i), x(i+1)].
template <class T, class S>
T end_derivative(Int k, Int n, const VecView<const T>& x, S slope_at, bool left, Int* ierr) {
  // The left end lists x(k) down to x(1), so the evaluation point, the last one listed, is x(1);
  // the right end lists x(n-k+1) up to x(n). Each pair carries the slope between them. The arrays
  // of 4 and 3 hold k up to 4.
  T xtemp[4] = {}, stemp[3] = {};
  for (Int j = 1; j <= k; ++j) {
    const Int index = left ? k - j + 1 : n - k + j;
    xtemp[j - 1] = x(index);
    if (j < k) stemp[j - 1] = left ? slope_at(index - 1) : slope_at(index);
  }
  return pchdf_impl<T>(&k, xtemp, stemp, ierr);
}

// Cubic spline derivatives from a tridiagonal system. Per end, ic 0 is not-a-knot, 1 a derivative
// vc, 2 a second derivative vc, and 3 or 4 the derivative of the polynomial through that many end
// points. wk row 1 holds each interval length and row 2 its slope, at the column of the interval's
// right point. Row 2 then turns into the pivots, and d holds first the right-hand sides, then the
// solution.
template <class T>
void pchsp_impl(const Int* ic, const T* vc, const Int* n_, const T* xp, const T* fp, T* dp, const Int* incfd_,
                T* wkp, const Int* nwk, Int* ierr) {
  const Int n = *n_, incfd = *incfd_;
  const std::string routine = name<T>("PCHSP");
  if (!data_ok(routine, n, incfd, xp, ierr)) return;
  Int ibeg = ic[0], iend = ic[1];
  *ierr = 0;
  // A bad start subtracts 1 and a bad end 2, so the code reported is -4, -5 or -6.
  if (ibeg < 0 || ibeg > 4) *ierr -= 1;
  if (iend < 0 || iend > 4) *ierr -= 2;
  if (*ierr < 0) {
    report(routine, "IC OUT OF RANGE", ierr, *ierr - 3);
    return;
  }
  if (*nwk < 2 * n) {
    report(routine, "WORK ARRAY TOO SMALL", ierr, -7);
    return;
  }
  const auto x = vec(xp, n);
  const auto f = mat(fp, incfd, n);
  const auto d = mat(dp, incfd, n);
  const auto wk = mat(wkp, 2, n);
  const T zero = 0, half = 0.5, one = 1, two = 2, three = 3;
  auto singular = [&] { report(routine, "SINGULAR LINEAR SYSTEM", ierr, -8); };

  for (Int j = 2; j <= n; ++j) {
    wk(1, j) = x(j) - x(j - 1);
    wk(2, j) = (f(1, j) - f(1, j - 1)) / wk(1, j);
  }
  // A condition needing more points than the table has becomes not-a-knot.
  if (ibeg > n) ibeg = 0;
  if (iend > n) iend = 0;
  // Interval slope of [x(i), x(i+1)].
  auto slope_at = [&](Int i) { return wk(2, i + 1); };
  if (ibeg == 1 || ibeg == 2) {
    d(1, 1) = vc[0];
  } else if (ibeg > 2) {
    Int ierf = 0;
    d(1, 1) = end_derivative<T>(ibeg, n, vec(xp, n), slope_at, true, &ierf);
    if (ierf != 0) {
      report(routine, "ERROR RETURN FROM " + name<T>("PCHDF"), ierr, -9);
      return;
    }
    // Once d(1) is known, the start is solved as a given derivative.
    ibeg = 1;
  }
  if (iend == 1 || iend == 2) {
    d(1, n) = vc[1];
  } else if (iend > 2) {
    Int ierf = 0;
    d(1, n) = end_derivative<T>(iend, n, vec(xp, n), slope_at, false, &ierf);
    if (ierf != 0) {
      report(routine, "ERROR RETURN FROM " + name<T>("PCHDF"), ierr, -9);
      return;
    }
    iend = 1;
  }

  // First equation.
  if (ibeg == 0) {
    // With two points the row is d1 + d2 = 2 s1; with the last equation this gives both
    // derivatives s1.
    if (n == 2) {
      wk(2, 1) = one;
      wk(1, 1) = one;
      d(1, 1) = two * wk(2, 2);
    } else {
      // Not-a-knot: h2 d1 + (h1+h2) d2 = ((3h1+2h2) s1 h2 + h1^2 s2)/(h1+h2), with h1 and h2 the
      // first two lengths; wk(1,1) holds h1+h2.
      wk(2, 1) = wk(1, 3);
      wk(1, 1) = wk(1, 2) + wk(1, 3);
      d(1, 1) = ((wk(1, 2) + two * wk(1, 1)) * wk(2, 2) * wk(1, 3) + wk(1, 2) * wk(1, 2) * wk(2, 3)) / wk(1, 1);
    }
  } else if (ibeg == 1) {
    // Given derivative: the row is d1 = vc[0], already in d(1,1).
    wk(2, 1) = one;
    wk(1, 1) = zero;
  } else {
    // Given second derivative: 2 d1 + d2 = 3 s1 - h1 vc[0]/2.
    wk(2, 1) = two;
    wk(1, 1) = one;
    d(1, 1) = three * wk(2, 2) - half * wk(1, 2) * d(1, 1);
  }

  // Interior equations with forward elimination.
  const Int nm1 = n - 1;
  // Row j: h(j) d(j-1) + 2(h(j-1)+h(j)) d(j) + h(j-1) d(j+1) = 3(h(j-1) s(j) + h(j) s(j-1)), with
  // interval m running from x(m) to x(m+1). g eliminates d(j-1) using the previous pivot, and a
  // zero pivot stops with -8.
  for (Int j = 2; j <= nm1; ++j) {
    if (wk(2, j - 1) == zero) return singular();
    const T g = -wk(1, j + 1) / wk(2, j - 1);
    d(1, j) = g * d(1, j - 1) + three * (wk(1, j) * wk(2, j + 1) + wk(1, j + 1) * wk(2, j));
    wk(2, j) = g * wk(1, j - 1) + two * (wk(1, j) + wk(1, j + 1));
  }

  // Last equation.
  bool solved_last = (iend == 1);
  // A given end derivative (iend 1) is already final in d(n).
  if (!solved_last) {
    T g = 0;
    if (iend == 0) {
      // Two points with not-a-knot at both ends: d2 = s1.
      if (n == 2 && ibeg == 0) {
        d(1, 2) = wk(2, 2);
        solved_last = true;
      } else if (n == 2 || (n == 3 && ibeg == 0)) {
        d(1, n) = two * wk(2, n);
        wk(2, n) = one;
        if (wk(2, n - 1) == zero) return singular();
        g = -one / wk(2, n - 1);
      } else {
        // Slope s(n-2) is recomputed from f because wk(2,n-1) now holds a pivot.
        g = wk(1, n - 1) + wk(1, n);
        d(1, n) = ((wk(1, n) + two * g) * wk(2, n) * wk(1, n - 1) +
                   wk(1, n) * wk(1, n) * (f(1, n - 1) - f(1, n - 2)) / wk(1, n - 1)) /
                  g;
        if (wk(2, n - 1) == zero) return singular();
        g = -g / wk(2, n - 1);
        wk(2, n) = wk(1, n - 1);
      }
    } else {
      // Given second derivative: d(n-1) + 2 d(n) = 3 s(n-1) + h(n-1) vc[1]/2.
      d(1, n) = three * wk(2, n) + half * wk(1, n) * d(1, n);
      wk(2, n) = two;
      if (wk(2, n - 1) == zero) return singular();
      g = -one / wk(2, n - 1);
    }
    if (!solved_last) {
      wk(2, n) = g * wk(1, n - 1) + wk(2, n);
      if (wk(2, n) == zero) return singular();
      d(1, n) = (g * d(1, n - 1) + d(1, n)) / wk(2, n);
    }
  }

  // Back substitution.
  for (Int j = nm1; j >= 1; --j) {
    // d(j) = (rhs - superdiagonal * d(j+1)) / pivot, from d(n-1) back to d(1).
    if (wk(2, j) == zero) return singular();
    d(1, j) = (d(1, j) - wk(1, j) * d(1, j + 1)) / wk(2, j);
  }
}

template <class T>
void pchez_impl(const Int* n, const T* x, const T* f, T* d, const Logical* spline, T* wk, const Int* lwk,
                Int* ierr) {
  // ic of 0 and 0 means not-a-knot at both ends when spline is set; vc is then unused.
  static const Int ic[2] = {0, 0};
  static const T vc[2] = {0, 0};
  const Int incfd = 1;
  if (truth(spline, false)) {
    pchsp_impl<T>(ic, vc, n, x, f, d, &incfd, wk, lwk, ierr);
  } else {
    pchim_impl<T>(n, x, f, d, &incfd, ierr);
  }
}

// Applies pchim's rule to lengths and slopes already stored, without counting direction changes; n
// must be at least 2.
template <class T>
void pchci_impl(const Int* n_, const T* hp, const T* slopep, T* dp, const Int* incfd) {
  const Int n = *n_;
  const auto h = vec(hp, n - 1);
  const auto slope = vec(slopep, n - 1);
  const auto d = mat(dp, *incfd, n);
  if (n == 2) {
    d(1, 1) = d(1, n) = slope(1);
    return;
  }
  shape_preserving<T>(n, h, slope, d, nullptr);
}

// Limits the derivatives of one interval: h|phi|, with phi derived from rho = slope/d, times |d|
// is compared with dfmax, and a larger product has d cut to dfmax/(h|phi|) with its sign kept. An
// iextrm other than 1 subtracts rho from phi. Both derivatives zero, or d1 and d2 nonzero with the
// same sign, give -1; a negative radical gives -2.
template <class T>
void pchsw_impl(const T* dfmax, const Int* iextrm, T* d1, T* d2, const T* h, const T* slope, Int* ierr) {
  const T zero = 0, one = 1, two = 2, three = 3, fact = 100, third = T(0.33333);
  const T small = fact * pchip_detail::machine_epsilon<T>();
  const std::string routine = name<T>("PCHSW");
  if (*d1 == zero) {
    if (*d2 == zero) return report(routine, "D1 AND/OR D2 INVALID", ierr, -1);
    const T rho = *slope / *d2;
    // With d1 zero only d2 can be cut, and only for rho below third, which is slightly less than
    // 1/3.
    if (rho < third) {
      const T that = (two * (three * rho - one)) / (three * (two * rho - one));
      T phi = that * that * ((three * rho - one) / three);
      if (*iextrm != 1) phi = phi - rho;
      const T hphi = *h * std::abs(phi);
      if (hphi * std::abs(*d2) > *dfmax) *d2 = std::copysign(*dfmax / hphi, *d2);
    }
  } else {
    const T rho = *slope / *d1;
    const T lambda = -*d2 / *d1;
    T that = 0, nu = 0, cp = 0;
    bool limit = true;
    if (*d2 == zero) {
      // d2 zero and rho at least third: nothing is cut.
      if (rho >= third) {
        limit = false;
      } else {
        cp = two - three * rho;
        nu = one - two * rho;
        that = one / (three * nu);
      }
    } else {
      if (lambda <= zero) return report(routine, "D1 AND/OR D2 INVALID", ierr, -1);
      nu = one - lambda - two * rho;
      const T sigma = one - rho;
      cp = nu + sigma;
      // For nu within 100 epsilon of 0, the limit of (cp - sqrt(radcal))/(3 nu) as nu goes to 0 is
      // used, which works out to 1/(2 sigma).
      if (std::abs(nu) > small) {
        const T radcal = (nu - (two * rho + one)) * nu + sigma * sigma;
        if (radcal < zero) return report(routine, "NEGATIVE RADICAL", ierr, -2);
        that = (cp - std::sqrt(radcal)) / (three * nu);
      } else {
        that = one / (two * sigma);
      }
    }
    if (limit) {
      T phi = that * ((nu * that - cp) * that + one);
      if (*iextrm != 1) phi = phi - rho;
      const T hphi = *h * std::abs(phi);
      if (hphi * std::abs(*d1) > *dfmax) {
        *d1 = std::copysign(*dfmax / hphi, *d1);
        *d2 = -lambda * *d1;
      }
    }
  }
  *ierr = 0;
}

// For each interior point where the slopes change sign or one is zero, picks an adjacent interval
// k. wtave[0] and wtave[1] are the slope averages at x(k) and x(k+1), or 0 where there is no
// neighbour. The derivatives at the ends of k move toward these averages. A positive switch then
// bounds them with pchsw.
template <class T>
void pchcs_impl(const T* switch_, const Int* n_, const T* hp, const T* slopep, T* dp, const Int* incfd, Int* ierr) {
  const Int n = *n_;
  const Int nless1 = n - 1;
  const auto h = vec(hp, nless1);
  const auto slope = vec(slopep, nless1);
  const auto d = mat(dp, *incfd, n);
  const T zero = 0, one = 1, fudge = 4;
  // Weighted average of two neighbouring slopes, as at their common point.
  auto wtave_of = [&](Int k) { return (h(k + 1) * slope(k) + h(k) * slope(k + 1)) / (h(k) + h(k + 1)); };
  *ierr = 0;
  for (Int i = 2; i <= nless1; ++i) {
    T wtave[2] = {0, 0};
    Int k = 0;
    const T sdiff = sign_test(slope(i - 1), slope(i));
    // Slopes of the same sign: monotone here, nothing to do.
    if (sdiff > 0) continue;
    if (sdiff < 0) {
      // A sign change is skipped when the slope two back already has the sign of slope(i), or the
      // next has the sign of slope(i-1).
      if (i > 2 && sign_test(slope(i - 2), slope(i)) > 0) continue;
      if (i < nless1 && sign_test(slope(i + 1), slope(i - 1)) > 0) continue;
      const T del = wtave_of(i - 1);
      // The average at x(i) picks the side: against slope(i-1) it picks the interval before x(i),
      // with it the interval after; exactly 0 skips the point.
      const T where = sign_test(del, slope(i - 1));
      if (where == 0) continue;
      if (where < 0) {
        k = i - 1;
        wtave[1] = del;
        if (k > 1) wtave[0] = wtave_of(k - 1);
      } else {
        k = i;
        wtave[0] = del;
        if (k < nless1) wtave[1] = wtave_of(k);
      }
    } else {
      // One of the two slopes is 0: handled only when the slopes either side of interval i have
      // opposite signs.
      if (i == nless1) continue;
      if (sign_test(slope(i - 1), slope(i + 1)) >= 0) continue;
      k = i;
      wtave[0] = wtave_of(k - 1);
      wtave[1] = wtave_of(k);
    }

    // The slopes around interval k are scaled by the largest of their magnitudes.
    T slmax = std::abs(slope(k));
    if (k > 1) slmax = std::max(slmax, std::abs(slope(k - 1)));
    if (k < nless1) slmax = std::max(slmax, std::abs(slope(k + 1)));
    T del[3] = {0, 0, 0};
    if (k > 1) del[0] = slope(k - 1) / slmax;
    del[1] = slope(k) / slmax;
    if (k < nless1) del[2] = slope(k + 1) / slmax;

    if (k > 1 && k < nless1) {
      T fact = fudge * std::abs(del[2] * (del[0] - del[1]) * (wtave[1] / slmax));
      // Each end derivative moves toward its average by the fraction min(4 times the magnitude of
      // a product of scaled slopes, 1).
      d(1, k) = d(1, k) + std::min(fact, one) * (wtave[0] - d(1, k));
      fact = fudge * std::abs(del[0] * (del[2] - del[1]) * (wtave[0] / slmax));
      d(1, k + 1) = d(1, k + 1) + std::min(fact, one) * (wtave[1] - d(1, k + 1));
    } else {
      // First or last interval: only d(i) is set, to the average at x(i) scaled by min(4|scaled
      // slope(k)|, 1); i-k selects that average.
      const T fact = fudge * std::abs(del[1]);
      d(1, i) = std::min(fact, one) * wtave[i - k];
    }

    if (*switch_ <= zero) continue;
    T dfloc = h(k) * std::abs(slope(k));
    if (k > 1) dfloc = std::max(dfloc, h(k - 1) * std::abs(slope(k - 1)));
    if (k < nless1) dfloc = std::max(dfloc, h(k + 1) * std::abs(slope(k + 1)));
    // h|slope| is the change of f over an interval, so dfmx is switch times the largest change
    // over the intervals around k. indx is 1 when k = i and 2 when k = i-1.
    const T dfmx = *switch_ * dfloc;
    const Int indx = i - k + 1;
    pchsw_impl<T>(&dfmx, &indx, &d(1, k), &d(1, k + 1), &h(k), &slope(k), ierr);
    // A pchsw error ends the pass with its code.
    if (*ierr != 0) return;
  }
}

// Replaces end derivatives by the ic conditions. |code| 1 takes vc, 2 matches second derivative
// vc, 3 or 4 uses the polynomial through that many end points, and 5 or more applies a formula
// from the next two derivatives. A negative code then makes the result agree with the end slope,
// adding 1 at the start or 2 at the end to ierr for each change.
template <class T>
void pchce_impl(const Int* ic, const T* vc, const Int* n_, const T* xp, const T* hp, const T* slopep, T* dp,
                const Int* incfd, Int* ierr) {
  const Int n = *n_;
  const auto x = vec(xp, n);
  const auto h = vec(hp, n - 1);
  const auto slope = vec(slopep, n - 1);
  const auto d = mat(dp, *incfd, n);
  const T zero = 0, half = 0.5, two = 2, three = 3;
  const std::string routine = name<T>("PCHCE");
  Int ibeg = ic[0], iend = ic[1];
  *ierr = 0;
  // A code needing more points than the table has is dropped; this also restricts codes of 5 or
  // more to tables of at least 5 points.
  if (std::abs(ibeg) > n) ibeg = 0;
  if (std::abs(iend) > n) iend = 0;

  // Makes the end derivative `dend` compatible with the end slope; each change
  // adds `step` to ierr.
  auto keep_shape = [&](T& dend, T send, Int step) {
    if (send == zero) {
      if (dend != zero) {
        dend = zero;
        *ierr += step;
      }
    } else if (sign_test(dend, send) < 0) {
      dend = zero;
      *ierr += step;
    } else if (std::abs(dend) > three * std::abs(send)) {
      dend = three * send;
      *ierr += step;
    }
  };

  if (ibeg != 0) {
    const Int k = std::abs(ibeg);
    if (k == 1) {
      d(1, 1) = vc[0];
    } else if (k == 2) {
      // From the cubic on the first interval: d1 = (3 s1 - d2 - h1 vc[0]/2)/2.
      d(1, 1) = half * ((three * slope(1) - d(1, 2)) - half * vc[0] * h(1));
    } else if (k < 5) {
      Int ierf = 0;
      d(1, 1) = end_derivative<T>(k, n, x, slope, true, &ierf);
      if (ierf != 0) return report(routine, "ERROR RETURN FROM " + name<T>("PCHDF"), ierr, -1);
    } else {
      d(1, 1) = (three * (h(1) * slope(2) + h(2) * slope(1)) - two * (h(1) + h(2)) * d(1, 2) - h(1) * d(1, 3)) /
                h(2);
    }
    if (ibeg < 0) keep_shape(d(1, 1), slope(1), 1);
  }
  if (iend != 0) {
    const Int k = std::abs(iend);
    if (k == 1) {
      d(1, n) = vc[1];
    } else if (k == 2) {
      d(1, n) = half * ((three * slope(n - 1) - d(1, n - 1)) + half * vc[1] * h(n - 1));
    } else if (k < 5) {
      Int ierf = 0;
      d(1, n) = end_derivative<T>(k, n, x, slope, false, &ierf);
      if (ierf != 0) return report(routine, "ERROR RETURN FROM " + name<T>("PCHDF"), ierr, -1);
    } else {
      d(1, n) = (three * (h(n - 1) * slope(n - 2) + h(n - 2) * slope(n - 1)) -
                 two * (h(n - 1) + h(n - 2)) * d(1, n - 1) - h(n - 1) * d(1, n - 2)) /
                h(n - 2);
    }
    if (iend < 0) keep_shape(d(1, n), slope(n - 1), 2);
  }
}

// Shape-preserving estimates (pchci) come first, then extremum treatment (pchcs) for a nonzero
// switch, then end conditions (pchce) unless both ic codes are 0. wk holds the lengths in its
// first n-1 entries and the slopes in the next n-1, so nwk must be at least 2(n-1). A positive
// ierr from pchce, its count of shape changes, is returned as is.
template <class T>
void pchic_impl(const Int* ic, const T* vc, const T* switch_, const Int* n_, const T* xp, const T* fp, T* dp,
                const Int* incfd_, T* wk, const Int* nwk, Int* ierr) {
  const Int n = *n_, incfd = *incfd_;
  const std::string routine = name<T>("PCHIC");
  if (!data_ok(routine, n, incfd, xp, ierr)) return;
  const Int ibeg = ic[0], iend = ic[1];
  *ierr = 0;
  if (std::abs(ibeg) > 5) *ierr -= 1;
  if (std::abs(iend) > 5) *ierr -= 2;
  if (*ierr < 0) return report(routine, "IC OUT OF RANGE", ierr, *ierr - 3);
  const Int nless1 = n - 1;
  if (*nwk < 2 * nless1) return report(routine, "WORK ARRAY TOO SMALL", ierr, -7);
  const auto x = vec(xp, n);
  const auto f = mat(fp, incfd, n);
  const auto d = mat(dp, incfd, n);
  T* h = wk;
  T* slope = wk + nless1;
  for (Int i = 1; i <= nless1; ++i) {
    h[i - 1] = x(i + 1) - x(i);
    slope[i - 1] = (f(1, i + 1) - f(1, i)) / h[i - 1];
  }
  // Two points: the straight line, though end conditions may still apply.
  if (nless1 == 1) {
    d(1, 1) = d(1, n) = slope[0];
  } else {
    pchci_impl<T>(&n, h, slope, dp, &incfd);
    if (*switch_ != T(0)) {
      pchcs_impl<T>(switch_, &n, h, slope, dp, &incfd, ierr);
      if (*ierr != 0) return report(routine, "ERROR RETURN FROM " + name<T>("PCHCS"), ierr, -8);
    }
  }
  if (ibeg == 0 && iend == 0) return;
  pchce_impl<T>(ic, vc, &n, xp, h, slope, dp, &incfd, ierr);
  if (*ierr < 0) return report(routine, "ERROR RETURN FROM " + name<T>("PCHCE"), ierr, -9);
}

}  // namespace

// ---- double precision -----------------------------------------------------------
void dpchez(const Int* n, const Real* x, const Real* f, Real* d, const Logical* spline, Real* wk, const Int* lwk,
            Int* ierr) {
  // Each entry point forwards to its template, in Real here and in Single in the block below.
  pchez_impl(n, x, f, d, spline, wk, lwk, ierr);
}
void dpchim(const Int* n, const Real* x, const Real* f, Real* d, const Int* incfd, Int* ierr) {
  pchim_impl(n, x, f, d, incfd, ierr);
}
void dpchsp(const Int* ic, const Real* vc, const Int* n, const Real* x, const Real* f, Real* d, const Int* incfd,
            Real* wk, const Int* nwk, Int* ierr) {
  pchsp_impl(ic, vc, n, x, f, d, incfd, wk, nwk, ierr);
}
Real dpchst(const Real* arg1, const Real* arg2) { return sign_test(*arg1, *arg2); }
Real dpchdf(const Int* k, const Real* x, Real* s, Int* ierr) { return pchdf_impl(k, x, s, ierr); }
void dpchic(const Int* ic, const Real* vc, const Real* switch_, const Int* n, const Real* x, const Real* f, Real* d,
            const Int* incfd, Real* wk, const Int* nwk, Int* ierr) {
  pchic_impl(ic, vc, switch_, n, x, f, d, incfd, wk, nwk, ierr);
}
void dpchci(const Int* n, const Real* h, const Real* slope, Real* d, const Int* incfd) {
  pchci_impl(n, h, slope, d, incfd);
}
void dpchcs(const Real* switch_, const Int* n, const Real* h, const Real* slope, Real* d, const Int* incfd,
            Int* ierr) {
  pchcs_impl(switch_, n, h, slope, d, incfd, ierr);
}
void dpchsw(const Real* dfmax, const Int* iextrm, Real* d1, Real* d2, const Real* h, const Real* slope, Int* ierr) {
  pchsw_impl(dfmax, iextrm, d1, d2, h, slope, ierr);
}
void dpchce(const Int* ic, const Real* vc, const Int* n, const Real* x, const Real* h, const Real* slope, Real* d,
            const Int* incfd, Int* ierr) {
  pchce_impl(ic, vc, n, x, h, slope, d, incfd, ierr);
}

// ---- single precision -----------------------------------------------------------
void pchez(const Int* n, const Single* x, const Single* f, Single* d, const Logical* spline, Single* wk,
           const Int* lwk, Int* ierr) {
  pchez_impl(n, x, f, d, spline, wk, lwk, ierr);
}
void pchim(const Int* n, const Single* x, const Single* f, Single* d, const Int* incfd, Int* ierr) {
  pchim_impl(n, x, f, d, incfd, ierr);
}
void pchsp(const Int* ic, const Single* vc, const Int* n, const Single* x, const Single* f, Single* d,
           const Int* incfd, Single* wk, const Int* nwk, Int* ierr) {
  pchsp_impl(ic, vc, n, x, f, d, incfd, wk, nwk, ierr);
}
Single pchst(const Single* arg1, const Single* arg2) { return sign_test(*arg1, *arg2); }
Single pchdf(const Int* k, const Single* x, Single* s, Int* ierr) { return pchdf_impl(k, x, s, ierr); }
void pchic(const Int* ic, const Single* vc, const Single* switch_, const Int* n, const Single* x, const Single* f,
           Single* d, const Int* incfd, Single* wk, const Int* nwk, Int* ierr) {
  pchic_impl(ic, vc, switch_, n, x, f, d, incfd, wk, nwk, ierr);
}
void pchci(const Int* n, const Single* h, const Single* slope, Single* d, const Int* incfd) {
  pchci_impl(n, h, slope, d, incfd);
}
void pchcs(const Single* switch_, const Int* n, const Single* h, const Single* slope, Single* d, const Int* incfd,
           Int* ierr) {
  pchcs_impl(switch_, n, h, slope, d, incfd, ierr);
}
void pchsw(const Single* dfmax, const Int* iextrm, Single* d1, Single* d2, const Single* h, const Single* slope,
           Int* ierr) {
  pchsw_impl(dfmax, iextrm, d1, d2, h, slope, ierr);
}
void pchce(const Int* ic, const Single* vc, const Int* n, const Single* x, const Single* h, const Single* slope,
           Single* d, const Int* incfd, Int* ierr) {
  pchce_impl(ic, vc, n, x, h, slope, d, incfd, ierr);
}

}  // namespace qw
