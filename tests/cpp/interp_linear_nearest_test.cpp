// Linear and nearest-neighbour interpolation of tabulated data.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/abort.hpp"
#include "interp/interp.hpp"

namespace {

using qw::Int;
using qw::Real;

// The output starts at -99 so that an entry left unwritten shows up in the comparison.
std::vector<Real> linear(const std::vector<Real>& t, const std::vector<Real>& p, const std::vector<Real>& at) {
  const Int m = 1, n = static_cast<Int>(t.size()), ni = static_cast<Int>(at.size());
  std::vector<Real> out(at.size(), -99.0);
  qw::interp_linear(&m, &n, t.data(), p.data(), &ni, at.data(), out.data());
  return out;
}

// Same setup as linear, but over interp_nearest, with -99 marking any unwritten entry.
std::vector<Real> nearest(const std::vector<Real>& t, const std::vector<Real>& p, const std::vector<Real>& at) {
  const Int m = 1, n = static_cast<Int>(t.size()), ni = static_cast<Int>(at.size());
  std::vector<Real> out(at.size(), -99.0);
  qw::interp_nearest(&m, &n, t.data(), p.data(), &ni, at.data(), out.data());
  return out;
}

TEST(InterpLinear, InterpolatesAndExtendsTheEndIntervals) {
  // Outside the table the end line runs on: the slope of 10 below 0 gives -10 at -1, and the slope
  // of 20 past 2 gives 50 at 3.
  EXPECT_EQ(linear({0, 1, 2}, {0, 10, 30}, {0.5, 1, 1.5, -1, 3}), (std::vector<Real>{5, 10, 20, -10, 50}));
  EXPECT_EQ(linear({0, 1}, {0, 1}, {-3, 0.25, 7}), (std::vector<Real>{-3, 0.25, 7}));
}

TEST(InterpLinear, VectorValuedData) {
  // Two values per point: (t, 2t) and (1 - t) on the data (0, 1, 3).
  const std::vector<Real> t = {0, 1, 3};
  // Each point's two values sit side by side: (0, 1) at t = 0, (1, 0) at 1 and (3, -2) at 3, so
  // the second value is 1 - t.
  const std::vector<Real> p = {0, 1, 1, 0, 3, -2};
  const Int m = 2, n = 3, ni = 2;
  const std::vector<Real> at = {2, 0.5};
  std::vector<Real> out(4);
  qw::interp_linear(&m, &n, t.data(), p.data(), &ni, at.data(), out.data());
  // Results interleave the same way, (2, -1) at 2 and (0.5, 0.5) at 0.5.
  EXPECT_EQ(out, (std::vector<Real>{2, -1, 0.5, 0.5}));
}

TEST(InterpLinear, RepeatedAbscissasStopWithTheFatalLines) {
  ::testing::internal::CaptureStdout();
  // The repeated abscissa fails the strict-ascent check, so the routine prints its fatal lines and
  // throws before any value is produced.
  EXPECT_THROW(linear({0, 1, 1}, {0, 1, 2}, {0.5}), qw::Abort);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            " \nINTERP_LINEAR - Fatal error!\n  Independent variable array T_DATA is not strictly increasing.\n");
  ::testing::internal::CaptureStdout();
  // The output is discarded; only the throw matters.
  EXPECT_THROW(linear({0}, {1}, {0.5}), qw::Abort);  // one point has no interval
  ::testing::internal::GetCapturedStdout();
}

TEST(InterpNearest, TiesGoToTheLargerValue) {
  const std::vector<Real> values = {10, 20, 30};
  // Ties go to the larger abscissa: 0.5 takes t = 1 (20) and 1.5 takes t = 2 (30), while 0.49 is
  // nearer 0 (10).
  EXPECT_EQ(nearest({0, 1, 2}, values, {0.5, 0.49, -5, 7, 1.5, 2}), (std::vector<Real>{20, 10, 10, 30, 30, 30}));
  // Descending abscissas are accepted; here 0.5 takes t = 1 (20) over t = 0 (30), and 1.5 takes t
  // = 2 (10), the larger abscissa again.
  EXPECT_EQ(nearest({2, 1, 0}, values, {1.2, 0.5, -1, 9, 1.5}), (std::vector<Real>{20, 20, 30, 10, 10}));
  // A single point answers every query with its value.
  EXPECT_EQ(nearest({4}, {7}, {-1, 100}), (std::vector<Real>{7, 7}));
}

