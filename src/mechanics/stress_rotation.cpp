#include "mechanics/stress_rotation.hpp"

#include <cmath>
#include <limits>

#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "core/small_matrix.hpp"
#include "mechanics/tensor_notation.hpp"
#include "numerics/arithmetic_norms.hpp"
#include "numerics/arithmetic_products.hpp"
#include "numerics/rotation.hpp"

namespace qw {

namespace {

// The rotation axis as a unit vector: an axis is a direction, whatever its
// length (scaled by its largest component first, so that neither a huge nor a
// tiny axis overflows or underflows). An axis that is zero or not finite has
// no direction: records error -2 and returns false. The message is the
// caller's argument alone, short enough for the name of the routine called
// (getcrackstatus hands its nrot on) to stand beside it.
bool unit_axis(const Real* nrot, Vec<3>& axis) {
  const Real largest = std::fmax(std::fmax(std::abs(nrot[0]), std::abs(nrot[1])), std::abs(nrot[2]));
  const bool finite = std::isfinite(nrot[0]) && std::isfinite(nrot[1]) && std::isfinite(nrot[2]);
  if (!finite || !(largest > 0.0)) {
    record_error(kError, "Rotation axis nrot zero or not finite.");
    return false;
  }
  Vec<3> scaled{{nrot[0] / largest, nrot[1] / largest, nrot[2] / largest}};
  const Real length = std::sqrt(dot(scaled, scaled));
  for (int i = 1; i <= 3; ++i) axis(i) = scaled(i) / length;
  return true;
}

// S' = R^T S R with R the rotation by theta_r about the unit axis (the products
// of the library's matrix product, which passes over zero factors).
Mat<3> rotated_stress(const Real* theta_r, const Vec<3>& axis, Real s11, Real s22, Real s33, Real s12, Real s13,
                      Real s23) {
  const Vec<6> voigt{{s11, s22, s33, s23, s13, s12}};
  const Int three = 3;
  Mat<3> s, r, rts, rotated;
  CauchyNotation(s.data(), voigt.data());
  GetRotationMatrix(r.data(), axis.data(), theta_r);
  const Mat<3> rt = transpose(r);
  MatrixProduct(rt.data(), s.data(), rts.data(), &three, &three, &three);
  MatrixProduct(rts.data(), r.data(), rotated.data(), &three, &three, &three);
  return rotated;
}

void fill_nan(Real* v, int n) {
  for (int i = 0; i < n; ++i) v[i] = std::numeric_limits<Real>::quiet_NaN();
}

}  // namespace

void GetRotatedStresses(Real* sv, const Real* theta_r, const Real* nrot, const Real* s11,
                        const Real* s22, const Real* s33, const Real* s12, const Real* s13,
                        const Real* s23, const Int* soutflag) {
  Vec<3> axis;
  if (!unit_axis(nrot, axis)) return fill_nan(sv, 6);
  const Mat<3> s = rotated_stress(theta_r, axis, *s11, *s22, *s33, *s12, *s13, *s23);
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
  Vec<3> axis;
  if (!unit_axis(nrot, axis)) return fill_nan(tv, 3);
  const Mat<3> S = rotated_stress(theta_r, axis, *s11, *s22, *s33, *s12, *s13, *s23);
  switch (face) {
    case 1: tv[0] = S(1, 1); tv[1] = S(1, 2); tv[2] = S(1, 3); break;
    case 2: tv[0] = S(2, 2); tv[1] = S(1, 2); tv[2] = S(2, 3); break;
    default: tv[0] = S(3, 3); tv[1] = S(1, 3); tv[2] = S(2, 3);
  }
}

void GetPhiMeasuredFromXZPlane(Real* phixz, const Real* phixy, const Logical* clockwise) {
  // The angle's cosine is clipped to [-1, 1], which turns a NaN into an angle.
  if (!finite_input(phixy, "phixy", "GetPhiMeasuredFromXZPlane")) {
    *phixz = 0.0;
    return;
  }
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
