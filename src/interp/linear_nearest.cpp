#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "core/abort.hpp"
#include "core/array_view.hpp"
#include "interp/bracket.hpp"
#include "interp/interp.hpp"

namespace qw {

namespace {

// Two abscissas side by side (one SSE register), and the lane masks (all bits
// set where true) that comparing them gives: the compiler keeps these
// comparisons in vector registers, which it does not do for a loop of scalar
// ones.
using Lanes = Real __attribute__((vector_size(2 * sizeof(Real))));
using LaneMask = long long __attribute__((vector_size(2 * sizeof(Real))));

inline Lanes load_lanes(const Real* x) {
  Lanes v;
  std::memcpy(&v, x, sizeof v);
  return v;
}

}  // namespace

Logical r8vec_ascends_strictly(const Int* n, const Real* x) {
  // Blocks without an early exit inside; a NaN breaks the order too.
  constexpr Int kBlock = 1024;
  for (Int start = 1; start < *n; start += kBlock) {
    const Int stop = *n - start < kBlock ? *n : start + kBlock;
    LaneMask descends = {}, descends2 = {};
    Int i = start;
    for (; i + 4 <= stop; i += 4) {
      descends |= ~(load_lanes(x + i) > load_lanes(x + i - 1));
      descends2 |= ~(load_lanes(x + i + 2) > load_lanes(x + i + 1));
    }
    descends |= descends2;
    bool tail = false;
    for (; i < stop; ++i) tail |= !(x[i] > x[i - 1]);
    if (tail || (descends[0] | descends[1]) != 0) return 0;
  }
  return 1;
}

bool r8vec_monotone_strictly(Int n, const Real* x) {
  if (n < 2 || x[0] < x[n - 1]) return r8vec_ascends_strictly(&n, x) != 0;
  for (Int i = 1; i < n; ++i) {
    if (!(x[i] < x[i - 1])) return false;
  }
  return true;
}

void r8vec_bracket(const Int* n_, const Real* xp, const Real* xval, Int* left, Int* right) {
  const Int n = *n_;
  *right = n < 3 ? n : bracket_right(n, xp, *xval, 2);
  *left = *right - 1;
}

Int r8vec_sorted_nearest(const Int* n_, const Real* ap, const Real* value_) {
  const Int n = *n_;
  const Real value = *value_;
  if (n < 1) return -1;
  if (n == 1) return 1;
  const auto a = vec(ap, n);
  Int lo = 0, hi = 0;
  if (a(1) < a(n)) {
    if (value < a(1)) return 1;
    if (value > a(n)) return n;
    lo = 1;
    hi = n;
    while (lo < hi - 1) {
      const Int mid = (lo + hi) / 2;
      if (value == a(mid)) return mid;
      if (value < a(mid)) hi = mid; else lo = mid;
    }
  } else {
    if (value < a(n)) return n;
    if (value > a(1)) return 1;
    lo = n;
    hi = 1;
    while (hi < lo - 1) {
      const Int mid = (lo + hi) / 2;
      if (value == a(mid)) return mid;
      if (value < a(mid)) hi = mid; else lo = mid;
    }
  }
  // a(hi) is the end with the larger value: it wins a tie.
  return std::abs(value - a(lo)) < std::abs(value - a(hi)) ? lo : hi;
}

void interp_linear(const Int* m_, const Int* data_num_, const Real* t_datap, const Real* p_datap,
                   const Int* interp_num_, const Real* t_interpp, Real* p_interpp) {
  const Int m = *m_, data_num = *data_num_, interp_num = *interp_num_;
  if (data_num < 2) {
    // One point gives no interval to interpolate on.
    std::puts(" ");
    std::puts("INTERP_LINEAR - Fatal error!");
    std::puts("  At least two data points are needed.");
    std::fflush(stdout);
    throw Abort("INTERP_LINEAR - at least two data points are needed.");
  }
  if (!r8vec_ascends_strictly(data_num_, t_datap)) {
    // A stand-alone program would stop here with status 1.
    std::puts(" ");
    std::puts("INTERP_LINEAR - Fatal error!");
    std::puts("  Independent variable array T_DATA is not strictly increasing.");
    std::fflush(stdout);
    throw Abort("INTERP_LINEAR - independent variable array T_DATA is not strictly increasing.");
  }
  interp_linear_ascending(m, data_num, t_datap, p_datap, interp_num, t_interpp, p_interpp);
}

void interp_linear_ascending(Int m, Int data_num, const Real* t_datap, const Real* p_datap, Int interp_num,
                             const Real* t_interpp, Real* p_interpp) {
  const auto t_data = vec(t_datap, data_num);
  const auto p_data = mat(p_datap, m, data_num);
  const auto p_interp = mat(p_interpp, m, interp_num);
  Int right = 2;  // each point's search starts from the previous point's interval
  for (Int i = 1; i <= interp_num; ++i) {
    const Real t = t_interpp[i - 1];
    right = data_num < 3 ? data_num : bracket_right(data_num, t_datap, t, right);
    const Int left = right - 1;
    for (Int k = 1; k <= m; ++k) {
      p_interp(k, i) = ((t_data(right) - t) * p_data(k, left) + (t - t_data(left)) * p_data(k, right)) /
                       (t_data(right) - t_data(left));
    }
  }
}

void interp_nearest(const Int* m_, const Int* data_num_, const Real* t_datap, const Real* p_datap,
                    const Int* interp_num_, const Real* t_interpp, Real* p_interpp) {
  const Int m = *m_, data_num = *data_num_, interp_num = *interp_num_;
  if (data_num < 1) {
    std::puts(" ");
    std::puts("INTERP_NEAREST - Fatal error!");
    std::puts("  At least one data point is needed.");
    std::fflush(stdout);
    throw Abort("INTERP_NEAREST - at least one data point is needed.");
  }
  const auto p_data = mat(p_datap, m, data_num);
  const auto p_interp = mat(p_interpp, m, interp_num);
  for (Int i = 1; i <= interp_num; ++i) {
    if (!std::isfinite(t_interpp[i - 1])) {
      // No data point is nearer than another to a point that is not finite.
      for (Int k = 1; k <= m; ++k) p_interp(k, i) = std::numeric_limits<Real>::quiet_NaN();
      continue;
    }
    const Int j = r8vec_sorted_nearest(data_num_, t_datap, &t_interpp[i - 1]);
    for (Int k = 1; k <= m; ++k) p_interp(k, i) = p_data(k, j);
  }
}

}  // namespace qw
