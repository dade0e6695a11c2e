// The 6 x 6 Voigt matrices of the micromechanics as values: identity, sums,
// scaling, products and inverses over the library's linear algebra, so that
// the schemes read as the formulas they implement.
#pragma once

#include <array>

#include "core/array_view.hpp"
#include "core/native.hpp"
#include "numerics/arithmetic_products.hpp"
#include "numerics/linalg.hpp"

namespace qw::micro {

using M6 = std::array<Real, 36>;

inline constexpr Int kSix = 6;

inline M6 load(const Real* p) {
  M6 m{};
  for (int k = 0; k < 36; ++k) m[k] = p[k];
  return m;
}

inline void store(const M6& m, Real* p) {
  for (int k = 0; k < 36; ++k) p[k] = m[k];
}

inline M6 identity() {
  M6 m{};
  for (int k = 0; k < 6; ++k) m[k * 7] = 1.0;
  return m;
}

inline M6 operator+(const M6& a, const M6& b) {
  M6 c{};
  for (int k = 0; k < 36; ++k) c[k] = a[k] + b[k];
  return c;
}

inline M6 operator-(const M6& a, const M6& b) {
  M6 c{};
  for (int k = 0; k < 36; ++k) c[k] = a[k] - b[k];
  return c;
}

inline M6 operator*(Real s, const M6& a) {
  M6 c{};
  for (int k = 0; k < 36; ++k) c[k] = s * a[k];
  return c;
}

// Matrix product through MatrixProduct.
inline M6 operator*(const M6& a, const M6& b) {
  M6 c{};
  MatrixProduct(a.data(), b.data(), c.data(), &kSix, &kSix, &kSix);
  return c;
}

// Inverse through MatrixInverse (a singular matrix is recorded there).
inline M6 inv(const M6& a) {
  M6 c{};
  MatrixInverse(a.data(), c.data(), &kSix);
  return c;
}

inline bool all_zero(const M6& a) {
  for (Real v : a)
    if (v != 0.0) return false;  // a NaN counts as non-zero
  return true;
}

inline Real at(const M6& a, int i, int j) { return a[(j - 1) * 6 + (i - 1)]; }
inline Real& at(M6& a, int i, int j) { return a[(j - 1) * 6 + (i - 1)]; }

// A volume fraction clamped to [0, 1]; NaN passes unchanged.
inline Real clamp01(Real v) {
  if (v > 1.0) return 1.0;
  if (v < 0.0) return 0.0;
  return v;
}

}  // namespace qw::micro
