// The interval of an ascending table that holds a point, found by a galloping
// search from the interval of the point before: the one search of the linear
// and the cubic Hermite interpolation, in either precision.
#pragma once

#include "core/native.hpp"

namespace qw {

// The right end of xval's interval in the strictly ascending table x(1..n),
// n >= 2: the first i in 2..n-1 with xval < x(i), else n (also for a NaN).
// So a point on an inner abscissa takes the interval that begins there, and
// points beyond either end take the end intervals. The search starts at
// `hint` (2..n) and gallops away from it before bisecting: each point costs
// O(log distance), and points in order walk the table once.
template <class T>
Int bracket_right(Int n, const T* x, T xval, Int hint) {
  auto above = [&](long long i) { return i >= n || xval < x[i - 1]; };
  long long lo, hi, step = 1;  // above(lo) false (lo = 1: before the table), above(hi) true
  if (above(hint)) {
    hi = hint;
    for (;;) {
      lo = hi - step;
      if (lo < 2) {
        lo = 1;
        break;
      }
      if (!above(lo)) break;
      hi = lo;
      step *= 2;
    }
  } else {
    lo = hint;
    for (;;) {
      hi = lo + step;
      if (hi >= n) {
        hi = n;
        break;
      }
      if (above(hi)) break;
      lo = hi;
      step *= 2;
    }
  }
  while (hi - lo > 1) {
    const long long mid = lo + (hi - lo) / 2;
    if (above(mid)) hi = mid; else lo = mid;
  }
  return static_cast<Int>(hi);
}

}  // namespace qw
