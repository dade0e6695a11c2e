// The texts by which the error record names the routine a caller called and
// the names its "%S" placeholders stand for.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace qw {

// A record's message: the description, then, from `what_end` on, the advice
// (`what_end` the text's length when there is none or it is not known).
struct RecordMessage {
  std::string text;
  std::size_t what_end = 0;
};

// Whether `message` names `routine`: the message holds the name, letters in
// any case and underscores left out of both ("UMAT_Resin" names umat_resin).
bool names_routine(std::string_view message, std::string_view routine);

// Whether `message` names a place in one of the job's files (a card file,
// the input deck, the model data, message or Gauss-point report file): it
// begins with the file and a line in it, or with the file alone
// ("StepCard.qwl line 6, +Cycle: ...", "SectionCard.qwl: no section block;
// ..."), or ends with the file's path ("No section card .../SectionCard.qwl").
bool names_file_place(std::string_view message);

// The message naming `routine` within `limit` characters:
// ", called by <routine>" after its description, before the punctuation that
// ends it, and ahead of advice that is a sentence of its own ("... in Crit,
// called by driver. Check the ply."; advice that goes on with the
// description, such as " in Crit.", stays before the name), the advice cut to
// whole sentences to fit. Where that would cut the description,
// "<routine>: " goes first and the description follows, cut at a blank where
// the record ends. The new description ends after the name (or the
// description), so a further caller follows it.
RecordMessage with_caller(const RecordMessage& m, std::string_view routine, std::size_t limit);

// The message with its "%S" placeholders filled in order with `names`; an
// empty name, or none left, keeps its placeholder. Cut to `limit` characters.
RecordMessage with_names(const RecordMessage& m, std::span<const std::string> names, std::size_t limit);

}  // namespace qw
