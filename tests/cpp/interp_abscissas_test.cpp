// Lagrange interpolation, quadrature abscissas, parameterisation, refinement
// and the time stamp of the interpolation package.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/abort.hpp"
#include "interp/interp.hpp"

namespace {

using qw::Int;
using qw::Real;

using Family = void (*)(const Int*, Real*);
using FamilyAB = void (*)(const Real*, const Real*, const Int*, Real*);

// The count goes in by pointer and the family fills n abscissas into x; n must be at least 1 for
// the vector to be sized.
std::vector<Real> points(Family f, Int n) {
  std::vector<Real> x(static_cast<std::size_t>(n));
  f(&n, x.data());
  return x;
}

// The interval ends a and b also go in by pointer, ahead of the count.
std::vector<Real> points_ab(FamilyAB f, Real a, Real b, Int n) {
  std::vector<Real> x(static_cast<std::size_t>(n));
  f(&a, &b, &n, x.data());
  return x;
}

TEST(Abscissas, KnownPointSets) {
  EXPECT_EQ(points(qw::cc_abscissas, 2), (std::vector<Real>{-1, 1}));
  const auto cc3 = points(qw::cc_abscissas, 3);
  // The points come from cosines, so the middle one of three is cos(pi/2), about 6e-17, and the
  // test pins that rounding rather than an exact zero.
  EXPECT_EQ(cc3[1], std::cos(3.141592653589793 / 2));  // not exactly 0
  EXPECT_NE(cc3[1], 0.0);
  // A single point falls at the middle of [-1, 1].
  EXPECT_EQ(points(qw::cc_abscissas, 1), (std::vector<Real>{0}));
  EXPECT_EQ(points(qw::f2_abscissas, 2), (std::vector<Real>{-0.5, 0.5}));
  // With 5 points ncc spaces them evenly and includes both ends; nco with 3 points leaves the ends
  // out, giving -0.5, 0, 0.5.
  EXPECT_EQ(points(qw::ncc_abscissas, 5), (std::vector<Real>{-1, -0.5, 0, 0.5, 1}));
  EXPECT_EQ(points(qw::nco_abscissas, 3), (std::vector<Real>{-0.5, 0, 0.5}));
  // On [0, 4] the points -0.5, 0, 0.5 are scaled by (b - a) / 2 = 2 and shifted by the middle 2,
  // giving 1, 2, 3.
  EXPECT_EQ(points_ab(qw::nco_abscissas_ab, 0, 4, 3), (std::vector<Real>{1, 2, 3}));
  // A single ncc point is the middle of [2, 4], 3.
  EXPECT_EQ(points_ab(qw::ncc_abscissas_ab, 2, 4, 1), (std::vector<Real>{3}));
  // The expected value is ((1 - c) a + (1 + c) b) / 2 with c = cos(pi/2) and a = 1, b = 3, written
  // out so that the result must match to the last bit.
  EXPECT_EQ(points_ab(qw::f2_abscissas_ab, 1, 3, 1)[0], 0.5 * (2 * std::cos(3.141592653589793 / 2) + 4));
  const auto f1 = points(qw::f1_abscissas, 2);
  // The two f1 points are plus and minus sqrt(0.5), checked to 1e-15 because the computed cosine
  // is not exact.
  EXPECT_NEAR(f1[0], -std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(f1[1], std::sqrt(0.5), 1e-15);
  // Three cc points on [2, 6] are the two ends and the middle, 4, within round-off.
  const auto ccab = points_ab(qw::cc_abscissas_ab, 2, 6, 3);
  EXPECT_NEAR(ccab[0], 2, 1e-15);
  EXPECT_NEAR(ccab[1], 4, 1e-15);
  EXPECT_NEAR(ccab[2], 6, 1e-15);
}

TEST(Abscissas, EveryFamilyAscendsInsideItsInterval) {
  for (Family f : {qw::cc_abscissas, qw::f1_abscissas, qw::f2_abscissas, qw::ncc_abscissas, qw::nco_abscissas}) {
    // Counts 1, 2, 3, 6 and 11 cover a single point, even and odd counts and larger sets; every
    // family must rise strictly and stay inside [-1, 1].
    for (Int n : {1, 2, 3, 6, 11}) {
      const auto x = points(f, n);
      for (std::size_t i = 0; i < x.size(); ++i) {
        EXPECT_GE(x[i], -1.0);
        EXPECT_LE(x[i], 1.0);
        if (i > 0) {
          EXPECT_LT(x[i - 1], x[i]);
        }
      }
    }
  }
  for (FamilyAB f : {qw::cc_abscissas_ab, qw::f1_abscissas_ab, qw::f2_abscissas_ab, qw::ncc_abscissas_ab,
                     qw::nco_abscissas_ab}) {
    // Seven points on [-3, 5] may pass the ends by round-off, hence the 1e-14 slack.
    const auto x = points_ab(f, -3, 5, 7);
    for (std::size_t i = 1; i < x.size(); ++i) EXPECT_LT(x[i - 1], x[i]);
    EXPECT_GE(x.front(), -3 - 1e-14);
    EXPECT_LE(x.back(), 5 + 1e-14);
  }
}

TEST(Abscissas, NoPointsStopsWithThreeLines) {
  struct Case {
    Family f;
    FamilyAB fab;
    const char* line;
  };
  for (const Case& c : {Case{qw::cc_abscissas, nullptr, "CC_ABSCISSA - Fatal error!"},
                        Case{nullptr, qw::cc_abscissas_ab, "CC_ABSCISSAS_AB - Fatal error!"},
                        Case{qw::f1_abscissas, nullptr, "F1_ABSCISSAS - Fatal error!"},
                        Case{nullptr, qw::f1_abscissas_ab, "F1_ABSCISSAS_AB - Fatal error!"},
                        Case{qw::f2_abscissas, nullptr, "F2_ABSCISSAS - Fatal error!"},
                        Case{nullptr, qw::f2_abscissas_ab, "F2_ABSCISSAS_AB - Fatal error!"},
                        Case{qw::ncc_abscissas, nullptr, "NCC_ABSCISSAS - Fatal error!"},
                        Case{nullptr, qw::ncc_abscissas_ab, "NCC_ABSCISSAS_AB - Fatal error!"},
                        Case{qw::nco_abscissas, nullptr, "NCO_ABSCISSAS - Fatal error!"},
                        Case{nullptr, qw::nco_abscissas_ab, "NCO_ABSCISSAS_AB - Fatal error!"}}) {
    // A count of zero makes each routine print a blank line, its own name with "Fatal error!" and
    // the reason "N < 1.", then throw qw::Abort; the output is matched exactly.
    const Int zero = 0;
    const Real a = 0, b = 1;
    Real x = 0;
    ::testing::internal::CaptureStdout();
    // Exactly one of f and fab is set in each case, and that choice picks the call form.
    EXPECT_THROW(c.f ? c.f(&zero, &x) : c.fab(&a, &b, &zero, &x), qw::Abort);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), std::string(" \n") + c.line + "\n  N < 1.\n");
  }
}

