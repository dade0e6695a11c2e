// Derivative estimates, evaluation and integration of the cubic Hermite
// package, in both precisions.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "pchip/pchip.hpp"
#include "pchip_fixture.hpp"

namespace {

using qw::Int;
using qw::Logical;
using qw::Real;

class Pchip : public pchip_test::PackageTest {};

// ierr starts at 99, so a routine that never writes it shows in the checks.
struct Table {
  std::vector<Real> x, f, d;
  Int ierr = 99;
};

// d is prefilled with -99, so any entry dpchim leaves unwritten stands out.
Table shape_preserving(std::vector<Real> x, std::vector<Real> f) {
  Table t{std::move(x), std::move(f), {}};
  t.d.assign(t.x.size(), -99.0);
  const Int n = static_cast<Int>(t.x.size()), incfd = 1;
  qw::dpchim(&n, t.x.data(), t.f.data(), t.d.data(), &incfd, &t.ierr);
  return t;
}

// Calls dpchfe with skip at 0 and expects the data check to set it to 1. fe is prefilled with -99.
std::vector<Real> evaluate(const Table& t, const std::vector<Real>& xe, Int* ierr) {
  std::vector<Real> fe(xe.size(), -99.0);
  const Int n = static_cast<Int>(t.x.size()), ne = static_cast<Int>(xe.size()), incfd = 1;
  Logical skip = 0;
  qw::dpchfe(&n, t.x.data(), t.f.data(), t.d.data(), &incfd, &skip, &ne, xe.data(), fe.data(), ierr);
  EXPECT_EQ(skip, 1);
  return fe;
}

// The slope is (6 - 2) / (3 - 1) = 2 at both points. Points beyond the ends follow the same line:
// 2 + 2 * (0 - 1) = 0 and 2 + 2 * (5 - 1) = 10.
TEST_F(Pchip, TwoPointsGiveTheStraightLine) {
  const Table t = shape_preserving({1, 3}, {2, 6});
  EXPECT_EQ(t.ierr, 0);
  EXPECT_EQ(t.d, (std::vector<Real>{2, 2}));
  Int ierr = -1;
  const auto fe = evaluate(t, {0, 2, 5}, &ierr);
  EXPECT_EQ(ierr, 2);  // 0 and 5 lie outside
  EXPECT_DOUBLE_EQ(fe[0], 0);
  EXPECT_DOUBLE_EQ(fe[1], 4);
  EXPECT_DOUBLE_EQ(fe[2], 10);
}

TEST_F(Pchip, ExtremaGetFlatTangentsAndAreCounted) {
  // The slopes 2 then -1 change sign at index 1, so its derivative is 0 and ierr counts one
  // extremum.
  const Table peak = shape_preserving({0, 1, 2, 3}, {0, 2, 1, 0.5});
  EXPECT_EQ(peak.ierr, 1);
  EXPECT_EQ(peak.d[1], 0.0);
  // A flat interval between opposite directions counts once.
  const Table plateau = shape_preserving({0, 1, 2, 3, 4}, {0, 1, 1, 1, 0});
  EXPECT_EQ(plateau.ierr, 1);
  EXPECT_EQ(plateau.d[1], 0.0);
  EXPECT_EQ(plateau.d[2], 0.0);
  EXPECT_EQ(plateau.d[3], 0.0);
  // Flat then the same direction is no change.
  EXPECT_EQ(shape_preserving({0, 1, 2, 3}, {0, 1, 1, 2}).ierr, 0);
}

TEST_F(Pchip, EndDerivativesKeepTheShape) {
  // Three-point formula 1.5*1 - 0.5*(-10) = 6.5 is cut to three times the end slope.
  EXPECT_EQ(shape_preserving({0, 1, 2}, {0, 1, -9}).d[0], 3.0);
  // A formula value of the opposite sign to the first slope becomes 0.
  EXPECT_EQ(shape_preserving({0, 1, 2}, {0, 1, 4}).d[0], 0.0);  // 1.5*1 - 0.5*3 = 0
  EXPECT_EQ(shape_preserving({0, 1, 2}, {0, 1, 5}).d[0], 0.0);  // 1.5 - 2 < 0
  // The worked case of the front-end: (0,0), (1,1), (2,1).
  const Table t = shape_preserving({0, 1, 2}, {0, 1, 1});
  EXPECT_EQ(t.d, (std::vector<Real>{1.5, 0, 0}));
  Int ierr = -1;
  const auto fe = evaluate(t, {0.5, 1.5, 3}, &ierr);
  EXPECT_DOUBLE_EQ(fe[0], 11.0 / 16.0);
  EXPECT_EQ(fe[1], 1.0);
  EXPECT_EQ(fe[2], 1.0);
  EXPECT_EQ(ierr, 1);
}

TEST_F(Pchip, MonotoneDataGiveAMonotoneInterpolant) {
  const std::vector<Real> x = {0, 0.1, 0.5, 0.6, 2, 2.1, 5, 9};
  const std::vector<Real> f = {0, 0, 3, 3.01, 3.02, 10, 10.5, 40};
  const Table t = shape_preserving(x, f);
  for (Real d : t.d) EXPECT_GE(d, 0.0);
  std::vector<Real> xe;
  // 901 points from 0 to 9, all inside the table, so ierr must be 0 and the values never decrease.
  for (int k = 0; k <= 900; ++k) xe.push_back(0.01 * k);
  Int ierr = -1;
  const auto fe = evaluate(t, xe, &ierr);
  EXPECT_EQ(ierr, 0);
  for (std::size_t k = 1; k < fe.size(); ++k) EXPECT_GE(fe[k], fe[k - 1]) << "at x = " << xe[k];
  // Decreasing data: the same with the sign changed.
  std::vector<Real> g(f.size());
  for (std::size_t i = 0; i < f.size(); ++i) g[i] = -f[i];
  const auto ge = evaluate(shape_preserving(x, g), xe, &ierr);
  for (std::size_t k = 1; k < ge.size(); ++k) EXPECT_LE(ge[k], ge[k - 1]);
}

TEST_F(Pchip, EvaluationAtBreakpointsAndInAnyOrder) {
  const Table t = shape_preserving({-1, 0, 0.5, 2, 3}, {1, 0.2, 0.7, -1, 4});
  Int ierr = -1;
  // Breakpoints before the last are compared exactly. The last is reached on the cubic of the
  // interval it closes, so it only has to lie within 1e-14.
  const auto at_breaks = evaluate(t, t.x, &ierr);
  EXPECT_EQ(ierr, 0);
  for (std::size_t i = 0; i + 1 < t.x.size(); ++i) EXPECT_EQ(at_breaks[i], t.f[i]);
  EXPECT_NEAR(at_breaks.back(), t.f.back(), 1e-14);
  const std::vector<Real> up = {-2, -0.5, 0.1, 0.4, 1, 2.5, 2.9, 3.5};
  const std::vector<Real> down(up.rbegin(), up.rend());
  Int ierr_up = -1, ierr_down = -1;
  const auto fu = evaluate(t, up, &ierr_up);
  const auto fd = evaluate(t, down, &ierr_down);
  // -2 and 3.5 lie beyond the ends in both orders. The reversed list must give the same values,
  // mirrored.
  EXPECT_EQ(ierr_up, 2);
  EXPECT_EQ(ierr_down, 2);
  for (std::size_t k = 0; k < up.size(); ++k) EXPECT_EQ(fu[k], fd[up.size() - 1 - k]);
}

TEST_F(Pchip, IntegralsOfACubicAreExact) {
  // f = x^3 - 2x with its exact derivatives; antiderivative x^4/4 - x^2.
  const std::vector<Real> x = {-2, -1, 0.5, 1, 3};
  std::vector<Real> f, d;
  for (Real v : x) {
    f.push_back(v * v * v - 2 * v);
    d.push_back(3 * v * v - 2);
  }
  auto antiderivative = [](Real v) { return v * v * v * v / 4 - v * v; };
  const Int n = 5;
  struct Case {
    Real a, b;
    Int ierr;
  };
  // Reversed limits give the negated integral. ierr is 1 when a lies before -2, 2 when b lies
  // beyond 3, and 3 for both. Equal limits give 0.
  for (const Case& c : {Case{-1.5, 2.0, 0}, Case{2.0, -1.5, 0}, Case{-3, 0.7, 1}, Case{0.2, 4, 2}, Case{-3, 5, 3},
                        Case{0.6, 0.9, 0}, Case{-2, 3, 0}, Case{1, 1, 0}}) {
    Int ierr = -9;
    const Real value = qw::dpchqa(&n, x.data(), f.data(), d.data(), &c.a, &c.b, &ierr);
    EXPECT_NEAR(value, antiderivative(c.b) - antiderivative(c.a), 1e-12) << c.a << " " << c.b;
    EXPECT_EQ(ierr, c.ierr) << c.a << " " << c.b;
  }
  Logical skip = 0;
  // ia and ib are one-based: from x[4] = 3 to x[1] = -1, so the expected integral is F(-1) - F(3).
  const Int incfd = 1, ia = 5, ib = 2;
  Int ierr = -9;
  EXPECT_NEAR(qw::dpchid(&n, x.data(), f.data(), d.data(), &incfd, &skip, &ia, &ib, &ierr),
              antiderivative(-1) - antiderivative(3), 1e-12);
  EXPECT_EQ(ierr, 0);
}

TEST_F(Pchip, SplineReproducesLowDegreePolynomials) {
  auto spline = [](const std::vector<Real>& x, const std::vector<Real>& f, Int ic0, Int ic1, Real vc0, Real vc1) {
    const Int ic[2] = {ic0, ic1};
    const Real vc[2] = {vc0, vc1};
    const Int n = static_cast<Int>(x.size()), incfd = 1, nwk = 2 * n;
    std::vector<Real> d(x.size()), wk(static_cast<std::size_t>(nwk));
    Int ierr = -9;
    qw::dpchsp(ic, vc, &n, x.data(), f.data(), d.data(), &incfd, wk.data(), &nwk, &ierr);
    EXPECT_EQ(ierr, 0);
    return d;
  };
  auto cubic = [](Real v) { return 2 * v * v * v - v * v + 3 * v - 1; };
  auto dcubic = [](Real v) { return 6 * v * v - 2 * v + 3; };
  const std::vector<Real> x = {-1, 0, 0.5, 2, 2.5, 4};
  std::vector<Real> f;
  for (Real v : x) f.push_back(cubic(v));
  for (const auto& [ic0, ic1] : {std::pair{0, 0}, std::pair{4, 4}, std::pair{0, 4}}) {
    const auto d = spline(x, f, ic0, ic1, 0, 0);
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(d[i], dcubic(x[i]), 1e-11) << ic0 << ic1 << " " << i;
  }
  // First derivative given at the left end, second derivative at the right end.
  const auto d12 = spline(x, f, 1, 2, dcubic(-1), 12 * 4 - 2);
  for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(d12[i], dcubic(x[i]), 1e-11);
  // Three points: the parabola; two points: the slope; code 4 on 3 points falls back to 0.
  const auto d3 = spline({0, 1, 3}, {1, 2, 10}, 0, 0, 0, 0);  // 1 + x^2
  EXPECT_NEAR(d3[0], 0, 1e-14);
  EXPECT_NEAR(d3[1], 2, 1e-14);
  EXPECT_NEAR(d3[2], 6, 1e-14);
  EXPECT_EQ(spline({0, 1, 3}, {1, 2, 10}, 4, 4, 0, 0), d3);
  // Code 3 takes the end derivatives of the parabolas through three end points.
  const auto dq = spline({0, 1, 3, 4}, {1, 2, 10, 17}, 3, 3, 0, 0);
  EXPECT_NEAR(dq[0], 0, 1e-14);
  EXPECT_NEAR(dq[3], 8, 1e-14);
  EXPECT_EQ(spline({0, 2}, {1, 5}, 0, 0, 0, 0), (std::vector<Real>{2, 2}));
  // The driver passes the spline choice through.
  const Int n = 3, lwk = 6;
  std::vector<Real> d(3), wk(6);
  const Logical yes = 1;
  Int ierr = -9;
  const std::vector<Real> xs = {0, 1, 3}, fs = {1, 2, 10};
  qw::dpchez(&n, xs.data(), fs.data(), d.data(), &yes, wk.data(), &lwk, &ierr);
  EXPECT_EQ(d, d3);
}

TEST_F(Pchip, DividedDifferenceEndDerivative) {
  // Derivative at x = 3 of the parabola through (0, 0), (1, 1), (3, 9): 6.
  std::vector<Real> x = {0, 1, 3}, s = {1, 4};
  const Int k = 3;
  Int ierr = -9;
  EXPECT_DOUBLE_EQ(qw::dpchdf(&k, x.data(), s.data(), &ierr), 6.0);
  EXPECT_EQ(ierr, 0);
  const Real plus = 2, minus = -0.5, zero = 0;
  // dpchst gives the sign of the product: 2 * -0.5 gives -1, two negatives give 1, and a zero
  // factor gives 0.
  EXPECT_EQ(qw::dpchst(&plus, &minus), -1.0);
  EXPECT_EQ(qw::dpchst(&minus, &minus), 1.0);
  EXPECT_EQ(qw::dpchst(&zero, &minus), 0.0);
}

TEST_F(Pchip, InvalidDataAbortByDefaultAndReturnWhenAllowed) {
  const std::vector<Real> x = {0, 1, 1, 2}, f = {0, 1, 2, 3};
  std::vector<Real> d(4, -7.0);
  const Int incfd = 1, one = 1, four = 4;
  Int ierr = 0;
  ::testing::internal::CaptureStdout();
  // The repeated breakpoint 1 makes x not strictly increasing. By default this aborts and prints
  // the report checked below.
  EXPECT_THROW(qw::dpchim(&four, x.data(), f.data(), d.data(), &incfd, &ierr), qw::Abort);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find(" *  X-ARRAY NOT STRICTLY INCREASING"), std::string::npos);
  EXPECT_NE(printed.find(" ***JOB ABORT DUE TO UNRECOVERED ERROR."), std::string::npos);

