#include "mechanics/laminate_shear_stiffness.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "core/small_matrix.hpp"
#include "mechanics/lamina_stiffness.hpp"
#include "mechanics/laminate_geometry.hpp"
#include "mechanics/laminate_section_fg.hpp"
#include "mechanics/laminate_sections.hpp"
#include "mechanics/laminate_shear_coefficients.hpp"
#include "mechanics/laminate_stiffness.hpp"
#include "mechanics/ply_transformation.hpp"
#include "numerics/linalg.hpp"

namespace qw {

namespace {

constexpr Int kTwo = 2, kThree = 3;

// A quantity within this share of the size of the terms it is formed from is
// rounding: 0 within the ulps its products, sums and the plies' cosines (that
// of a 90 degree ply is not 0) leave.
constexpr Real kRoundingShare = 64.0 * kEpsilon;

// The off-axis transverse-shear stiffness of ply k (G13, G23 in rows 8, 9).
Mat<2> ply_shear_stiffness(const Real* plyelastic, const Real* plyorientation, Int k) {
  const Real* props = plyelastic + 9 * static_cast<std::ptrdiff_t>(k - 1);
  Mat<2> hoff;
  GetOffAxisShearRigidMatrix(hoff.data(), &props[7], &props[8], &plyorientation[k - 1]);
  return hoff;
}

Mat<2> ply_shear_compliance(const Real* plyelastic, const Real* plyorientation, Int k) {
  const Mat<2> hoff = ply_shear_stiffness(plyelastic, plyorientation, k);
  Mat<2> inverse;
  InvertMatrix(hoff.data(), inverse.data(), kTwo);
  return inverse;
}

// X += weight F^T S F for 2 x 2 matrices.
void add_energy(Mat<2>& X, Real weight, const Mat<2>& F, const Mat<2>& S) {
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 2; ++i)
      for (int a = 1; a <= 2; ++a)
        for (int b = 1; b <= 2; ++b) X(i, j) += weight * F(a, i) * S(a, b) * F(b, j);
}

}  // namespace

void GetHMatrixQuadrature(Real* hquad, const Real* plyelastic, const Real* plyorientation,
                          const Real* plythickness, const Int* nplies) {
  static constexpr Real kOuter = 0.8611363116, kInner = 0.3399810436;
  static constexpr Real kOuterWeight = 0.3478548451, kInnerWeight = 0.6521451549;
  Int n = std::max<Int>(*nplies, 0);
  if (!plies_fit(plyorientation, plythickness, 1, n) || !ply_stiffnesses_fit(plyelastic, 1, n)) {
    std::fill_n(hquad, 4, 0.0);
    return;
  }
  Mat<3> a, b, d, astar, bstar, dstar;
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
    const Vec<5> ply_points{{zb, zm - half * kOuter, zm - half * kInner, zm + half * kInner, zm + half * kOuter}};
    ply_points.to(&z[5 * static_cast<std::size_t>(k)]);
    zb += plythickness[k];
  }
  z[npoints - 1] = zb;

  // F(z) = Z1(z) A^-1 B D* - Z2(z) D*: the resultant gradients with N' = 0. A^-1 B D*
  // is B* transposed; B* itself would leave shear stress at the top of an
  // unsymmetric stack.
  const Mat<3> bstar_t = transpose(bstar);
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

  Mat<2> compliance;
  for (Int k = 1; k <= n; ++k) {
    const Mat<2> s = ply_shear_compliance(plyelastic, plyorientation, k);
    const Real half = plythickness[k - 1] / 2.0;
    const Vec<4> weights{{half * kOuterWeight, half * kInnerWeight, half * kInnerWeight, half * kOuterWeight}};
    for (Int g = 1; g <= 4; ++g) {
      const Int p = 5 * (k - 1) + 1 + g;
      // The shear stresses per shear force, tau = f r with f = [[F22, F31], [F32, F11]],
      // store the energy r^T (f^T Hoff^-1 f) r / 2.
      Mat<2> recovery;
      recovery(1, 1) = F(2, 2, p);
      recovery(2, 1) = F(3, 2, p);
      recovery(1, 2) = F(3, 1, p);
      recovery(2, 2) = F(1, 1, p);
      add_energy(compliance, weights(g), recovery, s);
    }
  }
  InvertMatrix(compliance.data(), hquad, kTwo);
}

