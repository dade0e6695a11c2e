#include "failure/plane_search.hpp"

#include <algorithm>
#include <cmath>

#include "core/error_record.hpp"

namespace qw {

namespace {
// About a second of criterion evaluations at most.
constexpr Real kMaxScanSteps = 1.0e6;
// The bracketing scan of the golden mode: at most this many steps (a quarter
// degree over a half turn), refined to this fraction of its step.
constexpr Real kMaxCoarseSteps = 720.0;
constexpr Real kRefinement = 1.0e-3;
}  // namespace

void RecordUnusableScanStep() {
  record_error(kError, "Unusable step in the fracture-plane scan.", " Please check sainc and the range.");
}

bool PlaneSearchIsBounded(Real xlow, Real xup, Real dx, Int gsflag) {
  if (gsflag == 1) return true;
  const Real steps = (xup - xlow) / dx;
  if (ScanStepUsable(dx) && steps <= kMaxScanSteps) return true;  // also false for NaN bounds
  RecordUnusableScanStep();
  return false;
}

GoldenRefinement GetGoldenRefinement(Real xlow, Real xup, Real dx) {
  const Real range = xup - xlow;
  if (!(range > 0.0) || !std::isfinite(range)) return {0.0, 0.0, false};
  const bool step_usable = ScanStepUsable(dx) && range / dx <= kMaxCoarseSteps;
  const Real coarse = step_usable ? dx : range / kMaxCoarseSteps;
  return {coarse, kRefinement * coarse, true};
}

void ScanPeaks::keep(Real x, Real y) {
  // Into the list by falling value, after the peaks it does not exceed.
  Int k = count_;
  while (k > 0 && y > y_[k - 1]) --k;
  if (k >= kKept) return;
  for (Int j = std::min<Int>(count_, kKept - 1); j > k; --j) x_[j] = x_[j - 1], y_[j] = y_[j - 1];
  x_[k] = x, y_[k] = y;
  count_ = std::min<Int>(count_ + 1, kKept);
}

void ScanPeaks::add(Real x, Real y) {
  if (have_prev_ && prev_rising_ && yprev_ >= y) keep(xprev_, yprev_);
  prev_rising_ = !have_prev_ || y >= yprev_;
  xprev_ = x, yprev_ = y, have_prev_ = true;
}

void ScanPeaks::finish() {
  if (have_prev_ && prev_rising_) keep(xprev_, yprev_);
  have_prev_ = false;
}

}  // namespace qw
