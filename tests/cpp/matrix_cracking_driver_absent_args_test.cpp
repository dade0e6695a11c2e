/*
 * Checks how MatrixCracking treats two optional arguments for one ply, with fixed stress,
 * strengths, elastic constants and zero angle. Each test runs the same ply twice through CrackPly,
 * once giving the argument and once passing null, and compares the outputs. A null end marker must
 * act as the largest double in the property list, and a null fracture-angle pointer must leave
 * both failure results unchanged.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/native.hpp"
#include "failure/matrix_cracking_driver.hpp"

using qw::Int;
using qw::Real;

namespace {

// One ply of one section: CFRP strengths and constants, a failing transverse state.
const Real kStress[6] = {600.0, -500.0, 40.0, 90.0, -70.0, 110.0};
const Real kStrengths[10] = {2000.0, 50.0, 45.0, 1200.0, 200.0, 190.0, 70.0, 72.0, 60.0, 80.0};
const Real kElastic[9] = {140e3, 10e3, 9.5e3, 0.3, 0.31, 0.45, 5e3, 4.8e3, 3.5e3};
const Real kAngle[1] = {0.0};

struct Result {
  Real fmc, rmc;
};

// All counts are 1 and nprops is the list length; both outputs start at -1 so an unwritten one
// shows.
Result CrackPly(Int mcflag, const std::vector<Real>& pdprops, Real* outtheta, const Real* defreal) {
  const Int one = 1, nprops = static_cast<Int>(pdprops.size());
  Result r{-1.0, -1.0};
  qw::MatrixCracking(&r.fmc, &r.rmc, kStress, kElastic, kStrengths, pdprops.data(), kAngle, &one, &one, &one, &one,
                     &nprops, &mcflag, outtheta, defreal);
  return r;
}

}  // namespace

TEST(MatrixCrackingDriver, AbsentEndMarkerIsTheLargestDouble) {
  const Real huge = qw::kHuge;
  const std::vector<Real> list = {10.0, 0.0, qw::kHuge, 3.0};
  Real with = -1.0, without = -1.0;
  const Result given = CrackPly(9, list, &with, &huge);
  const Result absent = CrackPly(9, list, &without, nullptr);
  EXPECT_EQ(given.rmc, absent.rmc);
  EXPECT_EQ(with, without);
  EXPECT_GE(absent.rmc, 1.0);
  EXPECT_GT(without, 0.0);
}

TEST(MatrixCrackingDriver, AbsentFractureAngleIsNotWritten) {
  const std::vector<Real> list = {53.0};
  Real theta = -1.0;
  const Result asked = CrackPly(4, list, &theta, nullptr);
  const Result silent = CrackPly(4, list, nullptr, nullptr);
  EXPECT_EQ(asked.fmc, 1.0);
  EXPECT_EQ(theta, 0.9250245035569946);
  EXPECT_EQ(silent.fmc, asked.fmc);
  EXPECT_EQ(silent.rmc, asked.rmc);
}
