/*
 * Computes a flat laminate's transverse-shear coefficient matrices f(z) from partial A and B
 * integrals of Qbar up to a height z, combined with the partial inverses fa and fb of the ABD
 * matrix. ShearPlies stores each ply's Qbar, its bounds and running whole-ply sums once, so each
 * partial integral costs one lookup plus part of one ply. GetSectionFMatrix fills a table of
 * packed 2 x 2 f matrices per point for every section, and GetArbitrarySmallF and
 * GetExt2DShearStress read such a table.
 */
#include "mechanics/laminate_shear_coefficients.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "mechanics/laminate_geometry.hpp"
#include "mechanics/laminate_sections.hpp"
#include "mechanics/laminate_stiffness.hpp"
#include "mechanics/ply_transformation.hpp"
#include "numerics/arithmetic_products.hpp"
#include "numerics/linalg.hpp"

namespace qw {

namespace {

constexpr Int kThree = 3;

// The 2 x 2 matrix of a packed small-f row.
Mat<2> unpack_row(const MatView<const Real>& table, Int p) {
  Mat<2> f;
  f(1, 1) = table(p, 1);
  f(1, 2) = table(p, 2);
  f(2, 1) = table(p, 3);
  f(2, 2) = table(p, 4);
  return f;
}

// Packs f by rows, the layout unpack_row reads and the curved section tables
// hold.
void pack_row(MatView<Real>& table, Int p, const Mat<2>& f) {
  table(p, 1) = f(1, 1);
  table(p, 2) = f(1, 2);
  table(p, 3) = f(2, 1);
  table(p, 4) = f(2, 2);
}

}  // namespace

// The walk starts at the mid-plane with no reference offset, so bottom_ and top_ equal
// GetPlyZCoord's values; a negative nplies gives an empty stack.
ShearPlies::ShearPlies(const Real* plyelastic, const Real* plyorientation, const Real* plythickness, Int nplies)
    : qbar_(static_cast<std::size_t>(std::max<Int>(nplies, 0))), bottom_(qbar_.size()), top_(qbar_.size()) {
  const Int stiffness = 1, n = static_cast<Int>(qbar_.size());
  PlyZWalk z(plythickness, n);
  for (Int k = 1; k <= n; ++k, z.next()) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    GetNyeOffAxisSC(qbar_[i].data(), &plyorientation[k - 1], &plyelastic[9 * (k - 1)], &kThree, &stiffness);
    bottom_[i] = z.bottom();
    top_[i] = z.top();
  }
  // The integrals over the whole plies below each ply, summed upwards once.
  for (int p = 1; p <= 2; ++p) {
    // below[0] is the empty sum and below[i] covers plies 1..i; the p = 2 sums hold z^2
    // differences, halved later into the integral of Qbar z.
    auto& below = below_[p - 1];
    below.resize(qbar_.size() + 1);
    for (std::size_t i = 0; i < qbar_.size(); ++i)
      below[i + 1] = below[i] + qbar_[i] * (power(p, top_[i]) - power(p, bottom_[i]));
  }
}

// Requires iply in 1..n. p 1 with factor 1 integrates Qbar; p 2 with factor 0.5 integrates Qbar z.
// Worked: a ply from -0.5 up, zcrd 0, p 2: (0 - 0.25) x 0.5 = -0.125 Qbar.
Mat<3> ShearPlies::partial_integral(int p, Real factor, Real zcrd, Int iply) const {
  // The whole plies below the one that holds zcrd, then its part up to zcrd.
  const std::size_t i = static_cast<std::size_t>(iply - 1);
  const Mat<3> x = below_[p - 1][i] + qbar_[i] * (power(p, zcrd) - power(p, bottom(iply)));
  return x * factor;
}

// Only the four entries of F = A(z) Fa - B(z) Fb that the shear stresses need are formed.
Mat<2> ShearPlies::small_f(Real zcrd, const Mat<3>& Fa, const Mat<3>& Fb, Int iply) const {
  const Mat<3> A = partial_integral(1, 1.0, zcrd, iply), B = partial_integral(2, 0.5, zcrd, iply);
  // F = A(z) fa - B(z) fb: the shear stress gradients per moment gradient.
  auto F = [&](Int i, Int j) {
    const Real af = A(i, 1) * Fa(1, j) + A(i, 2) * Fa(2, j) + A(i, 3) * Fa(3, j);
    const Real bf = B(i, 1) * Fb(1, j) + B(i, 2) * Fb(2, j) + B(i, 3) * Fb(3, j);
    return af - bf;
  };
  // tau_yz = F22 Qy + F31 Qx and tau_xz = F32 Qy + F11 Qx: the in-plane shear
  // (row 3 of F) carries each shear force into the other plane too.
  Mat<2> S;
  S(1, 1) = F(2, 2);
  S(2, 1) = F(3, 2);
  S(1, 2) = F(3, 1);
  S(2, 2) = F(1, 1);
  return S;
}

