#include "numerics/stepped_scan.hpp"

#include <algorithm>
#include <cmath>

namespace qw {

namespace {

// A last sample below the end by no more than the rounding of the additions
// that led to it is the end itself. Each addition rounds by at most an ulp of
// the abscissas, so a million steps (2^20) stay within 2^20 ulps of the last
// sample and the end (a range that starts much further from 0 may round more:
// its end is then sampled once more, a sample within the range as any other);
// and a gap within a thousandth of a step is no part of the range the scan
// fails to see. The smaller of the two keeps a step as large as the range,
// whose gap is the whole range, looking at the end.
constexpr Real kRoundedAdditions = 1048576.0;
constexpr Real kStepShare = 1.0e-3;

}  // namespace

bool ScanStepUsable(Real dx) { return dx > 0.0 && std::isfinite(dx); }

ScanStep NextScanSample(Real last, Real xup, Real dx) {
  const Real next = last + dx;
  if (!(next > last)) return {ScanStep::kLost, next};
  if (next <= xup) return {ScanStep::kNext, next};
  const Real rounding =
      std::min(kStepShare * dx, kRoundedAdditions * kEpsilon * std::max(std::abs(last), std::abs(xup)));
  if (xup - last > rounding) return {ScanStep::kEnd, xup};
  return {ScanStep::kDone, next};  // also for an upper end that is not a number
}

}  // namespace qw
