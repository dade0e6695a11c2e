// The view over one point's state variables in the (nblock, nstatev) state
// array of an explicit block: entry e of point k is element (k, e), stored
// column-major, so a point's entries lie nblock values apart.
#include <gtest/gtest.h>

#include <array>

#include "core/array_view.hpp"
#include "core/small_matrix.hpp"
#include "solver/explicit_block.hpp"

using qw::Int;
using qw::Real;
using qw::Vec;
using qw::explicit_block::PointState;

namespace {

constexpr Int kPoints = 3, kEntries = 5;

// Entry e of point k holds 10 k + e.
std::array<Real, kPoints * kEntries> Block() {
  std::array<Real, kPoints * kEntries> a{};
  for (Int e = 1; e <= kEntries; ++e)
    for (Int k = 1; k <= kPoints; ++k) a[(e - 1) * kPoints + (k - 1)] = 10 * k + e;
  return a;
}

TEST(ExplicitPointState, ReadsTheEntriesOfItsPoint) {
  const auto a = Block();
  const PointState<const Real> s(qw::mat(a.data(), kPoints, kEntries), 2);
  for (Int e = 1; e <= kEntries; ++e) EXPECT_EQ(s(e), 20 + e);
  EXPECT_EQ(s(3, 1), 23);   // the first entry of the block that starts at 3
  EXPECT_EQ(s(3, 2), 24);
  const Vec<3> v = s.get<3>(2);
  EXPECT_EQ(v, (Vec<3>{{22, 23, 24}}));
}

TEST(ExplicitPointState, WritesOnlyTheEntriesOfItsPoint) {
  auto a = Block();
  const auto before = a;
  const PointState<Real> s(qw::mat(a.data(), kPoints, kEntries), 3);
  s.set(2, Vec<2>{{-1, -2}});
  s(5) = -5;
  for (Int e = 1; e <= kEntries; ++e)
    for (Int k = 1; k <= kPoints; ++k) {
      const std::size_t at = (e - 1) * kPoints + (k - 1);
      const Real expected = k != 3 ? before[at] : e == 2 ? -1 : e == 3 ? -2 : e == 5 ? -5 : before[at];
      EXPECT_EQ(a[at], expected) << "point " << k << ", entry " << e;
    }
}

}  // namespace
