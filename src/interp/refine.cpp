// Curve parameterisations and linear refinement of vectors and matrices.
#include <cmath>

#include "core/array_view.hpp"
#include "interp/interp.hpp"

namespace qw {

void parameterize_arc_length(const Int* m_, const Int* data_num_, const Real* p_datap, Real* t_datap) {
  const Int m = *m_, data_num = *data_num_;
  const auto p_data = mat(p_datap, m, data_num);
  const auto t_data = vec(t_datap, data_num);
  // data_num must be at least 1, since the first entry is written unconditionally.
  t_data(1) = 0.0;
  for (Int j = 2; j <= data_num; ++j) {
    Real sum = 0.0;
    for (Int i = 1; i <= m; ++i) sum += (p_data(i, j - 1) - p_data(i, j)) * (p_data(i, j - 1) - p_data(i, j));
    // Each parameter adds the Euclidean distance between consecutive columns; points (0,0), (3,4),
    // (3,5) give 0, 5, 6.
    t_data(j) = t_data(j - 1) + std::sqrt(sum);
  }
}

void parameterize_index(const Int*, const Int* data_num_, const Real*, Real* t_data) {
  // m and p_data are not read; the parameters are simply 0, 1, ..., data_num-1.
  for (Int j = 1; j <= *data_num_; ++j) t_data[j - 1] = static_cast<Real>(j - 1);
}

void r8vec_expand_linear(const Int* n_, const Real* xp, const Int* fat_, Real* xfat) {
  const Int n = *n_, fat = *fat_;
  const auto x = vec(xp, n);
  Int k = 0;
  for (Int i = 1; i <= n - 1; ++i) {
    // Each interval writes its left end followed by fat evenly spaced interior points, so xfat
    // needs (n-1)(fat+1)+1 entries; x = 0, 3 with fat = 2 gives 0, 1, 2, 3.
    xfat[k++] = x(i);
    for (Int j = 1; j <= fat; ++j) {
      xfat[k++] = (static_cast<Real>(fat - j + 1) * x(i) + static_cast<Real>(j) * x(i + 1)) /
                  static_cast<Real>(fat + 1);
    }
  }
  xfat[k] = x(n);
}

void r8vec_expand_linear2(const Int* n_, const Real* xp, const Int* before_, const Int* fat_, const Int* after_,
                          Real* xfat) {
  const Int n = *n_, before = *before_, fat = *fat_, after = *after_;
  const auto x = vec(xp, n);
  const Real nfat = static_cast<Real>(fat + 1);
  Int k = 0;
  for (Int i = fat + 1 - before; i <= fat; ++i) {
    // The `before` leading points lie toward the point one spacing before x(1), x(1)-(x(2)-x(1)),
    // so n must be at least 2; x = 0, 3, fat = 2, before = 1 gives -1.
    xfat[k++] = (static_cast<Real>(fat - i + 1) * (x(1) - (x(2) - x(1))) + static_cast<Real>(i) * x(1)) / nfat;
  }
  for (Int i = 1; i <= n - 1; ++i) {
    xfat[k++] = x(i);
    for (Int j = 1; j <= fat; ++j) {
      xfat[k++] = (static_cast<Real>(fat - j + 1) * x(i) + static_cast<Real>(j) * x(i + 1)) / nfat;
    }
  }
  xfat[k++] = x(n);
  for (Int i = 1; i <= after; ++i) {
    // The `after` trailing points lie toward x(n)+(x(n)-x(n-1)); x = 0, 3, fat = 2, after = 1
    // gives 4.
    xfat[k++] = (static_cast<Real>(fat - i + 1) * x(n) + static_cast<Real>(i) * (x(n) + (x(n) - x(n - 1)))) / nfat;
  }
}

void r8mat_expand_linear2(const Int* m_, const Int* n_, const Real* ap, const Int* m2_, const Int* n2_, Real* a2p) {
  const Int m = *m_, n = *n_, m2 = *m2_, n2 = *n2_;
  const auto a = mat(ap, m, n);
  const auto a2 = mat(a2p, m2, n2);
  // The two neighbouring grid lines around the relative position r of `count`
  // lines, with their relative positions.
  auto bracket = [](Real r, Int count, Int& i1, Int& i2, Real& r1, Real& r2) {
    // The lower line comes from truncating r(count-1); at r = 1 the upper one would pass count, so
    // the last pair is used instead. count must be at least 2.
    i1 = 1 + static_cast<Int>(r * static_cast<Real>(count - 1));
    i2 = i1 + 1;
    if (i2 > count) {
      i1 = count - 1;
      i2 = count;
    }
    r1 = static_cast<Real>(i1 - 1) / static_cast<Real>(count - 1);
    r2 = static_cast<Real>(i2 - 1) / static_cast<Real>(count - 1);
  };
  for (Int i = 1; i <= m2; ++i) {
    // Output rows span relative positions 0..1, and a single row takes the middle, 0.5.
    const Real r = m2 == 1 ? 0.5 : static_cast<Real>(i - 1) / static_cast<Real>(m2 - 1);
    Int i1 = 0, i2 = 0;
    Real r1 = 0, r2 = 0;
    bracket(r, m, i1, i2, r1, r2);
    for (Int j = 1; j <= n2; ++j) {
      const Real s = n2 == 1 ? 0.5 : static_cast<Real>(j - 1) / static_cast<Real>(n2 - 1);
      Int j1 = 0, j2 = 0;
      Real s1 = 0, s2 = 0;
      bracket(s, n, j1, j2, s1, s2);
      // Bilinear interpolation: each corner is weighted by the opposite sub-rectangle's area, and
      // the divisor is the cell area.
      a2(i, j) = ((r2 - r) * (s2 - s) * a(i1, j1) + (r - r1) * (s2 - s) * a(i2, j1) +
                  (r2 - r) * (s - s1) * a(i1, j2) + (r - r1) * (s - s1) * a(i2, j2)) /
                 ((r2 - r1) * (s2 - s1));
    }
  }
}

}  // namespace qw
