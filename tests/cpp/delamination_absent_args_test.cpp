// Absent optional arguments of the delamination energy, growth and allowable
// routines: the library's own callers leave them out, the host never does.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/error_record.hpp"
#include "delamination/delamination_growth.hpp"
#include "delamination/energy_release_rate.hpp"
#include "delamination/nogrowth_allowables.hpp"
#include "delamination/strip_forces.hpp"

using qw::Int;
using qw::Logical;
using qw::Real;

namespace {

// A quasi-isotropic carbon/epoxy stack: constants, Gc, Paris exponent and coefficient.
const Real kProps[12] = {140e3, 10e3, 10e3, 0.3, 0.3, 0.45, 5e3, 5e3, 3.5e3, 0.3, 2.0, 1e-3};
// Eight ply angles, symmetric about the mid-plane and with each +45 paired by a -45.
const Real kLayup[8] = {0, 45, -45, 90, 90, -45, 45, 0};
// At 0.125 per ply the eight plies make a laminate 1.0 thick.
const Real kTply = 0.125, kLength = 150.0, kWidth = 100.0, kNoOffset = 0.0;
// Counts that must match kLayup, kProps and the six entries of each dof array.
const Int kPlies = 8, kNprops = 12, kNdof = 6;

}  // namespace

// All three optional arguments are left out. The first row of each result column then holds the
// cycle count, stepping by 3 up to 33 for a total of 35.
TEST(DelaminationAbsentArguments, TensionGrowthStepsATenthOfTheCycles) {
  const Real dof[6] = {0.004, 0, 0, 0, 0, 0};
  const Real dmgwidth = 20.0, dmglength = 30.0, crack = 2.0;
  const Int ncrack = 2, total = 35;
  // Filled with -1, so the zero expected in the last column shows that the routine writes it.
  std::vector<Real> results(13 * qw::kTensionColumns, -1.0);
  qw::delaTension(kLayup, &kTply, dof, &ncrack, kProps, &kLength, &kWidth, &kNoOffset, results.data(), &dmgwidth,
                  &dmglength, &crack, &total, &kPlies, &kNprops, &kNdof, nullptr, nullptr, nullptr);
  // Columns are 13 entries apart, so results[13 * c] is row 1 of column c + 1.
  for (Int c = 0; c <= 11; ++c) EXPECT_EQ(results[13 * c], 3.0 * c) << "column " << c + 1;
  EXPECT_EQ(results[13 * 12 + 3], 0.0);  // nothing past cycle 33
  EXPECT_EQ(results[9], 1.0);            // onset (1/G1)^0 without onset parameters
}

// Leaving the first optional argument out must equal passing a cycle step of 1. Four columns cover
// cycles 0 to 3, and the last column starts at 3.
TEST(DelaminationAbsentArguments, CompressionGrowthStepsOneCycle) {
  const Real dof[6] = {-0.004, 0, 0, 0, 0, 0};
  const Real dmgwidth = 20.0, dmglength = 30.0;
  const Int interface = 6, total = 3, one = 1;
  std::vector<Real> absent(13 * 4), given(13 * 4);
  qw::DelaCompGrowth(kLayup, &kTply, dof, &interface, kProps, &kLength, &kWidth, &kNoOffset, absent.data(),
                     &dmgwidth, &dmglength, &total, &kPlies, &kNprops, &kNdof, nullptr, nullptr, nullptr);
  qw::DelaCompGrowth(kLayup, &kTply, dof, &interface, kProps, &kLength, &kWidth, &kNoOffset, given.data(),
                     &dmgwidth, &dmglength, &total, &kPlies, &kNprops, &kNdof, &one, nullptr, nullptr);
  EXPECT_EQ(absent, given);
  EXPECT_EQ(absent[13 * 3], 3.0);
}

