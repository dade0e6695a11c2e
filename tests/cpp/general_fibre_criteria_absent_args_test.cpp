// Absent optional arguments of the failure criteria, as library callers pass
// them (the Python face always passes a value).
#include <gtest/gtest.h>

#include <array>

#include "failure/fibre_criteria.hpp"
#include "failure/fibre_kinking.hpp"
#include "core/error_record.hpp"
#include "core/records/error.hpp"
#include "failure/polynomial_criteria.hpp"

using qw::Int;
using qw::Real;

namespace {

// Strengths (MPa) and a ply stress state with fibre compression.
constexpr Real kXt = 2560.0, kXc = 1590.0, kYt = 73.0, kYc = 185.0, kZt = 60.0, kZc = 200.0;
constexpr Real kS12 = 90.0, kS13 = 80.0, kS23 = 70.0, kG12 = 5290.0;
// Entry 0, -1200, is the fibre compression; the six entries are passed one by one, in this order,
// to each criterion.
constexpr std::array<Real, 6> kStress = {-1200.0, 20.0, -30.0, -25.0, 15.0, 10.0};

}  // namespace

TEST(FailureAbsentArgs, PolynomialCriteriaWithoutInteractionAndType) {
  const auto& s = kStress;
  const Real zero = 0.0, inside = 0.5;
  const Int tsai_wu = 0;
  Real absent = 0.0, given = 0.0, interacting = 0.0;
  // Null interaction and type pointers must give the same index as an interaction of 0 with type
  // 0, while an interaction of 0.5 must change it, which shows the interaction argument is really
  // read.
  qw::GPPolyCamanho(&absent, &s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &kXt, &kXc, &kYt, &kYc, &kS12, &kS13, &kS23,
                    nullptr, nullptr);
  qw::GPPolyCamanho(&given, &s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &kXt, &kXc, &kYt, &kYc, &kS12, &kS13, &kS23,
                    &zero, &tsai_wu);
  qw::GPPolyCamanho(&interacting, &s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &kXt, &kXc, &kYt, &kYc, &kS12, &kS13,
                    &kS23, &inside, nullptr);
  EXPECT_EQ(absent, given);
  EXPECT_NE(absent, interacting);

  // GPPolynomial also takes the through-thickness strengths kZt and kZc; the same
  // absent-versus-given comparison applies.
  qw::GPPolynomial(&absent, &s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &kXt, &kXc, &kYt, &kYc, &kZt, &kZc, &kS12,
                   &kS13, &kS23, nullptr, nullptr);
  qw::GPPolynomial(&given, &s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &kXt, &kXc, &kYt, &kYc, &kZt, &kZc, &kS12,
                   &kS13, &kS23, &zero, &tsai_wu);
  EXPECT_EQ(absent, given);
}

