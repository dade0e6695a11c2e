#include "numerics/golden_search.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "numerics/plane_geometry.hpp"
#include "numerics/stepped_scan.hpp"

namespace qw {

namespace {

constexpr char kTooFewPoints[] = "Error in golden-section search: too few points.";
constexpr char kBadIncrement[] = "Golden-section increment outside the points.";
constexpr char kUnusableStep[] = "Error in golden-section search: unusable step.";

// The golden mode needs the four points of its initial bracket, the stepped
// scan one place for its best sample. Records the error.
bool points_fit(Int npoints, bool golden) {
  if (npoints >= (golden ? 4 : 1)) return true;
  record_error(kError, kTooFewPoints, {}, {npoints, 0});
  return false;
}

bool increment_fits(Int increment, Int lowest, Int npoints) {
  if (increment >= lowest && increment <= npoints) return true;
  record_error(kError, kBadIncrement, {}, {increment, npoints});
  return false;
}

// Ends the search without a result: the caller's loop stops.
void abandon(Logical* update, Logical* finish) {
  *update = 0;
  *finish = 1;
}

// A range with an end that is not a finite number has no golden section (its
// points are NaN) and no end a scan reaches. Records the error.
bool range_finite(Real xlow, Real xup, const char* routine) {
  if (std::isfinite(xlow) && std::isfinite(xup)) return true;
  std::string what = "Range end not a finite number in ";
  what.append(routine);
  record_error(kError, what, {}, {0, 0}, {xlow, xup});
  return false;
}

// A scan whose step is not a positive finite number, or no longer changes the
// abscissa, would never reach the end of its range (or would not step at
// all): it records the error and ends.
void refuse_step(Real dx, Logical* update, Logical* finish) {
  record_error(kError, kUnusableStep, " Please check dx and the range.", {0, 0}, {dx, 0.0});
  abandon(update, finish);
}

}  // namespace

void IniGoldenSearch(Real* x, Real* y, Real* xmove, Real* lplimits, Int* incr, Int* subcall,
                     Logical* golden, Logical* finish, const Real* xlow, const Real* xup,
                     const Real* dx, const Int* gsflag, const Int* npoints) {
  const Int np = *npoints;
  const bool isgolden = (*gsflag == 1);
  auto X = vec(x, np), Y = vec(y, np);
  auto move = vec(xmove, 4);
  auto limits = vec(lplimits, 2);

  *incr = 0;
  *subcall = 0;
  *golden = isgolden ? 1 : 0;
  *finish = 0;
  for (Int i = 1; i <= np; ++i) X(i) = Y(i) = 0.0;
  for (Int i = 1; i <= 4; ++i) move(i) = 0.0;
  limits(1) = limits(2) = 0.0;

  if (!points_fit(np, isgolden) || !range_finite(*xlow, *xup, "IniGoldenSearch")) {
    *finish = 1;
    return;
  }
  // A range given from its upper end to its lower one is the same range.
  const Real lower = std::min(*xlow, *xup), upper = std::max(*xlow, *xup);
  if (isgolden) {
    const Real h = (upper - lower) / kGoldenRatio2;
    X(1) = lower;
    X(2) = upper;
    X(3) = lower + h;
    X(4) = X(3) + h / kGoldenRatio;
    for (Int i = 1; i <= 4; ++i) move(i) = X(i);
    limits(1) = *dx;
    limits(2) = upper - lower;
  } else {
    // The window is unused by the scan (zeros, like x).
    limits(1) = lower;
    limits(2) = upper;
  }
}

void GSSAFE(Real* xi, Real* yi, const Real* dx, Real* x, Real* y, Real* xmove, Real* ymove,
            Real* lplimits, Int* xdir, Int* increment, Int* proc, Logical* isgolden,
            Logical* update, Logical* finish, const Real* defaultvalue, const Int* npoints) {
  const Int P = *proc, I = *increment, N = *npoints;
  const bool golden = (*isgolden != 0);
  if (!points_fit(N, golden) || !increment_fits(I, 0, N)) return abandon(update, finish);

  auto X = vec(x, N), Y = vec(y, N);
  auto limits = vec(lplimits, 2);

  // Sample budget spent (or nothing left to request).
  auto end_with_budget_spent = [&] {
    *update = 0;
    *proc = -1;
    *yi = Y(I);
    *finish = 1;
  };
  auto request = [&](Real at) {
    *xi = at;
    *proc = 1;
    *finish = 0;
    *update = 1;
  };

  if (P == 0 && I == N) return end_with_budget_spent();

  // The range as the state holds it: the scan's next sample and its end, the
  // golden section's bracket width (0 and that width).
  const bool active = (P == 0 || P == 1);
  if (active && !range_finite(golden ? 0.0 : limits(1), limits(2), "GSSAFE")) return abandon(update, finish);
  // The golden section's tolerance (its bracket width is compared with it).
  if (active && golden && !finite_inputs({{lplimits, 1, "lplimits"}}, "GSSAFE")) return abandon(update, finish);
  if (active && !golden && !ScanStepUsable(*dx)) return refuse_step(*dx, update, finish);

  if (P == 0) {
    Real next = limits(1);
    if (golden) GetNextFromGoldenSearch(&next, &limits(2), x, y, xmove, ymove, xdir, increment, npoints);
    return request(next);
  }

  if (P == 1 && golden) {
    if (!increment_fits(I, 1, N)) return abandon(update, finish);
    Y(I) = *yi;
    // The bracket is narrower than dx: ask for the parabolic estimate, once
    // the four points of the first bracket are known (a range narrower than
    // dx from the start is bracketed by them), or at once for a range of one
    // point.
    if ((limits(1) > limits(2) && I >= 4) || limits(2) == 0.0) {
      GetMaximumFromGoldenSearch(xi, y, xmove, ymove, defaultvalue, xdir, increment, npoints);
      *proc = 2;
      *finish = 0;
      *update = 1;
      return;
    }
    if (I == N) return end_with_budget_spent();
    Real next = 0.0;
    GetNextFromGoldenSearch(&next, &limits(2), x, y, xmove, ymove, xdir, increment, npoints);
    return request(next);
  }

  if (P == 1) {
    // Stepped scan: x(N), y(N) hold the best sample so far; the next sample
    // is the next step, or the end of the range when the steps stop short of
    // it.
    if (*yi > Y(N)) {
      Y(N) = *yi;
      X(N) = *xi;
    }
    const ScanStep step = NextScanSample(*xi, limits(2), *dx);
    if (step.kind == ScanStep::kLost) return refuse_step(*dx, update, finish);
    *xi = step.at;
    limits(1) = *xi;
    if (step.kind == ScanStep::kDone) {
      *xi = X(N);
      *yi = Y(N);
      *proc = 2;
      *update = 0;
      *finish = 1;
      return;
    }
    if (I == N) return end_with_budget_spent();
    return request(limits(1));
  }

  // Ended searches. After the parabolic estimate of a golden search, the value
  // passed in now is the function at xi itself: it is reported as the maximum.
  const bool after_estimate = golden && P == 2;
  if (P < std::numeric_limits<Int>::max()) *proc = P + 1;
  *update = 0;
  *finish = 1;
  if (!after_estimate && I >= 1) *yi = Y(I);
}

void GetNextFromGoldenSearch(Real* xnext, Real* dx, Real* x, const Real* y, Real* xmove,
                             Real* ymove, Int* xdir, Int* increment, const Int* npoints) {
  const Int N = *npoints, k = *increment;
  if (!points_fit(N, true) || !increment_fits(k, 0, N - 1)) {
    *xnext = 0.0;
    return;
  }
  auto X = vec(x, N);
  auto Y = vec(y, N);
  auto move = vec(xmove, 4), vals = vec(ymove, 4);

  if (k < 4) {
    // The four points of the initial bracket, in order.
    *xnext = X(k + 1);
    if (k >= 1) vals(k) = Y(k);
    *xdir = 0;
    *increment = k + 1;
    return;
  }

  // Take in the value of the point requested last.
  if (k == 4) vals(4) = Y(4);
  if (*xdir == 1) vals(4) = Y(k);
  if (*xdir == -1) vals(3) = Y(k);

  const Real a = move(1), b = move(2), c = move(3), d = move(4);
  const Real ya = vals(1), yb = vals(2), yc = vals(3), yd = vals(4);
  Real width = 0.0, next = 0.0;
  if (yd >= yc) {
    // The maximum lies in [c, b]; d becomes the lower interior point.
    *xdir = 1;
    width = b - c;
    next = d + width / kGoldenRatio2 / kGoldenRatio;
    move(1) = c, move(2) = b, move(3) = d, move(4) = next;
    vals(1) = yc, vals(2) = yb, vals(3) = yd, vals(4) = yd;
  } else {
    // The maximum lies in [a, d]; c becomes the upper interior point.
    *xdir = -1;
    width = d - a;
    next = a + width / kGoldenRatio2;
    move(1) = a, move(2) = d, move(3) = next, move(4) = c;
    vals(1) = ya, vals(2) = yd, vals(3) = yc, vals(4) = yc;
  }
  X(k + 1) = next;
  *xnext = next;
  *dx = width;
  *increment = k + 1;
}

void GetMaximumFromGoldenSearch(Real* xmax, const Real* y, const Real* xmove, const Real* ymove,
                                const Real* defaultvalue, const Int* xdir, const Int* increment,
                                const Int* npoints) {
  const Int N = *npoints, k = *increment;
  const bool takes_latest = (*xdir == 1 || *xdir == -1);
  if (!points_fit(N, true) || (takes_latest && !increment_fits(k, 1, N))) {
    *xmax = 0.0;
    return;
  }
  auto Y = vec(y, N);
  auto move = vec(xmove, 4), vals = vec(ymove, 4);
  // The window (a, b, c, d) and its values, the latest value taken in. While
  // the first bracket is sampled (xdir 0) its points are x(1..4) in order and
  // only the first `sampled` of them have values, in y.
  const Real xs[4] = {move(1), move(2), move(3), move(4)};
  Real ys[4] = {vals(1), vals(2), vals(3), vals(4)};
  Int sampled = 4;
  if (*xdir == 1) ys[3] = Y(k);
  if (*xdir == -1) ys[2] = Y(k);
  if (*xdir == 0) {
    sampled = std::max<Int>(0, std::min<Int>(k, 4));
    for (Int j = 0; j < sampled; ++j) ys[j] = Y(j + 1);
  }
  // The window and the values read (the first samples while the bracket is
  // sampled, else the window's values and the samples up to the latest); a
  // value that is not finite fails the comparisons that choose the estimate.
  const Real* window_values = *xdir == 0 ? nullptr : ymove;
  const Int samples = *xdir == 0 ? sampled : (takes_latest ? k : 0);
  if (!finite_inputs({{xmove, 4, "xmove"}, {window_values, 4, "ymove"}, {y, samples, "y"},
                      {defaultvalue, 1, "defaultvalue"}},
                     "GetMaximumFromGoldenSearch")) {
    *xmax = 0.0;
    return;
  }
  const Real lower = std::min(xs[0], xs[1]), upper = std::max(xs[0], xs[1]);
  auto within = [&](Real v) { return v >= lower && v <= upper; };

  if (sampled == 4) {
    const Real a = xs[0], b = xs[1], c = xs[2], d = xs[3];
    const Real ya = ys[0], yb = ys[1], yc = ys[2], yd = ys[3];
    Real ind[6];
    auto pts = mat(ind, 3, 2);
    if (yd >= yc) {
      pts(1, 1) = c, pts(2, 1) = d, pts(3, 1) = b;
      pts(1, 2) = yc, pts(2, 2) = yd, pts(3, 2) = yb;
    } else {
      pts(1, 1) = a, pts(2, 1) = c, pts(3, 1) = d;
      pts(1, 2) = ya, pts(2, 2) = yc, pts(3, 2) = yd;
    }
    Real coef[3];
    GetParabolaCoefficients(ind, coef);
    // The vertex of a parabola that opens downwards, where it lies in the
    // window; the default for a straight line, where it lies there.
    const Real vertex = -coef[1] / (2.0 * coef[0]);
    if (coef[0] < 0.0 && within(vertex)) {
      *xmax = vertex;
      return;
    }
    if (coef[0] == 0.0 && within(*defaultvalue)) {
      *xmax = *defaultvalue;
      return;
    }
  }
  // Otherwise the maximum lies at a window point sampled (at an end of the
  // window where the values rise towards it): the best of them.
  Int best = 0;
  for (Int j = 1; j < sampled; ++j) {
    if (ys[j] > ys[best] || std::isnan(ys[best])) best = j;
  }
  *xmax = xs[best];
}

}  // namespace qw