TEST(DelaminationAbsentArguments, CompressionGrowthStepIsATenThousandthOfTheHalfSize) {
  // A square delamination: the length and width steps left out are both a ten-thousandth of its half side.
  const Real dof[6] = {-0.004, 0, 0, 0, 0, 0};
  // The half side is 10, so the step passed explicitly is kDefaultStepFraction times 10, used for
  // both length and width.
  const Real side = 20.0, increment = qw::kDefaultStepFraction * (side / 2.0);
  const Int interface = 6, total = 1;
  std::vector<Real> absent(13 * 2), given(13 * 2);
  qw::DelaCompGrowth(kLayup, &kTply, dof, &interface, kProps, &kLength, &kWidth, &kNoOffset, absent.data(), &side,
                     &side, &total, &kPlies, &kNprops, &kNdof, nullptr, nullptr, nullptr);
  qw::DelaCompGrowth(kLayup, &kTply, dof, &interface, kProps, &kLength, &kWidth, &kNoOffset, given.data(), &side,
                     &side, &total, &kPlies, &kNprops, &kNdof, nullptr, nullptr, &increment);
  EXPECT_EQ(absent, given);
  // Row 9 of the second column must be positive, so the two runs are not equal merely by being
  // empty.
  EXPECT_GT(absent[13 + 8], 0.0);
}

// Five optional arguments are left out and compared against 0, the two default steps, 1 and 0
// passed explicitly. All four outputs must match exactly.
TEST(DelaminationAbsentArguments, EnergyReleaseRateStepsATenThousandthOfTheHalfSizes) {
  // One isotropic layer split into two equal halves.
  const Real e = 70e3, nu = 0.3, t = 0.5, q = e / (1 - nu * nu);
  std::array<Real, 36> abd{};
  std::array<Real, 72> abdsub{};
  std::array<Real, 18> forces{};
  const Real dof[6] = {-0.01, 0, 0, 0, 0, 0};
  // Each half is t / 2 thick, so its extensional stiffness is q t / 2 and its bending stiffness is
  // q (t / 2)^3 / 12 = q t^3 / 96.
  const Real a11 = q * t, d11 = q * t * t * t / 12, half11 = q * t / 2, halfd11 = q * t * t * t / 96;
  // Column-major 6 by 6 storage, index i + 6 j: entries 0, 7 and 14 are A11, A22 and A66, with A66
  // the isotropic shear value A11 (1 - nu) / 2.
  abd[0] = a11, abd[7] = a11, abd[14] = a11 * (1 - nu) / 2;
  abd[21] = d11, abd[28] = d11, abd[35] = d11 * (1 - nu) / 2;
  abd[1] = abd[6] = nu * a11, abd[22] = abd[27] = nu * d11;
  for (int k = 0; k < 2; ++k) {  // abdsub(k, i, j) at k + 2 (i - 1) + 12 (j - 1)
    auto at = [&](int i, int j) -> Real& { return abdsub[k + 2 * (i - 1) + 12 * (j - 1)]; };
    at(1, 1) = at(2, 2) = half11, at(3, 3) = half11 * (1 - nu) / 2, at(1, 2) = at(2, 1) = nu * half11;
    at(4, 4) = at(5, 5) = halfd11, at(6, 6) = halfd11 * (1 - nu) / 2, at(4, 5) = at(5, 4) = nu * halfd11;
  }
  // forcecases(c, j) at c + 3 (j - 1): the axial and transverse forces of the strain.
  forces[0] = a11 * dof[0], forces[1] = forces[2] = half11 * dof[0];
  // The second column carries the transverse force, nu times the axial one, for the whole layer
  // and for each half.
  forces[3] = nu * a11 * dof[0], forces[4] = forces[5] = nu * half11 * dof[0];

  const Real a = 15.0, b = 10.0, w = 100.0, l = 150.0, unused = 0.0, zero = 0.0, one = 1.0;
  // The explicit steps are kDefaultStepFraction times a = 15 and b = 10.
  const Real da = qw::kDefaultStepFraction * a, db = qw::kDefaultStepFraction * b;
  Real absent[4], given[4];
  qw::EnergyReleaseRate(dof, abd.data(), abdsub.data(), &a, &b, &w, &l, &unused, forces.data(), &absent[0],
                        &absent[1], &absent[2], &absent[3], nullptr, nullptr, nullptr, nullptr, nullptr);
  qw::EnergyReleaseRate(dof, abd.data(), abdsub.data(), &a, &b, &w, &l, &unused, forces.data(), &given[0],
                        &given[1], &given[2], &given[3], &zero, &da, &db, &one, &zero);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(absent[i], given[i]);
  EXPECT_GT(absent[0], 0.0);
}

