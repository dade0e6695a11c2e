// The texts by which the error record names the routine a caller called and
// the names its "%S" placeholders stand for.
//
// A message is a description (what happened) and advice (what to check). The
// description is its `what` and, where the advice goes on with the same
// sentence (" at least two are needed.", ". DShape has to be ..."), the
// advice up to the end of that sentence; the rest of the advice is whole
// sentences, each of which may be left out where 80 characters do not hold
// it. The description is never cut to make room for a name: where it cannot
// stand whole beside the routine's name, the record keeps it whole without
// the name (its source should say it shorter, unless its words are
// documented). Only a description longer than the record itself is cut, and
// it then ends with kCutMark.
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

// What ends a description that could not be held whole.
inline constexpr std::string_view kCutMark = "...";

// Whether `message` names `routine`: the message holds the name, letters in
// any case and underscores left out of both ("UMAT_Resin" names umat_resin).
bool names_routine(std::string_view message, std::string_view routine);

// Whether `message` names a place in one of the job's files (a card file,
// the input deck, the model data, message or Gauss-point report file): it
// begins with the file and a line in it, or with the file alone
// ("StepCard.qwl line 6, +Cycle: ...", "SectionCard.qwl: no section block;
// ..."), or ends with the file's path ("No section card .../SectionCard.qwl").
bool names_file_place(std::string_view message);

// The message within `limit` characters: the whole description and as many
// whole sentences of its advice as fit; a description longer than the limit
// is cut at a blank and ends with kCutMark.
RecordMessage within(const RecordMessage& m, std::size_t limit);

// The message naming `routine` within `limit` characters, in one of two
// layouts: ", called by <routine>" after the description, before the
// punctuation that ends it ("... in Crit, called by driver. Check the
// ply."), or "<routine>: " first. Each keeps the whole description and as
// many whole sentences of advice as fit after it; the first layout is taken
// unless the second keeps more sentences. Where neither holds the
// description, the message as `within` gives it, without the name. The new
// description ends after the old one and the name, so a further caller
// follows it.
RecordMessage with_caller(const RecordMessage& m, std::string_view routine, std::size_t limit);

// The message with its "%S" placeholders filled in order with `names`; an
// empty name, or none left, keeps its placeholder.
RecordMessage with_names(const RecordMessage& m, std::span<const std::string> names);

}  // namespace qw
