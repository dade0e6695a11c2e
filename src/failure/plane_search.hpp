// The most critical plane of a plane-searching criterion: the maximum of the
// criterion's value over an angle range, found by the golden-section search or
// the stepped scan of the numerical library (reverse communication), with the
// tables on the stack.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include "core/native.hpp"
#include "mechanics/stress_rotation.hpp"
#include "numerics/golden_search.hpp"
#include "numerics/stepped_scan.hpp"

namespace qw {

inline constexpr Int kMaxPlanePoints = 200;

// A scan whose step is not a positive finite number or whose step count would
// not stay finite and small enough to finish (NaN bounds, a step far below the
// range) records error -2 and returns false; the golden-section search ends
// by its point count and is always accepted.
bool PlaneSearchIsBounded(Real xlow, Real xup, Real dx, Int gsflag);

// Records the error -2 of an unusable scan step.
void RecordUnusableScanStep();

struct PlaneMaximum {
  Real value = 0.0;  // the maximum the search reports
  Real theta = 0.0;  // the angle it reports with it
  bool found = false;  // false when the search was refused (nothing evaluated)
};

// One run of the library's golden-section search over [xlow, xup], as it
// reports its maximum.
template <class F>
PlaneMaximum RunGoldenSearch(Real xlow, Real xup, Real dx, Int npoints, F&& evaluate) {
  std::array<Real, kMaxPlanePoints> x, y;  // IniGoldenSearch clears them
  Real xmove[4] = {}, ymove[4] = {}, lplimits[2] = {};
  Int increment = 0, proc = 0, xdir = 0;
  const Int golden_section = 1;
  Logical golden = 0, finish = 0, update = 0;
  IniGoldenSearch(x.data(), y.data(), xmove, lplimits, &increment, &proc, &golden, &finish, &xlow, &xup,
                  &dx, &golden_section, &npoints);
  Real xi = 0.0, yi = 0.0;
  while (!finish) {
    GSSAFE(&xi, &yi, &dx, x.data(), y.data(), xmove, ymove, lplimits, &xdir, &increment, &proc, &golden,
           &update, &finish, &xup, &npoints);
    if (update) yi = evaluate(xi);
  }
  return {yi, xi, true};
}

// The stepped scan of the library's search (GSSAFE with gsflag other than 1),
// written out: samples at xlow and at each angle NextScanSample gives, up to
// xup and at xup itself when the steps end short of it (a step as large as
// the range still looks at both ends); the first sample higher than all
// before it and than 0 is the maximum (0 at angle 0 when none is). A step
// that no longer changes the angle (lost in the rounding of a large angle)
// would sample the same angle for ever: it records error -2 and the scan is
// refused.
template <class F>
PlaneMaximum RunSteppedScan(Real xlow, Real xup, Real dx, F&& evaluate) {
  PlaneMaximum best{0.0, 0.0, true};
  for (Real theta = xlow;;) {
    const Real value = evaluate(theta);
    if (value > best.value) best.value = value, best.theta = theta;
    const ScanStep step = NextScanSample(theta, xup, dx);
    if (step.kind == ScanStep::kLost) {
      RecordUnusableScanStep();
      return {};
    }
    if (step.kind == ScanStep::kDone) return best;
    theta = step.at;
  }
}

// The exposure over the plane angle often has two peaks, and a golden-section
// search over the whole range settles on whichever its first bracket holds.
// The golden mode therefore scans the range first (with the scan's own step,
// coarser only when that step is unusable or very fine), then refines the
// highest peaks of the scan with the golden-section search within one step on
// either side (four, so that two nearly equal peaks are both looked at also
// when each shows twice: at the two ends of a range that spans a period, or
// once in each half of a full turn). It reports the best value it evaluated
// with its own angle, so it never falls below the scan of the same step.
struct GoldenRefinement {
  Real coarse_step;  // step of the bracketing scan
  Real width;        // bracket width at which the refinement stops
  bool usable;       // false for a range that is empty or not finite
};
GoldenRefinement GetGoldenRefinement(Real xlow, Real xup, Real dx);

// The kKept highest local maxima of samples given in increasing order (an end
// sample counts when its one neighbour is not higher), highest first; of equal
// peaks the first comes first.
class ScanPeaks {
 public:
  static constexpr Int kKept = 4;
  void add(Real x, Real y);
  void finish();  // after the last sample
  Int count() const { return count_; }
  Real x(Int k) const { return x_[k]; }
  Real y(Int k) const { return y_[k]; }

 private:
  void keep(Real x, Real y);
  Real x_[kKept] = {}, y_[kKept] = {};
  Int count_ = 0;
  Real xprev_ = 0.0, yprev_ = 0.0;
  bool have_prev_ = false, prev_rising_ = true;
};

// `evaluate(theta)` gives the criterion's value at theta; npoints <= 200.
template <class F>
PlaneMaximum SearchPlaneMaximum(Real xlow, Real xup, Real dx, Int gsflag, Int npoints, F&& evaluate) {
  if (!PlaneSearchIsBounded(xlow, xup, dx, gsflag)) return {};
  if (gsflag != 1) return RunSteppedScan(xlow, xup, dx, evaluate);
  const GoldenRefinement plan = GetGoldenRefinement(xlow, xup, dx);
  if (!plan.usable) return RunGoldenSearch(xlow, xup, dx, npoints, evaluate);

  ScanPeaks peaks;
  PlaneMaximum best = RunSteppedScan(xlow, xup, plan.coarse_step, [&](Real theta) {
    const Real value = evaluate(theta);
    peaks.add(theta, value);
    return value;
  });
  if (!best.found) return best;
  peaks.finish();
  // The scan keeps its first sample only when it beats 0: start from a sample
  // in range.
  best.theta = std::min(std::max(best.theta, xlow), xup);
  for (Int k = 0; k < peaks.count(); ++k) {
    const Real lo = std::max(xlow, peaks.x(k) - plan.coarse_step);
    const Real hi = std::min(xup, peaks.x(k) + plan.coarse_step);
    if (!(hi > lo)) continue;
    RunGoldenSearch(lo, hi, plan.width, npoints, [&](Real theta) {
      const Real value = evaluate(theta);
      if (theta >= lo && theta <= hi && value > best.value) {
        best.value = value;
        best.theta = theta;
      }
      return value;
    });
  }
  return best;
}

// Tractions on the plane parallel to the fibres turned by theta (radians) from
// the ply plane: normal stress, shear along the fibres, transverse shear.
struct PlaneTraction {
  Real sn, tnl, tnt;
};

inline PlaneTraction TractionOnActionPlane(Real theta, Real s22, Real s33, Real s12, Real s13, Real s23) {
  Real tv[3];
  GetTVectorOnRotatedXYPlane(tv, &theta, &s22, &s33, &s12, &s13, &s23);
  return {tv[0], tv[1], tv[2]};
}

// The fracture angle goes back only to a caller that asks for it (present and
// negative on entry) and only when the criterion reports failure. A request
// that is not finite (-inf) is no request: it comes back as it came.
inline void ReportFractureAngle(Real* outtheta, Real failure, Real theta) {
  if (outtheta && *outtheta < 0.0 && std::isfinite(*outtheta) && failure >= 1.0) *outtheta = theta;
}

}  // namespace qw
