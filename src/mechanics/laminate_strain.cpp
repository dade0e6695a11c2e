/*
 * Computes strains through a laminate's thickness and picks the bottom and top stresses of each
 * ply from section-point results. GetSectionStrain builds 2n + 1 z values (the bottom and middle
 * of each ply, then the top of the last ply). It gets laminate-axis strains at those points from
 * GetPlyStrain, then rotates each ply's three points into ply axes. GetPlyBottomTopStress works on
 * its own and only copies columns of a stress table.
 */
#include "mechanics/laminate_strain.hpp"

#include <algorithm>
#include <vector>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/small_matrix.hpp"
#include "mechanics/laminate_geometry.hpp"
#include "mechanics/ply_transformation.hpp"
#include "numerics/arithmetic_forms.hpp"

namespace qw {

void GetPlyStrain(Real* plystrain, const Real* se, const Real* plyzcoord, const Int* nzcrd) {
  // A negative count is treated as zero points, so nothing is written.
  const Int n = std::max<Int>(*nzcrd, 0);
  auto E = mat(plystrain, 3, n);
  for (Int i = 1; i <= n; ++i)
    for (Int c = 1; c <= 3; ++c) E(c, i) = se[c - 1] + plyzcoord[i - 1] * se[c + 2];
}

void GetSectionStrain(Real* plystrain, const Real* se, const Real* plyorientation, const Real* plythickness,
                      const Int* nplies, const Real* reference) {
  Int n = *nplies;
  // With no plies the output is left untouched, not zeroed.
  if (n < 1) return;
  if (!plies_fit(plyorientation, plythickness, 1, n)) {
    std::fill_n(plystrain, 9 * static_cast<std::ptrdiff_t>(n), 0.0);
    return;
  }
  const Real ref = opt(reference, 0.0);
  const Int npoints = 2 * n + 1;
  std::vector<Real> z(npoints), laminate_strain(3 * static_cast<std::size_t>(npoints));
  PlyZWalk walk(plythickness, n);
  for (Int k = 1; k <= n; ++k) {
    // The top of ply k is the bottom of ply k + 1, so only the last ply writes its top: two plies
    // give 5 points.
    z[2 * k - 2] = walk.bottom() - ref;
    z[2 * k - 1] = walk.middle() - ref;
    if (k == n) z[npoints - 1] = walk.top() - ref;
    walk.next();
  }
  GetPlyStrain(laminate_strain.data(), se, z.data(), &npoints);

  const auto L = mat(laminate_strain.data(), 3, npoints);
  auto P = mat(plystrain, 3, 3 * n);
  const Int three = 3, forward = 0, strain_form = 1;
  Mat<3> t;
  for (Int k = 1; k <= n; ++k) {
    const Real rangle = plyorientation[k - 1] * kDeg2Rad;
    GetNyeTransformationMatrix(t.data(), &rangle, &three, &forward, &strain_form);
    // Points 2k-1, 2k and 2k+1 of L (the bottom, middle and top of ply k) go to columns 3k-2 to
    // 3k. For ply 2 that is L columns 3, 4, 5 into P columns 4, 5, 6. A shared interface point is
    // therefore rotated once by each neighbouring ply's angle.
    for (Int j = 1; j <= 3; ++j) (t * Vec<3>::from(&L(1, 2 * k - 2 + j))).to(&P(1, 3 * (k - 1) + j));
  }
}

void GetPlyBottomTopStress(Real* sbt, const Real* sestress, const Int* plysectionpoint, const Int* nzcrd,
                           const Int* nplies) {
  const Int n = std::max<Int>(*nplies, 0), npoints = *nzcrd;
  std::fill_n(sbt, 12 * static_cast<std::ptrdiff_t>(n), 0.0);
  // Every ply needs a point and the counts must cover the points exactly;
  // otherwise the walk below would leave the arrays.
  Long total = 0;
  bool counts_fit = n >= 1;
  for (Int k = 0; k < n; ++k) {
    counts_fit = counts_fit && plysectionpoint[k] >= 1;
    total += plysectionpoint[k];
  }
  if (!counts_fit || total != npoints) {
    record_error(kError, "Unsupported section points in GetPlyBottomTopStress");
    return;
  }
  const auto S = mat(sestress, 6, npoints);
  auto X = mat(sbt, 6, 2 * n);
  auto copy_point = [&](Int column, Int point) {
    for (Int c = 1; c <= 6; ++c) X(c, column) = S(c, point);
  };
  // The outer faces of the laminate are the first and last section points.
  copy_point(1, 1);
  copy_point(2 * n, npoints);

  std::vector<Real> counts(plysectionpoint, plysectionpoint + n), running(n);
  CumulativeSum(running.data(), counts.data(), &n, nullptr);
  Int j = 1;
  // Interior points are matched against the running counts to find ply boundaries. Example: counts
  // (3, 3) give running (3, 6), so ply 1's top is point 3, ply 2's bottom is point 4, and ply 2's
  // top is point 6 from above.
  for (Int i = 2; i <= npoints - 1; ++i) {
    if (i % static_cast<Int>(running[j - 1]) == 0) {
      copy_point(2 * j, i);
      copy_point(2 * j + 1, i + 1);
      ++j;
    }
  }
}

}  // namespace qw