  set_flag(0);
  // With the flag at 0: a single point gives -1, the repeated breakpoint gives -3 with d
  // untouched, and a stride of 0 gives -2.
  qw::dpchim(&one, x.data(), f.data(), d.data(), &incfd, &ierr);
  EXPECT_EQ(ierr, -1);
  qw::dpchim(&four, x.data(), f.data(), d.data(), &incfd, &ierr);
  EXPECT_EQ(ierr, -3);
  EXPECT_EQ(d, std::vector<Real>(4, -7.0));  // not written
  const Int zero_inc = 0;
  qw::dpchim(&four, x.data(), f.data(), d.data(), &zero_inc, &ierr);
  EXPECT_EQ(ierr, -2);
  Logical skip = 0;
  const Int none = 0;
  Real fe = 0;
  // With no points to evaluate, the bad x is still caught as -3, and skip stays 0.
  qw::dpchfe(&four, x.data(), f.data(), d.data(), &incfd, &skip, &none, x.data(), &fe, &ierr);
  EXPECT_EQ(ierr, -3);
  EXPECT_EQ(skip, 0);
  const std::vector<Real> good = {0, 1, 2, 3};
  qw::dpchfe(&four, good.data(), f.data(), d.data(), &incfd, &skip, &none, x.data(), &fe, &ierr);
  EXPECT_EQ(ierr, -4);
  EXPECT_EQ(skip, 1);  // the data passed before the point count failed
  const Int ia = 0, ib = 2;
  // ia = 0 is outside the one-based range 1..n, so the result is 0 with ierr -4.
  EXPECT_EQ(qw::dpchid(&four, good.data(), f.data(), d.data(), &incfd, &skip, &ia, &ib, &ierr), 0.0);
  EXPECT_EQ(ierr, -4);
  Int next[2] = {};
  const Real x1 = 1;
  // Equal interval ends x1 = x2 are refused with -2.
  qw::dchfev(&x1, &x1, &x1, &x1, &x1, &x1, &one, &x1, &fe, next, &ierr);
  EXPECT_EQ(ierr, -2);
}