void GetHMatrixImprovedShear(Real* hext2d, const Real* plyelastic, const Real* plyorientation,
                             const Real* plythickness, const Int* nplies) {
  static constexpr Vec<3> kGauss{{-0.774596669241483, 0.0, 0.774596669241483}};
  static constexpr Vec<3> kWeights{{0.555555555555556, 0.888888888888889, 0.555555555555556}};
  Int n = std::max<Int>(*nplies, 0);
  if (!plies_fit(plyorientation, plythickness, 1, n) || !ply_stiffnesses_fit(plyelastic, 1, n)) {
    std::fill_n(hext2d, 4, 0.0);
    return;
  }
  Mat<3> fa, fb;
  small_f_coefficients(fa, fb, plyelastic, plyorientation, plythickness, n);
  const ShearPlies stack(plyelastic, plyorientation, plythickness, n);
  Mat<2> compliance;
  for (Int k = 1; k <= n; ++k) {
    const Real zl = stack.bottom(k);
    const Real zu = stack.top(k);
    const Real jaco = (zu - zl) / 2.0;
    const Mat<2> s = ply_shear_compliance(plyelastic, plyorientation, k);
    for (int i = 1; i <= 3; ++i) {
      const Real zg = (kGauss(i) + 1.0) * jaco + zl;
      add_energy(compliance, jaco * kWeights(i), stack.small_f(zg, fa, fb, k), s);
    }
  }
  InvertMatrix(compliance.data(), hext2d, kTwo);
}

void GetShearCorrectFactors(Real* sk, const Real* hlam, const Real* plyelastic, const Real* plyorientation,
                            const Real* plythickness, const Int* nplies) {
  Int n = std::max<Int>(*nplies, 0);
  sk[0] = sk[1] = 0.0;
  if (!plies_fit(plyorientation, plythickness, 1, n)) return;
  // The factors divide by hlam and the plies' terms pass thresholds, which
  // infinities and NaN turn into plausible values.
  if (!finite_inputs({{hlam, 4, "hlam"}, {plyelastic, 9 * Long{n}, "plyelastic"}}, "GetShearCorrectFactors")) return;
  Mat<3> A, B, D;
  abd_matrices(A.data(), B.data(), D.data(), plyelastic, plyorientation, plythickness, &n);
  // Direction 1 (yz) takes the 22 terms, direction 2 (xz) the 11 terms.
  static constexpr Int kTerm[2] = {2, 1};
  Vec<2> a, b, c, da;
  for (int j = 1; j <= 2; ++j) {
    const Int t = kTerm[j - 1];
    a(j) = A(t, t);
    b(j) = B(t, t);
    da(j) = D(t, t) * a(j);
    c(j) = da(j) - b(j) * b(j);
  }
  // A section whose c vanishes within the rounding of D A has no bending
  // stiffness of its own to correct (no plies, no stiffness). Judged against
  // D A, the test is the same in every unit system.
  if (std::abs(c(1)) <= kRoundingShare * std::abs(da(1)) || std::abs(c(2)) <= kRoundingShare * std::abs(da(2))) {
    sk[0] = sk[1] = 1.0;
    return;
  }

  Vec<2> e, g, qprev;
  const Int stiffness = 1;
  Mat<3> Q;
  PlyZWalk z(plythickness, n);
  for (Int i = 1; i <= n; ++i, z.next()) {
    GetNyeOffAxisSC(Q.data(), &plyorientation[i - 1], &plyelastic[9 * (i - 1)], &kThree, &stiffness);
    const Real zb = z.bottom();
    const Real zt = z.top();
    Vec<2> q;
    for (int j = 1; j <= 2; ++j) {
      q(j) = Q(kTerm[j - 1], kTerm[j - 1]);
      g(j) += (qprev(j) - q(j)) * zb * (2.0 * b(j) - a(j) * zb);
      qprev(j) = q(j);
    }
    const Mat<2> H = ply_shear_stiffness(plyelastic, plyorientation, i);
    // A ply whose shear stiffness is singular within rounding (a zero
    // modulus) adds nothing; judged against the ply's own diagonal.
    const Real det = H(1, 1) * H(2, 2) - H(1, 2) * H(1, 2);
    if (!(det > kRoundingShare * (H(1, 1) * H(2, 2)))) continue;
    const Vec<2> s{{H(2, 2) / det, H(1, 1) / det}};
    const Real N = zt - zb, P = (zt * zt - zb * zb) / 2.0, M = (std::pow(zt, 3) - std::pow(zb, 3)) / 3.0,
               O = (std::pow(zt, 4) - std::pow(zb, 4)) / 4.0, L = (std::pow(zt, 5) - std::pow(zb, 5)) / 5.0;
    for (int j = 1; j <= 2; ++j) {
      const Real integral = N * g(j) * g(j) + 4.0 * g(j) * q(j) * b(j) * P +
                            (4.0 * q(j) * q(j) * b(j) * b(j) - 2.0 * g(j) * q(j) * a(j)) * M -
                            4.0 * q(j) * q(j) * a(j) * b(j) * O + q(j) * q(j) * a(j) * a(j) * L;
      e(j) += s(j) / (4.0 * c(j) * c(j)) * integral;
    }
  }
  const auto Hlam = Mat<2>::from(hlam);
  for (int j = 1; j <= 2; ++j) sk[j - 1] = 1.0 / (Hlam(j, j) * e(j));
}

