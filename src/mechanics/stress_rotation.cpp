#include "mechanics/stress_rotation.hpp"

#include <cmath>

#include "core/error_record.hpp"
#include "core/small_matrix.hpp"
#include "mechanics/tensor_notation.hpp"
#include "numerics/arithmetic_norms.hpp"
#include "numerics/arithmetic_products.hpp"
#include "numerics/rotation.hpp"

namespace qw {

namespace {

// S' = R^T S R with R the rotation by theta_r about nrot (the products of the
// library's matrix product, which passes over zero factors).
Mat<3> rotated_stress(const Real* theta_r, const Real* nrot, Real s11, Real s22, Real s33, Real s12,
                      Real s13, Real s23) {
  const Vec<6> voigt{{s11, s22, s33, s23, s13, s12}};
  const Int three = 3;
  Mat<3> s, r, rts, rotated;
  CauchyNotation(s.data(), voigt.data());
  GetRotationMatrix(r.data(), nrot, theta_r);
  const Mat<3> rt = transpose(r);
  MatrixProduct(rt.data(), s.data(), rts.data(), &three, &three, &three);
  MatrixProduct(rts.data(), r.data(), rotated.data(), &three, &three, &three);
  return rotated;
}

}  // namespace

void GetRotatedStresses(Real* sv, const Real* theta_r, const Real* nrot, const Real* s11,
                        const Real* s22, const Real* s33, const Real* s12, const Real* s13,
                        const Real* s23, const Int* soutflag) {
  const Mat<3> s = rotated_stress(theta_r, nrot, *s11, *s22, *s33, *s12, *s13, *s23);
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
  const Mat<3> S = rotated_stress(theta_r, nrot, *s11, *s22, *s33, *s12, *s13, *s23);
  switch (face) {
    case 1: tv[0] = S(1, 1); tv[1] = S(1, 2); tv[2] = S(1, 3); break;
    case 2: tv[0] = S(2, 2); tv[1] = S(1, 2); tv[2] = S(2, 3); break;
    default: tv[0] = S(3, 3); tv[1] = S(1, 3); tv[2] = S(2, 3);
  }
}

void GetPhiMeasuredFromXZPlane(Real* phixz, const Real* phixy, const Logical* clockwise) {
  static constexpr Vec<3> e1{{1.0, 0.0, 0.0}}, e2{{0.0, 1.0, 0.0}}, e3{{0.0, 0.0, 1.0}};
  const Int three = 3;
  Mat<3> r;
  GetRotationMatrix(r.data(), e1.data(), phixy);
  const Mat<3> turn = *clockwise ? transpose(r) : r;
  const Vec<3> ns = turn * e2;
  Vec<3> nt, w;
  CrossProduct(e1.data(), ns.data(), nt.data());
  // nt in the base (e3, e2, e1).
  Mat<3> base;
  GetTransformationMatrix(base.data(), e3.data(), e2.data(), e1.data());
  const Vec<3> f = base * nt;
  const Vec<3> v{{0.0, 0.0, std::signbit(f(1) * f(2)) ? 1.0 : -1.0}};
  CrossProduct(f.data(), v.data(), w.data());
  *phixz = EuclideanAngle(e1.data(), w.data(), &three);
}

}  // namespace qw
