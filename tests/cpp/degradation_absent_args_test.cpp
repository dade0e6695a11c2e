// What the degradation routines do when a library caller leaves an optional
// argument out (Python always passes one).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "failure/damage_evolution.hpp"
#include "failure/damage_stiffness.hpp"
#include "failure/degradation_factors.hpp"
#include "failure/sudden_degradation.hpp"

using qw::Int;
using qw::Logical;
using qw::Real;

// C is prefilled with 7, and each pass leaves out one of the moduli, Poisson ratio and effort
// arrays. The test expects every entry of C to be written as zero while the weights still come
// out. Only the call with all three arrays gives a nonzero stiffness.
TEST(DegradationAbsentArgs, DegradationFromModesWithoutModuliLeavesTheStiffnessZero) {
  const std::array<Real, 9> d_modes = {1, 0, 0, 0, 0, 0, 0, 0, 0};
  const std::array<Real, 9> moduli = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  const std::array<Real, 3> vnu = {0.3, 0.3, 0.3}, effort = {1, 1, 1};
  std::array<Real, 9> w{};
  std::array<Real, 36> c{};
  const Logical sum = 1;
  for (int absent = 0; absent < 3; ++absent) {
    // Refilled each pass, so a zero can only come from that pass's call.
    c.fill(7.0);
    qw::DegradationFromModes(d_modes.data(), w.data(), &sum, c.data(), absent == 0 ? nullptr : moduli.data(),
                             absent == 1 ? nullptr : vnu.data(), absent == 2 ? nullptr : effort.data());
    EXPECT_TRUE(std::all_of(c.begin(), c.end(), [](Real x) { return x == 0.0; }));
    EXPECT_EQ(w[0], 1.0);
    // The weights 1 and 0.5 are expected whichever of the three arrays is absent.
    EXPECT_EQ(w[1], 0.5);
  }
  qw::DegradationFromModes(d_modes.data(), w.data(), &sum, c.data(), moduli.data(), vnu.data(), effort.data());
  EXPECT_GT(c[7], 0.0);   // C22; direction 1 is fully damaged
}

// Leaving the last argument of KolvarDegradation out still gives 0.3 as the first factor when
// dds(1) is 1. For the Nye matrix, the absent flag puts degrf(7) at (3,1) and degrf(6) at (6,6).
TEST(DegradationAbsentArgs, KolvarDefaultsAndNyeMatrixDefault) {
  std::array<Real, 10> dds{};
  dds[0] = 1.0;
  std::array<Real, 9> d{};
  const Real rdisc = 1.0;
  const Int model = 1;
  const Logical tape = 1;
  qw::KolvarDegradation(d.data(), dds.data(), &rdisc, &model, &tape, nullptr);
  EXPECT_EQ(d[0], 0.3);

  const std::array<Real, 9> degrf = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::array<Real, 36> m{};
  const Int ntens = 6;
  qw::GetNyeDegradationMatrix(m.data(), degrf.data(), &ntens, nullptr);
  EXPECT_EQ(m[2], 7.0);    // (3,1): through-thickness entries as with psflag 1
  EXPECT_EQ(m[35], 6.0);
}

// Both index outputs alias g. With nm given, the call scales E1 by degrfac to 14e3 and leaves g at
// 1. With nm absent, g stays 0 and E2 is unchanged.
TEST(DegradationAbsentArgs, SuddenDegradationWithoutModeIndicesAndSharedIndex) {
  std::array<Real, 9> pe = {140e3, 10e3, 10e3, 5e3, 5e3, 3.5e3, 0.3, 0.3, 0.45};
  std::array<Real, 9> ps = {1500, -1200, 50, -200, 50, -200, 70, 70, 40};
  auto degpe = pe, degps = ps;
  std::array<Real, 6> de{};
  std::array<Real, 9> df{};
  de.fill(1.0);
  df.fill(1.0);
  const std::array<Real, 2> ttol = {1.0, 1.0};
  const Real degrfac = 0.1;
  // One variable for both indices: only the fibre check sees it above the
  // threshold... and the matrix check reads its value on entry, which is below.
  const std::array<Real, 6> nm = {2.0, -1, -1, -1, -1, -1};
  Real g = 0.0;
  qw::SuddenDegradation(degpe.data(), degps.data(), pe.data(), ps.data(), de.data(), df.data(), &g, &g, ttol.data(),
                        &degrfac, nm.data());
  EXPECT_EQ(g, 1.0);
  EXPECT_DOUBLE_EQ(degpe[0], 0.1 * pe[0]);

  // Reset so the second call starts from the undegraded constants.
  degpe = pe;
  g = 0.0;
  qw::SuddenDegradation(degpe.data(), degps.data(), pe.data(), ps.data(), de.data(), df.data(), &g, &g, ttol.data(),
                        &degrfac, nullptr);
  EXPECT_EQ(g, 0.0);
  EXPECT_EQ(degpe[1], pe[1]);
}

// An absent stiffness ratio must give exactly the value that a ratio of zero gives.
TEST(DegradationAbsentArgs, GrowthThresholdWithoutStiffnessRatio) {
  const Real eps_c = 0.004, gic = 0.3, a11 = 2.0e5, zero = 0.0;
  EXPECT_EQ(qw::DGStrainRhead(&eps_c, &gic, &a11, nullptr), qw::DGStrainRhead(&eps_c, &gic, &a11, &zero));
}
