// The 6 x 6 Voigt matrices of the micromechanics are `Mat<6>` values, so that
// the schemes read as the formulas they implement. Their products and
// inverses go through the library's linear algebra: MatrixProduct passes over
// a zero factor, so an infinite or NaN entry reaches no result through it,
// and InvertMatrix records a singular matrix.
#pragma once

#include "core/native.hpp"
#include "core/small_matrix.hpp"
#include "numerics/arithmetic_products.hpp"
#include "numerics/linalg.hpp"

namespace qw::micro {

inline constexpr Int kSix = 6;

// Matrix product through MatrixProduct; preferred to Mat's own product for
// these operands, as a function beats a template of the same match.
inline Mat<6> operator*(const Mat<6>& a, const Mat<6>& b) {
  Mat<6> c;
  MatrixProduct(a.data(), b.data(), c.data(), &kSix, &kSix, &kSix);
  return c;
}

// Inverse through InvertMatrix (a singular matrix is recorded there).
inline Mat<6> inv(const Mat<6>& a) {
  Mat<6> c;
  InvertMatrix(a.data(), c.data(), kSix);
  return c;
}

inline bool all_zero(const Mat<6>& a) { return a == Mat<6>{}; }  // a NaN counts as non-zero

// A share (a weight of the bridging matrix) clamped to [0, 1]; NaN passes unchanged.
inline Real clamp01(Real v) {
  if (v > 1.0) return 1.0;
  if (v < 0.0) return 0.0;
  return v;
}

}  // namespace qw::micro
