#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "core/error_record.hpp"
#include "core/records/error.hpp"
#include "delamination/ellipse_growth_analysis.hpp"

using qw::Int;
using qw::Real;

namespace {

// A thin cross-ply sublaminate (plies 3..4) on a four-ply laminate, carbon/epoxy in N and mm.
struct GrowthCase {
  std::array<Real, 36> plyelastic{};
  std::array<Real, 4> orientation{0.0, 90.0, 0.0, 90.0};
  std::array<Real, 4> thickness{0.125, 0.125, 0.125, 0.125};
  std::array<Real, 3> delamination{10.0, 10.0, 0.0};
  std::array<Int, 2> sublamstack{3, 4};
  std::array<Real, 2> limstrain{0.0, 0.01};
  std::array<Real, 3> relstrain{-1.0, 0.0, 0.0};
  std::array<Real, 6> mode{1.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  Real epsbucklin = 0.002, kmd = 1.0e4, gamma = 1.0e9, width = 100.0, radius = 40.0;
  Int ninc = 20, nprec = 8, nplies = 4;
  Real success = 99.0;
  std::array<Real, 3> strains{9.0, 9.0, 9.0};

  GrowthCase() {
    const Real ply[9] = {148e3, 9.65e3, 9.65e3, 0.3, 0.3, 0.45, 4.55e3, 4.55e3, 3.33e3};
    for (int k = 0; k < 4; ++k)
      for (int i = 0; i < 9; ++i) plyelastic[9 * k + i] = ply[i];
  }

  void Run() {
    qw::DelaminationGrowthFromBuckling(&success, strains.data(), &epsbucklin, mode.data(), limstrain.data(),
                                       relstrain.data(), plyelastic.data(), orientation.data(), thickness.data(),
                                       delamination.data(), sublamstack.data(), &kmd, &gamma, &width, &radius,
                                       &ninc, &nprec, &nplies);
  }
};

class Dg8Growth : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    Int reset = 0;
    const qw::Logical yes = 1;
    qw::rsxerr(&reset, &yes);
  }
  static Int Level() { return qw::errorhandling::errstat; }
  // The recorded message without its trailing blanks.
  static std::string Message() {
    std::string m(qw::errorhandling::errstring, 80);
    return m.substr(0, m.find_last_not_of(' ') + 1);
  }
  // Input refused before any step: no success, no strains, the error recorded.
  static void ExpectRefused(GrowthCase& c) {
    Reset();
    c.Run();
    EXPECT_EQ(c.success, 0.0);
    EXPECT_EQ(c.strains, (std::array<Real, 3>{0.0, 0.0, 0.0}));
    EXPECT_EQ(Level(), qw::kError);
  }
};

}  // namespace

TEST_F(Dg8Growth, EndStrainNotAboveTheStartIsRefusedBeforeAnyStep) {
  // No load step would be made, and nothing of the load reported.
  for (std::array<Real, 2> limstrain : {std::array<Real, 2>{0.01, 0.01}, {0.01, 0.005}}) {
    GrowthCase c;
    c.limstrain = limstrain;
    c.relstrain = {-0.5, 0.0, 0.0};
    ExpectRefused(c);
    EXPECT_EQ(Message(), "Error: Eps_End not above Eps_Start in DelaminationGrowthAnalysis!");
  }
}

TEST_F(Dg8Growth, NoBucklingAsTheStrainRisesIsRefusedBeforeAnyStep) {
  // A sublaminate that buckles under no positive multiple of relstrain, as under tension.
  GrowthCase c;
  c.epsbucklin = 0.0;
  c.mode = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  ExpectRefused(c);
  EXPECT_EQ(Message(), "Error: The load does not run towards buckling in DelaminationGrowthAnalysis!");
}

TEST_F(Dg8Growth, SublaminateOutsideTheLaminateIsRefusedWithZeroResults) {
  for (std::array<Int, 2> stack : {std::array<Int, 2>{0, 2}, {3, 5}, {3, 2}}) {
    GrowthCase c;
    c.sublamstack = stack;
    ExpectRefused(c);
  }
}

TEST_F(Dg8Growth, IncrementCountBelowOneIsRefusedBeforeAnyStep) {
  for (Int ninc : {0, -4}) {
    GrowthCase c;
    c.ninc = ninc;
    ExpectRefused(c);
  }
}

TEST_F(Dg8Growth, CompressedSublaminateBucklesWithoutGrowthBelowTheCriticalRate) {
  GrowthCase c;
  c.Run();
  EXPECT_EQ(c.success, 1.0);
  EXPECT_EQ(c.strains[0], -c.epsbucklin);
  // The nonlinear path shows buckling from the sixth step on, above the linear estimate here.
  EXPECT_LE(c.strains[1], -5 * 0.01 / c.ninc);
  EXPECT_EQ(c.strains[2], 0.0);
  EXPECT_EQ(Level(), 0);
}

TEST_F(Dg8Growth, GrowthEndsAtTheSizeLimitWithSuccess) {
  GrowthCase c;
  c.gamma = -1.0;                   // every rate exceeds it: growth at the first step
  c.radius = 10.005;                // a single growth step (factor 1.001) passes the limit
  c.Run();
  EXPECT_EQ(c.success, 1.0);
  EXPECT_EQ(c.strains[1], 0.0);
  EXPECT_EQ(Level(), 0);
}

TEST_F(Dg8Growth, GrowthStartsAfterBucklingAndEndsAtTheWidth) {
  GrowthCase c;
  c.gamma = 0.2;
  c.width = 21.0;
  c.limstrain = {0.0, 0.02};
  c.ninc = 40;
  c.Run();
  EXPECT_EQ(c.success, 1.0);
  EXPECT_LT(c.strains[1], 0.0);
  EXPECT_LT(c.strains[2], c.strains[1]);   // growth after buckling (compressive strains)
  EXPECT_EQ(Level(), 0);
}

TEST_F(Dg8Growth, NotANumberStateIsNoConvergence) {
  GrowthCase c;
  c.delamination = {0.0, 10.0, 0.0};   // a zero semi-axis: the energies are not numbers
  c.ninc = 2;
  c.Run();
  EXPECT_EQ(c.success, -1.0);
  EXPECT_EQ(Level(), qw::kError);
  EXPECT_STREQ(std::string(qw::errorhandling::errstring, 80).c_str(),
               "Error: No convergence in load increment iteration! Error after 150 iterations. T");
}