namespace {

// Sum of the plies' off-axis shear stiffness times their thickness.
Mat<2> thickness_weighted_shear_stiffness(const Real* plyelastic, const Real* plyorientation,
                                          const Real* plythickness, Int n) {
  Mat<2> hlam;
  PlyZWalk z(plythickness, n);
  for (Int k = 1; k <= n; ++k, z.next()) {
    const Real dz = z.top() - z.bottom();
    hlam += ply_shear_stiffness(plyelastic, plyorientation, k) * dz;
  }
  return hlam;
}

// Parts of ply k's in-plane stiffness Qbar that turn with the ply and tell
// its axes where its shear stiffness cannot (G13 = G23): the second-order
// part, its contraction Q_ijkk in the (yz, xz) order of the shear pairs, and
// the fourth-order part, the amplitudes (Q11 + Q22 - 2 Q12 - 4 Q66) / 8 and
// (Q16 - Q26) / 2 of cos(4 phi) and sin(4 phi) in its stiffness along a
// direction phi (which also tells the axes of a balanced fabric, E1 = E2),
// with the size of the terms they are formed from.
struct InPlaneDirections {
  Mat<2> second;
  Vec<2> fourth;
  Real fourth_size;
};

InPlaneDirections ply_inplane_directions(const Real* plyelastic, const Real* plyorientation, Int k) {
  static constexpr Int kStiffness = 1;
  Mat<3> Q;
  GetNyeOffAxisSC(Q.data(), &plyorientation[k - 1], &plyelastic[9 * (k - 1)], &kThree, &kStiffness);
  const Real coupling = Q(1, 3) + Q(2, 3);
  return {{{Q(2, 2) + Q(1, 2), coupling, coupling, Q(1, 1) + Q(1, 2)}},
          {{(Q(1, 1) + Q(2, 2) - 2.0 * Q(1, 2) - 4.0 * Q(3, 3)) / 8.0, (Q(1, 3) - Q(2, 3)) / 2.0}},
          (std::abs(Q(1, 1)) + std::abs(Q(2, 2)) + 2.0 * std::abs(Q(1, 2)) + 4.0 * std::abs(Q(3, 3))) / 8.0 +
              (std::abs(Q(1, 3)) + std::abs(Q(2, 3))) / 2.0};
}

// A sum over the plies of a 2 x 2 tensor times a weight, and the sum of the
// terms' magnitudes: the size against which its rounding is judged (signed
// weights can cancel the sum itself).
struct TensorSum {
  Mat<2> sum, size;
  void add(const Mat<2>& term, Real weight) {
    for (int j = 1; j <= 2; ++j) {
      for (int i = 1; i <= 2; ++i) {
        sum(i, j) += term(i, j) * weight;
        size(i, j) += std::abs(term(i, j) * weight);
      }
    }
  }
};

// The same for a fourth-order part, its size from the terms it is formed from.
struct FourthOrderSum {
  Vec<2> sum;
  Real size = 0.0;
  void add(const InPlaneDirections& ply, Real weight) {
    sum += ply.fourth * weight;
    size += std::abs(ply.fourth_size * weight);
  }
};

// A frame (degrees, within +-45) by which the plies turn to bring a quantity
// onto its axes; `found` false when the quantity is isotropic within rounding
// (or not a number) and tells no direction.
struct Frame {
  bool found;
  Real angle;
};

// The principal axes of a 2 x 2 tensor: on axes turned by beta from them it
// has T11 - T22 = cos(2 beta) dT and T12 = -sin(2 beta) dT / 2. No coupling
// term within rounding: the section's own axes (angle 0).
Frame second_order_frame(const TensorSum& t) {
  const Mat<2>& T = t.sum;
  const Mat<2>& size = t.size;
  const Real rounding = kRoundingShare * (size(1, 1) + size(2, 2));
  const bool coupled = std::abs(T(1, 2)) > rounding;
  if (!coupled && !(std::abs(T(1, 1) - T(2, 2)) > rounding)) return {false, 0.0};
  return {true, coupled ? 0.5 * std::atan(-2.0 * T(1, 2) / (T(1, 1) - T(2, 2))) * kRad2Deg : 0.0};
}

// The axes on which a fourth-order part peaks (amplitude a e^(4 i beta));
// they repeat every 90 degrees only, so the sign of the amplitude counts.
Frame fourth_order_frame(const FourthOrderSum& k) {
  const Real rounding = kRoundingShare * k.size;
  const bool coupled = std::abs(k.sum(2)) > rounding;
  if (!coupled && !(std::abs(k.sum(1)) > rounding)) return {false, 0.0};
  if (!coupled) return {true, k.sum(1) > 0.0 ? 0.0 : 45.0};
  return {true, 0.25 * std::atan2(k.sum(2), k.sum(1)) * kRad2Deg};
}

// The angle (degrees) by which the plies turn to bring the frame of the
// correction factors onto the section's own axes: those of the first of the
// quantities below that tells a direction, 0 when none does. They turn with
// the section, in this order: the thickness-weighted ply shear stiffness
// Sum(Hoff t), its moments weighted by z^2 (outer plies weigh more, as in the
// factors' energy integral) and by z; then the same three moments of the
// second-order part of the plies' in-plane stiffness (those of A, D and B),
// and of its fourth-order part.
Real correction_frame_angle(const Real* plyelastic, const Real* plyorientation, const Real* plythickness, Int n) {
  TensorSum shear[3], second[3];
  FourthOrderSum fourth[3];
  PlyZWalk z(plythickness, n);
  for (Int k = 1; k <= n; ++k, z.next()) {
    const Real zb = z.bottom(), zt = z.top(), dz = zt - zb;
    const Vec<3> weights{{dz, dz * (zt * zt + zt * zb + zb * zb) / 3.0, dz * (zt + zb) / 2.0}};
    const Mat<2> hoff = ply_shear_stiffness(plyelastic, plyorientation, k);
    const InPlaneDirections inplane = ply_inplane_directions(plyelastic, plyorientation, k);
    for (int m = 0; m < 3; ++m) {
      shear[m].add(hoff, weights(m + 1));
      second[m].add(inplane.second, weights(m + 1));
      fourth[m].add(inplane, weights(m + 1));
    }
  }
  for (const TensorSum* quantity : {&shear[0], &shear[1], &shear[2], &second[0], &second[1], &second[2]}) {
    const Frame frame = second_order_frame(*quantity);
    if (frame.found) return frame.angle;
  }
  for (const FourthOrderSum& quantity : fourth) {
    const Frame frame = fourth_order_frame(quantity);
    if (frame.found) return frame.angle;
  }
  return 0.0;
}

}  // namespace

