// An absent fill value of the section ply lists serves only callers inside
// the library (the host always passes one), so it is tested here.
#include <gtest/gtest.h>

#include <vector>

#include "delamination/delamination_search.hpp"

using qw::Int;
using qw::Real;

TEST(BucklingData, AbsentFillValueEndsASectionAtTheLargestInteger) {
  const Int nplies = 3, ndmg = 1, nsec = 1;
  std::vector<Real> plyelastic;
  for (int k = 0; k < nplies; ++k)
    plyelastic.insert(plyelastic.end(), {140e9, 10e9, 10e9, 0.3, 0.3, 0.45, 5e9, 5e9, 3.5e9});
  const std::vector<Real> angles = {0.0, 90.0, 0.0}, thick = {0.2e-3, 0.2e-3, 0.2e-3};
  const std::vector<Real> delamdds = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};  // no delamination
  const std::vector<Int> shapes = {1, 1};
  const std::vector<Int> plies = {1, 2, qw::kIntFill};
  const Real strength = 600e6;
  std::vector<Real> reals(12 * 2, 7.0);
  std::vector<Int> ints(4 * 2, 7);
  qw::GetBukDataFromDDS(reals.data(), ints.data(), delamdds.data(), shapes.data(), &strength, plyelastic.data(),
                        angles.data(), thick.data(), plies.data(), &ndmg, &nplies, &nsec, nullptr);
  // Two plies without a delamination: the default record, then the fill values.
  EXPECT_EQ(std::vector<Int>(ints.begin(), ints.begin() + 4), (std::vector<Int>{1, 1, 2, 0}));
  EXPECT_EQ(std::vector<Int>(ints.begin() + 4, ints.end()), (std::vector<Int>{-1, -1, -1, -1}));
  EXPECT_EQ(reals[1], 1.0);
  EXPECT_EQ(reals[2], strength);
  EXPECT_EQ(reals[12], 0.0);
}
