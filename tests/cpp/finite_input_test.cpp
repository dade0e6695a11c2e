// The door check of real inputs: which value it names, and that finite
// values and absent arguments pass without a record.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "core/records/error.hpp"
#include "core/text.hpp"
#include "record_support.hpp"

using qw::Int;
using qw::Real;

namespace {

using record_support::clear_errors;
using record_support::message;

// Quiet NaN and positive infinity, with -kInf below, cover each kind of non-finite value the
// checks must catch.
constexpr Real kNan = std::numeric_limits<Real>::quiet_NaN();
constexpr Real kInf = std::numeric_limits<Real>::infinity();

TEST(FiniteInputs, FiniteValuesAndAbsentArgumentsPassUnrecorded) {
  clear_errors();
  // The array holds values a finite check must still pass: a value near the lowest double and the
  // smallest subnormal, which is finite though below the normal range.
  const Real x[3] = {1.0, -1e308, std::numeric_limits<Real>::denorm_min()};
  const Real y = 0.0;
  // A null pointer (z) and a zero count (w) are absent arguments and are skipped, so the call
  // returns true with nothing recorded.
  EXPECT_TRUE(qw::finite_inputs({{x, 3, "x"}, {&y, 1, "y"}, {nullptr, 1, "z"}, {x, 0, "w"}}, "Routine"));
  EXPECT_TRUE(qw::all_finite(x, 3));
  EXPECT_EQ(qw::errorhandling::errstat, 0);
}

TEST(FiniteInputs, TheFirstValueNotFiniteIsNamedWithItsPlace) {
  for (Real bad : {kNan, kInf, -kInf}) {
    clear_errors();
    const Real x[3] = {1.0, 2.0, 3.0};
    // The bad value sits at the third and fourth entries of y; only the first of them is named,
    // and its place counted from one, 3, is the record's first integer.
    const Real y[4] = {0.0, 0.0, bad, bad};
    EXPECT_FALSE(qw::all_finite(y, 4));
    EXPECT_FALSE(qw::finite_inputs({{x, 3, "x"}, {y, 4, "y"}}, "Routine"));
    EXPECT_EQ(qw::errorhandling::errstat, qw::kError);
    EXPECT_EQ(message(), "y not finite in Routine.");
    EXPECT_EQ(qw::errorhandling::errintv(1), 3);
  }
  clear_errors();
  const Real s = kNan;
  // A single scalar is reported at place 1.
  EXPECT_FALSE(qw::finite_input(&s, "theta", "GetAngle"));
  EXPECT_EQ(message(), "theta not finite in GetAngle.");
  EXPECT_EQ(qw::errorhandling::errintv(1), 1);
  clear_errors();
}

TEST(FiniteInputs, OnlyTheEntriesReadAreAskedAndTheBadOneIsNamedWithItsPlace) {
  clear_errors();
  const Real args[6] = {kNan, 2.0, kInf, 4.0, -kInf, 6.0};
  // Places count from one, so 2, 4 and 6 pick only finite values; the NaN at 1 and the infinities
  // at 3 and 5 are never read.
  const qw::Long read_finite[3] = {2, 4, 6};
  EXPECT_TRUE(qw::finite_entries(args, read_finite, "args", "Law"));
  EXPECT_EQ(qw::errorhandling::errstat, 0);
  // Entries are checked in the order listed, so 5 is met before 3 and is the one named, although
  // entry 3 is bad as well.
  const qw::Long read[3] = {2, 5, 3};   // the first bad entry in the order given is named
  EXPECT_FALSE(qw::finite_entries(args, read, "args", "Law"));
  EXPECT_EQ(qw::errorhandling::errstat, qw::kError);
  EXPECT_EQ(message(), "args not finite in Law.");
  EXPECT_EQ(qw::errorhandling::errintv(1), 5);
  clear_errors();
}

}  // namespace
