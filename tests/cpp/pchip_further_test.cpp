// End conditions, monotonicity checks, values with derivatives and the
// B-spline form of the cubic Hermite package.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "pchip/pchip.hpp"
#include "pchip_fixture.hpp"

namespace {

using qw::Int;
using qw::Logical;
using qw::Real;

// The shared fixture resets the message package before and after each test, so a set_flag(0) in
// one test never carries into the next.
class PchipFurther : public pchip_test::PackageTest {};

const std::vector<Real> kX = {-2.2, -1.2, -1.0, -0.5, -0.01, 0.5, 1.0, 2.0, 2.2};

std::vector<Real> gaussian() {
  std::vector<Real> f;
  for (Real v : kX) f.push_back(std::exp(-v * v));
  return f;
}

// Runs dpchic with stride 1 and a work array of 2n. ic0 and ic1 are the end codes, vc0 and vc1 the
// end values, and sw the switch. The error code comes back through ierr and the derivatives as the
// result, which starts zeroed.
std::vector<Real> general(const std::vector<Real>& x, const std::vector<Real>& f, Int ic0, Int ic1, Real sw,
                          Int* ierr, Real vc0 = 0, Real vc1 = 0) {
  const Int ic[2] = {ic0, ic1};
  const Real vc[2] = {vc0, vc1};
  const Int n = static_cast<Int>(x.size()), incfd = 1, nwk = 2 * n;
  std::vector<Real> d(x.size()), wk(static_cast<std::size_t>(nwk));
  qw::dpchic(ic, vc, &sw, &n, x.data(), f.data(), d.data(), &incfd, wk.data(), &nwk, ierr);
  return d;
}

// With both end codes and the switch at 0, dpchic must match dpchim entry for entry to within
// 1e-15.
TEST_F(PchipFurther, GeneralRoutineWithoutOptionsIsTheShapePreservingRule) {
  const auto f = gaussian();
  Int ierr = -9;
  const auto dc = general(kX, f, 0, 0, 0, &ierr);
  EXPECT_EQ(ierr, 0);
  std::vector<Real> dm(kX.size());
  const Int n = 9, incfd = 1;
  qw::dpchim(&n, kX.data(), f.data(), dm.data(), &incfd, &ierr);
  for (std::size_t i = 0; i < kX.size(); ++i) EXPECT_NEAR(dc[i], dm[i], 1e-15);
  // The extremum treatment moves only the derivatives beside the maximum.
  const auto ds = general(kX, f, 0, 0, -1, &ierr);
  // sw = -1 keeps every derivative away from indices 4 and 5 bit for bit equal to the sw = 0
  // result, as the loop below checks.
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(ds[4], 0.0176950158, 1e-9);
  EXPECT_NEAR(ds[5], -0.569579814, 1e-9);
  for (std::size_t i : {0u, 1u, 2u, 3u, 6u, 7u, 8u}) EXPECT_EQ(ds[i], dc[i]);
  // With a positive switch the overshoot is limited as well.
  const auto dl = general(kX, f, 0, 0, 1, &ierr);
  EXPECT_EQ(ierr, 0);
  // Only magnitudes are compared: the positive switch may not leave the derivative at index 4
  // larger than sw = -1 did.
  EXPECT_LE(std::abs(dl[4]), std::abs(ds[4]));
}

TEST_F(PchipFurther, NegativeEndCodesKeepTheEndDerivativesShapePreserving) {
  // Given end derivatives of the wrong sign (left) and too large (right).
  const std::vector<Real> x = {0, 1, 2, 3}, f = {0, 1, 2, 4};
  Int ierr = -9;
  // Slopes here are 1, 1, 2. With code -1 at both ends, the left value -5, opposite in sign to the
  // first slope 1, becomes 0. The right value 100 is cut to three times the last slope, 3 * 2 = 6.
  // The routine reports 3 for this pair of changes.
  const auto d = general(x, f, -1, -1, 0, &ierr, -5.0, 100.0);
  EXPECT_EQ(ierr, 3);
  EXPECT_EQ(d[0], 0.0);
  EXPECT_EQ(d[3], 6.0);
  // Code 1 at both ends takes vc as given, even when it breaks the shape, with no report.
  const auto kept = general(x, f, 1, 1, 0, &ierr, -5.0, 100.0);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(kept[0], -5.0);
  EXPECT_EQ(kept[3], 100.0);
  // Codes whose magnitude exceeds 5 are refused.
  const std::vector<Real> xc = {0, 1, 2.5, 3, 4}, fc = {0, 1, 15.625, 27, 64};
  // With the flag at 0 the refused codes return a negative ierr instead of aborting. fc is x cubed
  // at xc.
  set_flag(0);
  // A left code of 6 is reported as -4, and a right code of -7 below as -5.
  general(xc, fc, 6, 0, 0, &ierr);
  EXPECT_EQ(ierr, -4);
  general(xc, fc, 0, -7, 0, &ierr);
  EXPECT_EQ(ierr, -5);
}

TEST_F(PchipFurther, MonotonicityCodes) {
  // Every call starts with skip at 0 and expects dpchcm to set it to 1 once the data have been
  // checked.
  auto check = [](const std::vector<Real>& x, const std::vector<Real>& f, const std::vector<Real>& d) {
    const Int n = static_cast<Int>(x.size()), incfd = 1;
    std::vector<Int> ismon(x.size());
    Logical skip = 0;
    Int ierr = -9;
    qw::dpchcm(&n, x.data(), f.data(), d.data(), &incfd, &skip, ismon.data(), &ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(skip, 1);
    return ismon;
  };
  // Constant data: every entry is 0.
  EXPECT_EQ(check({0, 1, 2}, {3, 3, 3}, {0, 0, 0}), (std::vector<Int>{0, 0, 0}));
  const std::vector<Real> x = {0, 1, 2, 3, 4};
  const std::vector<Real> rising = {0, 1, 3, 3.5, 7};
  std::vector<Real> d(5);
  const Int n = 5, incfd = 1;
  Int ierr = 0;
  qw::dpchim(&n, x.data(), rising.data(), d.data(), &incfd, &ierr);
  // Rising data with dpchim's derivatives: every entry, the last one included, must be 1 or 3.
  for (Int code : check(x, rising, d)) EXPECT_TRUE(code == 1 || code == 3);
  const std::vector<Real> hill = {0, 2, 3, 2, 0};
  qw::dpchim(&n, x.data(), hill.data(), d.data(), &incfd, &ierr);
  // Only the last entry is checked, and for a rise followed by a fall it is 2.
  EXPECT_EQ(check(x, hill, d).back(), 2);
  // dchfcm takes the two end derivatives and then the interval slope. Derivatives equal to the
  // slope (1, 1, 1) give 1. Derivatives 5 and 5 against slope 1, or -1 against slope 1, give 2.
  const Real delta = 1, d1 = 5, d2 = 5, neg = -1;
  EXPECT_EQ(qw::dchfcm(&d1, &d2, &delta), 2);  // overshoots
  EXPECT_EQ(qw::dchfcm(&neg, &d1, &delta), 2);
  EXPECT_EQ(qw::dchfcm(&delta, &delta, &delta), 1);
}

TEST_F(PchipFurther, ValuesWithDerivatives) {
  const auto f = gaussian();
  std::vector<Real> d(9);
  const Int n = 9, incfd = 1;
  Int ierr = 0;
  qw::dpchim(&n, kX.data(), f.data(), d.data(), &incfd, &ierr);
  std::vector<Real> fe(9), de(9);
  qw::dpchev(&n, kX.data(), f.data(), d.data(), &n, kX.data(), fe.data(), de.data(), &ierr);
  EXPECT_EQ(ierr, 0);
  // Only the first eight breakpoints are compared exactly. The ninth is the right end of the last
  // interval, so it is reached on that interval's cubic.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(fe[static_cast<std::size_t>(i)], f[static_cast<std::size_t>(i)]);
    EXPECT_EQ(de[static_cast<std::size_t>(i)], d[static_cast<std::size_t>(i)]);
  }
  // The derivative agrees with a difference quotient of the values.
  const std::vector<Real> xe = {-3.0, 0.3, 0.3 + 1e-6};
  // -3 lies before the table, hence ierr 1. The two close points give a forward difference, with
  // step 1e-6, that is compared with the derivative at 0.3.
  std::vector<Real> fv(3), dv(3);
  const Int three = 3;
  qw::dpchev(&n, kX.data(), f.data(), d.data(), &three, xe.data(), fv.data(), dv.data(), &ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_NEAR((fv[2] - fv[1]) / 1e-6, dv[1], 1e-5);
}

TEST_F(PchipFurther, BSplineFormReproducesTheHermiteFunction) {
  const auto f = gaussian();
  std::vector<Real> d(9);
  const Int n = 9, incfd = 1;
  Int ierr = 0;
  qw::dpchim(&n, kX.data(), f.data(), d.data(), &incfd, &ierr);
  std::vector<Real> xe;
  for (int k = 0; k <= 40; ++k) xe.push_back(-2.2 + 0.11 * k);
  // -2.2 + 0.11 * 40 may round off 2.2 and fall beyond the table, so the last point is set
  // exactly.
  xe.back() = 2.2;
  std::vector<Real> fe(xe.size());
  Logical skip = 0;
  const Int ne = static_cast<Int>(xe.size());
  qw::dpchfe(&n, kX.data(), f.data(), d.data(), &incfd, &skip, &ne, xe.data(), fe.data(), &ierr);
  for (Int knotyp : {0, 1, 2}) {
    // For n = 9 the sizes are 2n + 4 = 22 knots, 2n = 18 coefficients and 3 * 4 = 12 work entries
    // for order 4.
    std::vector<Real> t(22), bcoef(18), work(12);
    Int nknots = 0, ndim = 0, kord = 0;
    qw::dpchbs(&n, kX.data(), f.data(), d.data(), &incfd, &knotyp, &nknots, t.data(), bcoef.data(), &ndim, &kord,
               &ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(nknots, 22);
    EXPECT_EQ(ndim, 18);
    EXPECT_EQ(kord, 4);
    // inbv starts at 1 and is handed to dbvalu on every call of the loop without being reset by
    // the test.
    Int inbv = 1;
    const Int zero = 0;
    // Derivative order 0 asks dbvalu for values, which must match dpchfe's at each of the 41
    // points.
    for (std::size_t k = 0; k < xe.size(); ++k) {
      EXPECT_NEAR(qw::dbvalu(t.data(), bcoef.data(), &ndim, &kord, &zero, &xe[k], &inbv, work.data()), fe[k], 1e-14)
          << knotyp << " " << xe[k];
    }
  }
  // Knot types: the end knots.
  std::vector<Real> t(22);
  const Int one = 1, two = 2, zero = 0;
  // Knot type 1 extends the left end by the first interval's length (-2.2 - 1.0 = -3.2) and the
  // right end by the last interval's (2.2 + 0.2 = 2.4). Type 2 swaps them: -2.2 - 0.2 = -2.4 and
  // 2.2 + 1.0 = 3.2.
  qw::dpchkt(&n, kX.data(), &one, t.data());
  EXPECT_DOUBLE_EQ(t[0], -3.2);
  EXPECT_DOUBLE_EQ(t[21], 2.4);
  qw::dpchkt(&n, kX.data(), &two, t.data());
  EXPECT_DOUBLE_EQ(t[1], -2.4);
  EXPECT_DOUBLE_EQ(t[20], 3.2);
  // Type 0 repeats the first breakpoint in the leading knots.
  qw::dpchkt(&n, kX.data(), &zero, t.data());
  EXPECT_EQ(t[0], -2.2);
  EXPECT_EQ(t[2], -2.2);
  EXPECT_EQ(t[3], -2.2);
  // Bad knot choices.
  set_flag(0);
  const Int three = 3, minus = -1;
  Int nknots = 5, ndim = 0, kord = 0;
  std::vector<Real> bcoef(18);
  // knotyp 3 is refused with -1. knotyp -1 with nknots 5, rather than the 22 the routine returned
  // above, is refused with -2.
  qw::dpchbs(&n, kX.data(), f.data(), d.data(), &incfd, &three, &nknots, t.data(), bcoef.data(), &ndim, &kord, &ierr);
  EXPECT_EQ(ierr, -1);
  qw::dpchbs(&n, kX.data(), f.data(), d.data(), &incfd, &minus, &nknots, t.data(), bcoef.data(), &ndim, &kord, &ierr);
  EXPECT_EQ(ierr, -2);
}

TEST_F(PchipFurther, BSplineEvaluatorLimitsAndErrors) {
  // Linear B-spline (order 2) with knots 0, 0, 1, 2, 2 and coefficients 0, 1, 4.
  const std::vector<Real> t = {0, 0, 1, 2, 2}, a = {0, 1, 4};
  const Int n = 3, k = 2, zero = 0, one = 1;
  std::vector<Real> work(6);
  Int inbv = 1;
  const Real mid = 1.5, end = 2.0, before = -0.5;
  // At 1.5 the line runs halfway from coefficient 1 to 4, giving 2.5. The right end 2.0 is still
  // evaluated and gives 4. Its derivative there is (4 - 1) / (2 - 1) = 3.
  EXPECT_DOUBLE_EQ(qw::dbvalu(t.data(), a.data(), &n, &k, &zero, &mid, &inbv, work.data()), 2.5);
  EXPECT_DOUBLE_EQ(qw::dbvalu(t.data(), a.data(), &n, &k, &zero, &end, &inbv, work.data()), 4.0);
  EXPECT_DOUBLE_EQ(qw::dbvalu(t.data(), a.data(), &n, &k, &one, &end, &inbv, work.data()), 3.0);
  ::testing::internal::CaptureStdout();
  // -0.5 lies before t(k) = 0, which aborts by default with the message checked below.
  EXPECT_THROW(qw::dbvalu(t.data(), a.data(), &n, &k, &zero, &before, &inbv, work.data()), qw::Abort);
  EXPECT_NE(::testing::internal::GetCapturedStdout().find("X IS N0T GREATER THAN OR EQUAL TO T(K)"),
            std::string::npos);
  set_flag(0);
  const Int k5 = 5;
  // With the flag at 0, an order of 5 on three coefficients returns 0.0 instead of aborting.
  EXPECT_EQ(qw::dbvalu(t.data(), a.data(), &n, &k5, &zero, &mid, &inbv, work.data()), 0.0);

  const std::vector<Real> xt = {0, 1, 2, 3, 4, 5, 6, 7};
  const Int lxt = 8;
  struct Case {
    Real x;
    Int ileft, mflag;
  };
  for (Int start : {1, 4, 8, 20}) {
    // ileft is one-based: 3.5 lies after xt[3] = 3, giving 4. x equal to the last entry gives 8
    // with mflag 1, and x before the first gives 1 with mflag -1. Each start guess, even 20, which
    // lies beyond lxt, must give the same answer.
    for (const Case& c : {Case{3.5, 4, 0}, Case{0, 1, 0}, Case{6.99, 7, 0}, Case{7, 8, 1}, Case{-1, 1, -1}}) {
      Int ilo = start, ileft = 0, mflag = 9;
      qw::dintrv(xt.data(), &lxt, &c.x, &ilo, &ileft, &mflag);
      EXPECT_EQ(ileft, c.ileft) << c.x << " from " << start;
      EXPECT_EQ(mflag, c.mflag) << c.x << " from " << start;
    }
  }
}

TEST_F(PchipFurther, SinglePrecisionTwinsFollowTheDoubleRoutines) {
  std::vector<float> x(kX.begin(), kX.end()), f;
  for (float v : x) f.push_back(std::exp(-v * v));
  const Int ic[2] = {-5, 3}, n = 9, incfd = 1, nwk = 18;
  const float vc[2] = {0, 0}, sw = 1;
  std::vector<float> d(9), wk(18);
  Int ierr = -9;
  qw::pchic(ic, vc, &sw, &n, x.data(), f.data(), d.data(), &incfd, wk.data(), &nwk, &ierr);
  EXPECT_GE(ierr, 0);
  // The double inputs are widened from the float ones, so both precisions start from the same
  // numbers.
  std::vector<Real> xd(kX), fd(f.begin(), f.end()), dd(9), wkd(18);
  const Real vcd[2] = {0, 0}, swd = 1;
  Int ierrd = -9;
  qw::dpchic(ic, vcd, &swd, &n, xd.data(), fd.data(), dd.data(), &incfd, wkd.data(), &nwk, &ierrd);
  EXPECT_EQ(ierr, ierrd);
  for (std::size_t i = 0; i < 9; ++i) EXPECT_NEAR(d[i], dd[i], 2e-5) << i;
  std::vector<Int> ism(9), ismd(9);
  Logical skip = 0;
  qw::pchcm(&n, x.data(), f.data(), d.data(), &incfd, &skip, ism.data(), &ierr);
  // skip is cleared again because pchcm set it, and dpchcm would otherwise skip its own data
  // check.
  skip = 0;
  qw::dpchcm(&n, xd.data(), fd.data(), dd.data(), &incfd, &skip, ismd.data(), &ierrd);
  EXPECT_EQ(ism.back(), ismd.back());
  const float a = -1.0f, b = 1.5f;
  const Real ad = -1.0, bd = 1.5;
  EXPECT_NEAR(qw::pchqa(&n, x.data(), f.data(), d.data(), &a, &b, &ierr),
              qw::dpchqa(&n, xd.data(), fd.data(), dd.data(), &ad, &bd, &ierrd), 1e-5);
  set_flag(0);
  // A right code of 9 is beyond magnitude 5 and is reported as -5.
  qw::pchic(std::array<Int, 2>{0, 9}.data(), vc, &sw, &n, x.data(), f.data(), d.data(), &incfd, wk.data(), &nwk,
            &ierr);
  EXPECT_EQ(ierr, -5);
}

TEST_F(PchipFurther, AbscissaThatIsNotANumberIsNoIncrease) {
  // A NaN compares false both ways: the search for the integration interval
  // would step before the first point.
  const std::vector<Real> x = {8.4, std::nan(""), 293.15}, f = {-5.7, 1.0, 8.9}, d = {0.0, 0.0, 0.0};
  const Int n = 3, incfd = 1;
  Logical skip = 0;
  Int ierr = 0;
  const Real a = -6.96, b = -0.28;
  set_flag(0);  // recoverable: the routine returns
  // The NaN makes x not strictly increasing, which is reported as -3 with a result of 0.
  EXPECT_EQ(qw::dpchia(&n, x.data(), f.data(), d.data(), &incfd, &skip, &a, &b, &ierr), 0.0);
  EXPECT_EQ(ierr, -3);
}

}  // namespace
