// The texts that name the routine a caller called on a record: the whole
// description always, the routine beside it where either layout holds both,
// and of the two layouts the one that keeps more whole sentences of advice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "core/record_naming.hpp"

namespace {

using qw::RecordMessage;

// A message as the library's recording call makes it: `what`, then `advice`.
RecordMessage made(const std::string& what, const std::string& advice = {}) {
  return {what + advice, what.size()};
}

struct Case {
  const char* what;
  const char* advice;
  const char* routine;
  const char* expected;
};

class WithCaller : public testing::TestWithParam<Case> {};

TEST_P(WithCaller, GivesTheMessage) {
  const Case& c = GetParam();
  const RecordMessage out = qw::with_caller(made(c.what, c.advice), c.routine, 80);
  EXPECT_EQ(out.text, c.expected);
  EXPECT_LE(out.text.size(), 80u);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, WithCaller,
    testing::Values(
        // The name after the description keeps the advice: taken.
        Case{"Stress tensor law needs ndi between 0 and 3.", " Check ndi.", "getlamestress",
             "Stress tensor law needs ndi between 0 and 3, called by getlamestress. Check ndi."},
        // The name first keeps the advice that the name after the description loses: taken.
        Case{"Stress tensor law needs ndi between 0 and 3.", " Check ndi.", "getkaestnerstress",
             "getkaestnerstress: Stress tensor law needs ndi between 0 and 3. Check ndi."},
        // Both lose the advice: the name after the description.
        Case{"Stress tensor law needs ndi between 0 and 3.", " Check ndi.", "getstressfromplastitcity",
             "Stress tensor law needs ndi between 0 and 3, called by getstressfromplastitcity."},
        // Two sentences of advice, of which the name first keeps one more.
        Case{"Work list is full.", " Check allocinc. It must be positive.", "int_appendscalar2list",
             "int_appendscalar2list: Work list is full. Check allocinc. It must be positive."},
        Case{"Record array elemlist is smaller than requested.", " Call deallocall first.", "allocateelementdata",
             "Record array elemlist is smaller than requested, called by allocateelementdata."},
        // Advice that goes on with the description's sentence is part of the description.
        Case{"Too few table points in tablefit,", " at least two are needed.", "contactlaw",
             "Too few table points in tablefit, at least two are needed, called by contactlaw."},
        Case{"statev not finite", " in gen_damage.", "usdfld_dmg",
             "statev not finite in gen_damage, called by usdfld_dmg."},
        // A documented split inside a word: the description ends with the word.
        Case{"Error: Default case in subroutine GradualDegrada", "tion. Please check your input parameters.",
             "getshokrieh",
             "Error: Default case in subroutine GradualDegradation, called by getshokrieh."},
        // A documented split after a sentence: the sentence it opens is advice.
        Case{"Error: Default case in GetdAngle. P", "lease check your input parameters.", "vusdfld_dmg",
             "Error: Default case in GetdAngle, called by vusdfld_dmg."},
        Case{"Error: Default case in GetdAngle. P", "lease check your input parameters.", "x",
             "x: Error: Default case in GetdAngle. Please check your input parameters."},
        // Documented texts joined without a blank: a sentence of advice of its own, which after the name
        // gets its stop and blank.
        Case{"Error: Error in GetDataPoints", "Read operation exited with an error.", "real_getdatapoints",
             "Error: Error in GetDataPoints, called by real_getdatapoints"},
        Case{"Error: Error in GetDataPoints", "Read operation exited with an error.", "r",
             "Error: Error in GetDataPoints, called by r. Read operation exited with an error."},
        Case{"Error: Error in GetDataPoints", "Read operation exited with an error.", "rd",
             "rd: Error: Error in GetDataPointsRead operation exited with an error."},
        // Neither layout holds the description beside the name: the description whole, without it.
        Case{"The extreme value point of weighted stressdistribution curve can not be found", "",
             "getcomprfailurebydic",
             "The extreme value point of weighted stressdistribution curve can not be found"},
        Case{"Error: No convergence while computing energy release rate!", " Check tol.",
             "getenergyreleaserate8", "Error: No convergence while computing energy release rate! Check tol."}));

TEST(Within, KeepsTheDescriptionAndTheWholeSentencesOfAdviceThatFit) {
  EXPECT_EQ(qw::within(made("Warning: Default case in CoreCrushing subroutine", ". Please check your input parameters."),
                       80)
                .text,
            "Warning: Default case in CoreCrushing subroutine.");
  EXPECT_EQ(qw::within(made("Work list is full.", " Check allocinc. It must be positive."), 40).text,
            "Work list is full. Check allocinc.");
  const RecordMessage fits = made("Stress tensor law needs ndi between 0 and 3.", " Check ndi.");
  EXPECT_EQ(qw::within(fits, 80).text, fits.text);
}

TEST(Within, CutsOnlyADescriptionLongerThanTheRecordAndShowsTheCut) {
  const std::string what = "Integration point or section points outside the tables in GetShellTransverseStresses.";
  const RecordMessage out = qw::within(made(what), 80);
  EXPECT_EQ(out.text, "Integration point or section points outside the tables in...");
  EXPECT_EQ(out.text.substr(out.text.size() - qw::kCutMark.size()), qw::kCutMark);
  EXPECT_EQ(qw::with_caller(made(what), "getshelltransversestresses", 80).text, out.text);
}

TEST(WithNames, FillsThePlaceholdersAndMovesTheEndOfTheDescription) {
  const std::string names[] = {"elemreforientation"};
  const RecordMessage out =
      qw::with_names(made("Record array %S is smaller than requested.", " Call deallocall first."), names);
  EXPECT_EQ(out.text, "Record array elemreforientation is smaller than requested. Call deallocall first.");
  EXPECT_EQ(out.text.substr(0, out.what_end), "Record array elemreforientation is smaller than requested.");
}

// Random descriptions, advice and names: the description is whole; the routine is named wherever one
// layout holds it beside the description; the advice kept is whole sentences from the first, as many as
// the better layout holds (counted here from the lengths alone), and the name follows the description
// unless going first keeps more.
TEST(WithCaller, KeepsTheDescriptionWholeAndTheMostSentences) {
  std::mt19937 rng(84);
  const auto word = [&](std::size_t n) {
    std::string w(n, 'a');
    for (char& c : w) c = static_cast<char>('a' + rng() % 26);
    return w;
  };
  const auto pick = [&](int lo, int hi) { return static_cast<std::size_t>(lo + static_cast<int>(rng() % (hi - lo + 1))); };
  for (int trial = 0; trial < 20000; ++trial) {
    std::string words = "Cause";
    for (std::size_t k = pick(0, 7); k > 0; --k) words += " " + word(pick(1, 9));  // at most 76 characters
    const std::string stop = std::vector<std::string>{"", ".", "!"}[pick(0, 2)];
    std::vector<std::string> sentences;
    std::string advice;
    if (!stop.empty()) {
      for (std::size_t k = pick(0, 3); k > 0; --k) {
        std::string s = " Check";
        for (std::size_t j = pick(0, 4); j > 0; --j) s += " " + word(pick(1, 8));
        sentences.push_back(s + ".");
        advice += sentences.back();
      }
    }
    const std::string routine = word(pick(1, 45));
    const std::string description = words + stop;
    const RecordMessage out = qw::with_caller(made(description, advice), routine, 80);
    SCOPED_TRACE(description + "|" + advice + "|" + routine);

    // The whole sentences a layout keeps after a head of `used` characters.
    const auto kept_after = [&](std::size_t used) {
      std::size_t k = 0;
      while (k < sentences.size() && used + sentences[k].size() <= 80) used += sentences[k++].size();
      return k;
    };
    const std::size_t after_head = words.size() + 12 + routine.size() + stop.size();
    const std::size_t first_head = routine.size() + 2 + description.size();
    const long after_keeps = after_head <= 80 ? static_cast<long>(kept_after(after_head)) : -1;
    const long first_keeps = first_head <= 80 ? static_cast<long>(kept_after(first_head)) : -1;

    std::string head, rest;
    if (after_keeps >= 0 && after_keeps >= first_keeps) {
      head = words + ", called by " + routine + stop;
    } else if (first_keeps >= 0) {
      head = routine + ": " + description;
    } else {
      head = description;  // the name left out
    }
    ASSERT_EQ(out.text.substr(0, head.size()), head);
    rest = out.text.substr(head.size());
    // The rest is the first sentences of the advice, as many as the layout taken holds.
    std::size_t k = 0, at = 0;
    while (k < sentences.size() && rest.compare(at, sentences[k].size(), sentences[k]) == 0) at += sentences[k++].size();
    ASSERT_EQ(at, rest.size()) << out.text;
    ASSERT_EQ(k, kept_after(head.size()));
    ASSERT_GE(static_cast<long>(k), std::max(after_keeps, first_keeps));
    ASSERT_LE(out.text.size(), 80u);
  }
}

}  // namespace
