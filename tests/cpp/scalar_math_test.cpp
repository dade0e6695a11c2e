// The nearest integer of a real: halves away from zero, the integer range
// held at its ends, 0 for a value that is not a number.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/scalar_math.hpp"

namespace {

struct Case {
  qw::Real x;
  qw::Int expected;
};

TEST(NearestInt, RoundsHalvesAwayFromZeroAndHoldsTheIntegerRange) {
  constexpr qw::Int kMin = INT32_MIN, kMax = INT32_MAX;
  const Case cases[] = {
      {0.5, 1},   {1.5, 2},   {2.5, 3},    {-0.5, -1},  {-2.5, -3},         {2.4999999999999996, 2},
      {2.6, 3},   {-2.6, -3}, {0.0, 0},    {-0.0, 0},   {2147483646.5, kMax}, {-2147483647.5, kMin},
      {1e300, kMax}, {-1e300, kMin}, {std::numeric_limits<qw::Real>::infinity(), kMax},
      {-std::numeric_limits<qw::Real>::infinity(), kMin}, {std::numeric_limits<qw::Real>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(qw::nearest_int(c.x), c.expected) << "x = " << c.x;
}

}  // namespace
