// The fixed-size vectors and matrices of the material code: 1-based,
// column-major, as small as the storage they hold, and products that sum in
// the natural order (so they agree to the bit with the loops they replace).
#include <gtest/gtest.h>

#include <array>
#include <type_traits>

#include "core/array_view.hpp"
#include "core/small_matrix.hpp"

using qw::Mat;
using qw::Real;
using qw::Vec;

namespace {

// A 3x2 matrix with entries 10 i + j, given column by column.
constexpr std::array<Real, 6> kColumnMajor = {11, 21, 31, 12, 22, 32};

TEST(SmallMatrix, IndexesFromOneInColumnMajorOrder) {
  const auto A = Mat<3, 2>::from(kColumnMajor.data());
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 2; ++j) EXPECT_EQ(A(i, j), 10 * i + j);
  std::array<Real, 6> out{};
  A.to(out.data());
  EXPECT_EQ(out, kColumnMajor);
  EXPECT_EQ(A.col(2)(3), 32);
  EXPECT_EQ(A.row(3)(1), 31);
}

TEST(SmallMatrix, HoldsNothingButItsValues) {
  static_assert(sizeof(Vec<6>) == sizeof(std::array<Real, 6>));
  static_assert(sizeof(Mat<6>) == sizeof(std::array<Real, 36>));
  static_assert(std::is_trivially_copyable_v<Mat<6>>);
  constexpr auto I = Mat<3>::identity();
  static_assert(I(1, 1) == 1.0 && I(1, 2) == 0.0 && I(3, 3) == 1.0);
  constexpr auto F = Vec<4>::filled(0.25);
  static_assert(F(1) == 0.25 && F(4) == 0.25 && F == 0.25 * Vec<4>::filled(1.0));
}

TEST(SmallMatrix, ProductsEqualTheLoopsTheyReplace) {
  Mat<6> C;
  Vec<6> e;
  for (int i = 1; i <= 6; ++i) {
    e(i) = 1.0 / (i + 0.3);
    for (int j = 1; j <= 6; ++j) C(i, j) = (i == j ? 100.0 : 1.0) / (i + 2.0 * j + 0.7);
  }
  const Vec<6> s = C * e;
  const Mat<6> CC = C * C;
  for (int i = 1; i <= 6; ++i) {
    Real si = 0.0;
    for (int k = 1; k <= 6; ++k) si += C(i, k) * e(k);
    EXPECT_EQ(s(i), si);  // same terms, same order
    for (int j = 1; j <= 6; ++j) {
      Real cij = 0.0;
      for (int k = 1; k <= 6; ++k) cij += C(i, k) * C(k, j);
      EXPECT_EQ(CC(i, j), cij);
      EXPECT_EQ(transpose(C)(i, j), C(j, i));
      EXPECT_EQ(outer(s, e)(i, j), s(i) * e(j));
    }
  }
  Real w = 0.0;
  for (int k = 1; k <= 6; ++k) w += s(k) * e(k);
  EXPECT_EQ(dot(s, e), w);
  EXPECT_EQ(Mat<6>::identity() * e, e);
}

TEST(SmallMatrix, RectangularShapesCompose) {
  const auto A = Mat<3, 2>::from(kColumnMajor.data());
  const Mat<2, 3> At = transpose(A);
  const Mat<3> AAt = A * At;  // symmetric
  EXPECT_EQ(AAt(1, 3), AAt(3, 1));
  EXPECT_EQ(AAt(2, 2), 21.0 * 21.0 + 22.0 * 22.0);
  Vec<2> x;
  x(1) = 1.0;
  x(2) = -1.0;
  const Vec<3> y = A * x;
  EXPECT_EQ(y(1), -1.0);
  EXPECT_EQ(y(3), -1.0);
}

TEST(SmallMatrix, ArithmeticIsElementwise) {
  Vec<3> a, b;
  for (int i = 1; i <= 3; ++i) {
    a(i) = i;
    b(i) = 10.0 * i;
  }
  const Vec<3> c = 2.0 * a + b - a * 0.5;
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(c(i), 1.5 * i + 10.0 * i);
  EXPECT_EQ((-a)(2), -2.0);
  const Mat<2> M = 3.0 * Mat<2>::identity() - Mat<2>::identity();
  EXPECT_EQ(M(1, 1), 2.0);
  EXPECT_EQ(M(1, 2), 0.0);
}

TEST(SmallMatrix, LeadingPartsOfShorterArguments) {
  // Four stress components and their 4x4 tangent in the 6-component types.
  const std::array<Real, 4> x = {1, 2, 3, 4};
  const auto v = Vec<6>::from(x.data(), 4);
  EXPECT_EQ(v(4), 4.0);
  EXPECT_EQ(v(5), 0.0);
  EXPECT_EQ(v(6), 0.0);
  std::array<Real, 16> a{};
  for (int k = 0; k < 16; ++k) a[static_cast<std::size_t>(k)] = k + 1;  // A(i, j) = 4 (j - 1) + i
  const auto A = Mat<6>::from(a.data(), 4, 4);
  EXPECT_EQ(A(2, 3), 10.0);
  EXPECT_EQ(A(4, 4), 16.0);
  EXPECT_EQ(A(5, 1), 0.0);
  EXPECT_EQ(A(1, 6), 0.0);
  // The padding adds nothing: the leading part of the product is the 4-term one.
  const Vec<6> y = A * v;
  for (int i = 1; i <= 4; ++i) {
    Real s = 0.0;
    for (int k = 1; k <= 4; ++k) s += A(i, k) * x[static_cast<std::size_t>(k - 1)];
    EXPECT_EQ(y(i), s);
  }
  std::array<Real, 5> out{9, 9, 9, 9, 9};
  y.to(out.data(), 4);
  EXPECT_EQ(out[3], y(4));
  EXPECT_EQ(out[4], 9.0);
  std::array<Real, 16> back{};
  A.to(back.data(), 4, 4);
  EXPECT_EQ(back, a);
}

#ifdef QW_INDEX_CHECKS
// The sanitizer build checks every index; one outside its extent ends the
// process with the index, the dimension and the extent.
TEST(SmallMatrixDeathTest, IndexOutsideItsExtentEndsTheProcess) {
  Vec<3> v;
  Mat<2, 3> m;
  std::array<Real, 6> raw{};
  const auto view = qw::mat(raw.data(), 2, 3);
  const auto column = qw::vec(raw.data(), 6);
  EXPECT_DEATH(v(4) = 1.0, "index 4 of dimension 1 outside 1..3");
  EXPECT_DEATH(v(0) = 1.0, "index 0 of dimension 1 outside 1..3");
  EXPECT_DEATH(m(3, 1) = 1.0, "index 3 of dimension 1 outside 1..2");
  EXPECT_DEATH(m(1, 4) = 1.0, "index 4 of dimension 2 outside 1..3");
  EXPECT_DEATH(view(1, 4) = 1.0, "index 4 of dimension 2 outside 1..3");
  EXPECT_DEATH(column(7) = 1.0, "index 7 of dimension 1 outside 1..6");
  // The last index inside each extent passes.
  v(3) = m(2, 3) = view(2, 3) = column(6) = 1.0;
  EXPECT_EQ(raw[5], 1.0);
}
#endif

}  // namespace
