/*
 * Builds three strain tensors from a column-major 3 x 3 deformation gradient and writes each as a
 * full 3 x 3 matrix into the caller's array; the Green and Almansi measures first form a
 * Cauchy-Green product of F with its transpose.
 */
#include "mechanics/strain_measures.hpp"

#include "core/array_view.hpp"
#include "core/small_matrix.hpp"
#include "numerics/arithmetic_products.hpp"
#include "numerics/linalg.hpp"

namespace qw {

namespace {

constexpr Real delta(Int i, Int j) { return i == j ? 1.0 : 0.0; }

}  // namespace

void GetSmallStrain(Real* small, const Real* dfgrd) {
  const auto F = mat(dfgrd, 3, 3);
  auto E = mat(small, 3, 3);
  // Only the symmetric part of F enters, so a pure rotation by a finite angle still gives nonzero
  // diagonal entries (cos θ − 1).
  for (Int j = 1; j <= 3; ++j)
    for (Int i = 1; i <= 3; ++i) E(i, j) = (F(i, j) + F(j, i)) / 2.0 - delta(i, j);
}

void GetGreenStrain(Real* green, const Real* dfgrd) {
  const Int three = 3;
  const Mat<3> ft = transpose(Mat<3>::from(dfgrd));
  Mat<3> C;
  MatrixProduct(ft.data(), dfgrd, C.data(), &three, &three, &three);  // right Cauchy-Green
  auto E = mat(green, 3, 3);
  for (Int j = 1; j <= 3; ++j)
    for (Int i = 1; i <= 3; ++i) E(i, j) = (C(i, j) - delta(i, j)) / 2.0;
}

void GetAlmansiStrain(Real* almansi, const Real* dfgrd) {
  const Int three = 3;
  const Mat<3> ft = transpose(Mat<3>::from(dfgrd));
  Mat<3> b, Binv;
  MatrixProduct(dfgrd, ft.data(), b.data(), &three, &three, &three);  // left Cauchy-Green
  InvertMatrix(b.data(), Binv.data(), three);
  auto E = mat(almansi, 3, 3);
  for (Int j = 1; j <= 3; ++j)
    for (Int i = 1; i <= 3; ++i) E(i, j) = (delta(i, j) - Binv(i, j)) / 2.0;
}

}  // namespace qw
