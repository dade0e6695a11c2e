#include "mechanics/laminate_shear_stiffness.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "core/array_view.hpp"
#include "mechanics/lamina_stiffness.hpp"
#include "mechanics/laminate_geometry.hpp"
#include "mechanics/laminate_section_fg.hpp"
#include "mechanics/laminate_sections.hpp"
#include "mechanics/laminate_shear_coefficients.hpp"
#include "mechanics/laminate_stiffness.hpp"
#include "mechanics/ply_transformation.hpp"
#include "numerics/arithmetic_forms.hpp"
#include "numerics/linalg.hpp"

namespace qw {

namespace {

using M2 = std::array<Real, 4>;
using M3 = std::array<Real, 9>;
constexpr Int kTwo = 2, kThree = 3;

// A quantity within this share of the size of the terms it is formed from is
// rounding: 0 within the ulps its products, sums and the plies' cosines (that
// of a 90 degree ply is not 0) leave.
constexpr Real kRoundingShare = 64.0 * std::numeric_limits<Real>::epsilon();

// The off-axis transverse-shear stiffness of ply k (G13, G23 in rows 8, 9).
M2 ply_shear_stiffness(const Real* plyelastic, const Real* plyorientation, Int k) {
  const Real* props = plyelastic + 9 * static_cast<std::ptrdiff_t>(k - 1);
  M2 hoff{};
  GetOffAxisShearRigidMatrix(hoff.data(), &props[7], &props[8], &plyorientation[k - 1]);
  return hoff;
}

M2 ply_shear_compliance(const Real* plyelastic, const Real* plyorientation, Int k) {
  const M2 hoff = ply_shear_stiffness(plyelastic, plyorientation, k);
  M2 inverse{};
  MatrixInverse(hoff.data(), inverse.data(), &kTwo);
  return inverse;
}

// sum += weight f^T s f for 2 x 2 matrices.
void add_energy(M2& sum, Real weight, const M2& f, const M2& s) {
  const auto F = mat(f.data(), 2, 2), S = mat(s.data(), 2, 2);
  auto X = mat(sum.data(), 2, 2);
  for (Int j = 1; j <= 2; ++j)
    for (Int i = 1; i <= 2; ++i)
      for (Int a = 1; a <= 2; ++a)
        for (Int b = 1; b <= 2; ++b) X(i, j) += weight * F(a, i) * S(a, b) * F(b, j);
}

}  // namespace

void GetHMatrixQuadrature(Real* hquad, const Real* plyelastic, const Real* plyorientation,
                          const Real* plythickness, const Int* nplies) {
  static constexpr Real kOuter = 0.8611363116, kInner = 0.3399810436;
  static constexpr Real kOuterWeight = 0.3478548451, kInnerWeight = 0.6521451549;
  Int n = std::max<Int>(*nplies, 0);
  M3 a{}, b{}, d{}, astar{}, bstar{}, dstar{};
  abd_matrices(a.data(), b.data(), d.data(), plyelastic, plyorientation, plythickness, &n);
  GetABDTilde(a.data(), b.data(), d.data(), astar.data(), bstar.data(), dstar.data());

  // Every ply's bottom and its four Gauss points, then the top face.
  const Int npoints = 5 * n + 1;
  std::vector<Real> z(npoints);
  Real h = 0.0;
  for (Int k = 0; k < n; ++k) h += plythickness[k];
  Real zb = -h / 2.0;
  for (Int k = 0; k < n; ++k) {
    const Real half = plythickness[k] / 2.0, zm = zb + half;
    const Real ply_points[5] = {zb, zm - half * kOuter, zm - half * kInner, zm + half * kInner, zm + half * kOuter};
    std::copy(ply_points, ply_points + 5, z.begin() + 5 * k);
    zb += plythickness[k];
  }
  z[npoints - 1] = zb;

  // F(z) = Z1(z) A^-1 B D* - Z2(z) D*: the resultant gradients with N' = 0. A^-1 B D*
  // is B* transposed; B* itself would leave shear stress at the top of an
  // unsymmetric stack.
  M3 bstar_t{};
  MatrixTranspose(bstar.data(), bstar_t.data(), &kThree, &kThree);
  const std::vector<Int> intervals(n, 5);
  const std::size_t size = 9 * static_cast<std::size_t>(npoints);
  std::vector<Real> z1(size), z2(size), f(size);
  const Real first = 1.0, second = 2.0;
  const Int nine = 9, fgflag = 1;
  GetArbitraryLaminateIntegral(z1.data(), &first, plyelastic, plyorientation, z.data(), intervals.data(), &npoints,
                               &n, &nine, nullptr);
  GetArbitraryLaminateIntegral(z2.data(), &second, plyelastic, plyorientation, z.data(), intervals.data(),
                               &npoints, &n, &nine, nullptr);
  GetPartialFG(f.data(), z1.data(), z2.data(), bstar_t.data(), dstar.data(), &npoints, &fgflag);
  const auto F = View<const Real, 3>(f.data(), 3, 3, npoints);

  M2 compliance{};
  for (Int k = 1; k <= n; ++k) {
    const M2 s = ply_shear_compliance(plyelastic, plyorientation, k);
    const Real half = plythickness[k - 1] / 2.0;
    const Real weights[4] = {half * kOuterWeight, half * kInnerWeight, half * kInnerWeight, half * kOuterWeight};
    for (Int g = 1; g <= 4; ++g) {
      const Int p = 5 * (k - 1) + 1 + g;
      // The shear stresses per shear force, tau = f r with f = [[F22, F31], [F32, F11]],
      // store the energy r^T (f^T Hoff^-1 f) r / 2.
      const M2 recovery = {F(2, 2, p), F(3, 2, p), F(3, 1, p), F(1, 1, p)};
      add_energy(compliance, weights[g - 1], recovery, s);
    }
  }
  MatrixInverse(compliance.data(), hquad, &kTwo);
}

void GetHMatrixImprovedShear(Real* hext2d, const Real* plyelastic, const Real* plyorientation,
                             const Real* plythickness, const Int* nplies) {
  static constexpr Real kGauss[3] = {-0.774596669241483, 0.0, 0.774596669241483};
  static constexpr Real kWeights[3] = {0.555555555555556, 0.888888888888889, 0.555555555555556};
  Int n = std::max<Int>(*nplies, 0);
  M3 fa{}, fb{};
  small_f_coefficients(fa.data(), fb.data(), plyelastic, plyorientation, plythickness, n);
  const ShearPlies stack(plyelastic, plyorientation, plythickness, n);
  M2 compliance{}, f{};
  for (Int k = 1; k <= n; ++k) {
    const Real zl = stack.bottom(k);
    const Real zu = stack.top(k);
    const Real jaco = (zu - zl) / 2.0;
    const M2 s = ply_shear_compliance(plyelastic, plyorientation, k);
    for (int i = 0; i < 3; ++i) {
      const Real zg = (kGauss[i] + 1.0) * jaco + zl;
      stack.small_f(f.data(), zg, fa.data(), fb.data(), k);
      add_energy(compliance, jaco * kWeights[i], f, s);
    }
  }
  MatrixInverse(compliance.data(), hext2d, &kTwo);
}

void GetShearCorrectFactors(Real* sk, const Real* hlam, const Real* plyelastic, const Real* plyorientation,
                            const Real* plythickness, const Int* nplies) {
  Int n = std::max<Int>(*nplies, 0);
  sk[0] = sk[1] = 0.0;
  M3 am{}, bm{}, dm{};
  abd_matrices(am.data(), bm.data(), dm.data(), plyelastic, plyorientation, plythickness, &n);
  // Direction 1 (yz) takes the 22 terms, direction 2 (xz) the 11 terms.
  static constexpr Int kTerm[2] = {2, 1};
  const auto A = mat(am.data(), 3, 3), B = mat(bm.data(), 3, 3), D = mat(dm.data(), 3, 3);
  Real a[2], b[2], c[2], da[2];
  for (int j = 0; j < 2; ++j) {
    const Int t = kTerm[j];
    a[j] = A(t, t);
    b[j] = B(t, t);
    da[j] = D(t, t) * a[j];
    c[j] = da[j] - b[j] * b[j];
  }
  // A section whose c vanishes within the rounding of D A has no bending
  // stiffness of its own to correct (no plies, no stiffness). Judged against
  // D A, the test is the same in every unit system.
  if (std::abs(c[0]) <= kRoundingShare * std::abs(da[0]) || std::abs(c[1]) <= kRoundingShare * std::abs(da[1])) {
    sk[0] = sk[1] = 1.0;
    return;
  }

  Real e[2] = {0.0, 0.0}, g[2] = {0.0, 0.0}, qprev[2] = {0.0, 0.0};
  const Int stiffness = 1;
  M3 qbar{};
  PlyZWalk z(plythickness, n);
  for (Int i = 1; i <= n; ++i, z.next()) {
    GetNyeOffAxisSC(qbar.data(), &plyorientation[i - 1], &plyelastic[9 * (i - 1)], &kThree, &stiffness);
    const auto Q = mat(qbar.data(), 3, 3);
    const Real zb = z.bottom();
    const Real zt = z.top();
    Real q[2];
    for (int j = 0; j < 2; ++j) {
      q[j] = Q(kTerm[j], kTerm[j]);
      g[j] += (qprev[j] - q[j]) * zb * (2.0 * b[j] - a[j] * zb);
      qprev[j] = q[j];
    }
    const M2 hoff = ply_shear_stiffness(plyelastic, plyorientation, i);
    const auto H = mat(hoff.data(), 2, 2);
    // A ply whose shear stiffness is singular within rounding (a zero
    // modulus) adds nothing; judged against the ply's own diagonal.
    const Real det = H(1, 1) * H(2, 2) - H(1, 2) * H(1, 2);
    if (!(det > kRoundingShare * (H(1, 1) * H(2, 2)))) continue;
    const Real s[2] = {H(2, 2) / det, H(1, 1) / det};
    const Real N = zt - zb, P = (zt * zt - zb * zb) / 2.0, M = (std::pow(zt, 3) - std::pow(zb, 3)) / 3.0,
               O = (std::pow(zt, 4) - std::pow(zb, 4)) / 4.0, L = (std::pow(zt, 5) - std::pow(zb, 5)) / 5.0;
    for (int j = 0; j < 2; ++j) {
      const Real integral = N * g[j] * g[j] + 4.0 * g[j] * q[j] * b[j] * P +
                            (4.0 * q[j] * q[j] * b[j] * b[j] - 2.0 * g[j] * q[j] * a[j]) * M -
                            4.0 * q[j] * q[j] * a[j] * b[j] * O + q[j] * q[j] * a[j] * a[j] * L;
      e[j] += s[j] / (4.0 * c[j] * c[j]) * integral;
    }
  }
  const auto Hlam = mat(hlam, 2, 2);
  for (int j = 0; j < 2; ++j) sk[j] = 1.0 / (Hlam(j + 1, j + 1) * e[j]);
}

namespace {

// Sum of the plies' off-axis shear stiffness times their thickness.
M2 thickness_weighted_shear_stiffness(const Real* plyelastic, const Real* plyorientation, const Real* plythickness,
                                      Int n) {
  M2 hlam{};
  PlyZWalk z(plythickness, n);
  for (Int k = 1; k <= n; ++k, z.next()) {
    const M2 hoff = ply_shear_stiffness(plyelastic, plyorientation, k);
    const Real dz = z.top() - z.bottom();
    for (int i = 0; i < 4; ++i) hlam[i] += hoff[i] * dz;
  }
  return hlam;
}

// A coupling term within this share of the diagonal is rounding (the cosine
// of a 90 degree ply is not 0): the stiffness is on its section's own axes.
constexpr Real kRoundingCoupling = 64.0 * std::numeric_limits<Real>::epsilon();

// The angle (degrees, within +-45) by which the plies turn to bring the
// thickness-weighted stiffness onto its principal axes: 0 when it is already
// there. Hoff(theta) has H11 - H22 = cos(2 theta) (G23 - G13) and
// H12 = -sin(2 theta) (G23 - G13) / 2.
Real principal_shear_angle(const M2& hlam) {
  const auto H = mat(hlam.data(), 2, 2);
  if (!(std::abs(H(1, 2)) > kRoundingCoupling * (std::abs(H(1, 1)) + std::abs(H(2, 2))))) return 0.0;
  return 0.5 * std::atan(-2.0 * H(1, 2) / (H(1, 1) - H(2, 2))) * kRad2Deg;
}

}  // namespace

// The correction factors belong to the two directions they are computed for.
// They are taken on the principal axes of the plies' shear stiffness, where
// it has no coupling term, and the corrected stiffness is turned back, so
// that it turns with the section as a tensor (a homogeneous ply gives
// 5/6 t Hoff in any frame); a section already on those axes keeps the
// factors of its own.
void GetHMatrixShearCorrect(Real* hshear, const Real* plyelastic, const Real* plyorientation,
                            const Real* plythickness, const Int* nplies) {
  Int n = std::max<Int>(*nplies, 0);
  const Real beta = principal_shear_angle(thickness_weighted_shear_stiffness(plyelastic, plyorientation,
                                                                             plythickness, n));
  std::vector<Real> turned(plyorientation, plyorientation + n);
  for (Real& angle : turned) angle -= beta;
  const M2 hlam = thickness_weighted_shear_stiffness(plyelastic, turned.data(), plythickness, n);
  Real sk[2];
  GetShearCorrectFactors(sk, hlam.data(), plyelastic, turned.data(), plythickness, &n);
  const auto Hlam = mat(hlam.data(), 2, 2);
  if (beta == 0.0) {
    auto X = mat(hshear, 2, 2);
    for (Int j = 1; j <= 2; ++j)
      for (Int i = 1; i <= 2; ++i) X(i, j) = Hlam(i, j) * std::sqrt(sk[i - 1] * sk[j - 1]);
    return;
  }
  // Back from the principal axes: diag(H11 sk1, H22 sk2) turned by beta, as a
  // ply's on-axis diag(G23, G13) is.
  const Real yz = Hlam(1, 1) * sk[0], xz = Hlam(2, 2) * sk[1];
  GetOffAxisShearRigidMatrix(hshear, &xz, &yz, &beta);
}

void GetSectionHMatrix(Real* sehmatrix, const Int* sectionlist, const Real* plyorientation,
                       const Real* plythickness, const Real* plyelastic, const Int* nplies, const Int* nsec,
                       const Int* method, const Int* defint) {
  const Int n = std::max<Int>(*nplies, 0), ns = std::max<Int>(*nsec, 0), fill = opt(defint, kIntFill);
  std::fill_n(sehmatrix, 4 * static_cast<std::ptrdiff_t>(ns), 0.0);
  const Int choice = opt(method, 1);
  for (Int s = 1; s <= ns; ++s) {
    const Int nply = section_ply_count(sectionlist, n, s, fill);
    const SectionPlies plies(plyelastic, plyorientation, plythickness, n, s);
    if (nply == 0 || plies.unset(nply)) continue;
    Real* h = sehmatrix + 4 * static_cast<std::ptrdiff_t>(s - 1);
    switch (choice) {
      case 0: GetHMatrixShearCorrect(h, plies.elastic, plies.orientation, plies.thickness, &nply); break;
      case 2: GetHMatrixQuadrature(h, plies.elastic, plies.orientation, plies.thickness, &nply); break;
      default: GetHMatrixImprovedShear(h, plies.elastic, plies.orientation, plies.thickness, &nply); break;
    }
  }
}

}  // namespace qw
