// The equation solver of the box-beam shear-flow systems.
#include <gtest/gtest.h>

#include <vector>

#include "boxbeam/box_equations.hpp"

namespace {

using qw::Int;
using qw::Real;

struct Solve {
  Int ifail = -1;
  std::vector<Real> x;
  std::vector<Int> ip;
};

// a given by rows (n + 1 rows of n entries), stored by columns with kl = n + 1.
Solve tvert(const std::vector<std::vector<Real>>& rows, const std::vector<Real>& b, Real eps = 1e-30) {
  const Int n = static_cast<Int>(rows[0].size());
  Int kl = n + 1;
  std::vector<Real> a(static_cast<std::size_t>(kl * n));
  for (Int r = 0; r < kl; ++r)
    for (Int c = 0; c < n; ++c) a[static_cast<std::size_t>(c * kl + r)] = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
  Solve s;
  s.x.assign(static_cast<std::size_t>(n), -99.0);
  s.ip.assign(static_cast<std::size_t>(n + 1), 0);
  const std::vector<Real> b_copy = b;
  qw::TVERT(a.data(), &n, &kl, &eps, b.data(), s.ip.data(), s.x.data(), &s.ifail);
  EXPECT_EQ(b, b_copy);  // the right-hand side is not changed
  return s;
}

TEST(BoxTvert, SolvesAnOverdeterminedConsistentSystem) {
  // x = (1, -2, 3); the fourth row is the sum of the first three.
  const std::vector<std::vector<Real>> rows = {{2, 1, 0}, {1, 3, -1}, {0, -1, 4}, {3, 3, 3}};
  std::vector<Real> b;
  for (const auto& r : rows) b.push_back(r[0] * 1 + r[1] * -2 + r[2] * 3);
  const Solve s = tvert(rows, b);
  ASSERT_EQ(s.ifail, 0);
  EXPECT_NEAR(s.x[0], 1.0, 1e-13);
  EXPECT_NEAR(s.x[1], -2.0, 1e-13);
  EXPECT_NEAR(s.x[2], 3.0, 1e-13);
}

TEST(BoxTvert, SingleVariableTakesTheLargerCoefficient) {
  Solve s = tvert({{2.0}, {-4.0}}, {6.0, 4.0});
  EXPECT_EQ(s.ifail, 0);
  EXPECT_DOUBLE_EQ(s.x[0], -1.0);  // 4 / -4 from the second row
  s = tvert({{4.0}, {-4.0}}, {8.0, 1.0});  // a tie keeps the first row
  EXPECT_DOUBLE_EQ(s.x[0], 2.0);
}

TEST(BoxTvert, TiedPivotsKeepTheEarlierRow) {
  const Solve s = tvert({{1, 1}, {-1, 2}, {1, 0}}, {3, 3, 1});
  ASSERT_EQ(s.ifail, 0);
  EXPECT_EQ(s.ip[0], 1);
  EXPECT_DOUBLE_EQ(s.x[0], 1.0);
  EXPECT_DOUBLE_EQ(s.x[1], 2.0);
}

TEST(BoxTvert, VanishingRedundantPairLeavesTheLastVariableAtOne) {
  // Rows 2 and 3 have nothing left in column 2 after the first step.
  const Solve s = tvert({{1, 1}, {2, 2}, {3, 3}}, {5, 10, 15});
  ASSERT_EQ(s.ifail, 0);
  EXPECT_DOUBLE_EQ(s.x[1], 1.0);
  EXPECT_DOUBLE_EQ(s.x[0], 4.0);
}

TEST(BoxTvert, ReportsTheStepOfASmallPivot) {
  EXPECT_EQ(tvert({{0, 1, 2}, {0, 3, 1}, {0, 1, 1}, {0, 2, 2}}, {1, 2, 3, 4}).ifail, 1);
  EXPECT_EQ(tvert({{1, 1, 2}, {2, 2, 1}, {3, 3, 1}, {1, 1, 5}}, {1, 2, 3, 4}).ifail, 2);
}

TEST(BoxTvert, InconsistentLastStepGivesTheRowCode) {
  // After the first step both remaining rows vanish; a non-zero right-hand side fails.
  EXPECT_EQ(tvert({{1, 1}, {2, 2}, {3, 3}}, {1, 5, 3}).ifail, 2);
  EXPECT_EQ(tvert({{1, 1}, {1, 1}, {2, 2}}, {1, 1, 5}).ifail, 2);  // equal remainders: row ip(n)
  // The larger remainder (still below the tolerance) is in row ip(n + 1).
  EXPECT_EQ(tvert({{2, 2}, {1, 1}, {1, 1 + 2e-6}}, {2, 1, 5}, 1e-3).ifail, 3);
}

TEST(BoxTvert, TheRemainingRowTakesNoPart) {
  // An inconsistent third row is ignored: the solution of the first two.
  const Solve s = tvert({{1, 0}, {0, 2}, {1, 1}}, {1, 4, 100});
  ASSERT_EQ(s.ifail, 0);
  EXPECT_DOUBLE_EQ(s.x[0], 1.0);
  EXPECT_DOUBLE_EQ(s.x[1], 2.0);
}

TEST(BoxTvert, NoUnknownsIsAFailureWithoutReadingTheArrays) {
  Int n = 0, kl = 1, ifail = -1;
  const Real eps = 1e-30;
  Real a = 0.0, b = 0.0, x = 0.0;
  Int ip = 0;
  qw::TVERT(&a, &n, &kl, &eps, &b, &ip, &x, &ifail);
  EXPECT_EQ(ifail, 1);
}

TEST(BoxQvskpx, StridedDotProduct) {
  const Real a[] = {1, 2, 3, 4, 5, 6};
  const Real b[] = {10, 20, 30};
  Int n = 3, la = 2, lb = 1;
  EXPECT_DOUBLE_EQ(qw::QVSKPX(a, b, &n, &la, &lb), 1 * 10 + 3 * 20 + 5 * 30);
  n = 0;
  EXPECT_EQ(qw::QVSKPX(a, b, &n, &la, &lb), 0.0);
  n = -2;
  EXPECT_EQ(qw::QVSKPX(a, b, &n, &la, &lb), 0.0);
}

}  // namespace
