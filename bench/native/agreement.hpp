// How closely the native benchmarks' results agree with the hand-written ones.
#pragma once

#include <cmath>

// The largest |ours[i] - theirs[i]| over n values, relative to `scale`; NaN
// when any value is not a number, so that no tolerance accepts it.
inline double largest_gap(const double* ours, const double* theirs, int n, double scale) {
  double worst = 0.0;
  for (int i = 0; i < n; ++i) {
    const double gap = std::abs(ours[i] - theirs[i]) / scale;
    if (std::isnan(gap) || gap > worst) worst = gap;
  }
  return worst;
}