void GetPartialAMatrix(Real* aprt, const Real* plyelastic, const Real* plyorientation, const Real* plythickness,
                       const Real* zcrd, const Int* iply, const Int* nplies) {
  // Zeroed first, so each refusal returns zeros; only angles and thicknesses are checked, not
  // elastic constants.
  std::fill_n(aprt, 9, 0.0);
  if (*iply < 1 || *iply > *nplies) {
    record_error(kError, "Unsupported ply index in GetPartialAMatrix");
    return;
  }
  if (!plies_fit(plyorientation, plythickness, 1, *nplies)) return;
  ShearPlies(plyelastic, plyorientation, plythickness, *nplies).partial_integral(1, 1.0, *zcrd, *iply).to(aprt);
}

void GetPartialBMatrix(Real* bprt, const Real* plyelastic, const Real* plyorientation, const Real* plythickness,
                       const Real* zcrd, const Int* iply, const Int* nplies) {
  std::fill_n(bprt, 9, 0.0);
  if (*iply < 1 || *iply > *nplies) {
    record_error(kError, "Unsupported ply index in GetPartialBMatrix");
    return;
  }
  if (!plies_fit(plyorientation, plythickness, 1, *nplies)) return;
  ShearPlies(plyelastic, plyorientation, plythickness, *nplies).partial_integral(2, 0.5, *zcrd, *iply).to(bprt);
}

void GetSmallFMatrix(Real* smallf, const Real* plyelastic, const Real* plyorientation, const Real* plythickness,
                     const Real* zcrd, const Real* fa, const Real* fb, const Int* iply, const Int* nplies) {
  std::fill_n(smallf, 4, 0.0);
  if (*iply < 1 || *iply > *nplies) {
    record_error(kError, "Unsupported ply index in GetSmallFMatrix");
    return;
  }
  if (!plies_fit(plyorientation, plythickness, 1, *nplies)) return;
  const ShearPlies stack(plyelastic, plyorientation, plythickness, *nplies);
  stack.small_f(*zcrd, Mat<3>::from(fa), Mat<3>::from(fb), *iply).to(smallf);
}

// fb inverts the reduced bending stiffness and fa = A^-1 B fb, so small_f gives F = (A(z) A^-1 B -
// B(z)) fb.
void small_f_coefficients(Mat<3>& fa, Mat<3>& fb, const Real* plyelastic, const Real* plyorientation,
                          const Real* plythickness, Int nplies) {
  Mat<3> a, b, d, dred, ainv, ainvb;
  abd_matrices(a.data(), b.data(), d.data(), plyelastic, plyorientation, plythickness, &nplies);
  GetReducedBendingStiffness(dred.data(), a.data(), b.data(), d.data());
  InvertMatrix(dred.data(), fb.data(), kThree);
  InvertMatrix(a.data(), ainv.data(), kThree);
  MatrixProduct(ainv.data(), b.data(), ainvb.data(), &kThree, &kThree, &kThree);
  MatrixProduct(ainvb.data(), fb.data(), fa.data(), &kThree, &kThree, &kThree);
}