// Leaving both trailing arguments of EnergySublaminat out must equal passing 1 and 0. Both calls
// must give the same energy and force, and the first must set its logical output.
TEST(DelaminationAbsentArguments, SublaminateAndTransferWithoutPostBucklingStiffness) {
  std::array<Real, 36> k{};
  // Diagonal stiffness: 1000 on the first three entries, 10 on the last three.
  for (int i = 0; i < 6; ++i) k[7 * i] = i < 3 ? 1000.0 : 10.0;
  const Real dof[6] = {-0.5, 0, 0, 0, 0, 0}, forces[6] = {-500.0, 0, 0, 0, 0, 0};
  const Real a = 5.0, b = 2.0, one = 1.0, zero = 0.0;
  Real e1, n1, e2, n2;
  Logical s1, s2;
  qw::EnergySublaminat(k.data(), dof, &a, &b, forces, &e1, &n1, &s1, nullptr, nullptr);
  qw::EnergySublaminat(k.data(), dof, &a, &b, forces, &e2, &n2, &s2, &one, &zero);
  EXPECT_EQ(s1, 1);
  EXPECT_EQ(e1, e2);
  EXPECT_EQ(n1, n2);

  // Sublaminate 1 buckled at -3 of its share -4: it takes no share of the shed force.
  std::array<Real, 72> sub{};
  // Only the (1,1) entries of the two sublaminate matrices are set, to 400 and 600.
  sub[0] = 400.0, sub[1] = 600.0;
  // First force case: -10 in total, split -4 and -6 between the two sublaminates.
  const Real cases[18] = {-10.0, -4.0, -6.0};
  const Real nsub1 = -3.0, nsub2 = -6.0, strip = 4.0, damaged = 2.0, width = 10.0;
  Real out_absent[7], out_given[7];
  qw::ForceTransfer(k.data(), sub.data(), cases, &nsub1, &nsub2, &width, &strip, &strip, &damaged, &width, &zero,
                    &out_absent[0], &out_absent[1], &out_absent[2], &out_absent[3], &out_absent[4], &out_absent[5],
                    &out_absent[6], nullptr);
  qw::ForceTransfer(k.data(), sub.data(), cases, &nsub1, &nsub2, &width, &strip, &strip, &damaged, &width, &zero,
                    &out_given[0], &out_given[1], &out_given[2], &out_given[3], &out_given[4], &out_given[5],
                    &out_given[6], &zero);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(out_absent[i], out_given[i]);
  // The third output must equal nsub1, -3.
  EXPECT_EQ(out_absent[2], nsub1);
}

// Leaving out the step and the static life must give the same positive governing allowable as
// passing 0.001 and 1.0. A single crack of 1.0 sits at the first interface, sized 20 by 20.
TEST(DelaminationAbsentArguments, TensionAllowableStepsUpward) {
  const Real cracks[8] = {1.0, 0, 0, 0, 0, 0, 0, 0};
  const Real sizes[2] = {20.0, 20.0};
  const Int ninter = 1;
  Real perply_absent[8] = {}, perply_given[8] = {}, force_absent[8] = {}, force_given[8] = {};
  Real governing_absent, governing_given;
  const Real step = 0.001, static_life = 1.0;
  qw::Find_Allowable_nogrowth_tension(kLayup, &kTply, &kNoOffset, &kLength, &kWidth, kProps, cracks, sizes, &kPlies,
                                      &kNprops, &ninter, perply_absent, &governing_absent, force_absent, nullptr,
                                      nullptr);
  qw::Find_Allowable_nogrowth_tension(kLayup, &kTply, &kNoOffset, &kLength, &kWidth, kProps, cracks, sizes, &kPlies,
                                      &kNprops, &ninter, perply_given, &governing_given, force_given, &step,
                                      &static_life);
  EXPECT_EQ(governing_absent, governing_given);
  EXPECT_GT(governing_absent, 0.0);
}
