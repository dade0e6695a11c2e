#include "io/card_files.hpp"

#include <algorithm>

#include "core/strings.hpp"
#include "core/text.hpp"
#include "core/text_convert.hpp"
#include "io/file_units.hpp"

namespace qw {

std::string path_tail(std::string_view path, std::size_t width) {
  if (path.size() <= width) return std::string(path);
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

Int open_card_file(const char* filepath, TextLen filepath_len, const char* workspace, TextLen workspace_len,
                   std::string_view card) {
  const std::string name = card_path(workspace, workspace_len, card);
  if (name.size() <= kPathWidth) {
    const Int unit = open_on_free_unit(name);
    if (unit >= 0) return unit;
  }
  return open_on_free_unit(std::string(rtrim(text(filepath, filepath_len))));
}

bool is_keyword_line(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos || line[first] != '+' || first + 1 == line.size()) return false;
  const char next = line[first + 1];
  return next == '+' || (next >= 'A' && next <= 'Z') || (next >= 'a' && next <= 'z');
}

namespace {

// The options text without the blanks before and after each "=".
std::string close_equal_signs(std::string_view options) {
  std::string closed;
  for (std::size_t p = 0; p < options.size(); ++p) {
    if (options[p] != '=') {
      closed += options[p];
      continue;
    }
    closed.erase(std::min(closed.find_last_not_of(' ') + 1, closed.size()));
    closed += '=';
    while (p + 1 < options.size() && options[p + 1] == ' ') ++p;
  }
  return closed;
}

}  // namespace

KeywordLine::KeywordLine(const std::string& line) {
  std::string blanked(line);
  std::replace(blanked.begin(), blanked.end(), '\t', ' ');
  blanked.erase(0, std::min(blanked.find_first_not_of(' '), blanked.size()));
  const Int n = static_cast<Int>(blanked.size());
  keyword.assign(blanked.size(), ' ');
  std::string after(blanked.size(), ' ');
  split(keyword.data(), after.data(), blanked.data(), ",", &n, keyword.size(), after.size(), blanked.size(), 1);
  // A run of blanks inside the keyword reads as one: "++Begin  Section".
  keyword.erase(std::unique(keyword.begin(), keyword.end(), [](char a, char b) { return a == ' ' && b == ' '; }),
                keyword.end());
  // A comma at the end of the line separates nothing more: "TYPE=ELEMENT," is "TYPE=ELEMENT".
  const std::size_t first = after.find_first_not_of(' ');
  const std::size_t last = after.find_last_not_of(", ");
  options = first == std::string::npos || last == std::string::npos || last < first
                ? std::string()
                : close_equal_signs(std::string_view(after).substr(first, last + 1 - first));
}

bool KeywordLine::is(std::string_view literal) const {
  return match(keyword.data(), literal.data(), keyword.size(), literal.size()) != 0;
}

bool KeywordLine::options_are(std::string_view literal) const {
  return match(options.data(), literal.data(), options.size(), literal.size()) != 0;
}

bool KeywordLine::options_contain(std::string_view literal) const {
  static const Int ignore_case = 0;
  return tally(options.data(), literal.data(), &ignore_case, options.size(), literal.size()) > 0;
}

bool KeywordLine::options_blank() const { return rtrim(options).empty(); }

void KeywordLine::read_block_number(std::size_t skip, Int& number) const {
  if (options.size() <= skip) return;
  Int value = 0, status = 0;
  str2int(options.data() + skip, &value, &status, options.size() - skip);
  if (status == kTextOk) number = value;
}

}  // namespace qw