TEST(Lagrange, BasisIsTheIdentityAtTheDataAndPolynomialsAreExact) {
  const std::vector<Real> t = {-1, 0, 0.5, 2};
  const Int n = 4;
  std::vector<Real> l(16);
  // Evaluating the four basis polynomials at their own nodes must give the identity: entry i + 4 k
  // is 1 only where i equals k, whichever index is the node.
  qw::lagrange_value(&n, t.data(), &n, t.data(), l.data());
  for (Int i = 0; i < 4; ++i) {
    for (Int k = 0; k < 4; ++k) EXPECT_NEAR(l[static_cast<std::size_t>(i + 4 * k)], i == k ? 1 : 0, 1e-15);
  }
  // p(t) = (t^3 - t, 1 + 2t) sampled at the data, evaluated elsewhere.
  std::vector<Real> p;
  // Four nodes fix a cubic, so the cubic and the line are reproduced exactly, even at -2 and 3,
  // which lie outside the nodes.
  for (Real v : t) {
    p.push_back(v * v * v - v);
    p.push_back(1 + 2 * v);
  }
  const std::vector<Real> at = {-2, 0.25, 3};
  const Int m = 2, ni = 3;
  std::vector<Real> out(6);
  // m = 2 values per point are interleaved, in p on input and in out on output.
  qw::interp_lagrange(&m, &n, t.data(), p.data(), &ni, at.data(), out.data());
  for (std::size_t k = 0; k < at.size(); ++k) {
    EXPECT_NEAR(out[2 * k], at[k] * at[k] * at[k] - at[k], 1e-12);
    EXPECT_NEAR(out[2 * k + 1], 1 + 2 * at[k], 1e-12);
  }
  const Int one = 1;
  // With one node the only basis polynomial is the constant 1, so l[0] and l[2], the first and
  // last of the three points, are both exactly 1.
  qw::lagrange_value(&one, t.data(), &ni, at.data(), l.data());
  EXPECT_EQ(l[0], 1.0);
  EXPECT_EQ(l[2], 1.0);
}

