// Nested error watches: what reaches the first-error record and what each
// watch reports.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/error_record.hpp"
#include "core/records/error.hpp"
#include "core/text.hpp"

using qw::Int;

namespace {

void clear_errors() {
  Int reset = 0;
  qw::rsxerr(&reset, &qw::kTrue);
}

std::string message() {
  return std::string(qw::rtrim(std::string_view(qw::errorhandling::errstring, 80)));
}

TEST(ErrorWatch, InsideOneThatDoesNotRecordARecordingWatchRecordsNothing) {
  clear_errors();
  {
    const qw::ErrorWatch quiet(false);
    {
      const qw::ErrorWatch loud(true);
      qw::record_error(qw::kError, "Inner failure");
      EXPECT_TRUE(loud.met());
    }
    EXPECT_TRUE(quiet.met());
    EXPECT_EQ(qw::errorhandling::errstat, 0);
  }
  EXPECT_EQ(qw::errorhandling::errstat, 0);
  // Once both have ended, errors are recorded again.
  qw::record_error(qw::kNote, "After the watches");
  EXPECT_EQ(qw::errorhandling::errstat, qw::kNote);
  EXPECT_EQ(message(), "After the watches");
  clear_errors();
}

TEST(ErrorWatch, AWatchThatDoesNotRecordKeepsOnlyItsOwnErrorsOut) {
  clear_errors();
  {
    const qw::ErrorWatch loud(true);
    {
      const qw::ErrorWatch quiet(false);
      qw::record_error(qw::kError, "Inner failure");
      EXPECT_TRUE(quiet.met());
    }
    EXPECT_TRUE(loud.met());
    EXPECT_EQ(qw::errorhandling::errstat, 0);
    // After the inner watch, the outer one records.
    const qw::ErrorWatch later(true);
    EXPECT_FALSE(later.met());
    qw::record_error(qw::kNote, "Outer failure");
    EXPECT_TRUE(later.met());
    EXPECT_EQ(qw::errorhandling::errstat, qw::kNote);
    EXPECT_EQ(message(), "Outer failure");
  }
  clear_errors();
}

}  // namespace