TEST(FailureAbsentArgs, KinkingDefaults) {
  const auto& s = kStress;
  // These are the values the four absent kinking arguments must fall back to, as the equality
  // after the two calls checks.
  const Real a0 = 53.0, sainc = 5.0;
  const Int scan = 0, off = 0;
  Real absent = 0.0, given = 0.0;
  qw::FBLaRC05(&absent, &s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &kXt, &kXc, &kYt, &kYc, &kS12, &kG12, nullptr,
               nullptr, nullptr, nullptr);
  qw::FBLaRC05(&given, &s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &kXt, &kXc, &kYt, &kYc, &kS12, &kG12, &a0, &sainc,
               &scan, &off);
  // A positive index rules out both calls agreeing only because each returned zero without
  // evaluating.
  EXPECT_GT(absent, 0.0);
  EXPECT_EQ(absent, given);

  // Without in-situ strengths the standard ones count, as for all-zero entries.
  const std::array<Real, 9> no_in_situ{};
  // FBLaRC05_is takes kS23 in the slot where FBLaRC05 takes kYc; a null in-situ array must match
  // an array of nine zeros.
  qw::FBLaRC05_is(&absent, &s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &kXt, &kXc, &kYt, &kS23, &kS12, &kG12, nullptr,
                  nullptr, nullptr, nullptr, nullptr);
  qw::FBLaRC05_is(&given, &s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &kXt, &kXc, &kYt, &kS23, &kS12, &kG12, &a0,
                  &sainc, &scan, &off, no_in_situ.data());
  EXPECT_GT(absent, 0.0);
  EXPECT_EQ(absent, given);

  // Without toughness data the ratio is the single-precision 0.35.
  const Real e11 = 171420.0, e22 = 9080.0, nu12 = 0.32;
  // Only one of the two toughness entries is non-zero, and the call with {0.5, 0.0} must match the
  // call with a null pointer.
  const std::array<Real, 2> one_missing = {0.5, 0.0};
  // The fibre compression of -100 together with a positive second component of 30 gives the state
  // its name; both FBLaRC04 calls run on it.
  const std::array<Real, 6> tension_on_kink_plane = {-100.0, 30.0, 0.0, 20.0, 10.0, 0.0};
  const auto& t = tension_on_kink_plane;
  qw::FBLaRC04(&absent, &t[0], &t[1], &t[2], &t[3], &t[4], &t[5], &kXt, &kXc, &kYt, &kYc, &kS12, &e11, &e22, &kG12,
               &nu12, nullptr, nullptr, nullptr);
  qw::FBLaRC04(&given, &t[0], &t[1], &t[2], &t[3], &t[4], &t[5], &kXt, &kXc, &kYt, &kYc, &kS12, &e11, &e22, &kG12,
               &nu12, one_missing.data(), &a0, &off);
  EXPECT_GT(absent, 0.0);
  EXPECT_EQ(absent, given);
}

TEST(FailureAbsentArgs, HashinAndBaheiDefaults) {
  const Real alpha = 1.0;
  Real absent = 0.0, given = 0.0;
  // FBHashin reads only the first, fourth and fifth stress entries, and an absent alpha must match
  // alpha = 1.
  qw::FBHashin(&absent, &kStress[0], &kStress[3], &kStress[4], &kXt, &kXc, &kS12, &kS13, nullptr);
  qw::FBHashin(&given, &kStress[0], &kStress[3], &kStress[4], &kXt, &kXc, &kS12, &kS13, &alpha);
  EXPECT_EQ(absent, given);

  // nstress absent: the extent of the vector; failmode absent: nothing reported.
  const std::array<Real, 4> reduced = {0.0, 120.0, 0.0, 10.0};  // (s11, s22, s33, s12)
  const Int extent = 4, nstress = 4;
  const Real xl = 1500.0, xt = 50.0, sl = 70.0, st = 60.0, mu = 0.3;
  Int failmode = -1;
  // With nstress absent the layout length comes from extent, 4, and with failmode absent no mode
  // is written anywhere.
  qw::FBBahei(&absent, reduced.data(), &xl, &xt, &sl, &st, &mu, nullptr, nullptr, &extent);
  qw::FBBahei(&given, reduced.data(), &xl, &xt, &sl, &st, &mu, &nstress, &failmode, &extent);
  // Only s22 = 120 is non-zero, so the index is 120 / xt = 120 / 50 = 2.4, and the mode written by
  // the second call is 4.
  EXPECT_DOUBLE_EQ(absent, 120.0 / xt);
  EXPECT_EQ(absent, given);
  EXPECT_EQ(failmode, 4);

  // A layout longer than the vector is refused, not read past its end.
  Int reset = 0;
  const qw::Logical yes = 1;
  // Clearing the record first makes the refusal below the only error seen; the second reset after
  // it keeps that error out of later tests.
  qw::rsxerr(&reset, &yes);
  const Int six = 6;
  // Starting at -1 shows that the refused call writes a zero result and does not leave the output
  // untouched.
  absent = -1.0;
  // A layout of 6 entries exceeds the extent of 4, so the call is refused with an error rather
  // than reading two entries past the array.
  qw::FBBahei(&absent, reduced.data(), &xl, &xt, &sl, &st, &mu, &six, nullptr, &extent);
  EXPECT_EQ(absent, 0.0);
  EXPECT_EQ(qw::errorhandling::errstat, qw::kError);
  qw::rsxerr(&reset, &yes);
}