TEST_F(Pchip, SinglePrecisionTwinComputesInFloat) {
  const std::vector<float> x = {-2.2f, -1.2f, -1.0f, -0.5f, -0.01f, 0.5f, 1.0f, 2.0f, 2.2f};
  std::vector<float> f;
  for (float v : x) f.push_back(std::exp(-v * v));
  std::vector<float> d(x.size());
  const Int n = 9, incfd = 1;
  Int ierr = -9;
  qw::pchim(&n, x.data(), f.data(), d.data(), &incfd, &ierr);
  // The float data peak at -0.01 (index 4), which is counted as one extremum and given a zero
  // derivative.
  EXPECT_EQ(ierr, 1);
  std::vector<Real> xd(x.begin(), x.end()), fd(f.begin(), f.end()), dd(x.size());
  qw::dpchim(&n, xd.data(), fd.data(), dd.data(), &incfd, &ierr);
  for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(d[i], dd[i], 1e-5);
  EXPECT_EQ(d[4], 0.0f);
  // The twin reports under its own name.
  ::testing::internal::CaptureStdout();
  const Int one = 1;
  // A single point aborts by default, and the report names the float routine.
  EXPECT_THROW(qw::pchim(&one, x.data(), f.data(), d.data(), &incfd, &ierr), qw::Abort);
  EXPECT_NE(::testing::internal::GetCapturedStdout().find("MESSAGE FROM ROUTINE PCHIM IN LIBRARY SLATEC."),
            std::string::npos);
}

}  // namespace