// Each section has its own npoints x 4 block and plyzcoord column; a skipped or refused section
// keeps its zero block.
void GetSectionFMatrix(Real* plysmallf, const Int* sectionlist, const Real* plyorientation,
                       const Real* plythickness, const Real* plyzcoord, const Real* plyelastic, const Int* nplies,
                       const Int* nsec, const Int* defint) {
  const Int n = std::max<Int>(*nplies, 0), ns = std::max<Int>(*nsec, 0), fill = opt(defint, kIntFill);
  const Int npoints = 2 * n + 1;
  std::fill_n(plysmallf, static_cast<std::ptrdiff_t>(npoints) * 4 * ns, 0.0);
  const auto z = mat(plyzcoord, npoints, ns);
  for (Int s = 1; s <= ns; ++s) {
    Int nply = section_ply_count(sectionlist, n, s, fill);
    const SectionPlies plies(plyelastic, plyorientation, plythickness, n, s);
    // An empty section, or one whose constants are all zero, is skipped without an error.
    if (nply == 0 || plies.unset(nply)) continue;
    if (!plies.in_plane_usable(nply)) {
      record_error(kError, "Ply elastic constants NaN or E1, E2, G12 zero.");
      continue;
    }
    if (!plies_fit(plies.orientation, plies.thickness, 1, nply, s) || !ply_stiffnesses_fit(plies.elastic, 1, nply, s))
      continue;

    Mat<3> fa, fb;
    small_f_coefficients(fa, fb, plies.elastic, plies.orientation, plies.thickness, nply);
    const ShearPlies stack(plies.elastic, plies.orientation, plies.thickness, nply);
    auto table = mat(plysmallf + static_cast<std::ptrdiff_t>(s - 1) * npoints * 4, npoints, 4);
    auto store = [&](Int row, Int ply) { pack_row(table, row, stack.small_f(z(row, s), fa, fb, ply)); };
    // Ply k's bottom and middle are evaluated in ply k; its top, row 2k + 1, is ply k + 1's
    // bottom, where the partial integral is the whole sum below.
    for (Int k = 1; k <= nply; ++k) {
      store(2 * k - 1, k);
      store(2 * k, k);
    }
    store(2 * nply + 1, nply);
  }
}

// Reads ply k's rows 2k - 1, 2k, 2k + 1 and their z, the layout GetSectionFMatrix writes.
void GetArbitrarySmallF(Real* afmat, const Int* iply, const Real* zpos, const Real* zcoord,
                        const Real* smallfmatrix, const Int* nplies) {
  std::fill_n(afmat, 4, 0.0);
  const Int n = *nplies, k = *iply;
  if (k < 1 || k > n) {
    record_error(kError, "Unsupported ply index in GetArbitrarySmallF");
    return;
  }
  const Int npoints = 2 * n + 1;
  const auto table = mat(smallfmatrix, npoints, 4);
  const Vec<3> z = Vec<3>::from(&zcoord[2 * k - 2]);
  const Real x = *zpos;
  if (x < std::min(z(1), z(3)) || x > std::max(z(1), z(3)))
    record_error(kError, "Error during the calculation of f(z)");  // extrapolated all the same

  // Quadratic Lagrange interpolation through the ply's three points.
  Mat<2> f;
  // Lagrange basis weights: at x = z(2), the middle, i = 2 weighs 1 and the others 0, returning
  // the middle row exactly.
  for (int i = 1; i <= 3; ++i) {
    Real weight = 1.0;
    for (int j = 1; j <= 3; ++j)
      if (j != i) weight *= (x - z(j)) / (z(i) - z(j));
    f += weight * unpack_row(table, 2 * k - 2 + i);
  }
  f.to(afmat);
}

// Output rows run ply by ply, m per ply: row (k - 1) m + j.
void GetExt2DShearStress(Real* xytss, const Real* r, const Real* plyorientation, const Real* smallfmatrix,
                         const Int* nspt, const Int* nplies) {
  const Int n = std::max<Int>(*nplies, 0), m = std::max<Int>(*nspt, 0);
  const auto table = mat(smallfmatrix, 2 * n + 1, 4);
  auto tau = mat(xytss, n * m, 2);
  for (Int k = 1; k <= n; ++k) {
    const Real theta = plyorientation[k - 1] * kDeg2Rad, c = std::cos(theta), s = std::sin(theta);
    for (Int j = 1; j <= m; ++j) {
      // Bottom point for the first of several points, top for the last, middle otherwise.
      const Int p = j == m ? 2 * k + 1 : (j == 1 ? 2 * k - 1 : 2 * k);
      const Mat<2> f = unpack_row(table, p);
      const Real fr1 = f(1, 1) * r[0] + f(1, 2) * r[1], fr2 = f(2, 1) * r[0] + f(2, 2) * r[1];
      const Int row = (k - 1) * m + j;
      // Rotates f r by the ply angle, counter-clockwise for positive theta.
      tau(row, 1) = c * fr1 - s * fr2;
      tau(row, 2) = s * fr1 + c * fr2;
    }
  }
}

}  // namespace qw
