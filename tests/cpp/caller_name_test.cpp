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

TEST(CallerName, NamesTheCallerFirstWhereTheMessageIsLong) {
  clear_errors();
  const std::string inner = "Stress s22 of the " + std::string(39, 'x') + " not finite in Crit.";  // 77 characters
  {
    const qw::CallerName caller("d");
    qw::record_error(qw::kError, inner);
  }
  // ", called by d" would not fit; "d: " first holds the whole description.
  EXPECT_EQ(message(), "d: " + inner);
  clear_errors();
}

TEST(CallerName, KeepsADescriptionWholeThatCannotStandBesideTheName) {
  clear_errors();
  const std::string inner(78, 'x');
  {
    const qw::CallerName caller("outerdriver");
    qw::record_error(qw::kError, inner);
  }
  EXPECT_EQ(message(), inner);
  clear_errors();
  const std::string words = "Note: Zero relstrain(1): strains are x-strains, all zero of the";  // 63 characters
  {
    const qw::CallerName caller("delaminationgrowthanalysis");
    qw::record_error(qw::kNote, words + "!", " Turn the axes.");
  }
  // Neither layout holds the description beside the 26 characters of the name: the description whole, and
  // the advice that fits after it.
  EXPECT_EQ(message(), words + "! Turn the axes.");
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

TEST(CallerName, FollowsTheDescriptionAheadOfTheAdvice) {
  clear_errors();
  {
    const qw::CallerName caller("umat_lamina");
    qw::record_error(qw::kError, "Stress tensor law needs ndi between 0 and 3.", " Check ndi.");
  }
  EXPECT_EQ(message(), "Stress tensor law needs ndi between 0 and 3, called by umat_lamina. Check ndi.");
  clear_errors();
  {
    const qw::CallerName caller("cscs");
    qw::record_error(qw::kNote, "No convergence in the self-consistent scheme,", " the last estimate is returned.");
  }
  // Advice that goes on with the description is part of it: 76 characters do not stand beside the name
  // in either layout, and are kept whole.
  EXPECT_EQ(message(), "No convergence in the self-consistent scheme, the last estimate is returned.");
  clear_errors();
  {
    const qw::CallerName caller("usdfld_dmg");
    qw::record_error(qw::kError, "statev not finite", " in gen_damage.");
  }
  EXPECT_EQ(message(), "statev not finite in gen_damage, called by usdfld_dmg.");
  clear_errors();
}

TEST(CallerName, KeepsTheWholeSentencesOfTheAdviceThatFit) {
  clear_errors();
  const std::string what = "Ply thickness " + std::string(22, 'x') + " not positive.";  // 50 characters
  {
    const qw::CallerName caller("delaminationgrowth");
    qw::record_error(qw::kError, what, " Check the ply.");
  }
  // 49 + 30 for the name + 1 leave no room for the advice.
  EXPECT_EQ(message(), what.substr(0, 49) + ", called by delaminationgrowth.");
  clear_errors();
  {
    const qw::CallerName caller("dg8");
    qw::record_error(qw::kError, what, " Check the ply. See its section 2.5 card.");
  }
  // 49 + 15 + 1 leave 15 characters: the first sentence of the advice, not a stump of the second.
  EXPECT_EQ(message(), what.substr(0, 49) + ", called by dg8. Check the ply.");
  clear_errors();
  {
    const qw::CallerName caller("dg8");
    qw::record_error(qw::kError, what, " Check the section card of the job.");
  }
  EXPECT_EQ(message(), what.substr(0, 49) + ", called by dg8.");
  clear_errors();
}

// Messages that name the routine called, with letters in another case or
// underscores left out or added, and those that begin with one of the job's
// files and a place in it, keep their text.
TEST(CallerName, LeavesMessagesThatNameTheRoutineOrAPlaceInAFile) {
  const char* const kept[] = {
      "Negative stiffness in UMATResin.",
      "Negative stiffness in UMAT_Resin.",
      "StepCard.qwl line 6, +Cycle: 19 values for 2 steps, not a whole number per step.",
      "DamageCard.qwl line 27, +Size: 2 values; x, y and z expected.",
      "SectionCard.qwl: section 2 has no plies.",
      "No section card .../job/SectionCard.qwl",
      "Cannot open input deck /home/user/runs/plate.pes or .inp",
  };
  for (const char* text : kept) {
    clear_errors();
    {
      const qw::CallerName caller("umat_resin");
      qw::record_error(qw::kError, text);
    }
    EXPECT_EQ(message(), text);
  }
  const char* const named[] = {"Stress 6.5 too large.", "file.qwl line x: not a place", "job.inp, line 3: no",
                               "Warning: Overflow in Tria6.Xi", "notes.txt line 3: not a file of the job"};
  for (const char* text : named) {
    clear_errors();
    {
      const qw::CallerName caller("umat_resin");
      qw::record_error(qw::kError, text);
    }
    EXPECT_NE(message().find(", called by umat_resin"), std::string::npos) << text;
  }
  clear_errors();
}

// What the binding engine does after a call that wrote the record, against
// what a native caller gets.
TEST(NameCallOnRecord, FillsThePlaceholderWithTheWholeNameAndNamesTheRoutine) {
  clear_errors();
  const auto before = qw::records_written();
  qw::record_error(qw::kError, "Record array %S is smaller than requested.", " Call deallocall first.", {2, 5},
                   {0.0, 0.0}, "elemreforientation");
  EXPECT_EQ(qw::records_written(), before + 1);
  // A native caller keeps the placeholder; the first 8 characters of the name are in the codes.
  EXPECT_EQ(message(), "Record array %S is smaller than requested. Call deallocall first.");
  EXPECT_EQ(qw::errorhandling::errasciim(8, 1), 'o');
  qw::name_call_on_record("allocateelementdata");
  // ", called by ..." would cut the description: the routine goes first and keeps it whole.
  EXPECT_EQ(message(), "allocateelementdata: Record array elemreforientation is smaller than requested.");
  EXPECT_EQ(qw::errorhandling::errstat, qw::kError);
  clear_errors();
}

TEST(NameCallOnRecord, LeavesARecordClearedDuringTheCall) {
  clear_errors();
  qw::record_error(qw::kError, "Trial failed in InnerSolver");
  clear_errors();
  qw::name_call_on_record("outerface");
  EXPECT_EQ(message(), "Trial failed in InnerSolver");
  EXPECT_EQ(qw::errorhandling::errstat, 0);
}

}  // namespace
