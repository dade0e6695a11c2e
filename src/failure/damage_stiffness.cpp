/*
 * Builds damaged 6 x 6 orthotropic stiffness matrices. MatzenmillerDegradation assembles the
 * stiffness in closed form from engineering constants scaled by 1 - d. DegradationFromModes first
 * maps nine failure-mode damages onto nine stiffness quantities through a fixed coupling matrix.
 * It then reduces moduli and damages to tension or compression by the sign of the efforts and
 * hands them to MatzenmillerDegradation. TensorDegradation works on the full fourth-order tensor
 * instead: it rotates it, scales the components touching one base direction and rotates it back.
 */
#include "failure/damage_stiffness.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "core/array_view.hpp"
#include "core/finite_input.hpp"
#include "core/small_matrix.hpp"
#include "mechanics/nonlinear_isotropic.hpp"
#include "mechanics/tensor_notation.hpp"
#include "numerics/tensor_transform.hpp"

namespace qw {

void MatzenmillerDegradation(const Real* propvec, Real* c_deg, const Real* dnorm, const Real* d23, const Real* d13,
                             const Real* d12) {
  const auto p = Vec<9>::from(propvec);
  const Real e1 = p(1), e2 = p(2), e3 = p(3), g23 = p(4), g13 = p(5), g12 = p(6);
  const Real nu23 = p(7), nu13 = p(8), nu12 = p(9);
  // Reciprocal Poisson ratios from the symmetry of the compliance, nu_ji = nu_ij E_j / E_i; e.g.
  // nu12 = 0.3, E1 = 150, E2 = 10 gives nu21 = 0.02.
  const Real nu21 = nu12 * e2 / e1, nu31 = nu13 * e3 / e1, nu32 = nu23 * e3 / e2;
  const auto d = Vec<3>::from(dnorm);
  const Real m1 = 1.0 - d(1), m2 = 1.0 - d(2), m3 = 1.0 - d(3);

  // Scaled determinant of the damaged compliance. With every d = 0 the matrix is the undamaged
  // stiffness, and d_i = 1 makes m_i = 0, which zeroes row and column i of the normal block.
  const Real delta = 1.0 - nu12 * nu21 * m1 * m2 - nu23 * nu32 * m2 * m3 - nu13 * nu31 * m1 * m3 -
                     2.0 * nu12 * nu23 * nu31 * m1 * m2 * m3;
  Mat<6> C;
  C(1, 1) = (1.0 - nu23 * nu32 * m2 * m3) * e1 * m1 / delta;
  C(2, 2) = (1.0 - nu13 * nu31 * m1 * m3) * e2 * m2 / delta;
  C(3, 3) = (1.0 - nu12 * nu21 * m1 * m2) * e3 * m3 / delta;
  C(1, 2) = C(2, 1) = (nu21 + nu23 * nu31 * m3) * e1 * m1 * m2 / delta;
  C(1, 3) = C(3, 1) = (nu31 + nu21 * nu32 * m2) * e1 * m1 * m3 / delta;
  C(2, 3) = C(3, 2) = (nu32 + nu12 * nu31 * m1) * e2 * m2 * m3 / delta;
  C(4, 4) = 2.0 * (1.0 - *d23) * g23;
  C(5, 5) = 2.0 * (1.0 - *d13) * g13;
  C(6, 6) = 2.0 * (1.0 - *d12) * g12;
  C.to(c_deg);
}

namespace {

// How much each failure mode (column) damages each stiffness quantity (row),
// both in the order: tension and compression of directions 1, 2, 3, then
// shear 12, 23, 13.
constexpr Real kThird = 1.0 / 3.0;
// Written a row per line; the matrix is column-major, hence the transpose.
constexpr Mat<9> kModeCoupling = transpose(Mat<9>{{
    1.0, 0.5, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
    0.5, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
    0.0, 0.0, 1.0, 1.0, 0.0, 0.5, 1.0, 0.5, 0.5,
    0.0, 0.0, 0.0, kThird, 0.0, kThird, 0.0, kThird, 0.0,
    0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.5,
    0.0, 0.0, 0.0, kThird, 0.0, kThird, 0.0, 0.0, 0.0,
    1.0, 1.0, 1.0, 0.5, 0.0, 0.5, 1.0, 0.5, 0.0,
    0.0, 0.0, 1.0, 1.0, 0.0, 1.0, 1.0, 1.0, 1.0,
    1.0, 1.0, 0.0, 0.5, 0.0, 0.5, 0.0, 0.5, 1.0,
}});

}  // namespace

void DegradationFromModes(const Real* d_modes, Real* w_stat, const Logical* accumulation, Real* c_deg,
                          const Real* moduli, const Real* vnu, const Real* effort) {
  // Cleared first, so c_deg is zero on refused input and also when moduli, vnu or effort is
  // absent.
  std::fill_n(c_deg, 36, 0.0);
  // The largest coupled damage passes over a NaN and the efforts pick the
  // tension or compression moduli by sign: such an input is refused and the
  // damages are zero.
  if (!finite_inputs({{d_modes, 9, "d_modes"}, {effort, 3, "effort"}}, "DegradationFromModes")) {
    std::fill_n(w_stat, 9, 0.0);
    return;
  }
  const auto modes = Vec<9>::from(d_modes);
  Vec<9> w;
  if (*accumulation != 0) {
    // Summed coupling: e.g. only modes(1) = 0.4 gives w(1) = 0.4, w(2) = 0.2 (coupling 0.5), w(7)
    // = w(9) = 0.4 and every other entry 0.
    w = kModeCoupling * modes;
  } else {
    for (int k = 1; k <= 9; ++k) {
      // fmax returns the other operand when one is NaN, so the first product replaces this start
      // value; the result is the largest single coupled damage, not the sum.
      w(k) = std::numeric_limits<Real>::quiet_NaN();
      for (int m = 1; m <= 9; ++m) w(k) = std::fmax(w(k), kModeCoupling(k, m) * modes(m));   // passes over NaN
    }
  }
  w.to(w_stat);
  if (!moduli || !vnu || !effort) return;

  const auto e = Vec<3>::from(effort);
  // Each effort sign picks both the modulus pair and the damage pair of its direction.
  const Vec<6> criterion{{e(1), e(2), e(3), e(1), e(2), e(3)}};
  Vec<6> moduli6, dsix;
  GetComponentsTensionCompression(moduli, moduli6.data(), criterion.data());
  GetComponentsTensionCompression(w.data(), dsix.data(), criterion.data());
  const auto nu = Vec<3>::from(vnu);
  const Vec<9> propvec{{moduli6(1), moduli6(2), moduli6(3), moduli6(4), moduli6(5), moduli6(6), nu(1), nu(2), nu(3)}};
  // dsix(4..6) keep w's shear order 12, 23, 13, hence they are passed crosswise into the d23, d13,
  // d12 slots.
  MatzenmillerDegradation(propvec.data(), c_deg, dsix.data(), &dsix(5), &dsix(6), &dsix(4));
}

void TensorDegradation(const Real* csix, Real* cdeg, const Real* angle_r, const Real* d, const Int* baseid,
                       const Int* nn) {
  using Tensor4 = std::array<Real, 81>;
  Tensor4 c_4th{}, rot_4th{}, deg_4th{}, degrot_4th{};
  GetTensorFromVoigtStiffness(c_4th.data(), csix);
  TensorRotation4th(c_4th.data(), rot_4th.data(), angle_r, nullptr);

  const View<const Real, 4> rot(rot_4th.data(), 3, 3, 3, 3);
  const View<Real, 4> deg(deg_4th.data(), 3, 3, 3, 3);
  const auto hit = [&](Int x) { return x == *baseid ? 1 : 0; };
  for (Int l = 1; l <= 3; ++l)
    for (Int k = 1; k <= 3; ++k)
      for (Int j = 1; j <= 3; ++j)
        for (Int i = 1; i <= 3; ++i) {
          // p counts the indices equal to baseid; e.g. baseid = 2, d = 0.3 and component (2,2,1,1)
          // give p = 2, g = 0.49 and a factor of 0.7. A component with no such index has g = 1,
          // and p = 1 only avoids a zero exponent.
          Int p = hit(i) + hit(j) + hit(k) + hit(l);
          if (p == 0) p = 1;
          Real g = (1.0 - hit(i) * *d) * (1.0 - hit(j) * *d) * (1.0 - hit(k) * *d) * (1.0 - hit(l) * *d);
          // nn = -1 exempts the normal-normal components, such as (2,2,1,1), from damage.
          if (*nn == -1 && i == j && k == l) g = 1.0;
          // The p-th root gives every component touching baseid the factor 1 - d.
          deg(i, j, k, l) = rot(i, j, k, l) * std::pow(g, 1.0 / p);
        }

  // Turning by the opposite angle returns the damaged tensor to the input base.
  const Real back = -*angle_r;
  TensorRotation4th(deg_4th.data(), degrot_4th.data(), &back, nullptr);
  GetVoigtStiffnessFromTensor(cdeg, degrot_4th.data());
}

}  // namespace qw
