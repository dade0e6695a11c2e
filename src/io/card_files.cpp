/*
 * Builds the paths and short message labels of card files, opens a card's own file or its fallback
 * while refusing any file whose unit reports an encoding, and parses card lines. KeywordLine
 * splits a line at its first comma into a normalized keyword and options text; its comparisons go
 * through same_folded and contains_folded, which fold only ASCII A to Z.
 */
#include "io/card_files.hpp"

#include <algorithm>

#include "core/error_record.hpp"
#include "core/text.hpp"
#include "core/text_convert.hpp"
#include "io/file_units.hpp"

namespace qw {

std::string path_tail(std::string_view path, std::size_t width) {
  if (path.size() <= width) return std::string(path);
  // Keeps width minus 3 characters so the result is exactly width long: a 40-character path with
  // width 32 becomes "..." plus its last 29 characters. A width of 3 or less keeps none and
  // returns "..." alone.
  const std::size_t keep = width > 3 ? width - 3 : 0;
  return "..." + std::string(path.substr(path.size() - keep));
}

std::string file_label(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return path_tail(slash == std::string_view::npos ? path : path.substr(slash + 1), kLabelWidth);
}

std::string card_path(const char* workspace, TextLen workspace_len, std::string_view card) {
  std::string name(rtrim(text(workspace, workspace_len)));
  return name.append("/").append(card).append(".qwl");
}

Int open_text_file(const std::string& path, bool& refused) {
  const Int unit = open_on_free_unit(path);
  refused = false;
  if (unit < 0) return unit;
  const std::string_view encoding = unit_encoding(unit);
  // An empty encoding from the unit means 8-bit text and the file stays open; any other name is
  // recorded and the unit is closed before returning -1.
  if (encoding.empty()) return unit;
  refused = true;
  record_error(kError, file_label(path) + ": " + std::string(encoding) + ", not 8-bit text; save it as UTF-8.");
  close_unit(unit);
  return -1;
}

Int open_card_file(const char* filepath, TextLen filepath_len, const char* workspace, TextLen workspace_len,
                   std::string_view card) {
  const std::string name = card_path(workspace, workspace_len, card);
  bool refused = false;
  if (name.size() <= kPathWidth) {
    const Int unit = open_text_file(name, refused);
    // A card path longer than kPathWidth is never tried. A refused card file stops here with -1,
    // so the fallback is tried only when the card file did not open at all.
    if (unit >= 0 || refused) return unit;
  }
  return open_text_file(std::string(rtrim(text(filepath, filepath_len))), refused);
}

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool is_keyword_line(std::string_view line) {
  std::size_t p = 0;
  while (p < line.size() && is_blank(line[p])) ++p;
  if (p + 1 >= line.size() || line[p] != '+') return false;
  if (line[p + 1] == '+') return true;
  ++p;
  while (p < line.size() && is_blank(line[p])) ++p;
  // A '+' followed by a digit, sign or point ("+1.5", "+-2") fails the letter test and stays a
  // value line.
  return p < line.size() && is_letter(line[p]);
}

bool same_folded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (folded(a[i]) != folded(b[i])) return false;
  return true;
}

bool contains_folded(std::string_view text, std::string_view part) {
  if (part.size() > text.size()) return false;
  for (std::size_t i = 0; i + part.size() <= text.size(); ++i)
    if (same_folded(text.substr(i, part.size()), part)) return true;
  return false;
}

KeywordLine::KeywordLine(std::string_view line) {
  const std::size_t comma = line.find(',');
  // The keyword: blanks (a tab is one) before it, after its leading pluses
  // and at its end read as none, a run of them inside it as one.
  keyword.reserve(std::min(comma, line.size()));
  // While this is true, blanks are dropped, so blanks before the first '+' and between the pluses
  // and the next character never reach the keyword: "  + Strength" gives "+Strength".
  bool pluses = true;  // still in the keyword's leading "+" or "++"
  for (char c : line.substr(0, comma)) {
    if (is_blank(c)) {
      if (!pluses && !keyword.empty() && keyword.back() != ' ') keyword += ' ';
      continue;
    }
    pluses = pluses && c == '+';
    keyword += c;
  }
  if (!keyword.empty() && keyword.back() == ' ') keyword.pop_back();
  if (comma == std::string_view::npos) return;
  // The options: no blanks before them, none around "=", and neither blanks
  // nor commas at their end ("TYPE=ELEMENT," is "TYPE=ELEMENT").
  const std::string_view after = line.substr(comma + 1);
  options.reserve(after.size());
  // Trace of " TYPE = ELEMENT ,": the leading blank is dropped, the blank before '=' popped, the
  // one after it skipped, and the trailing " ," removed below, leaving "TYPE=ELEMENT". Each other
  // blank becomes one space; runs are not collapsed.
  for (std::size_t p = 0; p < after.size(); ++p) {
    const char c = after[p];
    if (c == '=') {
      while (!options.empty() && options.back() == ' ') options.pop_back();
      options += '=';
      while (p + 1 < after.size() && is_blank(after[p + 1])) ++p;
    } else if (is_blank(c)) {
      if (!options.empty()) options += ' ';
    } else {
      options += c;
    }
  }
  while (!options.empty() && (options.back() == ' ' || options.back() == ',')) options.pop_back();
}

bool KeywordLine::is(std::string_view literal) const { return same_folded(keyword, literal); }

bool KeywordLine::options_are(std::string_view literal) const { return same_folded(options, literal); }

bool KeywordLine::options_contain(std::string_view literal) const { return contains_folded(options, literal); }

std::vector<std::string_view> KeywordLine::option_items() const {
  std::vector<std::string_view> items;
  const std::string_view all = options;
  // start may equal the size, so empty options give one empty item and "a,,b" gives "a", "", "b".
  // The views point into options and hold only while it is unchanged.
  for (std::size_t start = 0; start <= all.size();) {
    const std::size_t comma = std::min(all.find(',', start), all.size());
    std::string_view item = all.substr(start, comma - start);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    items.push_back(item);
    start = comma + 1;
  }
  return items;
}

bool KeywordLine::read_block_number(std::size_t skip, Int& number) const {
  // A skip at or past the options' length reads nothing; with skip 6, "SecID=12" reads "12".
  if (options.size() <= skip) return false;
  Int value = 0, status = 0;
  str2int(options.data() + skip, &value, &status, options.size() - skip);
  if (status != kTextOk) return false;
  number = value;
  return true;
}

}  // namespace qw
