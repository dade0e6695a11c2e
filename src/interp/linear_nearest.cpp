#include <cmath>
#include <cstdio>

#include "core/abort.hpp"
#include "core/array_view.hpp"
#include "interp/interp.hpp"

namespace qw {

Logical r8vec_ascends_strictly(const Int* n, const Real* x) {
  for (Int i = 1; i < *n; ++i) {
    if (!(x[i] > x[i - 1])) return 0;  // a NaN breaks the order too
  }
  return 1;
}

void r8vec_bracket(const Int* n_, const Real* xp, const Real* xval, Int* left, Int* right) {
  const Int n = *n_;
  const auto x = vec(xp, n);
  for (Int i = 2; i <= n - 1; ++i) {
    if (*xval < x(i)) {
      *left = i - 1;
      *right = i;
      return;
    }
  }
  *left = n - 1;
  *right = n;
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
  const auto t_data = vec(t_datap, data_num);
  const auto p_data = mat(p_datap, m, data_num);
  const auto p_interp = mat(p_interpp, m, interp_num);
  for (Int i = 1; i <= interp_num; ++i) {
    const Real t = t_interpp[i - 1];
    Int left = 0, right = 0;
    r8vec_bracket(data_num_, t_datap, &t, &left, &right);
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
    const Int j = r8vec_sorted_nearest(data_num_, t_datap, &t_interpp[i - 1]);
    for (Int k = 1; k <= m; ++k) p_interp(k, i) = p_data(k, j);
  }
}

}  // namespace qw
