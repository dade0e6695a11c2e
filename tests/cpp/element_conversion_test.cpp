// The dispatchers leave their outputs as they were for an unsupported
// component count, and treat absent optional arguments as the defaults; the
// host always receives fresh outputs, so both are checked here.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "elements/element_conversion.hpp"

using qw::Int;
using qw::Real;

// Counts 0, 2, 5 and 7 are each passed with the optional arguments absent, and outputs prefilled
// with -7 must come back untouched. GetElemOutputFrom3D with a count of 5 must likewise leave its
// stress and tangent alone.
TEST(ElementConversion, UnsupportedCountsLeaveTheOutputsAlone) {
  const std::array<Real, 6> in{1, 2, 3, 4, 5, 6};
  std::array<Real, 6> s{}, e{}, d{};
  s.fill(-7.0), e.fill(-7.0), d.fill(-7.0);
  for (Int n : {0, 2, 5, 7}) {
    qw::Get3DInputFromElem(s.data(), e.data(), d.data(), in.data(), in.data(), in.data(), &n, nullptr,
                           nullptr, nullptr, nullptr);
  }
  const auto untouched = [](const auto& v) {
    return std::all_of(v.begin(), v.end(), [](Real x) { return x == -7.0; });
  };
  EXPECT_TRUE(untouched(s) && untouched(e) && untouched(d));

  std::array<Real, 36> c{}, tangent{};
  tangent.fill(-7.0);
  c.fill(1.0);
  std::array<Real, 6> stress{};
  stress.fill(-7.0);
  const Int five = 5;
  qw::GetElemOutputFrom3D(stress.data(), tangent.data(), in.data(), c.data(), &five, nullptr);
  EXPECT_TRUE(untouched(stress) && untouched(tangent));
}

// With count 4, the four inputs fill the first four slots and the rest become zero. With count 3,
// the third value lands in slot 4, the shear position, and slots 3, 5 and 6 are zero.
TEST(ElementConversion, AbsentArgumentsAreZerosAndFalse) {
  const std::array<Real, 4> in{1, 2, 3, 4};
  std::array<Real, 6> s{}, e{}, d{};
  const Int four = 4, three = 3;
  qw::Get3DInputFromElem(s.data(), e.data(), d.data(), in.data(), in.data(), in.data(), &four, nullptr,
                         nullptr, nullptr, nullptr);
  EXPECT_EQ(s, (std::array<Real, 6>{1, 2, 3, 4, 0, 0}));
  qw::Get3DInputFromElem(s.data(), e.data(), d.data(), in.data(), in.data(), in.data(), &three, nullptr,
                         nullptr, nullptr, nullptr);
  EXPECT_EQ(e, (std::array<Real, 6>{1, 2, 0, 3, 0, 0}));

  std::array<Real, 36> c{};
  // The constitutive matrix is diagonal, 10 to 15, so tangent[5] (row 2, column 2 of the 4 by 4
  // output) must be C22 = 11.
  for (int k = 0; k < 6; ++k) c[7 * k] = 10.0 + k;
  const std::array<Real, 6> full{1, 2, 3, 4, 5, 6};
  std::array<Real, 4> stress{};
  std::array<Real, 16> tangent{};
  qw::GetPlaneStrainOutputFrom3D(stress.data(), tangent.data(), full.data(), c.data(), nullptr);
  EXPECT_EQ(stress, (std::array<Real, 4>{1, 2, 3, 4}));
  EXPECT_EQ(tangent[5], 11.0);
}
