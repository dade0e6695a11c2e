// The library's own callers order values that may not be numbers (the
// eigenvalues of a stress that is not finite): the ordering they use puts
// those last, in position order, where the Python face refuses them.
#include <gtest/gtest.h>

#include <array>
#include <limits>

#include "core/merge_sort.hpp"

using qw::Int;
using qw::Real;

TEST(OrderingOrder, NotANumberComesLastInPositionOrder) {
  constexpr Real nan = std::numeric_limits<Real>::quiet_NaN();
  const std::array<Real, 5> x = {nan, 2.0, nan, 1.0, 2.0};
  const Int n = 5, ascending = 0, descending = -1;
  std::array<Int, 5> iloc{};
  qw::GetContinuousOrder(x.data(), &n, iloc.data(), &ascending);
  EXPECT_EQ(iloc, (std::array<Int, 5>{4, 2, 5, 1, 3}));
  qw::GetContinuousOrder(x.data(), &n, iloc.data(), &descending);
  EXPECT_EQ(iloc, (std::array<Int, 5>{2, 5, 4, 1, 3}));
}
