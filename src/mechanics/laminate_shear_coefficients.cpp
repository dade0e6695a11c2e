#include "mechanics/laminate_shear_coefficients.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "mechanics/laminate_geometry.hpp"
#include "mechanics/laminate_sections.hpp"
#include "mechanics/laminate_stiffness.hpp"
#include "mechanics/ply_transformation.hpp"
#include "numerics/arithmetic_forms.hpp"
#include "numerics/arithmetic_products.hpp"
#include "numerics/linalg.hpp"
#include "numerics/rotation.hpp"

namespace qw {

namespace {

using M3 = std::array<Real, 9>;
constexpr Int kThree = 3;

// x := factor * (Qbar_iply (zcrd^p - z_bot,iply^p) + sum over the plies below
// of Qbar_k (z_top,k^p - z_bot,k^p)); false (x zero) for a ply outside the stack.
bool partial_integral(Real* x, int p, Real factor, const Real* plyelastic, const Real* plyorientation,
                      const Real* plythickness, Real zcrd, Int iply, Int nplies, const char* message) {
  std::fill_n(x, 9, 0.0);
  if (iply < 1 || iply > nplies) {
    record_error(kError, message);
    return false;
  }
  const Int bottom = 0, top = 2, stiffness = 1;
  auto power = [p](Real z) { return p == 1 ? z : z * z; };
  M3 qbar{};
  auto add_ply = [&](Int k, Real zupper) {
    GetNyeOffAxisSC(qbar.data(), &plyorientation[k - 1], &plyelastic[9 * (k - 1)], &kThree, &stiffness);
    const Real dz = power(zupper) - power(GetPlyZCoord(plythickness, &k, &nplies, &bottom, nullptr));
    for (int i = 0; i < 9; ++i) x[i] += qbar[i] * dz;
  };
  add_ply(iply, zcrd);
  for (Int k = 1; k < iply; ++k) add_ply(k, GetPlyZCoord(plythickness, &k, &nplies, &top, nullptr));
  for (int i = 0; i < 9; ++i) x[i] *= factor;
  return true;
}

// The 2 x 2 matrix of a packed small-f row.
std::array<Real, 4> unpack_row(const Mat<const Real>& table, Int p) {
  return {table(p, 1), table(p, 3), table(p, 2), table(p, 4)};  // column-major f(1,1), f(2,1), f(1,2), f(2,2)
}

void pack_row(Mat<Real>& table, Int p, const std::array<Real, 4>& f) {
  for (Int c = 1; c <= 4; ++c) table(p, c) = f[c - 1];
}

}  // namespace

void GetPartialAMatrix(Real* aprt, const Real* plyelastic, const Real* plyorientation, const Real* plythickness,
                       const Real* zcrd, const Int* iply, const Int* nplies) {
  partial_integral(aprt, 1, 1.0, plyelastic, plyorientation, plythickness, *zcrd, *iply, *nplies,
                   "Unsupported ply index in GetPartialAMatrix");
}

void GetPartialBMatrix(Real* bprt, const Real* plyelastic, const Real* plyorientation, const Real* plythickness,
                       const Real* zcrd, const Int* iply, const Int* nplies) {
  partial_integral(bprt, 2, 0.5, plyelastic, plyorientation, plythickness, *zcrd, *iply, *nplies,
                   "Unsupported ply index in GetPartialBMatrix");
}

void GetSmallFMatrix(Real* smallf, const Real* plyelastic, const Real* plyorientation, const Real* plythickness,
                     const Real* zcrd, const Real* fa, const Real* fb, const Int* iply, const Int* nplies) {
  std::fill_n(smallf, 4, 0.0);
  M3 apart{}, bpart{};
  if (!partial_integral(apart.data(), 1, 1.0, plyelastic, plyorientation, plythickness, *zcrd, *iply, *nplies,
                        "Unsupported ply index in GetSmallFMatrix"))
    return;
  partial_integral(bpart.data(), 2, 0.5, plyelastic, plyorientation, plythickness, *zcrd, *iply, *nplies, "");

  // The dominant fibre direction of the stack.
  const Real psi = GetDecoupAngle(plyelastic, plyorientation, plythickness, nplies) * kDeg2Rad;
  const Int forward = 0, strain_form = 1;
  M3 t{}, rot{};
  GetNyeTransformationMatrix(t.data(), &psi, &kThree, &forward, &strain_form);
  static constexpr Real kThicknessAxis[3] = {0.0, 0.0, 1.0};
  GetRotationMatrix(rot.data(), kThicknessAxis, &psi);

  // F = A(z) fa - B(z) fb.
  M3 af{}, f{};
  const Real one = 1.0, minus_one = -1.0, zero = 0.0;
  GeneralMatrixProduct(af.data(), &one, apart.data(), fa, &zero, af.data(), &kThree, &kThree, &kThree, "N", "N", 1,
                       1);
  GeneralMatrixProduct(f.data(), &minus_one, bpart.data(), fb, &one, af.data(), &kThree, &kThree, &kThree, "N", "N",
                       1, 1);

  // F' = (T^T)^-1 F T^T.
  M3 tt{}, ttinv{}, ftt{}, fprime{};
  MatrixTranspose(t.data(), tt.data(), &kThree, &kThree);
  MatrixInverse(tt.data(), ttinv.data(), &kThree);
  MatrixProduct(f.data(), tt.data(), ftt.data(), &kThree, &kThree, &kThree);
  MatrixProduct(ttinv.data(), ftt.data(), fprime.data(), &kThree, &kThree, &kThree);
  const auto Fp = mat(fprime.data(), 3, 3);

  // smallf = R2^T diag(F'22, F'11) R2, R2 the in-plane block of the rotation.
  const auto R = mat(rot.data(), 3, 3);
  const Real diag[2] = {Fp(2, 2), Fp(1, 1)};
  auto S = mat(smallf, 2, 2);
  // Products of the rotation entries first, so that smallf is exactly symmetric.
  for (Int j = 1; j <= 2; ++j)
    for (Int i = 1; i <= 2; ++i) S(i, j) = diag[0] * (R(1, i) * R(1, j)) + diag[1] * (R(2, i) * R(2, j));
}

void small_f_coefficients(Real* fa, Real* fb, const Real* plyelastic, const Real* plyorientation,
                          const Real* plythickness, Int nplies) {
  M3 a{}, b{}, d{}, dred{}, ainv{}, ainvb{};
  GetAMatrix(a.data(), plyelastic, plyorientation, plythickness, &nplies);
  GetBMatrix(b.data(), plyelastic, plyorientation, plythickness, &nplies);
  GetDMatrix(d.data(), plyelastic, plyorientation, plythickness, &nplies);
  GetReducedBendingStiffness(dred.data(), a.data(), b.data(), d.data());
  MatrixInverse(dred.data(), fb, &kThree);
  MatrixInverse(a.data(), ainv.data(), &kThree);
  MatrixProduct(ainv.data(), b.data(), ainvb.data(), &kThree, &kThree, &kThree);
  MatrixProduct(ainvb.data(), fb, fa, &kThree, &kThree, &kThree);
}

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
    if (nply == 0 || plies.unset(nply)) continue;
    if (!plies.in_plane_usable(nply)) {
      record_error(kError, "Ply elastic constants NaN or E1, E2, G12 zero in GetSectionFMatrix");
      continue;
    }

