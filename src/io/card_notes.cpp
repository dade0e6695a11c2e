/*
 * Turns what a card reader passes over into notes or refusals through record_card_fault, quoting
 * keywords and options cut to fixed lengths. PassedOver and OutsideBlocks carry state across the
 * lines of one read: the damage reader calls keyword_line before each keyword line and other_line
 * for the rest, so a run of unread values is reported once. BlockNumbers keeps the first line of
 * each block number and GivenKeywords the latest line of each slot, to name them when one repeats.
 */
#include "io/card_notes.hpp"

#include <algorithm>

#include "core/error_record.hpp"
#include "core/text.hpp"
#include "io/data_blocks.hpp"
#include "io/file_units.hpp"
#include "io/free_format.hpp"

namespace qw {

namespace {

// The keyword line's keyword as a note names it.
std::string keyword_text(const KeywordLine& key) { return key.keyword.substr(0, 24); }

// A text of the card as a note quotes it.
std::string quoted(std::string_view text) { return "'" + std::string(text.substr(0, 24)) + "'"; }

bool is_comment_line(std::string_view line) {
  if (line.empty()) return false;
  // A '*' counts only in column 1; after blanks it takes "**", so "  *x" is no comment line.
  if (line[0] == '*') return true;
  const std::size_t first = line.find_first_not_of(" \t");
  return first != std::string_view::npos && line.compare(first, 2, "**") == 0;
}

}  // namespace

std::string noted_keyword(const KeywordLine& key) { return keyword_text(key).substr(0, 16); }

bool keyword_among(const KeywordLine& key, std::span<const char* const> keywords) {
  return std::any_of(keywords.begin(), keywords.end(), [&](const char* k) { return key.is(k); });
}

void PassedOver::keyword(Int unit, const std::string& line, bool known, Int block) {
  // Set for either kind of note, so the value lines that follow go with this keyword and
  // other_line says nothing of them.
  covered_ = true;
  const KeywordLine key(line);
  const std::size_t at = line_number(unit);
  if (!known) {
    record_card_fault(unit_path(unit), at, {}, quoted(noted_keyword(key)) + " is not a keyword of this card.", block,
                      kNote);
    return;
  }
  const std::string what = key.options.empty() ? "passed over here." : quoted(key.options) + " passed over.";
  record_card_fault(unit_path(unit), at, keyword_text(key), what, block, kNote);
}

void PassedOver::other_line(Int unit, std::string_view line, Int block) {
  if (is_comment_line(line)) {
    // A comment line ends the values of the keyword before it, so value lines after it are
    // reported anew.
    covered_ = false;
    return;
  }
  if (covered_ || line.find_first_not_of(" \t") == std::string_view::npos) return;
  // Only the first non-blank line of a run is reported; the rest stop at the test above until a
  // keyword or comment line clears covered_.
  covered_ = true;
  // Under a keyword whose values count whole this is a refusal at the default level, the record
  // also carrying the keyword's line.
  if (whole_line_ > 0) {
    record_card_fault(unit, line_number(unit), whole_line_, "values cut off by a comment line.", block);
    return;
  }
  record_card_fault(unit_path(unit), line_number(unit), {}, "values passed over; no keyword reads them.", block,
                    kNote);
}

bool OutsideBlocks::keyword_line(Int unit, const std::string& line, Int block, CardRead& read) {
  static constexpr const char* kBlockOpenings[] = {"++Begin Step", "++Begin Section", "++Begin Material",
                                                   "++Begin Damage"};
  static constexpr const char* kBlockEnds[] = {"++End Step", "++End Section", "++End Material", "++End Damage"};
  const KeywordLine key(line);
  // Matched after KeywordLine's normalization and case folding, so "++begin  damage" counts as
  // well.
  if (keyword_among(key, kBlockOpenings)) {
    other_block_ = true;
    return false;
  }
  if (keyword_among(key, kBlockEnds)) {
    other_block_ = false;
    return false;
  }
  const std::size_t first = line.find_first_not_of(" \t");
  // Checked before other_block_, so an unknown block line is noted even inside another card's
  // block; a fresh PassedOver leaves the reader's state alone, and only the first such line is
  // kept in read.
  if (first != std::string::npos && line.compare(first, 2, "++") == 0) {
    PassedOver().keyword(unit, line, false, block);
    if (read.unknown_block_line == 0) {
      read.unknown_block_line = line_number(unit);
      read.unknown_block_keyword = noted_keyword(key);
    }
    return true;
  }
  if (other_block_) return false;
  // Read by the step card wherever they stand, the deck standing in for it.
  if (read.deck && (key.is("+Update") || key.is("+Cycle")) && key.options_blank()) return false;
  record_card_fault(unit_path(unit), line_number(unit), keyword_text(key), "outside every block; not read.", 0,
                    kNote);
  return false;
}

void note_value_count(Int unit, std::size_t keyword_line, Int count, Int kept) {
  // Zero values give a note with block 0. Count 7 with kept 4 gives "7 values; the first 4 are
  // stored.", 7 in the record's integer.
  if (count == 0) {
    record_card_fault(unit, keyword_line, keyword_line, "no values.", 0, kNote);
    return;
  }
  if (count <= kept) return;
  const std::string first = kept == 0   ? "none is stored."
                            : kept == 1 ? "the first is stored."
                                        : "the first " + std::to_string(kept) + " are stored.";
  record_card_fault(unit, keyword_line, keyword_line, std::to_string(count) + " values; " + first, count, kNote);
}

bool refuse_values_on_keyword_line(Int unit, const KeywordLine& key, Int block) {
  Real value = 0.0;
  for (std::string_view item : data_line_items(key.options)) {
    // Items that do not read as a real ("TYPE=ELEMENT") pass; the first that reads refuses the
    // line.
    if (!read_real(item, value)) continue;
    const std::size_t at = line_number(unit);
    record_card_fault(unit, at, at, "values on the keyword line.", block);
    return true;
  }
  return false;
}

void note_unused_options(Int unit, const KeywordLine& key, std::initializer_list<std::string_view> used, Int block,
                         std::size_t labels) {
  if (key.options.empty()) return;
  const auto items = key.option_items();
  // Only the first unused option is noted. With used empty every non-empty item past the labels is
  // unused: "++Begin Damage, SiteID=1, X" with labels 1 notes 'X'.
  for (std::size_t k = labels; k < items.size(); ++k) {
    const std::string_view option = items[k];
    if (option.empty()) continue;  // nothing between two commas
    if (std::any_of(used.begin(), used.end(), [&](std::string_view u) { return contains_folded(option, u); }))
      continue;
    record_card_fault(unit_path(unit), line_number(unit), keyword_text(key),
                      "option " + quoted(option) + " not used.", block,
                      kNote);
    return;
  }
}

bool read_block_number(Int unit, const KeywordLine& key, std::string_view kind, Int& number) {
  if (key.read_block_number(6, number)) return true;
  const std::size_t at = line_number(unit);
  record_card_fault(unit, at, at, "no " + std::string(kind) + " number.");
  return false;
}

bool BlockNumbers::first(Int unit, Int number, std::string_view kind) {
  const std::size_t at = line_number(unit);
  const auto [earlier, first] = lines_.try_emplace(number, at);
  if (!first)
    record_card_fault(unit, at, at,
                      std::string(kind) + " " + std::to_string(number) + " also on line " +
                          std::to_string(earlier->second) + ".",
                      number);
  return first;
}

bool GivenKeywords::give(Int unit, Long slot, Int block) {
  const std::size_t at = line_number(unit);
  const auto before = std::find_if(lines_.begin(), lines_.end(), [&](const auto& l) { return l.first == slot; });
  if (before == lines_.end()) {
    lines_.emplace_back(slot, at);
    return false;
  }
  record_card_fault(unit, at, at, "given twice (line " + std::to_string(before->second) + "); the last is kept.",
                    block, kNote);
  before->second = at;
  return true;
}

}  // namespace qw
