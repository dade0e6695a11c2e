// Absent optional arguments of the failure criteria: the library's own rules
// for callers inside the library (the host always passes every argument).
#include <gtest/gtest.h>

#include <cmath>

#include "failure/delamination_criteria.hpp"
#include "failure/matrix_action_plane.hpp"
#include "failure/matrix_bahei.hpp"
#include "failure/matrix_cuntze.hpp"
#include "failure/matrix_larc.hpp"

using qw::Int;
using qw::Real;

namespace {
// yt also serves as the applied transverse stress, so several ratios come out exactly 1.
const Real yt = 50.0, yc = 200.0, sl = 80.0, st = 60.0, xt = 1500.0, xc = 1200.0;
const Real zero = 0.0;
}  // namespace

TEST(FailureAbsentArguments, SPC3DScansByTwoDegreesWithTheTensileShearStrengths) {
  // Transverse tension: 2-degree steps from 2 degrees reach the transverse plane.
  const Real s22 = yt;
  Real rmc = 0.0, given = 0.0;
  qw::MCrckSPC3D(&rmc, &s22, &zero, &zero, &zero, &zero, &xt, &xc, &yt, &yc, &yt, &yc, &sl, &sl, &st, nullptr,
                 nullptr, nullptr, nullptr, nullptr, nullptr);
  // A transverse stress equal to yt puts the ratio at exactly 1.
  EXPECT_NEAR(rmc, 1.0, 1e-12);
  // A step of 2 is what a null step stands for, so both calls must agree bit for bit.
  const Real two = 2.0;
  qw::MCrckSPC3D(&given, &s22, &zero, &zero, &zero, &zero, &xt, &xc, &yt, &yc, &yt, &yc, &sl, &sl, &st, nullptr,
                 nullptr, nullptr, &two, nullptr, nullptr);
  EXPECT_EQ(rmc, given);
  // Compression with shear: the compressive shear strengths are the tensile ones.
  const Real c22 = -150.0, c12 = 40.0, xcs[3] = {sl, sl, st};
  qw::MCrckSPC3D(&rmc, &c22, &zero, &c12, &zero, &zero, &xt, &xc, &yt, &yc, &yt, &yc, &sl, &sl, &st, nullptr,
                 nullptr, nullptr, nullptr, nullptr, nullptr);
  // xcs lists sl, sl, st, the tensile shear strengths already passed, which is what a null xcs
  // stands for.
  qw::MCrckSPC3D(&given, &c22, &zero, &c12, &zero, &zero, &xt, &xc, &yt, &yc, &yt, &yc, &sl, &sl, &st, xcs,
                 nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(rmc, given);
}

TEST(FailureAbsentArguments, SearchingCriteriaUseTheirDefaults) {
  // The given calls spell out what the null ones stand for: step 5, scan flag 0, Puck's parameters
  // in gp and LaRC05's start angle 53.
  const Real s22 = -1.2 * yc, a0 = 53.0, step = 5.0;
  const Int scan = 0;
  const Real gp[4] = {0.3, 0.2, 0.15, 0.15};
  Real absent = 0.0, given = 0.0, theta = -1.0;
  Int tcflag = 0;
  qw::MCrckPuck(&absent, &s22, &zero, &zero, &zero, &zero, &yt, &yc, &sl, nullptr, nullptr, nullptr, nullptr,
                nullptr);
  // Puck also writes the fracture angle into theta and a flag into tcflag, which the test expects
  // to be -1 here.
  qw::MCrckPuck(&given, &s22, &zero, &zero, &zero, &zero, &yt, &yc, &sl, &theta, gp, &step, &scan, &tcflag);
  EXPECT_EQ(absent, given);
  EXPECT_GE(theta, 0.0);
  EXPECT_EQ(tcflag, -1);

  qw::MCrckLaRC05(&absent, &s22, &zero, &zero, &zero, &zero, &yt, &yc, &sl, nullptr, nullptr, nullptr, nullptr);
  qw::MCrckLaRC05(&given, &s22, &zero, &zero, &zero, &zero, &yt, &yc, &sl, &a0, nullptr, &step, &scan);
  EXPECT_EQ(absent, given);

  const Real vdi[4] = {0.3, 0.3, 0.25, 0.25}, wp[2] = {0.5, 0.5}, s11 = 500.0;
  // VDI 2014 with null parameters must match vdi, wp, step 5 and scan 0.
  qw::MCrckVDI2014(&absent, &s11, &s22, &zero, &zero, &zero, &zero, &xt, &xc, &yt, &yc, &sl, nullptr, nullptr,
                   nullptr, nullptr, nullptr);
  qw::MCrckVDI2014(&given, &s11, &s22, &zero, &zero, &zero, &zero, &xt, &xc, &yt, &yc, &sl, nullptr, vdi, wp, &step,
                   &scan);
  EXPECT_EQ(absent, given);
}

TEST(FailureAbsentArguments, LaRC04WithoutToughnessUsesTheSinglePrecisionRatio) {
  const Real s22 = 30.0, e11 = 140e3, e22 = 9e3, g12 = 5000.0, nu12 = 0.3;
  Real rmc = 0.0;
  qw::MCrckLaRC04(&rmc, &zero, &s22, &zero, &zero, &zero, &zero, &xt, &xc, &yt, &yc, &sl, &e11, &e22, &g12, &nu12,
                  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  // The ratio mixes linear and quadratic terms with g = 0.35 rounded to single precision: r =
  // 30/50 = 0.6 gives about 0.65*0.6 + 0.35*0.36 = 0.516.
  const Real g = static_cast<Real>(0.35f), r = s22 / yt;
  EXPECT_DOUBLE_EQ(rmc, (1.0 - g) * r + g * r * r);
}

TEST(FailureAbsentArguments, BaheiWithoutCountOrInterface) {
  const Real v[6] = {0.0, 60.0, 0.0, 0.0, 0.0, 0.0}, xn = 60.0, xs = 50.0;
  Real rmc = 0.0;
  qw::MCrckBahei(&rmc, v, &xn, &xs, nullptr, nullptr, nullptr);
  // Normal stress equal to xn with no shear gives a ratio of 1 when count and interface are both
  // null.
  EXPECT_DOUBLE_EQ(rmc, 1.0);
}

TEST(FailureAbsentArguments, CuntzeAndDelaminationDefaults) {
  const Real s22 = -yc;
  Real rmc = 0.0;
  qw::MCrckCuntze2012(&rmc, &s22, &zero, &zero, &zero, &zero, &yt, &yc, &sl, nullptr, nullptr);
  // Pure compression at yc gives 1 in both Cuntze versions with null optionals.
  EXPECT_DOUBLE_EQ(rmc, 1.0);
  qw::MCrckCuntze2004(&rmc, &s22, &zero, &zero, &zero, &zero, &yt, &yc, &sl, &sl, nullptr, nullptr);
  EXPECT_DOUBLE_EQ(rmc, 1.0);

  const Real half = 0.5 * yt, ilss = 70.0, halfshear = 0.5 * ilss;
  Real rdel = 0.0;
  qw::DelChoiChang(&rdel, &half, &halfshear, &halfshear, &yt, &yc, &ilss, &ilss, nullptr);
  // Normal stress is half of yt and each shear half the interlaminar strength; the expected ratio
  // is the square root of 1.35.
  EXPECT_DOUBLE_EQ(rdel, std::sqrt(1.8 * 0.75));
  const Real s33 = 40.0;
  qw::DelPuck(&rdel, &s33, &zero, &zero, &yt, &yc, &ilss, nullptr);
  // Tensile normal stress alone gives s33/yt = 40/50 = 0.8.
  EXPECT_DOUBLE_EQ(rdel, s33 / yt);
}
