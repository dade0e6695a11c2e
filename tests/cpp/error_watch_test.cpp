// Nested error watches: what reaches the first-error record and what each
// watch reports.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/error_record.hpp"
#include "core/records/error.hpp"
#include "core/text.hpp"
#include "record_support.hpp"

using qw::Int;

namespace {

using record_support::clear_errors;
using record_support::message;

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

// Notes held back: an error recorded after a note is what the record shows;
// without one the first note held reaches the record when the outermost
// hold ends, with its integers.
TEST(NoteHold, AnErrorAfterANoteIsNotHiddenAndTheFirstNoteOtherwiseStands) {
  clear_errors();
  {
    const qw::NoteHold outer;
    {
      const qw::NoteHold inner;
      qw::record_error(qw::kNote, "First note", {}, {3, 1});
      qw::record_error(qw::kNote, "Second note");
    }
    // The inner hold has ended, the outer one still holds.
    EXPECT_EQ(qw::errorhandling::errstat, 0);
  }
  EXPECT_EQ(qw::errorhandling::errstat, qw::kNote);
  EXPECT_EQ(message(), "First note");
  EXPECT_EQ(qw::errorhandling::errintv(1), 3);
  EXPECT_EQ(qw::errorhandling::errintv(2), 1);
  clear_errors();
  {
    const qw::NoteHold hold;
    const qw::ErrorWatch watch;
    qw::record_error(qw::kNote, "A note");
    qw::record_error(qw::kError, "The refusal");
    EXPECT_TRUE(watch.met_error());
    EXPECT_EQ(qw::errorhandling::errstat, qw::kError);
  }
  EXPECT_EQ(qw::errorhandling::errstat, qw::kError);
  EXPECT_EQ(message(), "The refusal");
  clear_errors();
}