TEST(InterpVectors, SortedNearestBracketAndAscent) {
  const std::vector<Real> a = {0, 1, 2, 3};
  const Int zero = 0, one = 1, four = 4;
  const Real v = 42;
  // Indices count from one: a count of 0 gives -1, and with one entry the only index, 1, comes
  // back whatever the value.
  EXPECT_EQ(qw::r8vec_sorted_nearest(&zero, a.data(), &v), -1);
  EXPECT_EQ(qw::r8vec_sorted_nearest(&one, a.data(), &v), 1);
  const Real exact = 2;
  EXPECT_EQ(qw::r8vec_sorted_nearest(&four, a.data(), &exact), 3);
  struct Case {
    Real xval;
    Int left, right;
  };
  // A value equal to an entry takes the interval to its right, so 1 gives (2, 3); values below the
  // table give (1, 2), and values above give (3, 4).
  for (const Case& c : {Case{1, 2, 3}, Case{2.5, 3, 4}, Case{-1, 1, 2}, Case{0, 1, 2}, Case{9, 3, 4}}) {
    Int left = 0, right = 0;
    qw::r8vec_bracket(&four, a.data(), &c.xval, &left, &right);
    EXPECT_EQ(left, c.left) << c.xval;
    EXPECT_EQ(right, c.right) << c.xval;
  }
  EXPECT_EQ(qw::r8vec_ascends_strictly(&four, a.data()), 1);
  const std::vector<Real> flat = {0, 1, 1, 2};
  EXPECT_EQ(qw::r8vec_ascends_strictly(&four, flat.data()), 0);
  // An empty vector counts as strictly ascending.
  EXPECT_EQ(qw::r8vec_ascends_strictly(&zero, flat.data()), 1);
}

TEST(InterpVectors, BracketMatchesTheScanOnALongTable) {
  // Long enough for several search steps, and for a descent beyond the first
  // block of the ascent check.
  const Int n = 3000;
  std::vector<Real> x(n);
  // Steps of 0.5 plus a wobble of at most 0.06 keep the table strictly rising but unevenly spaced.
  for (Int i = 0; i < n; ++i) x[i] = 0.5 * i + (i % 7) * 0.01;
  // scan is the linear search the bracket must match: the first one-based i from 2 to n - 1 with
  // xval below entry i, or else n.
  auto scan = [&](Real xval) {
    for (Int i = 2; i <= n - 1; ++i)
      if (xval < x[i - 1]) return i;
    return n;
  };
  // NaN compares false with every entry, so scan gives n and the bracket must agree; -infinity
  // gives 2.
  std::vector<Real> points = {-1.0, 0.0, 0.25, x[1], x[n - 2], x[n - 1], 1e9, std::nan(""), -INFINITY};
  // Every 37th entry, plus an offset of 0, 0.1 or 0.2, probes values on and just past the entries.
  for (Int i = 0; i < n; i += 37) points.push_back(x[i] + 0.1 * (i % 3));
  for (const Real xval : points) {
    Int left = 0, right = 0;
    qw::r8vec_bracket(&n, x.data(), &xval, &left, &right);
    EXPECT_EQ(right, scan(xval)) << xval;
    EXPECT_EQ(left, right - 1) << xval;
  }
  EXPECT_EQ(qw::r8vec_ascends_strictly(&n, x.data()), 1);
  // One equal pair deep in the table, past the first block, must still turn the ascent check to 0.
  x[2500] = x[2499];
  EXPECT_EQ(qw::r8vec_ascends_strictly(&n, x.data()), 0);
}

}  // namespace