TEST(Refinement, VectorsMatricesAndParameterisations) {
  const std::vector<Real> x = {0, 1, 3};
  const Int n = 3, fat = 1, before = 1, after = 1;
  std::vector<Real> xfat(5), xfat2(7);
  // fat = 1 puts one midpoint into each of the 2 intervals, so 3 points become 2 * 2 + 1 = 5.
  qw::r8vec_expand_linear(&n, x.data(), &fat, xfat.data());
  EXPECT_EQ(xfat, (std::vector<Real>{0, 0.5, 1, 2, 3}));
  // before and after add one point beyond each end, spaced like the end interval of the refined
  // vector: 0 - 0.5 = -0.5 and 3 + 1 = 4.
  qw::r8vec_expand_linear2(&n, x.data(), &before, &fat, &after, xfat2.data());
  EXPECT_EQ(xfat2, (std::vector<Real>{-0.5, 0, 0.5, 1, 2, 3, 4}));

  const std::vector<Real> a = {1, 2, 3, 4, 5, 7};  // 2 x 3
  const Int m = 2, nc = 3;
  std::vector<Real> same(6);
  // Asking for the same 2 x 3 shape returns the matrix; a is column-major, so its columns are (1,
  // 2), (3, 4) and (5, 7).
  qw::r8mat_expand_linear2(&m, &nc, a.data(), &m, &nc, same.data());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(same[i], a[i], 1e-15);
  const Int m2 = 3, n2 = 1;
  std::vector<Real> mid(3);
  // With a 3 x 1 target the single column lands on the middle column (3, 4), and the added middle
  // row is their mean, 3.5.
  qw::r8mat_expand_linear2(&m, &nc, a.data(), &m2, &n2, mid.data());
  EXPECT_NEAR(mid[0], 3, 1e-15);  // middle column, first row
  EXPECT_NEAR(mid[1], 3.5, 1e-15);
  EXPECT_NEAR(mid[2], 4, 1e-15);

  // The three 2-D points are stored as pairs, (0, 0), (3, 4), (3, 4); the distance to the second
  // is 5, and the repeated point adds nothing.
  const std::vector<Real> pts = {0, 0, 3, 4, 3, 4};
  const Int two = 2;
  std::vector<Real> arc(3), index(3);
  qw::parameterize_arc_length(&two, &n, pts.data(), arc.data());
  EXPECT_EQ(arc, (std::vector<Real>{0, 5, 5}));
  // Index parameterisation ignores the coordinates and numbers the points from 0.
  qw::parameterize_index(&two, &n, pts.data(), index.data());
  EXPECT_EQ(index, (std::vector<Real>{0, 1, 2}));
}

TEST(Timestamp, RecordLayout) {
  // Arguments are year, month, day, hour, minute, second and millisecond; day and hour are padded
  // to two places and milliseconds to three.
  EXPECT_EQ(qw::timestamp_text(2026, 3, 3, 6, 5, 9, 42), " 3 March 2026   6:05:09.042 AM");
  // Exactly 12:00:00, whatever the milliseconds, reads Noon, and one second later reads PM.
  EXPECT_EQ(qw::timestamp_text(2026, 11, 21, 12, 0, 0, 999), "21 November 2026  12:00:00.999 Noon");
  EXPECT_EQ(qw::timestamp_text(2026, 11, 21, 12, 0, 1, 0), "21 November 2026  12:00:01.000 PM");
  // Hour 0 prints as 0 with AM, not as 12, and hour 23 prints as 11 with PM.
  EXPECT_EQ(qw::timestamp_text(2026, 1, 1, 0, 30, 0, 5), " 1 January 2026   0:30:00.005 AM");
  EXPECT_EQ(qw::timestamp_text(2026, 1, 1, 23, 59, 59, 5), " 1 January 2026  11:59:59.005 PM");
  ::testing::internal::CaptureStdout();
  qw::interp_timestamp();
  const std::string line = ::testing::internal::GetCapturedStdout();
  // The live clock may give any time, so only the suffix is checked; AM and PM both end in M.
  EXPECT_TRUE(line.ends_with("M\n") || line.ends_with("Noon\n"));
}

}  // namespace
