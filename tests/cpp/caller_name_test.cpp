// A driver names itself on the record that the routine it calls wrote: the
// message keeps the inner routine and is followed by the routine the caller
// called, within the record's 80 characters.
#include <gtest/gtest.h>

#include <string>

#include "core/error_record.hpp"
#include "core/records/error.hpp"
#include "record_support.hpp"

namespace {

using record_support::clear_errors;
using record_support::message;

TEST(CallerName, FollowsTheInnerRoutinesMessage) {
  clear_errors();
  {
    const qw::CallerName caller("outerdriver");
    qw::record_error(qw::kError, "Stress s22 not a finite number in InnerCriterion");
  }
  EXPECT_EQ(qw::errorhandling::errstat, qw::kError);
  EXPECT_EQ(message(), "Stress s22 not a finite number in InnerCriterion, called by outerdriver");
  clear_errors();
}

TEST(CallerName, GoesBeforeTheClosingFullStop) {
  clear_errors();
  {
    const qw::CallerName caller("outerdriver");
    qw::record_error(qw::kNote, "sainc not finite in InnerCriterion.");
  }
  EXPECT_EQ(qw::errorhandling::errstat, qw::kNote);
  EXPECT_EQ(message(), "sainc not finite in InnerCriterion, called by outerdriver.");
  clear_errors();
}

TEST(CallerName, LeavesAMessageThatNamesTheCallerInAnyCase) {
  clear_errors();
  {
    const qw::CallerName caller("outerdriver");
    qw::record_error(qw::kError, "Warning: Default case in OuterDriver subroutine");
  }
  EXPECT_EQ(message(), "Warning: Default case in OuterDriver subroutine");
  clear_errors();
}

TEST(CallerName, CutsALongMessageSoThatTheCallerStaysNamed) {
  clear_errors();
  const std::string inner(78, 'x');
  {
    const qw::CallerName caller("outerdriver");
    qw::record_error(qw::kError, inner);
  }
  const std::string suffix = ", called by outerdriver";
  EXPECT_EQ(message(), inner.substr(0, 80 - suffix.size()) + suffix);
  EXPECT_EQ(message().size(), 80u);
  clear_errors();
}

TEST(CallerName, LeavesARecordWrittenBeforeItAndWhatWasNotTaken) {
  clear_errors();
  qw::record_error(qw::kError, "Earlier failure in SomeRoutine");
  {
    const qw::CallerName caller("outerdriver");
    qw::record_error(qw::kError, "Later failure in InnerCriterion");  // the record keeps the first
  }
  EXPECT_EQ(message(), "Earlier failure in SomeRoutine");
  clear_errors();
  {
    const qw::CallerName caller("outerdriver");
  }
  EXPECT_EQ(qw::errorhandling::errstat, 0);
}

TEST(CallerName, NestedScopesEachNameTheirRoutine) {
  clear_errors();
  {
    const qw::CallerName outer("job");
    {
      const qw::CallerName inner("driver");
      qw::record_error(qw::kError, "Stress s22 not a finite number in Crit");
    }
    EXPECT_EQ(message(), "Stress s22 not a finite number in Crit, called by driver");
  }
  EXPECT_EQ(message(), "Stress s22 not a finite number in Crit, called by driver, called by job");
  clear_errors();
}

}  // namespace