    M3 fa{}, fb{};
    small_f_coefficients(fa.data(), fb.data(), plies.elastic, plies.orientation, plies.thickness, nply);
    auto table = mat(plysmallf + static_cast<std::ptrdiff_t>(s - 1) * npoints * 4, npoints, 4);
    std::array<Real, 4> f{};
    auto store = [&](Int row, Int ply) {
      GetSmallFMatrix(f.data(), plies.elastic, plies.orientation, plies.thickness, &z(row, s), fa.data(), fb.data(),
                      &ply, &nply);
      pack_row(table, row, f);
    };
    for (Int k = 1; k <= nply; ++k) {
      store(2 * k - 1, k);
      store(2 * k, k);
    }
    store(2 * nply + 1, nply);
  }
}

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
  const Real z[3] = {zcoord[2 * k - 2], zcoord[2 * k - 1], zcoord[2 * k]};
  const Real x = *zpos;
  if (x < std::min(z[0], z[2]) || x > std::max(z[0], z[2]))
    record_error(kError, "Error during the calculation of f(z)");  // extrapolated all the same

  // Quadratic Lagrange interpolation through the ply's three points.
  for (int i = 0; i < 3; ++i) {
    Real weight = 1.0;
    for (int j = 0; j < 3; ++j)
      if (j != i) weight *= (x - z[j]) / (z[i] - z[j]);
    const auto f = unpack_row(table, 2 * k - 1 + i);
    for (int c = 0; c < 4; ++c) afmat[c] += weight * f[c];
  }
}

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
      const auto f = unpack_row(table, p);
      const Real fr1 = f[0] * r[0] + f[2] * r[1], fr2 = f[1] * r[0] + f[3] * r[1];
      const Int row = (k - 1) * m + j;
      tau(row, 1) = c * fr1 - s * fr2;
      tau(row, 2) = s * fr1 + c * fr2;
    }
  }
}

}  // namespace qw
