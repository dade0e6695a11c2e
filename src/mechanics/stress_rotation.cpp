#include "mechanics/stress_rotation.hpp"

#include <array>
#include <cmath>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "mechanics/tensor_notation.hpp"
#include "numerics/arithmetic_forms.hpp"
#include "numerics/arithmetic_norms.hpp"
#include "numerics/arithmetic_products.hpp"
#include "numerics/rotation.hpp"

namespace qw {

namespace {

using Mat3 = std::array<Real, 9>;

// S' = R^T S R with R the rotation by theta_r about nrot.
Mat3 rotated_stress(const Real* theta_r, const Real* nrot, Real s11, Real s22, Real s33, Real s12,
                    Real s13, Real s23) {
  const Real voigt[6] = {s11, s22, s33, s23, s13, s12};
  const Int three = 3;
  Mat3 s{}, r{}, rt{}, rts{}, rotated{};
  CauchyNotation(s.data(), voigt);
  GetRotationMatrix(r.data(), nrot, theta_r);
  MatrixTranspose(r.data(), rt.data(), &three, &three);
  MatrixProduct(rt.data(), s.data(), rts.data(), &three, &three, &three);
  MatrixProduct(rts.data(), r.data(), rotated.data(), &three, &three, &three);
  return rotated;
}

}  // namespace

void GetRotatedStresses(Real* sv, const Real* theta_r, const Real* nrot, const Real* s11,
                        const Real* s22, const Real* s33, const Real* s12, const Real* s13,
                        const Real* s23, const Int* soutflag) {
  const Mat3 s = rotated_stress(theta_r, nrot, *s11, *s22, *s33, *s12, *s13, *s23);
  switch (opt(soutflag, 0)) {
    case 1: VoigtNotation(sv, s.data()); break;
    case 2: CyclicNotation(sv, s.data()); break;
    default: NyeNotation(sv, s.data());
  }
}

void GetTVectorFromArbitraryRotation(Real* tv, const Real* theta_r, const Real* nrot, const Real* s11,
                                     const Real* s22, const Real* s33, const Real* s12,
                                     const Real* s13, const Real* s23, const Int* tflag) {
  const Int face = opt(tflag, 3);
  if (face < 1 || face > 3) {
    record_error(kError, "Unknown PFlag in GetTVectorFromArbitraryRotation");
    return;
  }
  Mat3 s = rotated_stress(theta_r, nrot, *s11, *s22, *s33, *s12, *s13, *s23);
  const auto S = mat(s.data(), 3, 3);
  switch (face) {
    case 1: tv[0] = S(1, 1); tv[1] = S(1, 2); tv[2] = S(1, 3); break;
    case 2: tv[0] = S(2, 2); tv[1] = S(1, 2); tv[2] = S(2, 3); break;
    default: tv[0] = S(3, 3); tv[1] = S(1, 3); tv[2] = S(2, 3);
  }
}

void GetPhiMeasuredFromXZPlane(Real* phixz, const Real* phixy, const Logical* clockwise) {
  static constexpr Real e1[3] = {1.0, 0.0, 0.0}, e2[3] = {0.0, 1.0, 0.0}, e3[3] = {0.0, 0.0, 1.0};
  const Int three = 3;
  Mat3 r{}, rt{};
  GetRotationMatrix(r.data(), e1, phixy);
  const Real* turn = r.data();
  if (*clockwise) {
    MatrixTranspose(r.data(), rt.data(), &three, &three);
    turn = rt.data();
  }
  Real ns[3], nt[3], f[3], w[3];
  MatrixVectorProduct(turn, e2, ns, &three, &three);
  CrossProduct(e1, ns, nt);
  // nt in the base (e3, e2, e1).
  Mat3 base{};
  GetTransformationMatrix(base.data(), e3, e2, e1);
  MatrixVectorProduct(base.data(), nt, f, &three, &three);
  const Real v[3] = {0.0, 0.0, std::signbit(f[0] * f[1]) ? 1.0 : -1.0};
  CrossProduct(f, v, w);
  *phixz = EuclideanAngle(e1, w, &three);
}

}  // namespace qw
