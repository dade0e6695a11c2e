// The branches for absent optional arguments serve only callers inside the
// library (the host always passes every argument), so they are tested here.
#include <gtest/gtest.h>

#include <cmath>

#include "numerics/coordinates.hpp"
#include "numerics/shapes.hpp"
#include "numerics/signal.hpp"
#include "numerics/smooth_curves.hpp"
#include "numerics/tensor_transform.hpp"

using qw::Int;
using qw::Real;

TEST(AbsentArguments, TensorRotationTurnsAboutTheFirstAxis) {
  const Real a[9] = {1, 0, 0, 0, 2, 0, 0, 0, 3};
  const Real angle = std::acos(-1.0) / 2;
  Real out[9];
  // With the last argument null, a right-angle turn of diag(1, 2, 3) swaps its second and third
  // diagonal entries.
  qw::TensorRotation2nd(a, out, &angle, nullptr);
  EXPECT_NEAR(out[4], 3.0, 1e-15);
  EXPECT_NEAR(out[8], 2.0, 1e-15);
}

TEST(AbsentArguments, PointsAndPlanesUseTheOrigin) {
  const Real u[3] = {1, 0, 0}, v[3] = {0, 1, 0}, p[3] = {1, 2, 3};
  Real ppro[3];
  // Projecting (1, 2, 3) onto the plane of the x and y axes through the origin leaves no z part.
  qw::CoordinateProjection(u, v, p, ppro, nullptr);
  EXPECT_EQ(ppro[2], 0.0);

  const Real origin_point[3] = {0, 0, 5};
  Real polar[3];
  const Int n = 3;
  qw::PolarTransformation(origin_point, polar, &n, nullptr);
  EXPECT_EQ(polar[1], 0.0);

  const Real x = 1.0, y = 0.0, ha = 2.0, hb = 1.0;
  // With no centre, the point (1, 0) with half sides 2 and 1 gives 0.25 for Ellipse and 0.5 for
  // Rectangle.
  EXPECT_EQ(qw::Ellipse(&x, &y, &ha, &hb, nullptr), 0.25);
  EXPECT_EQ(qw::Rectangle(&x, &y, &ha, &hb, nullptr), 0.5);
}

TEST(AbsentArguments, LineUsesItsDefaultTolerance) {
  const Real a[2] = {0, 0}, b[2] = {10, 0}, x = 5.0, near = 1e-6, far = 1e-4;
  // The two results straddle 1, which puts the default tolerance between 1e-6 and 1e-4.
  EXPECT_LT(qw::Line(&x, &near, a, b, nullptr), 1.0);
  EXPECT_GT(qw::Line(&x, &far, a, b, nullptr), 1.0);
}

TEST(AbsentArguments, CurvesTakeTheirUnitDefaults) {
  const Real x = 0.0, zero = 0.0, one = 1.0, four = 4.0;
  EXPECT_EQ(qw::logistic(&x, &one, &zero, nullptr), 0.5);
  // a + (k - a) / (1 + q)^(1/v) with c = 1
  EXPECT_EQ(qw::generallogistic(&x, &zero, &four, &one, &one, &one, nullptr), 2.0);
}

TEST(AbsentArguments, SignalsUseSampleNumbersAndEqualWeights) {
  const Real v[5] = {0, 2, 0, 3, 0}, delta = 1.0;
  const Int n = 5;
  Real maxtab[10], mintab[10];
  Int nmax = 0, nmin = 0;
  // The series has maxima 2 and 3. The value 3 is the fourth sample, so positions are counted from
  // 1.
  qw::GetPeaks(maxtab, mintab, &nmax, &nmin, v, &delta, &n, nullptr);
  EXPECT_EQ(nmax, 2);
  EXPECT_EQ(maxtab[1], 4.0);  // position of the second maximum

  Real window[3] = {0, 0, 0}, sma = 0.0;
  Int denom = 0;
  const Int wb = 3;
  const Real first = 2.0, second = 4.0;
  // window and denom carry state between calls. The window of 3 is not yet full, so with equal
  // weights 2 and 4 average to 3.
  qw::WeightedMovingAverage(&sma, &first, window, &denom, &wb, nullptr);
  qw::WeightedMovingAverage(&sma, &second, window, &denom, &wb, nullptr);
  EXPECT_EQ(sma, 3.0);

  const Real values[2] = {1.0, 4.0}, p = 1.0;
  const Int two = 2;
  // With p = 1 and equal weights the mean is (1 + 4) / 2 = 2.5.
  EXPECT_EQ(qw::GeneralizedMean(values, &p, &two, nullptr), 2.5);
}
