// Integers written with integer edit formats: a small interpreter of the
// format texts (I5), (I3.2), (I0), (I0,',') and the like, and `int2aformat`,
// which joins the formatted entries of an integer array into one text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/native.hpp"

namespace qw {

// One edit descriptor of an integer format: a quoted literal or Iw / Iw.m.
struct EditItem {
  bool is_integer = false;
  std::string literal;    // the text of a literal, quotes resolved
  Int width = 0;          // w; 0 selects the smallest width that holds the number
  Int min_digits = -1;    // m; -1 when not given
};

// Parses a format text: "(" items separated by commas ")", blanks outside
// literals ignored, anything after the closing parenthesis ignored. An item is
// Iw, Iw.m (m <= w unless w is 0), either with a repeat count (2I3), or a
// literal in single or double quotes (a doubled quote stands for one). Letter
// case of I does not matter. Returns
// nothing when the text is not such a format or has no integer item.
std::optional<std::vector<EditItem>> parse_integer_format(std::string_view format);

// The field of one integer under Iw.m: right-adjusted in w characters, at
// least m digits (zero-padded), a minus sign when negative; w asterisks when
// the number does not fit; blanks for zero with m = 0. w = 0 gives the
// shortest such field.
std::string edit_integer(Long value, Int width, Int min_digits);

// The text one value produces under a parsed format: literals up to the first
// integer item, the value, then literals up to the next integer item or the end.
std::optional<std::string> format_one(const std::vector<EditItem>& items, Long value,
                                      std::size_t limit);

// j2s = the entries jrray(1:n, 1:m), column by column, each written with the
// format aw into a field of jmax characters, left-adjusted and appended after
// the trimmed text so far, cut to the length of j2s (sout characters).
// A field too short for its text is filled with asterisks and error -2 is
// recorded; an invalid format records error -2 and leaves j2s blank. jrray
// holds ext0 x ext1 entries; asking for more (n * m > ext0 * ext1) records
// error -2 and leaves j2s blank.
void int2aformat(char* j2s, const Int* jrray, const char* aw, const Int* jmax, const Int* sout,
                 const Int* n, const Int* m, const Int* ext0, const Int* ext1, TextLen j2s_len,
                 TextLen aw_len);

}  // namespace qw
