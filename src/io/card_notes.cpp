#include "io/card_notes.hpp"

#include <algorithm>

#include "core/error_record.hpp"
#include "core/text.hpp"
#include "io/data_blocks.hpp"
#include "io/file_units.hpp"

namespace qw {

namespace {

// The keyword line's keyword without the blanks around it.
std::string keyword_text(const KeywordLine& key) {
  std::string_view k = rtrim(key.keyword);
  k.remove_prefix(std::min(k.size(), k.find_first_not_of(" \t")));
  return std::string(k.substr(0, 24));
}

}  // namespace

std::string noted_keyword(const KeywordLine& key) { return keyword_text(key).substr(0, 16); }

bool keyword_among(const KeywordLine& key, std::span<const char* const> keywords) {
  return std::any_of(keywords.begin(), keywords.end(), [&](const char* k) { return key.is(k); });
}

void note_passed_over_as(Int unit, const std::string& line, bool known, Int block) {
  if (!is_keyword_line(line)) return;
  const KeywordLine key(line);
  const std::size_t at = line_number(unit);
  const std::string keyword = keyword_text(key);
  if (!known) {
    record_card_fault(unit_path(unit), at, {}, "'" + noted_keyword(key) + "' is not a keyword of this card.", block,
                      kNote);
    return;
  }
  const std::string options(rtrim(key.options));
  const std::string what = options.empty() ? "passed over here." : "'" + options.substr(0, 24) + "' passed over.";
  record_card_fault(unit_path(unit), at, keyword, what, block, kNote);
}

void note_passed_over(Int unit, const std::string& line, std::span<const char* const> keywords, Int block) {
  if (!is_keyword_line(line)) return;
  note_passed_over_as(unit, line, keyword_among(KeywordLine(line), keywords), block);
}

bool note_unknown_block_line(Int unit, const std::string& line, Int block, CardRead& read) {
  static constexpr const char* kBlockLines[] = {"++Begin Step",    "++End Step",       "++Begin Section",
                                                "++End Section",   "++Begin Material", "++End Material",
                                                "++Begin Damage",  "++End Damage"};
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos || line.compare(first, 2, "++") != 0) return false;
  const KeywordLine key(line);
  if (keyword_among(key, kBlockLines)) return false;
  note_passed_over_as(unit, line, false, block);
  if (read.unknown_block_line == 0) {
    read.unknown_block_line = line_number(unit);
    read.unknown_block_keyword = noted_keyword(key);
  }
  return true;
}

void note_values_not_stored(Int unit, std::size_t keyword_line, Int count, Int kept) {
  if (count <= kept) return;
  const std::string first = kept == 1 ? "the first is stored." : "the first " + std::to_string(kept) + " are stored.";
  record_card_fault(unit, keyword_line, keyword_line, std::to_string(count) + " values; " + first, count, kNote);
}

}  // namespace qw
