// The stepped scan of the search for a maximum (GSSAFE with gsflag other than
// 1, and the plane scans of the failure criteria, which write it out): it
// samples the start of its range, each abscissa its step adds to the last
// sample while that stays within the range, and the end of the range when the
// steps stop short of it, so that no part of the range as wide as a step goes
// unseen (a step as large as the range still looks at both ends).
#pragma once

#include "core/native.hpp"

namespace qw {

// A step the scan can take: positive and finite (false for NaN).
bool ScanStepUsable(Real dx);

// What the scan samples after `last`, for the upper end xup and the step dx.
struct ScanStep {
  enum Kind {
    kNext,  // `at` = last + dx, within the range
    kEnd,   // `at` = xup: the steps end short of it
    kDone,  // the range is sampled up to its end (`at` = last + dx, beyond it)
    kLost,  // the step no longer changes the abscissa (lost in its rounding):
            // the scan would never end (`at` = last + dx)
  };
  Kind kind;
  Real at;
};
ScanStep NextScanSample(Real last, Real xup, Real dx);

}  // namespace qw
