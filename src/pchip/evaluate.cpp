// Evaluation of piecewise cubic Hermite functions: values (and first
// derivatives) on one cubic, and at any points of a whole function.
#include <algorithm>
#include <string>

#include "interp/bracket.hpp"
#include "pchip/detail.hpp"
#include "pchip/pchip.hpp"

namespace qw {
namespace {

using pchip_detail::ascends_strictly;
using pchip_detail::data_ok;
using pchip_detail::name;
using pchip_detail::report;

// The cubic on [x1, x2] at ne points, with its derivative when `de` is given;
// next(1), next(2) count the points left and right of the interval.
template <class T>
void chfdv_impl(const T* x1, const T* x2, const T* f1, const T* f2, const T* d1, const T* d2, const Int* ne_,
                const T* xe, T* fe, T* de, Int* next, Int* ierr) {
  // The name only for a report: the piecewise evaluators call this once per
  // run of points, which may be every point.
  auto routine = [de] { return name<T>(de ? "CHFDV" : "CHFEV"); };
  const Int ne = *ne_;
  if (ne < 1) return report(routine(), "NUMBER OF EVALUATION POINTS LESS THAN ONE", ierr, -1);
  const T h = *x2 - *x1;
  if (h == T(0)) return report(routine(), "INTERVAL ENDPOINTS EQUAL", ierr, -2);
  *ierr = 0;
  next[0] = next[1] = 0;
  const T xmi = std::min(T(0), h), xma = std::max(T(0), h);
  const T delta = (*f2 - *f1) / h;
  const T del1 = (*d1 - delta) / h;
  const T del2 = (*d2 - delta) / h;
  const T c2 = -(del1 + del1 + del2);
  const T c2t2 = c2 + c2;
  const T c3 = (del1 + del2) / h;
  const T c3t3 = c3 + c3 + c3;
  for (Int i = 0; i < ne; ++i) {
    const T t = xe[i] - *x1;
    fe[i] = *f1 + t * (*d1 + t * (c2 + t * c3));
    if (de) de[i] = *d1 + t * (c2t2 + t * c3t3);
    if (t < xmi) ++next[0];
    if (t > xma) ++next[1];
  }
}

// Values (and derivatives) at ne >= 1 points in any order on strictly
// increasing breakpoints. Each point takes the interval that holds it, the
// first inner breakpoint above it closing it (else the last, also for a NaN),
// found by the galloping search from the previous point's interval; a run of
// points in one interval is evaluated on that interval's cubic, formed once
// per run. No evaluation can fail on such breakpoints.
//
// The count returned is the number of points outside [x(1), x(n)], each
// counted once whatever the order of the points.
template <class T>
void evaluate_in_runs(Int n, const T* xp, const T* fp, const T* dp, Int incfd, Int ne, const T* xe, T* fe, T* de,
                      Int* ierr) {
  const auto x = vec(xp, n);
  const auto f = mat(fp, incfd, n);
  const auto d = mat(dp, incfd, n);
  // Whether interval r holds the point: the search's rule tested directly, as
  // cheap as the walk's own test for points in order.
  auto holds = [&](Int r, T at) { return (r == n || at < x(r)) && (r == 2 || !(at < x(r - 1))); };
  Int count = 0;
  Int right = bracket_right(n, xp, xe[0], 2);
  for (Int first = 0; first < ne;) {
    Int last = first + 1;
    while (last < ne && holds(right, xe[last])) ++last;
    const Int run = last - first;
    Int next[2] = {0, 0};
    Int ierc = 0;
    chfdv_impl<T>(&x(right - 1), &x(right), &f(1, right - 1), &f(1, right), &d(1, right - 1), &d(1, right), &run,
                  xe + first, fe + first, de ? de + first : nullptr, next, &ierc);
    count += next[0] + next[1];  // only the end intervals count points outside them
    if (last < ne) right = bracket_right(n, xp, xe[last], right);
    first = last;
  }
  *ierr = count;
}

// The interval walk over breakpoints passed as checked that do not increase
// strictly: a forward sweep over the intervals that backs up when a point lies
// left of its interval, reporting what it meets on the way.
template <class T>
void walk_intervals(const std::string& routine, Int n, const T* xp, const T* fp, const T* dp, Int incfd, Int ne,
                    const T* xe, T* fe, T* de, Int* ierr) {
  const auto x = vec(xp, n);
  const auto f = mat(fp, incfd, n);
  const auto d = mat(dp, incfd, n);
  auto fatal = [&] {
    report(routine, "ERROR RETURN FROM " + name<T>(de ? "CHFDV" : "CHFEV") + " -- FATAL", ierr, -5, 2);
  };

  Int jfirst = 1;  // first point not yet evaluated (1-based)
  for (Int ir = 2; ir <= n; ++ir) {
    if (jfirst > ne) break;
    Int j = jfirst;
    while (j <= ne && xe[j - 1] < x(ir)) ++j;
    if (j > ne || ir == n) j = ne + 1;
    const Int nj = j - jfirst;
    if (nj == 0) continue;
    Int next[2] = {0, 0};
    Int ierc = 0;
    chfdv_impl<T>(&x(ir - 1), &x(ir), &f(1, ir - 1), &f(1, ir), &d(1, ir - 1), &d(1, ir), &nj, xe + (jfirst - 1),
                  fe + (jfirst - 1), de ? de + (jfirst - 1) : nullptr, next, &ierc);
    if (ierc < 0) return fatal();
    if (next[1] != 0) {
      if (ir < n) return fatal();
      *ierr += next[1];
    }
    if (next[0] != 0) {
      if (ir <= 2) {
        *ierr += next[0];
      } else {
        // Points left of this interval: the points are not in order; resume at
        // the interval that holds the first of them.
        Int i = jfirst;
        while (i <= j - 1 && !(xe[i - 1] < x(ir - 1))) ++i;
        if (i > j - 1) return fatal();
        j = i;
        for (i = 1; i <= ir - 1; ++i) {
          if (xe[j - 1] < x(i)) break;
        }
        ir = std::max<Int>(1, i - 1);
      }
    }
    jfirst = j;
  }
}

// Values (and derivatives when `de` is given) of the whole function at ne
// points in any order.
template <class T>
void pchfd_impl(const Int* n_, const T* xp, const T* fp, const T* dp, const Int* incfd_, Logical* skip,
                const Int* ne_, const T* xe, T* fe, T* de, Int* ierr) {
  const Int n = *n_, incfd = *incfd_, ne = *ne_;
  const std::string routine = name<T>(de ? "PCHFD" : "PCHFE");
  const bool check = !truth(skip, false);
  if (check) {
    if (!data_ok(routine, n, incfd, xp, ierr)) return;
  }
  *skip = 1;
  if (ne < 1) return report(routine, "NUMBER OF EVALUATION POINTS LESS THAN ONE", ierr, -4);
  *ierr = 0;
  // Breakpoints passed as checked are looked at once more (a pass over them,
  // no report): only an ordered table has intervals to search.
  if (check || (n >= 2 && ascends_strictly(n, xp))) {
    return evaluate_in_runs<T>(n, xp, fp, dp, incfd, ne, xe, fe, de, ierr);
  }
  walk_intervals<T>(routine, n, xp, fp, dp, incfd, ne, xe, fe, de, ierr);
}

template <class T>
void pchev_impl(const Int* n, const T* x, const T* f, const T* d, const Int* nval, const T* xval, T* fval, T* dval,
                Int* ierr) {
  const Int incfd = 1;
  Logical skip = 1;
  pchfd_impl<T>(n, x, f, d, &incfd, &skip, nval, xval, fval, dval, ierr);
}

}  // namespace

void dchfev(const Real* x1, const Real* x2, const Real* f1, const Real* f2, const Real* d1, const Real* d2,
            const Int* ne, const Real* xe, Real* fe, Int* next, Int* ierr) {
  chfdv_impl<Real>(x1, x2, f1, f2, d1, d2, ne, xe, fe, nullptr, next, ierr);
}
void dchfdv(const Real* x1, const Real* x2, const Real* f1, const Real* f2, const Real* d1, const Real* d2,
            const Int* ne, const Real* xe, Real* fe, Real* de, Int* next, Int* ierr) {
  chfdv_impl<Real>(x1, x2, f1, f2, d1, d2, ne, xe, fe, de, next, ierr);
}
void dpchfe(const Int* n, const Real* x, const Real* f, const Real* d, const Int* incfd, Logical* skip, const Int* ne,
            const Real* xe, Real* fe, Int* ierr) {
  pchfd_impl<Real>(n, x, f, d, incfd, skip, ne, xe, fe, nullptr, ierr);
}
void dpchfd(const Int* n, const Real* x, const Real* f, const Real* d, const Int* incfd, Logical* skip, const Int* ne,
            const Real* xe, Real* fe, Real* de, Int* ierr) {
  pchfd_impl<Real>(n, x, f, d, incfd, skip, ne, xe, fe, de, ierr);
}
void dpchev(const Int* n, const Real* x, const Real* f, const Real* d, const Int* nval, const Real* xval, Real* fval,
            Real* dval, Int* ierr) {
  pchev_impl<Real>(n, x, f, d, nval, xval, fval, dval, ierr);
}

void chfev(const Single* x1, const Single* x2, const Single* f1, const Single* f2, const Single* d1,
           const Single* d2, const Int* ne, const Single* xe, Single* fe, Int* next, Int* ierr) {
  chfdv_impl<Single>(x1, x2, f1, f2, d1, d2, ne, xe, fe, nullptr, next, ierr);
}
void chfdv(const Single* x1, const Single* x2, const Single* f1, const Single* f2, const Single* d1,
           const Single* d2, const Int* ne, const Single* xe, Single* fe, Single* de, Int* next, Int* ierr) {
  chfdv_impl<Single>(x1, x2, f1, f2, d1, d2, ne, xe, fe, de, next, ierr);
}
void pchfe(const Int* n, const Single* x, const Single* f, const Single* d, const Int* incfd, Logical* skip,
           const Int* ne, const Single* xe, Single* fe, Int* ierr) {
  pchfd_impl<Single>(n, x, f, d, incfd, skip, ne, xe, fe, nullptr, ierr);
}
void pchfd(const Int* n, const Single* x, const Single* f, const Single* d, const Int* incfd, Logical* skip,
           const Int* ne, const Single* xe, Single* fe, Single* de, Int* ierr) {
  pchfd_impl<Single>(n, x, f, d, incfd, skip, ne, xe, fe, de, ierr);
}
void pchev(const Int* n, const Single* x, const Single* f, const Single* d, const Int* nval, const Single* xval,
           Single* fval, Single* dval, Int* ierr) {
  pchev_impl<Single>(n, x, f, d, nval, xval, fval, dval, ierr);
}

}  // namespace qw
