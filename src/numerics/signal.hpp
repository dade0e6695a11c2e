// Sampled signals: peak detection with a hysteresis threshold, moving and
// cumulative averages, the weighted power mean.
#pragma once

#include "core/native.hpp"

namespace qw {

// Unused rows of a peak table hold the smallest positive normal double.
inline constexpr Real kPeakFill = 2.2250738585072014e-308;

// Alternating maxima and minima that stand out by more than |delta|; positions
// are x when given with a nonzero entry, else the sample numbers 1..n. A value
// of v, delta or x that is not finite records error -2: both tables zero, no
// peaks.
void GetPeaks(Real* maxtab, Real* mintab, Int* nmaxpeaks, Int* nminpeaks, const Real* v,
              const Real* delta, const Int* n, const Real* x);

// Pushes rval into the caller's window a(wb) holding denom values and returns
// the weighted sum of the values held divided by their number. A count outside
// 0..wb (or an empty window), or an rval or weight that is not finite, records
// error -2: sma is 0, a and denom unchanged.
void WeightedMovingAverage(Real* sma, const Real* rval, Real* a, Int* denom, const Int* wb,
                           const Real* wi);

// cma = (n cma + x) / (n + 1); a count 0 starts the average with x. A negative
// count records error -2 and leaves cma as it came.
void CumulativeMovingAverage(Real* cma, const Real* x, const Int* n);

// Weighted power mean; p = -/+ the largest double gives the minimum/maximum.
// Weights wi when given with a nonzero sum, else 1/n each. An entry of x or wi,
// or p, that is not finite records error -2 and gives 0.
Real GeneralizedMean(const Real* x, const Real* p, const Int* n, const Real* wi);

}  // namespace qw
