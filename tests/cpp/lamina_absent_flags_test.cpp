// Absent optional flags of the ply routines, as library callers pass them
// (the Python face always passes a value).
#include <gtest/gtest.h>

#include <array>

#include "mechanics/lamina_stiffness.hpp"
#include "mechanics/stress_rotation.hpp"

using qw::Int;
using qw::Real;

namespace {

// Nine ply constants shared by the stiffness and compliance calls; the tests mostly compare paired
// calls, so few expected values depend on them directly.
constexpr std::array<Real, 9> kPly = {148e9, 9.65e9, 9.65e9, 0.3, 0.3, 0.45, 4.55e9, 4.55e9, 3.3e9};

}  // namespace

// A null plane-stress flag must give the same 6x6 matrix as flag 1, while flag 0 leaves the
// through-thickness term at zero.
TEST(LaminaAbsentFlags, AbsentPlaneStressFlagSelectsThe3DTerms) {
  const Int ntens = 6, plane = 0, other = 1;
  std::array<Real, 36> absent{}, given3d{}, plane_stress{};
  qw::GetNyeStiffnessMatrix(absent.data(), kPly.data(), &ntens, nullptr);
  qw::GetNyeStiffnessMatrix(given3d.data(), kPly.data(), &ntens, &other);
  qw::GetNyeStiffnessMatrix(plane_stress.data(), kPly.data(), &ntens, &plane);
  EXPECT_EQ(absent, given3d);
  // Index 14 is row 3, column 3 of the column-major 6x6 array: 2 + 6*2 = 14.
  EXPECT_GT(absent[14], 0.0);        // C33
  EXPECT_EQ(plane_stress[14], 0.0);

  std::array<Real, 36> s_absent{}, s_given{};
  qw::GetNyeComplianceMatrix(s_absent.data(), kPly.data(), &ntens, nullptr);
  qw::GetNyeComplianceMatrix(s_given.data(), kPly.data(), &ntens, &other);
  EXPECT_EQ(s_absent, s_given);
}

TEST(LaminaAbsentFlags, AbsentUnsymmFlagSymmetrisesAFullMatrix) {
  std::array<Real, 36> full{};
  // Entry i + 6*j holds 1 + k, so full[1] = 2 and its mirror full[6] = 7 differ, and symmetrising
  // must change them.
  for (int k = 0; k < 36; ++k) full[k] = 1.0 + k;  // unsymmetric
  const Int ntens = 6, nprops = 36, stiffness = 1;
  const qw::Logical keep = 1;
  std::array<Real, 36> absent{}, kept{};
  qw::GetGeneralizedNyeOnAxisSC(absent.data(), full.data(), &ntens, &nprops, &stiffness, nullptr, nullptr, nullptr);
  qw::GetGeneralizedNyeOnAxisSC(kept.data(), full.data(), &ntens, &nprops, &stiffness, nullptr, nullptr, &keep);
  EXPECT_EQ(kept, full);
  // With no keep flag each entry becomes the mean of itself and its transpose, e.g. (2 + 7) / 2 =
  // 4.5 at both [1] and [6].
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) EXPECT_EQ(absent[i + 6 * j], (full[i + 6 * j] + full[j + 6 * i]) / 2);
}

TEST(LaminaAbsentFlags, AbsentFaceFlagTakesTheThirdFace) {
  const Real theta = 0.4, n[3] = {0.0, 0.6, 0.8};
  const Real s[6] = {10, -3, 5, 2, -1, 4};
  const Int face3 = 3;
  std::array<Real, 3> absent{}, given{};
  // The six stress components go in as separate pointers; a null face flag must reproduce face 3
  // exactly.
  qw::GetTVectorFromArbitraryRotation(absent.data(), &theta, n, &s[0], &s[1], &s[2], &s[3], &s[4], &s[5], nullptr);
  qw::GetTVectorFromArbitraryRotation(given.data(), &theta, n, &s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &face3);
  EXPECT_EQ(absent, given);
}