// The correction factors belong to the two directions they are computed for.
// They are taken on the section's own axes (the principal axes of the plies'
// shear stiffness where it has some, see correction_frame_angle) and the
// corrected stiffness is turned back, so that it turns with the section as a
// tensor (a homogeneous ply gives 5/6 t Hoff in any frame); a section already
// on those axes keeps the factors of its own frame.
void GetHMatrixShearCorrect(Real* hshear, const Real* plyelastic, const Real* plyorientation,
                            const Real* plythickness, const Int* nplies) {
  Int n = std::max<Int>(*nplies, 0);
  // Constants that are not finite, or shear stiffnesses whose sum overflows,
  // would reach the factors as their hlam, a value the caller never passed.
  if (!plies_fit(plyorientation, plythickness, 1, n) ||
      !finite_inputs({{plyelastic, 9 * Long{n}, "plyelastic"}}, "GetHMatrixShearCorrect")) {
    std::fill_n(hshear, 4, 0.0);
    return;
  }
  const Real beta = correction_frame_angle(plyelastic, plyorientation, plythickness, n);
  std::vector<Real> turned(plyorientation, plyorientation + n);
  for (Real& angle : turned) angle -= beta;
  const Mat<2> Hlam = thickness_weighted_shear_stiffness(plyelastic, turned.data(), plythickness, n);
  if (!all_finite(Hlam.data(), 4)) {
    record_error(kError, "Shear stiffness of the plies overflows.", " Check G13, G23 and the thicknesses.");
    std::fill_n(hshear, 4, 0.0);
    return;
  }
  Vec<2> sk;
  GetShearCorrectFactors(sk.data(), Hlam.data(), plyelastic, turned.data(), plythickness, &n);
  if (beta == 0.0) {
    Mat<2> X;
    for (int j = 1; j <= 2; ++j)
      for (int i = 1; i <= 2; ++i) X(i, j) = Hlam(i, j) * std::sqrt(sk(i) * sk(j));
    X.to(hshear);
    return;
  }
  // Back from the section's axes: diag(H11 sk1, H22 sk2) turned by beta, as a
  // ply's on-axis diag(G23, G13) is (on those axes Sum(Hoff t) has no
  // coupling: they are its principal axes, or it is isotropic).
  const Real yz = Hlam(1, 1) * sk(1), xz = Hlam(2, 2) * sk(2);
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
    // A singular ply is refused with its section here, not by the method without it.
    if (!plies_fit(plies.orientation, plies.thickness, 1, nply, s) || !ply_stiffnesses_fit(plies.elastic, 1, nply, s))
      continue;
    Real* h = sehmatrix + 4 * static_cast<std::ptrdiff_t>(s - 1);
    switch (choice) {
      case 0: GetHMatrixShearCorrect(h, plies.elastic, plies.orientation, plies.thickness, &nply); break;
      case 2: GetHMatrixQuadrature(h, plies.elastic, plies.orientation, plies.thickness, &nply); break;
      default: GetHMatrixImprovedShear(h, plies.elastic, plies.orientation, plies.thickness, &nply); break;
    }
  }
}

}  // namespace qw
